/*
 * Drives the one-key-rent screens inside the simulated app of SearchFixture, where app.advance
 * moves the clock and server routes answer the booking endpoints while recording each request. The
 * form tests follow the time sheets and the order of the rent checks. The waiting-screen tests
 * queue one answer per search round and check when rounds go out, how answers merge into the list,
 * and how renting, failing or leaving stops them. List mode is opened straight from a prepared
 * answer and never searches; the card layout and the countdown view are checked on their own.
 */
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "Utils/ZRCalendarLogic.h"
#include "booking/AKeyRentViewController.h"
#include "booking/AkeyRentTimeView.h"
#include "booking/ResponseListCell.h"
#include "booking/ResponseListViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/SearchButton.h"
#include "orders/OrderListViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "search/SearchFixture.h"
#include "search/SetLocationMapViewController.h"
#include "support/RecordingHooks.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

// Request paths the fake server routes and the tests count requests to.
constexpr const char* kSmartSearchPath = "/jxapi/smartCarApi/smartSearchCar.do";
constexpr const char* kRentPath = "/jxapi/smartCarApi/rentCar.do";
constexpr const char* kCancelPath = "/jxapi/smartCarApi/cancelSmartCar.do";

// One car's answer as the server sends it: surplus is the milliseconds the card has left, and the
// rent request later sends the transitId built here.
json answeringCar(const std::string& id, const std::string& surplus) {
    return {{"carId", id}, {"transitId", "T" + id}, {"carName", "车" + id}, {"money", "158"}, {"surplusTime", surplus},
            {"address", "望京"}, {"distance", "1.2km"}, {"praiseTimes", "36"},
            // 2016-05-20 10:15 and 2016-05-21 10:15 Beijing time
            {"byCarTime", "1463710500000"}, {"backCarTime", "1463796900000"}};
}

// Counts analytics events with this id in the simulated service, so tests compare counts before
// and after an action.
std::size_t countEvents(const std::string& id) {
    const auto& events = platform::SimulatedAnalyticsService::installed().events;
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.id == id; }));
}

// The renter's form on 19 May 2016 at 10:07:30 Beijing time, the phone far from Beijing.
class AKeyRentFormTest : public SearchFixture {
protected:
    // Opening the form alone opens the pick-up sheet.
    void openForm() {
        form = std::make_shared<AKeyRentViewController>();
        open(form);
    }
    AKeyRentView& fields() { return *form->conditionView; }
    // The sheet is held weakly by the view, so this is empty once the sheet has gone; sheetShown
    // also needs it still to be in a superview.
    std::shared_ptr<DatePickerViewActionSheet> sheet() { return fields().timeSheet.lock(); }
    bool sheetShown() { return sheet() && sheet()->superview(); }
    std::string wheel() { return ZRCalendarLogic::stringFromDate(sheet()->datePicker->date()); }
    std::string wheelMinimum() { return ZRCalendarLogic::stringFromDate(*sheet()->datePicker->minimumDate()); }
    // Fails the test if no control shows the title, then gives 0.3 s on the clock so a closing
    // sheet, and any sheet that follows it, has settled before the next check.
    void press(const char* title) {
        ASSERT_TRUE(tapText(title));
        app.advance(0.3);
    }

    // The process time zone is set far from Beijing for the fixture's life, so the Beijing texts
    // below match only if the screens convert in Beijing time rather than the phone's.
    ScopedTimeZone farFromBeijing{"PST8PDT,M3.2.0,M11.1.0"};
    std::shared_ptr<AKeyRentViewController> form;
};

