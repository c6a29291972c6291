/*
 * Pure rules behind rent plans: the return date sheet's earliest moment, the parsing of chosen
 * days, the order of checks before a publish, the server's day text, how a refused publish is
 * shown, and the paging flag and text lines of the plans list. Each function is stateless and
 * works on the values passed in. The editor and the plans list call them, so the logic can be
 * tested without a screen.
 */
#include "owner/RentPlanRules.h"

#include "Utils/DatePattern.h"
#include "Utils/DateTexts.h"
#include "Utils/Extensions.h"
#include "booking/AKeyRentRules.h"

namespace mulan::rentplan {

namespace {
// The seconds in one day, used to move the return sheet's earliest moment one whole day on.
constexpr double kDay = 86400;
}  // namespace

RentTimeRule::Wheel returnSheet(double now, std::optional<double> firstDay, std::optional<double> lastDay) {
    auto wheel = RentTimeRule::giveBack(now, firstDay, lastDay);
    // With a first day of 00:00 on May 1, the return sheet cannot start before 00:00 on May 2;
    // without a first day the search's own minimum is kept.
    if (firstDay) wheel.minimum = *firstDay + kDay;
    return wheel;
}

std::optional<double> dayStart(const std::string& day) {
    auto seconds = dates::parse(day, "yyyy-MM-dd", dates::Zone::Beijing);
    // Text that does not parse in this pattern and zone gives no day, so the sheets fall back to
    // their defaults.
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

std::optional<Refusal> checkPublish(const PlanForm& form) {
    if (!form.hasCar) {
        // The car's settings without a car record cannot name one: a tip, as its other checks.
        return Refusal{form.pageCommand ? Refusal::Kind::Alert : Refusal::Kind::Tip, kChooseCar};
    }
    // A return equal to the pick-up (a difference of 0) is refused too. The check runs only when
    // both sheet values are set.
    if (form.byCarDate && form.backCarDate && *form.backCarDate - *form.byCarDate <= 0) {
        return Refusal{Refusal::Kind::TitledAlert, "还车时间必须大于取车时间"};
    }
    // The day texts are checked last, so a missing car or wrong order is reported first.
    if (form.startTime.empty() || form.endTime.empty()) return Refusal{Refusal::Kind::Tip, "请选择取还车日期"};
    return std::nullopt;
}

std::string requestDay(const std::string& day) { return day + " 00:00:00"; }

RefusalShown refusalShown(long type) {
    // Any type other than 1, 2 or 3, such as 0 or a negative number, ends up as a tip.
    if (type == 1 || type == 2) return RefusalShown::Confirm;
    return type == 3 ? RefusalShown::Alert : RefusalShown::Tip;
}

// Integer division by the page size: 10 plans give 1, and 7 or 0 give 0.
int pageFlag(std::size_t plans) { return static_cast<int>(plans / kPageSize); }

void showPlan(RentPlanningModel& plan) {
    auto convert = [](std::optional<std::string>& field, std::string (*format)(double)) {
        // Milliseconds are turned into seconds before formatting. A field with no readable number
        // keeps its text.
        if (auto ms = AKeyRentRules::milliseconds(field)) field = format(static_cast<double>(*ms / 1000));
    };
    convert(plan.startTime, dateTexts::confromOnlyDate);
    convert(plan.endTime, dateTexts::confromOnlyDate);
    convert(plan.publishTime, dateTexts::confromOnlyMD);
}

std::string spanLine(const RentPlanningModel& plan) {
    return "出租时间：" + plan.startTime.value_or("") + "至" + plan.endTime.value_or("");
}

std::string idleLine(const RentPlanningModel& plan) { return "闲置时长：" + plan.days.value_or("") + "天"; }

std::string viewersLine(const RentPlanningModel& plan) {
    const std::string count = plan.carIntentionCount.value_or("");
    // A count of "0", an empty count or one that does not read as a number gives an empty line, so
    // the row can hide it.
    return Extensions::intValue(count) > 0 ? count + "人浏览过车辆" : std::string();
}

}  // namespace mulan::rentplan
