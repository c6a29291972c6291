#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mulan::text {

// A server value made safe to send on: absent, the empty text and the text "(null)" become the empty text; any
// other text is kept as it is.
std::string dealString(const std::optional<std::string>& value);
// The same over a JSON value: null and the texts "" and "(null)" become ""; every other value (a number, say) comes
// back unchanged.
nlohmann::json dealString(const nlohmann::json& value);

}  // namespace mulan::text