TEST_F(AKeyRentFormTest, ThePickUpSheetOpensByItselfAndTheReturnSheetFollowsOnlyWithoutAReturn) {
    openForm();
    // While the pick-up sheet is up, both time buttons stay disabled until it closes.
    ASSERT_TRUE(sheetShown());
    EXPECT_FALSE(fields().byTimeButton->isEnabled());
    EXPECT_FALSE(fields().backTimeButton->isEnabled());
    // From 10:07:30 the shown pick-up is the next quarter a day later, and the minimum is that
    // quarter plus an hour today.
    EXPECT_EQ(wheel(), "2016-05-20 10:15");
    EXPECT_EQ(wheelMinimum(), "2016-05-19 11:15");
    press("完成");
    EXPECT_EQ(fields().searchModel.byCarTime, "2016-05-20 10:15");
    // The label spreads month and day, weekday and time over three lines.
    EXPECT_EQ(fields().byTimeLabel->text(), "05月20日\n星期五\n10:15");
    EXPECT_TRUE(fields().byTimePlaceholder->isHidden());

    // The return sheet: a day after the pick-up, at the earliest two hours and a quarter step from now.
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(wheel(), "2016-05-21 10:15");
    EXPECT_EQ(wheelMinimum(), "2016-05-19 12:15");
    // Cancelling the return leaves it empty, re-enables the buttons and brings the placeholder
    // back.
    press("取消");
    EXPECT_EQ(fields().searchModel.backCarTime, "");
    EXPECT_TRUE(fields().byTimeButton->isEnabled());
    EXPECT_FALSE(fields().backTimePlaceholder->isHidden());

    ASSERT_TRUE(tap(fields().backTimeButton));
    EXPECT_EQ(wheel(), "2016-05-21 10:15");
    press("完成");
    EXPECT_EQ(fields().searchModel.backCarTime, "2016-05-21 10:15");

    // A new pick-up with a return held opens no return sheet.
    ASSERT_TRUE(tap(fields().byTimeButton));
    EXPECT_EQ(wheel(), "2016-05-20 10:15");
    press("完成");
    EXPECT_FALSE(sheetShown());
}

// Here no pick-up is held, so the return wheel starts two days after its minimum instead of a day
// after a pick-up: 12:15 today becomes 12:15 on the 21st.
TEST_F(AKeyRentFormTest, WithoutAPickUpTheReturnSheetShowsTwoDaysAfterItsMinimum) {
    openForm();
    press("取消");
    ASSERT_TRUE(tap(fields().backTimeButton));
    EXPECT_EQ(wheelMinimum(), "2016-05-19 12:15");
    EXPECT_EQ(wheel(), "2016-05-21 12:15");
}

TEST_F(AKeyRentFormTest, OneKeyRentChecksInOrderThenRemembersTheDatesAndOpensTheWaitingScreen) {
    openForm();
    press("取消");
    // The placeholder is shown in the place label but not written into the address, so the place
    // check still refuses.
    EXPECT_EQ(fields().placeLabel->text(), "请选择取车位置");
    EXPECT_EQ(fields().searchModel.address, "") << "the placeholder is no place";

    struct Case {
        const char* by;
        const char* back;
        const char* tip;
        const char* alert;
    };
    const Case cases[] = {
        {"", "", "请选择取车时间", nullptr},
        {"2016-05-20 10:15", "", "请选择还车时间", nullptr},
        {"2016-05-20 10:15", "2016-05-20 10:15", nullptr, "还车时间必须大于取车时间"},
        {"2016-05-19 10:00", "2016-05-20 10:00", "取车时间必须晚于当前时间", nullptr},
        {"2016-05-20 10:15", "2016-05-21 10:15", "请选择取车位置", nullptr},
    };
    // Each case writes the times straight into the model and presses the rent button. Every press
    // logs one akeyRentButton event whether or not the form is refused, and a refusal keeps the
    // form on top. Only the return-not-after-pick-up check answers with an alert that must be
    // dismissed; the others show a tip.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.by) + " / " + c.back);
        const auto pressed = countEvents("akeyRentButton");
        fields().searchModel.byCarTime = c.by;
        fields().searchModel.backCarTime = c.back;
        ASSERT_TRUE(tap(fields().aKeyRentButton));
        EXPECT_EQ(countEvents("akeyRentButton"), pressed + 1);
        if (c.alert) {
            ASSERT_TRUE(topAlert());
            EXPECT_EQ(topAlert()->title(), "提示");
            EXPECT_EQ(topAlert()->message(), c.alert);
            ASSERT_TRUE(pressAlertButton("确定"));
        } else {
            ASSERT_FALSE(tips().empty());
            EXPECT_EQ(tips().back(), c.tip);
            EXPECT_FALSE(topAlert());
        }
        EXPECT_EQ(stack->topViewController(), form);
        app.advance(2.5);  // the tip goes
    }

    // The phone's position stands in for a place: the waiting screen sends it.
    JXSingleton::shareInstance().global.currentLocation = {{"longitude", "116.48"}, {"latitude", "39.99"}};
    // The last case left valid times in the model, so with a located phone no check refuses and
    // the waiting screen is pushed.
    ASSERT_TRUE(tap(fields().aKeyRentButton));
    auto waiting = std::dynamic_pointer_cast<ResponseListViewController>(stack->topViewController());
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(waiting->searchModel);
    EXPECT_EQ(waiting->searchModel->byCarTime, "2016-05-20 10:15");
    // Gearbox and seats were not touched, so the model carries 1 and 1, the values of the first
    // buttons.
    EXPECT_EQ(waiting->searchModel->transmission, "1");
    EXPECT_EQ(waiting->searchModel->peopleNumber, "1");
    // The chosen dates are remembered in the defaults under these keys once the search starts.
    EXPECT_EQ(app.defaults().string("OrderByCarDate"), "2016-05-20 10:15");
    EXPECT_EQ(app.defaults().string("OrderBackCarDate"), "2016-05-21 10:15");
}

