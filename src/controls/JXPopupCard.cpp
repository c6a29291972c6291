/*
 * Builds and runs the card shared by the cover popups. The constructor sizes and styles the card,
 * the button getters build each button on first use, the strip fillers lay the buttons into
 * bottomView, and show() and removeWindow() put the card on its own cover window and take it off
 * again. A subclass must set bottomView before the strip is filled or the card is shown, because
 * both read its bounds and bottom without a null check. A tap runs clickCancelBtn or
 * clickDestructiveBtn, which reach the delegate through the subclass before closing.
 */
#include "controls/JXPopupCard.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"

namespace mulan {

JXPopupCard::JXPopupCard(std::optional<std::string> cancelTitle, std::optional<std::string> destructiveTitle)
    : cancelButtonTitle(std::move(cancelTitle)), destructiveButtonTitle(std::move(destructiveTitle)) {
    auto& app = ui::Application::shared();
    const auto key = app.keyWindow();
    const double keyWidth = key ? key->frame().width() : app.screenBounds().width();
    // The height stays 0 here because show() sets it from the strip's bottom. Example: a key
    // window 375 wide gives a card 375 × 0.8 + 10 = 310 wide.
    setFrame({0, 0, keyWidth * 0.8 + 10, 0});
    setBackgroundColor(ui::Color::whiteColor());
    setCornerRadius(10);
    setClipsToBounds(true);
}

std::shared_ptr<ui::Button> JXPopupCard::makeButton(bool cancel) {
    auto button = std::make_shared<ui::Button>(ui::Rect{}, ui::ButtonType::System);
    button->setTitle(cancel ? cancelButtonTitle : destructiveButtonTitle);
    button->setTitleColor(buttonTitleColor(cancel));
    if (auto background = buttonBackgroundColor(cancel)) button->setBackgroundColor(*background);
    button->titleLabel()->setFont(style::headingFont());
    // One flag picks the title, the colours and the action, so the cancel button always routes to
    // clickCancelBtn.
    button->addTarget(this, cancel ? "clickCancelBtn" : "clickDestructiveBtn", ui::ControlEvent::TouchUpInside,
                      [this, cancel](ui::Control&) { cancel ? clickCancelBtn() : clickDestructiveBtn(); });
    return button;
}

const std::shared_ptr<ui::Button>& JXPopupCard::cancelButton() {
    if (!cancelButton_) cancelButton_ = makeButton(true);
    return cancelButton_;
}

const std::shared_ptr<ui::Button>& JXPopupCard::destructiveButton() {
    if (!destructiveButton_) destructiveButton_ = makeButton(false);
    return destructiveButton_;
}

void JXPopupCard::getCancelButtonItem() {
    cancelButton()->setFrame(bottomView->bounds());
    bottomView->addSubview(cancelButton());
}

void JXPopupCard::getDestructiveButtonItem() {
    destructiveButton()->setFrame(bottomView->bounds());
    bottomView->addSubview(destructiveButton());
}

void JXPopupCard::getCancelAndDestructiveButtonItem() {
    // Example: a strip 310 wide gives half = 155. Cancel spans 0–154, the separator is one point
    // wide at 154, and the other button spans 155–310.
    const double half = ViewGeometry::width(*bottomView) / 2;
    cancelButton()->setFrame({0, 0, half - 1, kStripHeight});
    auto separator = std::make_shared<ui::View>(ui::Rect{half - 1, 0, 1, kStripHeight});
    separator->setBackgroundColor(separatorColor());
    destructiveButton()->setFrame({half, 0, half, kStripHeight});
    bottomView->addSubview(cancelButton());
    bottomView->addSubview(separator);
    bottomView->addSubview(destructiveButton());
}

void JXPopupCard::fillButtonStrip() {
    // Two titles take precedence over one. With neither title the strip stays empty.
    if (cancelButtonTitle && destructiveButtonTitle) {
        getCancelAndDestructiveButtonItem();
    } else if (cancelButtonTitle) {
        getCancelButtonItem();
    } else if (destructiveButtonTitle) {
        getDestructiveButtonItem();
    }
}

void JXPopupCard::show() {
    // A second show() while the card is still on its window does nothing, so no extra window is
    // made.
    if (coverWindow && superview() == coverWindow.get()) return;  // already up
    auto window = std::make_shared<JXCoverWindow>(ui::Application::shared().screenBounds());
    window->show();
    coverWindow = window;
    // The height comes from bottomView's bottom edge, so the strip ends the card.
    ViewGeometry::setHeight(*this, ViewGeometry::bottom(*bottomView));
    setCenter(window->bounds().center());
    window->addSubview(shared());
}

void JXPopupCard::removeWindow() {
    if (!coverWindow) return;
    // keep holds the card through the removal, since the window's subview list may hold the last
    // other reference to it.
    auto keep = shared();
    for (const auto& view : std::vector(coverWindow->subviews())) {
        // Every view that isSameKind accepts is removed, not only this card.
        if (isSameKind(*view)) view->removeFromSuperview();
    }
    coverWindow->hide();
    // When nobody else holds the card it would go inside the tap that closed it; let it go once that tap is over.
    platform::RunLoop::main().post([keep = std::move(keep)] {});
}

void JXPopupCard::clickCancelBtn() {
    // The delegate hears first, while the card is still on its window.
    tellDelegate(true);
    removeWindow();
}

void JXPopupCard::clickDestructiveBtn() {
    tellDelegate(false);
    removeWindow();
}

}  // namespace mulan
