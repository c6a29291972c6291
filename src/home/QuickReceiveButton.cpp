/*
 * Builds the control: a titled body button with a background image across the full 113 × 51 area,
 * and an icon button on top at its left. Each forwards touch-down to an optional callback.
 */
#include "home/QuickReceiveButton.h"

#include "controls/Style.h"
#include "platform/ui/ImageView.h"

namespace mulan {

QuickReceiveButton::QuickReceiveButton(const ui::Rect& frame)
    : ui::View(frame), bodyButton(std::make_shared<ui::Button>()), headButton(std::make_shared<ui::Button>()) {
    setBackgroundColor(ui::Color::clear());
    bodyButton->setFrame({0, 0, kWidth, kHeight});
    bodyButton->setBackgroundImage(ui::imageNamed("home_akey_bg"));
    bodyButton->setTitle("沐岚接单");
    bodyButton->setTitleColor(ui::Color::whiteColor());
    bodyButton->titleLabel()->setFont(style::bodyFont());
    // A left inset of 44 keeps the title clear of the icon, which covers x 5 to 39 of the body.
    bodyButton->setTitleEdgeInsets({0, 44, 10, 0});
    // Touches of the parts act when the finger comes down, not when it lifts.
    bodyButton->addAction(ui::ControlEvent::TouchDown, [this](ui::Control&) { bodyClickAction(); });
    addSubview(bodyButton);

    // The icon is 34 square, 5 from the left, with its top at 51/2 − 17 − 3.5 = 5, so it sits 3.5
    // above the vertical centre.
    headButton->setFrame({5, kHeight / 2 - 17 - 3.5, 34, 34});
    headButton->setImage(ui::imageNamed("home_revice_icon"));
    headButton->addAction(ui::ControlEvent::TouchDown, [this](ui::Control&) { headClickAction(); });
    addSubview(headButton);
}

void QuickReceiveButton::headClickAction() {
    // An unset callback makes the touch do nothing.
    if (headClickBlock) headClickBlock();
}

void QuickReceiveButton::bodyClickAction() {
    if (finishClickBlock) finishClickBlock();
}

}  // namespace mulan
