#pragma once

#include <optional>
#include <string>

namespace mulan {

// A text argument of a request operation. Absent (std::nullopt) is a missing argument, which differs from the empty
// text: each key of the request table says what a missing value becomes (sent empty, "0" or "1", left out, or the
// end of a list of keys). Record fields (std::optional<std::string>) pass straight in.
using RequestText = std::optional<std::string>;

}  // namespace mulan
