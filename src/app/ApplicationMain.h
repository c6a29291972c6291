#pragma once

#include <nlohmann/json.hpp>

namespace mulan {

// The client's entry point on the installed platform services, as the phone starts an app: image views get their
// loaders (bundle pictures and the image downloader), then the application delegate is launched with the options
// (it installs the request layer's hooks first). Returns what the launch returns. The caller then runs the main
// loop (the shell) or moves the virtual clock (tests).
bool applicationMain(const nlohmann::json& launchOptions = nlohmann::json::object());

}  // namespace mulan
