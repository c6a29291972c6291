#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "owner/AddCarBaseInfoView.h"
#include "owner/AddCarFormCells.h"
#include "owner/AddCarTopView.h"
#include "owner/AddCarViewController.h"
#include "owner/CarBaseInfoViewController.h"
#include "owner/CarInfoReviewView.h"
#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kDetailPath = "/jxapi/carapi/carManageDetail.do";
constexpr const char* kPlatePath = "/jxapi/carapi/getPlateNum.do";
constexpr const char* kSavePath = "/jxapi/carapi/addCarBaseInfo.do";

json detail(json car, const std::string& baseInfoState = "1") {
    return {{"code", "200"}, {"msg", "ok"}, {"data", {{"car", std::move(car)}, {"carBaseInfoState", baseInfoState}}}};
}

class AddCarWizardTest : public ::testing::Test {
protected:
    AddCarWizardTest() : app(options()) {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
        server.route("POST", kPlatePath, json{{"code", "200"}, {"msg", "ok"}, {"data", json::object()}});
        server.route("POST", kSavePath, json{{"code", "200"}, {"msg", "ok"}, {"data", {{"carId", "20101"}}}});
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        return o;
    }
    void open(std::shared_ptr<ui::ViewController> screen) {
        ui::Application::shared().setScreenSize({375, 667});
        navigation = std::make_shared<AbsNavigationController>(std::move(screen));
        window = test::showInWindow(navigation);
        ui::Application::shared().layoutIfNeeded();
    }
    void openWizard(std::optional<std::string> carId) {
        wizard = std::make_shared<AddCarViewController>();
        wizard->carDetailModel.id = std::move(carId);
        open(wizard);
    }
    void idle(double seconds = 0.3) {
        app.waitFor([] { return false; }, seconds);
        ui::Application::shared().layoutIfNeeded();
    }
    std::shared_ptr<ChoosePlateNumberCell> plateCell(AddCarBaseInfoView& form) {
        return std::dynamic_pointer_cast<ChoosePlateNumberCell>(form.tableView->cellForRowAtIndexPath({0, 0}));
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<AddCarViewController> wizard;
};

TEST_F(AddCarWizardTest, ANewCarStartsAtTheBaseInformationWithoutARequest) {
    openWizard(std::nullopt);
    idle();
    ASSERT_TRUE(wizard->baseInfoView);
    EXPECT_EQ(wizard->topView->currentStep, 1);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AddCarWizardTest, TheLoadedCarChoosesTheStepAndAReloadReplacesIt) {
    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "4"}, {"preAuditReasonDesc", "行驶证照片不清晰"}}));
    openWizard("20032");
    ASSERT_TRUE(app.waitFor([&] { return wizard->infoReviewView != nullptr; }));
    idle();
    EXPECT_TRUE(wizard->isFormerTrial);
    EXPECT_EQ(wizard->topView->currentStep, 3);
    EXPECT_EQ(wizard->infoReviewView->headerLabel->text(), "审核不通过");
    EXPECT_FALSE(test::viewsWithText("行驶证照片不清晰").empty());

    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "2"}}, "0"));
    notify::post(notify::AddCarRefreshInfo);
    ASSERT_TRUE(app.waitFor([&] { return wizard->baseInfoView != nullptr; }));
    EXPECT_EQ(wizard->topView->currentStep, 1);

    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "3"}}));
    auto before = wizard->baseInfoView;
    notify::post(notify::AddCarRefreshInfo);
    idle(0.5);
    EXPECT_EQ(wizard->baseInfoView, before) << "a listed car leaves the step as it was";
}

TEST_F(AddCarWizardTest, TheHotlineCallsOnlyAfterConfirming) {
    server.route("POST", kDetailPath, detail({{"id", "20031"}, {"carState", "2"}}));
    openWizard("20031");
    ASSERT_TRUE(app.waitFor([&] { return wizard->infoReviewView != nullptr; }));
    idle();
    EXPECT_EQ(wizard->infoReviewView->headerLabel->text(), "客服正在加速审核中");
    EXPECT_FALSE(test::viewsWithText("待寄送").empty());
    wizard->infoReviewView->phoneTouchUpInside();
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message().rfind("拨打客服电话：", 0), 0u);
    ASSERT_TRUE(test::pressAlertButton("取消"));
}

