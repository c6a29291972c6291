#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// Renewing an order in use ("xorderapi/getPreXOrder.do", "xorderapi/saveXOrder.do"), renting by the month
// ("orderapi/longRentOrderInfo.do", "orderapi/addLongRentOrder.do"). Over the one order store; amounts in fen, times
// in Beijing time.
void registerRenewalRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store);

// The in-car device's position ("obdapi/location.do") for the renter of an order of the car "carId" who is not its
// owner: what `ownerPosition` answers the owner, else the refusal that the car has no device. Nothing for any other
// caller, whose own position answer holds.
std::optional<nlohmann::json> renterDevicePosition(const ApiCall& call,
                                                   const std::function<nlohmann::json(const ApiCall&)>& ownerPosition,
                                                   Accounts& accounts, const CarCatalogue& catalogue,
                                                   OrderStore& store);

}  // namespace mulan::sandbox
