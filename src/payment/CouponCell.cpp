/*
 * Draws one coupon as a ticket picture inset 15 points. The selection mark, name, expiry and
 * description are laid out inside the picture rather than directly on the content view.
 * configWithModel fills the texts. fitDescription then grows the description and the ticket to a
 * height the caller supplies. setTheOriginalLabel gives the three labels their shared styling.
 */
#include "payment/CouponCell.h"

#include <algorithm>

#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

CouponCell::CouponCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Application::shared().screenBounds().width();

    cellBgImv = std::make_shared<ui::ImageView>(ui::Rect{15, 15, width - 30, 155});
    cellBgImv->setUserInteractionEnabled(true);
    contentView()->addSubview(cellBgImv);

    // These coordinates are inside the ticket, whose width is screen − 30. The mark therefore ends
    // 4 points from the ticket's right edge.
    selectImage = std::make_shared<ui::ImageView>(ui::Rect{width - 95, 4, 61, 61});
    selectImage->setImage(ui::imageNamed("coupon_choose"));
    selectImage->setHidden(true);
    cellBgImv->addSubview(selectImage);

    moneyLabel = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 55, 56});
    // White on the coloured head of the ticket picture.
    setTheOriginalLabel(*moneyLabel, style::largeFont(), ui::TextAlignment::Left, style::white());
    cellBgImv->addSubview(moneyLabel);

    validityTimeLabel = std::make_shared<ui::Label>(ui::Rect{15, 80, width - 55, 13});
    setTheOriginalLabel(*validityTimeLabel, style::captionFont(), ui::TextAlignment::Left, style::grey());
    cellBgImv->addSubview(validityTimeLabel);

    // The description starts at 103, which is the expiry's top of 80 plus its 13-point height plus
    // a 10-point gap.
    des1Label = std::make_shared<ui::Label>(ui::Rect{15, validityTimeLabel->frame().maxY() + 10, width - 55, 40});
    setTheOriginalLabel(*des1Label, style::captionFont(), ui::TextAlignment::Left, style::grey());
    // Unlimited lines let long descriptions wrap. The frame only grows when fitDescription is
    // called.
    des1Label->setNumberOfLines(0);
    cellBgImv->addSubview(des1Label);
}

void CouponCell::configWithModel(const OrderCouponModel& coupon) {
    moneyLabel->setText(coupon.name.value_or(""));
    // An absent expiry still shows the 有效期至 prefix alone.
    validityTimeLabel->setText("有效期至" + coupon.expiredTime.value_or(""));
    des1Label->setText(coupon.descriptions.value_or(""));
}

void CouponCell::fitDescription(double descriptionHeight) {
    ui::Rect description = des1Label->frame();
    description.size.height = std::max(descriptionHeight, 40.0);
    des1Label->setFrame(description);
    ui::Rect ticket = cellBgImv->frame();
    // The constant 115 is the description's top of 103 plus a 12-point bottom margin. A height of
    // 60 gives a 175-point ticket. Heights of 40 or less keep 155, which equals 40 + 115, so the
    // size changes without a jump.
    ticket.size.height = descriptionHeight > 40 ? descriptionHeight + 115 : 155;
    cellBgImv->setFrame(ticket);
}

void CouponCell::setTheOriginalLabel(ui::Label& label, const ui::Font& font, ui::TextAlignment textAlignment,
                                     const ui::Color& textColor) {
    // A clear background lets the ticket picture show behind the text.
    label.setBackgroundColor(ui::Color::clear());
    label.setFont(font);
    label.setTextAlignment(textAlignment);
    label.setTextColor(textColor);
}

}  // namespace mulan
