#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace mulan::ui {
class Label;
class View;
}  // namespace mulan::ui

namespace mulan::shell {

// The sheet an outside service shows over the client in the shell, one at a time: a white panel at the bottom of a
// window that covers the client, with the service's title on its first line and its answers as buttons.

// Closes the sheet shown before, if any, and shows a new one `height` points high with `title` on top; answers
// the panel, for the sheet's own lines and its buttons. The sheet belongs to the screen in front as it opens (the
// one that asked for it): when that screen has left the client's screens, the sheet goes too, and `ownerGone`
// runs.
std::shared_ptr<ui::View> openSheet(double height, const std::string& title, std::function<void()> ownerGone = {});
// Takes the sheet away, if one is shown.
void closeSheet();

// A centred line of a sheet.
std::shared_ptr<ui::Label> sheetLabel(const ui::Rect& frame, const std::string& text, double size, ui::Color color);

struct SheetButton {
    std::string title;
    std::function<void()> action;  // runs after the tap, once the sheet (and the button) are gone
    bool primary = false;          // white on the primary colour; the others dark on light grey
};
// The sheet's buttons across the panel, 44 points high with 8 between them, the last `bottomMargin` above the
// panel's bottom.
void addSheetButtons(ui::View& panel, double bottomMargin, const std::vector<SheetButton>& buttons,
                     ui::Color primaryColour);

}  // namespace mulan::shell
