/*
 * Builds and lays out a place-list row from three subviews added once in the constructor.
 * `updateContentViewsWithName` only swaps the two texts. The check mark's visibility is left to
 * whoever holds the public `chooseImageView`.
 */
#include "search/MapListCell.h"

#include "controls/Style.h"

namespace mulan {

MapListCell::MapListCell(const std::string& identifier) : ui::TableViewCell(ui::TableViewCellStyle::Default, identifier) {
    nameLabel = std::make_shared<ui::Label>();
    nameLabel->setFont(style::bodyFont());
    addrLabel = std::make_shared<ui::Label>();
    addrLabel->setFont(style::captionFont());
    addrLabel->setTextColor(style::addressText());
    // The check mark starts hidden.
    chooseImageView = std::make_shared<ui::ImageView>(ui::imageNamed("common_choose_click"));
    chooseImageView->setHidden(true);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(addrLabel);
    contentView()->addSubview(chooseImageView);
    // Rows highlight in grey while they are being touched.
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
}

void MapListCell::updateContentViewsWithName(const std::string& name, const std::string& addr) {
    nameLabel->setText(name);
    addrLabel->setText(addr);
}

void MapListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    // Both labels leave 55 points on the right for the check mark. At a width of 375 they span 25
    // to 320, the name at the top and the address 20 points below it.
    nameLabel->setFrame({25, 10, width - 25 - 55, 20});
    addrLabel->setFrame({25, 30, width - 25 - 55, 20});
    // The 29-point check mark ends 20 points from the right edge; at a width of 375 it spans 326
    // to 355.
    chooseImageView->setFrame({width - 20 - 29, 10, 29, 29});
}

}  // namespace mulan
