/*
 * Lays out the alert card from top to bottom in one pass at construction: a top line that grows to
 * the header image's height, a centred title, the delegate's optional view, a word-wrapped
 * message, a separator and the button strip. Each view's y comes from the bottom of the one above,
 * so the steps must run in that order. Colours, the header height and button taps go to the
 * delegate through its weak pointer, with defaults when it is gone or does not answer.
 */
#include "controls/JXActiveMenu.h"

#include "controls/JXSize.h"
#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {

// An empty title counts as none, so no title label is made for it.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

JXActiveMenu::JXActiveMenu(std::optional<std::string> headerImageName, std::optional<std::string> title,
                           std::optional<std::string> message, std::weak_ptr<JXActiveMenuDelegate> delegate,
                           std::optional<std::string> cancelButtonTitle,
                           std::optional<std::string> destructiveButtonTitle)
    : JXPopupCard(std::move(cancelButtonTitle), std::move(destructiveButtonTitle)),
      headerImageName(std::move(headerImageName)),
      title(std::move(title)),
      message(std::move(message)),
      delegate(std::move(delegate)) {
    // Runs after the member initialisers because the layout reads the title, message, image name
    // and delegate.
    setupChildView();
}

double JXActiveMenu::heightForHeaderImageView() {
    auto answer = delegate.lock();
    return answer ? answer->heightForHeaderImageViewInActiveMenu(*this).value_or(kDefaultHeaderHeight)
                  : kDefaultHeaderHeight;
}

ui::Color JXActiveMenu::colorForCancelButtonTitle() {
    auto answer = delegate.lock();
    return answer ? answer->colorForCancelButtonTitleInActiveMenu(*this).value_or(style::menuBlue()) : style::menuBlue();
}

ui::Color JXActiveMenu::colorForDestructiveButtonTitle() {
    auto answer = delegate.lock();
    return answer ? answer->colorForDestructiveButtonTitleInActiveMenu(*this).value_or(style::menuBlue()) : style::menuBlue();
}

ui::Color JXActiveMenu::buttonTitleColor(bool cancel) {
    return cancel ? colorForCancelButtonTitle() : colorForDestructiveButtonTitle();
}

void JXActiveMenu::tellDelegate(bool cancel) {
    if (auto answer = delegate.lock()) {
        cancel ? answer->activeMenuDidClickCancelButton(*this) : answer->activeMenuDidClickDestructiveButton(*this);
    }
}

double JXActiveMenu::getMessageLabelHeight() const {
    // The width matches the label's 15-point inset on each side: a 300-wide card measures the text
    // at 270.
    return JXSize::heightForFont(message.value_or(""), style::bodyFont(), ViewGeometry::width(*this) - 30);
}

double JXActiveMenu::getHeaderMessageViewY() const {
    // The title label sits at the top line's bottom + 3 and is 44 high, so a 1-high top line puts
    // this view at 53; without a title it sits at 16.
    return titleLabel ? ViewGeometry::bottom(*titleLabel) + 5 : ViewGeometry::bottom(*topLine) + 15;
}

void JXActiveMenu::setupChildView() {
    const double width = ViewGeometry::width(*this);

    topLine = std::make_shared<ui::View>(ui::Rect{0, 0, width, 1});
    addSubview(topLine);
    if (headerImageName) {
        headerImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, heightForHeaderImageView()});
        headerImageView->setImage(ui::imageNamed(*headerImageName));
        headerImageView->setContentMode(ui::ContentMode::ScaleToFill);
        topLine->addSubview(headerImageView);
        // The image is a subview of the top line, so the line takes the image's height and
        // everything below starts under the image.
        ViewGeometry::setHeight(*topLine, ViewGeometry::height(*headerImageView));
    }

    if (present(title)) {
        titleLabel = std::make_shared<ui::Label>(ui::Rect{0, ViewGeometry::bottom(*topLine) + 3, width, 44});
        titleLabel->setText(*title);
        titleLabel->setFont(style::headingFont());
        titleLabel->setTextAlignment(ui::TextAlignment::Center);
        titleLabel->setTextColor(style::menuTitle());
        addSubview(titleLabel);
    }

    headerMessageView = std::make_shared<ui::View>(ui::Rect{15, getHeaderMessageViewY(), width - 30, 1});
    if (auto answer = delegate.lock()) {
        if (auto custom = answer->headerMessageViewForActiveMenu(*this)) {
            ViewGeometry::setWidth(*custom, ViewGeometry::width(*headerMessageView));
            headerMessageView->addSubview(custom);
            // The custom view is stretched to the inset width, and the holder grows to the view's
            // bottom plus a 13-point margin; without a custom view the holder stays 1 high.
            ViewGeometry::setHeight(*headerMessageView, ViewGeometry::bottom(*custom) + 13);
        }
    }
    addSubview(headerMessageView);

    messageLabel = std::make_shared<ui::Label>(
        ui::Rect{15, ViewGeometry::bottom(*headerMessageView), width - 30, getMessageLabelHeight()});
    messageLabel->setText(message.value_or(""));
    messageLabel->setFont(style::bodyFont());
    messageLabel->setTextColor(style::ink());
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(ui::LineBreak::WordWrap);
    addSubview(messageLabel);

    // The separator sits 15 below the message, and the strip starts 1 lower, right under the
    // separator's single point.
    auto separator = std::make_shared<ui::View>(ui::Rect{0, ViewGeometry::bottom(*messageLabel) + 15, width, 1});
    separator->setBackgroundColor(separatorColor());
    addSubview(separator);

    bottomView = std::make_shared<ui::View>(ui::Rect{0, ViewGeometry::bottom(*messageLabel) + 16, width, kStripHeight});
    addSubview(bottomView);
    fillButtonStrip();
}

}  // namespace mulan
