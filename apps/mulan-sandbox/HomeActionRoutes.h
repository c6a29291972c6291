#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// The order reminders of home.json ("orderReminders", by phone) over orders of the order store, which they join:
// when the order handlers move an order (OrderRoutes.h), its reminder follows it. Also the phone binding after a
// social login. A comment due after a return (OwnerOrderRoutes.h) is reminded of first.
void registerHomeActionRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              const RouteSettings& settings, const std::shared_ptr<OrderStore>& orders);

}  // namespace mulan::sandbox
