/*
 * Builds the delegate-headed card: the delegate's header view on top, then a strip with a top
 * separator and the buttons. Every colour hook asks the delegate through answerOr and falls back
 * to white titles and style::chosen() backgrounds. Taps are passed on only while the delegate is
 * alive.
 */
#include "controls/JXActiveView.h"

#include "controls/Style.h"
#include "controls/ViewGeometry.h"

namespace mulan {

namespace {

// The delegate's answer, or the default when there is no delegate or it does not answer.
template <class Ask>
ui::Color answerOr(const std::weak_ptr<JXActiveViewDelegate>& delegate, Ask ask, const ui::Color& fallback) {
    auto answer = delegate.lock();
    return answer ? ask(*answer).value_or(fallback) : fallback;
}

}  // namespace

JXActiveView::JXActiveView(std::weak_ptr<JXActiveViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                           std::optional<std::string> destructiveButtonTitle)
    : JXPopupCard(std::move(cancelButtonTitle), std::move(destructiveButtonTitle)), delegate(std::move(delegate)) {
    setupChildView();
}

ui::Color JXActiveView::colorForCancelButtonTitle() {
    return answerOr(delegate, [this](auto& d) { return d.colorForCancelButtonTitleInActiveView(*this); },
                    ui::Color::whiteColor());
}

ui::Color JXActiveView::colorForDestructiveButtonTitle() {
    return answerOr(delegate, [this](auto& d) { return d.colorForDestructiveButtonTitleInActiveView(*this); },
                    ui::Color::whiteColor());
}

ui::Color JXActiveView::backgroundColorForCancelButton() {
    return answerOr(delegate, [this](auto& d) { return d.backgroundColorForCancelButtonInActiveView(*this); },
                    style::chosen());
}

ui::Color JXActiveView::backgroundColorForDestructiveButton() {
    return answerOr(delegate, [this](auto& d) { return d.backgroundColorForDestructiveButtonInActiveView(*this); },
                    style::chosen());
}

ui::Color JXActiveView::buttonTitleColor(bool cancel) {
    return cancel ? colorForCancelButtonTitle() : colorForDestructiveButtonTitle();
}

// Unlike an unanswered delegate hook, this always yields a colour, falling back to
// style::chosen().
std::optional<ui::Color> JXActiveView::buttonBackgroundColor(bool cancel) {
    return cancel ? backgroundColorForCancelButton() : backgroundColorForDestructiveButton();
}

void JXActiveView::tellDelegate(bool cancel) {
    // Nothing is sent when the delegate is gone.
    if (auto answer = delegate.lock()) {
        cancel ? answer->activeViewDidClickCancelButton(*this) : answer->activeViewDidClickDestructiveButton(*this);
    }
}

void JXActiveView::setupChildView() {
    const double width = ViewGeometry::width(*this);
    double headerBottom = 0;
    if (auto answer = delegate.lock()) {
        if (auto header = answer->headerViewForActiveView(*this)) {
            // The header keeps its own height but is moved to the card's top-left corner and
            // stretched to the full width.
            header->setFrame({0, 0, width, ViewGeometry::height(*header)});
            addSubview(header);
            headerBottom = ViewGeometry::bottom(*header);
        }
    }
    // The strip begins at the header's bottom, or at 0 when there is no delegate or no header; for
    // example, a 120-high header puts it at 120.
    bottomView = std::make_shared<ui::View>(ui::Rect{0, headerBottom, width, kStripHeight});
    // The separator lies inside the strip at its top, so it moves with the strip.
    auto separator = std::make_shared<ui::View>(ui::Rect{0, 0, width, 1});
    separator->setBackgroundColor(separatorColor());
    bottomView->addSubview(separator);
    addSubview(bottomView);
    fillButtonStrip();
}

}  // namespace mulan
