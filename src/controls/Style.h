#pragma once

#include "platform/ui/Color.h"

// The look the screens and controls share, named by role: a screen names the role rather than writing a colour or a
// size again. The colours are listed in StyleColours.def, which the picture tool reads too.
namespace mulan::style {

#define MULAN_COLOUR(role, red, green, blue, alpha) \
    inline ui::Color role() { return ui::Color::rgb(red, green, blue, alpha); }
#define MULAN_SHADE(role, level, alpha) \
    inline ui::Color role() { return ui::Color::white(level, alpha); }
#include "controls/StyleColours.def"
#undef MULAN_SHADE
#undef MULAN_COLOUR

// The height of the navigation bar at the top of a screen (status bar included); content starts below it.
inline constexpr double kBarHeight = 64;
// A plain table row, and a full-width button (a form's save or submit bar, a list's footer button).
inline constexpr double kRowHeight = 44;
inline constexpr double kButtonHeight = 44;
// The space between a page's edge and its content.
inline constexpr double kMargin = 15;

}  // namespace mulan::style