TEST_F(AKeyRentFormTest, ThePlaceAndTheChoicesFillTheConditions) {
    // A known current address prefills both the label and the model's address.
    JXSingleton::shareInstance().global.currentAddress = "北京市朝阳区阜通东大街6号";
    openForm();
    press("取消");
    EXPECT_EQ(fields().placeLabel->text(), "北京市朝阳区阜通东大街6号");
    EXPECT_EQ(fields().searchModel.address, "北京市朝阳区阜通东大街6号");

    ASSERT_TRUE(tap(fields().placeButton));
    app.advance(1);
    auto picker = std::dynamic_pointer_cast<SetLocationMapViewController>(stack->topViewController());
    ASSERT_TRUE(picker);
    // With no place picked yet the map opens without a centre; after a pick it centres on that
    // point under the fixed name.
    EXPECT_EQ(picker->typeFlag, 0);
    EXPECT_FALSE(picker->centerPoint) << "no place picked yet";
    SearchPlace place;
    place.name = "望京SOHO";
    // Calls the map's completion as a pick would: the name becomes the label and the address, and
    // the coordinates go into the model.
    picker->locationCompletion(place, "116.48", "39.99");
    stack->popViewControllerAnimated(false);
    EXPECT_EQ(fields().placeLabel->text(), "望京SOHO");
    EXPECT_EQ(fields().searchModel.userLongitude, "116.48");
    EXPECT_EQ(fields().searchModel.userLatitude, "39.99");
    EXPECT_EQ(fields().searchModel.address, "望京SOHO");
    ASSERT_TRUE(tap(fields().placeButton));
    app.advance(1);
    picker = std::dynamic_pointer_cast<SetLocationMapViewController>(stack->topViewController());
    ASSERT_TRUE(picker && picker->centerPoint);
    EXPECT_DOUBLE_EQ(picker->centerPoint->latitude, 39.99);
    EXPECT_EQ(picker->centerName, "取车位置");
    stack->popViewControllerAnimated(false);

    // Gearbox and seat choices turn the button index into a text one higher, so gearbox index 2
    // gives 3 and seat index 1 gives 2. Touching a selected seat button again keeps the choice but
    // logs its event again.
    EXPECT_TRUE(fields().gearboxButtons[0]->isSelected());
    ASSERT_TRUE(tap(fields().gearboxButtons[2]));
    ASSERT_TRUE(tap(fields().peopleButtons[1]));
    ASSERT_TRUE(tap(fields().peopleButtons[1]));
    EXPECT_EQ(fields().searchModel.transmission, "3");
    EXPECT_EQ(fields().searchModel.peopleNumber, "2");
    EXPECT_FALSE(fields().gearboxButtons[0]->isSelected());
    EXPECT_TRUE(fields().gearboxButtons[2]->isSelected());
    EXPECT_EQ(countEvents("FastestRentCar_Transmission_Manu"), 1u);
    EXPECT_EQ(countEvents("FastestRentCar_Seat_FiveLess"), 2u) << "reported again when touched again";
    EXPECT_EQ(countEvents("HomePage_FastestRentCar"), 1u);
}

