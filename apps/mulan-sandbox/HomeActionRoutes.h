#pragma once

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;

// The order reminders of home.json ("orderReminders", by phone) as orders that move on: the renter's pick-up and
// return confirmations and the owner's return confirmation change the order's state, and the reminder follows it
// (HomeActionRoutes.cpp). Also the phone binding after a social login.
void registerHomeActionRoutes(Api& api, Accounts& accounts, const RouteSettings& settings);

}  // namespace mulan::sandbox
