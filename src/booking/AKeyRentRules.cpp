/*
 * Stateless functions that take the clock, the conditions and the texts as parameters, so the
 * screens can call them without sharing any state. The form uses giveBack for its return wheel and
 * returnNotAfterPickUp before handing on. The screen runs check with the phone's location state.
 * The rest turn server texts into display texts, paging steps and picture names.
 */
#include "booking/AKeyRentRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "Utils/DateTexts.h"
#include "Utils/JXTimeInterval.h"

namespace mulan::AKeyRentRules {

namespace {
// Seconds in an hour and in a day.
constexpr double kHourAKeyRent = 3600, kDayAKeyRent = 86400;

// A missing text counts as empty, so every check below treats an absent value and "" alike.
std::string textOf(const mapping::Text& text) { return text.value_or(""); }
}  // namespace

RentTimeRule::Wheel giveBack(double now, std::optional<double> chosenPickUp, std::optional<double> chosenReturn) {
    // The minimum is now, rounded up by minutesToNextQuarter, plus two hours. With
    // minutesToNextQuarter(now) at 5, the minimum is now + 300 + 7200 seconds.
    const double minimum = now + RentTimeRule::minutesToNextQuarter(now) * 60.0 + 2 * kHourAKeyRent;
    if (chosenReturn) return {minimum, *chosenReturn};
    // A chosen pick-up P starts the wheel at P + 86400. With nothing chosen, it starts at minimum
    // + 172800. The start may fall below the minimum when P is early.
    return {minimum, chosenPickUp ? *chosenPickUp + kDayAKeyRent : minimum + 2 * kDayAKeyRent};
}

bool returnNotAfterPickUp(const CustomSearchModel& conditions) {
    const auto pickUp = JXTimeInterval::confromNSString(textOf(conditions.byCarTime));
    const auto giveBack = JXTimeInterval::confromNSString(textOf(conditions.backCarTime));
    // Equal times count as not after. If either text fails to parse, this returns false and lets
    // the pair through.
    return pickUp && giveBack && *giveBack <= *pickUp;
}

// The first failing check wins. With both times empty, only "请选择取车时间" comes back.
std::optional<Refusal> check(const CustomSearchModel& conditions, double now, bool phoneLocated) {
    if (textOf(conditions.byCarTime).empty()) return Refusal{Refusal::Kind::Tip, "请选择取车时间"};
    if (textOf(conditions.backCarTime).empty()) return Refusal{Refusal::Kind::Tip, "请选择还车时间"};
    if (returnNotAfterPickUp(conditions)) return Refusal{Refusal::Kind::Alert, "还车时间必须大于取车时间"};
    const auto pickUp = JXTimeInterval::confromNSString(textOf(conditions.byCarTime));
    // A pick-up that fails to parse skips this check. The comparison is in seconds, the same unit
    // as now.
    if (pickUp && static_cast<double>(*pickUp) < now) return Refusal{Refusal::Kind::Tip, "取车时间必须晚于当前时间"};
    // A blank address passes only when phoneLocated is true.
    if (textOf(conditions.address).empty() && !phoneLocated) return Refusal{Refusal::Kind::Tip, "请选择取车位置"};
    return std::nullopt;
}

Position searchPosition(const CustomSearchModel& conditions, const std::map<std::string, std::string>& located,
                        const std::optional<CityModel>& city) {
    // A picked longitude wins even when the latitude is absent, which gives an empty latitude.
    if (conditions.userLongitude) return {*conditions.userLongitude, textOf(conditions.userLatitude)};
    auto at = [&](const char* key) {
        auto it = located.find(key);
        return it == located.end() ? std::string() : it->second;
    };
    // Only the longitude decides whether the phone's position is used, so a filled longitude with
    // an empty latitude is still sent. With neither a located position nor a city, both fields
    // come back empty.
    if (at("longitude").empty()) {
        if (!city) return {};
        return {textOf(city->longitude), textOf(city->latitude)};
    }
    return {at("longitude"), at("latitude")};
}

std::optional<std::int64_t> milliseconds(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    // from_chars accepts a leading minus but rejects a plus or whitespace. The stop check rejects
    // trailing text such as "12a". Overflow reports an error, which also gives none.
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string cardTimeLeft(std::int64_t left) {
    if (left <= 0) return "00分00秒";
    // The value is capped at INT32_MAX before narrowing, so huge values do not wrap into
    // negatives.
    return dateTexts::confromTime(static_cast<std::int32_t>(std::min<std::int64_t>(left, INT32_MAX)));
}

std::string elapsed(int seconds) {
    char text[16];
    // For example, 125 becomes "02:05". Minutes do not wrap at 60, so 3600 becomes "60:00".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// With 20 rows there may be more, and the next page is 3. With 15 rows there are no more. With 0
// rows there are no more, and nextPage gives 1.
bool hasMorePages(std::size_t rows) { return rows > 0 && rows % kOwnerPageSize == 0; }
int nextPage(std::size_t rows) { return static_cast<int>(rows / kOwnerPageSize) + 1; }

std::optional<std::string> stateImage(const std::optional<std::string>& state) {
    static const char* const kImages[] = {"akey_wait", "akey_wait_select", "akey_selecte_othercar",
                                          "akey_selecte_car", "akey_giveup"};
    // Only a single character from '1' to '5' is accepted. "1" maps to akey_wait and "5" to
    // akey_giveup, by the offset from '1'.
    if (!state || state->size() != 1 || (*state)[0] < '1' || (*state)[0] > '5') return std::nullopt;
    return std::string(kImages[(*state)[0] - '1']);
}

}  // namespace mulan::AKeyRentRules
