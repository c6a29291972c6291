/*
 * Builds a sheet of buttons anchored to the screen's bottom, shows it through the shared
 * alert-window helpers and reports presses to a weak delegate. The constructor fixes button
 * indices by the order it adds them: destructive, then the others, then cancel. A press runs
 * pressButtonAtIndex, then dismissWithClickedButtonIndex, which closes the window between the
 * will-dismiss and did-dismiss calls. Each entry point returns early while the sheet is not
 * visible, so repeated presses or dismissals do nothing.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/AlertWindow.h"

namespace mulan::ui {

namespace {
constexpr double kMargin = 8;
constexpr double kSheetButtonHeight = 57;
constexpr double kTitleHeight = 44;
constexpr double kCancelGap = 8;
}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : titleLabel_(std::make_shared<Label>()), delegate_(std::move(delegate)) {
    titleLabel_->setText(std::move(title));
    titleLabel_->setFont(Font::system(13));
    titleLabel_->setTextColor(Color::white(0.55));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setBackgroundColor(Color::white(0.97));
    addSubview(titleLabel_);
    // Added before the others, so when given it takes index 0; its red title sets it apart.
    if (destructiveButtonTitle) {
        destructiveIndex_ = addButton(std::move(*destructiveButtonTitle), false);
        buttons_.back()->setTitleColor(Color::rgb(255, 59, 48));
    }
    for (const auto& other : otherButtonTitles) addButton(other, false);
    // Added last, so the cancel index is the highest one; with no cancel title it stays -1.
    if (cancelButtonTitle) cancelIndex_ = addButton(std::move(*cancelButtonTitle), true);
}

ActionSheet::~ActionSheet() = default;

long ActionSheet::addButton(std::string title, bool cancel) {
    const long index = static_cast<long>(buttons_.size());
    auto button = std::make_shared<Button>(Rect{}, ButtonType::System);
    button->setTitle(std::move(title));
    button->titleLabel()->setFont(cancel ? Font::boldSystem(20) : Font::system(20));
    button->setBackgroundColor(Color::white(0.97));
    button->addAction(ControlEvent::TouchUpInside, [this, index](Control&) { pressButtonAtIndex(index); });
    buttons_.push_back(button);
    addSubview(button);
    return index;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
    auto button = buttonAtIndex(index);
    return button ? button->currentTitle() : std::string();
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Title and the buttons in index order from the top; the cancel button under them after a gap.
void ActionSheet::layoutSubviews() {
    auto* parent = superview();
    if (parent == nullptr) return;
    const double width = parent->bounds().width() - 2 * kMargin;
    double y = 0;
    if (!title().empty()) {
        titleLabel_->setFrame({0, y, width, kTitleHeight});
        y += kTitleHeight;
    }
    titleLabel_->setHidden(title().empty());
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_) continue;
        // Each row starts half a point lower and is half a point shorter, which leaves a 0.5-point
        // gap above it.
        buttons_[static_cast<std::size_t>(i)]->setFrame({0, y + 0.5, width, kSheetButtonHeight - 0.5});
        y += kSheetButtonHeight;
    }
    if (auto cancel = buttonAtIndex(cancelIndex_)) {
        y += kCancelGap;
        cancel->setFrame({0, y, width, kSheetButtonHeight});
        y += kSheetButtonHeight;
    }
    // Anchored to the parent's bottom, inside the margin. Example: a title, a destructive, one
    // other and a cancel button in a 320×568 parent give y = 44+57+57+8+57 = 223, so the frame is
    // {8, 337, 304, 223}.
    setFrame({kMargin, parent->bounds().height() - y - kMargin, width, y});
}

void ActionSheet::showInView(View&) {
    if (visible_) return;
    // Holds a strong reference to the sheet while the delegate runs.
    auto keep = shared();
    if (auto delegate = delegate_.lock()) delegate->willPresentActionSheet(*this);
    window_ = showInAlertWindow(*this);
    visible_ = true;
    // Laid out only after the window holds it, because layoutSubviews does nothing without a
    // superview.
    layoutSubviews();
}

void ActionSheet::pressButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return;
    auto keep = shared();
    if (auto delegate = delegate_.lock()) delegate->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
    if (!visible_) return;
    auto keep = shared();
    if (auto delegate = delegate_.lock()) delegate->actionSheetWillDismissWithButtonIndex(*this, index);
    // Cleared before the window closes, so any call made during the dismissal returns at the
    // visibility check. The animated flag is not used.
    visible_ = false;
    closeAlertWindow(window_, *this);
    if (auto delegate = delegate_.lock()) delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<ActionSheet>> visibleActionSheets() { return visiblePopups<ActionSheet>(); }

}  // namespace mulan::ui
