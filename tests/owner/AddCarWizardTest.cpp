/*
 * Drives the owner's add-car wizard and the car screens around it end to end against a local
 * `TestServer`. Each test routes JSON answers for API paths, then opens a screen inside a
 * navigation controller shown in a window. It then taps, types or calls screen methods and checks
 * the views, tips, requests and notifications that follow. The fixture installs the app hooks,
 * sets a token and routes default answers for the plate check and the base save. `app.waitFor`
 * runs the loop until a condition holds or time runs out, and `idle` waits a fixed time so
 * replies, animations and layout can finish.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "platform/ui/Label.h"
#include "controls/CarPlatePickerViewActionSheet.h"
#include "owner/AddCarBaseInfoView.h"
#include "owner/AddCarMoreInfoView.h"
#include "owner/AddCarFormCells.h"
#include "owner/AddCarTopView.h"
#include "owner/AddCarViewController.h"
#include "owner/CarBaseInfoViewController.h"
#include "owner/CarBaseInfoView.h"
#include "owner/CarInfoReviewView.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/CarPriceViewController.h"
#include "owner/LongRentSetViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "owner/PromotionToolsViewController.h"
#include "owner/RentPlanningViewController.h"
#include "owner/SendCarViewController.h"
#include "platform/Services.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsNavigationController.h"
#include "search/CarBrandViewController.h"
#include "search/CarTypeViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;
using test::okAnswer;

// The test server answers by method and path, so each route is registered with "POST" or "GET"
// plus one of these.
constexpr const char* kDetailPath = "/jxapi/carapi/carManageDetail.do";
constexpr const char* kPlatePath = "/jxapi/carapi/getPlateNum.do";
constexpr const char* kAddCarPath = "/jxapi/carapi/addCarBaseInfo.do";

// Wraps a car in the usual success answer. Passing "0" as `baseInfoState` marks the base
// information as unsaved, and the reload case uses that to send the wizard back to step 1.
json detail(json car, const std::string& baseInfoState = "1") {
    return okAnswer({{"car", std::move(car)}, {"carBaseInfoState", baseInfoState}}, "ok");
}

class AddCarWizardTest : public ::testing::Test {
protected:
    // `app` is built from `options()`, which reads `server.clientConfig()`. This works only
    // because `server` is declared before `app`, so it is constructed first. The default save
    // answer hands back car id 20101, which later tests expect to find in the model.
    AddCarWizardTest() : app(options()) {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
        server.route("POST", kPlatePath, okAnswer(json::object(), "ok"));
        server.route("POST", kAddCarPath, json{{"code", "200"}, {"msg", "ok"}, {"data", {{"carId", "20101"}}}});
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        return o;
    }
    void open(std::shared_ptr<ui::ViewController> screen) {
        // The screen size is fixed before the navigation controller is built, so layout is
        // measured at phone width. The final layout pass gives views their frames before the first
        // tap.
        ui::Application::shared().setScreenSize({375, 667});
        navigation = std::make_shared<AbsNavigationController>(std::move(screen));
        window = test::showInWindow(navigation);
        ui::Application::shared().layoutIfNeeded();
    }
    void openWizard(std::optional<std::string> carId) {
        wizard = std::make_shared<AddCarViewController>();
        // `std::nullopt` opens a new car. The first test shows that no detail request is sent for
        // it.
        wizard->carDetailModel.id = std::move(carId);
        open(wizard);
    }
    void idle(double seconds = 0.3) {
        // A predicate that never holds turns `waitFor` into a plain wait of `seconds`. Its result
        // is ignored on purpose.
        app.waitFor([] { return false; }, seconds);
        ui::Application::shared().layoutIfNeeded();
    }
    std::vector<test::ReceivedRequest> sentTo(const std::string& path) const {
        std::vector<test::ReceivedRequest> found;
        // Keeps only the requests whose path matches, in the order the server received them, so
        // `.back()` is the latest.
        for (auto& request : server.requests()) {
            if (request.path == path) found.push_back(std::move(request));
        }
        return found;
    }
    std::shared_ptr<ChoosePlateNumberCell> plateCell(AddCarBaseInfoView& form) {
        // The plate cell is section 0, row 0. The cast yields null if another cell sits there, and
        // callers assert on that.
        return std::dynamic_pointer_cast<ChoosePlateNumberCell>(form.tableView->cellForRowAtIndexPath({0, 0}));
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<AddCarViewController> wizard;
};

TEST_F(AddCarWizardTest, ANewCarStartsAtTheBaseInformationWithoutARequest) {
    // A new car has no id, so the wizard starts on step 1 with no request sent.
    openWizard(std::nullopt);
    idle();
    ASSERT_TRUE(wizard->baseInfoView);
    EXPECT_EQ(wizard->topView->currentStep, 1);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AddCarWizardTest, TheLoadedCarChoosesTheStepAndAReloadReplacesIt) {
    // Car state "4" with a pre-audit reason opens the review view on step 3, with the rejection
    // header and the reason shown.
    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "4"}, {"preAuditReasonDesc", "行驶证照片不清晰"}}));
    openWizard("20032");
    ASSERT_TRUE(app.waitFor([&] { return wizard->infoReviewView != nullptr; }));
    idle();
    EXPECT_TRUE(wizard->isFormerTrial);
    EXPECT_EQ(wizard->topView->currentStep, 3);
    EXPECT_EQ(wizard->infoReviewView->headerLabel->text(), "审核不通过");
    EXPECT_FALSE(test::viewsWithText("行驶证照片不清晰").empty());

    // The `AddCarRefreshInfo` notification reloads the detail. State "2" with unsaved base
    // information swaps the review view for the step 1 form.
    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "2"}}, "0"));
    notify::post(notify::AddCarRefreshInfo);
    ASSERT_TRUE(app.waitFor([&] { return wizard->baseInfoView != nullptr; }));
    EXPECT_EQ(wizard->topView->currentStep, 1);

    server.route("POST", kDetailPath, detail({{"id", "20032"}, {"carState", "3"}}));
    auto before = wizard->baseInfoView;
    notify::post(notify::AddCarRefreshInfo);
    ASSERT_TRUE(app.settle());
    idle(0.5);
    // Pointer equality shows a car in state "3" leaves the form object in place instead of
    // rebuilding it.
    EXPECT_EQ(wizard->baseInfoView, before) << "a listed car leaves the step as it was";
}

TEST_F(AddCarWizardTest, TheHotlineCallsOnlyAfterConfirming) {
    // Car state "2" shows the in-review header and the documents' waiting status.
    server.route("POST", kDetailPath, detail({{"id", "20031"}, {"carState", "2"}}));
    openWizard("20031");
    ASSERT_TRUE(app.waitFor([&] { return wizard->infoReviewView != nullptr; }));
    idle();
    EXPECT_EQ(wizard->infoReviewView->headerLabel->text(), "客服正在加速审核中");
    EXPECT_FALSE(test::viewsWithText("待寄送").empty());
    wizard->infoReviewView->phoneTouchUpInside();
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    // `rfind(prefix, 0) == 0` is a starts-with test.
    EXPECT_EQ(alert->message().rfind("拨打客服电话：", 0), 0u);
    ASSERT_TRUE(test::pressAlertButton("取消"));
    auto& phone = platform::UrlOpener::shared();
    // No URL is opened until the call is confirmed.
    EXPECT_TRUE(phone.requests().empty());

    wizard->infoReviewView->phoneTouchUpInside();
    ASSERT_TRUE(test::pressAlertButton("呼叫"));
    ASSERT_EQ(phone.requests().size(), 1u);
    // Confirming opens exactly one URL, which starts with "tel".
    EXPECT_EQ(phone.requests().front().url.rfind("tel", 0), 0u);
}

TEST_F(AddCarWizardTest, SavingChecksInOrderThenSendsTheCarAndGoesOn) {
    openWizard(std::nullopt);
    idle();
    auto form = wizard->baseInfoView;
    ASSERT_TRUE(form);
    ASSERT_TRUE(test::tapText("下一步"));
    // The first press with an empty form stops at the plate check.
    EXPECT_EQ(test::tips().back(), "请输入车牌号");

    auto plate = plateCell(*form);
    ASSERT_TRUE(plate);
    ASSERT_TRUE(test::typeText(plate->textField, "a-1b123"));
    // The field upper-cases the input, drops the hyphen and keeps only five characters: "a-1b123"
    // becomes "A1B12".
    EXPECT_EQ(plate->textField->text(), "A1B12");
    // The keyboard's tool bar ends the editing, which checks the plate, and goes with the keyboard.
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_FALSE(plate->textField->isEditing());
    EXPECT_TRUE(test::viewsWithText("完成").empty());
    // Ending the edit sends one plate check, the first request of this test.
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 1; }));
    idle();
    // With no prefix picked, the default "粤A" goes in front of the typed characters.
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
    // A transmission of "1" still fails its check, and the failing row 3 is marked on the form.
    EXPECT_EQ(test::tips().back(), "请设置变速箱");
    EXPECT_TRUE(form->markedRows.count(3));
    wizard->carDetailModel.transmission = "2";
    wizard->carDetailModel.carEmissions = "4";
    // The save's connection fails: 下一步 says so and the form stays for another press.
    {
        // A server built and destroyed in this inner scope leaves behind a host nothing listens
        // on. Pointing `apiHost` there makes the save's connection fail.
        std::string closedHost;
        {
            test::TestServer gone;
            closedHost = gone.host();
        }
        app.services().config().set("apiHost", closedHost);
        ASSERT_TRUE(test::tapText("下一步"));
        ASSERT_TRUE(app.waitFor([&] {
            const auto tips = test::tips();
            return !tips.empty() && tips.back() == "网络连接失败，请检查网络后重试";
        }));
        EXPECT_FALSE(wizard->moreInfoView);
        // Restoring the real host lets the next press of 下一步 reach the test server.
        app.services().config().set("apiHost", server.host());
    }
    ASSERT_TRUE(test::tapText("下一步"));
    ASSERT_TRUE(app.waitFor([&] { return wizard->moreInfoView != nullptr; }));
    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    // A new car sends an empty id. The id 20101 from the answer is then kept in the model.
    EXPECT_EQ(sent->formValue("id"), "");
    EXPECT_EQ(sent->formValue("categoryId"), "10402");
    EXPECT_EQ(sent->formValue("carEmissions"), "4");
    EXPECT_EQ(wizard->carDetailModel.id, "20101");
    EXPECT_EQ(wizard->topView->currentStep, 2);
}

TEST_F(AddCarWizardTest, TheBrandRowPicksAModelThroughTheBrandAndModelPickers) {
    // The category answer depends on `pid`: "0" lists the brands, "104" lists that brand's models,
    // and any other value gets an empty list.
    server.route("GET", "/jxapi/dicapi/getCarCategory.do", [](const test::ReceivedRequest& request) {
        const auto pid = request.queryValue("pid").value_or("");
        json list = json::array();
        if (pid == "0") list = {{{"id", "104"}, {"cateName", "大众"}, {"engName", "DAZHONG"}, {"parentId", "0"}}};
        if (pid == "104") {
            list = {{{"id", "10401"}, {"cateName", "朗逸"}, {"parentId", "104"}},
                    {{"id", "10402"}, {"cateName", "帕萨特"}, {"parentId", "104"}}};
        }
        return test::Reply::json({{"code", "200"}, {"msg", "ok"}, {"data", {{"carCategory", list}}}});
    });
    openWizard(std::nullopt);
    idle();
    auto form = wizard->baseInfoView;
    ASSERT_TRUE(form);
    form->markedRows.insert(2);  // as a save without a model leaves it

    ASSERT_TRUE(test::tapText("品牌型号"));
    idle();
    // The brand row pushes the brand picker. Picking a brand then pushes the model picker above
    // it.
    ASSERT_TRUE(std::dynamic_pointer_cast<CarBrandViewController>(navigation->topViewController()));
    ASSERT_TRUE(app.waitFor([] { return !test::viewsWithText("大众").empty(); }));
    ASSERT_TRUE(test::tapText("大众"));
    ASSERT_TRUE(app.waitFor([] { return !test::viewsWithText("帕萨特").empty(); }));
    ASSERT_TRUE(std::dynamic_pointer_cast<CarTypeViewController>(navigation->topViewController()));
    ASSERT_TRUE(test::tapText("帕萨特"));
    idle(0.6);

    // One return to the wizard, past both pickers, with the model kept and shown.
    EXPECT_EQ(navigation->topViewController(), wizard);
    ASSERT_TRUE(wizard->carDetailModel.tCarCategory);
    EXPECT_EQ(wizard->carDetailModel.tCarCategory->id, "10402");
    EXPECT_EQ(wizard->carDetailModel.tCarCategory->cateName, "帕萨特");
    EXPECT_EQ(wizard->carDetailModel.carName, "帕萨特");
    // Choosing a model clears the mark set at the start of the test.
    EXPECT_FALSE(form->markedRows.count(2));
    EXPECT_FALSE(test::viewsWithText("帕萨特").empty());
}

TEST_F(AddCarWizardTest, EditingAListedCarShowsSeatsLocksFieldsAndHasNoButton) {
    server.route("POST", kDetailPath,
                 detail({{"id", "20001"}, {"carState", "3"}, {"plateNum", "京A·3K721"}, {"year", "2015"}, {"number", "3"},
                         {"transmission", "2"}, {"carEmissions", "2"}, {"tCarCategory", {{"id", "10401"}, {"cateName", "朗逸"}}}}));
    auto screen = std::make_shared<CarBaseInfoViewController>();
    screen->carDetailModel.id = "20001";
    screen->carDetailModel.carState = "3";
    // With the plate already set, the wait below holds at once, so `settle()` is what lets the
    // detail's answer arrive.
    screen->carDetailModel.plateNum = "京A·3K721";  // as the car menu hands it over
    open(screen);
    ASSERT_TRUE(app.waitFor([&] { return screen->carDetailModel.plateNum.has_value(); }));
    // The plate is there from the start: what shows the seats and the model is the detail's answer.
    ASSERT_TRUE(app.settle());
    idle();
    auto form = screen->baseInfoView;
    // A listed car (state "3") gets six sections and no next-step button. The answer's `number` of
    // "3" shows as 4人.
    EXPECT_EQ(form->tableView->numberOfSections(), 6);
    EXPECT_FALSE(form->nextStepButton);
    EXPECT_FALSE(test::viewsWithText("4人").empty());
    EXPECT_FALSE(test::viewsWithText("朗逸").empty());
    auto plate = plateCell(*form);
    ASSERT_TRUE(plate);
    // The stored plate "京A·3K721" is split into the prefix button and the five characters, without
    // the dot.
    EXPECT_EQ(plate->selectBtn->currentTitle(), "京A");
    EXPECT_EQ(plate->textField->text(), "3K721");
    form->tableViewDidSelectRowAtIndexPath(*form->tableView, {1, 0});
    idle();
    // The only view reading 注册年份 is the row's own label, so tapping the row opened no sheet.
    EXPECT_TRUE(test::viewsWithText("注册年份").size() == 1u) << "no year sheet opens for a listed car";
}

TEST_F(AddCarWizardTest, AReopenedPlateKeepsItsPrefixAndAnEditSaveClosesAndRefreshes) {
    server.route("POST", kDetailPath,
                 detail({{"id", "20032"}, {"carState", "4"}, {"plateNum", "京C7Q1D5"}, {"year", "2016"},
                         {"transmission", "2"}, {"carEmissions", "4"},
                         {"tCarCategory", {{"id", "10502"}, {"cateName", "凯美瑞"}}}}));
    server.route("POST", kAddCarPath, json{{"code", "200"}, {"msg", "ok"}, {"data", {{"carId", "20032"}}}});
    auto screen = std::make_shared<CarBaseInfoViewController>();
    screen->carDetailModel.id = "20032";
    screen->carDetailModel.carState = "4";
    // Pushing over a root screen lets the test see the edit screen close later, when the stack
    // drops back to one.
    open(std::make_shared<AbsViewController>());
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(app.waitFor([&] { return screen->carDetailModel.plateNum.has_value(); }));
    idle();
    auto form = screen->baseInfoView;
    auto plate = plateCell(*form);
    ASSERT_TRUE(plate);

    // Characters typed again go with the stored prefix, not with the default one.
    ASSERT_TRUE(test::clearText(plate->textField));
    ASSERT_TRUE(test::typeText(plate->textField, "ml520"));
    ASSERT_TRUE(test::tapText("完成"));
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 2; }));
    // Request 2 is the check after the detail load. The retyped characters keep the stored prefix
    // "京C" rather than the default.
    EXPECT_EQ(server.lastRequest()->formValue("plateNum"), "京CML520");
    ASSERT_TRUE(app.settle());

    // A prefix picked after the five characters checks the new plate at once.
    ASSERT_TRUE(test::tap(plate->selectBtn));
    idle();
    std::shared_ptr<CarPlatePickerViewActionSheet> sheet;
    // The picker sheet is added as a subview of the screen's view, so the test finds it by type
    // there.
    for (const auto& view : screen->view()->subviews()) {
        if (auto found = std::dynamic_pointer_cast<CarPlatePickerViewActionSheet>(view)) sheet = found;
    }
    ASSERT_TRUE(sheet);
    sheet->pickerView->selectRow(1, 0, false);  // 京
    sheet->pickerView->selectRow(1, 1, false);  // B
    ASSERT_TRUE(test::tapText("完成"));
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 3; }));
    EXPECT_EQ(server.lastRequest()->formValue("plateNum"), "京BML520");
    // The save sends the plate the check's answer took in.
    ASSERT_TRUE(app.settle());
    idle();
    EXPECT_EQ(plate->selectBtn->currentTitle(), "京B");

    std::vector<std::string> posted;
    // The observations are tied to this object, which lives until the end of the test.
    auto observer = std::make_shared<int>(0);
    notify::observe(observer, notify::RefreshCarInfo, [&](int&) { posted.push_back("RefreshCarInfo"); });
    notify::observe(observer, notify::RefreshValidate, [&](int&) { posted.push_back("RefreshValidate"); });
    ASSERT_TRUE(test::tapText("保存"));
    ASSERT_TRUE(app.waitFor([&] { return posted.size() == 2; }));
    auto saved = server.lastRequest();
    EXPECT_EQ(saved->formValue("id"), "20032");
    EXPECT_EQ(saved->formValue("plateNum"), "京BML520");
    EXPECT_EQ(saved->formValue("categoryId"), "10502");
    // The save posts `RefreshCarInfo` before `RefreshValidate`, and `posted` keeps that order.
    EXPECT_EQ(posted, (std::vector<std::string>{"RefreshCarInfo", "RefreshValidate"}));
    idle(0.6);
    // After the save only the root screen is left on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the edit screen closed";
}

TEST_F(AddCarWizardTest, CarManagementShowsTheCarsSettingsAndItsMenuOpensTheCarsScreens) {
    constexpr const char* kPlanPath = "/jxapi/carapi/isCarRentPlan.do";
    json answer = detail({{"id", "20001"}, {"carState", "3"}, {"plateNum", "京A·3K721"}, {"isCarDoor", "1"},
                          {"isShowLongRent", "1"}, {"isLongRent", "2"}, {"longRentState", "1"},
                          {"longRentPrice", "3600"}});
    // This review text sits at the answer's `data` level, beside the car, and later shows on the
    // documents row.
    answer["data"]["carCertificateDesc"] = "证件已通过";
    server.route("POST", kDetailPath, answer);
    // Code "1003" refuses a rent plan, so the first tap below stays on the management screen.
    server.route("POST", kPlanPath, json{{"code", "1003"}, {"msg", "该车辆暂不能设置计划出租"}});
    auto manage = std::make_shared<CarManageDetailViewController>();
    manage->carManageModel.carId = "20001";
    manage->carManageModel.plateNum = "";  // an empty plate is filled by the load
    manage->carDetailModel->id = "20001";
    open(std::make_shared<AbsViewController>());
    navigation->pushViewController(manage, false);
    ASSERT_TRUE(app.waitFor([&] { return manage->carDetailModel->plateNum.has_value(); }));
    idle();
    EXPECT_EQ(manage->mCustomBar()->titleLabel->text(), "京A·3K721");
    for (const char* shown : {"已开启", "3600元/月", "长租设置", "优惠设置"}) {
        EXPECT_FALSE(test::viewsWithText(shown).empty()) << shown;
    }
    auto top = [&] { return navigation->topViewController(); };
    auto back = [&] {
        navigation->popViewControllerAnimated(false);
        idle();
    };

    // Rent settings: the plan editor only after the server allows a plan; the editors' answers redraw the rows.
    ASSERT_TRUE(test::tapText("计划出租"));
    // Two requests in all: the detail load and the refused plan check.
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 2; }));
    idle();
    EXPECT_EQ(top(), manage);
    server.route("POST", kPlanPath, okAnswer(json::object(), "ok"));
    ASSERT_TRUE(test::tapText("计划出租"));
    ASSERT_TRUE(app.waitFor([&] { return std::dynamic_pointer_cast<RentPlanningViewController>(top()) != nullptr; }));
    // The plan editor opens only once the check answers ok, and it opens with `formType` 2 for car
    // 20001.
    EXPECT_EQ(std::dynamic_pointer_cast<RentPlanningViewController>(top())->formType, 2);
    EXPECT_EQ(server.lastRequest()->formValue("id"), "20001");
    back();
    ASSERT_TRUE(test::tapText("送车上门"));
    auto send = std::dynamic_pointer_cast<SendCarViewController>(top());
    ASSERT_TRUE(send);
    // The send-car screen's callback with "0" turns the row to 已关闭 once the test is back.
    send->carDoorblock("0");
    back();
    EXPECT_FALSE(test::viewsWithText("已关闭").empty());
    // The screen scrolls to its end so the long-rent row is on screen and can be tapped.
    manage->scrollView->setContentOffset({0, manage->scrollView->maximumContentOffset().y});
    ASSERT_TRUE(test::tapText("长租设置"));
    auto longRent = std::dynamic_pointer_cast<LongRentSetViewController>(top());
    ASSERT_TRUE(longRent);
    // Saving long rent as "0" removes the monthly price from the rows.
    longRent->saveCompletion("0");
    back();
    EXPECT_TRUE(test::viewsWithText("3600元/月").empty());
    ASSERT_TRUE(test::tapText("优惠设置"));
    auto promotions = std::dynamic_pointer_cast<PromotionToolsViewController>(top());
    ASSERT_TRUE(promotions);
    EXPECT_EQ(promotions->carId, "20001");
    back();

    // The car menu: the documents row shows the review text; its screen's completion reloads the car, the photo
    // screen's writes the shared record.
    manage->scrollView->setContentOffset({0, 0});
    // Tab index 2 shows the car menu.
    manage->selectButtonAction(2);
    idle();
    EXPECT_FALSE(test::viewsWithText("证件已通过").empty());
    const auto before = server.requestCount();
    ASSERT_TRUE(test::tapText("证件资料"));
    auto documents = std::dynamic_pointer_cast<OwnerMaterialAuthViewController>(top());
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->mCustomBar()->titleLabel->text(), "证件资料") << "opened for the car's documents";
    EXPECT_EQ(documents->carId, "20001");
    documents->finishCommit();
    // The screen asks for the car's pictures itself; the completion asks for the car again.
    ASSERT_TRUE(app.waitFor([&] {
        const auto sent = server.requests();
        // The count starts at the requests recorded before the tap, so only detail loads caused by
        // `finishCommit` are counted. The cast turns the unsigned count into an iterator offset.
        return std::count_if(sent.begin() + static_cast<long>(before), sent.end(),
                             [](const test::ReceivedRequest& r) { return r.path == kDetailPath; }) == 1;
    }));
    back();
    manage->selectButtonAction(2);  // the reload showed the first tab again
    ASSERT_TRUE(test::tapText("车辆图片"));
    auto photos = std::dynamic_pointer_cast<OwnerCarImagesViewController>(top());
    ASSERT_TRUE(photos);
    photos->settingImgCompletion("1");
    // The photo screen's completion writes `carHeadPicState` straight into the management screen's
    // shared car record.
    EXPECT_EQ(manage->carDetailModel->carHeadPicState, "1");
    back();
    ASSERT_TRUE(test::tapText("车辆信息"));
    auto info = std::dynamic_pointer_cast<CarBaseInfoViewController>(top());
    ASSERT_TRUE(info);
    // The car info screen opens with the plate taken from the shared record.
    EXPECT_EQ(info->carDetailModel.plateNum, "京A·3K721");
}

// ---- The second step ----

// A car whose base information is saved opens on the second step, here without price, documents and photos.
json secondStep(json changes = json::object()) {
    // State "1" with saved base information opens the second step. `update` merges `changes` into
    // these fields key by key, so `{"gasolineNum", ""}` blanks the fuel grade.
    json car{{"id", "20101"},         {"carState", "1"},       {"carOwner", "1"},
             {"gasolineNum", "2"},     {"address", "望京SOHO"},  {"jxbotLocation", "北京市朝阳区望京街10号"},
             {"plateNum", "京A·ML520"}, {"tCarCategory", {{"id", "10402"}, {"cateName", "帕萨特"}}}};
    car.update(changes);
    return detail(std::move(car));
}

TEST_F(AddCarWizardTest, TheSecondStepChecksItsRowsInOrderBeforeSubmitting) {
    constexpr const char* kSubmitPath = "/jxapi/carapi/updateCarStateById.do";
    server.route("POST", kSubmitPath, okAnswer(json::object(), "ok"));
    server.route("POST", kDetailPath, secondStep({{"gasolineNum", ""}}));
    openWizard("20101");
    ASSERT_TRUE(app.waitFor([&] { return wizard->moreInfoView != nullptr; }));
    idle();
    EXPECT_EQ(wizard->topView->currentStep, 2);
    auto& step = *wizard->moreInfoView;
    // The note under the rows wraps on the phone's width and shows whole.
    auto note = std::dynamic_pointer_cast<ui::Label>(step.tableView->tableFooterView());
    ASSERT_TRUE(note);
    // The footer's height is at least what its text needs at its width, so no line is cut off.
    EXPECT_GE(note->frame().height(), note->sizeThatFits({note->frame().width(), 0}).height) << note->text();
    EXPECT_GT(note->frame().height(), 30);
    // At the end of the scroll the note ends above the agreement band, at either width.
    for (const ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(screen.width);
        const double top = AbsNavigationBar::kHeight + AddCarTopView::kHeight;
        // Each width gets a fresh view sized to the space below the navigation bar and the step
        // header, scrolled to its end.
        auto view = AddCarMoreInfoView::initWithFrame({0, top, screen.width, screen.height - top});
        view->tableView->reloadData();
        view->tableView->setContentOffset(view->tableView->maximumContentOffset());
        auto shown = std::dynamic_pointer_cast<ui::Label>(view->tableView->tableFooterView());
        // The footer's bounds are converted into the view's coordinates so they compare with the
        // band's frame.
        const ui::Rect noteInView = shown->convertRectTo(shown->bounds(), view.get());
        EXPECT_LE(noteInView.maxY(), view->agreementBand->frame().minY());
    }

    // The fuel grade and the price are missing: the first of them is told and marked, nothing is sent.
    ASSERT_TRUE(test::tap(step.commitButton));
    idle();
    EXPECT_EQ(test::tips().back(), "请设置燃油编号");
    // Only the fuel grade's tip shows, though the price is missing too, and its row turns red.
    EXPECT_EQ(step.detailLabelOfRow(1)->textColor(), ui::Color::rgb(0xF1, 0x3A, 0x3A)) << "the failed row in red";
    EXPECT_EQ(sentTo(kSubmitPath).size(), 0u);

    step.carDetailModel->gasolineNum = "2";
    ASSERT_TRUE(test::tap(step.commitButton));
    idle();
    EXPECT_EQ(test::tips().back(), "请设置出租价格");
    EXPECT_EQ(sentTo(kSubmitPath).size(), 0u);

    // Priced, with its documents and photos passed: the car goes to review and the wizard shows its third step.
    step.carDetailModel->money = "230";
    step.carDetailModel->carCertificatePicState = "1";
    step.carDetailModel->carHeadPicState = "1";
    ASSERT_TRUE(test::tap(step.commitButton));
    ASSERT_TRUE(app.waitFor([&] { return wizard->infoReviewView != nullptr; }));
    ASSERT_EQ(sentTo(kSubmitPath).size(), 1u);
    // The submit sends the car's id. When it succeeds, the wizard moves to the review view on step
    // 3.
    EXPECT_EQ(sentTo(kSubmitPath)[0].formValue("id"), "20101");
    EXPECT_EQ(wizard->topView->currentStep, 3);
}

TEST_F(AddCarWizardTest, TheSecondStepsPriceRowOpensThePricesAndShowsWhatWasSaved) {
    server.route("POST", kDetailPath, secondStep());
    server.route("GET", "/jxapi/dicapi/getCarCategoryByCarId.do",
                 json{{"code", "200"}, {"msg", "ok"}, {"data", {{"rent", "230"}, {"minRent", "135"}, {"maxRent", "505"}}}});
    server.route("GET", "/jxapi/carapi/saveMoneys.do", okAnswer(json::object(), "ok"));
    openWizard("20101");
    ASSERT_TRUE(app.waitFor([&] { return wizard->moreInfoView != nullptr; }));
    idle();
    auto& step = *wizard->moreInfoView;
    // `theRentPrice()` pushes the price screen, which asks for the suggested rent of the car's
    // model, id 10402.
    step.theRentPrice();
    idle(0.6);
    auto prices = std::dynamic_pointer_cast<CarPriceViewController>(navigation->topViewController());
    ASSERT_TRUE(prices);
    // The save button exists only after the price answer has arrived.
    ASSERT_TRUE(app.waitFor([&] { return prices->saveButton != nullptr; }));
    EXPECT_EQ(sentTo("/jxapi/dicapi/getCarCategoryByCarId.do").back().queryValue("id"), "10402");
    prices->saveButtonAction();
    ASSERT_TRUE(app.waitFor([&] { return navigation->topViewController() == wizard; }));
    idle(0.6);
    // The untouched price form saves the suggested rent 230 from the answer. After the pop, both
    // the model and row 2 show it.
    EXPECT_EQ(sentTo("/jxapi/carapi/saveMoneys.do").back().queryValue("money"), "230");
    EXPECT_EQ(step.carDetailModel->money, "230");
    EXPECT_EQ(step.detailLabelOfRow(2)->text(), "230元/天");
}

}  // namespace
}  // namespace mulan
