/*
 * Drives the owner's car-management screens in a test harness with a stub server: the management
 * detail screen, its rent-settings tab, the day and holiday price screen, the automatic-acceptance
 * form, and some form cells. A fixture routes a canned JSON answer for an endpoint, builds a
 * screen and pushes it onto the shared navigation stack. The test then advances the app clock or
 * settles before checking views, model fields and the requests sent. Several tests check that the
 * management screen hands its own CarDetailModel pointer to each child screen, and that each
 * child's completion writes back into it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/LimitLength.h"
#include "controls/RateStarView.h"
#include "controls/SearchButton.h"
#include "device/PeccancyListViewController.h"
#include "owner/AddCarFormCells.h"
#include "owner/AutoOrderViewController.h"
#include "owner/CarBaseInfoView.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/CarPriceViewController.h"
#include "owner/LongRentSetViewController.h"
#include "owner/OwnerScreensFixture.h"
#include "owner/PromotionToolsViewController.h"
#include "owner/RentDateView.h"
#include "owner/RentSettingView.h"
#include "owner/SendCarViewController.h"
#include "owner/VoiceRemindViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "search/SetLocationMapViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/KeyboardChecks.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
using nlohmann::json;
using test::Reply;

// Endpoint paths the stub server answers. Tests route replies to them and read back the requests
// sent there.
constexpr const char* kDetail = "/jxapi/carapi/carManageDetail.do";
constexpr const char* kBounds = "/jxapi/dicapi/getCarCategoryByCarId.do";
constexpr const char* kSaveMoneys = "/jxapi/carapi/saveMoneys.do";
constexpr const char* kAutoConfig = "/jxapi/carapi/getAutoConnectConfig.do";
constexpr const char* kSaveAuto = "/jxapi/carapi/saveAutoReceived.do";
constexpr const char* kPlanCheck = "/jxapi/carapi/isCarRentPlan.do";

json refusal(const std::string& code, const std::string& msg) { return test::refusedAnswer(code, msg); }

// The defaults describe a listed car with a 76% rate, 17 rents, the prompt mark on, and prices of
// 188 and 282. Keys passed in replace these through json::update, and a null value replaces one as
// well.
json managed(json car) {
    json base = {{"id", "20002"}, {"carState", "3"}, {"plateNum", "京B·8M063"}, {"userrate", "76"},
                 {"successRentTimes", "17"}, {"isPrompt", "1"}, {"money", "188"}, {"holidayMoney", "282"},
                 {"tCarCategory", {{"id", "10501"}}}, {"isShowLongRent", "1"}, {"isLongRent", "0"},
                 {"mapimages", json::array({{{"id", "1"}, {"imgPath", "/upload/car/car-2.png"}}})}};
    if (car.is_object()) base.update(car);
    return okAnswer({{"car", base}, {"carIntentionCount", "128"}, {"byCarPeriod", "08:00-21:00"},
               {"backCarPeriod", "08:00-20:00"}, {"carBaseInfoState", "1"}, {"carHeadPicState", "1"}});
}

// Opens each screen on the shared navigation stack and reads the top screen once a push has had
// time to finish.
class CarManageScreenTest : public test::OwnerScreensTest {
protected:
    // Car management as a push of type 502 opens it: no plate, no photo.
    std::shared_ptr<CarManageDetailViewController> openManagement(const json& answer) {
        // The answer is routed before the push, so it is in place when the new screen loads its
        // record.
        server.route("POST", kDetail, answer);
        auto screen = std::make_shared<CarManageDetailViewController>();
        // Both the management model and the detail record carry the car id, because the later
        // checks read it from each.
        screen->carManageModel.carId = "20002";
        screen->carDetailModel->id = "20002";
        push(screen);
        return screen;
    }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        // Advancing by one transition lets the push animation end, so topViewController is the new
        // screen.
        app.advance(ui::kTransitionDuration);
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
};

// ---- The management screen ----

TEST_F(CarManageScreenTest, HeaderTabsAndMarksFromTheLoadedRecord) {
    auto screen = openManagement(managed({{"paltformDistanceReason", "证件过期"}}));
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "车辆资料");  // a push: no plate of its own
    // userrate 76 gives 76 / 20 = 3.8, rounded up to 4 stars.
    EXPECT_EQ(screen->ratingBar->starNumber(), 4);
    EXPECT_FALSE(test::viewsWithText("有128人查看过您的车辆").empty());
    EXPECT_FALSE(test::viewsWithText("已成功出租17次").empty());
    EXPECT_EQ(screen->mCustomBar()->rightButton->currentTitle(), "违章查询");
    EXPECT_FALSE(screen->pointView->isHidden());
    ASSERT_TRUE(screen->offlineBanner);
    EXPECT_EQ(screen->offlineBanner->text(), "平台下线原因：证件过期");
    // The record keeps the prefixed reason, not the raw one sent by the server.
    EXPECT_EQ(screen->carDetailModel->paltformDistanceReason, "平台下线原因：证件过期");
    EXPECT_EQ(screen->carDetailModel->byCarPeriod, "08:00-21:00");
    ASSERT_TRUE(screen->carDetailModel->mapImages);
    EXPECT_EQ(screen->carDetailModel->mapImages->size(), 1u);
    EXPECT_TRUE(screen->rentSettingView);
    EXPECT_TRUE(screen->tabButtons[0]->isSelected());
    EXPECT_FALSE(test::viewsWithText("188元/天").empty());
    EXPECT_FALSE(test::viewsWithText("未申请").empty());

    // The violations screen takes its plate from the loaded record, not from the push.
    screen->onRightButtonPress();
    auto violations = top<PeccancyListViewController>();
    ASSERT_TRUE(violations);
    EXPECT_EQ(violations->titleName, "违章查询");
    EXPECT_EQ(violations->plateNum, "京B·8M063");
}

TEST_F(CarManageScreenTest, TheStarBarStaysInsideItsHeaderCard) {
    // At both widths the star bar must end inside the header. The 180-point width is checked at
    // 375 only.
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        auto screen = openManagement(managed(json::object()));
        ASSERT_TRUE(screen->ratingBar && screen->headerView);
        EXPECT_LE(screen->ratingBar->frame().maxX(), screen->headerView->bounds().width());
        if (size.width == 375) {
            EXPECT_EQ(screen->ratingBar->frame().width(), 180);
        }
        // Popping lets the next width open a fresh screen.
        back();
    }
}

TEST_F(CarManageScreenTest, ACarOutOfTheListingHasNoViolationsNorMarks) {
    // carState "5" leaves the right button without a title, and isPrompt "0" hides the dot. An
    // empty reason gives no banner, a null rate gives 0 stars, and a null rent count is shown as
    // 0.
    auto screen = openManagement(managed({{"carState", "5"}, {"isPrompt", "0"}, {"paltformDistanceReason", ""},
                                          {"userrate", nullptr}, {"successRentTimes", nullptr}}));
    EXPECT_EQ(screen->mCustomBar()->rightButton->currentTitle(), "");
    EXPECT_TRUE(screen->pointView->isHidden());
    EXPECT_FALSE(screen->offlineBanner);
    EXPECT_EQ(screen->ratingBar->starNumber(), 0);
    EXPECT_FALSE(test::viewsWithText("已成功出租0次").empty());
}

TEST_F(CarManageScreenTest, AReloadDrawsAnewOnTheFirstTab) {
    auto screen = openManagement(managed({}));
    // Switching tabs replaces the tab view. Tab 2 gives the base-info view, and tab 1 gives the
    // rent-date view, which shares the record and points back to this screen.
    screen->selectButtonAction(2);
    EXPECT_TRUE(screen->carBaseInfoView);
    EXPECT_FALSE(screen->rentSettingView);
    screen->selectButtonAction(1);
    ASSERT_TRUE(screen->rentDateView);
    EXPECT_EQ(screen->rentDateView->carDetailModel, screen->carDetailModel);
    EXPECT_EQ(screen->rentDateView->parentVC.lock(), screen);

    // The reload answer is routed before the refresh notification is posted, and settle lets the
    // request finish.
    server.route("POST", kDetail, managed({{"successRentTimes", "18"}}));
    notify::post(notify::RefreshCarManageDetailInfo);
    settle();
    EXPECT_TRUE(screen->tabButtons[0]->isSelected());
    EXPECT_TRUE(screen->rentSettingView);
    EXPECT_FALSE(screen->rentDateView);
    EXPECT_FALSE(test::viewsWithText("已成功出租18次").empty());
    // One header, one strip, one tab view: nothing stacked from the first load.
    EXPECT_EQ(ui::subviewsOfType<RentSettingView>(*screen->scrollView).size(), 1u);
    EXPECT_EQ(ui::subviewsOfType<RatingBar>(*screen->scrollView, true).size(), 1u);
    // The scroll view holds exactly three children after the reload.
    EXPECT_EQ(screen->scrollView->subviews().size(), 3u);

    // A reload after the car left the listing takes the violations button away; pressing its place does nothing.
    server.route("POST", kDetail, managed({{"carState", "5"}}));
    notify::post(notify::RefreshCarManageDetailInfo);
    settle();
    EXPECT_TRUE(screen->mCustomBar()->rightButton->isHidden());
    EXPECT_TRUE(test::viewsWithText("违章查询").empty());
}

TEST_F(CarManageScreenTest, APlanSavedFromTheTabUnpausesTheCarAndThePreviewShowsTheRentersView) {
    auto screen = openManagement(managed({{"state", "1"}, {"notRentTime", "x"}}));
    // Completing a state change sets state to "0" and leaves notRentTime as loaded.
    screen->changeCarStateComplete(json::object());
    EXPECT_EQ(screen->carDetailModel->state, "0");
    EXPECT_EQ(screen->carDetailModel->notRentTime, "x");
    // A plan saved from the tab replaces notRentTime and fills notRentDate.
    screen->rentSettingView->rentPlanningVCChangeCarDetail(
        {{"notRentDate", json::array({"2026-12-20"})}, {"notRentTime", "2026-12-20"}});
    EXPECT_EQ(screen->carDetailModel->notRentTime, "2026-12-20");
    ASSERT_TRUE(screen->carDetailModel->notRentDate);

    screen->carManageModel.carName = "丰田 卡罗拉";
    screen->carManageModel.imagePic = "/upload/car/car-2.png";
    // The preview builds the renter's car view from the id, name and image held in carManageModel.
    screen->previewAction();
    auto detail = top<CarDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->carModel);
    EXPECT_EQ(detail->carModel->id, "20002");
    EXPECT_EQ(detail->carModel->carName, "丰田 卡罗拉");
    EXPECT_EQ(detail->carModel->imagePic, "/upload/car/car-2.png");
}

// ---- The rent settings tab ----

TEST_F(CarManageScreenTest, EachRowOpensItsScreenWithTheSharedRecordAndItsCompletionWritesBack) {
    // The record starts with an approved long rent (state "1", price 4000) and a location, so the
    // map and long-rent rows have values to show.
    auto screen = openManagement(managed({{"isShowLongRent", "1"}, {"isLongRent", "2"}, {"longRentState", "1"},
                                          {"longRentPrice", "4000"}, {"latitude", "39.9"}, {"longitude", "116.3"},
                                          {"address", "中关村"}}));
    auto tab = screen->rentSettingView;
    // Opens one row by its title, waits out the push, and returns whatever is on top.
    auto open = [&](const char* title) {
        tab->openRow(title);
        app.advance(ui::kTransitionDuration);
        return navigation->topViewController();
    };

    auto price = std::dynamic_pointer_cast<CarPriceViewController>(open("出租价格"));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->carDetailModel, screen->carDetailModel);
    back();
    auto map = std::dynamic_pointer_cast<SetLocationMapViewController>(open("交车地点"));
    ASSERT_TRUE(map);
    // The map opens centred on the record's address.
    EXPECT_EQ(map->typeFlag, 1);
    EXPECT_EQ(map->centerName, "中关村");
    SearchPlace place;
    place.name = "国贸";
    map->locationCompletion(place, "116.46", "39.90");
    EXPECT_EQ(screen->carDetailModel->address, "国贸");
    EXPECT_EQ(screen->carDetailModel->latitude, "39.9");  // only the address is written
    back();
    auto door = std::dynamic_pointer_cast<SendCarViewController>(open("送车上门"));
    ASSERT_TRUE(door);
    // The door screen's completion redraws the tab, which then shows the opened state.
    door->carDoorblock("1");
    back();
    EXPECT_FALSE(test::viewsWithText("已开启").empty());
    auto autoOrder = std::dynamic_pointer_cast<AutoOrderViewController>(open("自动接单"));
    ASSERT_TRUE(autoOrder);
    autoOrder->autoOrderblock("1");
    EXPECT_EQ(screen->carDetailModel->isAutoReceived, "1");
    back();
    auto voice = std::dynamic_pointer_cast<VoiceRemindViewController>(open("接单语音提醒"));
    ASSERT_TRUE(voice);
    // Opening the voice-reminder row logs this event id.
    EXPECT_EQ(platform::SimulatedAnalyticsService::installed().eventIds().back(), "RentPlan_Setup_Click");
    EXPECT_EQ(voice->carDetailModel, screen->carDetailModel);
    voice->voiceRemindBlock("1");
    EXPECT_EQ(screen->carDetailModel->isVoiceToOrder, "1");
    back();
    auto discounts = std::dynamic_pointer_cast<PromotionToolsViewController>(open("优惠设置"));
    ASSERT_TRUE(discounts);
    EXPECT_EQ(discounts->carId, "20002");
    back();
    auto monthly = std::dynamic_pointer_cast<LongRentSetViewController>(open("长租设置"));
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->carDetailModel, screen->carDetailModel);
    monthly->carDetailModel->longRentPrice = "4200";  // as its save does
    // The completion redraws the long-rent row from the price the child left in the shared record.
    monthly->saveCompletion("1");
    back();
    EXPECT_FALSE(test::viewsWithText("4200元/月").empty());
}

TEST_F(CarManageScreenTest, TheRentPlanOpensOnlyWhenTheServerAllowsOne) {
    auto screen = openManagement(managed({}));
    // A refusal from the plan check keeps the screen in place, and the check sends the car id.
    server.route("POST", kPlanCheck, refusal("1607", "车辆已暂停出租，不能发布出租计划"));
    screen->rentSettingView->openRow("计划出租");
    settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(sent(kPlanCheck).back().formValue("id"), "20002");

    server.route("POST", kPlanCheck, okAnswer());
    screen->rentSettingView->openRow("计划出租");
    settle();
    auto plan = top<RentPlanningViewController>();
    ASSERT_TRUE(plan);
    // The plan screen opens with form type 2 and the shared record.
    EXPECT_EQ(plan->formType, 2);
    EXPECT_EQ(plan->carDetailModel->id, "20002");
    // The delegate is held weakly. Calling it through lock writes the plan back into the
    // management record and sets state to "0".
    auto delegate = plan->delegate.lock();
    ASSERT_TRUE(delegate);
    delegate->rentPlanningVCChangeCarDetail({{"notRentTime", "2026-12-24"}});
    EXPECT_EQ(screen->carDetailModel->state, "0");
    EXPECT_EQ(screen->carDetailModel->notRentTime, "2026-12-24");
}

// ---- Day and holiday prices ----

class CarPriceScreenTest : public CarManageScreenTest {
protected:
    // Routes the suggestion bounds, presets the record's prices and category, and counts calls to
    // the finish completion.
    std::shared_ptr<CarPriceViewController> openPrice(const json& bounds, const char* money = "188",
                                                      const char* holiday = "282") {
        server.route("GET", kBounds, bounds);
        auto screen = std::make_shared<CarPriceViewController>();
        screen->carDetailModel->id = "20002";
        screen->carDetailModel->money = money;
        screen->carDetailModel->holidayMoney = holiday;
        CarCategoryModel category;
        category.id = "10501";
        screen->carDetailModel->tCarCategory = category;
        screen->finishCompletion = [this] { ++finished; };
        push(screen);
        return screen;
    }
    // rent is the suggested price, and minRent and maxRent are the daily bounds. The slider's
    // 120..374 comes from rulerStart(125) and rulerEnd(345).
    static json bounds(int rent = 180) { return okAnswer({{"rent", std::to_string(rent)}, {"minRent", "125"}, {"maxRent", "345"}}); }
    int finished = 0;
};

TEST_F(CarPriceScreenTest, OpensOnTheCarsPricesWithTheEstimate) {
    auto screen = openPrice(bounds());
    EXPECT_EQ(sent(kBounds).back().queryValue("isLongRent"), "0");
    EXPECT_EQ(screen->slider->minValue, 120);
    EXPECT_EQ(screen->slider->maxValue, 374);
    EXPECT_EQ(screen->slider->valueTF->text(), "188");
    EXPECT_EQ(screen->holidayField->text(), "282");
    // The estimate is 188 × 24 = 4512.
    EXPECT_EQ(screen->estimateLabel->text(), "4512");
    EXPECT_TRUE(screen->multipleButtons[0]->isSelected());  // 282 is 1.5 × 188
    EXPECT_TRUE(screen->saveButton->isEnabled());

    // The 2× tile writes 188 × 2 = 376 into both the field and holidayPriceString, and moves the
    // selection to itself.
    ASSERT_TRUE(test::tap(screen->multipleButtons[1]));
    EXPECT_EQ(screen->holidayField->text(), "376");
    EXPECT_EQ(screen->holidayPriceString, "376");
    EXPECT_TRUE(screen->multipleButtons[1]->isSelected());
    EXPECT_FALSE(screen->multipleButtons[0]->isSelected());

    // The multipliers' captions: at the tiles' foot, dark grey, the chosen one in the deep blue of the options.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& tile = screen->multipleButtons[i];
        tile->layoutIfNeeded();
        // Captions sit 20 points above the tile's foot. Only the selected tile, index 1 after the
        // tap, gets the blue colour.
        EXPECT_EQ(tile->customTitleLabel->frame().y(), tile->bounds().height() - 20) << i;
        EXPECT_EQ(ui::toString(tile->customTitleLabel->textColor()), i == 1 ? "#004a9c" : "#333333") << i;
    }
}

TEST_F(CarPriceScreenTest, WithoutASuggestionTheScreenStaysEmpty) {
    // A suggested rent of 0 leaves the screen without a slider or a save button.
    auto screen = openPrice(bounds(0));
    EXPECT_FALSE(screen->slider);
    EXPECT_FALSE(screen->saveButton);
}

TEST_F(CarPriceScreenTest, TheHolidayFieldTakesDigitsOnlyAndChecksAsItIsTyped) {
    auto screen = openPrice(bounds(), "160", "200");
    ASSERT_TRUE(test::clearText(screen->holidayField));
    // Letters and dots are dropped as they are typed, so "1a.5" becomes "15".
    ASSERT_TRUE(test::typeText(screen->holidayField, "1a.5"));
    EXPECT_EQ(screen->holidayField->text(), "15");
    ASSERT_TRUE(test::typeText(screen->holidayField, "0"));
    // Typing "0" makes 150, below the daily 160, so the error shows at once.
    EXPECT_EQ(screen->errorLabel->text(), "* 节日价需大于或等于平日价160元/天");
    app.runLoop().runUntilIdle();
    EXPECT_FALSE(screen->saveButton->isEnabled());
    // Calling the action directly still sends nothing while the prices are invalid.
    screen->saveButtonAction();
    settle();
    EXPECT_TRUE(sent(kSaveMoneys).empty());

    ASSERT_TRUE(test::clearText(screen->holidayField));
    ASSERT_TRUE(test::typeText(screen->holidayField, "16000"));  // a fifth digit is cut again
    EXPECT_EQ(screen->holidayField->text(), "1600");
    // The fifth digit is cut and the field shakes.
    EXPECT_TRUE(screen->holidayField->hasAnimation(LimitLength::kShakeKey));
    // Ending the edit with 1600, which is at least 160, clears the error. The button is checked
    // after the run loop drains.
    screen->textFieldDone();
    app.runLoop().runUntilIdle();
    EXPECT_EQ(screen->errorLabel->text(), "");
    EXPECT_TRUE(screen->saveButton->isEnabled());
}

TEST_F(CarPriceScreenTest, ADailyPriceTypedOutOfRangeSendsNothing) {
    auto screen = openPrice(bounds());
    ASSERT_TRUE(test::clearText(screen->slider->valueTF));
    // 360 is above maxRent 345, so save is disabled and the action sends nothing.
    ASSERT_TRUE(test::typeText(screen->slider->valueTF, "360"));
    EXPECT_FALSE(screen->saveButton->isEnabled());
    screen->saveButtonAction();
    settle();
    EXPECT_TRUE(sent(kSaveMoneys).empty());
}

TEST_F(CarPriceScreenTest, SavingSendsBothPricesAndWritesTheRecord) {
    server.route("GET", kSaveMoneys, okAnswer());
    auto screen = openPrice(bounds());
    ASSERT_TRUE(test::tap(screen->multipleButtons[1]));
    ASSERT_TRUE(test::tap(screen->saveButton));
    settle();
    // The save is a GET carrying the car id, both prices and the session token.
    const auto request = sent(kSaveMoneys).back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.queryValue("carId"), "20002");
    EXPECT_EQ(request.queryValue("money"), "188");
    EXPECT_EQ(request.queryValue("holidayMoney"), "376");
    EXPECT_EQ(request.queryValue("token"), "tok-owner");
    // A successful save writes the new holiday price into the record, calls the completion once,
    // and pops back to root.
    EXPECT_EQ(screen->carDetailModel->holidayMoney, "376");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(CarPriceScreenTest, ARefusedSaveShowsTheServersMessageOrTheFailure) {
    // The refusal arrives as a 200 with an error body and shows the server's message. The 502 text
    // reply shows the generic failure message. In both cases the screen stays and the completion
    // is not called.
    for (const Reply& reply : {Reply::json(refusal("1606", "价格超出允许范围")), Reply::text("busy", 502)}) {
        server.route("GET", kSaveMoneys, reply);
        auto screen = openPrice(bounds());
        ASSERT_TRUE(test::tap(screen->saveButton));
        settle();
        ASSERT_TRUE(test::topAlert());
        EXPECT_EQ(test::topAlert()->title(), "提示");
        EXPECT_EQ(test::topAlert()->message(), reply.status == 200 ? "价格超出允许范围" : "服务器异常，请稍后重试");
        ASSERT_TRUE(test::pressAlertButton("确定"));
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(finished, 0);
        back();
    }
}

TEST_F(CarPriceScreenTest, TheHolidayPriceBeingTypedAndItsErrorStandAboveTheKeyboardAtEveryWidth) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        // A fresh root, navigation and window per width put the new screen size into effect before
        // the price screen opens.
        root = std::make_shared<AbsViewController>();
        navigation = std::make_shared<AbsNavigationController>(root);
        window = test::showInWindow(navigation);
        auto screen = openPrice(bounds(), "160", "200");
        ASSERT_TRUE(test::clearText(screen->holidayField));
        ASSERT_TRUE(test::typeText(screen->holidayField, "150"));
        EXPECT_EQ(screen->errorLabel->text(), "* 节日价需大于或等于平日价160元/天");
        EXPECT_TRUE(test::editedAboveTheKeyboard(*screen->holidayField, "150"));
        EXPECT_TRUE(test::drawnAboveTheKeyboard("节日价需大于或等于平日价"));
        // Ending the edit puts the keyboard away before the next width.
        screen->textFieldDone();
    }
}

TEST_F(CarPriceScreenTest, SaveUnderTheKeyboardCannotBeTappedUntilTheKeyboardGoes) {
    server.route("GET", kSaveMoneys, okAnswer());
    auto screen = openPrice(bounds());
    // Typing into the daily field raises the keyboard over the save button, so the tap is refused
    // and nothing is sent.
    ASSERT_TRUE(test::typeText(screen->slider->valueTF, "0"));
    const auto refused = test::tap(screen->saveButton);
    EXPECT_FALSE(refused);
    EXPECT_NE(std::string(refused.message()).find("is covered by Keyboard"), std::string::npos) << refused.message();
    settle();
    EXPECT_TRUE(sent(kSaveMoneys).empty());

    ASSERT_TRUE(test::clearText(screen->slider->valueTF));
    ASSERT_TRUE(test::typeText(screen->slider->valueTF, "190"));
    ASSERT_TRUE(test::tapText("完成"));  // the field's bar puts the keyboard away
    ASSERT_TRUE(test::tap(screen->saveButton));
    settle();
    EXPECT_EQ(sent(kSaveMoneys).size(), 1u);
}

// ---- Automatic acceptance ----

class AutoOrderScreenTest : public CarManageScreenTest {
protected:
    // The completion records every state the form reports, in order, in told.
    std::shared_ptr<AutoOrderViewController> openAuto(const json& answer) {
        server.route("POST", kAutoConfig, answer);
        auto screen = std::make_shared<AutoOrderViewController>();
        screen->carDetailModel->id = "20002";
        screen->autoOrderblock = [this](const std::string& state) { told.push_back(state); };
        push(screen);
        return screen;
    }
    // By default the loaded car is switched off, with a 1 to 20 day range, a 3600 s gap and day
    // code 0.
    static json config(const char* on = "0") {
        return okAnswer({{"car", {{"isAutoReceived", on}, {"shortestRentalTime", "86400"}, {"longestRentalTime", "1728000"},
                            {"orderIntervalTime", "3600"}, {"orderLimitTime", "0"}}}});
    }
    // Picks a row in the first column and presses done, then advances the clock so the sheet's
    // result is applied.
    void pickRow(AutoOrderViewController& screen, long row) {
        screen.pickerSheet->pickerView->selectRow(row, 0, false);
        screen.pickerSheet->done(nullptr);
        app.advance(1);
    }
    std::vector<std::string> told;
};

TEST_F(AutoOrderScreenTest, TheSwitchStartsFromTheDefaultsAndADayChoiceResetsTheRange) {
    server.route("POST", kSaveAuto, okAnswer());
    auto screen = openAuto(config());
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
    // Switching on opens the condition sections with the defaults ("1小时-20天", one hour), not the
    // loaded 1-day minimum.
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    EXPECT_EQ(screen->tableView->numberOfSections(), 4);
    EXPECT_EQ(screen->detailArray, (std::array<std::string, 4>{"", "不限", "1小时-20天", "一小时"}));
    ASSERT_TRUE(test::tapText("订单时间限定"));
    ASSERT_TRUE(screen->pickerSheet);
    // Day code 2 caps the range at 2 days and resets it to one hour up to 2 days.
    pickRow(*screen, 2);
    EXPECT_EQ(screen->detailArray[1], "仅周末");
    EXPECT_EQ(screen->detailArray[2], "1小时-2天");
    EXPECT_EQ(screen->rangeSliderView->maxValue(), 2);
    EXPECT_EQ(screen->rangeSliderView->rightTime(), "2天");
    EXPECT_TRUE(screen->tableView->isUserInteractionEnabled());

    ASSERT_TRUE(test::tap(screen->saveButton));
    settle();
    const auto request = sent(kSaveAuto).back();
    EXPECT_EQ(request.formValue("isAutoReceived"), "1");
    EXPECT_EQ(request.formValue("carId"), "20002");
    // The range is sent in seconds: one hour as 0 and 2 days as 172800.
    EXPECT_EQ(request.formValue("shortestRentalTime"), "0");
    EXPECT_EQ(request.formValue("longestRentalTime"), "172800");
    EXPECT_EQ(request.formValue("orderIntervalTime"), "3600");
    EXPECT_EQ(request.formValue("orderLimitTime"), "2");
    EXPECT_EQ(told, std::vector<std::string>{"1"});
    EXPECT_EQ(test::tips(), std::vector<std::string>{"保存成功"});
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(AutoOrderScreenTest, SwitchedOffItSavesTheDefaultConditions) {
    server.route("POST", kSaveAuto, okAnswer());
    auto screen = openAuto(config("1"));
    // Switched on, the loaded 86400 to 1728000 s range shows as "1-20天".
    EXPECT_EQ(screen->detailArray[2], "1-20天");
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    screen->onFinishAction();
    settle();
    const auto request = sent(kSaveAuto).back();
    // Switching off sends the defaults (0, 20 days, 3600, 0), not the loaded 86400 minimum.
    EXPECT_EQ(request.formValue("isAutoReceived"), "0");
    EXPECT_EQ(request.formValue("shortestRentalTime"), "0");
    EXPECT_EQ(request.formValue("longestRentalTime"), "1728000");
    EXPECT_EQ(request.formValue("orderIntervalTime"), "3600");
    EXPECT_EQ(request.formValue("orderLimitTime"), "0");
    EXPECT_EQ(told, std::vector<std::string>{"0"});
}

TEST_F(AutoOrderScreenTest, LeavingAsksOnlyAfterAChange) {
    auto screen = openAuto(config("1"));
    ASSERT_TRUE(test::tapText("订单间隔时间"));
    // Row 1 of the gap picker is 30 minutes. The change makes leaving ask first.
    pickRow(*screen, 1);  // 30 minutes
    EXPECT_EQ(screen->detailArray[3], "30分钟");
    screen->onLeftButtonPress();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "您有信息未保存，确定离开？");
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(test::tapText("订单间隔时间"));
    // Picking one hour again matches the loaded record, so leaving pops without asking.
    pickRow(*screen, 2);  // back to one hour
    screen->onLeftButtonPress();
    EXPECT_FALSE(test::topAlert());
    EXPECT_EQ(top<AbsViewController>(), root);

    // After a failed load the form waits behind the failure: nothing to change, nothing to compare with.
    auto failed = openAuto(refusal("1003", "参数错误"));
    EXPECT_FALSE(test::viewsWithText("参数错误").empty());
    EXPECT_TRUE(failed->tableView->isHidden());
    EXPECT_TRUE(failed->saveButton->isHidden());
    failed->onLeftButtonPress();
    EXPECT_FALSE(test::topAlert());
}

// ---- The form rows ----

TEST_F(CarManageScreenTest, FormRowsAccessoriesHelpPlateAndTitles) {
    AddCarTableViewCell disclosure("row");
    // Type 2 gives a disclosure indicator with a hidden switch. Type 1 shows the switch and hides
    // both the indicator and the tips button.
    disclosure.setType(2);
    EXPECT_TRUE(disclosure.indicatorView);
    EXPECT_TRUE(disclosure.rentSwitch->isHidden());
    AddCarTableViewCell switched("row");
    switched.setType(1);
    EXPECT_FALSE(switched.indicatorView);
    EXPECT_FALSE(switched.rentSwitch->isHidden());
    EXPECT_TRUE(switched.tipsButton->isHidden());
    // The explanation alert can still be shown through tipsAlerts while its button is hidden.
    switched.tipsAlerts();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "车辆所有人设置说明");
    EXPECT_EQ(test::topAlert()->message(),
              "1、选择\"本人\"需要确保上传的行驶证与身份证的姓名一致。行驶证，身份证位于本页面的证件资料中。\n"
              "2、选择\"非本人\"需要同意《沐岚租车车辆上线声明书》。");
    ASSERT_TRUE(test::pressAlertButton("知道了"));

    auto plate = std::make_shared<ChoosePlateNumberCell>("plate");
    plate->setFrame(ui::Rect(0, 100, 375, 55));
    // The cell is added to the root view so it can take typing. Plate input stops at five
    // characters, so "ML5209" becomes "ML520".
    root->view()->addSubview(plate);
    ASSERT_TRUE(test::typeText(plate->textField, "ML5209"));
    EXPECT_EQ(plate->textField->text(), "ML520");

    CarManageNoRentCell row("switch");
    row.setFrame(ui::Rect(0, 0, 375, 80));
    row.textLabel()->setText("一个很长很长很长很长的设置标题");
    row.layoutSubviews();
    // A long title is held to 120 points from x 10, so it ends before the switch, whose top sits
    // at 10.
    EXPECT_EQ(row.textLabel()->frame(), ui::Rect(10, 0, 120, 80));
    EXPECT_LE(row.textLabel()->frame().maxX(), row.rentSwitch->frame().minX());
    EXPECT_EQ(row.rentSwitch->frame().minY(), 10);
}

}  // namespace
}  // namespace mulan
