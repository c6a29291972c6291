/*
 * Free helpers shared by the order details: frames and buttons for the bottom bar, the
 * red-envelope offer's content and share panel, and the section gaps. They keep no state; each
 * call makes new views or replaces the given view's content, so callers can repeat them on every
 * reload.
 */
#include "orders/OrderDetailParts.h"

#include <vector>

#include "Utils/RemoteImage.h"
#include "controls/JXSocialShareView.h"
#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan::orderdetail {

ui::Rect barButtonFrame(std::size_t index, std::size_t count, double width, double rightShift) {
    // Zero or one button takes the whole width.
    if (count <= 1) return {0, 0, width, kBarHeight};
    if (index == 0) return {0, 0, width / 2, kBarHeight};
    // Any index above 0 gets the right part. Width 375 with rightShift 1 gives x 188.5 and width
    // 186.5; with -1, x 186.5 and width 188.5.
    return {width / 2 + rightShift, 0, width / 2 - rightShift, kBarHeight};
}

std::shared_ptr<ui::Button> barButton(const std::string& title, const ui::Rect& frame, std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(style::headingFont());
    button->setTitleColor(ui::Color::whiteColor());
    button->setBackgroundImage(ui::imageNamed("common_button_blue"));
    button->setBackgroundImage(ui::imageNamed("common_button_blueclick"), ui::ControlState::Highlighted);
    // The title doubles as the target's action name; the action is moved into the handler, and an
    // empty one does nothing on touch.
    button->addTarget(button.get(), title, ui::ControlEvent::TouchUpInside,
                      [action = std::move(action)](ui::Control&) {
                          if (action) action();
                      });
    return button;
}

void fillShareOffer(ui::View& offer, const RedEnvelopeShareModel& share, bool aspectFill,
                    std::function<void()> shareAction) {
    // Both lists are copied before removing, so the loops never walk a list they are changing; the
    // picture, label and tap of an earlier fill all go.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(offer.subviews())) subview->removeFromSuperview();
    for (const auto& recognizer : std::vector(offer.gestureRecognizers())) offer.removeGestureRecognizer(*recognizer);
    const ui::Rect bounds = offer.bounds();
    auto picture = std::make_shared<ui::ImageView>(bounds);
    picture->setContentMode(aspectFill ? ui::ContentMode::AspectFill : ui::ContentMode::ScaleToFill);
    picture->setClipsToBounds(true);
    remoteImage::setImageWithURL(share.shareButtonImg, *picture, "order_redEnvelope_placeholder");
    offer.addSubview(picture);
    // An absent or empty title adds no label.
    if (!share.shareButtonTitle.value_or("").empty()) {
        auto label = std::make_shared<ui::Label>(ui::Rect{0, bounds.height() - 20, bounds.width(), 20});
        label->setFont(style::tinyFont());
        label->setTextColor(ui::Color::whiteColor());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(*share.shareButtonTitle);
        offer.addSubview(label);
    }
    // Touches are switched on each fill; with the old recognizer removed above, only this tap is
    // active.
    offer.setUserInteractionEnabled(true);
    offer.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [shareAction = std::move(shareAction)](ui::GestureRecognizer&) {
            if (shareAction) shareAction();
        }));
}

void shareOffer(const RedEnvelopeShareModel& offer) {
    ShareInfoModel share;
    share.shareContent = offer.shareContent;
    share.shareImageUrl = offer.shareImageUrl;
    share.shareTitle = offer.shareTitle;
    share.wapUrl = offer.wapUrl;
    JXSocialShareView::create(share, 3)->show();
}

// Section 0 gets 5 pt, every other section 8 pt.
double sectionGap(long section) { return section == 0 ? 5 : 8; }

std::shared_ptr<ui::View> sectionGapView(long section) {
    auto gap = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), sectionGap(section)});
    gap->setBackgroundColor(style::paper());
    return gap;
}

}  // namespace mulan::orderdetail
