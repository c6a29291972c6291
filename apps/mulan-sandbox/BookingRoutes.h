#pragma once

#include <memory>
#include <vector>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

class Accounts;
class OrderStore;

// The car's not-rentable days as Beijing day numbers: the owner's saved ones, else the catalogue's.
std::vector<long long> notRentDays(const CarCatalogue::Entry& entry, const OrderStore& store, double now);

// Booking by the day over the sandbox's order store (OrderStore.h): the quote ("orderInfo.do"), the
// order ("addOrder.do"), a car's delivery fee and area, and the owner's not-rentable days. The car answers of
// "carDetail.do" (registered before) then carry the owner's saved days and the spans of the car's live orders.
// Amounts are kept in fen and times in Beijing time.
void registerBookingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store);

}  // namespace mulan::sandbox
