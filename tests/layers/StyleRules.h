#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mulan::test {

// A line of a source file that breaks one of the style rules.
struct StyleViolation {
    std::string file;  // relative to the root
    int line = 0;
    std::string text;  // the offending line, trimmed
};

// The colours and the navigation bar's height are named once, in src/controls/Style.h and the colour table it
// includes. Lists every line of the .h and .cpp files of src/ above the platform floor (every folder but platform,
// Utils and Services) that writes a colour literal (`Color::rgb(`, `Color::white(`) or declares its own
// 64-point bar height (a constant or member whose name says Bar or Top, set to 64).
std::vector<StyleViolation> styleViolations(const std::filesystem::path& root);

}  // namespace mulan::test
