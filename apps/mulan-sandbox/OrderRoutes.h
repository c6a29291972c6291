#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// Orders as their renter and their car's owner follow them, over the order store: the demo orders of orders.json
// (times relative to the server's start), the lists by role, tab and plate ("listOrder.do"), the order
// ("orderDetailApp.do"), pick-up and return ("confirmByCar.do", "confirmBackCar.do"), accepting, refusing and
// cancelling ("userHandleOrder.do"), each allowed only where the client's order state table offers it; and the
// order's web page and bill ("/wap/app/order/index.html", "/wap/app/bill/index.html") for its renter or owner.
void registerOrderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
