/*
 * Builds a centred alert of labels and buttons, shows it through the shared alert-window helpers
 * and reports presses to a weak delegate. Each change to the text or the buttons asks for a new
 * layout, and layoutSubviews derives the height from the text and the button count. A press calls
 * the delegate and then dismisses. Dismissing closes the window before the did-dismiss call.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/AlertWindow.h"

namespace mulan::ui {

namespace {
constexpr double kWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kPadding = 16;
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : View({0, 0, kWidth, 0}),
      titleLabel_(std::make_shared<Label>()),
      messageLabel_(std::make_shared<Label>()),
      delegate_(std::move(delegate)) {
    setBackgroundColor(Color::white(0.97));
    setCornerRadius(13);
    setClipsToBounds(true);
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    setTitle(std::move(title));
    setMessage(std::move(message));
    // The cancel button is added before any other, so it is 0 whenever given; the rotation in
    // layoutSubviews relies on it being first.
    if (cancelButtonTitle) cancelIndex_ = addButtonWithTitle(std::move(*cancelButtonTitle));
    for (const auto& other : otherButtonTitles) addButtonWithTitle(other);
}

AlertView::~AlertView() = default;

void AlertView::setTitle(std::string title) {
    titleLabel_->setText(std::move(title));
    setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
    messageLabel_->setText(std::move(message));
    setNeedsLayout();
}

long AlertView::addButtonWithTitle(std::string title) {
    const long index = static_cast<long>(buttons_.size());
    auto button = std::make_shared<Button>(Rect{}, ButtonType::System);
    button->setTitle(std::move(title));
    button->titleLabel()->setFont(Font::system(17));
    button->addAction(ControlEvent::TouchUpInside, [this, index](Control&) { pressButtonAtIndex(index); });
    buttons_.push_back(button);
    addSubview(button);
    setNeedsLayout();
    return index;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    auto button = buttonAtIndex(index);
    return button ? button->currentTitle() : std::string();
}

// No buttons: -1. No cancel button (index -1): the first button, 0. Cancel button at 0: 1 when
// another button exists, otherwise -1.
long AlertView::firstOtherButtonIndex() const {
    if (buttons_.empty()) return -1;
    if (cancelIndex_ != 0) return 0;
    return buttons_.size() > 1 ? 1 : -1;
}

std::shared_ptr<Button> AlertView::buttonAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Title and message on top; two buttons side by side (the cancel button left), any other number stacked with
// the cancel button last.
void AlertView::layoutSubviews() {
    const double textWidth = kWidth - 2 * kPadding;
    double y = kPadding + 4;
    for (const auto& label : {titleLabel_, messageLabel_}) {
        // An empty label gets a zero-height frame and adds no space, so an alert without a message
        // keeps no gap for it.
        const Size size = label->text().empty() ? Size{} : label->sizeThatFits({textWidth, 0});
        label->setFrame({kPadding, y, textWidth, size.height});
        if (size.height > 0) y += size.height + 4;
    }
    y += kPadding;
    std::vector<std::shared_ptr<Button>> order = buttons_;
    // Only the cancel button, at 0, moves to the end. With exactly two buttons it stays on the
    // left, and with a single button the rotation changes nothing.
    if (cancelIndex_ >= 0 && buttons_.size() != 2) {
        std::rotate(order.begin(), order.begin() + 1, order.end());  // the cancel button goes last
    }
    if (order.size() == 2) {
        order[0]->setFrame({0, y, kWidth / 2, kAlertButtonHeight});
        order[1]->setFrame({kWidth / 2, y, kWidth / 2, kAlertButtonHeight});
        y += kAlertButtonHeight;
    } else {
        for (const auto& button : order) {
            button->setFrame({0, y, kWidth, kAlertButtonHeight});
            y += kAlertButtonHeight;
        }
    }
    Rect frame = this->frame();
    frame.size = {kWidth, y};
    // Example: a one-line title 21 high, no message and three buttons give 20 + 25 + 16 + 3×44 =
    // 193 points, centred in the parent. Without a parent the old origin is kept.
    if (auto* parent = superview()) frame.origin = {(parent->bounds().width() - kWidth) / 2, (parent->bounds().height() - y) / 2};
    setFrame(frame);
}

void AlertView::show() {
    if (visible_) return;
    window_ = showInAlertWindow(*this);
    visible_ = true;
    // Laid out after the window adds it, so the frame can be centred on that window.
    layoutSubviews();
}

void AlertView::pressButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return;
    // Keeps the alert alive through the delegate call and the dismissal, while the window that
    // held it goes.
    auto keep = shared();
    if (auto delegate = delegate_.lock()) delegate->alertView(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool) {
    if (!visible_) return;
    auto keep = shared();
    // Cleared before the window closes, so presses and dismissals made during it return early.
    // Unlike a press, a direct dismissal makes no alertView call.
    visible_ = false;
    closeAlertWindow(window_, *this);
    if (auto delegate = delegate_.lock()) delegate->didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> visibleAlerts() { return visiblePopups<AlertView>(); }

}  // namespace mulan::ui