// The waiting screen over the form, against a search round handler that answers from a queue.
class ResponseListTest : public SearchFixture {
protected:
    // Every smart-search request takes the next queued answer, or an ok answer with no cars once
    // the queue is empty; the route handler and queue() share rounds under the mutex.
    ResponseListTest() {
        server.route("POST", kSmartSearchPath, [this](const ReceivedRequest&) {
            std::lock_guard lock(mutex);
            if (rounds.empty()) return Reply::json(okAnswer({{"listCar", json::array()}}));
            auto next = rounds.front();
            rounds.erase(rounds.begin());
            return Reply::json(next);
        });
    }
    void queue(json answer) {
        std::lock_guard lock(mutex);
        rounds.push_back(std::move(answer));
    }
    void openWaiting() {
        // The form is opened first so the waiting screen sits above it, which is where
        // search-again returns to.
        auto form = std::make_shared<AKeyRentViewController>();
        open(form);
        app.advance(0.5);
        CustomSearchModel conditions = CustomSearchModel::forOneKeyRent();
        conditions.byCarTime = "2016-05-20 10:15";
        conditions.backCarTime = "2016-05-21 10:15";
        conditions.userLongitude = "116.48";
        conditions.userLatitude = "39.99";
        // Transmission 2 differs from the default, so the first request can show that it is sent.
        conditions.transmission = "2";
        screen = std::make_shared<ResponseListViewController>();
        screen->setSearchModel(conditions);
        stack->pushViewController(screen, false);
        // Running the loop until idle lets the screen start its countdown and round timer before
        // the test moves the clock.
        app.runLoop().runUntilIdle();
    }
    void openList(std::vector<json> cars) {
        // List mode: the screen gets a prepared answer with batch B7 and request R7 instead of
        // conditions, and it opens over a plain screen.
        open(std::make_shared<AbsViewController>());
        AKeyRentSearchCarListModel answers;
        answers.batchId = "B7";
        answers.requestId = "R7";
        answers.listCar.emplace();
        for (const auto& car : cars) answers.listCar->push_back(*AKeyRentSearchCarModel::fromJson(car));
        screen = std::make_shared<ResponseListViewController>();
        screen->setCarArray(answers);
        stack->pushViewController(screen, false);
        app.runLoop().runUntilIdle();
    }
    // Moves the clock to the next round and lets its answer arrive.
    void round(double seconds, std::size_t sent) {
        app.advance(seconds);
        waitForRequests(kSmartSearchPath, sent);
        settle();
    }
    // Ids of the held cars in list order, empty for a car without one; duplicates are kept.
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        for (const auto& car : *screen->carArray.listCar) ids.push_back(car.carId.value_or(""));
        return ids;
    }
    // Each car has its own section with one row; laying the table out first makes the cell exist.
    std::shared_ptr<ResponseListCell> card(long section) {
        screen->tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<ResponseListCell>(screen->tableView->cellForRowAtIndexPath({section, 0}));
    }

    // Captures the tips the request layer shows for refused answers, which the end-request test
    // reads.
    RecordingHooks hooks;  // the request layer's tips
    std::mutex mutex;
    std::vector<json> rounds;
    std::shared_ptr<ResponseListViewController> screen;
};

