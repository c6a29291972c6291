#pragma once

#include <cstdint>
#include <string_view>

// Layout sums on the toolkit's text metrics, and the screen's size class.
namespace mulan::textLayout {

// The height of the text word-wrapped in the system font of that size within `width` (and 100,000 points), never
// below the lines' height for its narrowing to a float.
float calculateTextHeight(std::string_view text, double width, double fontSize);
// The width of the text in the system font of that size on unbounded lines within `height`.
float calculateTextWidth(std::string_view text, double fontSize, std::int32_t height);
// The screen class: 1 up to 960 pixels high, 2 at exactly 1136, 4 above 1344, 3 otherwise and for a device
// that is not a phone or a screen without scale.
unsigned currentResolution();
bool isRunningOniPhone4();

}  // namespace mulan::textLayout
