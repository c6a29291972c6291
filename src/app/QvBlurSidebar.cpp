/*
 * Implements the sliding menu's behaviour. viewDidLoad builds the layers and leaves the panel
 * closed and the menu's view hidden. beginShowSidebar takes a snapshot and blurs it before the
 * panel moves. Pans and taps go through panDetected and tapDetected to setSidebarOffset or the
 * open and close animations. Every change of the panel's x ends in setBlurViewAlpha, so the blur
 * and the tint always follow the panel.
 */
#include "app/QvBlurSidebar.h"

#include <cmath>

#include "platform/base/SerialQueue.h"
#include "platform/image/BoxBlur.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Snapshot.h"

namespace mulan {

double QvBlurSidebar::panelWidth() {
    const double width = ui::Application::shared().screenBounds().width();
    // With W = 375 the panel is 375 − 75 = 300 wide.
    return width - width / 5;
}

std::shared_ptr<QvBlurSidebar> QvBlurSidebar::self() {
    return std::static_pointer_cast<QvBlurSidebar>(shared_from_this());
}

void QvBlurSidebar::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const auto& root = view();
    root->setUserInteractionEnabled(true);
    root->setBackgroundColor(ui::Color::clear());
    mCustomBar()->setBackgroundColor(ui::Color::clear());
    mCustomBar()->lineImageView->setHidden(true);
    mCustomBar()->leftButton->setHidden(true);

    // The snapshot view is never added as a subview; it only keeps the last snapshot.
    snapImageView = std::make_shared<ui::ImageView>(root->bounds());

    blurView = std::make_shared<ui::ImageView>(root->bounds());
    blurView->setUserInteractionEnabled(false);
    // The blur stays invisible until setBlurViewAlpha runs for a panel position.
    blurView->setAlpha(0);
    root->addSubview(blurView);

    // Recognisers live with the view, which may outlive the screen: they hold the screen weakly.
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addAction(bindWeak(*this, &QvBlurSidebar::tapDetected));
    tap_->shouldBegin = [weak = weakOf(*this)](ui::GestureRecognizer& recognizer) {  // a question: "no" once gone
        auto menu = weak.lock();
        return menu && menu->gestureRecognizerShouldReceiveTouch(recognizer,
                                                                 recognizer.locationInView(menu->view().get()));
    };
    root->addGestureRecognizer(tap_);

    const double panel = panelWidth();
    // The panel starts fully closed at x = −P, and the menu's view stays hidden until a pan or an
    // opening shows it.
    contentView = std::make_shared<ui::View>(ui::Rect{-panel, 0, panel, root->bounds().height()});
    root->addSubview(contentView);
    root->setHidden(true);
}

bool QvBlurSidebar::isSidebarShown() const {
    return contentView && contentView->frame().x() > -panelWidth();
}

void QvBlurSidebar::showHideSidebar() {
    // The snapshot is taken only when the panel is exactly closed; the toggle runs in every case.
    if (contentView && contentView->frame().x() == -panelWidth()) beginShowSidebar();
    autoShowHideSidebar();
}

void QvBlurSidebar::animatePanel(double x, std::function<void(QvBlurSidebar&)> then) {
    // The animation block holds the screen strongly for its length, but `then` is bound weakly.
    ui::animate(kAnimationDuration, [this, x] { setSidebarOriginX(x); }, bindWeak(*this, std::move(then)));
}

void QvBlurSidebar::closeAnimated() {
    animatePanel(-panelWidth(), [](QvBlurSidebar& menu) {
        menu.isMoving = false;
        // Hiding the view after closing lets touches reach the host screen again.
        menu.view()->setHidden(true);
    });
}

void QvBlurSidebar::openAnimated() {
    // The view must be shown before the panel slides in, or the animation would not be seen.
    view()->setHidden(false);
    animatePanel(0, [](QvBlurSidebar& menu) {
        menu.isMoving = false;
        menu.sidebarDidShown();
    });
}

void QvBlurSidebar::autoShowHideSidebar() {
    if (isSidebarShown()) {
        closeAnimated();
    } else {
        openAnimated();
    }
}

void QvBlurSidebar::beginShowSidebar() {
    startContentOriginX = contentView->frame().x();
    // A panel already at x = 0 or beyond needs no new snapshot.
    if (startContentOriginX >= 0) return;
    ui::View* host = view()->superview();
    if (host == nullptr) return;
    platform::Image snapshot = imageFromView(*host);
    snapImageView->setImage(snapshot);
    // The snapshot view takes the image even when it is empty; only the blur is skipped then.
    if (!snapshot) return;
    // A queue for this opening; nothing cancels it. The result is shown when it arrives, whatever the menu did
    // meanwhile, but only while the blur view still exists.
    std::weak_ptr<ui::ImageView> target = blurView;
    platform::SerialQueue::create("menu.blur")->async<platform::Image>(
        [snapshot] { return blurryImage(snapshot, kBlurLevel); },
        [target](platform::Image blurred) {
            if (auto view = target.lock()) view->setImage(std::move(blurred));
        });
}

