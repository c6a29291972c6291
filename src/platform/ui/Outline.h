#pragma once

#include <string>

#include "platform/ui/View.h"

namespace mulan::ui {

// The text outline of a view tree: one line per shown view (hidden and fully transparent views are left out with
// everything inside them), indented two spaces per level, with the class name, the frame in the parent's
// coordinates, the tag when set, and what the view shows (a label's text, a button's title, a field's text or
// placeholder…). Siblings come in reading order: top to bottom, then left to right. It reads the tree and changes
// nothing. Used for readable test failures and by the client shell's screen command.
// With OnScreen, each frame is given in screen coordinates instead, so that a point to tap can be read off it.
enum class OutlineFrames { InParent, OnScreen };
std::string outline(const View& root, OutlineFrames frames = OutlineFrames::InParent);
// Every visible window, lowest level first.
std::string outlineOfScreen(OutlineFrames frames = OutlineFrames::InParent);

}  // namespace mulan::ui
