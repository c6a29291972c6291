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

// The type scale, named by use. A screen names the role; a size only used once for a big figure (a score, a balance)
// stays where it is drawn.
// Small marks: calendar day numbers, badges, map captions.
inline ui::Font tinyFont() { return ui::Font::system(10); }
inline ui::Font boldTinyFont() { return ui::Font::boldSystem(10); }
// Footnotes under a figure or a row.
inline ui::Font footnoteFont() { return ui::Font::system(11); }
// Secondary lines: hints, dates, small print.
inline ui::Font smallFont() { return ui::Font::system(12); }
inline ui::Font boldSmallFont() { return ui::Font::boldSystem(12); }
// Captions and subtitles under a row's title.
inline ui::Font captionFont() { return ui::Font::system(13); }
// Details beside a title: a row's value, a tag, a secondary button.
inline ui::Font detailFont() { return ui::Font::system(14); }
inline ui::Font boldDetailFont() { return ui::Font::boldSystem(14); }
// Body text, row titles and most buttons.
inline ui::Font bodyFont() { return ui::Font::system(15); }
inline ui::Font boldBodyFont() { return ui::Font::boldSystem(15); }
// Titles of a card, a section or a menu.
inline ui::Font titleFont() { return ui::Font::system(16); }
inline ui::Font boldTitleFont() { return ui::Font::boldSystem(16); }
// The platform's standard text size (text fields, bar buttons): full-width buttons and form rows.
inline ui::Font standardFont() { return ui::Font::system(17); }
// Headings of a sheet or a page, and prices.
inline ui::Font headingFont() { return ui::Font::system(18); }
inline ui::Font boldHeadingFont() { return ui::Font::boldSystem(18); }
// Large headings and amounts.
inline ui::Font largeFont() { return ui::Font::system(20); }
inline ui::Font boldLargeFont() { return ui::Font::boldSystem(20); }
// Figures shown large: an amount, a card number.
inline ui::Font figureFont() { return ui::Font::system(24); }

}  // namespace mulan::style
