/*
 * Lays out buttons with the picture above the title, or with the picture left of the title. It
 * also delays BlockButton's block until taps stop: each tap restarts a timer on the main run loop,
 * and the timer's firing calls clickActionBlock with the button.
 */
#include "controls/BlockButton.h"

#include "controls/ViewGeometry.h"
#include "platform/base/WeakBind.h"

namespace mulan {

void VerticalButton::layoutSubviews(ui::Button& button, double gap) {
    const double width = ViewGeometry::width(button);
    const auto& image = *button.imageView();
    const auto& title = *button.titleLabel();
    // E.g. width 80, a picture 40 high, gap 12 and a title 20 high: the picture is centred at (40,
    // 20) and the title gets (0, 52, 80, 20).
    button.imageView()->setCenter({width / 2, ViewGeometry::height(image) / 2});
    button.titleLabel()->setFrame({0, ViewGeometry::height(image) + gap, width, ViewGeometry::height(title)});
    button.titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

BlockButton::BlockButton(const ui::Rect& frame) : ui::Button(frame) {
    addTarget(this, "clickAction", ui::ControlEvent::TouchUpInside, [this](ui::Control&) { scheduleClick(); });
}

// Cancelled here so that a pending run does not outlast the button.
BlockButton::~BlockButton() { pendingClick_.cancel(); }

void BlockButton::scheduleClick() {
    // Taps at 0, 0.1 and 0.25 seconds give a single run, at 0.45 seconds.
    pendingClick_.cancel();
    pendingClick_ = platform::RunLoop::main().after(kClickDelay, bindWeak(*this, [](BlockButton& button) {
        if (button.clickActionBlock) button.clickActionBlock(button);
    }));
}

void BlockButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    VerticalButton::layoutSubviews(*this, kTitleGap);
}

void JXVerticalButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    VerticalButton::layoutSubviews(*this, kTitleGap);
}

// Each setter asks for layout, so the new value shows at the next layout pass.
void UIButtonLeftIconAndRightTitle::setIconWidth(double width) {
    iconWidth = width;
    setNeedsLayout();
}

void UIButtonLeftIconAndRightTitle::setIconHeight(double height) {
    iconHeight = height;
    setNeedsLayout();
}

void UIButtonLeftIconAndRightTitle::setImageAndTitleSpacing(double spacing) {
    imageAndTitleSpacing = spacing;
    setNeedsLayout();
}

void UIButtonLeftIconAndRightTitle::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double width = ViewGeometry::width(*this);
    const double height = ViewGeometry::height(*this);
    // E.g. a 200 × 40 button, spacing 8 and a 20 × 20 icon: the icon goes at (8, 10) and the title
    // at (36, 0, 156, 40), ending 8 points from the right.
    imageView()->setFrame({imageAndTitleSpacing, (height - iconHeight) / 2, iconWidth, iconHeight});
    titleLabel()->setFrame(
        {2 * imageAndTitleSpacing + iconWidth, 0, width - iconWidth - 2 * imageAndTitleSpacing, height});
}

}  // namespace mulan
