/*
 * Lays out a fixed icon and a one-point divider at construction; setIconName later swaps only the
 * icon's picture.
 */
#include "account/CommonLoginIconView.h"

namespace mulan {

namespace {
constexpr double kIconSize = 24;
constexpr double kIconInset = 8;
}  // namespace

CommonLoginIconView::CommonLoginIconView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    createViews();
}

void CommonLoginIconView::createViews() {
    iconView = std::make_shared<ui::ImageView>(ui::Rect(kIconInset, kIconInset, kIconSize, kIconSize));
    addSubview(iconView);
    // The line's x comes from the frame width at construction, so a later resize leaves the line
    // where it was.
    lineView = std::make_shared<ui::ImageView>(ui::Rect(frame().width() - 1, kIconInset, 1, kIconSize));
    lineView->setImage(ui::imageNamed("login_line"));
    addSubview(lineView);
}

void CommonLoginIconView::setIconName(const std::string& name) { iconView->setImage(ui::imageNamed(name)); }

}  // namespace mulan
