#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// The owner's side of orders and the comments after a rental, over the order store:
// - "getCheckedPlateNum.do": the plates of the owner's approved cars that have orders;
// - "userHandleOrder.do" (wrapping the order handlers' one): a refusal keeps the owner's reason;
// - "confirmBackCar.do" (wrapping): the owner's confirmation time, from which the owner's comment is due;
// - "commentOrderInfo.do" (with or without the leading "/"): the order's comment page with the tags per star level
//   of comment-tags.json ({"tags": {"level1": [{"id", "content"}], …}});
// - "userComment.do": one comment per party where the order's state allows it; both comments end an order in 6;
// - "orderRemind.do" (wrapping the home reminder): a comment due within three days of the return comes first;
// - "/activities/tenantInfo/index.html": the renter's page, for an owner of one of the renter's orders only.
void registerOwnerOrderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
