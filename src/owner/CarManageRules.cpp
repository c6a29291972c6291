/*
 * Contains pure helpers that turn the car record's optional string fields into display text, star
 * counts, prices and checks. Nothing in them touches views. The local number helper reads an
 * optional string as an int and gives 0 when it is absent, so an absent field behaves like "0"
 * wherever number is used.
 */
#include "owner/CarManageRules.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Services/Models/CarModels.h"
#include "Utils/Extensions.h"

namespace mulan {

namespace {
int number(const std::optional<std::string>& text) { return text ? Extensions::intValue(*text) : 0; }
}  // namespace

namespace carmanage {

long stars(const std::optional<std::string>& userrate) {
    // Worked example: a rate of 20 gives 1 star and 21 gives 2. Any value of 81 or more gives 5.
    const int rate = number(userrate);
    if (rate <= 0) return 0;
    if (rate <= 20) return 1;
    if (rate <= 40) return 2;
    if (rate <= 60) return 3;
    if (rate <= 80) return 4;
    return 5;
}

// Only an absent value becomes "0"; an empty string is returned as it is.
std::string count(const std::optional<std::string>& value) { return value ? *value : std::string("0"); }

// Comparing an empty optional with "3" is false, so a missing state offers nothing.
bool offersViolations(const std::optional<std::string>& carState) { return carState == "3"; }

bool showsPromptDot(const std::optional<std::string>& isPrompt) { return isPrompt == "1"; }

std::optional<std::string> offlineReason(const std::optional<std::string>& reason) {
    if (Extensions::isEmpty(reason)) return std::nullopt;
    return "平台下线原因：" + *reason;
}

std::vector<std::string> rentSettingTitles(const CarDetailModel& car) {
    std::vector<std::string> titles{"出租价格", "交车地点", "送车上门", "自动接单", "计划出租", "接单语音提醒", "优惠设置"};
    // With the long-rent row the list has eight entries; otherwise it has seven.
    if (!Extensions::isEmpty(car.isShowLongRent) && car.isShowLongRent != "0") titles.emplace_back("长租设置");
    return titles;
}

std::string switchDetail(const std::optional<std::string>& flag) { return number(flag) != 0 ? "已开启" : "已关闭"; }

std::string rentSettingValue(std::string_view title, const CarDetailModel& car) {
    if (title == "出租价格") {
        // An empty price or "0" shows nothing, instead of "0元/天".
        return !Extensions::isEmpty(car.money) && car.money != "0" ? *car.money + "元/天" : std::string();
    }
    if (title == "交车地点") return car.address.value_or("");
    if (title == "送车上门") return switchDetail(car.isCarDoor);
    if (title == "自动接单") return switchDetail(car.isAutoReceived);
    if (title == "接单语音提醒") return switchDetail(car.isVoiceToOrder);
    // Checks isLongRent first; longRentState matters only when isLongRent is neither "0" nor "1".
    // With no longRentPrice this reads just "元/月".
    if (title == "长租设置") {
        if (car.isLongRent == "0") return "未申请";
        if (car.isLongRent == "1") return "已申请";
        if (car.longRentState == "0") return "已关闭";
        return car.longRentPrice.value_or("") + "元/月";
    }
    // Rows such as "计划出租" and "优惠设置", and any unknown title, show no value.
    return {};
}

void takePublishedPlan(CarDetailModel& car, const nlohmann::json& data) {
    // The state becomes "0" even when data is not an object. Dates or time that are missing or of
    // the wrong JSON type leave the old values untouched.
    car.state = "0";
    if (!data.is_object()) return;
    if (auto dates = data.find("notRentDate"); dates != data.end() && dates->is_array()) car.notRentDate = *dates;
    if (auto time = data.find("notRentTime"); time != data.end() && time->is_string()) {
        car.notRentTime = time->get<std::string>();
    }
}

}  // namespace carmanage

namespace carprice {

int initialHoliday(const std::optional<std::string>& holidayMoney, int suggested) {
    const int stored = number(holidayMoney);
    // Worked example: with suggested 101 and nothing stored, 151.5 truncates to 151.
    return stored > 0 ? stored : static_cast<int>(suggested * 1.5);
}

std::optional<int> matchedMultiplier(int holiday, int daily) {
    // The comparison is done in doubles, so an odd daily price never matches 1.5×. For daily 101,
    // no integer equals 151.5.
    const double h = holiday, d = daily;
    if (h == d * 1.5) return 0;
    if (h == d * 2) return 1;
    if (h == d * 4) return 2;
    return std::nullopt;
}

std::string multiplied(int daily, int multiplier) {
    if (multiplier == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", daily * 1.5);  // the C library rounds halves to even
        return text;
    }
    // Multiplier 1 gives 2× and any other non-zero value gives 4×. For example, daily 100 with
    // multiplier 2 gives "400".
    return std::to_string(daily * (multiplier == 1 ? 2 : 4));
}

std::string monthlyEstimate(int daily) {
    char text[32];
    // Worked example: daily 100 gives 100 × 0.8 × 30 = 2400, so "2400".
    std::snprintf(text, sizeof text, "%0.f", daily * 0.8 * 30);
    return text;
}

std::string holidayError(int holiday, int daily) {
    return holiday < daily ? "* 节日价需大于或等于平日价" + std::to_string(daily) + "元/天" : std::string();
}

bool canSave(std::string_view daily, std::string_view holiday, int realMin, int realMax) {
    // Empty text is rejected before parsing. Worked example: daily "200" with holiday "150" fails
    // because h < d.
    if (daily.empty() || holiday.empty()) return false;
    const int d = Extensions::intValue(daily), h = Extensions::intValue(holiday);
    return d >= realMin && d <= realMax && h >= d;
}

}  // namespace carprice

namespace autoaccept {

const std::array<Choice, 3>& dayChoices() {
    static const std::array<Choice, 3> choices{{{"不限", 0}, {"仅工作日", 1}, {"仅周末", 2}}};
    return choices;
}

const std::array<Choice, 5>& gapChoices() {
    static const std::array<Choice, 5> choices{
        {{"无间隔", 0}, {"30分钟", 1800}, {"1小时", 3600}, {"1小时30分钟", 5400}, {"2小时", 7200}}};
    return choices;
}

// Any code other than 1 or 2 allows 20 days.
int maximumDays(int dayCode) { return dayCode == 1 ? 5 : dayCode == 2 ? 2 : 20; }

std::string dayText(int dayCode) { return dayCode == 1 ? "仅工作日" : dayCode == 2 ? "仅周末" : "不限"; }

std::string gapText(int seconds) {
    for (const auto& choice : gapChoices()) {
        // Zero never matches here, so both 0 and any gap not in the list fall through to "无间隔".
        if (choice.value == seconds && seconds != 0) return std::string(choice.text);
    }
    return "无间隔";
}

std::string rangeText(int shortest, int longest) {
    // Worked example: (0, 20) gives "1小时-20天" and (2, 5) gives "2-5天".
    if (shortest == 0) return "1小时-" + std::to_string(longest) + "天";
    return std::to_string(shortest) + "-" + std::to_string(longest) + "天";
}

int roundedDays(double value) {
    char text[32];
    // Rounds by formatting and then parsing the text back; 2.5 becomes "2".
    std::snprintf(text, sizeof text, "%.0f", value);
    return Extensions::intValue(text);
}

std::optional<Settings> loaded(const CarDetailModel& record) {
    if (!record.longestRentalTime) return std::nullopt;
    Settings settings;
    settings.on = number(record.isAutoReceived) != 0;
    settings.dayCode = number(record.orderLimitTime);
    // Seconds are converted to whole days by integer division, so 129600 seconds (1.5 days) loads
    // as 1.
    settings.shortest = number(record.shortestRentalTime) / 86400;
    settings.longest = number(record.longestRentalTime) / 86400;
    settings.gap = number(record.orderIntervalTime);
    return settings;
}

bool differs(const Settings& screen, const CarDetailModel& record) {
    if (number(record.isAutoReceived) != (screen.on ? 1 : 0)) return true;
    if (number(record.shortestRentalTime) / 86400 != screen.shortest) return true;
    // An absent longest time or gap in the record is not compared. An absent shortest time or day
    // code reads as 0 and is compared.
    if (record.longestRentalTime && number(record.longestRentalTime) / 86400 != screen.longest) return true;
    if (record.orderIntervalTime && number(record.orderIntervalTime) != screen.gap) return true;
    return number(record.orderLimitTime) != screen.dayCode;
}

}  // namespace autoaccept

}  // namespace mulan
