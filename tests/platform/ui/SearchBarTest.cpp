/*
 * Checks two controls through their delegate and wheel traffic. The first test types into a search
 * bar whose Recorder logs every delegate call as a string, so the exact order of asks and changes
 * can be compared, then uses the return key and the cancel button. The second test sets the
 * process time zone and the picker's own fixed offset to different values, so the shown and
 * read-back times show which clock the picker uses.
 */
#include <gtest/gtest.h>

#include "platform/ui/DatePicker.h"
#include "platform/ui/SearchBar.h"
#include "support/AppHarness.h"
#include "support/PickerActions.h"
#include "support/ScopedTimeZone.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

class Recorder : public SearchBarDelegate {
public:
    std::vector<std::string> events;
    bool refuseDigits = false;
    bool searchBarShouldChangeTextInRange(SearchBar&, Range range, const std::string& text) override {
        // Logs the range as location+length; for example, inserting "1" after two UTF-16 units
        // logs "ask 2+0 1".
        events.push_back("ask " + std::to_string(range.location) + "+" + std::to_string(range.length) + " " + text);
        // Only the first character is checked, and empty text such as a deletion is always
        // allowed.
        return !(refuseDigits && !text.empty() && text[0] >= '0' && text[0] <= '9');
    }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { events.push_back("text " + text); }
    void searchBarSearchButtonClicked(SearchBar&) override { events.push_back("search"); }
    void searchBarCancelButtonClicked(SearchBar&) override { events.push_back("cancel"); }
};

TEST(SearchBarTest, AsksInUtf16RangesReportsChangesAndTheTwoKeys) {
    test::AppHarness harness;
    auto screen = std::make_shared<ViewController>();
    auto bar = std::make_shared<SearchBar>(Rect{0, 64, 375, SearchBar::kHeight});
    auto recorder = std::make_shared<Recorder>();
    recorder->refuseDigits = true;
    bar->setDelegate(recorder);
    bar->setPlaceholder("请输入关键字");
    screen->view()->addSubview(bar);
    auto window = test::showInWindow(screen);

    ASSERT_TRUE(test::typeText(bar->textField(), "大a1"));
    EXPECT_EQ(bar->text(), "大a");
    // "大" is one UTF-16 unit, so "a" is asked at 1. The refused "1" still gets an ask but no text
    // event, which leaves the text at "大a".
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"ask 0+0 大", "text 大", "ask 1+0 a", "text 大a", "ask 2+0 1"}));

    recorder->events.clear();
    bar->textField()->pressReturn();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"search"}));
    // Short-circuiting means tapText runs only while the cancel button is hidden, and then it must
    // find nothing to tap.
    EXPECT_FALSE(bar->cancelButton()->isHidden() && test::tapText("取消"));
    bar->setShowsCancelButton(true);
    ASSERT_TRUE(test::tapText("取消"));
    EXPECT_EQ(recorder->events.back(), "cancel");
    // With cancel shown, the field's right edge must end before the button starts, within one
    // point.
    EXPECT_LT(bar->textField()->frame().maxX(), bar->cancelButton()->frame().x() + 1);
}

TEST(DatePickerZoneTest, AFixedZoneShowsAndReadsTheWheelOnItsOwnClock) {
    // The process zone differs from the picker's +8 hour offset, so any result read on the process
    // clock would fail.
    test::ScopedTimeZone phone("PST8PDT,M3.2.0,M11.1.0");
    test::AppHarness harness;
    auto screen = std::make_shared<ViewController>();
    auto picker = std::make_shared<DatePicker>(Rect{0, 200, 320, 216});
    screen->view()->addSubview(picker);
    auto window = test::showInWindow(screen);
    picker->setMinuteInterval(15);
    picker->setTimeZoneOffset(8 * 3600);
    // 2016-05-20 10:07 in Beijing is 02:07 UTC.
    picker->setDate(1463709600.0 + 7 * 60);
    // With a 15-minute interval, 10:07 is shown as 10:00.
    EXPECT_EQ(picker->outlineDescription(), "2016-05-20 10:00");
    EXPECT_EQ(picker->wheel()->selectedRowInComponent(1), 10);
    ASSERT_TRUE(test::spin(picker->wheel(), 1, 11));
    // Spinning to 11 gives 11:00 at +8, one hour past the base, with the minutes at :00 rather
    // than :07.
    EXPECT_EQ(picker->date(), 1463709600.0 + 3600);
}

}  // namespace
}  // namespace mulan::ui
