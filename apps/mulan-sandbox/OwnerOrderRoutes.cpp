/*
 * Registers the order routes an owner and a renter share after a rental: the comment form and its
 * submission, the list of plates an owner can pick an order by, and the renter's profile page.
 * Every handler reads orders from the shared store at the call's time. A user counts as an order's
 * owner when the order car's owner phone maps to that user's id, and as its renter when the
 * order's renterId matches. The comment tags are read from comment-tags.json once, at
 * registration, and every later request uses that copy. A comment is written inside the store's
 * update, and an order both parties have commented on moves from finished to completed.
 */
#include "mulan-sandbox/OwnerOrderRoutes.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/RentPlanRoutes.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WebPages.h"
#include "platform/base/Utf16.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Three days in seconds, 259200: a confirmation older than this no longer prompts the user to
// comment.
constexpr double kCommentDueSeconds = 3 * 86400.0;
// Counted in UTF-16 units by utf16::length, so 200 Chinese characters fit but an emoji takes two
// units.
constexpr std::size_t kCommentMaxUnits = 200;
constexpr const char* kCommentOrderMissing = "订单不存在";

// The user id of the order car's owner, or "".
std::string carOwnerOf(const StoredOrder& order, const Accounts& accounts, const CarCatalogue& catalogue) {
    // An order car missing from the catalogue gives "", and so does an owner phone with no
    // account, through value_or.
    const auto* car = catalogue.find(order.carId);
    return car ? accounts.userIdForPhone(car->ownerPhone).value_or("") : std::string();
}

// The user's order in the role ("0" renter, "1" owner), or nothing.
std::optional<StoredOrder> orderOfParty(OrderStore& store, const ApiCall& call, const std::string& orderId,
                                        const std::string& userId, const std::string& role, const Accounts& accounts,
                                        const CarCatalogue& catalogue) {
    // The order is looked up as of the call's time; an unknown id ends the search here.
    auto order = store.find(orderId, call.now);
    if (!order) return std::nullopt;
    // Any role other than "0" or "1" falls through to nothing.
    if (role == "0" && order->renterId == userId) return order;
    if (role == "1" && carOwnerOf(*order, accounts, catalogue) == userId) return order;
    return std::nullopt;
}

// The tags of each star level under `key` of comment-tags.json ("level2" may be missing): "tags" on the car and its
// owner, offered to the renter; "renterTags" on the renter, offered to the owner.
json readCommentTags(const std::filesystem::path& file, const char* key) {
    // A missing key gives an empty object, and a value under the key that is not an object gives
    // no levels at all.
    const json tags = catalogueObject(file).value(key, json::object());
    json levels = json::object();
    if (!tags.is_object()) return levels;
    for (const auto& [level, list] : tags.items()) {
        // Only keys of exactly six characters beginning "level" are kept, e.g. "level3"; "level10"
        // or "levels" are skipped, as is a level whose value is not an array.
        if (!list.is_array() || level.size() != 6 || !level.starts_with("level")) continue;
        json kept = json::array();
        for (const auto& tag : list) {
            if (!tag.is_object()) continue;
            // Tags that are not objects are dropped; each kept tag carries its level's digit, so a
            // tag under "level3" gets "3".
            kept.push_back({{"id", catalogueText(tag, "id")},
                            {"content", catalogueText(tag, "content")},
                            {"level", level.substr(5)}});
        }
        levels[level] = std::move(kept);
    }
    return levels;
}

// Whether the party may still comment: the renter from the return on (5, 6, 9), the owner once the return is
// confirmed (6, 9), each once.
json commentRefusal(const StoredOrder& order, const std::string& role) {
    const bool owner = role == "1";
    // The owner's comment is tracked in carCommentType, the renter's in rentCommentType, matching
    // what the submit handler sets.
    if (orderstate::hasCommented(owner ? order.carCommentType : order.rentCommentType)) {
        return envelope::failure(code::kAlreadyCommented, "该订单已评价");
    }
    // A null answer means the party may comment; anything else is the failure to send back.
    const bool allowed = order.isDone() || (!owner && order.state == orderstate::kReturned);
    if (!allowed) return envelope::failure(code::kOrderStateRefuses, "当前订单状态不能评价");
    return nullptr;
}

}  // namespace

