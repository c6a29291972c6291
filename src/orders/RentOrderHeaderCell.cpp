/*
 * Builds and lays out the renter's order header: the car picture, name and plate, the pickup and
 * return times, two buttons for the address and calling the owner, and a row of four tool buttons
 * between two lines. Every tap goes through call to a weakly held delegate. layoutHeader runs both
 * in the constructor and after each fill. Because it reads only the screen width, fonts and the
 * first tool's image, the height does not depend on the order.
 */
#include "orders/RentOrderHeaderCell.h"

#include <algorithm>

#include "Utils/Extensions.h"
#include "Utils/RemoteImage.h"
#include "controls/BlockButton.h"
#include "controls/Style.h"
#include "rules/OrderState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "rules/OrderState.h"

namespace mulan {

namespace {

// The label is not attached here; the constructor adds every view to contentView in one loop.
std::shared_ptr<ui::Label> headerLabel(double size) {
    auto label = std::make_shared<ui::Label>(ui::Rect{});
    label->setFont(ui::Font::system(size));
    label->setTextColor(style::ink());
    return label;
}

template <class ButtonType>
std::shared_ptr<ui::Button> headerButton(const std::string& title, const char* normal, const char* pressed) {
    auto button = std::make_shared<ButtonType>(ui::Rect{});
    button->setTitle(title);
    button->setTitleColor(style::ink());
    button->titleLabel()->setFont(style::captionFont());
    button->setImage(ui::imageNamed(normal));
    button->setImage(ui::imageNamed(pressed), ui::ControlState::Highlighted);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

// The text cut to its first 16 characters ("yyyy-MM-dd HH:mm") when longer.
std::string headerMinutes(const std::optional<std::string>& time) {
    // A missing time shows as empty, and shorter texts are kept whole.
    const std::string text = time.value_or("");
    return text.size() > 16 ? text.substr(0, 16) : text;
}

}  // namespace

RentOrderHeaderCell::RentOrderHeaderCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    carImageView = std::make_shared<ui::ImageView>(ui::Rect{});
    carImageView->setContentMode(ui::ContentMode::AspectFill);
    carImageView->setClipsToBounds(true);
    carImageView->setUserInteractionEnabled(true);
    // The recogniser is the header's own and calls only while the header lives.
    carImageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer&) { call(&RentOrderHeaderCellDelegate::gotoCarDetailClick); }));
    carNamePlateLabel = headerLabel(15);
    byCarTimeLabel = headerLabel(13);
    backCarTimeLabel = headerLabel(13);
    byCarAddressButton = headerButton<ui::Button>(" 取车地点", "map_state_normal", "map_state_pressed");
    contactOwnerButton = headerButton<ui::Button>(" 联系车主", "call_state_normal", "call_state_pressed");
    toolBalLine = std::make_shared<ui::ImageView>(ui::Rect{});
    toolBalLine->setImage(ui::imageNamed("login_line"));
    toolBalLine->setAlpha(0.4);
    billButton = headerButton<JXVerticalButton>("账单详情", "bill_icon_state_normal", "bill_icon_state_pressed");
    noticeButton =
        headerButton<JXVerticalButton>("取还车须知", "publicity_icon_state_normal", "publicity_icon_state_pressed");
    guideButton = headerButton<JXVerticalButton>("用车指南", "guide_car_icon_state_normal", "guide_car_icon_state_pressed");
    helpButton =
        headerButton<JXVerticalButton>("帮助中心", "help_center_icon_state_normal", "help_center_icon_state_pressed");
    buttonLine = std::make_shared<ui::ImageView>(ui::Rect{});
    buttonLine->setImage(ui::imageNamed("login_line"));

    // Pairs each button with the delegate member that its tap calls, so one loop wires all six.
    const std::pair<std::shared_ptr<ui::Button>, void (RentOrderHeaderCellDelegate::*)(RentOrderHeaderCell&)> wiring[] = {
        {byCarAddressButton, &RentOrderHeaderCellDelegate::byCarAddressClick},
        {contactOwnerButton, &RentOrderHeaderCellDelegate::contactOwnerClick},
        {billButton, &RentOrderHeaderCellDelegate::billDetailClick},
        {noticeButton, &RentOrderHeaderCellDelegate::byBackNoticeClick},
        {guideButton, &RentOrderHeaderCellDelegate::guideClick},
        {helpButton, &RentOrderHeaderCellDelegate::helpClick},
    };
    for (const auto& [button, operation] : wiring) {
        // The buttons are the header's own children: they call only while it lives. The binding is copied into a
        // capture of its own, as clang 14 cannot capture a structured binding.
        button->addTarget(this, "headerAction", ui::ControlEvent::TouchUpInside,
                          [this, operation = operation](ui::Control&) { call(operation); });
    }
    // All views are added in this fixed order.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             carImageView, carNamePlateLabel, byCarTimeLabel, backCarTimeLabel, byCarAddressButton,
             contactOwnerButton, toolBalLine, billButton, noticeButton, guideButton, helpButton, buttonLine}) {
        contentView()->addSubview(view);
    }
    // Layout runs at construction, so frames and height() are valid even before any order is set.
    layoutHeader();
}

