/*
 * Builds the side menu's header and wires its three taps. initWithFrame constructs the header,
 * whose constructor lays out every view through addTopView, and then binds each button to a
 * handler that reaches the header weakly, so the buttons never keep it alive. Each handler runs
 * its block only when the menu has set one. The layout is absolute: v, the header's width, splits
 * the lower strip into two half-width state buttons, and the main screen's width picks how far the
 * dot and icons shift from each half's right end.
 */
#include "app/LeftTopView.h"

#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// A state button of the header: clear, grey text of 13 points, centred, the pressed background when highlighted.
std::shared_ptr<ui::Button> stateButton(const ui::Rect& frame, const std::string& title) {
    // No image and no target are passed; the header adds each button's action itself in
    // initWithFrame.
    auto button = CustomButton::customButton(frame, title, std::nullopt, nullptr, nullptr);
    button->setBackgroundColor(ui::Color::clear());
    button->setTitleColor(style::ink());
    button->titleLabel()->setFont(style::captionFont());
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // The same pressed picture as the head button, so both kinds of tap look alike.
    button->setBackgroundImage(ui::imageNamed("left_personal_center_click"), ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const char* name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

std::shared_ptr<ui::Label> greyLabel(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(style::ink());
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(style::bodyFont());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}  // namespace

LeftTopView::LeftTopView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    addTopView();
}

std::shared_ptr<LeftTopView> LeftTopView::initWithFrame(const ui::Rect& frame) {
    auto header = std::make_shared<LeftTopView>(frame);
    // Actions can only be bound here, once the header is held by a shared pointer; a constructor
    // alone leaves the buttons inert.
    header->headButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(header, &LeftTopView::headAction));
    header->rentButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(header, &LeftTopView::rentButtonAction));
    header->ownerButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(header, &LeftTopView::ownerButtonAction));
    return header;
}

void LeftTopView::addTopView() {
    // Every horizontal position below is taken from this width, set once; a later frame change
    // does not move the views.
    const double v = frame().width();
    const double screen = ui::Application::shared().screenBounds().width();
    topView = std::make_shared<ui::View>(ui::Rect{0, 0, v, kHeight});
    // The blurred screen shows through, lightened, so that the dark texts read over a dark screen as well.
    topView->setBackgroundColor(style::readingVeil());
    addSubview(topView);

    headImageView = std::make_shared<ui::ImageView>(ui::Rect{15, 35, 50, 50});
    headImageView->setCornerRadius(25);
    headImageView->setClipsToBounds(true);
    headImageView->setBorderColor(ui::Color::whiteColor());
    headImageView->setBackgroundColor(ui::Color::whiteColor());
    topView->addSubview(headImageView);

    // Covers the whole width from y 20 to 90, over the head picture. It is added after the picture
    // and before the labels, so the labels lie above it.
    headButton = std::make_shared<ui::Button>(ui::Rect{0, 20, v, 70});
    headButton->setBackgroundImage(ui::imageNamed("left_personal_center_click"), ui::ControlState::Highlighted);
    topView->addSubview(headButton);

    nameLabel = greyLabel({80, 45, 70, 15});
    nameLabel->setLineBreakMode(ui::LineBreak::TruncateTail);
    topView->addSubview(nameLabel);

    positionImageView = std::make_shared<ui::ImageView>(ui::Rect{155, 42, 60, 20});
    // Takes no touches, so a tap on the marker reaches the head button beneath it.
    positionImageView->setUserInteractionEnabled(false);
    topView->addSubview(positionImageView);

    phoneLabel = greyLabel({80, 65, v - 55, 15});
    topView->addSubview(phoneLabel);

    // The "more" arrow sits 27 points in from the right edge, in the head button's band.
    topView->addSubview(picture({v - 27, 54, 12, 12}, "leftSlider_more"));

    // One point wide at the exact middle, half transparent, between the two state buttons.
    auto divider = std::make_shared<ui::View>(ui::Rect{v / 2, 105, 1, 20});
    divider->setBackgroundColor(style::ink());
    divider->setAlpha(0.5);
    topView->addSubview(divider);

    rentButton = stateButton({0, 93, v / 2, 44}, "租客未认证");
    topView->addSubview(rentButton);

    // For example, on a 375-point screen the dot sits 40 points left of the middle, and on a
    // 414-point screen 45. Any other width above 320 falls back to 30, like the narrowest screens.
    const double dotShift = screen <= 320 ? 30 : screen == 375 ? 40 : screen == 414 ? 45 : 30;
    redPointImageView = picture({v / 2 - dotShift, 107, 8, 8}, "point");
    topView->addSubview(redPointImageView);

    // The owner icon uses the same shift from the right edge, so both icons sit at the same place
    // within their halves.
    const double iconShift = screen <= 320 ? 20 : 30;
    rentIconImageView = picture({v / 2 - iconShift, 109, 12, 12}, "left_tenant_approve_icon_04");
    topView->addSubview(rentIconImageView);

    ownerButton = stateButton({v / 2, 93, v / 2, 44}, "车主未认证");
    topView->addSubview(ownerButton);

    ownerIconImageView = picture({v - iconShift, 109, 12, 12}, "left_owners_approve_icon_04");
    topView->addSubview(ownerIconImageView);
}

void LeftTopView::headAction() {
    // The block may be unset until the menu fills it, and the tap then does nothing.
    if (jumpPersonCenterVC) jumpPersonCenterVC();
}

void LeftTopView::rentButtonAction() {
    if (jumpRentValidateVC) jumpRentValidateVC();
}

void LeftTopView::ownerButtonAction() {
    if (jumpOwnerValidateVC) jumpOwnerValidateVC();
}

}  // namespace mulan
