/*
 * Stateless rules for the home screen. They cover heights derived from the screen width or height,
 * the bar alpha from the scroll offset, the city name without its suffix, the request position,
 * role-based offers, and the screen a push action type opens. Each function reads only its
 * arguments.
 */
#include "home/HomeRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Services/Models/Mapping.h"
#include "Services/Singleton/GlobalModel.h"

namespace mulan::home {

namespace {
const std::string kCitySuffix = "市";

std::string textOf(const mapping::Text& text) { return text.value_or(""); }
}  // namespace

TemplateLayout layoutOf(const HomeTemplateModel& templateModel) {
    const std::string name = textOf(templateModel.templateName);
    if (name == "B") return TemplateLayout::B;
    if (name == "C") return TemplateLayout::C;
    // Any other name, including an absent one, falls back to layout A.
    return TemplateLayout::A;
}

double blockHeight(const HomeTemplateModel& templateModel, double w) {
    switch (layoutOf(templateModel)) {
        case TemplateLayout::A:
            return w * 0.5 - 1;
        case TemplateLayout::B:
            return w / 1.52 * 0.5;
        case TemplateLayout::C:
            break;
    }
    const std::string size = textOf(templateModel.templateSize);
    if (size == "a") return w / 1.76;
    if (size == "b") return w / 1.76 * 2 / 3;
    if (size == "c") return w / 1.76 * 0.5;
    return w / 1.76 / 3;
}

double rowHeight(const HomeTemplateModel& templateModel, double w) { return blockHeight(templateModel, w) + 2; }

double bannerHeight(double w) { return w / 1.82; }

double headerHeight(double w, bool withTicker) { return bannerHeight(w) + (withTicker ? kTickerHeight : 0); }

// Negative offsets give no alpha. From 0 the alpha grows as y/300 and stops at 0.6 from y = 180.
std::optional<double> barAlpha(double y) {
    if (y < 0) return std::nullopt;
    return std::min(y / 300, 0.6);
}

double carRowHeight(double w) { return w * 0.25 + 20; }

// With w = 320 a car row is 100, so 3 recommended and 2 history give 300 + 50 + 200 + 50 + 50 =
// 650. The recommended header counts even with zero rows.
double footerHeight(double w, std::size_t recommended, std::size_t history) {
    constexpr double kSectionHeader = 50, kCountingLine = 50;
    double height = static_cast<double>(recommended) * carRowHeight(w) + kSectionHeader;
    if (history > 0) height += static_cast<double>(history) * carRowHeight(w) + kSectionHeader + kCountingLine;
    return height;
}

double cityGridHeight(std::size_t rows, double h) {
    return cityGridScrolls(rows, h) ? h - 64 : static_cast<double>(rows) * 64;
}

// Rows are 64 high; the grid scrolls once they pass the height less 64. With h = 568, 7 rows give
// 448, while 8 rows (512 > 504) are held at 504.
bool cityGridScrolls(std::size_t rows, double h) { return static_cast<double>(rows) * 64 > h - 64; }

// Compares bytes of the UTF-8 text and drops only one trailing suffix, so a name that is just the
// suffix becomes empty.
std::string withoutCitySuffix(const std::string& name) {
    if (name.size() >= kCitySuffix.size() &&
        name.compare(name.size() - kCitySuffix.size(), kCitySuffix.size(), kCitySuffix) == 0) {
        return name.substr(0, name.size() - kCitySuffix.size());
    }
    return name;
}

std::string locatedCityName(const std::string& city, const std::string& province) {
    return withoutCitySuffix(city.empty() ? province : city);
}

RequestPosition requestPosition(const GlobalModel& global, bool needsDeviceLongitude) {
    auto located = [&](const char* key) -> mapping::Text {
        auto it = global.currentLocation.find(key);
        return it == global.currentLocation.end() ? std::nullopt : mapping::Text(it->second);
    };
    const mapping::Text selectedName = global.selectedCity ? global.selectedCity->dicName : std::nullopt;
    // The device position is used only when the located city name exists and equals the selected
    // city's name. With no selected city the names never match.
    bool useDevice = global.locationCityName.has_value() && global.locationCityName == selectedName;
    // A caller needing the device longitude falls back to the selected city when that longitude is
    // missing or empty.
    if (needsDeviceLongitude && located("longitude").value_or("").empty()) useDevice = false;
    if (useDevice) return {located("latitude"), located("longitude")};
    if (!global.selectedCity) return {};
    return {global.selectedCity->latitude, global.selectedCity->longitude};
}

std::string sceneLoginType(const UserModel& user) { return user.carownerState() == AuthState::Authenticated ? "1" : "0"; }

// True when any template has a scene whose actionId is "9". Templates without scenes don't count.
bool offersAKeyRent(const std::vector<HomeTemplateModel>& templates) {
    return std::any_of(templates.begin(), templates.end(), [](const HomeTemplateModel& t) {
        const auto& scenes = t.tIndexScenes;
        return scenes && std::any_of(scenes->begin(), scenes->end(),
                                     [](const HomeScenesModel& s) { return s.actionId == "9"; });
    });
}

bool showsQuickReceive(const std::vector<HomeTemplateModel>& templates, const UserModel& user) {
    return user.carownerState() == AuthState::Authenticated && offersAKeyRent(templates);
}

// An authenticated owner gets 2 whatever tenantType is. Otherwise 4 or more gives 1, and absent or
// non-numeric text, read as 0, gives none.
std::optional<int> rentPlanEntryType(const UserModel& user) {
    if (user.carownerState() == AuthState::Authenticated) return 2;
    if (integerValue(user.tenantType) >= 4) return 1;
    return std::nullopt;
}

// Uses strtol in base 10: leading spaces are skipped, reading stops at the first non-digit ("12ab"
// is 12), no digits give 0, and out-of-range values clamp to long's limits.
long integerValue(const mapping::Text& text) {
    if (!text) return 0;
    return std::strtol(text->c_str(), nullptr, 10);
}

PushTarget readPushTarget(const nlohmann::json& message, const nlohmann::json& lastMessage) {
    // Each field comes from the message when it is an object holding that key, and from the last
    // message otherwise. The banner comes only from the message.
    auto field = [&](const char* key) {
        return message.is_object() && message.contains(key) ? mapping::textAt(message, key) : mapping::textAt(lastMessage, key);
    };
    PushTarget target;
    target.type = mapping::leadingInteger(field("actionType").value_or(""));
    target.paramId = field("paramId");
    if (message.is_object() && message.contains("banner")) target.banner = BannerModel::fromJson(message["banner"]);
    return target;
}

std::optional<PushScreen> pushScreenFor(std::int64_t type) {
    switch (type) {
        case 1: return PushScreen::OwnerResponseList;
        case 100: return PushScreen::OrderOwnerList;
        case 200: return PushScreen::OrderList;
        case 300: return PushScreen::Wallet;
        case 301: return PushScreen::Coupons;
        case 500: return PushScreen::OwnerCars;
        case 501: return PushScreen::CarDetail;
        case 502: return PushScreen::CarManageDetail;
        case 503: return PushScreen::OwnerCarLicence;
        case 504: return PushScreen::OwnerCarImages;
        case 600: return PushScreen::Messages;
        case 700: return PushScreen::WebPage;
        case 800: return PushScreen::RenterDocuments;
        case 801: return PushScreen::DepositExemption;
        case 802: return PushScreen::OwnerIdentity;
        case 900: return PushScreen::MyNeeds;
        case 901: return PushScreen::AllNeeds;
        // Action types not listed open no screen.
        default: return std::nullopt;
    }
}

}  // namespace mulan::home
