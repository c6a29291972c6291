/*
 * Drives the calendar screen through the search fixture for a renter (type 0) and an owner (type
 * 1), always with the same car: 22 May not for rent, 20 April before the grid, and spans booked on
 * the 21st and on the past 18th. Each test opens the screen with openCalendar and then taps day
 * cells by index path. Renter taps open a time sheet whose picker shows a red band on booked
 * times, and the chosen time comes back through calendarblock. Owner taps toggle marks, and
 * saveNotRentDays posts the days, closes the screen at once and reports success through a
 * notification and calendarArrayblock.
 */
#include "booking/CalendarHomeViewController.h"

#include <string>
#include <vector>

#include "controls/TimePickerViewActionSheet.h"
#include "platform/base/NotificationCenter.h"
#include "search/SearchFixture.h"
#include "support/RecordingHooks.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

// The owner's save is posted here, and tests read back its notRentTime form value.
constexpr const char* kSavePath = "/jxapi/carapi/saveCarNotLeasedTime.do";

// The calendar on 19 May 2016, 10:07:30 Beijing time, in a phone zone twelve hours away.
class CalendarScreenTest : public SearchFixture {
protected:
    // Puts a login token in the shared singleton before any screen is opened.
    CalendarScreenTest() { JXSingleton::shareInstance().global.userModel.token = "token-1"; }

    std::shared_ptr<CalendarHomeViewController> openCalendar(int type) {
        CarDetailModel car;
        car.id = "20001";
        // 22 May lies inside the sixty-day grid and 20 April before it, so a save must carry 20
        // April even though no cell shows it.
        car.notRentDate = mapping::List{"2016-05-22", "2016-04-20"};
        car.occupyTime = mapping::List{json{{"date", "2016-05-21"}, {"time", {"09:00-12:00", "18:00-20:30"}}},
                                       json{{"date", "2016-05-18"}, {"time", {"09:00-12:00"}}}};
        auto calendar = std::make_shared<CalendarHomeViewController>();
        calendar->calendartitle = type == 0 ? "选择日期" : "不可租日期";
        calendar->calendarSelectetType = type;
        calendar->receiveCarModel = car;
        calendar->calendarEnterType = 1;
        calendar->indexRow = 1;
        calendar->notRentToDay = 60;
        open(calendar);
        // Lets the push transition finish before the test touches the grid.
        app.advance(1);
        return calendar;
    }
    // The index path of a day of May 2016 (section 0; the 1st is a Sunday).
    static ui::IndexPath may(int day) { return {0, day - 1}; }

    ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};
};

// Now is 10:07:30, so today's minimum is 11:15 and any other day starts at 11:15 with no minimum.
TEST_F(CalendarScreenTest, RenterSheetStartsAtTheEarliestTimeAndWarnsOfBookedSpans) {
    auto calendar = openCalendar(0);
    std::string chosen;
    calendar->calendarblock = [&](const std::string&, const std::string& dateTime) { chosen = dateTime; };
    auto& grid = *calendar->collectionView;

    // Inert days take no touches: the past, the whole-day day, a partly booked day already past.
    for (int day : {18, 22}) {
        // The 18th is past and the 22nd is not rentable all day, so neither tap creates a sheet.
        calendar->collectionViewDidSelectItemAtIndexPath(grid, may(day));
        EXPECT_FALSE(calendar->timeSheet) << day;
    }
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(19));
    ASSERT_TRUE(calendar->timeSheet);
    EXPECT_EQ(ZRCalendarLogic::stringFromDate(*calendar->timeSheet->timePicker->minimumDate()), "2016-05-19 11:15");
    // While the sheet is up the grid is disabled; a cancel plus a step of the clock must enable it
    // again.
    EXPECT_FALSE(grid.isUserInteractionEnabled()) << "the month view waits for the sheet";
    calendar->timeSheet->cancel(nullptr);
    app.advance(1);
    EXPECT_TRUE(grid.isUserInteractionEnabled());

    // A partly booked day: its spans above the sheet, the red band on a booked time only.
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(21));
    // Only a day with booked spans gets the band view that lists its spans above the sheet.
    ASSERT_TRUE(calendar->spansBand);
    EXPECT_FALSE(viewsWithText("该天09:00-12:00不可租用").empty());
    EXPECT_FALSE(viewsWithText("该天18:00-20:30不可租用").empty());
    EXPECT_FALSE(calendar->timeSheet->timePicker->minimumDate()) << "another day has no minimum";
    auto& picker = *calendar->timeSheet->timePicker;
    const struct {
        const char* time;
        bool band;
    } cases[] = {{"2016-05-21 11:15", true}, {"2016-05-21 12:00", true}, {"2016-05-21 12:15", false},
                 {"2016-05-21 08:45", false}, {"2016-05-21 09:00", true}};
    // Each case sets the picker and sends ValueChanged as a user's scroll would. The band shows
    // for 11:15, 12:00 and 09:00, which lie in 09:00-12:00, but not for 12:15 or 08:45.
    for (const auto& c : cases) {
        picker.setDate(*ZRCalendarLogic::dateFromString(c.time));
        picker.sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
        EXPECT_EQ(!calendar->partTimeNotRentBgView->isHidden(), c.band) << c.time;
    }
    // A booked time is still returned, after the screen has gone.
    calendar->timeSheet->done(nullptr);
    app.advance(1);
    EXPECT_EQ(chosen, "2016-05-21 09:00");
    EXPECT_EQ(topScreen(), root);
}

