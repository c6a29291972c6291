#pragma once

#include <optional>
#include <string>

namespace mulan::platform::secretservice {

// The desktop's Secret Service (a keyring on the session bus), reached through libsecret. It is asked only when the
// environment names a session bus, so that nothing starts a bus or a keyring on demand (CI and servers have none).
bool sessionBusNamed();

enum class Lookup { Found, Missing, Unreachable };

// Looks up the text stored for the store `storeId`; `value` is set when found.
Lookup lookup(const std::string& storeId, std::string& value);
// Stores `value` for `storeId` in the default collection; false when no service took it.
bool store(const std::string& storeId, const std::string& value);

}  // namespace mulan::platform::secretservice
