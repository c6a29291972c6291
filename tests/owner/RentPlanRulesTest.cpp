/*
 * Checks the rentplan rules without any screen: the earliest times the pick-up and return sheets
 * offer and where they stand, reading of day strings, the order of publish checks, how refusal
 * types and page sizes map to behaviour, the car-management switch detail, and the text of a
 * plan's days. Times are seconds built from a fixed Beijing midnight by rulesAt, and two cases
 * change the process zone with ScopedTimeZone to show the results stay on Beijing days.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "owner/CarManageRules.h"
#include "owner/RentPlanRules.h"
#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

using namespace rentplan;

constexpr double kRulesMidnight = 1'699'977'600;  // 2023-11-15 00:00 Beijing
// Hours past 23 are allowed: rulesAt(24, 0) is the next midnight.
double rulesAt(int hour, int minute, int second = 0) { return kRulesMidnight + hour * 3600 + minute * 60 + second; }

// The minute rounds up to the next quarter strictly after now, seconds kept, then an hour is
// added: 10:00 gives 10:15 and 11:15, 10:00:30 gives 11:15:30, and 22:50 gives 23:00 and so the
// next midnight.
TEST(RentPlanRules, TheEarliestPickUpIsTheNextQuarterHourAndAnHourInBeijingTime) {
    struct Case {
        double now, earliest;
    } cases[] = {{rulesAt(10, 0), rulesAt(11, 15)}, {rulesAt(10, 7), rulesAt(11, 15)}, {rulesAt(10, 0, 30), rulesAt(11, 15, 30)},
                 {rulesAt(22, 44), rulesAt(23, 45)}, {rulesAt(22, 50), rulesAt(24, 0)}};
    for (const auto& c : cases) EXPECT_EQ(RentTimeRule::pickUp(c.now, std::nullopt).minimum, c.earliest) << c.now - kRulesMidnight;
    test::ScopedTimeZone far{"America/Los_Angeles"};  // the phone's zone does not move the quarter hours
    EXPECT_EQ(RentTimeRule::pickUp(rulesAt(22, 50), std::nullopt).minimum, rulesAt(24, 0));
}

TEST(RentPlanRules, TheSheetsStandOnTheChosenDaysElseNearTheirMinimum) {
    // first is three days after the fixed midnight and last five days after it.
    const double now = rulesAt(10, 7), first = kRulesMidnight + 3 * 86400, last = kRulesMidnight + 5 * 86400;
    // With no day chosen the sheet stands on the next quarter hour a day later, 10:15 tomorrow for
    // 10:07; a chosen day is used as it is.
    EXPECT_EQ(RentTimeRule::pickUp(now, std::nullopt).start, rulesAt(10, 15) + 86400);
    EXPECT_EQ(RentTimeRule::pickUp(now, first).start, first);

    // With nothing chosen the return minimum is 12:15, an hour past the pick-up minimum, and the
    // sheet stands two days later.
    const auto open = returnSheet(now, std::nullopt, std::nullopt);
    EXPECT_EQ(open.minimum, rulesAt(12, 15));
    EXPECT_EQ(open.start, rulesAt(12, 15) + 2 * 86400);
    // A chosen first day pushes both the minimum and the position to the day after it.
    EXPECT_EQ(returnSheet(now, first, std::nullopt).minimum, first + 86400);
    EXPECT_EQ(returnSheet(now, first, std::nullopt).start, first + 86400);
    EXPECT_EQ(returnSheet(now, first, last).start, last);
    // A last day alone moves where the sheet stands but not its minimum.
    EXPECT_EQ(returnSheet(now, std::nullopt, last).minimum, rulesAt(12, 15));
    // Only a date without a time part reads to a Beijing midnight; anything more gives no value.
    EXPECT_EQ(dayStart("2023-11-18"), first);
    EXPECT_FALSE(dayStart("2023-11-18 00:00"));
}

// The form starts with the return before the pick-up, a start day and no car.
TEST(RentPlanRules, PublishChecksComeInOrder) {
    PlanForm form;
    form.byCarDate = rulesAt(24 + 3, 0);
    form.backCarDate = rulesAt(24 + 2, 0);
    form.startTime = "2023-11-18";
    auto refusal = checkPublish(form);
    ASSERT_TRUE(refusal);
    // With the default form a missing car is an alert; with pageCommand false the same refusal
    // becomes a tip.
    EXPECT_EQ(refusal->kind, Refusal::Kind::Alert);  // the car first
    EXPECT_EQ(refusal->message, "请选择出租车辆");
    form.pageCommand = false;
    EXPECT_EQ(checkPublish(form)->kind, Refusal::Kind::Tip);

    form.hasCar = true;  // the days' order before their presence: both times are known
    EXPECT_EQ(checkPublish(form)->kind, Refusal::Kind::TitledAlert);
    EXPECT_EQ(checkPublish(form)->message, "还车时间必须大于取车时间");
    // Equal times are refused just like a return before the pick-up.
    form.backCarDate = form.byCarDate;
    EXPECT_EQ(checkPublish(form)->message, "还车时间必须大于取车时间");
    // Once the order check passes, a missing return time gives the choose-days message.
    form.backCarDate.reset();
    EXPECT_EQ(checkPublish(form)->message, "请选择取还车日期");
    form.backCarDate = rulesAt(24 + 4, 0);
    form.endTime = "2023-11-19";
    // All fields set yields no refusal; requestDay appends the midnight time the server expects.
    EXPECT_FALSE(checkPublish(form));
    EXPECT_EQ(requestDay("2023-11-19"), "2023-11-19 00:00:00");
}

TEST(RentPlanRules, AnswersListsAndSwitches) {
    // Types 1 and 2 ask for confirmation, 3 is a plain alert and anything else a tip; pageFlag is
    // 1 only for a full page of ten.
    EXPECT_EQ(refusalShown(1), RefusalShown::Confirm);
    EXPECT_EQ(refusalShown(2), RefusalShown::Confirm);
    EXPECT_EQ(refusalShown(3), RefusalShown::Alert);
    EXPECT_EQ(refusalShown(0), RefusalShown::Tip);
    EXPECT_EQ(pageFlag(10), 1);
    EXPECT_EQ(pageFlag(9), 0);
    EXPECT_EQ(pageFlag(0), 0);

    // "1", "2" and "-1" read as on; "0", empty, non-numeric text and an absent value read as off.
    for (const char* on : {"1", "2", "-1"}) EXPECT_EQ(carmanage::switchDetail(std::string(on)), "已开启") << on;
    for (std::optional<std::string> off : {std::optional<std::string>("0"), std::optional<std::string>(""),
                                           std::optional<std::string>("关"), std::optional<std::string>()}) {
        EXPECT_EQ(carmanage::switchDetail(off), "已关闭") << off.value_or("(none)");
    }
}

TEST(RentPlanRules, APlanShowsItsBeijingDaysInAnyZone) {
    test::ScopedTimeZone far{"Pacific/Honolulu"};
    RentPlanningModel plan;
    // Millisecond timestamps are turned into Beijing day strings, so the Honolulu zone does not
    // pull them back a day.
    plan.startTime = "1766678400000";  // 2025-12-26 00:00 Beijing, still the 25th in Honolulu
    // The trailing 999 ms still fall on the same Beijing day.
    plan.endTime = "1766851200999";
    plan.publishTime = "1764900000000";
    plan.days = "3";
    plan.carIntentionCount = "12";
    showPlan(plan);
    EXPECT_EQ(plan.startTime, "2025-12-26");
    EXPECT_EQ(plan.endTime, "2025-12-28");
    // The publish time keeps only month and day.
    EXPECT_EQ(plan.publishTime, "12-05");
    EXPECT_EQ(spanLine(plan), "出租时间：2025-12-26至2025-12-28");
    EXPECT_EQ(idleLine(plan), "闲置时长：3天");
    EXPECT_EQ(viewersLine(plan), "12人浏览过车辆");
    // Zero, empty and negative counts all give an empty viewers line.
    for (const char* none : {"0", "", "-3"}) {
        plan.carIntentionCount = none;
        EXPECT_EQ(viewersLine(plan), "") << none;
    }
    plan.startTime = "昨天";  // a text that does not read stays
    showPlan(plan);
    EXPECT_EQ(plan.startTime, "昨天");
}

}  // namespace
}  // namespace mulan