TEST_F(ResponseListTest, RoundsGoOutAtThreeSixtyThreeOneTwentyThreeAndOneEightyThreeSeconds) {
    // The city id is set so the rent request's cityId can be checked.
    JXSingleton::shareInstance().global.selectedCity->id = "110100";
    openWaiting();
    EXPECT_FALSE(screen->timeView->isHidden());
    EXPECT_TRUE(screen->tableView->isHidden());
    // Opening the waiting screen sets the shared round counter to 1; it reaches 5 once four rounds
    // have gone.
    EXPECT_EQ(JXSingleton::shareInstance().global.requestNum, 1);

    queue(okAnswer({{"batchId", "B1"}, {"requestId", "R1"}, {"listCar", json::array()}}));
    // Nothing is sent before 3 s: the 2.9 s step shows no request, and the next 0.1 s brings the
    // first.
    app.advance(2.9);
    EXPECT_TRUE(requestsTo(kSmartSearchPath).empty());
    round(0.1, 1);
    auto first = requestsTo(kSmartSearchPath)[0];
    EXPECT_EQ(first.formValue("requestNum"), "1");
    // The first round has no batch yet; the second sends the B1 that the first answer gave.
    EXPECT_EQ(first.formValue("batchId"), "");
    EXPECT_EQ(first.formValue("byCarTime"), "2016-05-20 10:15");
    EXPECT_EQ(first.formValue("longitude"), "116.48");
    EXPECT_EQ(first.formValue("latitude"), "39.99");
    EXPECT_EQ(first.formValue("transmission"), "2");
    EXPECT_EQ(first.formValue("seatNum"), "1");
    EXPECT_EQ(first.formValue("city"), "北京");
    // Nothing answered yet: still counting.
    EXPECT_FALSE(screen->timeView->isHidden());
    // An empty list keeps the countdown up, reading the 3 s passed.
    EXPECT_EQ(screen->timeView->timeButton->currentTitle(), "00:03");

    queue(okAnswer({{"batchId", "B1"}, {"requestId", "R1"}, {"listCar", {answeringCar("20001", "600000")}}}));
    // Rounds follow a minute apart, at 63, 123 and 183 s; at 62.9 s still only one request has
    // gone.
    app.advance(59.9);
    EXPECT_EQ(requestsTo(kSmartSearchPath).size(), 1u);
    round(0.1, 2);
    EXPECT_EQ(requestsTo(kSmartSearchPath)[1].formValue("requestNum"), "2");
    EXPECT_EQ(requestsTo(kSmartSearchPath)[1].formValue("batchId"), "B1");
    // The first answering car hides the countdown and shows the table.
    EXPECT_TRUE(screen->timeView->isHidden());
    EXPECT_FALSE(screen->tableView->isHidden());
    EXPECT_EQ(screen->bottomLabel->text(), "1 位车主响应");

    // An answer without ids keeps the held ones; its cars go on top, the earlier ones stay.
    queue(okAnswer({{"listCar", {answeringCar("20009", "600000"), answeringCar("20001", "600000")}}}));
    round(60, 3);
    EXPECT_EQ(requestsTo(kSmartSearchPath)[2].formValue("requestNum"), "3");
    EXPECT_EQ(screen->carArray.batchId, "B1");
    EXPECT_EQ(screen->carArray.requestId, "R1");
    // New cars go before the held ones, and a car answering twice is listed twice, so the count is
    // of answers, not cars.
    EXPECT_EQ(listed(), (std::vector<std::string>{"20009", "20001", "20001"}));
    EXPECT_EQ(screen->bottomLabel->text(), "3 位车主响应");

    // The round sent after the countdown's three minutes is still read, and none follows.
    queue(okAnswer({{"listCar", {answeringCar("20019", "600000")}}}));
    // The round at 183 s is sent after the three-minute countdown has ended, and its answer is
    // still merged; afterwards 300 s pass with no fifth request.
    round(60, 4);
    const auto fourth = requestsTo(kSmartSearchPath)[3];
    EXPECT_EQ(fourth.formValue("requestNum"), "4");
    EXPECT_EQ(fourth.formValue("batchId"), "B1");
    EXPECT_EQ(fourth.formValue("requestId"), "R1");
    EXPECT_EQ(listed().front(), "20019");
    EXPECT_EQ(JXSingleton::shareInstance().global.requestNum, 5);
    app.advance(300);
    settle();
    EXPECT_EQ(requestsTo(kSmartSearchPath).size(), 4u);

    // Renting: the round's times, the card's ids; the order list opens over the screen.
    server.route("POST", kRentPath, okAnswer({{"orderId", "70001"}}));
    server.route("POST", "/jxapi/orderapi/listOrder.do", okAnswer({{"listOrder", json::array()}}));
    // The newest car, 20019, is on top, so card 0 rents it with transitId T20019. The times come
    // from the search conditions and the batch from the first answer.
    auto rentCard = card(0);
    ASSERT_TRUE(rentCard);
    ASSERT_TRUE(tap(rentCard->nowRentBtn));
    waitForRequests(kRentPath, 1);
    settle();
    const auto rent = requestsTo(kRentPath)[0];
    EXPECT_EQ(rent.formValue("transitId"), "T20019");
    EXPECT_EQ(rent.formValue("carId"), "20019");
    EXPECT_EQ(rent.formValue("byCarTime"), "2016-05-20 10:15");
    EXPECT_EQ(rent.formValue("cityId"), "110100");
    EXPECT_EQ(rent.formValue("batchId"), "B1");
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderListViewController>(stack->topViewController()));
}

TEST_F(ResponseListTest, ARentEndsTheRoundsAndTakesItsAnswerOffTheList) {
    openWaiting();
    queue(okAnswer({{"batchId", "B1"}, {"requestId", "R1"},
                    {"listCar", {answeringCar("20001", "600000"), answeringCar("20009", "600000")}}}));
    // One round at 3 s answers with two cars.
    round(3, 1);
    ASSERT_EQ(listed(), (std::vector<std::string>{"20001", "20009"}));

    // The next round is due a minute later; the server would refuse it, as a finished request may.
    queue(json{{"code", "1003"}, {"msg", "该请求已结束"}});
    server.route("POST", kRentPath, okAnswer({{"orderId", "70001"}}));
    server.route("POST", "/jxapi/orderapi/listOrder.do", okAnswer({{"listOrder", json::array()}}));
    // Renting 20001 pushes the order list; the round due at 63 s is never sent, so the queued
    // refusal never alerts.
    ASSERT_TRUE(tap(card(0)->nowRentBtn));
    waitForRequests(kRentPath, 1);
    settle();
    auto orders = std::dynamic_pointer_cast<OrderListViewController>(stack->topViewController());
    ASSERT_TRUE(orders);
    app.advance(120);
    settle();
    EXPECT_EQ(requestsTo(kSmartSearchPath).size(), 1u) << "no round after the rent";
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(stack->topViewController(), orders);

    // Back on the waiting screen the rented car is gone and the count follows.
    stack->popViewControllerAnimated(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"20009"}));
    EXPECT_EQ(screen->bottomLabel->text(), "1 位车主响应");
}

