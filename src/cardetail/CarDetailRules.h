#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"

namespace mulan {
struct UserModel;
}

// The rules of the car detail screens, apart from any view: texts made from the car record, the information items,
// row heights, the rent decision and the placing of pills.
namespace mulan::CarDetailRules {

// ---- Auto-accept terms ----

// "仅工作日" for "1", "仅周末" for "2", "不限" otherwise.
std::string useDays(const std::optional<std::string>& orderLimitTime);
// The shortest and longest term, both in seconds: "S-L天" in whole days when the shortest is a day or more, else
// "1小时-L天".
std::string rentTerm(const std::optional<std::string>& shortest, const std::optional<std::string>& longest);
// The auto-accept tag's explanation: the car's own text followed by the use days, the rental terms of the
// auto-accept configuration answer and the owner's hours ("08:00-21:00-08:00-21:00"); nothing when the answer has
// no longest term.
std::optional<std::string> autoAcceptText(const std::optional<std::string>& ownText, const CarDetailModel& terms,
                                          const std::string& hours);

// ---- Information items ----

struct InfoItem {
    std::string des;  // caption
    std::string pic;  // icon name
};
// Gearbox, displacement, year, mileage, fuel (when known), seats, then each piece of equipment in a fixed order.
// A code past its table reads "不限"; a fuel code past its table gives no item.
std::vector<InfoItem> carConfigItems(const CarDetailModel& car);
// Height of the information grid for n items: a line of 50 points per four items after the first line, plus 70.
double infoGridHeight(std::size_t items);

// ---- Comments ----

// Whether the more-comments row shows: fewer comments shown than loaded, and more than one loaded.
bool showsMoreCommentsRow(std::size_t shown, std::size_t loaded);

// ---- Rent decision ----

// What the rent button of a car shows and whether it acts.
struct RentButton {
    std::string title;
    bool acts = false;
};
RentButton rentButton(const CarDetailModel& car);

enum class RentStep {
    NotForRent,       // a paused or offline car: only a tip (RentButton's title)
    Login,            // no token
    RenterDocuments,  // renter not authenticated, or authentication failed
    StatePage,        // authentication in review
    OwnCar,           // the alert "您不可以租用自己的车哦！"
    LicenceSoon,      // the alert about a licence that expires soon
    LicenceExpired,   // the alert about an expired licence
    Order,            // the order screen
};
// The decision for a user (nothing when no one is signed in) and a car. `checkToken` is the login step; the
// owner's phone is compared, never shown.
RentStep rentDecision(const std::optional<UserModel>& user, const CarDetailModel& car, bool checkToken = true);

// The renter's authentication-state page: the web host's address, the page and the user's id escaped as a query
// value.
std::string renterStatePageAddress(const std::string& webHost, const std::optional<std::string>& userId);

// ---- Name and tag row ----

struct TagEntry {
    std::string name;
    std::string desc;
};
// The services whose flag is exactly "1", in the row's order.
std::vector<TagEntry> tagEntries(const CarDetailModel& car);
// "自动" for 2, "手动" for 3, "不限" otherwise.
std::string gearboxText(const std::optional<std::string>& transmission);

// ---- Pills ----

struct PillLayout {
    std::vector<double> x, y;  // the top left of each pill, in order
    int lines = 0;             // line breaks taken
};
// Lays pills of `widths` left to right from (left, top), `gap` apart, starting a new line at `left`, `lineStep`
// lower, where a pill's right edge would pass `rightLimit`.
PillLayout placePills(const std::vector<double>& widths, double left, double top, double gap, double lineStep,
                      double rightLimit);
// Height of a comment's label area: 0 without labels, else (lines + 1) × 30 + 15.
double labelAreaHeight(std::size_t labels, int lines);

// ---- Counts ----

// A count text after a change, as "%d", never below 0.
std::string countAfter(const std::optional<std::string>& count, int change);

// ---- Owner row ----

// "租客评价(n)", or "暂无评价" for a count of 0 or none.
std::string commentCountText(const std::string& count);

// ---- Head pictures ----

// The built-in picture to show for a head picture path: the named one for a "default_head…" name the client
// has, "login_head_portrait" for any other "default_head…"; nothing for a path to load from the web host.
std::optional<std::string> builtInHeadPicture(const std::optional<std::string>& headPic,
                                              const std::function<bool(const std::string&)>& hasImage);

}  // namespace mulan::CarDetailRules
