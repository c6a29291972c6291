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

// The colours, the navigation bar's height and the type scale are named once, in src/controls/Style.h and the colour
// table it includes. Lists every line of the .h and .cpp files of src/ above the platform floor (every folder but
// platform, Utils and Services) that writes a colour literal (`Color::rgb(`, `Color::white(`), declares its own
// 64-point bar height (a constant or member whose name says Bar or Top, set to 64), or writes a font of a literal
// size the style header has a role for (`Font::system(15)`, `Font::boldSystem(20)`). A size outside the scale (a
// figure drawn large once) and a size computed at run time pass.
std::vector<StyleViolation> styleViolations(const std::filesystem::path& root);

}  // namespace mulan::test
