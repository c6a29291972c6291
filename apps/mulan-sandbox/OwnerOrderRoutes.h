#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// The owner's side of orders and the comments after a rental, over the order store:
// - "getCheckedPlateNum.do": the plates of the owner's approved cars that have orders, and his listed cars for a
//   rent plan (RentPlanRoutes.h);
// - "commentOrderInfo.do" (with or without the leading "/"): the order's comment page with the tags per star level
//   of comment-tags.json ({"tags": {"level1": [{"id", "content"}], …}});
// - "userComment.do": one comment per party where the order's state allows it; both comments end an order in 6;
// - "/activities/tenantInfo/index.html": the renter's page, for an owner of one of the renter's orders only.
void registerOwnerOrderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir);

// The user's order that waits for the user's comment, its return confirmed within the last three days (the renter's
// from the renter's confirmation, the owner's from the owner's): the reminder "orderRemind.do" shows, else nothing.
std::optional<nlohmann::json> dueComment(OrderStore& store, const std::string& userId, const Accounts& accounts,
                                         const CarCatalogue& catalogue, double now);

}  // namespace mulan::sandbox
