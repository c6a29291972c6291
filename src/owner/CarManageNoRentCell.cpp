/*
 * Lays out a table cell with a switch fixed near the right edge of the screen and a title clipped
 * to a fixed width at the left.
 */
#include "owner/CarManageNoRentCell.h"

#include "controls/Style.h"
#include "platform/ui/Application.h"

namespace mulan {

CarManageNoRentCell::CarManageNoRentCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Positioned by the screen's width, not the cell's. On a 375-point screen the 51×31 switch
    // starts at x 309.
    const double width = ui::Application::shared().screenBounds().width();
    rentSwitch = std::make_shared<ui::Switch>(ui::Rect(width - 66, 10, 51, 31));
    rentSwitch->setOnTintColor(style::switchOn());
    contentView()->addSubview(rentSwitch);
}

void CarManageNoRentCell::layoutSubviews() {
    // The base layout runs first and would reposition the text label, so the frame and style are
    // set again on every layout.
    ui::TableViewCell::layoutSubviews();
    // Cut within its own width, so a long title never runs under the switch.
    textLabel()->setFrame(ui::Rect(10, 0, kTitleWidth, bounds().height()));
    textLabel()->setFont(style::bodyFont());
    textLabel()->setTextColor(style::ink());
    textLabel()->setLineBreakMode(ui::LineBreak::TruncateTail);
}

}  // namespace mulan
