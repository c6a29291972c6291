/*
 * Serves the car detail screen: the full car, its comments page, its rent terms, and the click,
 * favourite and like actions. `carAnswer` builds the car from the catalogue entry. It turns the
 * entry's day offsets into dates counted from today's Beijing day and overlays the counts and
 * flags kept in `CarDetailState`. The route then adds the car's order spans to that answer.
 * `CarDetailState` is stored in the sandbox state under "carDetail". It is shared by the read
 * routes (counts, `hasLiked`) and the write routes (`click`, `countFavourite`, `like`), so a
 * favourite or like shows up in the next detail answer.
 */
#include "mulan-sandbox/CarDetailRoutes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/PriceRoutes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FavouriteCars.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr std::size_t kLargestCommentPage = 50;

// `from_chars` leaves `value` at 0 when no digits lead the text, so "" or "abc" gives 0, and
// "12abc" gives 12.
long long carDetailInt(const std::string& text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "yyyy-MM-dd" of a day number (days since 1970-01-01).
std::string dayText(long long days) {
    // Shifting by 719468 counts days from 0000-03-01, so each year runs March to February and the
    // leap day falls last. Example: day 0 gives era 4, doe 135080, yoe 369, doy 306, mp 10, so d
    // 1, m 1, y 369+1600+1, which is "1970-01-01".
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, m, d);
    return text;
}

// The favourite and like counts, likes and clicks, kept in the sandbox's state.
class CarDetailState : public KeptStore<CarDetailState> {
public:
    // One more or one fewer user holds the car as a favourite.
    void countFavourite(const std::string& carId, bool favourite) {
        // Every mutator holds the guard from `changing()` across its edit, so the kept store is
        // involved in each change.
        const auto writeBack = changing();
        // The change may go below zero, for example after removals of a favourite counted only in
        // the catalogue's base; `counted` clamps the shown total.
        collected_[carId] += favourite ? 1 : -1;
    }
    bool hasLiked(const std::string& userId, const std::string& carId) const {
        return likes_.count({userId, carId}) != 0;
    }
    // True for the user's first like of the car.
    bool like(const std::string& userId, const std::string& carId) {
        const auto writeBack = changing();
        // A repeated like of the same user and car fails the set insert, so `liked_` grows at most
        // once per pair.
        if (!likes_.insert({userId, carId}).second) return false;
        ++liked_[carId];
        return true;
    }
    long long click(const std::string& carId) {
        const auto writeBack = changing();
        return ++clicks_[carId];
    }
    // A count of the catalogue with everyone's changes, never below 0.
    std::string collectTimes(const std::string& carId, const std::string& base) const { return counted(collected_, carId, base); }
    std::string praiseTimes(const std::string& carId, const std::string& base) const { return counted(liked_, carId, base); }

private:
    // Adds this sandbox's change to the catalogue's text count. Example: base "3" and change −5
    // give "0"; a missing base reads as 0.
    std::string counted(const std::map<std::string, long long>& changes, const std::string& carId,
                        const std::string& base) const {
        auto it = changes.find(carId);
        return std::to_string(std::max(0LL, carDetailInt(base) + (it == changes.end() ? 0 : it->second)));
    }

    std::set<std::pair<std::string, std::string>> likes_;
    std::map<std::string, long long> collected_, liked_, clicks_;

public:
    // Serialises the four stores for the sandbox state. Keys missing from kept data leave their
    // members at their defaults.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CarDetailState, likes_, collected_, liked_, clicks_)
};