TEST_F(ResponseListTest, AFailedRoundStopsTheCountdownAndClosesTheScreenAfterTheAlert) {
    struct Case {
        const char* name;
        std::optional<json> answer;  // none: the server has no such operation
        const char* message;
    };
    const Case cases[] = {{"refused", json{{"code", "500"}, {"msg", "系统繁忙"}}, "系统繁忙"},
                          {"no answer", std::nullopt, "服务器异常，请稍后重试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared for each case so waitForRequests counts from zero again; each case
        // opens a new waiting screen over a new form.
        server.clearRequests();
        if (c.answer) {
            server.route("POST", kSmartSearchPath, Reply::json(*c.answer));
        } else {
            // With an empty 404 the alert carries the fixed server-error text; with a refusal it
            // carries the answer's msg.
            server.route("POST", kSmartSearchPath, Reply::text("", 404));
        }
        openWaiting();
        round(3, 1);
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->title(), "提示");
        EXPECT_EQ(topAlert()->message(), c.message);
        // A failed round stops the countdown and empties its tip. After the alert the screen
        // closes back to the form and no further round is sent.
        EXPECT_FALSE(screen->timeView->isCounting());
        EXPECT_EQ(screen->timeView->tipLabel->text(), "");
        ASSERT_TRUE(pressAlertButton("确定"));
        app.advance(1);
        EXPECT_TRUE(std::dynamic_pointer_cast<AKeyRentViewController>(stack->topViewController()));
        app.advance(200);
        settle();
        EXPECT_EQ(requestsTo(kSmartSearchPath).size(), 1u);
    }
}

TEST_F(ResponseListTest, LeavingEndsTheRoundsTheCountdownAndTheTicker) {
    // Each way leaves at about 1 s, before the first round at 3 s, so even that first request must
    // never go out.
    for (const char* way : {"back", "edge swipe", "重新找车"}) {
        SCOPED_TRACE(way);
        server.clearRequests();
        openWaiting();
        app.advance(1);
        if (std::string(way) == "back") {
            ASSERT_TRUE(tap(screen->mCustomBar()->leftButton));
        } else if (std::string(way) == "edge swipe") {
            // A drag starting 3 points from the left edge makes the back swipe.
            ASSERT_TRUE(drag({{3, 300}, {60, 300}, {160, 300}}));
        } else {
            screen->timeView->stopTimer();  // as after three minutes without a car
            ASSERT_TRUE(tap(screen->timeView->againButton));
        }
        app.advance(1);
        // All three ways must mark the screen as left and stop both the countdown and the card
        // ticker.
        EXPECT_TRUE(screen->hasLeft);
        EXPECT_FALSE(screen->timeView->isCounting());
        EXPECT_FALSE(screen->tableTimer.isValid());
        // Back and the swipe go to the root, "重新找车" to the form.
        const bool toForm = std::string(way) == "重新找车";
        EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<AKeyRentViewController>(stack->topViewController())), toForm);
        app.advance(300);
        settle();
        EXPECT_TRUE(requestsTo(kSmartSearchPath).empty());
    }
}

