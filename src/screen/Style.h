#pragma once

#include "platform/ui/Color.h"

// Colours the screens share, named by their role; a screen names the role rather than writing the colour again.
namespace mulan::style {

// The light grey of a page behind its rows and boxes.
inline ui::Color pageGrey() { return ui::Color::white(246 / 255.0); }
// A light veil laid under dark texts drawn over a photo or a blurred screen, so that they read on any of them.
inline ui::Color readingVeil() { return ui::Color::white(1, 0.75); }

}  // namespace mulan::style
