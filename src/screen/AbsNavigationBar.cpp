/*
 * Builds the client's navigation bar and routes presses of its two buttons. The constructor lays
 * the back button, the title and the right button side by side below a 20-point top margin, with a
 * one-point line along the bottom. Each button starts with a named target that forwards its press
 * to the weakly held delegate. addLeftTitle and addRightTitle remove that named target and add the
 * screen's own action, so afterwards the delegate no longer hears that button.
 */
#include "screen/AbsNavigationBar.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// These are the names under which the bar's own targets are added, so fillButton can remove
// exactly those and leave any other target in place.
constexpr const char* kLeftAction = "leftButtonClick";
constexpr const char* kRightAction = "rightButtonClick";

std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame, const ui::EdgeInsets& imageInsets) {
    auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::Custom);
    button->titleLabel()->setFont(style::bodyFont());
    button->setImageEdgeInsets(imageInsets);
    button->setTitleColor(style::ink());
    return button;
}

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

void fillButton(ui::Button& button, const void* bar, const char* ownAction, const std::optional<std::string>& title,
                const void* target, ui::Control::Action selector, const std::optional<std::string>& image,
                const std::optional<std::string>& highLightImage) {
    button.setTitle(title);
    button.removeTarget(bar, ownAction);
    if (present(image)) button.setImage(ui::imageNamed(*image));
    if (present(highLightImage)) button.setImage(ui::imageNamed(*highLightImage), ui::ControlState::Highlighted);
    // An empty action adds nothing, so the button then shows the new title and images but does
    // nothing when pressed.
    if (selector) button.addTarget(target, {}, ui::ControlEvent::TouchUpInside, std::move(selector));
}

}  // namespace

AbsNavigationBar::AbsNavigationBar()
    : ui::View({0, 0, ui::Application::shared().screenBounds().width(), kHeight}) {
    const double width = frame().width();
    setBackgroundColor(ui::Color::whiteColor());

    // The insets leave a 24 by 30 point image area (80−13−43 wide, 44−7−7 high) at the button's
    // outer edge; the right button mirrors them.
    leftButton = makeBarButton({0, 20, kButtonWidth, 44}, {7, 13, 7, 43});
    leftButton->setImage(ui::imageNamed("common_return"));
    leftButton->addTarget(this, kLeftAction, ui::ControlEvent::TouchUpInside, [this](ui::Control&) { leftButtonClick(); });

    titleLabel = std::make_shared<ui::Label>(
        ui::Rect{ViewGeometry::right(*leftButton), leftButton->frame().y(), width - 2 * kButtonWidth, 44});
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setFont(style::titleFont());
    titleLabel->setTextColor(style::ink());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setUserInteractionEnabled(true);

    // The right button starts at the title's right edge and takes the left button's width, so on a
    // 375-point screen it covers 295 to 375.
    rightButton = makeBarButton({ViewGeometry::right(*titleLabel), 20, ViewGeometry::width(*leftButton), 44}, {7, 43, 7, 13});
    rightButton->addTarget(this, kRightAction, ui::ControlEvent::TouchUpInside, [this](ui::Control&) { rightButtonClick(); });

    lineImageView = std::make_shared<ui::ImageView>(ui::imageNamed("login_line"));
    // The line sits on the last point row of the bar, so it stays inside the bar's kHeight frame.
    lineImageView->setFrame({0, ViewGeometry::height(*this) - 1, width, 1});

    addSubview(leftButton);
    addSubview(titleLabel);
    addSubview(rightButton);
    addSubview(lineImageView);
}

void AbsNavigationBar::leftButtonClick() {
    if (auto target = delegate.lock()) target->onLeftButtonPress();
}

void AbsNavigationBar::rightButtonClick() {
    if (auto target = delegate.lock()) target->onRightButtonPress();
}

void AbsNavigationBar::addNavigationBarTitle(const std::string& title) { titleLabel->setText(title); }

void AbsNavigationBar::addLeftTitle(const std::optional<std::string>& title, const void* target,
                                    ui::Control::Action selector, const std::optional<std::string>& image,
                                    const std::optional<std::string>& highLightImage) {
    fillButton(*leftButton, this, kLeftAction, title, target, std::move(selector), image, highLightImage);
}

void AbsNavigationBar::addRightTitle(const std::optional<std::string>& title, const void* target,
                                     ui::Control::Action selector, const std::optional<std::string>& image,
                                     const std::optional<std::string>& highLightImage) {
    fillButton(*rightButton, this, kRightAction, title, target, std::move(selector), image, highLightImage);
}

void AbsNavigationBar::setNavigationBarButtonHidden(bool leftHidden, bool withRightFlag) {
    leftButton->setHidden(leftHidden);
    // true hides the right button, just as the first flag does for the left one.
    rightButton->setHidden(withRightFlag);
}

}  // namespace mulan
