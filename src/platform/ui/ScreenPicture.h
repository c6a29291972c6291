#pragma once

#include <string>

#include "platform/ui/View.h"

namespace mulan::ui {

// An SVG picture of a view tree, drawn from what the views hold: boxes with their background, border and corner
// radius (and opacity), texts in their font size, weight and colour in a CJK font family, image views as the real
// picture (an embedded PNG) or, while there is none, a labelled placeholder, text fields with their text (bullets
// when secure) or placeholder, switches and sliders as simple shapes, tables with their separator lines and cells
// with their accessory (a chevron or a checkmark at the right end). Views that clip their subviews clip the
// picture too. Hidden and fully transparent views are left out with everything inside them. It reads the tree and
// changes nothing (pending layout included). The font family names the fonts the README's PNG conversion uses.
std::string svgPicture(const View& root);
// Every visible window, lowest level first, on the screen's size over a black background.
std::string svgPictureOfScreen();

}  // namespace mulan::ui
