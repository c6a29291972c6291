/*
 * Drives three of the owner's price screens against the loopback server through the shared owner
 * fixture: delivery to the door, length discounts and monthly rent. Each test routes the answers
 * it needs and pushes the screen with the car from car(). It then acts through taps, pickers and
 * typed text, and checks rows, switches, alerts, analytics events and the form values sent. Each
 * screen's subclass has an open helper that routes the loading answer before the push, since
 * loading starts as the screen shows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "misc/WebDetailViewController.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/LongRentSetViewController.h"
#include "owner/PriceRules.h"
#include "owner/PromotionToolsViewController.h"
#include "owner/SendCarViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenPicture.h"
#include "screen/AbsNavigationController.h"
#include "search/SetLocationMapViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/PickerActions.h"
#include "support/PictureMarks.h"
#include "support/TestServer.h"
#include "support/UserActions.h"
#include "owner/OwnerScreensFixture.h"

namespace mulan {
namespace {

using test::okAnswer;
using nlohmann::json;
using test::Reply;

// Lets refusal cases read as just a code and a message.
json refusal(const std::string& code, const std::string& msg) { return test::refusedAnswer(code, msg); }

// The owner's screens of one car's prices, over the loopback server; the web host is the test server.
class PriceScreensTest : public test::OwnerScreensTest {
protected:
    // The car's category id "10401", not its id, is what the monthly bounds request sends, and its
    // plate appears encoded in the offer page address.
    static CarDetailModel car(const std::string& isCarDoor = "1") {
        CarDetailModel model;
        model.id = "20001";
        model.isCarDoor = isCarDoor;
        model.latitude = "39.99";
        model.longitude = "116.48";
        model.address = "望京SOHO";
        model.plateNum = "京A·3K721";
        CarCategoryModel category;
        category.id = "10401";
        model.tCarCategory = category;
        return model;
    }

};

// ---- Delivery to the door ----

constexpr const char* kSaveDoor = "/jxapi/carapi/saveCarDoorConfig.do";
constexpr const char* kDoorFee = "/jxapi/carapi/getCarDoorMoneyLimitArea.do";

// A fee of "25" with a limit area box; its east longitude is checked once the area map opens.
json doorFee() {
    return okAnswer({{"carDoorMoney", "25"},
               {"limitArea", {{"city", "北京"}, {"eastLongitude", "116.6"}, {"westLongitude", "116.2"},
                              {"northLatitude", "40.1"}, {"southLatitude", "39.8"}}}});
}

TEST_F(PriceScreensTest, DeliveryOnShowsTheFeeAndOpensTheAreaMap) {
    // The fee's answer is held until the screen has been looked at without it, however fast it would come.
    std::promise<void> answer;
    // The route blocks on the shared future for up to ten seconds, so the first layout is seen
    // without the fee; set_value releases it.
    server.route("POST", kDoorFee, [answered = answer.get_future().share()](const test::ReceivedRequest&) {
        answered.wait_for(std::chrono::seconds(10));
        return Reply::json(doorFee());
    });
    auto screen = std::make_shared<SendCarViewController>();
    screen->carDetailModel = std::make_shared<CarDetailModel>(car("1"));
    // Pushed by hand instead of with push, because push settles and would wait for the held
    // answer.
    navigation->pushViewController(screen, true);
    app.advance(ui::kTransitionDuration);
    ui::Application::shared().layoutIfNeeded();
    // Three sections at once; the fee is "0" until the answer.
    EXPECT_EQ(screen->tableView->numberOfSections(), 3);
    EXPECT_FALSE(test::viewsWithText("0元/次").empty());
    answer.set_value();
    settle();
    // After the answer the fee and its note show, and the switch is on because the car's isCarDoor
    // is "1".
    EXPECT_FALSE(test::viewsWithText("25元/次").empty());
    EXPECT_FALSE(test::viewsWithText(cardoor::feeNote("25")).empty());
    EXPECT_TRUE(screen->switchCell->rentSwitch->isOn());
    EXPECT_EQ(platform::SimulatedAnalyticsService::installed().eventIds().back(), "RentSetup_Door2door_ShowPage");

    // The area row opens the map with type flag 3, the fee answer's limit area, and the car's
    // place and address as its centre.
    ASSERT_TRUE(test::tapText("送车范围"));
    app.advance(ui::kTransitionDuration);
    auto map = std::dynamic_pointer_cast<SetLocationMapViewController>(test::topScreen());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->typeFlag, 3);
    ASSERT_TRUE(map->limitAreaModel);
    EXPECT_EQ(map->limitAreaModel->eastLongitude, "116.6");
    ASSERT_TRUE(map->centerPoint);
    EXPECT_DOUBLE_EQ(map->centerPoint->latitude, 39.99);
    EXPECT_EQ(map->centerName, "望京SOHO");
}

TEST_F(PriceScreensTest, TheAreaRowAloneShowsTheDisclosureArrowAfterItsTitle) {
    server.route("POST", kDoorFee, doorFee());
    auto screen = std::make_shared<SendCarViewController>();
    screen->carDetailModel = std::make_shared<CarDetailModel>(car("1"));
    push(screen);
    settle();
    // Section 2, row 0 is the area row; its frame is converted to window coordinates to match the
    // screen picture.
    auto area = screen->tableView->cellForRowAtIndexPath({2, 0});
    ASSERT_TRUE(area);
    const std::string svg = ui::svgPictureOfScreen();
    // Exactly one disclosure mark on the whole screen, and it lies after the area row's title.
    EXPECT_EQ(test::picture::marks(svg, "disclosure").size(), 1u);
    EXPECT_TRUE(test::picture::arrowAfterTexts(svg, area->convertRectTo(area->bounds(), nullptr), {"送车范围"}));
    // The arrow is the row's accessory, not a picture of one beside it.
    EXPECT_TRUE(ui::subviewsOfType<ui::ImageView>(*area->contentView(), true).empty());
}

TEST_F(PriceScreensTest, DeliverySwitchedOffAndOnTellsTheOpenerAfterTheServer) {
    server.route("POST", kDoorFee, doorFee());
    server.route("POST", kSaveDoor, okAnswer());
    std::vector<std::string> told;
    auto screen = std::make_shared<SendCarViewController>();
    screen->carDetailModel = std::make_shared<CarDetailModel>(car("1"));
    screen->carDoorblock = [&told](const std::string& value) { told.push_back(value); };
    push(screen);

    // Switching off sends isCarDoor "0", tells the opener "0" after the server's answer, and
    // leaves one section with the questions note.
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    settle();
    EXPECT_EQ(told, std::vector<std::string>{"0"});
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
    EXPECT_FALSE(test::viewsWithText(std::string(cardoor::kQuestionsNote)).empty());
    EXPECT_EQ(sent(kSaveDoor).back().formValue("isCarDoor"), "0");

    // Switching back on asks for the fee again, so the fee path is sent twice, and brings back
    // three sections.
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    settle();
    EXPECT_EQ(told, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(screen->tableView->numberOfSections(), 3);
    EXPECT_EQ(sent(kDoorFee).size(), 2u);
    EXPECT_FALSE(test::viewsWithText("25元/次").empty());
}

TEST_F(PriceScreensTest, ARefusedOrUnansweredDeliverySavePutsTheSwitchBack) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"refused", Reply::json(refusal("1003", "无权修改该车辆"))},
        {"unanswered", Reply::text("busy", 502)},
    };
    // Each case starts from a car with delivery off; a failed save puts both the switch and
    // isRentOn back, keeps one section and never calls carDoorblock.
    for (const auto& c : cases) {
        server.route("POST", kSaveDoor, c.reply);
        bool told = false;
        auto screen = std::make_shared<SendCarViewController>();
        screen->carDetailModel = std::make_shared<CarDetailModel>(car("0"));
        screen->carDoorblock = [&told](const std::string&) { told = true; };
        push(screen);
        ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
        settle();
        EXPECT_FALSE(screen->switchCell->rentSwitch->isOn()) << c.name;
        EXPECT_FALSE(screen->isRentOn) << c.name;
        EXPECT_FALSE(told) << c.name;
        EXPECT_EQ(screen->tableView->numberOfSections(), 1) << c.name;
        // Popped so the next case pushes onto a stack holding only the root.
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(PriceScreensTest, ACarWithoutAPlaceOpensTheAreaMapWithoutACentre) {
    server.route("POST", kDoorFee, doorFee());
    auto screen = std::make_shared<SendCarViewController>();
    screen->carDetailModel = std::make_shared<CarDetailModel>(car("1"));
    // Without a latitude the map gets neither centre point nor centre name, although the car still
    // has an address.
    screen->carDetailModel->latitude.reset();
    push(screen);
    screen->openRangeMap();
    app.advance(ui::kTransitionDuration);
    auto map = std::dynamic_pointer_cast<SetLocationMapViewController>(test::topScreen());
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->centerPoint);
    EXPECT_FALSE(map->centerName);
}

// ---- Length discounts ----

constexpr const char* kGetDiscount = "/jxapi/carapi/getCarDiscount.do";
constexpr const char* kSetDiscount = "/jxapi/carapi/setCarDiscount.do";

class DiscountScreenTest : public PriceScreensTest {
protected:
    std::shared_ptr<PromotionToolsViewController> open(const json& answer) {
        server.route("POST", kGetDiscount, answer);
        auto screen = std::make_shared<PromotionToolsViewController>();
        screen->carId = "20001";
        push(screen);
        return screen;
    }
    std::vector<std::string> pickerTexts(const PromotionToolsViewController& screen) {
        std::vector<std::string> texts;
        // std::get throws if a picker item is not a string, which fails the test.
        for (const auto& item : screen.pickerSheet->data) texts.push_back(std::get<std::string>(item));
        return texts;
    }
    // Picks a row of the open picker with "完成".
    void pick(PromotionToolsViewController& screen, long row) {
        // Selects without animation and confirms as "完成"; the short advance lets the sheet close.
        screen.pickerSheet->pickerView->selectRow(row, 0, false);
        screen.pickerSheet->done(nullptr);
        app.advance(1);
    }
};

TEST_F(DiscountScreenTest, PickingNarrowsStoresAndSaves) {
    server.route("POST", kSetDiscount, okAnswer());
    auto screen = open(okAnswer({{"discount3", ""}, {"discount5", "9.0"}, {"discount7", ""}, {"discount15", ""}}));
    // Only the five-day discount is set, so the other rows show "请设置".
    EXPECT_EQ(screen->details, (std::array<std::string, 4>{"请设置", "9.0折", "请设置", "请设置"}));

    ASSERT_TRUE(test::tapText("满3日折扣"));
    ASSERT_TRUE(screen->pickerSheet);
    // The three-day list is bounded by the five-day 9.0; while the sheet is open the table takes
    // no touches.
    EXPECT_EQ(pickerTexts(*screen), (std::vector<std::string>{"9.5折", "9.0折 建议价", "不设置"}));
    EXPECT_FALSE(test::viewsWithText("3日折扣≤5日折扣").empty());
    EXPECT_FALSE(screen->tableView->isUserInteractionEnabled());
    pick(*screen, 1);
    EXPECT_TRUE(screen->tableView->isUserInteractionEnabled());
    EXPECT_EQ(screen->details[0], "9.0折");
    EXPECT_EQ(screen->discountModel->discount3, "9.0");
    // The picked row index is stored under "discount" in defaults.
    EXPECT_EQ(app.defaults().integer("discount"), 1);

    // The next picker starts on the stored index; a picked "建议价" is stored as its number.
    ASSERT_TRUE(test::tapText("周租折扣"));
    EXPECT_EQ(screen->pickerSheet->pickerView->selectedRowInComponent(0), 1);
    // The week row now lies below the three-day 9.0 with nothing set after it, so it runs from 9.0
    // down to 6.0.
    EXPECT_EQ(pickerTexts(*screen), (std::vector<std::string>{"9.0折", "8.5折", "8.0折 建议价", "7.5折", "7.0折",
                                                              "6.5折", "6.0折", "不设置"}));
    pick(*screen, 2);
    EXPECT_EQ(screen->discountModel->discount7, "8.0");

    ASSERT_TRUE(test::tapText("保存"));
    settle();
    // Saving posts all four values, with unset ones empty, then tips "保存成功" and returns to the
    // root.
    ASSERT_EQ(sent(kSetDiscount).size(), 1u);
    const auto saved = sent(kSetDiscount).front();
    EXPECT_EQ(saved.formValue("discount3"), "9.0");
    EXPECT_EQ(saved.formValue("discount5"), "9.0");
    EXPECT_EQ(saved.formValue("discount7"), "8.0");
    EXPECT_EQ(saved.formValue("discount15"), "");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"保存成功"});
    EXPECT_EQ(test::topScreen(), root);
}

TEST_F(DiscountScreenTest, TheOnlySetValueCanBeClearedAndAStoredIndexBeyondTheListSelectsItsEnd) {
    // Stored index 7 is beyond the three-entry three-day list, so that picker opens on its last
    // row.
    app.defaults().setInteger("discount", 7);
    auto screen = open(okAnswer({{"discount3", ""}, {"discount5", "9.0"}, {"discount7", ""}, {"discount15", ""}}));
    ASSERT_TRUE(test::tapText("满5日折扣"));
    EXPECT_EQ(pickerTexts(*screen).back(), "不设置");
    // Cancel closes the sheet without changing any value.
    screen->pickerSheet->cancel(nullptr);
    app.advance(1);
    ASSERT_TRUE(test::tapText("满3日折扣"));
    EXPECT_EQ(screen->pickerSheet->pickerView->selectedRowInComponent(0), 2);  // three entries
    pick(*screen, 2);  // "不设置"
    EXPECT_EQ(screen->details[0], "请设置");
    EXPECT_EQ(screen->discountModel->discount3, "");
}

TEST_F(DiscountScreenTest, LeavingAsksOnlyAfterARealChange) {
    auto screen = open(okAnswer({{"discount3", ""}, {"discount5", "9.0"}, {"discount7", ""}, {"discount15", ""}}));
    ASSERT_TRUE(test::tapText("满5日折扣"));
    // Picking 9.5 and then 9.0 again compares equal to the loaded record, so leaving asks nothing.
    pick(*screen, 0);  // 9.5
    ASSERT_TRUE(test::tapText("满5日折扣"));
    pick(*screen, 1);  // back to 9.0
    screen->onLeftButtonPress();
    app.advance(ui::kTransitionDuration);
    EXPECT_FALSE(test::topAlert());
    EXPECT_EQ(test::topScreen(), root);

    screen = open(okAnswer({{"discount3", ""}, {"discount5", "9.0"}, {"discount7", ""}, {"discount15", ""}}));
    ASSERT_TRUE(test::tapText("满15日折扣"));
    // A real change on the fifteen-day row makes leaving ask; "离开" pops without a save request.
    pick(*screen, 0);
    screen->onLeftButtonPress();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "您有信息未保存，确定离开？");
    ASSERT_TRUE(test::pressAlertButton("离开"));
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(test::topScreen(), root);
}

// Without a loaded record the rows and 保存 wait behind the failure (its words and 重新加载): nothing opens or saves.
TEST_F(DiscountScreenTest, WithoutALoadedRecordRowsDoNotOpenAndNothingIsSaved) {
    // Loading is refused, so no record is loaded and the rows and the save button stay behind the
    // failure.
    auto screen = open(refusal("500", "服务繁忙"));
    EXPECT_FALSE(test::viewsWithText("服务繁忙").empty());
    EXPECT_FALSE(test::viewsWithText("重新加载").empty());
    EXPECT_FALSE(test::tapText("满3日折扣"));
    EXPECT_FALSE(screen->pickerSheet);
    EXPECT_FALSE(test::tapText("保存"));
    settle();
    EXPECT_TRUE(sent(kSetDiscount).empty());
}

// ---- Monthly rent ----

constexpr const char* kBounds = "/jxapi/dicapi/getCarCategoryByCarId.do";
constexpr const char* kSaveLongRent = "/jxapi/carapi/setLongRentMoneyAndState.do";

class LongRentScreenTest : public PriceScreensTest {
protected:
    std::shared_ptr<LongRentSetViewController> open(CarDetailModel model, const json& bounds) {
        server.route("GET", kBounds, bounds);
        auto screen = std::make_shared<LongRentSetViewController>();
        screen->carDetailModel = std::make_shared<CarDetailModel>(std::move(model));
        // Records every state the screen reports after a save.
        screen->saveCompletion = [this](const std::string& state) { completions.push_back(state); };
        push(screen);
        return screen;
    }
    // isLongRent "2" selects the settings mode with the ruler; the price defaults to 3800.
    static CarDetailModel monthly(const std::string& state = "1", std::optional<std::string> price = "3800") {
        CarDetailModel model = car();
        model.isLongRent = "2";
        model.longRentState = state;
        model.longRentPrice = std::move(price);
        return model;
    }
    // The default suggestion 3800 lies inside 2995 to 4995.
    static json bounds(int rent = 3800, int min = 2995, int max = 4995) {
        return okAnswer({{"rent", std::to_string(rent)}, {"minRent", std::to_string(min)}, {"maxRent", std::to_string(max)}});
    }
    std::vector<std::string> completions;
};

TEST_F(LongRentScreenTest, TheModeFollowsTheCarsMonthlyState) {
    auto settings = open(monthly(), bounds());
    EXPECT_TRUE(settings->tableView);
    EXPECT_FALSE(settings->commonWebView->superview());
    // The bounds request sends isLongRent "1" and the category id.
    EXPECT_EQ(sent(kBounds).back().queryValue("isLongRent"), "1");
    EXPECT_EQ(sent(kBounds).back().queryValue("id"), "10401");

    // isLongRent "0" shows the offer page with the encoded plate and "1" the check page; neither
    // mode builds a table.
    server.route("GET", "/activities/longleaseoffer/index.html", Reply::text("<p>offer</p>", 200, "text/html"));
    server.route("GET", "/activities/longleaseoffer/check.html", Reply::text("<p>check</p>", 200, "text/html"));
    CarDetailModel offer = car();
    offer.isLongRent = "0";
    auto page = open(offer, bounds());
    EXPECT_FALSE(page->tableView);
    EXPECT_EQ(page->commonWebView->request()->url,
              "https://" + server.host() + "/activities/longleaseoffer/index.html?plateNum=%E4%BA%ACA%C2%B73K721");
    CarDetailModel check = car();
    check.isLongRent = "1";
    EXPECT_EQ(open(check, bounds())->commonWebView->request()->url,
              "https://" + server.host() + "/activities/longleaseoffer/check.html");
}

TEST_F(LongRentScreenTest, RulerRangeFooterAndSaving) {
    server.route("POST", kSaveLongRent, okAnswer());
    // Bounds 1995 to 4995 give ruler ends 1990 and 5489 (499 tens × 11).
    auto screen = open(monthly("1", std::nullopt), bounds(3800, 1995, 4995));
    ASSERT_TRUE(screen->slider);
    EXPECT_EQ(screen->slider->minValue, 1990);
    EXPECT_EQ(screen->slider->maxValue, 5489);
    EXPECT_EQ(screen->slider->valueTF->text(), "3800");  // no price of its own: the suggestion
    EXPECT_TRUE(screen->saveButton->isEnabled());
    // The texts sit 20 below the slider while it shows, and 20 from the top once it hides.
    EXPECT_EQ(screen->titleText->frame().minY(), screen->slider->frame().maxY() + 20);

    // Switched off: the ruler hides and the texts move up; the price is still sent.
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    EXPECT_TRUE(screen->slider->isHidden());
    EXPECT_EQ(screen->titleText->frame().minY(), 20);
    // The save sends the suggested 3800 as the price with state "0", reports "0", writes the price
    // into the car model and pops.
    ASSERT_TRUE(test::tap(screen->saveButton));
    settle();
    const auto request = sent(kSaveLongRent).back();
    EXPECT_EQ(request.formValue("id"), "20001");
    EXPECT_EQ(request.formValue("longRentPrice"), "3800");
    EXPECT_EQ(request.formValue("longRentState"), "0");
    EXPECT_EQ(completions, std::vector<std::string>{"0"});
    EXPECT_EQ(screen->carDetailModel->longRentPrice, "3800");
    EXPECT_EQ(test::topScreen(), root);
}

TEST_F(LongRentScreenTest, ATypedValueOutsideTheRangeDisablesSavingAndSendsNothing) {
    auto screen = open(monthly(), bounds());
    ASSERT_TRUE(test::clearText(screen->slider->valueTF));
    // 4100 lies in range, so saving stays enabled.
    ASSERT_TRUE(test::typeText(screen->slider->valueTF, "4100"));
    EXPECT_TRUE(screen->saveButton->isEnabled());
    ASSERT_TRUE(test::typeText(screen->slider->valueTF, ""));
    ASSERT_TRUE(screen->slider->valueTF->deleteBackward());
    // Two deletions leave "41", outside 2995 to 4995, so saving is disabled, and even a direct
    // saveAction sends nothing but shows the range tip.
    ASSERT_TRUE(screen->slider->valueTF->deleteBackward());  // "41"
    EXPECT_FALSE(screen->saveButton->isEnabled());
    screen->saveAction();
    settle();
    EXPECT_TRUE(sent(kSaveLongRent).empty());
    EXPECT_EQ(screen->slider->errorTipLabel->text(), "* 月租价建议在2995元~4995元之间");

    // Switched off, the hidden value holds nothing back: the state goes with the car's own price.
    server.route("POST", kSaveLongRent, okAnswer());
    screen->slider->valueTF->resignFirstResponder();
    // With the switch off saving is enabled again and sends state "0" with the car's own 3800, not
    // the typed 41.
    ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
    EXPECT_TRUE(screen->saveButton->isEnabled());
    ASSERT_TRUE(test::tap(screen->saveButton));
    settle();
    ASSERT_EQ(sent(kSaveLongRent).size(), 1u);
    EXPECT_EQ(sent(kSaveLongRent).back().formValue("longRentState"), "0");
    EXPECT_EQ(sent(kSaveLongRent).back().formValue("longRentPrice"), "3800");
}

TEST_F(LongRentScreenTest, WithoutASuggestionOnlyTheSwitchShows) {
    // A zero suggestion, a minimum above the maximum and a refusal all leave no ruler and no save
    // button; the switch still flips isLongRentState and nothing is saved.
    for (const json& answer : {bounds(0), bounds(3800, 5000, 4000), refusal("1003", "参数错误")}) {
        auto screen = open(monthly(), answer);
        EXPECT_FALSE(screen->slider) << answer.dump();
        EXPECT_FALSE(screen->saveButton) << answer.dump();
        ASSERT_TRUE(test::tap(screen->switchCell->rentSwitch));
        EXPECT_FALSE(screen->isLongRentState);
        navigation->popViewControllerAnimated(false);
    }
    EXPECT_TRUE(sent(kSaveLongRent).empty());
}

TEST_F(LongRentScreenTest, AFailedSaveShowsTheServersMessageOrNone) {
    struct Case {
        Reply reply;
        std::string message;
    } cases[] = {
        {Reply::json(refusal("1051", "长租价格不在允许范围内")), "长租价格不在允许范围内"},
        {Reply::text("busy", 502), ""},
    };
    // A refusal shows its message and a 502 an empty one in a "提示" alert; after "确定" the screen
    // stays and no completion is reported.
    for (const auto& c : cases) {
        server.route("POST", kSaveLongRent, c.reply);
        auto screen = open(monthly(), bounds());
        ASSERT_TRUE(test::tap(screen->saveButton));
        settle();
        ASSERT_TRUE(test::topAlert());
        EXPECT_EQ(test::topAlert()->title(), "提示");
        EXPECT_EQ(test::topAlert()->message(), c.message);
        ASSERT_TRUE(test::pressAlertButton("确定"));
        EXPECT_EQ(test::topScreen(), screen);
        EXPECT_TRUE(completions.empty());
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(LongRentScreenTest, PageCommandsOfTheOfferPage) {
    server.route("GET", "/activities/longleaseoffer/index.html",
                 Reply::text("<html><head><title>长租优惠</title></head><body></body></html>", 200, "text/html"));
    server.route("GET", "/share.html", Reply::text("<p>share</p>", 200, "text/html"));
    CarDetailModel offer = car();
    offer.isLongRent = "0";
    auto screen = open(offer, bounds());
    int reloads = 0;
    // Counts the car-detail refresh notifications that reach the root.
    notify::observe(root, notify::RefreshCarManageDetailInfo, [&reloads](AbsViewController&) { ++reloads; });

    // The ButtonClick command posts that refresh once and leaves the screen in place.
    screen->commonWebView->setLocation("htp://iOSParam?ButtonClick");
    settle();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(test::topScreen(), screen);

    // Without "shareUrl=", or naming a page of another site, nothing opens.
    screen->commonWebView->setLocation("htp://iOSParam?CarWebDetail");
    screen->commonWebView->setLocation("htp://iOSParam?CarWebDetail&shareUrl=https://localhost:1/x.html");
    settle();
    EXPECT_EQ(test::topScreen(), screen);

    // A shareUrl on the test server opens the web detail screen with that address, the offer
    // page's title as share title, and no share button.
    screen->commonWebView->setLocation("htp://iOSParam?CarWebDetail&shareUrl=" + server.url("/share.html"));
    settle();
    auto detail = std::dynamic_pointer_cast<WebDetailViewController>(test::topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->bannerModel.externalUrl, server.url("/share.html"));
    EXPECT_EQ(detail->bannerModel.shareTitle, "长租优惠");
    EXPECT_FALSE(detail->isShowShareBtn);
    EXPECT_TRUE(detail->mCustomBar()->rightButton->isHidden());
}

}  // namespace
}  // namespace mulan