TEST_F(ResponseListTest, ListModeListsAtOnceTicksTheCardsAndRentsWithTheCarsTimes) {
    // A counter of 7 set beforehand shows that list mode never touches it.
    JXSingleton::shareInstance().global.requestNum = 7;
    openList({answeringCar("20001", "65000"), answeringCar("20009", "2500")});
    EXPECT_TRUE(screen->timeView->isHidden());
    EXPECT_EQ(screen->bottomLabel->text(), "2 位车主响应");
    // The ticker's first firing is at once: a second less on each card.
    app.runLoop().runUntilIdle();
    // 65000 ms less one second is 64000, shown as 01:04; 2500 less 1000 is 1500, cut down to
    // 00:01.
    EXPECT_EQ(card(0)->timeLabel->text(), "01:04");
    EXPECT_EQ(card(1)->timeLabel->text(), "00:01");
    app.advance(2);
    // Two more seconds: 62000 shows 01:02, while the second card is at -500, so it switches to the
    // run-out text and its rent button goes off.
    EXPECT_EQ(card(0)->timeLabel->text(), "01:02");
    EXPECT_EQ(card(1)->timeLabel->text(), "00分00秒");
    EXPECT_FALSE(card(1)->nowRentBtn->isEnabled());
    EXPECT_TRUE(card(0)->nowRentBtn->isEnabled());
    EXPECT_EQ(screen->bottomLabel->text(), "2 位车主响应") << "run-out cards still count";

    // A run-out card opens nothing; a live one opens its car.
    ASSERT_TRUE(tap(card(1)->imagePic));
    EXPECT_EQ(stack->topViewController(), screen);
    ASSERT_TRUE(tap(card(0)->imagePic));
    auto detail = std::dynamic_pointer_cast<CarDetailViewController>(stack->topViewController());
    ASSERT_TRUE(detail && detail->carModel);
    EXPECT_EQ(detail->carModel->id, "20001");
    stack->popViewControllerAnimated(false);

    // Renting: a refusal only alerts; the times come from the car, in Beijing time, and are kept.
    server.route("POST", kRentPath, json{{"code", "1003"}, {"msg", "车主的响应已失效"}});
    ASSERT_TRUE(tap(card(0)->nowRentBtn));
    waitForRequests(kRentPath, 1);
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "车主的响应已失效");
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_EQ(stack->topViewController(), screen);
    // The times sent are the car's millisecond times turned into Beijing minute texts, and the
    // batch is the list's B7.
    const auto rent = requestsTo(kRentPath)[0];
    EXPECT_EQ(rent.formValue("byCarTime"), "2016-05-20 10:15");
    EXPECT_EQ(rent.formValue("backCarTime"), "2016-05-21 10:15");
    EXPECT_EQ(rent.formValue("batchId"), "B7");
    ASSERT_TRUE(screen->searchModel);
    // After a rent the times are held in searchModel, so the edited car time is ignored and the
    // second rent sends the first rent's times.
    screen->carArray.listCar->at(0).byCarTime = "0";
    ASSERT_TRUE(tap(card(0)->nowRentBtn));
    waitForRequests(kRentPath, 2);
    settle();
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_EQ(requestsTo(kRentPath)[1].formValue("byCarTime"), "2016-05-20 10:15") << "the first rent's times";

    // List mode sends no rounds however long it waits.
    app.advance(30);
    settle();
    EXPECT_TRUE(requestsTo(kSmartSearchPath).empty());
    EXPECT_EQ(JXSingleton::shareInstance().global.requestNum, 7);
}

TEST_F(ResponseListTest, EndingTheRequestAsksFirstAndStaysWhenTheServerRefuses) {
    openList({answeringCar("20001", "65000")});
    // The right bar button first asks for confirmation; cancelling sends nothing.
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    ASSERT_TRUE(pressAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kCancelPath).empty());

    server.route("POST", kCancelPath, json{{"code", "1003"}, {"msg", "该请求已结束"}});
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "确定要结束吗？");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kCancelPath, 1);
    settle();
    // A refusal keeps the screen, and its msg reaches the request layer's tip rather than an
    // alert.
    EXPECT_EQ(requestsTo(kCancelPath)[0].formValue("batchId"), "B7");
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(hooks.tips, std::vector<std::string>{"该请求已结束"});

    // An ok answer takes the screen back to the root once the second for the pop has passed.
    server.route("POST", kCancelPath, okAnswer());
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kCancelPath, 2);
    settle();
    app.advance(1);
    EXPECT_EQ(stack->topViewController(), root);
}

// The card's big price keeps clear of the likes on the line beside it, at either width.
TEST(ResponseListCellTest, TheLikesEndBeforeThePriceSign) {
    AppHarness app;
    // The cases cover both screen widths and both a three-digit and a four-digit price. The likes
    // end at their x plus their fitted text width, which must stay left of the price sign. The
    // distance label must be wide enough for its text.
    for (const ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        for (const char* money : {"158", "1280"}) {
            SCOPED_TRACE(std::to_string(screen.width) + " " + money);
            ui::Application::shared().setScreenSize(screen);
            ResponseListCell card;
            AKeyRentSearchCarModel car;
            car.carName = "大众 朗逸";
            car.money = money;
            car.distance = "12.1km";
            car.praiseTimes = "136";
            card.setCarListModel(car);
            card.setFrame({0, 0, screen.width, 300});
            card.layoutIfNeeded();
            const double likesEnd = card.praiseTimesLabel->frame().x() +
                                    card.praiseTimesLabel->sizeThatFits({0, 0}).width;
            EXPECT_LT(likesEnd, card.pricePrefix->frame().x());
            EXPECT_GE(card.distanceLabel->frame().width(), card.distanceLabel->sizeThatFits({0, 0}).width);
        }
    }
}

// The search countdown on its own.
class AkeyRentTimeViewTest : public ::testing::Test, public AkeyRentTimeDelegate {
protected:
    // Counts the view's hand-backs on search again.
    void againButtonAction() override { ++told; }
    AppHarness app;
    int told = 0;
};

