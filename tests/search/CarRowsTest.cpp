/*
 * Checks the car list rows and the sort head above them. tagWords reads a row's tag words back
 * from the content view's labels, in subview order, so both row tests see exactly what setCarModel
 * and layout left in place. HeadReports records each delegate call, so the head test can check
 * what switching tabs and switching row mode report and what they leave unreported.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BlockButton.h"
#include "controls/NearByDetailCell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "search/CommonListHeadView.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

class CarRowsTest : public ::testing::Test {
protected:
    // Every test starts from a 375-point-wide screen, and the layout test changes the width on
    // each pass.
    CarRowsTest() { ui::Application::shared().setScreenSize({375, 667}); }
    AppHarness app;
};

std::vector<std::string> tagWords(const NearByDetailCell& row) {
    std::vector<std::string> words;
    for (const auto& view : row.contentView()->subviews()) {
        auto* label = dynamic_cast<ui::Label*>(view.get());
        // Labels tagged below kFirstTagView are left out, so only tag words are collected.
        if (label && view->tag() >= NearByDetailCell::kFirstTagView) words.push_back(label->text());
    }
    return words;
}

// A reused compact row drops every tag of its previous car, however many there were.
TEST_F(CarRowsTest, AReusedCompactRowShowsOnlyTheNewCarsTags) {
    CarModel tagged;
    tagged.isCarDoor = tagged.isAutoReceived = tagged.isResponse = tagged.isConvenient = tagged.isCarPromotion = "1";
    tagged.transmission = "2";
    NearByDetailCell row("carlistcellSmall");
    row.setCarModel(tagged);
    EXPECT_EQ(tagWords(row), (std::vector<std::string>{"送车上门", "自动接单", "100%响应", "便捷取车", "满车日打折"}));

    CarModel plain;
    // A flag other than "1" shows no tag, and transmission "4" shows a title with no picture.
    plain.isDeductible = "2";  // only "1" counts
    plain.transmission = "4";
    row.setCarModel(plain);
    EXPECT_TRUE(tagWords(row).empty());
    EXPECT_EQ(row.transmissionBtn->currentTitle(), "不限");
    EXPECT_FALSE(row.transmissionBtn->currentImage());

    CarModel cheap;
    cheap.isDeductible = cheap.isZeroBrokerage = cheap.isCarPromotion = "1";
    row.setCarModel(cheap);
    EXPECT_EQ(tagWords(row), (std::vector<std::string>{"不计免赔", "0手续费", "满车日打折"}));
}

// On a narrow phone the words take one line: a word with no room there is left out rather than laid over the
// transmission line under them.
TEST_F(CarRowsTest, CompactRowTagWordsStayAboveTheTransmissionLine) {
    CarModel tagged;
    tagged.isCarDoor = tagged.isAutoReceived = tagged.isResponse = tagged.isZeroBrokerage = tagged.isCarPromotion = "1";
    tagged.transmission = "2";
    for (const ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(screen.width);
        ui::Application::shared().setScreenSize(screen);
        NearByDetailCell row("carlistcellSmall");
        // The row is a quarter of the width plus 20 points high: 113.75 at 375 wide and 100 at
        // 320.
        row.setFrame({0, 0, screen.width, screen.width / 4 + 20});
        row.setCarModel(tagged);
        row.layoutIfNeeded();
        const ui::Rect transmission = row.transmissionBtn->frame();
        for (const auto& view : row.contentView()->subviews()) {
            if (view->tag() < NearByDetailCell::kFirstTagView || !dynamic_cast<ui::Label*>(view.get())) continue;
            EXPECT_LE(view->frame().maxY(), transmission.minY()) << static_cast<ui::Label*>(view.get())->text();
            EXPECT_LE(view->frame().maxX(), screen.width - 10) << static_cast<ui::Label*>(view.get())->text();
        }
        const auto words = tagWords(row);
        // Five flags are set: the narrow screen drops one word and keeps the first.
        EXPECT_EQ(words.size(), screen.width == 375 ? 5u : 4u);
        EXPECT_EQ(words.front(), "送车上门");
    }
}

struct HeadReports : CommonListHeadViewDelegate {
    void listHeadView(CommonListHeadView&, int type) override { modes.push_back(type); }
    void listHeadView(CommonListHeadView&, long previous, long current) override {
        tabs.emplace_back(previous, current);
    }
    std::vector<int> modes;
    std::vector<std::pair<long, long>> tabs;
};

TEST_F(CarRowsTest, SortHeadTabsBarAndRowModeButton) {
    auto reports = std::make_shared<HeadReports>();
    CommonListHeadView four({"综合排序", "距离最近", "价格最低", "接单率高"});
    four.setDelegate(reports);
    // Three tab slots share the width less 50 points, so (375 - 50) / 3 ≈ 108.33 each, and four
    // tabs make a strip of about 433.33 that scrolls.
    const double slot = (375.0 - 50) / 3;
    EXPECT_DOUBLE_EQ(four.tabs[3]->frame().width(), slot);
    EXPECT_DOUBLE_EQ(four.tabStrip->contentSize().width, slot * 4);  // scrolls sideways
    const double bar = four.selectView->frame().width();
    // The selection bar is centred in its tab's slot.
    EXPECT_DOUBLE_EQ(four.selectView->frame().x(), (slot - bar) / 2);

    four.clickTheChooseBtn(*four.tabs[0]);  // the chosen tab again: nothing
    four.clickTheChooseBtn(*four.tabs[3]);
    // The report and the bar's move are checked only after time is advanced; tapping the
    // already-chosen tab reported nothing.
    app.advance(0.5);
    EXPECT_EQ(reports->tabs, (std::vector<std::pair<long, long>>{{0, 3}}));
    EXPECT_DOUBLE_EQ(four.selectView->frame().x(), (slot - bar) / 2 + 3 * slot);
    EXPECT_EQ(four.chosenTab, four.tabs[3]);

    four.setIsSmall(true);  // shown, not reported
    EXPECT_TRUE(four.changeListButton->isSelected());
    four.clickChangeListBtn(*four.changeListButton);
    four.clickChangeListBtn(*four.changeListButton);
    // Each click flips the mode and reports it: 0 after the unreported small setting, then 1.
    EXPECT_EQ(reports->modes, (std::vector<int>{0, 1}));

    CommonListHeadView three({"综合排序", "距离最近", "价格最低"});
    EXPECT_DOUBLE_EQ(three.tabStrip->contentSize().width, 375.0 - 50);  // nothing to scroll
}

}  // namespace
}  // namespace mulan::test