// Always answers success. A missing owner account leaves "baseUser" an empty object instead of
// failing the call.
json carAnswer(const CarCatalogue::Entry& entry, const Accounts& accounts, const CarDetailState& state,
               const FavouriteCars& favourites, const ApiCall& call) {
    json car = entry.record();
    // Offsets in the entry are days after today, so the dates move with the call's time. Offset 2
    // on Beijing day N becomes dayText(N+2).
    const long long today = beijingDay(call.now);
    json notRent = json::array();
    for (int offset : entry.notRentDays) notRent.push_back(dayText(today + offset));
    car["notRentDate"] = std::move(notRent);
    json occupied = json::array();
    for (const auto& day : entry.occupyDays) {
        // Each span of an occupied day becomes its own entry, with the date repeated.
        for (const auto& span : day.time) occupied.push_back({{"date", dayText(today + day.day)}, {"time", span}});
    }
    car["occupyTime"] = std::move(occupied);
    json owner = json::object();
    if (auto ownerId = accounts.userIdForPhone(entry.ownerPhone)) {
        const json record = accounts.userRecord(*ownerId);
        for (const char* key : {"id", "phone", "userName", "headPic"}) owner[key] = record.value(key, "");
    }
    car["baseUser"] = std::move(owner);
    car["collectTimes"] = state.collectTimes(entry.id, entry.field("collectTimes"));
    car["praiseTimes"] = state.praiseTimes(entry.id, entry.field("praiseTimes"));
    const bool signedIn = call.userId.has_value();
    // The `&&` binds before `?:`, and it short-circuits, so `*call.userId` is read only for a
    // signed-in caller.
    car["isCollect"] = signedIn && favourites.contains(*call.userId, entry.id) ? "1" : "0";
    car["isPraise"] = signedIn && state.hasLiked(*call.userId, entry.id) ? "1" : "0";
    car["isLongRent"] = call.param("isLongRent") == "1" ? "1" : "0";
    return envelope::success({{"car", std::move(car)},
                              {"shareInfo", entry.shareInfo.is_null() ? json::object() : entry.shareInfo},
                              {"byCarPeriod", entry.field("byCarPeriod")},
                              {"backCarPeriod", entry.field("backCarPeriod")}});
}

json commentPage(const CarCatalogue& catalogue, const ApiCall& call) {
    // The page size is capped at 50 comments. A page request that `call.page` rejects fails the
    // whole call.
    const auto page = call.page({.largestSize = kLargestCommentPage});
    if (!page) return envelope::failure(envelope::kBadParameter, "参数错误");
    auto comments = catalogue.comments(call.param("id"));
    // Sorts on the "createTime" text, which puts fixed-width "yyyy-MM-dd HH:mm" times newest
    // first. The stable sort keeps the file order among equal times.
    std::stable_sort(comments.begin(), comments.end(), [](const json& a, const json& b) {
        return a.value("createTime", "") > b.value("createTime", "");
    });
    double sum = 0;
    for (const auto& comment : comments) {
        const std::string score = comment.value("comprehensiveScore", "0");
        // A score text that does not parse adds 0 but still counts in the average's divisor.
        sum += std::strtod(score.c_str(), nullptr);
    }
    std::string average = "0";
    if (!comments.empty()) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(1);
        // Fixed with one decimal: scores 4.5, 5 and 4 give 13.5/3, which is "4.5".
        text << sum / static_cast<double>(comments.size());
        average = text.str();
    }
    json list = json::array();
    // Both the count and the average cover every comment of the car, while only the requested
    // page's slice is sent.
    for (std::size_t i = page->first(); i < comments.size() && i < page->first() + page->size; ++i) {
        json comment = comments[i];
        comment.erase("carId");
        list.push_back(std::move(comment));
    }
    return envelope::success({{"listComment", std::move(list)},
                              {"commentCount", std::to_string(comments.size())},
                              {"comprehensiveScoreAvg", average}});
}

}  // namespace

void registerCarDetailRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                             std::shared_ptr<FavouriteCars> favourites, std::shared_ptr<OrderStore> orders,
                             SandboxState& sandboxState) {
    // Created per registration and kept under "carDetail", so the counts come back with the
    // sandbox state.
    auto state = std::make_shared<CarDetailState>();
    state->keepIn(sandboxState, "carDetail");

    api.handle(clientPath("NWCarManage", "carDetaiRequestWithCarId:"),
               [&catalogue, &accounts, state, favourites, orders](const ApiCall& call) {
        const auto* entry = catalogue.find(call.param("carId"));
        if (!entry) return envelope::failure(envelope::kBadParameter, "车辆不存在");
        json answer = carAnswer(*entry, accounts, *state, *favourites, call);
        if (answer.value("code", "") == envelope::kSuccess && answer["data"].contains("car")) {
            // Adds the spans of the car's orders to the car, using the call's time.
            showBookings(answer["data"]["car"], *entry, *orders, call.now);
        }
        return answer;
    }, Api::Access::Public);

    // The renter reads the terms as listed; the owner reads his own, with the switch and the gap between orders.
    api.handle(clientPath("NWCarManage", "getAutoConnectConfig:"), [&catalogue, &accounts](const ApiCall& call) {
        // An owner asking about their own car gets their saved terms. Anyone else falls through to
        // the listed ones.
        if (auto own = ownAutoAcceptTerms(call, accounts, catalogue)) return envelope::success({{"car", *own}});
        const auto* entry = catalogue.find(call.param("id"));
        if (!entry) return envelope::failure(envelope::kBadParameter, "车辆不存在");
        json terms = json::object();
        for (const char* key : {"shortestRentalTime", "longestRentalTime", "orderLimitTime"}) {
            terms[key] = entry->field(key);
        }
        return envelope::success({{"car", withinAutoAcceptLimits(std::move(terms))}});
    }, Api::Access::Public);

    api.handle(clientPath("NWCarComment", "startRequestWithCarId:"),
               [&catalogue](const ApiCall& call) { return commentPage(catalogue, call); }, Api::Access::Public);

    api.handle(clientPath("NWCarManage", "statisticalClickCarDetail:"), [&catalogue, state](const ApiCall& call) {
        const std::string carId = call.param("carId");
        // The "userId" parameter must be present but is not checked against a token. Each call
        // adds one click, with no per-user limit.
        if (call.param("userId").empty() || !catalogue.find(carId)) {
            return envelope::failure(envelope::kBadParameter, "参数错误");
        }
        return envelope::success({{"clickCount", std::to_string(state->click(carId))}});
    }, Api::Access::Public);

    // Signed-in operations: the dispatch lets only calls with a valid token through.
    api.handle(clientPath("NWCarComment", "collectCarRequestWithCarId:"),
               [&catalogue, state, favourites](const ApiCall& call) {
        const std::string carId = call.param("carId"), type = call.param("type");
        // The sent "userId" must equal the signed-in user. Type "0" adds the favourite and "1"
        // removes it.
        if (!call.userId || call.param("userId") != *call.userId || !catalogue.find(carId) ||
            (type != "0" && type != "1")) {
            return envelope::failure(envelope::kBadParameter, "参数错误");
        }
        // The count changes only when `set` returns true, so repeating an add or a remove leaves
        // the count as it was.
        if (favourites->set(*call.userId, carId, type == "0")) state->countFavourite(carId, type == "0");
        return envelope::success(json::object(), type == "0" ? "收藏成功" : "取消收藏");
    });

    // A user's first like counts; the answer's own "success" says whether this one did.
    api.handle(clientPath("NWCarComment", "praiseCarRequestWithCarId:"), [&catalogue, state](const ApiCall& call) {
        const std::string carId = call.param("carId");
        if (!call.userId || !catalogue.find(carId)) return envelope::failure(envelope::kBadParameter, "参数错误");
        const bool counted = state->like(*call.userId, carId);
        json answer = envelope::success(json::object(), counted ? "点赞成功" : "已经点过赞了");
        // The envelope is a success either way; "success" 0 tells the client that this like was a
        // repeat.
        answer["success"] = counted ? 1 : 0;
        return answer;
    });
}

}  // namespace mulan::sandbox
