#pragma once

#include <optional>
#include <string>

namespace mulan {

// What the client lost or could not open at launch — the keychain's secrets, the settings, the saved accounts —
// said in one tip, once: the first screen to ask takes it, and later asks get nothing. Nothing when all was read.
std::optional<std::string> takeDataLossNotice();

}  // namespace mulan
