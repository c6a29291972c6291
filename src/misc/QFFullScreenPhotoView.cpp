/*
 * Shows a message photo full screen and shrinks it back on a tap. addImage places a faded image
 * view at the thumbnail rectangle, then animates the backdrop to opaque and the image to the frame
 * that resetViewFrame computes. A tap calls dismissView, which animates the image back to the
 * thumbnail rectangle, removes the view and runs the stored callback once. animationFinish keeps
 * taps from acting until the opening animation has completed, and closing_ keeps a second tap from
 * starting a second close.
 */
#include "misc/QFFullScreenPhotoView.h"

#include <algorithm>

#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

QFFullScreenPhotoView::QFFullScreenPhotoView(const ui::Rect& frame) : ui::View(frame) {
    // The view's own recogniser: it calls only while the view lives.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { dismissView(); }));
}

void QFFullScreenPhotoView::addImage(const platform::Image& image, const ui::Rect& rect,
                                     std::function<void()> dismissCallBack) {
    // resetViewFrame sets thumbRect back from originalThumbRect each time it runs, so the
    // untouched copy is kept here.
    originalThumbRect = rect;
    thumbRect = rect;
    callBack = std::move(dismissCallBack);
    // Builds the backdrop before the new image view is added, so the image lies above it.
    resetViewFrame();
    if (imageView) imageView->removeFromSuperview();
    imageView = std::make_shared<ui::ImageView>(thumbRect);
    imageView->setImage(image);
    imageView->setUserInteractionEnabled(false);
    // The image starts faded at the thumbnail's place, and the animation below grows it from
    // there.
    imageView->setAlpha(kFadedAlpha);
    addSubview(imageView);
    // Taps are ignored until the opening animation's completion sets this flag again.
    animationFinish = false;
    ui::animate(
        kAnimationSeconds,
        [this] {  // runs at once, inside this call
            colorView->setAlpha(1);
            resetViewFrame();
            imageView->setAlpha(1);
        },
        bindWeak(*this, [](QFFullScreenPhotoView& view, bool) { view.animationFinish = true; }));
}

void QFFullScreenPhotoView::resetViewFrame() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    setFrame(screen);
    if (!colorView) {
        colorView = std::make_shared<ui::View>(screen);
        colorView->setBackgroundColor(ui::Color::black());
        colorView->setAlpha(0);
        colorView->setUserInteractionEnabled(false);
        addSubview(colorView);
    }
    colorView->setFrame(screen);
    thumbRect = originalThumbRect;
    if (!imageView || !imageView->image()) return;
    const auto& image = imageView->image();
    const double sw = screen.width();
    const double sh = screen.height();
    // An image that fits the screen is shown at its own size and centred; for example, 300×200 on
    // a 375×667 screen gets the frame (37.5, 233.5, 300, 200).
    if (image->width() <= sw && image->height() <= sh) {
        imageView->setFrame({(sw - image->width()) / 2, (sh - image->height()) / 2, image->width(), image->height()});
        return;
    }
    // The thumbnail's proportions are the photo's: scaled until it fills the screen one way.
    const double tw = thumbRect.width() > 0 ? thumbRect.width() : image->width();
    const double th = thumbRect.height() > 0 ? thumbRect.height() : image->height();
    // The smaller ratio wins, so the image fills one side and fits the other; for example, a
    // 100×50 thumbnail on a 375×667 screen gives min(13.34, 3.75) = 3.75, a 375×187.5 frame,
    // placed at y = 239.75.
    const double factor = std::min(sh / th, sw / tw);
    const double width = tw * factor;
    const double height = th * factor;
    // A width below the screen's means the height is the side that fills, so the image is centred
    // across with its top at 0.
    if (width < sw) {
        imageView->setFrame({(sw - width) / 2, 0, width, height});
    } else {
        imageView->setFrame({0, (sh - height) / 2, width, height});
    }
}

void QFFullScreenPhotoView::dismissView() {
    // Ignores taps while the view is still opening, and any tap after the first close has begun.
    if (!animationFinish || closing_) return;
    closing_ = true;
    ui::animate(
        kAnimationSeconds,
        [this] {  // runs at once, inside this call
            imageView->setFrame(thumbRect);
            colorView->setAlpha(0);
            imageView->setAlpha(kFadedAlpha);
        },
        bindWeak(*this, [](QFFullScreenPhotoView& view, bool) {
            auto keep = view.shared_from_this();  // the window lets go of it here
            view.removeFromSuperview();
            // Moving the callback out of the member empties it, so it can run at most once.
            if (auto done = std::move(view.callBack)) done();
        }));
}

}  // namespace mulan
