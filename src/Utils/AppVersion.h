#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mulan::AppVersion {

// The short version of the running client ("3.3.0"), from the configuration's "version".
std::string shortVersion();

// A version text with every "." removed, read as an integer from its leading digits (0 when there are none):
// "3.1.0" gives 310. The form kept under "AppVersion" for installs that read it.
std::int64_t versionNumber(std::string_view version);

// Compares two dotted versions part by part as integers (missing parts count as 0, a part's leading digits are
// its value): negative when `a` is older, 0 when equal, positive when newer. "3.3" is newer than "3.2.1" and
// "3.2.10" older than "3.3.0".
int compareVersions(std::string_view a, std::string_view b);

}  // namespace mulan::AppVersion
