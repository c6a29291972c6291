/*
 * Builds the deposit icon and two labels once, sized from the screen width and the cell's height
 * at construction. setFrame keeps the cell as wide as the screen, and setTextLabelFrame shifts the
 * left label to make room for the icon.
 */
#include "controls/PersonInfoCell.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {
using ViewGeometry::screenWidth;
}  // namespace

PersonInfoCell::PersonInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = screenWidth();
    const double height = frame().height();
    dePositImageView = std::make_shared<ui::ImageView>(ui::Rect{10, 13, 21, 21});
    dePositImageView->setImage(ui::imageNamed("person_deposit"));
    dePositImageView->setHidden(true);
    contentView()->addSubview(dePositImageView);

    leftLabel = std::make_shared<ui::Label>(ui::Rect{10, 0, (width - 20) / 2, height});
    leftLabel->setFont(style::bodyFont());
    leftLabel->setTextColor(style::ink());
    contentView()->addSubview(leftLabel);

    // On a 375-point screen the left label spans 10 to 187.5 and the right label spans 187.5 to
    // 365, right-aligned against a 10-point margin.
    rightLabel = std::make_shared<ui::Label>(ui::Rect{width / 2, 0, width / 2 - 10, height});
    rightLabel->setFont(style::bodyFont());
    rightLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(rightLabel);
}

void PersonInfoCell::setFrame(const ui::Rect& frame) {
    ui::TableViewCell::setFrame({frame.x(), frame.y(), screenWidth(), frame.height()});
}

void PersonInfoCell::setTextLabelFrame() {
    dePositImageView->setHidden(false);
    // x = 36 is the icon's 10-point left edge plus its 21-point width plus a 5-point gap; the
    // label's width stays the same.
    leftLabel->setFrame({36, 0, (screenWidth() - 20) / 2, frame().height()});
}

}  // namespace mulan
