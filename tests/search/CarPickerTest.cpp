/*
 * Drives the car-brand picker against a test server that answers category requests by parent id:
 * four brands for pid 0, models for brands 104 and 105, and an empty list for any other pid. The
 * Opener turns each delegate report into a string, so each test checks the order of reports as
 * well as the letter index, the name filter, the tips and the selection strip. openPicker has to
 * run before any tap, because it installs the delegate and waits for the brand list to load.
 */
#include "search/CarBrandViewController.h"

#include "controls/SearchButton.h"
#include "platform/ui/SearchBar.h"
#include "search/CarSelectionStrip.h"
#include "search/CarTypeViewController.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

// The car-need form's side of the multiple-choice mode.
class Opener : public CarBrandViewControllerDelegate {
public:
    std::vector<std::string> reports;
    void selectedCarBrandDone(const std::vector<std::string>& names, const std::vector<std::string>&,
                              const std::vector<std::string>&) override {
        std::string joined;
        // Joins the names with commas and no leading comma, so an empty selection reads done[] and
        // two names read done[a,b].
        for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
        reports.push_back("done[" + joined + "]");
    }
    void nolimitSelected() override { reports.push_back("nolimit"); }
};

class CarPickerTest : public SearchFixture {
protected:
    CarPickerTest() {
        server.route("GET", kCategoryPath, [](const ReceivedRequest& request) {
            const auto pid = request.queryValue("pid").value_or("");
            json list = json::array();
            if (pid == "0") {
                // Brand 900's English name starts with a digit, which the first test expects to be
                // filed under no letter.
                list = {{{"id", "104"}, {"cateName", "大众"}, {"engName", "DAZHONG"}, {"parentId", "0"}},
                        {{"id", "101"}, {"cateName", "奥迪"}, {"engName", "aodi"}, {"parentId", "0"}},
                        {{"id", "900"}, {"cateName", "无名"}, {"engName", "9X"}, {"parentId", "0"}},
                        {{"id", "105"}, {"cateName", "丰田"}, {"engName", "FENGTIAN"}, {"parentId", "0"}}};
            } else if (pid == "104") {
                list = {{{"id", "10401"}, {"cateName", "朗逸"}, {"parentId", "104"}},
                        {{"id", "10402"}, {"cateName", "帕萨特"}, {"parentId", "104"}}};
            } else if (pid == "105") {
                list = {{{"id", "10501"}, {"cateName", "卡罗拉"}, {"parentId", "105"}}};
            }
            return Reply::json(okAnswer({{"carCategory", list}}));
        });
    }
    std::shared_ptr<CarBrandViewController> openPicker(bool multiple) {
        picker = std::make_shared<CarBrandViewController>();
        // This flag turns on the multiple-choice mode that the car-need form relies on.
        picker->isFromNeedRentCarPlan = multiple;
        picker->delegate = opener;
        open(picker);
        settle();
        return picker;
    }
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<CarBrandViewController> picker;
};

TEST_F(CarPickerTest, BrandsFiledUnderTheirLettersAndFilteredByName) {
    openPicker(false);
    auto titles = picker->sectionIndexTitlesForTableView(*picker->tableView);
    // A letter with no brand still gets an entry, with an empty title as at index 2, so the titles
    // from index 1 follow the alphabet: A at 1, D at 4, F at 6.
    ASSERT_EQ(titles.size(), 28u);
    EXPECT_EQ(titles[1], "A");
    EXPECT_EQ(titles[4], "D");
    EXPECT_EQ(titles[6], "F");
    EXPECT_EQ(titles[2], "");
    EXPECT_FALSE(viewsWithText("无名").size());  // a digit files nowhere
    EXPECT_TRUE(viewsWithText("    不限品牌").empty());  // no brandCompletion, no such row

    ASSERT_TRUE(typeText(picker->searchBar->textField(), "田"));
    EXPECT_EQ(picker->tempData.size(), 1u);
    EXPECT_EQ(*picker->tempData[0].cateName, "丰田");
    ASSERT_TRUE(clearText(picker->searchBar->textField()));
    // Clearing the text brings back all four brands, including the digit-named one that has no
    // section.
    EXPECT_EQ(picker->tempData.size(), 4u);
}

TEST_F(CarPickerTest, MultipleChoiceRefusesInOrderAndReportsNoLimitBeforeAnEmptySelection) {
    openPicker(true);
    // Both reports arrive as soon as the picker opens, before any tap.
    EXPECT_EQ(opener->reports, (std::vector<std::string>{"nolimit", "done[]"}));
    EXPECT_FALSE(picker->selectedView->hint->isHidden());

    ASSERT_TRUE(tapText("大众"));
    settle();
    ASSERT_TRUE(tapText("    不限车型"));
    ASSERT_TRUE(tapText("朗逸"));
    // Once a brand's no-limit row is chosen, its single models are refused with a tip; the second
    // brand below shows the reverse.
    EXPECT_EQ(tips().back(), "已经选择了该品牌不限车型");
    stack->popViewControllerAnimated(false);
    app.runLoop().runUntilIdle();
    EXPECT_EQ(opener->reports.back(), "done[大众]");

    ASSERT_TRUE(tapText("丰田"));
    settle();
    ASSERT_TRUE(tapText("卡罗拉"));
    ASSERT_TRUE(tapText("    不限车型"));
    EXPECT_EQ(tips().back(), "已经选择了该品牌的部分车型");
    stack->popViewControllerAnimated(false);
    app.runLoop().runUntilIdle();
    EXPECT_EQ(opener->reports.back(), "done[大众,卡罗拉]");
    const auto& strip = *picker->selectedView;
    EXPECT_TRUE(strip.hint->isHidden());
    EXPECT_FALSE(strip.items[1]->isHidden());
    EXPECT_TRUE(strip.items[2]->isHidden());
    EXPECT_EQ(strip.items[0]->frame().x(), 15);
    // Each close button starts 10 points inside its item's right edge.
    EXPECT_EQ(strip.closeButtons[0]->frame().x(), strip.items[0]->frame().maxX() - 10);

    opener->reports.clear();
    // The first tap removes brand 104's entry, so the second tap hits the entry that moved into
    // slot 0; that empties the selection, which reports no limit and then done[].
    ASSERT_TRUE(tap(strip.closeButtons[0]));
    ASSERT_TRUE(tap(strip.closeButtons[0]));
    EXPECT_EQ(tips().back(), "删除成功");
    EXPECT_EQ(opener->reports, (std::vector<std::string>{"done[卡罗拉]", "nolimit", "done[]"}));
    EXPECT_FALSE(strip.hint->isHidden());
}

}  // namespace
}  // namespace mulan::test