// Returns the first prompt found, in the store's order, for an order the user is a party to whose
// confirmation came within three days and that the user may still comment on. Confirmed at t, a
// call at t plus two days prompts, while one at t plus four days does not.
std::optional<json> dueComment(OrderStore& store, const std::string& userId, const Accounts& accounts,
                               const CarCatalogue& catalogue, double now) {
    for (const auto& order : store.all(now)) {
        // The renter role is tried first, so a user on both sides of one order is prompted as
        // renter.
        for (const std::string role : {"0", "1"}) {
            const bool owner = role == "1";
            const bool party = owner ? carOwnerOf(order, accounts, catalogue) == userId : order.renterId == userId;
            // The renter's clock starts at the return's confirmation, the owner's at the owner's;
            // zero or less means not confirmed and is skipped.
            const double confirmed = owner ? order.ownerConfirmed : order.returnConfirmed;
            if (!party || confirmed <= 0 || now - confirmed > kCommentDueSeconds) continue;
            if (!commentRefusal(order, role).is_null()) continue;
            return json{{"isComment", "1"}, {"loginType", role}, {"orderId", order.id}};
        }
    }
    return std::nullopt;
}

namespace {

// The page is shown under the app's clear 64-point bar, which has no title until the page scrolls: its first 80
// points stay free of text, and the page's own heading titles it below them.
std::string renterPage(const json& renter, std::size_t rentals) {
    // The user name is escaped before it is placed into the HTML.
    const std::string name = escapeHtml(catalogueText(renter, "userName"));
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>租客个人主页</title>\n"
           "<style>body{font-family:sans-serif;margin:0;padding:80px 16px 16px;color:#333;background:#f6f6f6}"
           "h2{font-size:17px;color:#333}"
           "h1{font-size:20px;color:#0069b7}p{font-size:15px;line-height:1.6}</style>\n</head>\n<body>\n"
           "<h2>租客个人主页</h2>\n<h1>" +
           name + "</h1>\n<p>实名认证：已认证</p>\n<p>驾驶证认证：已认证</p>\n<p>在沐岚租车租车" +
           std::to_string(rentals) + "次</p>\n</body>\n</html>\n";
}

void registerCommentRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir) {
    const auto tagFile = dataDir / "comment-tags.json";
    // Index 0 holds the renter-facing "tags", index 1 the owner-facing "renterTags"; the handler
    // picks by role.
    auto tags = std::make_shared<const std::array<json, 2>>(
        std::array<json, 2>{readCommentTags(tagFile, "tags"), readCommentTags(tagFile, "renterTags")});

    api.handle(clientPath("NWOrder", "getOrderCommentInfoWithOrderId:"),
               forUser([&accounts, &catalogue, store, tags](const ApiCall& call, const std::string& userId) {
                   const std::string role = call.param("type");
                   // The role comes from "type" here but from "loginType" in the submit handler.
                   if (role != "0" && role != "1") return envelope::failure(envelope::kBadParameter, "参数错误");
                   auto order = orderOfParty(*store, call, call.param("id"), userId, role, accounts, catalogue);
                   if (!order) return envelope::failure(code::kNoSuchOrder, kCommentOrderMissing);
                   const auto* car = catalogue.find(order->carId);
                   json info{{"id", order->id},
                             {"byCarTime", orderTimeText(order->start)},
                             {"backCarTime", orderTimeText(order->end)},
                             {"carPic", car ? car->field("imagePic") : ""},
                             {"carName", car ? car->field("carName") : ""},
                             {"rentUserName", accounts.userRecord(order->renterId).value("userName", "")},
                             {"carUserName",
                              accounts.userRecord(carOwnerOf(*order, accounts, catalogue)).value("userName", "")}};
                   // The level keys, e.g. "level1", are merged at the top level of the info beside
                   // the order fields; an owner gets the tags about renters.
                   info.update((*tags)[role == "1" ? 1 : 0]);
                   return envelope::success({{"commentInfo", std::move(info)}});
               }));

    api.handle(clientPath("NWOrder", "commentRequestWithOrderId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   // The star level must be a single digit from '1' to '5'; "0", "6" or "10" are
                   // refused.
                   const std::string role = call.param("loginType"), stars = call.param("comprehensiveScore");
                   if (role != "0" && role != "1") return envelope::failure(envelope::kBadParameter, "参数错误");
                   if (stars.size() != 1 || stars[0] < '1' || stars[0] > '5') {
                       return envelope::failure(envelope::kBadParameter, "请选择星级");
                   }
                   if (utf16::length(call.param("content")) > kCommentMaxUnits) {
                       return envelope::failure(envelope::kBadParameter, "评价内容不能超过200字");
                   }
                   // Stays the not-found answer unless the update below runs its lambda and
                   // replaces it.
                   json answer = envelope::failure(code::kNoSuchOrder, kCommentOrderMissing);
                   const std::string orderId = call.param("orderId");
                   // The party is checked before the update; the refusal itself is checked inside
                   // it, on the order the update hands over.
                   if (!orderOfParty(*store, call, orderId, userId, role, accounts, catalogue)) return answer;
                   store->update(orderId, call.now, [&](StoredOrder& order) {
                       if (json refusal = commentRefusal(order, role); !refusal.is_null()) {
                           answer = std::move(refusal);
                           return;
                       }
                       (role == "1" ? order.carCommentType : order.rentCommentType) = "1";
                       // Only a finished order becomes completed, and only once both sides have
                       // commented; a returned order the renter comments on keeps its state.
                       if (order.state == orderstate::kFinished && orderstate::hasCommented(order.rentCommentType) &&
                           orderstate::hasCommented(order.carCommentType)) {
                           order.state = orderstate::kCompleted;
                       }
                       answer = envelope::success(json::object(), "评价成功");
                   });
                   return answer;
               }));
}

void registerOwnerActionRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                               const std::shared_ptr<OrderStore>& store) {
    api.handle(clientPath("NWOrder", "getOrderPlateNumRequest"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   // The cars that have at least one order as of the call.
                   std::set<std::string> ordered;
                   for (const auto& order : store->all(call.now)) ordered.insert(order.carId);
                   json plates = json::array();
                   for (const auto& car : catalogue.cars()) {
                       // Only the caller's own cars whose owner field "carState" is "3" and that
                       // have an order contribute a plate.
                       if (accounts.userIdForPhone(car.ownerPhone) != userId || car.ownerField("carState") != "3" ||
                           !ordered.contains(car.id)) {
                           continue;
                       }
                       plates.push_back(car.field("plateNum"));
                   }
                   return envelope::success(
                       {{"plateNumList", std::move(plates)}, {"carList", listedCarsOf(userId, accounts, catalogue)}});
               }));

    // The renter's page, for an owner of one of the renter's orders; 403 for anyone else.
    api.handlePage("activities/tenantInfo/index.html",
                   [&accounts, &catalogue, store](const ApiCall& call) -> std::optional<Api::WebPage> {
                       const std::string renterId = call.param("userId");
                       const auto refused = Api::WebPage("<!DOCTYPE html>\n<html><body><p>无权查看</p></body></html>\n", 403);
                       // Without a logged-in caller or a renter id the page is refused with 403.
                       if (!call.userId || renterId.empty()) return refused;
                       const auto orders = store->all(call.now);
                       // The caller must own the car of at least one of this renter's orders.
                       const bool ownsOne = std::ranges::any_of(orders, [&](const StoredOrder& order) {
                           return order.renterId == renterId && carOwnerOf(order, accounts, catalogue) == *call.userId;
                       });
                       const std::string orderId = call.param("orderId");
                       // An orderId is optional; when given it must be one of this renter's
                       // orders, though not necessarily on the caller's car.
                       const bool orderMatches =
                           orderId.empty() || std::ranges::any_of(orders, [&](const StoredOrder& order) {
                               return order.id == orderId && order.renterId == renterId;
                           });
                       if (!ownsOne || !orderMatches) return refused;
                       // The page shows the renter's name and the count of the renter's rentals at
                       // the call's time.
                       return Api::WebPage(
                           renterPage(accounts.userRecord(renterId), store->rentalCount(renterId, call.now)));
                   });
}

}  // namespace

// Registers the owner action routes first, then the comment routes.
void registerOwnerOrderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir) {
    registerOwnerActionRoutes(api, accounts, catalogue, store);
    registerCommentRoutes(api, accounts, catalogue, store, dataDir);
}

}  // namespace mulan::sandbox
