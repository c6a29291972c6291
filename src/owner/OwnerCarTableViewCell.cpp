/*
 * Builds and fills the card cell for one car in the owner's list. The constructor lays out every
 * subview once, at fixed positions derived from the screen width and the class height constants.
 * configure then changes only texts, images and visibility. Which badge, overlay text, insurance
 * button and row button titles appear is decided by the ownercars rules, so the cell holds no
 * state of its own beyond its subviews.
 */
#include "owner/OwnerCarTableViewCell.h"

#include "Services/Models/CarModels.h"
#include "Utils/Extensions.h"
#include "Utils/RemoteImage.h"
#include "controls/Style.h"
#include "owner/OwnerCarRules.h"
#include "platform/ui/Application.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

// Shared factory for every label of the card: a system font of `size` points, one colour and one
// alignment, defaulting to left.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::system(size));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}
}  // namespace

OwnerCarTableViewCell::OwnerCarTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    // The card leaves a 15-point margin on each side and is sized from the screen, not from the
    // cell. For example, a 375-point screen gives a card 345 points wide.
    const double width = ui::Application::shared().screenBounds().width() - 30;
    cardView = std::make_shared<ui::View>(ui::Rect(15, 15, width, kCardHeight));
    cardView->setBackgroundColor(style::white());
    contentView()->addSubview(cardView);

    carImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, kPhotoHeight));
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    cardView->addSubview(carImageView);

    // Pins the 97×95 badge to the bottom-right corner of the photo area.
    badgeImageView = std::make_shared<ui::ImageView>(ui::Rect(width - 97, kPhotoHeight - 95, 97, 95));
    cardView->addSubview(badgeImageView);

    // The veil covers exactly the photo and starts hidden; configure shows it only when the rules
    // return overlay text.
    overlayView = std::make_shared<ui::View>(ui::Rect(0, 0, width, kPhotoHeight));
    overlayView->setBackgroundColor(style::blockedVeil());
    overlayView->setHidden(true);
    overlayLabel = label(ui::Rect(0, 74, width, 30), 26, style::white(), ui::TextAlignment::Center);
    overlayView->addSubview(overlayLabel);
    cardView->addSubview(overlayView);

    // A 69×44 tap area in the photo's top-right corner, hidden until configure finds insurance.
    insuranceButton = std::make_shared<ui::Button>(ui::Rect(width - 69, 0, 69, 44));
    insuranceButton->setImage(ui::imageNamed("car_qta_normal"));
    insuranceButton->setImage(ui::imageNamed("car_qta_selected"), ui::ControlState::Selected);
    insuranceButton->setHidden(true);
    cardView->addSubview(insuranceButton);

    const double textTop = kPhotoHeight + 12;
    // The name and plate fill the left half of the text area; the price and certificate texts fill
    // the right half, right-aligned, ending 12 points before the card edge.
    nameLabel = label(ui::Rect(12, textTop, width / 2, 26), 20, style::ink());
    cardView->addSubview(nameLabel);
    plateLabel = label(ui::Rect(12, textTop + 32, width / 2, 20), 15, style::grey());
    cardView->addSubview(plateLabel);
    priceLabel = label(ui::Rect(width / 2, textTop - 4, width / 2 - 12, 34), 30, style::accent(), ui::TextAlignment::Right);
    cardView->addSubview(priceLabel);
    // The icon keeps its image's size here; its real frame is set in configure once the price text
    // width is known.
    priceIcon = std::make_shared<ui::ImageView>(ui::imageNamed("manager_price"));
    cardView->addSubview(priceIcon);
    certificateLabel =
        label(ui::Rect(width / 2, textTop + 32, width / 2 - 12, 20), 15, style::accent(), ui::TextAlignment::Right);
    cardView->addSubview(certificateLabel);

    // Captures `width` and `cardView` by reference, so it is only valid while the constructor
    // runs. Each button is half the card wide and sits in the card's bottom 44 points.
    auto rowButton = [&](double x) {
        auto button = std::make_shared<ui::Button>(ui::Rect(x, kCardHeight - 44, width / 2, 44));
        button->titleLabel()->setFont(style::headingFont());
        button->setTitleColor(style::brand());
        button->setTitleColor(style::white(), ui::ControlState::Highlighted);
        button->setBackgroundImage(ui::imageNamed("common_button_blueline"));
        button->setBackgroundImage(ui::imageNamed("common_button_blue"), ui::ControlState::Highlighted);
        cardView->addSubview(button);
        return button;
    };
    leftButton = rowButton(0);
    rightButton = rowButton(width / 2);
}

void OwnerCarTableViewCell::configure(const CarManageModel& car) {
    nameLabel->setText(AbsViewControllerToolbox::dealString(car.carName));
    plateLabel->setText(AbsViewControllerToolbox::dealString(car.plateNum));
    priceLabel->setText(car.money.value_or(""));
    certificateLabel->setText(car.carCertificateDesc.value_or(""));
    // The price icon sits 10 points left of the price text.
    const auto price = priceLabel->frame();
    const double textWidth = priceLabel->sizeThatFits({price.width(), price.height()}).width;
    // Worked example with width 345: the price frame spans 172.5 to 333. A text 50 points wide
    // starts at 283, so the 8×13 icon sits at x = 333 − 50 − 18 = 265 and ends at 273. Subtracting
    // 6.5 from midY centres the 13-point-high icon on the text.
    priceIcon->setFrame(ui::Rect(price.maxX() - textWidth - 18, price.midY() - 6.5, 8, 13));
    // A car without a price yet (in review, refused) shows no price sign alone.
    priceIcon->setHidden(Extensions::isEmpty(car.money));
    // While the photo loads, or if it fails, the view shows the "default-carImage" placeholder.
    remoteImage::setImageWithURL(car.imagePic, *carImageView, "default-carImage");

    // An empty badge name means no badge: the image is cleared and the view hidden, so a reused
    // cell keeps no badge from a previous car.
    const std::string badge = ownercars::badgeImage(car.carState);
    badgeImageView->setImage(badge.empty() ? platform::Image() : ui::imageNamed(badge));
    badgeImageView->setHidden(badge.empty());

    const auto overlay = ownercars::overlayText(car);
    overlayView->setHidden(!overlay);
    overlayLabel->setText(overlay.value_or(""));
    insuranceButton->setHidden(!ownercars::hasInsurance(car));

    // Only the first two entries are read, so rowButtons must return at least two.
    const auto buttons = ownercars::rowButtons(car);
    leftButton->setTitle(buttons[0].title);
    rightButton->setTitle(buttons[1].title);
}

}  // namespace mulan
