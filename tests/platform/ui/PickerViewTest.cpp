/*
 * Tests a wheel picker driven by a two-column data source, a date picker built on such a wheel,
 * and a toolbar. The Columns helper serves 10 and 3 rows of widths 100 and 60, titles them
 * "component:row", and records each selection the delegate hears. The date tests fix the local
 * time zone. They read and write times as minute text through the dates helpers, and drive the
 * date picker's inner wheel the same way the user would.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PickerActions.h"
#include "support/PictureMarks.h"
#include "support/ScopedTimeZone.h"
#include "support/UserActions.h"
#include "Utils/DatePattern.h"

namespace mulan {
namespace {

// Two columns of numbered rows; records what the user settled on.
struct Columns : ui::PickerViewDataSource, ui::PickerViewDelegate {
    // One entry per column, holding that column's row count. The tests change an entry and then
    // reload to alter a column.
    std::vector<long> rows{10, 3};
    std::vector<std::pair<long, long>> selections;  // (row, component)
    long numberOfComponentsInPickerView(ui::PickerView&) override { return static_cast<long>(rows.size()); }
    long numberOfRowsInComponent(ui::PickerView&, long c) override { return rows[static_cast<std::size_t>(c)]; }
    double widthForComponent(ui::PickerView&, long c) override { return c == 0 ? 100 : 60; }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long c) override {
        return std::to_string(c) + ":" + std::to_string(row);
    }
    // Only selections made by the user arrive here; selectRow from code records nothing.
    void didSelectRow(ui::PickerView&, long row, long c) override { selections.emplace_back(row, c); }
};

class PickerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(picker);
        picker->setDelegate(columns);
        picker->setDataSource(columns);
    }
    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>(ui::Rect{0, 300, 375, 216});
    std::shared_ptr<Columns> columns = std::make_shared<Columns>();
};

TEST_F(PickerViewTest, ColumnsAreCentredWithTheirWidthsAndShowRowsAroundTheSelection) {
    // The widths 100 + 60 plus a 5-point gap give 165. Centring that in 375 places the first
    // column at x 105 and the second at 105 + 105 = 210.
    EXPECT_EQ(picker->frameOfComponent(0), (ui::Rect{(375 - 165) / 2.0, 0, 100, 216}));
    EXPECT_EQ(picker->frameOfComponent(1), (ui::Rect{(375 - 165) / 2.0 + 105, 0, 60, 216}));
    // With row 5 selected, rows 3 to 7 have views. Row 8, three away, has none.
    picker->selectRow(5, 0, false);
    EXPECT_EQ(test::rowText(*picker, 5, 0), "0:5");
    EXPECT_EQ(test::rowText(*picker, 3, 0), "0:3");
    EXPECT_EQ(test::rowText(*picker, 7, 0), "0:7");
    EXPECT_EQ(picker->viewForRow(8, 0), nullptr);  // out of sight
    EXPECT_TRUE(columns->selections.empty());      // a row chosen from code tells nobody
}

TEST_F(PickerViewTest, ThePictureDrawsTheSelectionBandWithTheChosenRowsBetweenItsLines) {
    picker->selectRow(5, 0, false);
    picker->selectRow(1, 1, false);
    const std::string svg = ui::svgPicture(*window);
    std::vector<double> lines;
    for (const auto& tag : test::picture::tagsOfKind(svg, "line", "picker-band")) {
        EXPECT_EQ(test::picture::number(tag, "x1"), 0);
        EXPECT_EQ(test::picture::number(tag, "x2"), 375);
        lines.push_back(test::picture::number(tag, "y1"));
    }
    // One row of 32 high in the middle of the 216-point wheel at 300: from 392 to 424.
    ASSERT_EQ(lines, (std::vector<double>{392.25, 423.75}));
    const auto texts = test::picture::texts(svg);
    // Rows 0:4 and 0:6 sit next to the selection and must fall outside the band, while the two
    // selected rows must lie between its lines.
    for (const char* row : {"0:5", "1:1", "0:4", "0:6"}) {
        const auto* text = test::picture::textHolding(texts, row);
        ASSERT_TRUE(text) << row;
        const bool inside = text->box.top > lines[0] && text->box.bottom < lines[1];
        EXPECT_EQ(inside, row == std::string("0:5") || row == std::string("1:1")) << row;
    }
}

TEST_F(PickerViewTest, TheUserTurnsAColumnByDraggingOrTappingAndTheDelegateHearsWhereItRests) {
    ASSERT_TRUE(test::spin(picker, 0, 4));
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    // Column 1 has only 3 rows, so spinning it toward row 9 leaves it resting on its last row, 2.
    ASSERT_TRUE(test::spin(picker, 1, 9));  // beyond the last row: the column stops at its end
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    // A tap on the row just under the middle one brings it to the middle.
    const ui::Point below = picker->centerOfRow(5, 0);
    // centerOfRow is in the picker's coordinates. Converting it to nullptr gives the window point
    // the tap needs.
    ASSERT_TRUE(test::tapPoint(picker->convertPointTo(below, nullptr)));
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    ASSERT_TRUE(test::spin(picker, 0, 5));  // already there: nothing to tell
    // Each spin that ended on a new row is recorded as (row, column). The spin back to row 5,
    // already selected, added nothing.
    EXPECT_EQ(columns->selections, (std::vector<std::pair<long, long>>{{4, 0}, {2, 1}, {5, 0}}));
    // A finger on a row's text turns the wheel to it too: the row passes the touch on to the wheel.
    ASSERT_TRUE(ui::user::tapText("0:3"));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    ASSERT_TRUE(ui::user::tapText("1:1"));
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    EXPECT_EQ(columns->selections.back(), (std::pair<long, long>{1, 1}));
}

TEST_F(PickerViewTest, ReloadingAColumnKeepsItsSelectionWithinTheNewRows) {
    picker->selectRow(8, 0, false);
    columns->rows[0] = 4;
    // Row 8 no longer exists among 4 rows, so the selection is clamped to the last row, 3.
    picker->reloadComponent(0);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 4);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    columns->rows[0] = 0;
    picker->reloadAllComponents();
    // A column with no rows reports -1 as its selection and refuses to spin.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_FALSE(test::spin(picker, 0, 1));
}

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override { window->makeKeyAndVisible(); }
    // Parses local minute text into the time value DatePicker uses, and shown() formats it back.
    // Both rely on the time zone fixed by zone.
    double at(const char* text) { return static_cast<double>(*dates::parse(text, dates::kMinutePattern, dates::Zone::Local)); }
    std::string shown(const ui::DatePicker& p) {
        return *dates::format(static_cast<std::int64_t>(p.date()), dates::kMinutePattern, dates::Zone::Local);
    }
    // A POSIX zone string eight hours east of UTC, so the local dates and weekdays the tests
    // expect do not depend on the machine.
    test::ScopedTimeZone zone{"CST-8"};
    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
};

TEST_F(DatePickerTest, TheTimeWheelOffersOnlyTheStepsOfItsMinuteInterval) {
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect{0, 400, 375, 216});
    window->addSubview(picker);
    picker->setDatePickerMode(ui::DatePickerMode::Time);
    picker->setMinuteInterval(15);
    // In time mode with 15-minute steps, the wheel has 24 hour rows and 4 minute rows.
    picker->setDate(at("2016-03-08 09:07"));
    const auto& wheel = picker->wheel();
    ASSERT_EQ(wheel->numberOfComponents(), 2);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 24);
    ASSERT_EQ(wheel->numberOfRowsInComponent(1), 4);
    // Selecting minute row 1 brings all four minute rows, 0 to 3, within sight, so each one can be
    // read.
    wheel->selectRow(1, 1, false);
    std::vector<std::string> minutes;
    for (long row = 0; row < 4; ++row) minutes.push_back(test::rowText(*wheel, row, 1));
    EXPECT_EQ(minutes, (std::vector<std::string>{"00", "15", "30", "45"}));
    picker->setDate(at("2016-03-08 09:07"));
    // 09:07 falls between steps, and the date is snapped down to 09:00 to match the wheel.
    EXPECT_EQ(shown(*picker), "2016-03-08 09:00");  // the date reads as the wheel shows it

    int changes = 0;
    picker->addAction(ui::ControlEvent::ValueChanged, [&](ui::Control&) { ++changes; });
    ASSERT_TRUE(test::spin(wheel, 1, 3));
    ASSERT_TRUE(test::spin(wheel, 0, 17));
    EXPECT_EQ(shown(*picker), "2016-03-08 17:45");
    // Worked: minute row 3 gives 45 and hour row 17 gives 17, so the date reads 17:45. Each spin
    // fires ValueChanged once, giving 2.
    EXPECT_EQ(changes, 2);
}

TEST_F(DatePickerTest, TheDayColumnNamesTheDaysAndTheLimitsHoldAgainstTheUser) {
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect{0, 400, 375, 216});
    window->addSubview(picker);
    picker->setMinimumDate(at("2016-03-07 10:00"));
    picker->setMaximumDate(at("2016-03-20 18:00"));
    picker->setDate(at("2016-03-08 14:30"));
    const auto& wheel = picker->wheel();
    ASSERT_EQ(wheel->numberOfComponents(), 3);
    // From 7 to 20 March inclusive is 14 day rows, with the minimum's day in row 0.
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 14);
    EXPECT_EQ(test::rowText(*wheel, 1, 0), "3月8日 周二");
    EXPECT_EQ(test::rowText(*wheel, 0, 0), "3月7日 周一");

    // Changing the day keeps the time of day, 14:30.
    ASSERT_TRUE(test::spin(wheel, 0, 0));  // 7 March, 14:30
    EXPECT_EQ(shown(*picker), "2016-03-07 14:30");
    // Hour 8 on the minimum's day gives 08:30, which is earlier than 10:00. The date is raised to
    // the minimum and the hour wheel follows it to row 10.
    ASSERT_TRUE(test::spin(wheel, 1, 8));  // 08:30 is before the minimum: back to it
    EXPECT_EQ(shown(*picker), "2016-03-07 10:00");
    EXPECT_EQ(wheel->selectedRowInComponent(1), 10);
    picker->setDate(at("2016-04-01 12:00"));  // from code, too, the maximum holds
    EXPECT_EQ(shown(*picker), "2016-03-20 18:00");
}

TEST_F(DatePickerTest, TheDateWheelTurnsDaysAndKeepsTheTimeOfDay) {
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect{0, 400, 375, 216});
    window->addSubview(picker);
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    picker->setMinuteInterval(15);
    picker->setMinimumDate(at("2016-03-07 11:15"));
    picker->setDate(at("2016-03-09 00:00"));
    const auto& wheel = picker->wheel();
    ASSERT_EQ(wheel->numberOfComponents(), 1);
    EXPECT_EQ(test::rowText(*wheel, wheel->selectedRowInComponent(0), 0), "3月9日 周三");
    // Row 4 counts four days on from the 7th: the 11th, still at 00:00.
    ASSERT_TRUE(test::spin(wheel, 0, 4));
    EXPECT_EQ(shown(*picker), "2016-03-11 00:00");
    ASSERT_TRUE(test::spin(wheel, 0, 0));  // the first day's midnight lies before the minimum: the minimum
    EXPECT_EQ(shown(*picker), "2016-03-07 11:15");
}

TEST_F(DatePickerTest, TheCurrentDayReadsToday) {
    auto picker = std::make_shared<ui::DatePicker>(ui::Rect{0, 400, 375, 216});
    // The picker is not in a window. Its selected day row still reads "今天" when the date equals
    // the harness's current time.
    picker->setDate(harness.now());
    EXPECT_EQ(test::rowText(*picker->wheel(), picker->wheel()->selectedRowInComponent(0), 0), "今天");
}

TEST(ToolbarTest, FlexibleSpacesShareTheRoomAndTitledItemsAnswerTaps) {
    test::AppHarness harness;
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    auto bar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, 320, 44});
    window->addSubview(bar);
    std::vector<std::string> pressed;
    auto left = ui::BarButtonItem::withTitle("取消", ui::BarButtonItem::Style::Bordered,
                                             [&](ui::BarButtonItem& item) { pressed.push_back(item.title()); });
    auto right = ui::BarButtonItem::withTitle("完成", ui::BarButtonItem::Style::Done,
                                              [&](ui::BarButtonItem& item) { pressed.push_back(item.title()); });
    auto title = ui::BarButtonItem::withCustomView(std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 21}));
    bar->setItems({left, ui::BarButtonItem::flexibleSpace(), title, ui::BarButtonItem::flexibleSpace(), right});
    // 12 + 44 (two 17-pt characters and 5 on each side) + 8 + flex + 8 + 100 + 8 + flex + 8 + 44 + 12 = 320.
    EXPECT_EQ(left->view()->frame(), (ui::Rect{12, 0, 44, 44}));
    // The flexible spaces share 320 − 244 = 76 points, 38 each. The title sits at 12 + 44 + 8 + 38
    // + 8 = 110, centred vertically at (44 − 21) / 2 = 11.5, and the right item sits at 320 − 12 −
    // 44 = 264.
    EXPECT_EQ(title->view()->frame(), (ui::Rect{110, 11.5, 100, 21}));
    EXPECT_EQ(right->view()->frame(), (ui::Rect{264, 0, 44, 44}));
    ASSERT_TRUE(test::tapText("完成"));
    ASSERT_TRUE(test::tapText("取消"));
    right->setEnabled(false);
    // The result is not asserted. The disabled item must simply leave pressed unchanged.
    test::tapText("完成");
    EXPECT_EQ(pressed, (std::vector<std::string>{"完成", "取消"}));
}

}  // namespace
}  // namespace mulan
