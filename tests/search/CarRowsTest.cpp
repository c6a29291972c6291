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
    CarRowsTest() { ui::Application::shared().setScreenSize({375, 667}); }
    AppHarness app;
};

std::vector<std::string> tagWords(const NearByDetailCell& row) {
    std::vector<std::string> words;
    for (const auto& view : row.contentView()->subviews()) {
        auto* label = dynamic_cast<ui::Label*>(view.get());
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
    const double slot = (375.0 - 50) / 3;
    EXPECT_DOUBLE_EQ(four.tabs[3]->frame().width(), slot);
    EXPECT_DOUBLE_EQ(four.tabStrip->contentSize().width, slot * 4);  // scrolls sideways
    const double bar = four.selectView->frame().width();
    EXPECT_DOUBLE_EQ(four.selectView->frame().x(), (slot - bar) / 2);

    four.clickTheChooseBtn(*four.tabs[0]);  // the chosen tab again: nothing
    four.clickTheChooseBtn(*four.tabs[3]);
    app.advance(0.5);
    EXPECT_EQ(reports->tabs, (std::vector<std::pair<long, long>>{{0, 3}}));
    EXPECT_DOUBLE_EQ(four.selectView->frame().x(), (slot - bar) / 2 + 3 * slot);
    EXPECT_EQ(four.chosenTab, four.tabs[3]);

    four.setIsSmall(true);  // shown, not reported
    EXPECT_TRUE(four.changeListButton->isSelected());
    four.clickChangeListBtn(*four.changeListButton);
    four.clickChangeListBtn(*four.changeListButton);
    EXPECT_EQ(reports->modes, (std::vector<int>{0, 1}));

    CommonListHeadView three({"综合排序", "距离最近", "价格最低"});
    EXPECT_DOUBLE_EQ(three.tabStrip->contentSize().width, 375.0 - 50);  // nothing to scroll
}

}  // namespace
}  // namespace mulan::test
