/*
 * Measures text through ui::text::measure with a default font. The width and height helpers are
 * sizeForFont with the bounding size left unbounded in both directions or in height only.
 */
#include "controls/JXSize.h"

#include "controls/Style.h"

namespace mulan::JXSize {

ui::Size sizeForFont(std::string_view text, const std::optional<ui::Font>& font, ui::Size size, ui::LineBreak mode) {
    // Falls back to style::smallFont() when no font is given.
    return ui::text::measure(text, font.value_or(style::smallFont()), size, mode);
}

double widthForFont(std::string_view text, const std::optional<ui::Font>& font) {
    return sizeForFont(text, font, {kUnbounded, kUnbounded}).width;
}

double heightForFont(std::string_view text, const std::optional<ui::Font>& font, double width) {
    return sizeForFont(text, font, {width, kUnbounded}).height;
}

}  // namespace mulan::JXSize
