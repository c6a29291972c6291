#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"

namespace mulan::ui {

class View;

// Where a tip (a text HUD, a toast) may stand: while the keyboard is up, above it and above the bar of the input
// being edited, which both cover what lies under them; anywhere on the screen otherwise.
inline constexpr double kTipKeyboardGap = 12;  // left between a tip and the keyboard, or the bar on top of it

// The lowest y of the screen that a tip may reach: the top of the keyboard (or of the editing input's bar) less
// kTipKeyboardGap while the keyboard is up, the screen's height otherwise.
double tipFloor();

// Where a box that the keyboard would cover goes: right above it (a toast, which stands low on the screen), or to
// the middle of what the keyboard leaves in sight (a HUD's tip, which stands in the middle), so that the two kinds
// never lie on each other.
enum class TipStand { AboveKeyboard, Middle };

// How far up a box at `boxOnScreen` (screen coordinates) must move to stand where `stand` puts it: 0 when the
// keyboard leaves it in sight; never so far that its top leaves the screen.
double tipLift(const Rect& boxOnScreen, TipStand stand = TipStand::AboveKeyboard);

// The rect of the view's bounds in screen coordinates (its window's frame added).
Rect rectOnScreen(const View& view, const Rect& rect);

// Calls `moved` whenever the keyboard comes or goes, while `owner` lives, so that a tip shown then can move above
// the keyboard, or back.
void observeKeyboardForTips(const std::shared_ptr<const void>& owner, std::function<void()> moved);

}  // namespace mulan::ui
