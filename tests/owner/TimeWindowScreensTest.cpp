/*
 * Runs each screen case twice through value parameters: true drives the voice-reminder editor and
 * false the pick-up and return hours editor, both used as TimeWindowViewController. The accessors
 * choose that editor's endpoint and its three record fields, so one body checks both. open builds
 * the car record, pushes the editor and, for voice, records what its block reports. Leaving with
 * back sends the save request; the record changes only after the server accepts it, and a failure
 * shows one tip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Utils/DatePattern.h"
#include "controls/PersonInfoCell.h"
#include "controls/TimePickerViewActionSheet.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/OwnerRentTimeController.h"
#include "owner/VoiceRemindViewController.h"
#include "platform/ui/ImageView.h"
#include "owner/OwnerScreensFixture.h"

namespace mulan {
namespace {

using nlohmann::json;
using Text = std::optional<std::string>;

// The voice reminder and the pick-up and return hours are one editor: each case runs on both.
class TimeWindowScreensTest : public test::OwnerScreensTest, public ::testing::WithParamInterface<bool> {
protected:
    bool voice() const { return GetParam(); }
    std::string path() const {
        return voice() ? "/jxapi/carapi/setVoiceToOrder.do" : "/jxapi/carapi/saveTakeCarPeriod.do";
    }
    // The record's flag, start and end fields of this editor.
    Text& flag() { return voice() ? car->isVoiceToOrder : car->isSetTakeCarPeriod; }
    Text& start() { return voice() ? car->voiceStartTime : car->byCarPeriod; }
    Text& end() { return voice() ? car->voiceEndTime : car->backCarPeriod; }
    // The request's values as the server sees them: flag, start, end.
    std::vector<std::string> sentValues() {
        // Takes the latest request to the editor's endpoint, or an empty list when none was sent.
        // The voice editor sends its flag as "type"; any missing field reads "?", and the id comes
        // fourth.
        auto requests = sent(path());
        if (requests.empty()) return {};
        const auto& r = requests.back();
        if (voice()) {
            return {r.formValue("type").value_or("?"), r.formValue("voiceStartTime").value_or("?"),
                    r.formValue("voiceEndTime").value_or("?"), r.formValue("id").value_or("?")};
        }
        return {r.formValue("isSetTakeCarPeriod").value_or("?"), r.formValue("byCarPeriod").value_or("?"),
                r.formValue("backCarPeriod").value_or("?"), r.formValue("id").value_or("?")};
    }

    // Fields are written through the accessors, so the other editor's fields stay unset. Only the
    // voice editor gets a block, which appends each reported flag to `told`.
    void open(Text on, Text from, Text to) {
        car = std::make_shared<CarDetailModel>();
        car->id = "20002";
        flag() = std::move(on);
        start() = std::move(from);
        end() = std::move(to);
        if (voice()) {
            auto screen = std::make_shared<VoiceRemindViewController>();
            screen->voiceRemindBlock = [this](const std::string& value) { told.push_back(value); };
            editor = screen;
        } else {
            editor = std::make_shared<OwnerRentTimeController>();
        }
        editor->carDetailModel = car;
        push(editor);
    }
    // Section 1 holds the start in row 0 and the end in row 1; "(no row)" shows when the section
    // is gone while off.
    std::string rowValue(long row) {
        auto cell = std::dynamic_pointer_cast<PersonInfoCell>(editor->tableView->cellForRowAtIndexPath({1, row}));
        return cell ? cell->rightLabel->text() : "(no row)";
    }
    long sections() { return editor->tableView->numberOfSections(); }
    // A user's toggle: the switch on the voice reminder, the row of section 0 on the hours.
    void toggleBySwitchOrRow() {
        auto cell = editor->tableView->cellForRowAtIndexPath({0, 0});
        if (auto row = std::dynamic_pointer_cast<CarManageNoRentCell>(cell)) {
            ASSERT_TRUE(test::tap(row->rentSwitch));
        } else {
            ASSERT_TRUE(test::tap(cell));
        }
        settle();
    }
    // Opens the time sheet of a row, turns it to the time and presses "完成".
    void chooseTime(long row, const std::string& time) {
        // Tapping a time row opens the picker sheet after 0.5 s; the time is parsed as HH:mm in
        // the Beijing zone and set on the picker as a number of seconds.
        ASSERT_TRUE(test::tap(editor->tableView->cellForRowAtIndexPath({1, row})));
        app.advance(0.5);
        ASSERT_TRUE(editor->pickerSheet);
        editor->pickerSheet->timePicker->setDate(
            static_cast<double>(*dates::parse(time, "HH:mm", dates::Zone::Beijing)));
        ASSERT_TRUE(test::tapText("完成"));
        app.advance(0.5);
        settle();
    }

    std::shared_ptr<CarDetailModel> car;
    std::shared_ptr<TimeWindowViewController> editor;
    std::vector<std::string> told;
};

TEST_P(TimeWindowScreensTest, AWindowOverMidnightShowsTheNextDayAndSendsTheBareTimes) {
    server.route("POST", path(), test::okAnswer());
    // With 22:00 to 07:00, the end is not after the start, so row 1 carries the next-day mark.
    open("1", "22:00", "07:00");
    EXPECT_EQ(editor->mCustomBar()->titleLabel->text(), voice() ? "接单语音提醒" : "取还车时间");
    ASSERT_EQ(sections(), 2);
    EXPECT_EQ(rowValue(0), "22:00");
    EXPECT_EQ(rowValue(1), "第二天07:00");
    EXPECT_FALSE(test::viewsWithText(voice() ? "结束时间" : "最晚时间").empty());

    // 23:30 is after 22:00 the same day, so the mark drops, and the bare times are sent on
    // leaving.
    chooseTime(1, "23:30");
    EXPECT_EQ(rowValue(1), "23:30");
    back();
    EXPECT_EQ(sentValues(), (std::vector<std::string>{"1", "22:00", "23:30", "20002"}));
    EXPECT_EQ(end(), "23:30");  // written once the server accepted it
    if (voice()) {
        EXPECT_EQ(told, std::vector<std::string>{"1"});
    }
}

TEST_P(TimeWindowScreensTest, EqualTimesAreRefusedWithATip) {
    open("1", "08:00", "22:00");
    // An end of 08:00 equals the start: it is refused with the tip, and row 1 keeps 22:00.
    chooseTime(1, "08:00");
    EXPECT_EQ(rowValue(1), "22:00");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"请设置不同的最早时间和最晚时间"});
    app.advance(2.5);
    chooseTime(0, "22:00");
    EXPECT_EQ(rowValue(0), "08:00");
    // 06:00 is earlier than the 08:00 start, so it is shown as the next day.
    chooseTime(1, "06:00");
    EXPECT_EQ(rowValue(1), "第二天06:00");
}

TEST_P(TimeWindowScreensTest, TogglingShowsOrHidesTheTimesAndOffSendsTheOldHoursWithFlagZero) {
    server.route("POST", path(), test::okAnswer());
    open("1", "09:00", "18:00");
    // Switching off removes section 1; on the hours editor, the row's last image view shows the
    // cancel image.
    toggleBySwitchOrRow();
    EXPECT_EQ(sections(), 1);
    if (!voice()) {
        auto marks = ui::subviewsOfType<ui::ImageView>(*editor->tableView->cellForRowAtIndexPath({0, 0}), true);
        ASSERT_FALSE(marks.empty());
        ASSERT_TRUE(marks.back()->image());
        EXPECT_EQ(marks.back()->image()->name, "manager_time_cancel");
    }
    ASSERT_TRUE(test::tap(editor->tableView->cellForRowAtIndexPath({0, 0})));  // the row itself, on both
    settle();
    EXPECT_EQ(sections(), 2);
    toggleBySwitchOrRow();
    back();
    // Off sends flag "0" with the hours stored at opening, 09:00 to 18:00.
    EXPECT_EQ(sentValues(), (std::vector<std::string>{"0", "09:00", "18:00", "20002"}));
    EXPECT_EQ(flag(), "0");
    EXPECT_EQ(start(), "09:00");
    if (voice()) {
        EXPECT_EQ(told, std::vector<std::string>{"0"});
    }
}

TEST_P(TimeWindowScreensTest, NothingIsSentForHoursNeverSetAndLeftOffButSwitchingOnSendsTheDefaults) {
    server.route("POST", path(), test::okAnswer());
    // With nothing stored, the editor opens off with one section and sends nothing on leaving.
    open(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(sections(), 1);
    back();
    EXPECT_TRUE(sent(path()).empty());

    open("0", "", "");
    // Flag "0" with empty times turns on to the 08:00 and 22:00 defaults, which are then sent with
    // flag "1".
    toggleBySwitchOrRow();
    EXPECT_EQ(rowValue(0), "08:00");
    EXPECT_EQ(rowValue(1), "22:00");
    back();
    EXPECT_EQ(sentValues(), (std::vector<std::string>{"1", "08:00", "22:00", "20002"}));
    EXPECT_EQ(flag(), "1");
}

TEST_P(TimeWindowScreensTest, ARefusedSaveKeepsTheRecordAndTipsOverTheOpener) {
    // The server refuses with an error code and message; the request still carried 10:00, but the
    // record keeps 09:00 and the voice block is not called.
    server.route("POST", path(), test::refusedAnswer("1003", "参数错误"));
    open("1", "09:00", "18:00");
    chooseTime(0, "10:00");
    back();
    EXPECT_EQ(sentValues()[1], "10:00");
    EXPECT_EQ(start(), "09:00");
    EXPECT_EQ(flag(), "1");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(test::tips(), std::vector<std::string>{"参数错误"});  // once, whoever shows it

    // Replaces the route so the next save gets an HTTP 502 with an empty body, which yields the
    // generic server tip while the flag stays "1".
    server.route("POST", path(), test::Reply{502, "", "text/plain", {}});
    app.advance(2.5);
    open("1", "09:00", "18:00");
    toggleBySwitchOrRow();
    back();
    EXPECT_EQ(flag(), "1");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"服务器异常，请稍后重试"});  // once, whoever shows it
}

// Names the two instances Voice and Hours after the parameter.
INSTANTIATE_TEST_SUITE_P(VoiceAndHours, TimeWindowScreensTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Voice" : "Hours"; });

}  // namespace
}  // namespace mulan
