#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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

// A time of the demo data relative to the server's start `start`: "S+6 10:00" (that many days after the start's
// Beijing day, at that clock time) or "N+30m", "N-2h", "N" (the start rounded up to the quarter hour, moved).
std::optional<double> relativeTime(const std::string& text, double start);

}  // namespace mulan::sandbox
