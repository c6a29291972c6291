/*
 * Compares colours on the 0–255 scale and writes them as text. Pattern colours compare by image
 * name as well as components.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace mulan::ui {

namespace {
// Rounds to the nearest step, so 0.2 becomes 51 and rgb(51, 51, 51) matches white(0.2).
int byte(double component) { return static_cast<int>(std::lround(component * 255)); }
}  // namespace

bool operator==(const Color& a, const Color& b) {
    return byte(a.red) == byte(b.red) && byte(a.green) == byte(b.green) && byte(a.blue) == byte(b.blue) &&
           byte(a.alpha) == byte(b.alpha) && a.patternImage == b.patternImage;
}

std::string toString(const Color& color) {
    if (!color.patternImage.empty()) return "pattern(" + color.patternImage + ")";
    if (color.isClear()) return "clear";
    char buffer[16];
    // For example, white(0, 0.4) has an alpha byte of 102 and prints as "#00000066".
    if (byte(color.alpha) == 255) {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue));
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue),
                      byte(color.alpha));
    }
    return buffer;
}

}  // namespace mulan::ui
