/*
 * Tests the pickers that slide up from the bottom of a screen: how a sheet rises over its parent,
 * adds one dimming view and runs its blocks on each way out, and what the date, time, list, plate
 * and area sheets hand back. Each test shows a fresh view controller in a window and makes sheets
 * just below the parent's bounds at the base class's sheet height. Moving the harness clock 0.2
 * seconds finishes a slide in or out. The time zone is fixed so texts and timestamps match, and
 * the plate sheet's rows are kept in the harness's defaults, which survive a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/AreaPickerViewActionSheet.h"
#include "controls/CarPlatePickerViewActionSheet.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/TimePickerViewActionSheet.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/PickerActions.h"
#include "support/ScopedTimeZone.h"
#include "support/UserActions.h"
#include "Utils/DatePattern.h"

namespace mulan {
namespace {

// The plate sheet shows these in this order; spinning the first column to row 1 picks "京".
const std::vector<std::string> kProvinces{"粤", "京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘",
                                          "皖", "鲁", "新", "苏", "浙", "赣", "鄂", "桂", "甘", "晋", "蒙",
                                          "陕", "吉", "闽", "贵", "青", "藏", "川", "宁", "琼"};

// Twenty-six one-letter rows, A to Z, so row 1 is "B".
std::vector<std::string> letters() {
    std::vector<std::string> result;
    for (char c = 'A'; c <= 'Z'; ++c) result.emplace_back(1, c);
    return result;
}

class PickerSheetsTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    // Kept apart from SetUp so the plate test can build a new screen after restarting the harness.
    void open() {
        screen = std::make_shared<ui::ViewController>();
        window = test::showInWindow(screen);
        parent = screen->view();
    }
    // Made below the visible area, as every user makes a sheet.
    template <class Sheet>
    std::shared_ptr<Sheet> make() {
        // With y at the parent's height the sheet's top sits on the parent's bottom edge; showing
        // it moves it up by its full height, 260 here.
        const ui::Rect bounds = parent->bounds();
        return std::make_shared<Sheet>(ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    }
    // Only direct subviews of the parent carrying the dimming tag are counted, which shows whether
    // a second sheet stacked another dimming.
    std::vector<std::shared_ptr<ui::View>> dimmingViews() const {
        std::vector<std::shared_ptr<ui::View>> found;
        for (const auto& sub : parent->subviews()) {
            if (sub->tag() == CustomActionSheetBase::kDimmingTag) found.push_back(sub);
        }
        return found;
    }
    double at(const char* text) {
        // The optional from parse is dereferenced, so each text passed in, such as "2016-03-08
        // 14:30", must parse in the local zone.
        return static_cast<double>(*dates::parse(text, dates::kMinutePattern, dates::Zone::Local));
    }

    // Declared before the harness, so the zone is set before the harness starts and, members going
    // in reverse order, restored only after it is gone.
    test::ScopedTimeZone zone{"CST-8"};
    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> parent;
};

TEST_F(PickerSheetsTest, TheSheetSlidesUpOverOneDimmingAndEveryWayOutRunsItsBlocksInOrder) {
    enum class Way { Done, Cancel, Outside };
    // Done reports the item and row first, then the dismissal, then touchView; Cancel runs its own
    // block last; a tap outside runs touchView alone.
    const struct {
        Way way;
        std::vector<std::string> blocks;
    } cases[] = {
        {Way::Done, {"finish 沪 2", "pickerDimissed", "touchView"}},
        {Way::Cancel, {"pickerDimissed", "touchView", "cancel"}},
        {Way::Outside, {"touchView"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks;
        auto sheet = make<CommonPickerViewActionSheet>();
        // Row 2 of the three items is "沪", which Done later reports with row 2.
        sheet->customView({"粤", "京", "沪"}, "城市", 2, 0);
        sheet->showInView(parent);
        // The blocks are set after showing because they only run when the sheet closes.
        sheet->touchView = [&] { blocks.push_back("touchView"); };
        sheet->pickerDimissed = [&] { blocks.push_back("pickerDimissed"); };
        sheet->cancelPicker = [&] { blocks.push_back("cancel"); };
        sheet->finishPicker = [&](const CommonPickerViewActionSheet::Item& item, long row) {
            blocks.push_back("finish " + std::get<std::string>(item) + " " + std::to_string(row));
        };
        // The frame is already final right after showing: y is the parent's height less 260.
        EXPECT_EQ(sheet->frame(), (ui::Rect{0, parent->bounds().height() - 260, 375, 260}));
        // Right after showing, the slide hasn't ended yet, so no dimming exists.
        EXPECT_TRUE(dimmingViews().empty());  // the dimming comes when the slide ends
        harness.advance(0.2);
        ASSERT_EQ(dimmingViews().size(), 1u);
        const auto& subviews = parent->subviews();
        ASSERT_GE(subviews.size(), 2u);
        // The dimming goes in just below the sheet, so the sheet stays on top while a tap anywhere
        // else lands on the dimming.
        EXPECT_EQ(subviews[subviews.size() - 2], dimmingViews().front());  // right under the sheet
        EXPECT_EQ(subviews.back(), sheet);

        switch (c.way) {
            case Way::Done: ASSERT_TRUE(test::tapText("完成")); break;
            case Way::Cancel: ASSERT_TRUE(test::tapText("取消")); break;
            case Way::Outside: ASSERT_TRUE(test::tapPoint({100, 100})); break;
        }
        EXPECT_EQ(blocks, c.blocks);
        // The frame is back below the parent at once, but the sheet stays in the parent until the
        // slide ends.
        EXPECT_EQ(sheet->frame().y(), parent->bounds().height());
        EXPECT_EQ(sheet->superview(), parent.get());  // still sliding out
        harness.advance(0.2);
        EXPECT_EQ(sheet->superview(), nullptr);
        EXPECT_TRUE(dimmingViews().empty());
        // The reference to the dimming is cleared once the dimming is removed.
        EXPECT_EQ(sheet->showBlackView, nullptr);
    }
}

TEST_F(PickerSheetsTest, ASecondSheetLeavesOneDimmingAndTheFirstWhereItIs) {
    auto first = make<CommonPickerViewActionSheet>();
    first->customView({"1", "2"}, "一", 0, 0);
    first->showInView(parent);
    harness.advance(0.2);
    auto second = make<CommonPickerViewActionSheet>();
    second->customView({"3", "4"}, "二", 0, 0);
    second->showInView(parent);
    // The second sheet adds no dimming until its own slide ends, and then there is still only one.
    EXPECT_TRUE(dimmingViews().empty());
    harness.advance(0.2);
    EXPECT_EQ(dimmingViews().size(), 1u);
    EXPECT_EQ(first->superview(), parent.get());
    EXPECT_EQ(second->showBlackView, dimmingViews().front());
}

TEST_F(PickerSheetsTest, TheDateAndTimeSheetsHandBackTheirTexts) {
    auto dateSheet = make<DatePickerViewActionSheet>();
    dateSheet->customView(nullptr, "取车时间", std::nullopt, false, std::nullopt);
    // 14:30 already lies on the 30-minute interval, so the picker keeps it and Done reports it
    // unchanged.
    dateSheet->datePicker->setMinuteInterval(30);
    dateSheet->datePicker->setDate(at("2016-03-08 14:30"));
    dateSheet->showInView(parent);
    std::string text;
    double date = 0;
    dateSheet->finishPicker = [&](const std::string& t, double d) {
        text = t;
        date = d;
    };
    harness.advance(0.2);
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(text, "2016-03-08 14:30");
    EXPECT_EQ(date, at("2016-03-08 14:30"));
    harness.advance(0.2);

    auto timeSheet = make<TimePickerViewActionSheet>();
    timeSheet->customView(nullptr, "取车时间", std::nullopt, false, std::nullopt);
    timeSheet->timePicker->setDate(at("2016-03-08 09:00"));
    timeSheet->showInView(parent);
    std::vector<std::string> times;
    timeSheet->finishTimePicker = [&](const std::string& t) { times.push_back(t); };
    harness.advance(0.2);
    const auto& wheel = timeSheet->timePicker->wheel();
    // The minute wheel steps by 15 minutes; only its first three rows are checked.
    ASSERT_EQ(wheel->numberOfRowsInComponent(1), 4);
    std::vector<std::string> minutes;
    for (long row = 0; row < 3; ++row) minutes.push_back(test::rowText(*wheel, row, 1));
    EXPECT_EQ(minutes, (std::vector<std::string>{"00", "15", "30"}));
    // Spinning the minute column to row 1 picks "15" and marks the sheet as panned; Done then
    // reports 09:15 once.
    ASSERT_TRUE(test::spin(wheel, 1, 1));
    EXPECT_TRUE(timeSheet->isPan);
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(times, std::vector<std::string>{"09:15"});

    // Turning text into a timestamp and back gives the same text; text that won't parse gives 0.
    EXPECT_EQ(DatePickerViewActionSheet::confirmDate(DatePickerViewActionSheet::getTimeStamp("2016-03-08 14:30")),
              "2016-03-08 14:30");
    EXPECT_EQ(DatePickerViewActionSheet::getTimeStamp("8 March"), 0);
}

TEST_F(PickerSheetsTest, TheListSheetShowsCompanyNamesInItsSecondStyleAndHandsBackTheItemItself) {
    InsuranceCompanyModel first;
    first.company_name = "平安保险";
    InsuranceCompanyModel second;
    second.id = "7";
    second.company_name = "人保财险";
    auto sheet = make<CommonPickerViewActionSheet>();
    // The overload with the extra 1 shows each model's company_name rather than a plain string
    // item.
    sheet->customView({first, second}, 1, "保险公司", 0, 0);
    sheet->showInView(parent);
    std::optional<std::string> chosenId;
    sheet->finishPicker = [&](const CommonPickerViewActionSheet::Item& item, long) {
        // The item holds the model itself, so the chosen company's id comes back with it.
        chosenId = std::get<InsuranceCompanyModel>(item).id;
    };
    harness.advance(0.2);
    EXPECT_EQ(test::rowText(*sheet->pickerView, 1, 0), "人保财险");
    EXPECT_EQ(sheet->pickerView->viewForRow(1, 0)->frame(), (ui::Rect{10, 0, 300, 22}));
    ASSERT_TRUE(test::spin(sheet->pickerView, 0, 1));
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(chosenId, "7");
}

TEST_F(PickerSheetsTest, ThePlateChoiceIsRememberedAcrossARestart) {
    auto sheet = make<CarPlatePickerViewActionSheet>();
    sheet->customView(kProvinces, letters(), "车牌", 0, 0);
    sheet->showInView(parent);
    std::vector<std::string> plates;
    sheet->finishPicker = [&](const std::string& plate) { plates.push_back(plate); };
    harness.advance(0.2);
    // Rows 1 and 1 give "京" and "B"; Done stores both rows, which the restart below reads back.
    ASSERT_TRUE(test::spin(sheet->pickerView, 0, 1));
    ASSERT_TRUE(test::spin(sheet->pickerView, 1, 1));
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(plates, std::vector<std::string>{"京B"});
    harness.advance(0.2);

    harness.restart();
    open();
    auto next = make<CarPlatePickerViewActionSheet>();
    // The new sheet opens on the stored rows whatever rows it is given.
    next->customView(kProvinces, letters(), "车牌", 7, 0);  // the row arguments change nothing
    EXPECT_EQ(next->pickerView->selectedRowInComponent(0), 1);
    EXPECT_EQ(next->pickerView->selectedRowInComponent(1), 1);

    // A remembered row beyond a shorter list lands on its last row.
    harness.defaults().setInteger(CarPlatePickerViewActionSheet::kFirstRowKey, 40);
    // The stored first row 40 lies beyond the two-row list, so the sheet falls back to its last
    // row, "京", while the stored letter row 1 still gives "B".
    auto shorter = make<CarPlatePickerViewActionSheet>();
    shorter->customView({"粤", "京"}, letters(), "车牌", 0, 0);
    shorter->showInView(parent);
    shorter->finishPicker = [&](const std::string& plate) { plates.push_back(plate); };
    harness.advance(0.2);
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(plates.back(), "京B");
}

// Names are joined with a single space each; a blanked name still leaves both spaces. A district
// equal to its city is blanked, and a city equal to its province is blanked for "香港" but kept for
// "北京市".
TEST_F(PickerSheetsTest, TheAreaJoinLeavesRepeatedNamesEmptyButKeepsTheSpaces) {
    const struct {
        const char *province, *city, *district, *text;
    } cases[] = {
        {"广东省", "深圳市", "南山区", "广东省 深圳市 南山区"},
        {"香港", "香港", "香港", "香港  "},
        {"海南省", "儋州市", "儋州市", "海南省 儋州市 "},
        {"北京市", "北京市", "东城区", "北京市 北京市 东城区"},
    };
    for (const auto& c : cases) EXPECT_EQ(AreaPickerViewActionSheet::joinArea(c.province, c.city, c.district), c.text);
}

TEST_F(PickerSheetsTest, TheAreaSheetFollowsTheChosenProvinceAndCity) {
    auto sheet = make<AreaPickerViewActionSheet>();
    sheet->customView(nullptr, "选择地区", 0, 0);
    sheet->setBackgroundColor(ui::Color::whiteColor());
    sheet->showInView(parent);
    std::vector<std::pair<std::string, long>> results;
    sheet->finishPicker = [&](const std::string& text, long row) { results.emplace_back(text, row); };
    harness.advance(0.2);
    // The sheet loads at least 34 provinces and starts on the first, "北京市"; its third column is
    // 115 wide.
    ASSERT_GE(sheet->province.size(), 34u);
    EXPECT_EQ(sheet->selectedProvince, "北京市");
    EXPECT_EQ(sheet->pickerView->frameOfComponent(2).width(), 115);

    const auto row = [&](const std::vector<std::string>& names, const std::string& name) {
        // A name not found gives the list's size, a row past the end, so the spin that uses it
        // fails.
        return static_cast<long>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const long guangdong = row(sheet->province, "广东省");
    ASSERT_TRUE(test::spin(sheet->pickerView, 0, guangdong));
    EXPECT_EQ(sheet->selectedProvince, "广东省");
    EXPECT_EQ(sheet->city.front(), "广州市");
    ASSERT_TRUE(test::spin(sheet->pickerView, 1, row(sheet->city, "深圳市")));
    ASSERT_TRUE(test::spin(sheet->pickerView, 2, row(sheet->district, "南山区")));
    // Another province puts the city and district columns back on their first rows.
    ASSERT_TRUE(test::spin(sheet->pickerView, 0, guangdong + 1));
    // Choosing another province puts the city and district columns back on row 0.
    EXPECT_EQ(sheet->pickerView->selectedRowInComponent(1), 0);
    EXPECT_EQ(sheet->pickerView->selectedRowInComponent(2), 0);
    ASSERT_TRUE(test::spin(sheet->pickerView, 0, guangdong));
    ASSERT_TRUE(test::spin(sheet->pickerView, 1, row(sheet->city, "深圳市")));
    ASSERT_TRUE(test::spin(sheet->pickerView, 2, row(sheet->district, "南山区")));
    ASSERT_TRUE(test::tapText("完成"));
    harness.advance(0.2);

    auto again = make<AreaPickerViewActionSheet>();
    again->customView(nullptr, "选择地区", 0, 0);
    again->showInView(parent);
    again->finishPicker = [&](const std::string& text, long r) { results.emplace_back(text, r); };
    harness.advance(0.2);
    // Choosing only the province leaves its first city and an empty district, so the text ends in
    // a space.
    const long hongKong = row(again->province, "香港特别行政区");
    ASSERT_TRUE(test::spin(again->pickerView, 0, hongKong));
    ASSERT_TRUE(test::tapText("完成"));
    EXPECT_EQ(results, (std::vector<std::pair<std::string, long>>{{"广东省 深圳市 南山区", guangdong},
                                                                   {"香港特别行政区 中西區 ", hongKong}}));
    // finishStr keeps the text of the last Done.
    EXPECT_EQ(again->finishStr, "香港特别行政区 中西區 ");
}

}  // namespace
}  // namespace mulan