TEST_F(AkeyRentTimeViewTest, CountsThreeMinutesPulsingTheRingsInTurnThenOffersASearchAgain) {
    auto view = std::make_shared<AkeyRentTimeView>(ui::Rect{0, 64, 375, 603});
    // The rings start pulsing one per second in turn: after 1 s the first, after 2 s the second
    // but not yet the third. Each pulse lasts 0.7 s and keeps its end state.
    view->startTimer();
    app.advance(1);
    EXPECT_TRUE(view->firstView->hasAnimation(AkeyRentTimeView::kPulseKey));
    EXPECT_FALSE(view->secondView->hasAnimation(AkeyRentTimeView::kPulseKey));
    app.advance(1);
    EXPECT_TRUE(view->secondView->hasAnimation(AkeyRentTimeView::kPulseKey));
    EXPECT_FALSE(view->thridView->hasAnimation(AkeyRentTimeView::kPulseKey));
    const auto* pulse = view->firstView->animation(AkeyRentTimeView::kPulseKey);
    ASSERT_TRUE(pulse);
    EXPECT_DOUBLE_EQ(pulse->duration, 0.7);
    EXPECT_TRUE(pulse->keptAtEnd);
    EXPECT_EQ(view->timeButton->currentTitle(), "00:02");
    EXPECT_TRUE(view->againButton->isHidden());

    // At 180 s the count stops at 03:00, shows the sorry tip and offers search again.
    app.advance(178);
    EXPECT_EQ(view->timeButton->currentTitle(), "03:00");
    EXPECT_EQ(view->timeTravel, 0);
    EXPECT_EQ(view->tipLabel->text(), AkeyRentTimeView::kSorryTip);
    EXPECT_FALSE(view->againButton->isHidden());
    EXPECT_FALSE(view->isCounting());

    // Stopping an ended countdown changes nothing; "重新找车" without a delegate does nothing at all.
    view->tipLabel->setText("x");
    // The tip set to x stays, so stopping an ended countdown does nothing; search again without a
    // delegate does not restart it either.
    view->stopTimer();
    EXPECT_EQ(view->tipLabel->text(), "x");
    view->againButtonAction();
    EXPECT_EQ(view->timeButton->currentTitle(), "03:00");
    EXPECT_FALSE(view->againButton->isHidden());
}

TEST_F(AkeyRentTimeViewTest, ItsBackgroundPictureFillsItStretchedNotRepeated) {
    // At both frame sizes the picture is the first subview, sized to the bounds, with no pattern
    // colour behind it.
    for (const ui::Rect frame : {ui::Rect{0, 64, 375, 603}, ui::Rect{0, 64, 320, 504}}) {
        auto view = std::make_shared<AkeyRentTimeView>(frame);
        EXPECT_TRUE(view->backgroundColor().patternImage.empty());
        ASSERT_FALSE(view->subviews().empty());
        auto* background = dynamic_cast<ui::ImageView*>(view->subviews().front().get());
        ASSERT_TRUE(background && background->image());
        EXPECT_EQ(background->image()->name, "akey_bg");
        EXPECT_EQ(background->frame(), view->bounds());
    }
}

TEST_F(AkeyRentTimeViewTest, StoppedFromOutsideItKeepsItsTimeAndHandsBackOnSearchAgain) {
    // The shared pointer's deleter does nothing, so the view can hold the fixture as its delegate
    // without the fixture, which the test framework owns, being freed through it.
    auto self = std::shared_ptr<AkeyRentTimeDelegate>(this, [](AkeyRentTimeDelegate*) {});
    auto view = std::make_shared<AkeyRentTimeView>(ui::Rect{0, 64, 375, 603});
    view->delegate = self;
    view->startTimer();
    app.advance(42);
    // Stopped at 42 s, the time stays at 00:42 and the sorry tip shows, even 5 s later; search
    // again then tells the delegate once and resets to 00:00 with the searching tip.
    view->stopTimer();
    EXPECT_EQ(view->timeButton->currentTitle(), "00:42");
    EXPECT_EQ(view->tipLabel->text(), AkeyRentTimeView::kSorryTip);
    app.advance(5);
    EXPECT_EQ(view->timeButton->currentTitle(), "00:42");
    view->againButtonAction();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(view->timeButton->currentTitle(), "00:00");
    EXPECT_EQ(view->tipLabel->text(), AkeyRentTimeView::kSearchingTip);
    EXPECT_TRUE(view->againButton->isHidden());
}

}  // namespace
}  // namespace mulan::test