void QvBlurSidebar::tapDetected(ui::GestureRecognizer&) { autoShowHideSidebar(); }

bool QvBlurSidebar::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, ui::Point location) const {
    // Other recognisers always pass. The tap counts only at x ≥ P, so taps on the panel itself
    // never close the menu.
    return &recognizer != tap_.get() || location.x >= panelWidth();
}

void QvBlurSidebar::panDetectedForBack(ui::PanGestureRecognizer& recognizer) {
    const ui::Point location = recognizer.locationInView(view().get());
    if (recognizer.state() == ui::GestureRecognizer::State::Began) {
        startTouchPotin = location;
    } else if (recognizer.state() == ui::GestureRecognizer::State::Ended && location.x - startTouchPotin.x > 40) {
        slideToRightOccured();
    }
}

void QvBlurSidebar::panDetected(ui::PanGestureRecognizer& recognizer) {
    const ui::Point location = recognizer.locationInView(view().get());
    const double moved = location.x - startTouchPotin.x;
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::Began:
            isMoving = true;
            startTouchPotin = location;
            view()->setHidden(false);
            beginShowSidebar();
            break;
        case ui::GestureRecognizer::State::Changed:
            if (isMoving) setSidebarOffset(moved);
            break;
        case ui::GestureRecognizer::State::Ended: {
            // A short drag to the left of a fully open panel keeps it open.
            const bool keepOpen = moved < 0 && moved > -20 && static_cast<long>(startContentOriginX) == 0;
            if (moved > 40 || keepOpen) {
                // The hook runs before the opening animation starts.
                slideToRightOccured();
                openAnimated();
            } else {
                closeAnimated();
            }
            break;
        }
        case ui::GestureRecognizer::State::Cancelled:
            closeAnimated();
            break;
        default:
            break;
    }
}

void QvBlurSidebar::setSidebarOriginX(double x) {
    ui::Rect frame = contentView->frame();
    frame.origin.x = x;
    contentView->setFrame(frame);
    setBlurViewAlpha();
}

void QvBlurSidebar::setSidebarOffset(double offset) {
    const double panel = panelWidth();
    const double x = contentView->frame().x();
    if (offset >= 0) {
        // Right drags are clamped at 0: with a start of −300, an offset of 120 gives −180 and an
        // offset of 400 gives 0.
        if (x < 0) setSidebarOriginX(std::min(startContentOriginX + offset, 0.0));
    } else if (x > -panel) {
        // Left drags are clamped at −P.
        setSidebarOriginX(std::max(startContentOriginX + offset, -panel));
    }
    setBlurViewAlpha();
}

void QvBlurSidebar::setBlurViewAlpha() {
    const double panel = panelWidth();
    // The position runs from 0 when closed to 1 when open. With P = 300 and x = −150 it is 0.5, so
    // alpha is 0.6 and the tint's alpha is 0.86.
    const float position = static_cast<float>((contentView->frame().x() + panel) / panel);
    const float alpha = 0.2f + 0.8f * position;
    blurView->setAlpha(alpha);
    const float tint = static_cast<float>(0.8 + 0.1 * alpha);
    view()->setBackgroundColor({red, green, blue, tint, {}});
}

void QvBlurSidebar::setBgRGB(std::int64_t color) {
    // For 0x336699 the red channel is 0x33 / 255 = 0.2.
    red = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    green = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    blue = static_cast<float>(color & 0xFF) / 255.0f;
}

platform::Image QvBlurSidebar::imageFromView(const ui::View& view) { return ui::snapshotOfView(view, 1); }

int QvBlurSidebar::blurBoxSide(double level) {
    // A level of 0.2 gives n = 20 and side 19. A level of 0.01 gives n = 1 and side −1.
    const int n = (level > 1 || level < 0) ? 50 : static_cast<int>(level * 100);
    return n - (n % 2) - 1;
}

platform::Image QvBlurSidebar::blurryImage(const platform::Image& image, double level) {
    if (!image) return nullptr;
    const int side = blurBoxSide(level);
    // A side below 1, as for levels under 0.02, returns the image without blurring.
    if (side < 1) return image;
    return platform::boxBlurred(*image, side);
}

}  // namespace mulan
