/*
 * Turns the car, user and configuration records into the texts, icons, heights and decisions the
 * car detail screens show, without touching any view. Codes arrive as optional strings and are
 * read as integers through codeOf. The lookup tables are local statics, so each code's caption
 * depends on its entry's position in its table.
 */
#include "cardetail/CarDetailRules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <sstream>

#include "Services/Models/UserModels.h"
#include "Utils/Extensions.h"
#include "Utils/Money.h"
#include "rules/WebPageRules.h"

namespace mulan::CarDetailRules {

namespace {

constexpr long long kDayCarDetailRules = 86400;

int codeOf(const std::optional<std::string>& text) { return text ? Extensions::intValue(*text) : 0; }
bool present_CarDetailRules(const std::optional<std::string>& text) { return text && !text->empty(); }

// Entry code − 1 of the table for a present_CarDetailRules code of at least 2, else the first entry; past the table, the first.
template <std::size_t N>
std::string captionFrom(const std::array<const char*, N>& table, const std::optional<std::string>& code) {
    // Example with kGearbox: "2" gives index 1, "自动档"; "1", "0" and "4" (index 3, past the three
    // entries) all give "不限".
    const int value = present_CarDetailRules(code) ? codeOf(code) : 0;
    if (value < 2 || static_cast<std::size_t>(value - 1) >= N) return table[0];
    return table[static_cast<std::size_t>(value - 1)];
}

}  // namespace

std::string useDays(const std::optional<std::string>& orderLimitTime) {
    switch (codeOf(orderLimitTime)) {
        case 1: return "仅工作日";
        case 2: return "仅周末";
        default: return "不限";
    }
}

std::string rentTerm(const std::optional<std::string>& shortest, const std::optional<std::string>& longest) {
    const long long s = codeOf(shortest), l = codeOf(longest);
    char text[64];
    // Example: a shortest of 172800 and a longest of 604800 give "2-7天", while a shortest of 3600
    // gives "1小时-7天". Both divisions truncate, so 100000 seconds reads as 1 day.
    if (s >= kDayCarDetailRules) {
        std::snprintf(text, sizeof text, "%lld-%lld天", s / kDayCarDetailRules, l / kDayCarDetailRules);
    } else {
        std::snprintf(text, sizeof text, "1小时-%lld天", l / kDayCarDetailRules);
    }
    return text;
}

std::optional<std::string> autoAcceptText(const std::optional<std::string>& ownText, const CarDetailModel& terms,
                                          const std::string& hours) {
    // Only the terms record decides whether any text exists; a missing own text just leaves the
    // block starting with the blank lines.
    if (!terms.longestRentalTime) return std::nullopt;
    return ownText.value_or("") + "\n\n用车时间：" + useDays(terms.orderLimitTime) + "\n最短/最长租期：" +
           rentTerm(terms.shortestRentalTime, terms.longestRentalTime) + "\n取还车时间：" + hours;
}

std::vector<InfoItem> carConfigItems(const CarDetailModel& car) {
    static constexpr std::array<const char*, 3> kGearbox{"不限", "自动档", "手动档"};
    static constexpr std::array<const char*, 6> kEmissions{"不限", "1.6L及以下", "1.6L~2.0L", "2.0L~2.5L", "2.5L~3.0L",
                                                           "3.0L及以上"};
    static constexpr std::array<const char*, 9> kMileage{"不限", "低于2万公里", "2-4万公里", "4-6万公里", "6-9万公里",
                                                         "9-12万公里", "12-15万公里", "15-20万公里", "超过20万公里"};
    static constexpr std::array<const char*, 7> kFuel{"不限", "90号汽油", "92-93号汽油", "95-97号汽油", "98号汽油",
                                                      "柴油", "插电"};
    static constexpr std::array<const char*, 6> kSeats{"不限", "2人", "4人", "5人", "7人", "7+人"};
    struct Equipment {
        const char* code;
        const char* des;
        const char* pic;
    };
    static constexpr Equipment kEquipment[] = {
        {"1", "导航仪", "cardetail_gps"},   {"4", "可外接mp3", "cardetail_mp3"}, {"5", "usb接口", "usb"},
        {"7", "行车落锁", "lock"},          {"3", "行车记录仪", "video"},        {"2", "倒车雷达", "radar"},
        {"6", "儿童座椅", "children"},      {"8", "车窗防夹", "window"},         {"9", "定速巡航", "speed"},
        {"10", "自动泊车", "parking"},      {"11", "天窗", "sky_window"},        {"12", "真皮座椅", "chair"}};

    std::vector<InfoItem> items;
    const std::string gearbox = captionFrom(kGearbox, car.transmission);
    // The icon follows the caption, so only code 2 picks the automatic icon; every other code,
    // unknown ones included, shows the manual one.
    items.push_back({gearbox, gearbox == "自动档" ? "cardetail_AT" : "cardetail_mt"});
    items.push_back({captionFrom(kEmissions, car.carEmissions), "cardetail_displacement"});
    items.push_back({present_CarDetailRules(car.year) ? *car.year + "年" : "不限", "cardetailcar_time"});
    items.push_back({captionFrom(kMileage, car.mileage), "cardetail_mileage"});
    const int fuel = present_CarDetailRules(car.gasolineNum) ? codeOf(car.gasolineNum) : 0;
    // Unlike captionFrom, the fuel code indexes the table directly: codes 1 to 6 pick an entry,
    // while 0, negatives and 7 or more add no item.
    if (fuel >= 1 && static_cast<std::size_t>(fuel) < kFuel.size()) {
        items.push_back({kFuel[static_cast<std::size_t>(fuel)], "cardetail_gasolineNum"});
    }
    items.push_back({captionFrom(kSeats, car.number), "cardetail_people"});
    // Equipment comes out in kEquipment's order, not the string's. Each code must equal a
    // comma-separated part exactly, so " 2" with a space matches nothing, and a code repeated in
    // the string adds one item.
    if (present_CarDetailRules(car.carConfig)) {
        std::vector<std::string> parts;
        std::stringstream in(*car.carConfig);
        for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
        for (const auto& equipment : kEquipment) {
            if (std::find(parts.begin(), parts.end(), equipment.code) != parts.end()) {
                items.push_back({equipment.des, equipment.pic});
            }
        }
    }
    return items;
}

double infoGridHeight(std::size_t items) {
    // The first line of up to four items is inside the 70: 4 items give 70, 5 give 120 and 9 give
    // 170, and 0 items also give 70.
    const long lines = items == 0 ? 0 : static_cast<long>(items - 1) / 4;
    return static_cast<double>(lines) * 50 + 70;
}

bool showsMoreCommentsRow(std::size_t shown, std::size_t loaded) { return shown < loaded && loaded > 1; }

RentButton rentButton(const CarDetailModel& car) {
    // The platform state must be exactly "1"; an absent state counts as offline, and this is
    // checked before the owner's pause.
    if (car.paltformState.value_or("") != "1") return {"平台下线", false};
    if (car.state.value_or("") == "1") return {"暂不出租", false};
    return {"立即租用", true};
}

RentStep rentDecision(const std::optional<UserModel>& user, const CarDetailModel& car, bool checkToken) {
    // The order of the checks sets the priority: an unavailable car wins over login, and login
    // wins over authentication. The own-car and licence alerts reach only a renter with tenant
    // code 4.
    if (!rentButton(car).acts) return RentStep::NotForRent;
    if (checkToken && (!user || !user->token || user->token->empty())) return RentStep::Login;
    const int tenant = user ? codeOf(user->tenantType) : 0;
    if (tenant == 0 || tenant == 3) return RentStep::RenterDocuments;
    if (tenant != 4) return RentStep::StatePage;
    // User is dereferenced below only with tenant 4, which needs a user, since a missing user
    // gives tenant 0.
    const auto& ownerPhone = car.baseUser ? car.baseUser->phone : std::nullopt;
    if (user->phone && ownerPhone && *user->phone == *ownerPhone) return RentStep::OwnCar;
    // Any licence state other than 1 or 2, an absent one included, lets the order go ahead.
    switch (codeOf(user->driverLicenseState)) {
        case 1: return RentStep::LicenceSoon;
        case 2: return RentStep::LicenceExpired;
        default: return RentStep::Order;
    }
}

std::string renterStatePageAddress(const std::string& webHost, const std::optional<std::string>& userId) {
    return renterStatePage("https://" + webHost, userId);
}

std::vector<TagEntry> tagEntries(const CarDetailModel& car) {
    // Each flag is paired with its tag through the flag's address, so this array's order is the
    // row's order; a missing description gives an empty desc.
    const std::pair<const mapping::Text*, TagEntry> services[] = {
        {&car.isZeroBrokerage, {"0手续费", car.brokerageInfo.value_or("")}},
        {&car.isDeductible, {"不计免赔", car.deductibleInfo.value_or("")}},
        {&car.isCarDoor, {"送车上门", car.carDoorInfo.value_or("")}},
        {&car.isAutoReceived, {"自动接单", car.autoReceivedDesc.value_or("")}},
        {&car.isResponse, {"100%响应", car.responseInfo.value_or("")}},
        {&car.isConvenient, {"便捷取车", car.convenientAddress.value_or("")}},
        {&car.isCarPromotion, {"满车日打折", car.carPromotionDesc.value_or("")}}};
    std::vector<TagEntry> entries;
    for (const auto& [flag, entry] : services) {
        if (flag->value_or("") == "1") entries.push_back(entry);
    }
    return entries;
}

std::string gearboxText(const std::optional<std::string>& transmission) {
    switch (codeOf(transmission)) {
        case 2: return "自动";
        case 3: return "手动";
        default: return "不限";
    }
}

PillLayout placePills(const std::vector<double>& widths, double left, double top, double gap, double lineStep,
                      double rightLimit) {
    PillLayout layout;
    double x = left, y = top;
    for (double width : widths) {
        if (x + width > rightLimit) {
            x = left;
            ++layout.lines;
            y = top + lineStep * layout.lines;
        }
        layout.x.push_back(x);
        layout.y.push_back(y);
        // The next x is cut to a whole number toward zero, so 10 + 50.6 + 8 gives 68 and fractions
        // never accumulate.
        x = static_cast<double>(static_cast<long long>(x + width + gap));
    }
    return layout;
}

// Lines counts breaks, so a single line of pills gives 1 × 30 + 15 = 45 and two lines give 75.
double labelAreaHeight(std::size_t labels, int lines) { return labels == 0 ? 0 : (lines + 1) * 30.0 + 15; }

std::string countAfter(const std::optional<std::string>& count, int change) {
    // Example: a count of "3" with a change of −5 gives "0"; an absent count starts from 0.
    return std::to_string(std::max(0, codeOf(count) + change));
}

// A count not known ("--", its answer failed) reads "租客评价(--)", never "暂无评价".
std::string commentCountText(const std::string& count) {
    // The placeholder is compared before parsing. Otherwise "12" gives "租客评价(12)" and "0" gives
    // "暂无评价".
    if (count == money::kUnreadable) return "租客评价(" + count + ")";
    const int value = Extensions::intValue(count);
    return value == 0 ? "暂无评价" : "租客评价(" + std::to_string(value) + ")";
}

std::optional<std::string> builtInHeadPicture(const std::optional<std::string>& headPic,
                                              const std::function<bool(const std::string&)>& hasImage) {
    // Only names starting with "default_head" are built in; any other path, or none at all, gives
    // nothing.
    if (!headPic || !headPic->starts_with("default_head")) return std::nullopt;
    static const std::regex kName("default_head[A-Za-z0-9_]*");
    // The whole name must be letters, digits and underscores, and only then is hasImage asked.
    // "default_head.png" fails the pattern and falls back to "login_head_portrait".
    if (std::regex_match(*headPic, kName) && hasImage(*headPic)) return *headPic;
    return std::string("login_head_portrait");
}

}  // namespace mulan::CarDetailRules
