/*
 * Builds empty and failure covers. showIn and showFailureIn first remove every cover already in
 * the parent, so repeated calls never stack; then they add a new cover sized from the screen width
 * and the parent's height. showNoDataViewWithText draws the picture and two labels. The failure
 * forms add a blue retry button whose tap calls the given block.
 */
#include "controls/CommonNoDataView.h"

#include <algorithm>

#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

CommonNoDataView::CommonNoDataView(const ui::Rect& frame) : ui::View(frame) {
    // Transparent, so the parent shows through around the picture and texts.
    setBackgroundColor(ui::Color::clear());
}

namespace {

void removeNoDataViews(ui::View& parent) {
    for (const auto& subview : std::vector(parent.subviews())) {  // removing changes the list
        if (dynamic_cast<CommonNoDataView*>(subview.get())) subview->removeFromSuperview();
    }
}

std::shared_ptr<CommonNoDataView> noDataViewFilling(const ui::View& parent) {
    const double width = ui::Application::shared().screenBounds().width();
    // As wide as the screen and as tall as the parent, starting at the parent's origin.
    return std::make_shared<CommonNoDataView>(ui::Rect{0, 0, width, parent.frame().height()});
}

}  // namespace

void CommonNoDataView::showIn(ui::View& parent, bool show, const std::string& text) {
    removeNoDataViews(parent);
    // Passing false only removes the covers already there.
    if (!show) return;
    auto empty = noDataViewFilling(parent);
    empty->showNoDataViewWithText(text, "");
    parent.addSubview(empty);
}

void CommonNoDataView::showFailureIn(ui::View& parent, const std::string& text, std::function<void()> retry,
                                     double top) {
    removeNoDataViews(parent);
    auto failed = noDataViewFilling(parent);
    // As wide as the screen and lined up with it, so that its centred words and button stand in the screen's
    // middle also over a list inset from the screen's edge.
    failed->setFrame({-parent.frame().x(), top, failed->frame().width(), std::max(0.0, failed->frame().height() - top)});
    failed->showFailureWithText(text, std::move(retry));
    parent.addSubview(failed);
}

void CommonNoDataView::showFailureWithText(const std::string& text, std::function<void()> retry) {
    showNoDataViewWithText(text, "");
    // Under the picture (79 + 103) and the two labels (10 + 20 each), 20 points apart.
    addRetryButton(79 + 103 + 60 + 20, std::move(retry));
}

void CommonNoDataView::showCompactFailureWithText(const std::string& text, std::function<void()> retry) {
    // The label runs from y 6 to 26, 10 points in from each side. The button follows 6 points
    // lower, at 32.
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 6, frame().width() - 20, 20});
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ui::Color::lightGray());
    label->setFont(style::bodyFont());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    addSubview(label);
    addRetryButton(label->frame().maxY() + 6, std::move(retry));
}

std::shared_ptr<CommonNoDataView> CommonNoDataView::compactFailure(const ui::Rect& frame, const std::string& text,
                                                                   std::function<void()> retry) {
    auto failed = std::make_shared<CommonNoDataView>(frame);
    failed->showCompactFailureWithText(text, std::move(retry));
    return failed;
}

void CommonNoDataView::addRetryButton(double top, std::function<void()> retry) {
    constexpr double kButtonWidth = 120, kButtonHeight = 36;
    // Centred in the view's own width: a 375-point view puts the 120-point button at x = 127.5.
    retryButton = std::make_shared<ui::Button>(
        ui::Rect{(frame().width() - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight});
    retryButton->setBackgroundImage(ui::imageNamed("common_button_blue"));
    retryButton->setTitle(kRetryTitle);
    retryButton->setTitleColor(ui::Color::whiteColor());
    retryButton->titleLabel()->setFont(style::bodyFont());
    // An empty block makes the tap do nothing.
    retryButton->addAction(ui::ControlEvent::TouchUpInside, [retry = std::move(retry)](ui::Control&) {
        if (retry) retry();
    });
    addSubview(retryButton);
}

// The picture is centred in the view's own width; the labels span the screen's width.
void CommonNoDataView::showNoDataViewWithText(const std::string& text, const std::string& subtext) {
    const double screenWidth = ui::Application::shared().screenBounds().width();

    // The picture runs from y 79 to 182. The main label follows at 192 and the smaller one at 222.
    auto image = std::make_shared<ui::ImageView>(ui::Rect{(frame().width() - 97) / 2, 79, 97, 103});
    image->setImage(ui::imageNamed("default-nodata"));
    image->setBackgroundColor(ui::Color::clear());
    addSubview(image);

    auto makeLabel = [&](const std::string& value, double y, double fontSize) {
        auto label = std::make_shared<ui::Label>(ui::Rect{0, y, screenWidth, 20});
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(ui::Color::lightGray());
        label->setFont(ui::Font::system(fontSize));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(value);
        addSubview(label);
        return label;
    };
    auto main = makeLabel(text, image->frame().maxY() + 10, 15);
    // The second label is added even for an empty subtext, which every call in this file passes.
    makeLabel(subtext, main->frame().maxY() + 10, 12);
}

}  // namespace mulan