void RentOrderHeaderCell::call(void (RentOrderHeaderCellDelegate::*operation)(RentOrderHeaderCell&)) {
    // The member pointer is applied to the locked delegate; when the delegate is gone, the tap is
    // dropped.
    if (auto delegate = delegate_.lock()) ((*delegate).*operation)(*this);
}

void RentOrderHeaderCell::setOrderDetail(const OrderDetailModel& order) {
    const OrderCarModel car = order.car.value_or(OrderCarModel{});
    const auto& images = car.tCarImages;
    remoteImage::setImageWithURL(images && !images->empty() ? images->back().imagePic : std::nullopt, *carImageView,
                                 "default-carImage");
    const std::string plate = car.plateNum.value_or("");
    // The whole plate is shown only in the states that orderstate::showsWholePlate accepts;
    // otherwise it is masked in the middle.
    const std::string shownPlate = orderstate::showsWholePlate(order.orderState.value_or(""))
                                       ? plate
                                       : Extensions::platenumStringWithHideCenter(plate);
    carNamePlateLabel->setText(car.carName.value_or("") + " · " + shownPlate);
    byCarTimeLabel->setText("取车时间:" + headerMinutes(order.byCarTime));
    backCarTimeLabel->setText("还车时间:" + headerMinutes(order.backCarTime));
    // Layout here does not read the new texts; the labels keep fixed widths, so long text is
    // simply clipped or fitted by the label.
    layoutHeader();
}

void RentOrderHeaderCell::layoutHeader() {
    const double w = ui::Application::shared().screenBounds().width();
    // Example with w = 375: the picture is 125 wide, and the text column starts at 150 and is 210
    // wide.
    const double pictureWidth = w / 3, pictureTop = 15;
    const double textX = 15 + pictureWidth + 10, textWidth = w - 15 - textX;
    const double nameHeight = ui::text::lineHeight(style::bodyFont());
    const double timeHeight = ui::text::lineHeight(style::captionFont());
    carNamePlateLabel->setFrame({textX, pictureTop, textWidth, nameHeight});
    byCarTimeLabel->setFrame({textX, carNamePlateLabel->frame().maxY() + 5, textWidth, timeHeight});
    backCarTimeLabel->setFrame({textX, byCarTimeLabel->frame().maxY() + 2, textWidth, timeHeight});
    const double buttonY = backCarTimeLabel->frame().maxY() + 5;
    // Both buttons take the width of the pickup title plus 30, so the two stay equal.
    const double buttonWidth = ui::text::width(" 取车地点", style::captionFont()) + 30;
    const double buttonHeight = timeHeight + 10;
    byCarAddressButton->setFrame({textX, buttonY, buttonWidth, buttonHeight});
    // The contact button starts at the middle of the text column, at x = 150 + 105 = 255 at w =
    // 375.
    contactOwnerButton->setFrame({textX + textWidth / 2, buttonY, buttonWidth, buttonHeight});
    // The picture is at least w/4 tall (93.75 at w = 375) and grows to reach the buttons' bottom.
    const double pictureBottom = std::max(pictureTop + w / 4, byCarAddressButton->frame().maxY());
    carImageView->setFrame({15, pictureTop, pictureWidth, pictureBottom - pictureTop});
    // The tool row starts 20 points below the picture, and its separator sits 10 points above the
    // row.
    const double toolsY = pictureBottom + 20;
    toolBalLine->setFrame({15, toolsY - 10, w - 30, 1});
    // The row is split into four equal columns of (375 - 30) / 4 = 86.25 at w = 375.
    const double toolWidth = (w - 30) / 4;
    const std::shared_ptr<ui::Button> tools[] = {billButton, noticeButton, guideButton, helpButton};
    // 44 high, or as high as a picture above its title needs when the picture is taller than the usual icon.
    tools[0]->layoutIfNeeded();
    const double toolHeight =
        std::max(44.0, tools[0]->imageView()->frame().height() + JXVerticalButton::kTitleGap + timeHeight);
    for (int i = 0; i < 4; ++i) tools[i]->setFrame({15 + toolWidth * i, toolsY, toolWidth, toolHeight});
    // The bottom line sits 5 points under the tools, and height() reads its bottom.
    buttonLine->setFrame({0, toolsY + toolHeight + 5, w, 1});
}

// Valid from construction onward, because the constructor already ran layoutHeader.
double RentOrderHeaderCell::height() const { return buttonLine->frame().maxY(); }

}  // namespace mulan
