#pragma once

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;

// The push messages of a user (messages.json, by phone, dated from the day of the call in Beijing time) and the
// binding of a WeChat account from the settings (SettingsRoutes.cpp).
void registerSettingsRoutes(Api& api, Accounts& accounts, const RouteSettings& settings);

}  // namespace mulan::sandbox
