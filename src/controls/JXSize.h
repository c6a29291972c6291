#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "platform/ui/TextMetrics.h"

namespace mulan {

// Text measuring on the toolkit's text metrics. Without a font the system font of 12 points serves; results are
// not rounded.
namespace JXSize {

// The largest finite single-precision number: "no limit" for a bounding size.
constexpr double kUnbounded = std::numeric_limits<float>::max();

// The size the text takes laid out within `size` with the line-break mode (word wrapping by default).
ui::Size sizeForFont(std::string_view text, const std::optional<ui::Font>& font, ui::Size size,
                     ui::LineBreak mode = ui::LineBreak::WordWrap);
// The width on one unbounded line.
double widthForFont(std::string_view text, const std::optional<ui::Font>& font);
// The height when wrapped at `width`.
double heightForFont(std::string_view text, const std::optional<ui::Font>& font, double width);

}  // namespace JXSize
}  // namespace mulan
