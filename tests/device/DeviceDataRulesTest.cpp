/*
 * Checks the pure rules behind the device screens, with no screen shown. The car-check rules read
 * measured values against ranges and combine them into a verdict. The fault-code rules decide when
 * a row opens and how tall its description gets. The driver-score rules turn score strings into
 * level words, user types into empty-view kinds, and screen heights into empty-view positions.
 * They also decide when the list's offset is moved, and they build the time badge.
 */
#include <gtest/gtest.h>

#include "device/CarCheckRules.h"
#include "device/DriverScoreRules.h"
#include "device/ErrorCodeCheckViewController.h"

namespace mulan {
namespace {

// Builds the model from optional strings and runs it through carcheck::normalised, so each case
// sees what the screens see after normalising; the last line of the verdict test shows a missing
// fault count becoming "0".
JXBotCarDetectionModel check(std::optional<std::string> voltage, std::optional<std::string> load,
                             std::optional<std::string> temperature, std::optional<std::string> faults) {
    JXBotCarDetectionModel model;
    model.voltage = std::move(voltage);
    model.engineLoad = std::move(load);
    model.temperature = std::move(temperature);
    model.faultCount = std::move(faults);
    return carcheck::normalised(model);
}

TEST(CarCheckRules, ValuesAreReadByTheirLeadingIntegerAgainstInclusiveRanges) {
    using carcheck::Reading;
    struct Case {
        const char* value;
        Reading reading;
    };
    // Only the leading integer counts, against inclusive ends: "15.9" reads 15 and is within 11 to
    // 15, "16" is above, "10.9" reads 10 and is below, "abc" reads 0 and so is Low, and a leading
    // space is skipped.
    const Case voltages[] = {{"11", Reading::Normal}, {"15.9", Reading::Normal}, {"10.9", Reading::Low},
                             {"16", Reading::High},   {"abc", Reading::Low},     {" 12", Reading::Normal}};
    for (const auto& c : voltages) EXPECT_EQ(carcheck::reading(c.value, "11v", "15v"), c.reading) << c.value;
    EXPECT_EQ(carcheck::reading(std::nullopt, "20%", "70%"), Reading::Low) << "a missing value reads 0";
    EXPECT_EQ(carcheck::readingText(Reading::Low), "结果：偏低");
    // A High reading puts the pointer at seven eighths of the scale.
    EXPECT_DOUBLE_EQ(carcheck::pointerFraction(Reading::High), 7.0 / 8);
}

TEST(CarCheckRules, TheVerdictCountsAbnormalItemsAndAMissingFaultCountIsZero) {
    struct Case {
        JXBotCarDetectionModel check;
        int verdict;
    };
    // Traced from these cases: no abnormal item gives 0, one or two give 1, three or more give 2.
    // A missing measured value counts as abnormal, while an empty or missing fault count counts as
    // zero faults. For example "9", "10", "92", "0" has a low voltage and a low load, giving 1,
    // and a high temperature as well brings it to 2.
    const Case cases[] = {
        {check("12.6", "35", "92", "0"), 0},
        {check("12.6", "35", "92", std::nullopt), 0},
        {check("12.6", "35", "92", ""), 0},
        {check("12.6", "35", "92", "3"), 1},
        {check("12.6", std::nullopt, "92", "2"), 1},   // a missing engine load is abnormal
        {check("9", "10", "92", "0"), 1},  // two abnormal: fair
        {check("9", "10", "110", "0"), 2},
        {check(std::nullopt, std::nullopt, std::nullopt, "1"), 2},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(carcheck::verdict(cases[i].check), cases[i].verdict) << i;
    EXPECT_EQ(carcheck::verdictText(1), "车况一般");
    EXPECT_EQ(check("1", "1", "1", std::nullopt).faultCount, "0");
}

// A row opens on tap only if it is current and at least 60 points tall; a collapsed description is
// capped at 60, an expanded one keeps its full height, and a shorter one keeps its own.
TEST(FaultCodeRules, OnlyTallCurrentRowsOpenAndCollapsedOnesStopAtSixtyPoints) {
    EXPECT_TRUE(faultcodes::opensOnTap(true, 60));
    EXPECT_FALSE(faultcodes::opensOnTap(true, 59));
    EXPECT_FALSE(faultcodes::opensOnTap(false, 120)) << "history rows do not open";
    EXPECT_EQ(faultcodes::descriptionHeight(90, false), 60);
    EXPECT_EQ(faultcodes::descriptionHeight(90, true), 90);
    EXPECT_EQ(faultcodes::descriptionHeight(18, false), 18);
}

TEST(DriverScoreRules, LevelWordsOfThePartScores) {
    // Bands of six from 12 upward: 12–17, 18–23, 24–29, then 30 and over. Anything below 12,
    // negatives included, gets the lowest word, but "0", empty and missing give the no-data word.
    // "25.9" reads 25.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"0", "暂无"},  {"11", "最差"}, {"12", "较差"}, {"17", "较差"}, {"18", "一般"},  {"23", "一般"},
        {"24", "良好"}, {"29", "良好"}, {"30", "极好"}, {"-1", "最差"}, {"", "暂无"},    {"25.9", "良好"},
        {std::nullopt, "暂无"}};
    for (const auto& [score, word] : cases) EXPECT_EQ(drivescore::scoreLevel(score), word) << score.value_or("-");
}

TEST(DriverScoreRules, UserClassesEmptyViewsAndTheListsPlace) {
    // Of these pairs only ("4", "0") counts as renter-only; the same first value with "4" second,
    // or a first value of "3", does not.
    EXPECT_TRUE(drivescore::isRenterOnly("4", "0"));
    EXPECT_FALSE(drivescore::isRenterOnly("4", "4"));
    EXPECT_FALSE(drivescore::isRenterOnly("3", "0"));
    // On the renter tab, car-owner type "4" gives empty view 1, and any other type, missing
    // included, gives 3; the owner tab gives 2 here.
    EXPECT_EQ(drivescore::emptyViewType(drivescore::kRenterTag, "4"), 1);
    EXPECT_EQ(drivescore::emptyViewType(drivescore::kRenterTag, "3"), 3);
    EXPECT_EQ(drivescore::emptyViewType(drivescore::kRenterTag, std::nullopt), 3);
    EXPECT_EQ(drivescore::emptyViewType(drivescore::kOwnerTag, "0"), 2);
    EXPECT_EQ(drivescore::emptyViewTop(667, false), 423);  // (667 − 560) / 2 + 370, cut
    EXPECT_EQ(drivescore::emptyViewTop(667, true), 400);  // (667 − 406) / 2 + 270, cut

    // No change at 280 or less, or when the flag is false. Past 280 with the flag set, the offset
    // goes back to 280, except near the end: content 3000 minus view 600 gives 2400, and within
    // its last 55 points the offset keeps its distance past 2345.
    EXPECT_EQ(drivescore::repositionedOffset(280, 3000, 600, true), std::nullopt);
    EXPECT_EQ(drivescore::repositionedOffset(281, 3000, 600, false), std::nullopt);
    EXPECT_EQ(drivescore::repositionedOffset(900, 3000, 600, true), 280);
    // Within the last 55 points of the list: kept that far past 280.
    EXPECT_EQ(drivescore::repositionedOffset(2380, 3000, 600, true), 2380 - (2400 - 55) + 280);
}

TEST(DriverScoreRules, TheTimeBadge) {
    using drivescore::timeBadge;
    EXPECT_EQ(timeBadge("2026-03-05 18:40:00", true, false).line2, "一次");
    EXPECT_EQ(timeBadge("2026-03-05 18:40:00", true, true).line2, "一周");
    const auto badge = timeBadge("2026-03-05 18:40:00", false, false);
    EXPECT_EQ(badge.line1, "2026");
    EXPECT_EQ(badge.line2, "03-05");
    EXPECT_EQ(timeBadge("昨天", false, false).line1, "昨天");
    EXPECT_EQ(timeBadge("昨天", false, false).line2, "");
}

}  // namespace
}  // namespace mulan