TEST_F(AddCarWizardTest, SavingChecksInOrderThenSendsTheCarAndGoesOn) {
    openWizard(std::nullopt);
    idle();
    auto form = wizard->baseInfoView;
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::tapText("下一步"));
    EXPECT_EQ(test::tips().back(), "请输入车牌号");

    auto plate = plateCell(*form);
    ASSERT_TRUE(plate);
    ASSERT_TRUE(test::typeText(plate->textField, "a-1b123"));
    EXPECT_EQ(plate->textField->text(), "A1B12");
    // The keyboard's tool bar ends the editing, which checks the plate, and goes with the keyboard.
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_FALSE(plate->textField->isEditing());
    EXPECT_TRUE(test::viewsWithText("完成").empty());
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 1; }));
    idle();
    EXPECT_EQ(server.lastRequest()->formValue("plateNum"), "粤AA1B12");
    EXPECT_EQ(wizard->carDetailModel.plateNum, "粤AA1B12");

    ASSERT_TRUE(test::tapText("下一步"));
    EXPECT_EQ(test::tips().back(), "请设置注册年份");
    wizard->carDetailModel.year = "2015";
    CarCategoryModel model;
    model.id = "10402";
    model.cateName = "帕萨特";
    wizard->carDetailModel.tCarCategory = model;
    wizard->carDetailModel.transmission = "1";
    ASSERT_TRUE(test::tapText("下一步"));
    EXPECT_EQ(test::tips().back(), "请设置变速箱");
    EXPECT_TRUE(form->markedRows.count(3));
    wizard->carDetailModel.transmission = "2";
    wizard->carDetailModel.carEmissions = "4";
    ASSERT_TRUE(test::tapText("下一步"));
    ASSERT_TRUE(app.waitFor([&] { return wizard->moreInfoView != nullptr; }));
    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("id"), "");
    EXPECT_EQ(sent->formValue("categoryId"), "10402");
    EXPECT_EQ(sent->formValue("carEmissions"), "4");
    EXPECT_EQ(wizard->carDetailModel.id, "20101");
    EXPECT_EQ(wizard->topView->currentStep, 2);
}

TEST_F(AddCarWizardTest, EditingAListedCarShowsSeatsLocksFieldsAndHasNoButton) {
    server.route("POST", kDetailPath,
                 detail({{"id", "20001"}, {"carState", "3"}, {"plateNum", "京A3K721"}, {"year", "2015"}, {"number", "3"},
                         {"transmission", "2"}, {"carEmissions", "2"}, {"tCarCategory", {{"id", "10401"}, {"cateName", "朗逸"}}}}));
    auto screen = std::make_shared<CarBaseInfoViewController>();
    screen->carDetailModel.id = "20001";
    screen->carDetailModel.carState = "3";
    open(screen);
    ASSERT_TRUE(app.waitFor([&] { return screen->carDetailModel.plateNum.has_value(); }));
    idle();
    auto form = screen->baseInfoView;
    EXPECT_EQ(form->tableView->numberOfSections(), 6);
    EXPECT_FALSE(form->nextStepButton);
    EXPECT_FALSE(test::viewsWithText("4人").empty());
    EXPECT_FALSE(test::viewsWithText("朗逸").empty());
    auto plate = plateCell(*form);
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->selectBtn->currentTitle(), "京A");
    EXPECT_EQ(plate->textField->text(), "3K721");
    form->tableViewDidSelectRowAtIndexPath(*form->tableView, {1, 0});
    idle();
    EXPECT_TRUE(test::viewsWithText("注册年份").size() == 1u) << "no year sheet opens for a listed car";
}

}  // namespace
}  // namespace mulan
