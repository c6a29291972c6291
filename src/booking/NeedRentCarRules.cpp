/*
 * Computes, without any view, the texts, heights and choices behind the car-need screens. Row
 * texts come from a NeedRentCarModel's optional string fields: needText turns an absent field into
 * "", and isSet reads flag fields as integers. Row heights add textLayout measurements to fixed
 * block sizes, so a change to a cell's layout needs the matching constant here. The publish form's
 * pickers take their bounds from earliestMoment and latestMoment, and checkPublish returns the
 * first rule the form breaks. Every function is free, and no state is shared between calls.
 */
#include "booking/NeedRentCarRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Services/Requests/RequestCatalog.h"
#include "Utils/DateTexts.h"
#include "Utils/Extensions.h"
#include "Utils/RentTimeRule.h"
#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "platform/base/Utf16.h"
#include "search/NearbyRules.h"

namespace mulan::needs {

namespace {

// Beijing time is UTC+8. The offset is added to epoch seconds before the time of day is taken from
// them.
constexpr long long kNeedBeijingOffset = 8 * 3600;
constexpr double kAllNeedsCardTop = 87, kAllNeedsWithButton = 183, kAllNeedsWithoutButton = 123;
constexpr double kMyNeedCarBlock = 121;

// Only a one-character code from "1" to "3" picks a text, at the index code minus '1'. "2" gives
// texts[1], while an absent code, "", "0" or "12" give "".
const char* needCodeText(const std::optional<std::string>& code, const char* const (&texts)[3]) {
    if (!code || code->size() != 1 || (*code)[0] < '1' || (*code)[0] > '3') return "";
    return texts[(*code)[0] - '1'];
}

std::string needText(const std::optional<std::string>& text) { return text.value_or(""); }

// Milliseconds of a server time text, when it holds a number.
std::optional<std::int64_t> needMilliseconds(const std::optional<std::string>& text) {
    // An empty text would make from_chars fail anyway; the early return just skips the call.
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first non-digit, so "12abc" yields 12. Only text that does not begin
    // with a number, or that overflows int64_t, gives nullopt.
    if (error != std::errc() || end == first) return std::nullopt;
    return value;
}

// The hour and minute of a moment in Beijing time.
int needMinuteOfDay(double moment) {
    const auto local = static_cast<long long>(std::floor(moment)) + kNeedBeijingOffset;
    // The double modulo keeps moments before the epoch within 0..86399. For example, local -60
    // becomes 86340, which is minute 1439.
    const long long within = ((local % 86400) + 86400) % 86400;
    return static_cast<int>(within / 60);
}

// The models text sits beside the "车辆要求：" caption. Its width is therefore the screen, less 20,
// less the caption's measured width at size 14.
double needModelsWidth(double width) { return width - 20 - textLayout::calculateTextWidth("车辆要求：", 14, 20); }

}  // namespace

// An absent flag is false without parsing. Any present text that Extensions::intValue reads as
// non-zero counts as set.
bool isSet(const std::optional<std::string>& flag) { return flag && Extensions::intValue(*flag) != 0; }

std::string gearboxText(const std::optional<std::string>& transmission) {
    static const char* const kTexts[3] = {"车辆要求：变速箱不限，", "车辆要求：自动档，", "车辆要求：手动档，"};
    return needCodeText(transmission, kTexts);
}

std::string seatText(const std::optional<std::string>& number) {
    static const char* const kTexts[3] = {"座位数不限", "5座或以下", "6座或以上"};
    return needCodeText(number, kTexts);
}

std::string demandLine(const NeedRentCarModel& need) { return gearboxText(need.transmission) + seatText(need.number); }

// The days text is appended exactly as the server sent it. Only the floating-time flag adds the ±2
// hour note before "共".
std::string daysLine(const NeedRentCarModel& need) {
    return std::string(isSet(need.isFloatTime) ? "(取还车时间在±2小时内)    共" : "共") + needText(need.days);
}

std::string timeLine(const NeedRentCarModel& need) {
    return "用车时间：" + needText(need.startTime) + "至" + needText(need.endTime);
}

std::vector<CarBrandModel> categoriesOf(const NeedRentCarModel& need) {
    if (!need.categoryList) return {};
    // A list that fails to parse gives an empty vector, just as an absent one does. Lines and
    // heights therefore treat a malformed list as having no categories.
    return CarBrandModel::listFromJson(*need.categoryList).value_or(std::vector<CarBrandModel>{});
}

std::vector<CarModel> recommendCarsOf(const NeedRentCarModel& need) {
    if (!need.recommendCars) return {};
    return CarModel::listFromJson(*need.recommendCars).value_or(std::vector<CarModel>{});
}

std::string modelsLine(const NeedRentCarModel& need) {
    const auto categories = categoriesOf(need);
    if (categories.empty()) return "";
    std::string line;
    // No comma goes before the first name. Two categories "A" and "B" give "A,B 或同类型车辆优先", and a
    // category without cateName adds an empty name between commas.
    for (std::size_t i = 0; i < categories.size(); ++i) line += (i ? "," : "") + needText(categories[i].cateName);
    return line + " 或同类型车辆优先";
}

// The model is taken by value, so the caller's copy keeps its raw millisecond texts. A time that
// does not parse as a number is left unchanged.
NeedRentCarModel shownNeed(NeedRentCarModel need) {
    if (auto start = needMilliseconds(need.startTime)) need.startTime = dateTexts::confromOnlyMonthAndDay(*start);
    if (auto end = needMilliseconds(need.endTime)) need.endTime = dateTexts::confromOnlyMonthAndDay(*end);
    if (auto published = needMilliseconds(need.publishTime)) need.publishTime = dateTexts::confromDate(*published);
    return need;
}

std::string createdLine(const NeedRentCarModel& need) { return "创建于" + needText(need.publishTime); }

bool isBundledHead(const std::optional<std::string>& headpic) {
    return headpic && headpic->starts_with("default_head");
}

// This is integer division by kPageSize: 10 rows give 1, while 7 rows give 0, which ends paging.
int pageTotal(std::size_t rows) { return static_cast<int>(rows / kPageSize); }

// Later checks override earlier ones. A need that is recommended again shows "再次推荐", but if it is
// also expired or matching, the passed badge replaces the recommended badge and the button is
// hidden. On the user's own need the button is hidden and the badge is kept.
RecommendControls recommendControls(const NeedRentCarModel& need, const std::string& userId) {
    RecommendControls controls;
    if (isSet(need.isRecommend)) {
        controls.buttonShown = false;
        controls.badge = "allNeedRentPlanList_isRecommend";
        if (isSet(need.isRecommendAgain)) {
            controls.buttonShown = true;
            controls.buttonTitle = "再次推荐";
        }
    }
    if (isSet(need.isExpired) || isSet(need.isMatching)) {
        controls.buttonShown = false;
        controls.badge = "allNeedRentPlanList_isPassed";
    }
    // An empty userId never matches, so a viewer without an id never has the button hidden for
    // ownership.
    if (!userId.empty() && need.userId == userId) controls.buttonShown = false;
    return controls;
}

std::string countText(const NeedRentCarModel& need) {
    const int counts = Extensions::intValue(needText(need.counts));
    // An absent or non-numeric count reads as 0 and shows nothing; "3" gives "3人推荐".
    return counts == 0 ? std::string() : std::to_string(counts) + "人推荐";
}

double allNeedsRowHeight(const NeedRentCarModel& need, const std::string& userId, double width) {
    // Worked example: with a content height of 40 and no categories, the row is 40+87+183=310 with
    // the button, or 40+87+123=250 without it.
    double height = textLayout::calculateTextHeight(needText(need.content), width - 20, 14) + kAllNeedsCardTop;
    height += recommendControls(need, userId).buttonShown ? kAllNeedsWithButton : kAllNeedsWithoutButton;
    if (!categoriesOf(need).empty()) {
        height += textLayout::calculateTextHeight(modelsLine(need), needModelsWidth(width), 14) + 5;
    }
    return height;
}

void applyRecommendation(NeedRentCarModel& need, const std::vector<CarModel>& offered, const std::string& chosenCarId) {
    // The count is incremented from its parsed value, so "2" becomes "3" and an absent count
    // becomes "1".
    need.counts = std::to_string(Extensions::intValue(needText(need.counts)) + 1);
    need.isRecommend = "1";
    bool another = false;
    // With exactly one offered car, or with none, isRecommendAgain ends as "0". Otherwise it is
    // "1" when some car other than the chosen one has a state other than 1.
    if (offered.size() != 1) {
        another = std::any_of(offered.begin(), offered.end(), [&](const CarModel& car) {
            return carStateOf(car) != 1 && needText(car.id) != chosenCarId;
        });
    }
    need.isRecommendAgain = another ? "1" : "0";
}

bool isNotAnOwner(const nlohmann::json& data) {
    if (!data.is_object() || !data.contains("codeState")) return false;
    const auto& code = data["codeState"];
    // 201 is accepted as either a number or a numeric string. Data without codeState, or of any
    // other type, is not treated as "not an owner".
    if (code.is_number()) return code.get<double>() == 201;
    return code.is_string() && Extensions::intValue(code.get<std::string>()) == 201;
}

std::string renterPage(const std::string& webHost, const std::string& userId) {
    // Only the user id is percent-encoded; webHost is used exactly as given.
    return webHost + "/activities/tenantInfo/index.html?userId=" + request::encodeQueryValue(userId);
}

std::string jobPage(const std::string& webHost, const std::string& userId) {
    return webHost + "/activities/jobCertification/approve.html?userId=" + request::encodeQueryValue(userId);
}

int carStateOf(const CarModel& car) { return Extensions::intValue(needText(car.state)); }

PickerVerdict pickerVerdict(int state) {
    // The order of the checks matters. State 1 is inert with the repeat warning, and state 2 is
    // refused. States 0 and below hand back, 3 and 5 confirm with the paused text, and 4 confirms
    // with the unavailable text. State 6 and above confirm with an empty message.
    if (state == 1) return {PickerAnswer::Inert, kRepeatWarning};
    if (state == 2) return {PickerAnswer::Refuse, "您的车辆在此期间有订单，租客无法再次租用。"};
    if (state < 3) return {PickerAnswer::HandBack, ""};
    if (state == 3 || state == 5) return {PickerAnswer::Confirm, "您的车辆设置了暂不出租，推荐后将自动设为可租，确定推荐吗？"};
    if (state == 4) return {PickerAnswer::Confirm, "您的车辆此时段为不可租，推荐后将自动设为可租，确定推荐吗？"};
    return {PickerAnswer::Confirm, ""};
}

double myNeedCentreBottom(const NeedRentCarModel& need, double width) {
    // Worked example: content 30 high with no categories gives 12+30+12=54, plus a strip of 111,
    // plus 40, so the centre block ends at 205.
    const double content = textLayout::calculateTextHeight(needText(need.content), width - 20, 15);
    const double centreTop = 12 + content + 12;
    double strip = 96 + 15;
    if (!categoriesOf(need).empty()) {
        strip = 101 + textLayout::calculateTextHeight(modelsLine(need), needModelsWidth(width), 14) + 12;
    }
    return centreTop + strip + 40;
}

double myNeedRowHeight(const NeedRentCarModel& need, double width) {
    const auto cars = recommendCarsOf(need).size();
    // Each recommended car adds a 121-high block, and 8 more closes the row. Two cars on a 205
    // centre give 205+242+8=455.
    return myNeedCentreBottom(need, width) + kMyNeedCarBlock * static_cast<double>(cars) + 8;
}

void markCarSeen(NeedRentCarModel& need, std::size_t carIndex) {
    // An absent list, an index past its end, or an entry that is not an object leaves the need
    // unchanged. The JSON is edited in place, so a later recommendCarsOf sees "isRed" as "0".
    if (!need.recommendCars || carIndex >= need.recommendCars->size()) return;
    auto& car = (*need.recommendCars)[carIndex];
    if (car.is_object()) car["isRed"] = "0";
}

double earliestMoment(double now) {
    const int minutes = needMinuteOfDay(now);
    // This subtracts the Beijing hour and minute from now plus two days. At 14:35:20 Beijing time,
    // minutes is 875, so 14 hours and 35 minutes are removed, giving 00:00:20 two days later.
    return now + kEarliestAhead - (minutes / 60) * 3600.0 - (minutes % 60) * 60.0;
}

double latestMoment(double now) { return now + kLatestAhead; }

PickerMoments pickUpMoments(double now, std::optional<double> pickUp) {
    PickerMoments moments{earliestMoment(now), latestMoment(now), 0};
    // Without a previous pick-up, the picker starts two days ahead, moved on by
    // RentTimeRule::minutesToNextQuarter(now) minutes.
    moments.initial = pickUp ? *pickUp : now + 2 * 86400.0 + RentTimeRule::minutesToNextQuarter(now) * 60.0;
    return moments;
}

PickerMoments returnMoments(double now, std::optional<double> pickUp, std::optional<double> backCar) {
    // Once a pick-up is chosen, the return cannot be earlier than one hour after it. The initial
    // value prefers the earlier return, then pick-up plus an hour, then the default start plus an
    // hour.
    PickerMoments moments{pickUp ? *pickUp + 3600 : earliestMoment(now), latestMoment(now), 0};
    if (backCar) {
        moments.initial = *backCar;
    } else if (pickUp) {
        moments.initial = *pickUp + 3600;
    } else {
        moments.initial = now + 2 * 86400.0 + 3600 + RentTimeRule::minutesToNextQuarter(now) * 60.0;
    }
    return moments;
}

// Only the minimum is enforced; a moment past the maximum passes through unchanged.
double pickedMoment(double parsed, double minimum) { return parsed < minimum ? minimum : parsed; }

std::optional<Refusal> checkPublish(const PublishForm& form) {
    // A non-positive span is checked before the empty-time check, so it raises an alert even when
    // a time text is empty. A span of 1800 s passes this check and is caught below as a tip.
    if (form.byCarDate && form.backCarDate && *form.backCarDate - *form.byCarDate <= 0) {
        return Refusal{true, "还车时间必须大于取车时间"};
    }
    if (form.startTime.empty() || form.endTime.empty()) return Refusal{false, "请选择取还车日期"};
    if (form.byCarDate && form.backCarDate && *form.backCarDate - *form.byCarDate < 3600) {
        return Refusal{false, "取还车时间间隔不可以少于1小时"};
    }
    std::string bare = form.content;
    // Only spaces are removed, so content made only of newlines or tabs counts as non-empty.
    bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
    if (bare.empty()) return Refusal{false, "说点什么吧"};
    if (form.address.empty()) return Refusal{false, "请选择取车位置"};
    // The limit counts UTF-16 units of the untrimmed content, spaces included.
    if (utf16::length(form.content) > 200) return Refusal{false, "内容太多啦，不可以超过200个字符"};
    return std::nullopt;
}

std::optional<double> keyboardOffset(double boxBottom, double offset, double keyboardHeight, double screenHeight) {
    // The box's bottom on screen is boxBottom minus offset. When that, plus the keyboard, stays
    // within the screen less the bar, nothing scrolls; otherwise the offset is the keyboard height
    // less the bar, whatever the box's position.
    if (boxBottom - offset + keyboardHeight <= screenHeight - style::kBarHeight) return std::nullopt;
    return keyboardHeight - style::kBarHeight;
}

std::string cityOfPlace(const std::string& city, const std::string& province) {
    // The province stands in only when the city text is empty.
    return nearby::cityWithoutShi(city.empty() ? province : city);
}

std::string joinIds(const std::vector<std::string>& ids) {
    std::string joined;
    // The comma test looks at the joined text, not at the position. {"", "5"} therefore gives "5"
    // with no leading comma.
    for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

bool flagOf(const nlohmann::json& data, const char* key) {
    if (!data.is_object() || !data.contains(key)) return false;
    const auto& value = data[key];
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (!value.is_string()) return false;
    const std::string text = value.get<std::string>();
    if (text.empty()) return false;
    // Only the first letter is checked, so "yes" and "True" are true. Any other text falls to
    // Extensions::intValue.
    const char first = text[0];
    return first == 't' || first == 'T' || first == 'y' || first == 'Y' || Extensions::intValue(text) != 0;
}

std::vector<PromptItem> promptItems(bool isHaveHeadPic, bool isZmxyUser, bool isOccupationUser) {
    std::vector<PromptItem> items;
    // Each present part adds nothing, so a complete profile gives an empty list.
    if (!isHaveHeadPic) items.push_back({kHeadItem, "optimizeInfoTipsView_avatarLogo"});
    if (!isZmxyUser) items.push_back({kCreditItem, "optimizeInfoTipsView_zhimaLogo"});
    if (!isOccupationUser) items.push_back({kJobItem, "optimizeInfoTipsView_jobLogo"});
    return items;
}

// Three items give 175+150=325.
double promptBoxHeight(std::size_t items) { return 175 + 50 * static_cast<double>(items); }

}  // namespace mulan::needs
