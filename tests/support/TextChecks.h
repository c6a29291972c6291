#pragma once

#include <string_view>

namespace mulan::test {

// Whether `text` holds `part` anywhere.
inline bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace mulan::test
