#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// Renewing an order in use ("xorderapi/getPreXOrder.do", "xorderapi/saveXOrder.do"), renting by the month
// ("orderapi/longRentOrderInfo.do", "orderapi/addLongRentOrder.do") and the in-car device's position for the
// parties of an order of the car ("obdapi/location.do", wrapping the owner's answer of the device routes, so
// registered after them). Over the one order store; amounts in fen, times in Beijing time.
void registerRenewalRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store);

}  // namespace mulan::sandbox
