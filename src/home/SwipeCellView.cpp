/*
 * Builds a car card's subviews once, in stacking order: the picture filling the frame, the shadow
 * strip over it, then the white labels and icons on top. The picture, shadow, type and place
 * follow the card's own frame, while the address width, the rent and its unit are placed by the
 * screen width. Those right-hand parts meet the card's right edge only when the card is as wide as
 * the screen.
 */
#include "home/SwipeCellView.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

// Every text on the card shares this styling: a white system font at the given size and alignment.
std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, double fontSize, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::system(fontSize));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

SwipeCellView::SwipeCellView(const ui::Rect& frame) : ui::View(frame) {
    const double width = frame.width(), height = frame.height();
    const double screenWidth = ui::Application::shared().screenBounds().width();

    carImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, height});
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    addSubview(carImageView);

    // The strip keeps a fixed aspect and sits on the card's bottom; a 320-wide card gets a strip
    // about 59.8 high.
    const double shadowHeight = width / 5.35;
    bgImageView = std::make_shared<ui::ImageView>(ui::Rect{0, height - shadowHeight, width, shadowHeight});
    bgImageView->setImage(ui::imageNamed("home_shadow_bottom"));
    bgImageView->setUserInteractionEnabled(false);
    addSubview(bgImageView);

    // The type row's top is 50 above the bottom, and the place row starts 5 below its 20-high box.
    // For a 200-high card that puts them at 150 and 175.
    const double typeTop = height - 50;
    labelType = whiteLabel({15, typeTop, width - 100, 20}, 18, ui::TextAlignment::Left);
    addSubview(labelType);

    const double placeTop = typeTop + 20 + 5;
    addressImageView = std::make_shared<ui::ImageView>(ui::Rect{15, placeTop, 10, 12});
    addressImageView->setImage(ui::imageNamed("home_location"));
    addSubview(addressImageView);
    // The address text starts 2 past the 10-wide pin at 15, so at 27, and runs to the middle of
    // the screen.
    const double addressLeft = 15 + 10 + 2;
    labelAddr = whiteLabel({addressLeft, placeTop, screenWidth / 2 - addressLeft, 12}, 12, ui::TextAlignment::Left);
    addSubview(labelAddr);

    // The rent's 100-wide box ends 30 from the screen's edge, exactly where the unit label begins.
    rentLabel = whiteLabel({screenWidth - 130, typeTop, 100, 34}, 30, ui::TextAlignment::Right);
    // The tag lets the rent label be found by kRentTag within the card.
    rentLabel->setTag(kRentTag);
    addSubview(rentLabel);

    // Only the icon's size is set here, from its image; its position is left to whoever lays out
    // the card.
    moneyImg = std::make_shared<ui::ImageView>();
    moneyImg->setImage(ui::imageNamed("home_price"));
    moneyImg->sizeToFit();
    addSubview(moneyImg);

    unitLabel = whiteLabel({screenWidth - 30, typeTop + 15, 20, 14}, 12, ui::TextAlignment::Left);
    unitLabel->setText("/天");
    addSubview(unitLabel);
}

}  // namespace mulan
