#pragma once

// The rules of the home screen that need no view: row and header heights, the bar's fade, the footer's height,
// the city grid, city names, the position the home requests send, and which floating entries a user gets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/CityModel.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"

namespace mulan {

struct GlobalModel;

namespace home {

// The layout a template's row uses: "B" and "C" by name, any other name "A".
enum class TemplateLayout { A, B, C };
TemplateLayout layoutOf(const HomeTemplateModel& templateModel);

// The height of a template's block of tiles at screen width w: "A" w × 0.5 − 1, "B" w ÷ 1.52 × 0.5, "C" by size
// ("a" w ÷ 1.76, "b" two thirds of that, "c" half, "d" and any other size a third).
double blockHeight(const HomeTemplateModel& templateModel, double w);
// The row's height: its block and 2 points above it.
double rowHeight(const HomeTemplateModel& templateModel, double w);

// The banner carousel's height at screen width w, and the header's with or without the ticker under it.
double bannerHeight(double w);
double headerHeight(double w, bool withTicker);
constexpr double kTickerHeight = 55;

// The bar over the list at vertical offset y: hidden above the top (nothing), else its background's alpha.
std::optional<double> barAlpha(double y);

// The footer's height: one row of w ÷ 4 + 20 per car, 50 per section header and 50 for the counting line under
// the recently viewed cars.
double footerHeight(double w, std::size_t recommended, std::size_t history);
double carRowHeight(double w);

// `items` in consecutive rows of n, the last holding the remainder; n or fewer items (none too) make one row.
template <class T>
std::vector<std::vector<T>> convertArray(const std::vector<T>& items, std::size_t n) {
    if (items.size() <= n || n == 0) return {items};
    std::vector<std::vector<T>> rows;
    for (std::size_t i = 0; i < items.size(); i += n) {
        rows.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(i),
                          items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), i + n)));
    }
    return rows;
}

// The city grid's height for its rows on a screen h high: 64 a row, at most the screen below the bar (then it
// scrolls).
double cityGridHeight(std::size_t rows, double h);
bool cityGridScrolls(std::size_t rows, double h);

// A city's name without one trailing "市".
std::string withoutCitySuffix(const std::string& name);
// The located city's name from reverse geocoding: the city, or the province when the city is empty.
std::string locatedCityName(const std::string& city, const std::string& province);

// The position a home request sends: the device's when the phone was located in the selected city, else the
// selected city's centre. With `needsDeviceLongitude`, an empty device longitude also falls back to the centre.
struct RequestPosition {
    mapping::Text latitude;
    mapping::Text longitude;
};
RequestPosition requestPosition(const GlobalModel& global, bool needsDeviceLongitude = false);

// "1" for an authenticated owner, "0" for anyone else.
std::string sceneLoginType(const UserModel& user);
// Whether any scene of the templates is one-key rent (action "9").
bool offersAKeyRent(const std::vector<HomeTemplateModel>& templates);
// The quick-receive button: an authenticated owner in a city with one-key rent.
bool showsQuickReceive(const std::vector<HomeTemplateModel>& templates, const UserModel& user);
// The rent-plan entry: an authenticated owner (type 2) or a renter whose state is 4 or more (type 1); nothing for
// anyone else.
std::optional<int> rentPlanEntryType(const UserModel& user);
// The whole-number value of a text as the phone reads it: leading blanks and digits with a sign, else 0.
long integerValue(const mapping::Text& text);

// A push message as the home screen routes it: the type and parameter of the notification's own message, each
// taken from the application's last message when the notification lacks it, and the banner the notification
// carries (it replaces the global one).
struct PushTarget {
    std::int64_t type = 0;
    std::optional<std::string> paramId;
    std::optional<BannerModel> banner;
};
PushTarget readPushTarget(const nlohmann::json& message, const nlohmann::json& lastMessage);

// The screen a push type opens, or refreshes when one of its kind is on the stack; nothing for 400 and unknown
// types.
enum class PushScreen {
    OwnerResponseList,  // 1
    OrderOwnerList,     // 100
    OrderList,          // 200
    Wallet,             // 300
    Coupons,            // 301
    OwnerCars,          // 500
    CarDetail,          // 501, the car of the parameter
    CarManageDetail,    // 502, the car of the parameter
    OwnerCarLicence,    // 503, the owner's documents of the parameter's car
    OwnerCarImages,     // 504, the car of the parameter
    Messages,           // 600
    WebPage,            // 700, the banner's page
    RenterDocuments,    // 800
    DepositExemption,   // 801
    OwnerIdentity,      // 802, the owner's documents of the parameter's car
    MyNeeds,            // 900
    AllNeeds,           // 901
};
std::optional<PushScreen> pushScreenFor(std::int64_t type);

}  // namespace home
}  // namespace mulan