// Reads cells through the data source, the same path the grid uses to draw them.
TEST_F(CalendarScreenTest, APastDayLooksUnavailableWhateverItHeld) {
    auto calendar = openCalendar(0);
    auto& grid = *calendar->collectionView;
    // What a day's cell shows: the number's colour and the picture behind it, if any.
    struct Look {
        ui::Color number;
        std::string dot;
    };
    // The number comes from the cell's button title colour in the normal state. The dot is the
    // image name of any visible image view, empty when the view has no image.
    auto lookOf = [&](int day) {
        auto cell = calendar->collectionViewCellForItemAtIndexPath(grid, may(day));
        Look look;
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
                look.number = button->titleColorForState(ui::ControlState::Normal);
            } else if (auto dot = std::dynamic_pointer_cast<ui::ImageView>(view); dot && !dot->isHidden()) {
                look.dot = dot->image() ? dot->image()->name : "";
            }
        }
        return look;
    };
    // The 18th was partly booked and is past, as the 17th is: both grey and bare. The 21st is partly booked ahead.
    for (int day : {17, 18}) {
        const Look past = lookOf(day);
        EXPECT_EQ(past.number, ui::Color::lightGray()) << day;
        EXPECT_EQ(past.dot, "") << day;
    }
    // The booked future day keeps the circle that marks partial booking.
    EXPECT_EQ(lookOf(21).dot, "calendar_circle");
}

// The first save is refused and the second accepted. Each save opens a fresh screen, so the second
// sends the car's own days again rather than the first screen's edits.
TEST_F(CalendarScreenTest, OwnerTogglesAndSavesTheDaysWithThoseOutsideTheGrid) {
    int refreshed = 0;
    // The shared pointer only serves as the observer's identity; the block counts RefreshCarInfo
    // posts.
    auto observer = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(observer, "RefreshCarInfo",
                                                              [&](const platform::Notification&) { ++refreshed; });
    server.route("POST", kSavePath, json{{"code", "1003"}, {"msg", "只有车主可以设置"}});
    auto calendar = openCalendar(1);
    auto& grid = *calendar->collectionView;
    // The 18th is past, 25th marked, 26th tapped twice so it returns to unmarked, and 22nd
    // unmarked from its loaded mark.
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(18));  // past: nothing
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(25));  // marked
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(26));  // marked, then unmarked
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(26));
    calendar->collectionViewDidSelectItemAtIndexPath(grid, may(22));  // was marked: unmarked
    // Month 0 index 17 is 18 May, which stays out of range; index 25 is 26 May after its two taps.
    EXPECT_EQ(calendar->calendarMonth[0][17].style, CalendarDayModel::kOutOfRange);
    EXPECT_EQ(calendar->calendarMonth[0][25].style, CalendarDayModel::kUnmarked);

    // Refused: a tip from the request layer, nothing else; the screen closed at once.
    std::vector<std::string> saved;
    calendar->calendarArrayblock = [&](const std::string& text, const std::vector<std::string>&) { saved.push_back(text); };
    // The screen closes before the answer arrives, so refusal feedback can only come from the
    // request layer.
    calendar->saveNotRentDays();
    app.advance(1);
    EXPECT_EQ(topScreen(), root);
    waitForRequests(kSavePath, 1);
    settle();
    // Sends 20 April from outside the grid plus the 25th; the unmarked 22nd is gone.
    EXPECT_EQ(requestsTo(kSavePath).back().formValue("notRentTime"), "2016-04-20,2016-05-25");
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(saved.empty());

    // Accepted: the car, the notification and the opener's block.
    server.route("POST", kSavePath, okAnswer());
    calendar = openCalendar(1);
    calendar->calendarArrayblock = [&](const std::string& text, const std::vector<std::string>& days) {
        saved.push_back(text + " " + std::to_string(days.size()));
    };
    calendar->saveNotRentDays();
    waitForRequests(kSavePath, 2);
    settle();
    // The new screen reloaded the car's 20 April and 22 May, and the block gets the same text with
    // a two-day list.
    EXPECT_EQ(requestsTo(kSavePath).back().formValue("notRentTime"), "2016-04-20,2016-05-22");
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(saved, (std::vector<std::string>{"2016-04-20,2016-05-22 2"}));
}

// Each failure must give exactly one tip: the server's message when there is one, a generic
// failure text when not, and a server-error text on an empty 500.
TEST_F(CalendarScreenTest, AFailedSaveIsToldOnce) {
    struct Case {
        const char* name;
        Reply reply;
        const char* tip;
    };
    const Case cases[] = {
        {"refused with a message", Reply::json(json{{"code", "1003"}, {"msg", "只有车主可以设置"}}), "只有车主可以设置"},
        {"refused without one", Reply::json(json{{"code", "1003"}}), "操作失败"},
        {"no answer", Reply::text("", 500), "服务器异常，请稍后重试"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        // New hooks for every case, so each case's tips start empty.
        RecordingHooks hooks;
        server.route("POST", kSavePath, c.reply);
        openCalendar(1)->saveNotRentDays();
        // The count grows by one per case because earlier requests stay recorded.
        waitForRequests(kSavePath, ++sent);
        settle();
        EXPECT_EQ(hooks.tips, (std::vector<std::string>{c.tip})) << c.name;
    }
}

}  // namespace
}  // namespace mulan::test
