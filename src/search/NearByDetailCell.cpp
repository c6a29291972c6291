/*
 * Builds and lays out the compact car row. The constructor adds a name label and a right-aligned
 * orange price label once, `setCarModel` fills their texts, and `layoutSubviews` places them by
 * the cell's current bounds.
 */
#include "search/NearByDetailCell.h"

namespace mulan {

NearByDetailCell::NearByDetailCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      nameLabel(std::make_shared<ui::Label>()),
      priceLabel(std::make_shared<ui::Label>()) {
    nameLabel->setFont(ui::Font::system(15));
    priceLabel->setFont(ui::Font::system(15));
    priceLabel->setTextColor(ui::Color::rgb(240, 132, 0));
    priceLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(priceLabel);
}

void NearByDetailCell::setCarModel(const CarModel& car) {
    nameLabel->setText(car.carName.value_or(""));
    // A car without a price still shows the currency sign and "/天".
    priceLabel->setText("￥" + car.money.value_or("") + "/天");
}

void NearByDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    // At a width of 375 the name spans 15 to 260 and the price spans 260 to 360, 15 points from
    // the right edge; both labels take the full row height.
    nameLabel->setFrame({15, 0, w - 130, h});
    priceLabel->setFrame({w - 115, 0, 100, h});
}

}  // namespace mulan
