/*
 * Holds the rules of the owner's car screens as functions over the service's text codes: badges,
 * row buttons, overlays, row targets, wizard steps, code names, picker tables, plate handling and
 * the save checks. Missing codes are read as an empty string by valueOr, or as 0 by codeValue.
 * CarListPaging carries the only mutable state: restart, answered, loadMore and failed are called
 * around each page load. The tables are function-local statics built once on first use.
 */
#include "owner/OwnerCarRules.h"

#include <algorithm>
#include <cctype>

#include "Services/Models/CarModels.h"
#include "Utils/Extensions.h"
#include "Utils/Utf16.h"
#include "platform/net/HttpEngine.h"

namespace mulan::ownercars {

using Extensions::intValue;
using Extensions::isEmpty;
using Extensions::trimmingWhiteSpace;

namespace {

std::string valueOr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// The integer of a code text; missing or non-numeric counts as 0.
int codeValue(const std::optional<std::string>& code) { return code ? intValue(*code) : 0; }

// Accepts only one-character codes from '1' up, with '1' naming row 0. For the gearbox, "2" is
// "自动档", while "4" (index 3) and "10" (two characters) give nothing.
std::optional<std::string> tableName(const std::optional<std::string>& code, const std::vector<std::string>& names) {
    if (!code || code->size() != 1 || (*code)[0] < '1') return std::nullopt;
    const auto index = static_cast<std::size_t>((*code)[0] - '1');
    return index < names.size() ? std::optional(names[index]) : std::nullopt;
}

}  // namespace

// Examples: a missing or non-numeric code counts as 0 and gives "manager_check_02", as does 1.
// Codes 3 and below 0 give "". Codes 2 and 8 give "manager_check_03". Codes 4–7 and 9 upward give
// "manager_check_01".
std::string badgeImage(const std::optional<std::string>& carState) {
    const int state = codeValue(carState);
    if (state < 0 || state == 3) return "";
    if (state <= 1) return "manager_check_02";
    if (state == 2 || state == 8) return "manager_check_03";
    return "manager_check_01";
}

std::array<RowButton, 2> rowButtons(const CarManageModel& car) {
    const bool listed = car.carState == "3";
    std::array<RowButton, 2> buttons;
    buttons[0] = listed ? RowButton{"租期设置", "notRentDateAction:"} : RowButton{"车辆信息", "baseDataAction:"};
    // The second button's selector is bindJXBotAction: in every case; only its title changes, and
    // an active device overrides either title.
    buttons[1] = RowButton{listed ? "激活JXBot" : "JXBot地址", "bindJXBotAction:"};
    if (deviceIsActive(car)) buttons[1].title = "JXBot数据";
    return buttons;
}

std::optional<std::string> overlayText(const CarManageModel& car) {
    // A car taken off the platform shows that text even if it is also paused; any other pair of
    // states shows nothing.
    if (car.paltformState == "0") return "平台下线";
    if (car.paltformState == "1" && car.state == "1") return "暂不出租";
    return std::nullopt;
}

bool hasInsurance(const CarManageModel& car) { return car.hasInsurance == "1"; }

RowTarget rowTarget(const std::optional<std::string>& carState) {
    // A missing code becomes "" and, like "3" or any unknown code, leads to car management.
    const std::string state = valueOr(carState);
    return state == "0" || state == "1" || state == "2" || state == "4" ? RowTarget::AddCarWizard
                                                                        : RowTarget::CarManagement;
}

bool deviceIsActive(const CarManageModel& car) { return car.obdState == "2"; }

std::string insurancePageUrl(std::string_view mobileWebHost, std::string_view insuranceOrderId,
                             std::string_view token) {
    // Both the order id and the token are percent-escaped; the host is inserted as given.
    return "https://" + std::string(mobileWebHost) + "/insurance/el-order.html?orderId=" +
           platform::HttpEngine::percentEscape(insuranceOrderId) + "&token=" + platform::HttpEngine::percentEscape(token);
}

// total is rows / 10 from the last answer, so it is 1 only for pages of 10–19 rows. Example: 10
// rows → next page; 7 or 25 rows → nothing. The page is advanced before the load, and failed()
// undoes that.
std::optional<int> CarListPaging::loadMore() {
    if (total != 1) return std::nullopt;
    return ++currentPage;
}

void CarListPaging::failed() {
    // Page 1 never drops below 1.
    if (currentPage > 1) --currentPage;
}

AddCarStep stepFor(const CarDetailModel& car) {
    const std::string state = valueOr(car.carState);
    // A base-information state of "0" forces the first step whatever the car's state.
    if (car.carBaseInfoState == "0" || state == "0") return AddCarStep::BaseInfo;
    if (state == "1") return AddCarStep::MoreInfo;
    if (state == "2") return AddCarStep::ReviewInProgress;
    // State "4" without an audit reason returns the owner to the second step instead of the
    // not-passed step.
    if (state == "4") return isEmpty(car.preAuditReasonDesc) ? AddCarStep::MoreInfo : AddCarStep::ReviewNotPassed;
    return AddCarStep::None;
}

int indicatorStep(AddCarStep step) {
    switch (step) {
        case AddCarStep::BaseInfo: return 1;
        case AddCarStep::MoreInfo: return 2;
        case AddCarStep::ReviewInProgress:
        // Both review steps share indicator step 3.
        case AddCarStep::ReviewNotPassed: return 3;
        case AddCarStep::None: break;
    }
    return 0;
}

std::optional<std::string> helpEvent(const std::optional<std::string>& carState) {
    const std::string state = valueOr(carState);
    if (state == "0") return "OwnerCertification_CarBaseInfo_HelpClick";
    if (state == "1") return "OwnerCertification_OtherInfo_helpClick";
    if (state == "2") return "OwnerCertification_Check_HelpClick";
    return std::nullopt;
}

std::optional<std::string> gearboxName(const std::optional<std::string>& code) {
    // The code is one more than the row: "1" is "不限", "2" is automatic, "3" is manual.
    static const std::vector<std::string> names{"不限", "自动档", "手动档"};
    return tableName(code, names);
}

std::optional<std::string> emissionsName(const std::optional<std::string>& code) {
    static const std::vector<std::string> names{"不限", "1.6L及以下", "1.6L~2.0L", "2.0L~2.5L", "2.5L~3.0L", "3.0L及以上"};
    return tableName(code, names);
}

std::optional<std::string> seatName(const std::optional<std::string>& code) {
    static const std::vector<std::string> names{"不限", "2人", "4人", "5人", "7人", "7+人"};
    return tableName(code, names);
}

// Example: 2024 gives "2024" down to "2006", 19 entries; a year before 2006 still gives "2006"
// alone.
std::vector<std::string> registrationYears(int currentYear) {
    std::vector<std::string> years;
    for (int year = std::max(currentYear, 2006); year >= 2006; --year) years.push_back(std::to_string(year));
    return years;
}

long registrationYearRow(const std::vector<std::string>& years, long remembered) {
    if (years.empty()) return 0;
    // A value of 1000 or more is read as a year. Example: 2020 in a list starting at 2024 is row
    // 4, while 1999 is row 0. Smaller values are clamped, so −3 becomes 0 and 50 becomes the last
    // row.
    if (remembered >= 1000) {
        const auto found = std::find(years.begin(), years.end(), std::to_string(remembered));
        return found == years.end() ? 0 : static_cast<long>(found - years.begin());
    }
    return std::clamp(remembered, 0L, static_cast<long>(years.size()) - 1);
}

const std::vector<std::string>& gearboxRows() {
    static const std::vector<std::string> rows{"自动档", "手动档"};
    return rows;
}

const std::vector<std::string>& emissionsRows() {
    static const std::vector<std::string> rows{"1.6L及以下", "1.6L~2.0L", "2.0L~2.5L", "2.5L~3.0L", "3.0L及以上"};
    return rows;
}

// The picker omits "不限", so a row maps to code row + 2. Row 0 gives "2" ("自动档"), and every other
// row gives "3".
std::string gearboxCode(std::size_t row) { return row == 0 ? "2" : "3"; }
// Example: row 0 "1.6L及以下" gives "2", which emissionsName maps back to "1.6L及以下".
std::string emissionsCode(std::size_t row) { return std::to_string(row + 2); }

const std::vector<std::string>& plateProvinces() {
    static const std::vector<std::string> provinces{"粤", "京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘",
                                                    "皖", "鲁", "新", "苏", "浙", "赣", "鄂", "桂", "甘", "晋", "蒙",
                                                    "陕", "吉", "闽", "贵", "青", "藏", "川", "宁", "琼"};
    return provinces;
}

const std::vector<std::string>& plateLetters() {
    static const std::vector<std::string> letters = [] {
        std::vector<std::string> all;
        for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
        return all;
    }();
    return letters;
}

PlateParts splitPlate(const std::optional<std::string>& plateNum) {
    // The service writes listed cars' plates with a separator after the prefix ("京A·3K721"); the form has none.
    std::string plate = valueOr(plateNum);
    // Every "·" is removed, whatever its position.
    for (auto at = plate.find("·"); at != std::string::npos; at = plate.find("·")) plate.erase(at, std::string("·").size());
    // Lengths are counted in UTF-16 units, so a province character counts as one. Example:
    // "京A·3K721" splits into "京A" and "3K721".
    if (utf16::length(plate) < 2) return {std::string(kDefaultPlatePrefix), plate, false};
    return {utf16::prefix(plate, 2), utf16::substring(plate, 2), true};
}

bool acceptsPlateText(std::string_view replacement) {
    // ASCII letters and digits only. An empty replacement, as when deleting, passes because all_of
    // over nothing is true.
    return std::all_of(replacement.begin(), replacement.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string upperPlate(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // Only ASCII letters are changed; other characters pass through unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Checks run in order and the first failure is returned.
std::optional<SaveProblem> checkBeforeSave(const CarDetailModel& car, std::string_view typedPlate) {
    if (isEmpty(car.plateNum)) return SaveProblem{"请输入车牌号", 0};
    // The trimmed typed text must be exactly 5 UTF-16 units long, whatever the stored plate is.
    if (utf16::length(trimmingWhiteSpace(typedPlate)) != 5) return SaveProblem{"车牌号不正确", std::nullopt};
    if (isEmpty(car.year)) return SaveProblem{"请设置注册年份", 1};
    if (!car.tCarCategory || isEmpty(car.tCarCategory->id)) return SaveProblem{"请设置品牌型号", 2};
    // The code must be above 1 and in the table, so "不限" ("1") is rejected. Only "2" and "3" pass
    // for the gearbox, and "2" to "6" for the displacement.
    if (codeValue(car.transmission) <= 1 || !gearboxName(car.transmission)) return SaveProblem{"请设置变速箱", 3};
    if (codeValue(car.carEmissions) <= 1 || !emissionsName(car.carEmissions)) return SaveProblem{"请设置排量", 4};
    return std::nullopt;
}

// Compares the optional itself, so a missing state never locks the fields.
bool fieldsLocked(const std::optional<std::string>& carState) { return carState == "2" || carState == "3"; }

}  // namespace mulan::ownercars
