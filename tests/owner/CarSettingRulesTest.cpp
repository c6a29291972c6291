/*
 * Unit checks of the plain rules behind the car settings screens: parse, join, toggle and title
 * for comma-separated equipment numbers, and the description's 150-unit cut and counter. Each case
 * sends a stored string through parse and back through join, so the joined form shows sorting,
 * removal of duplicates and dropped pieces together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Utf16.h"
#include "owner/CarSettingRules.h"

namespace mulan {
namespace {

TEST(CarSettingRulesTest, EquipmentNumbersAreWholeAndKeptInOrder) {
    struct Case {
        std::string stored;
        std::set<int> items;
        std::string joined;
    } cases[] = {
        {"10,12", {10, 12}, "10,12"},     // 1 and 2 are not selected by 10 or 12
        {"1,2,3,10", {1, 2, 3, 10}, "1,2,3,10"},
        {"", {}, ""},
        {"5,1,1", {1, 5}, "1,5"},
        {"1,,x,3,", {1, 3}, "1,3"},
    };
    // parse keeps only whole numbers, drops empty and non-numeric pieces, and sorts and merges
    // duplicates through std::set; for example, "5,1,1" → {1, 5} → "1,5".
    for (const auto& c : cases) {
        EXPECT_EQ(equipment::parse(c.stored), c.items) << c.stored;
        EXPECT_EQ(equipment::join(equipment::parse(c.stored)), c.joined) << c.stored;
    }
    std::set<int> items = equipment::parse("1,2,3,10");
    // toggle removes an item that is present and adds one that is absent, so two calls restore the
    // set.
    equipment::toggle(items, 1);
    EXPECT_EQ(equipment::join(items), "2,3,10");
    equipment::toggle(items, 1);
    EXPECT_EQ(equipment::join(items), "1,2,3,10");

    const std::vector<std::string> eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    // title counts from 1: 8 gives the eighth name, and any number past the list gives an empty
    // text.
    EXPECT_EQ(equipment::title(eight, 8), "h");
    EXPECT_EQ(equipment::title(eight, 9), "");
    EXPECT_EQ(equipment::title(eight, 12), "");
}

TEST(CarSettingRulesTest, TheDescriptionIsCutAt150UnitsWithoutSplittingACharacter) {
    EXPECT_EQ(cardescription::cut(std::string(200, 'a')), std::string(150, 'a'));
    EXPECT_EQ(cardescription::counter(std::string(150, 'a')), "150/150");
    // Units are UTF-16 code units, and the emoji takes two: 149 + 2 passes 150, so the emoji is
    // dropped whole, while 148 + 2 fits exactly.
    const std::string acrossTheLimit = std::string(149, 'a') + "😀";
    EXPECT_EQ(cardescription::cut(acrossTheLimit), std::string(149, 'a'));
    const std::string endingAtTheLimit = std::string(148, 'a') + "😀";
    EXPECT_EQ(cardescription::cut(endingAtTheLimit), endingAtTheLimit);
    // Three CJK characters count 1 each and the emoji counts 2, giving 5.
    EXPECT_EQ(cardescription::counter("一手车😀"), "5/150");
}

}  // namespace
}  // namespace mulan
