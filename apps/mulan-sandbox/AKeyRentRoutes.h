#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;
class SandboxState;

// One-key rent over the order store: a renter's request ("smartSearchCar.do", whose first round opens it and
// offers it to every fitting car near the position sent, and whose every round reports the owners' answers not
// yet reported), the owners' side ("carRentalRequestList.do", "carRentalRequest.do", "responseRentCar.do",
// "giveUpResponse.do"), renting an answering car ("rentCar.do", an order in state 1), ending the request
// ("cancelSmartCar.do") and the renter's open request with its timely answers ("clickSmartRentCar.do").
// Times travel as milliseconds since 1970.
void registerAKeyRentRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::shared_ptr<OrderStore>& store, SandboxState& state);

}  // namespace mulan::sandbox
