/*
 * Builds and lays out the owner's order header. The constructor creates the car picture, four
 * labels, the call button, an invisible control over the renter's area and a bottom line. It wires
 * their taps to a weakly held delegate, so a tap after the delegate is gone is dropped.
 * setOrderDetail fills the texts and then sets every frame from the screen width and the label
 * fonts, so cellHeigh only has meaning after it has run. The owner detail screen measures a
 * throwaway instance with this same code.
 */
#include "orders/OwnerOrderHeaderCell.h"

#include <algorithm>

#include "Utils/RemoteImage.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

// Creates a label with the given system font size and colour and adds it to parent; its frame
// stays empty until setOrderDetail.
std::shared_ptr<ui::Label> ownerHeaderLabel(ui::View& parent, double size, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(ui::Rect{});
    label->setFont(ui::Font::system(size));
    label->setTextColor(colour);
    parent.addSubview(label);
    return label;
}

// The first 16 characters ("yyyy-MM-dd HH:mm"), for display only.
std::string ownerHeaderMinutes(const std::optional<std::string>& time) { return time.value_or("").substr(0, 16); }

}  // namespace

// The recogniser and the controls are the header's own and call it only while it lives.
OwnerOrderHeaderCell::OwnerOrderHeaderCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& body = *contentView();
    carImageView = std::make_shared<ui::ImageView>(ui::Rect{});
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    carImageView->setUserInteractionEnabled(true);
    // A tap on the picture is forwarded only while the delegate can be locked.
    carImageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) {
        if (auto delegate = delegate_.lock()) delegate->gotoCarDetailClick(*this);
    }));
    body.addSubview(carImageView);
    rentLabel = ownerHeaderLabel(body, 15, style::ink());
    byCarTimeLabel = ownerHeaderLabel(body, 13, style::noteText());
    backCarTimeLabel = ownerHeaderLabel(body, 13, style::noteText());
    totalMoneyLabel = ownerHeaderLabel(body, 13, style::noteText());
    // An invisible control over the renter's text area; setOrderDetail gives it the frame that
    // makes that area tappable.
    goRentInfoPageCtr = std::make_shared<ui::Control>(ui::Rect{});
    goRentInfoPageCtr->addTarget(this, "gotoRenterInfoPage", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto delegate = delegate_.lock()) delegate->gotoRenterInfoPage();
    });
    body.addSubview(goRentInfoPageCtr);
    contactRentButton = std::make_shared<ui::Button>(ui::Rect{});
    contactRentButton->setImage(ui::imageNamed("OrderCallPhoneNormal"));
    contactRentButton->setImage(ui::imageNamed("OrderCallPhoneHi"), ui::ControlState::Highlighted);
    contactRentButton->addTarget(this, "contactRentClick:", ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto delegate = delegate_.lock()) delegate->contactRentClick(*this);
    });
    body.addSubview(contactRentButton);
    buttonLine = std::make_shared<ui::ImageView>(ui::imageNamed("login_line"));
    body.addSubview(buttonLine);
}

void OwnerOrderHeaderCell::setOrderDetail(const OrderDetailModel& order) {
    const OrderCarModel car = order.car.value_or(OrderCarModel{});
    const auto& images = car.tCarImages;
    // The last image in the car's list is shown; a missing or empty list leaves the
    // "default-carImage" placeholder.
    remoteImage::setImageWithURL(images && !images->empty() ? images->back().imagePic : std::nullopt, *carImageView,
                                 "default-carImage");
    rentLabel->setText("租客: " + (order.rentInfo ? order.rentInfo->userName.value_or("") : ""));
    byCarTimeLabel->setText("取车时间: " + ownerHeaderMinutes(order.byCarTime));
    backCarTimeLabel->setText("还车时间: " + ownerHeaderMinutes(order.backCarTime));
    totalMoneyLabel->setText("出租总收入: " + money::sentAmountText(order.rent, "", "元"));

    // Layout example with w = 375: the picture is 125 wide and the text starts at x = 150.
    const double w = ui::Application::shared().screenBounds().width();
    const double pictureWidth = w / 3;
    const double textX = 15 + pictureWidth + 10;
    const double nameHeight = ui::text::lineHeight(rentLabel->font());
    const double smallHeight = ui::text::lineHeight(byCarTimeLabel->font());
    // The name is as wide as its text, capped so that it stays 44 points clear of the right
    // margin. At w = 375 the cap is 375 - 150 - 15 - 44 = 166.
    rentLabel->setFrame({textX, 15, std::min(ui::text::width(rentLabel->text(), rentLabel->font()), w - textX - 15 - 44),
                         nameHeight});
    double y = rentLabel->frame().maxY();
    // The three lines are stacked 5 points apart, each starting at the previous line's bottom.
    for (const auto& line : {byCarTimeLabel, backCarTimeLabel, totalMoneyLabel}) {
        line->setFrame({textX, y + 5, w - textX - 15, smallHeight});
        y = line->frame().maxY();
    }
    // The picture runs from y = 15 down to the last label's bottom, matching the text column.
    carImageView->setFrame({15, 15, pictureWidth, y - 15});
    // The 34-point call button sits 15 points from the right edge (x = 326 at w = 375) and is
    // centred vertically on the name line.
    contactRentButton->setFrame({w - 15 - 34, 15 + (nameHeight - 34) / 2, 34, 34});
    // The line sits 10 points below the text and marks the cell's bottom.
    buttonLine->setFrame({0, y + 10, w, 1});
    // The renter's area spans from the picture's right edge to 15 points left of the call button.
    // That is 326 - 15 - 125 = 186 wide at w = 375, and it reaches down to the line.
    goRentInfoPageCtr->setFrame({15 + pictureWidth, 0, contactRentButton->frame().x() - 15 - pictureWidth, y + 10});
}

// This is the line's bottom as setOrderDetail placed it; before that call, the line keeps whatever
// frame it started with.
double OwnerOrderHeaderCell::cellHeigh() const { return buttonLine->frame().maxY(); }

}  // namespace mulan
