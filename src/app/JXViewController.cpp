/*
 * Drives a side-menu container in which the left controller's view lies under the home navigation
 * view, and opening the menu records a perspective turn on the home view and on a full-screen
 * mask. Pans on the container go to panAction, which sends each state to its handler; those
 * handlers act only while the home stack holds exactly one screen. During a drag the turn follows
 * the finger from the stored current values. On release a rule on speed and endScale picks open or
 * closed, changeHomeNaviControllerLayer animates to that state, and the animation's completion
 * stores the new current values. Turns live as associated objects keyed by the address of kTurnKey
 * and are read back through layerTurn.
 */
#include "app/JXViewController.h"

#include <cmath>

#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {
const int kTurnKey = 0;  // the address keys the turn kept with a view
}  // namespace

std::shared_ptr<JXViewController> JXViewController::self() {
    return std::static_pointer_cast<JXViewController>(shared_from_this());
}

double JXViewController::screenWidth() const { return ui::Application::shared().screenBounds().width(); }

void JXViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The mask covers the screen and starts hidden at the back; once the menu is open it is shown
    // and brought to the front, so a tap on it reaches backHomeAction.
    maskView = std::make_shared<ui::View>(screen);
    maskView->setBackgroundColor(ui::Color::clear());
    maskView->setHidden(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(bindWeak(*this, &JXViewController::backHomeAction));
    maskView->addGestureRecognizer(tap);
    view()->insertSubview(maskView, 0);
    auto pan = std::make_shared<ui::PanGestureRecognizer>(
        bindWeak(*this, [](JXViewController& container, ui::GestureRecognizer& recognizer) {
            container.panAction(static_cast<ui::PanGestureRecognizer&>(recognizer));
        }));
    view()->addGestureRecognizer(pan);
}

void JXViewController::setLeftViewController(const std::shared_ptr<ui::ViewController>& controller) {
    // The menu ends up below the home view in either order, provided the home view is already
    // loaded when the menu is set second; otherwise it is added on top.
    if (leftViewController || !controller) return;
    leftViewController = controller;
    adoptChild(*controller);
    controller->view()->setFrame(ui::Application::shared().screenBounds());
    if (homeNavController && homeNavController->isViewLoaded()) {
        view()->insertSubviewBelow(controller->view(), *homeNavController->view());
    } else {
        view()->addSubview(controller->view());
    }
}

void JXViewController::setHomeNavController(const std::shared_ptr<AbsNavigationController>& controller) {
    if (homeNavController || !controller) return;
    homeNavController = controller;
    adoptChild(*controller);
    // homeViewController is the stack's root at adoption time; an empty stack leaves it unset.
    if (!controller->viewControllers().empty()) homeViewController = controller->viewControllers().front();
    controller->view()->setFrame(ui::Application::shared().screenBounds());
    view()->addSubview(controller->view());
}

void JXViewController::transform3DWithLayer(ui::View& layer, double angle, double tx, double scale) {
    // Storing replaces any earlier turn on that view. endScale keeps the last non-identity scale,
    // which scrollViewPanEnd uses when a release is slow.
    layer.setAssociatedObject(&kTurnKey, std::make_shared<JXLayerTurn>(
                                             JXLayerTurn{angle, tx, scale, JXLayerTurn::kPerspective}));
    endScale = scale;
}

// With the stored turn cleared, layerTurn falls back to the default, whose m34 of 0 makes
// isIdentity true.
void JXViewController::revertLayer(ui::View& layer) { layer.setAssociatedObject(&kTurnKey, nullptr); }

JXLayerTurn JXViewController::layerTurn(const ui::View& layer) {
    auto turn = std::static_pointer_cast<JXLayerTurn>(layer.associatedObject(&kTurnKey));
    return turn ? *turn : JXLayerTurn{};
}

void JXViewController::applyTurn(double angle, double tx, double scale) {
    // The home view and the mask always get the same turn; without a home controller only the mask
    // is turned.
    for (ui::View* layer : {homeNavController ? homeNavController->view().get() : nullptr, maskView.get()}) {
        if (layer == nullptr) continue;
        // Only the exact identity reverts. It also resets endScale to 1, so a later slow release
        // reads as fully closed.
        if (angle == 0 && tx == 0 && scale == 1) {
            revertLayer(*layer);
            endScale = 1;
        } else {
            transform3DWithLayer(*layer, angle, tx, scale);
        }
    }
}

void JXViewController::changeHomeNaviControllerLayer() {
    const bool open = isShowLeftViewController;
    const double w = screenWidth();
    // Opening on a 375-wide screen animates to 45 degrees, tx 187.5 and scale 0.35; closing
    // animates back to the identity.
    ui::animate(
        kTurnDuration,
        [this, open, w] {
            if (open) {
                applyTurn(kOpenAngle, w / 2, kOpenScale);
            } else {
                applyTurn(0, 0, 1);
            }
        },
        bindWeak(*this, [open, w](JXViewController& container, bool) {
            if (open) {
                container.maskView->setHidden(false);
                container.view()->bringSubviewToFront(*container.maskView);
                container.currentAnagle = static_cast<float>(kOpenAngle);
                container.currentOffSetX = static_cast<float>(w / 2);
                container.currentScale = kOpenScale;
            } else {
                container.maskView->setHidden(true);
                container.view()->sendSubviewToBack(*container.maskView);
                container.currentAnagle = 0;
                container.currentOffSetX = 0;
                container.currentScale = 0;
            }
            if (auto listener = container.delegate.lock()) listener->changeViewCommplete(open);
        }));
    // homeNavigationDidEnd is sent at once, before the animation, while changeViewCommplete
    // arrives only from the completion.
    if (auto listener = delegate.lock()) listener->homeNavigationDidEnd(open);
}

bool JXViewController::singleScreen() const {
    return homeNavController && homeNavController->viewControllers().size() == 1;
}

void JXViewController::panAction(ui::PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case ui::GestureRecognizer::State::Began: scrollViewPanBegan(pan); break;
        case ui::GestureRecognizer::State::Changed: scrollViewPanChanged(pan); break;
        case ui::GestureRecognizer::State::Ended: scrollViewPanEnd(pan); break;
        case ui::GestureRecognizer::State::Cancelled:
        case ui::GestureRecognizer::State::Failed: scrollViewPanCancelled(pan); break;
        default: break;
    }
}

void JXViewController::scrollViewPanBegan(ui::PanGestureRecognizer& pan) {
    // Each pan handler except cancel returns at once unless the stack holds exactly one screen; a
    // missing home controller counts as not single.
    if (!singleScreen()) return;
    beginPoint = pan.locationInView(view().get());
    beginDate = platform::RunLoop::main().now();
    direction = 0;
}

void JXViewController::scrollViewPanChanged(ui::PanGestureRecognizer& pan) {
    if (!singleScreen()) return;
    const ui::Point location = pan.locationInView(view().get());
    const double dx = location.x - beginPoint.x;
    const double dy = location.y - beginPoint.y;
    // A direction is chosen only while open, on the first move beyond 5 points, with vertical
    // checked first, so a move of 6 by 6 counts as vertical. While closed, direction stays 0 and
    // every move is treated as horizontal.
    if (isShowLeftViewController && direction == 0) {
        if (std::abs(dy) > 5) {
            direction = 2;
        } else if (std::abs(dx) > 5) {
            direction = 1;
        }
    }
    if (direction == 2) {
        if (auto listener = delegate.lock()) listener->changeLeftViewWhenVerticalPanMove(location, beginPoint);
        return;
    }
    // While open and still within 5 points on both axes, nothing moves.
    if (isShowLeftViewController && direction == 0) return;
    const double w = screenWidth();
    // On a 375-wide screen, dx 75 gives 0.2. From closed that is angle 9, tx 37.5 and scale 1 −
    // 0.13 = 0.87. From open, dx −75 gives angle 36, tx 150 and scale 0.35 + 0.13 = 0.48.
    const float fraction = static_cast<float>(dx / w);
    percentage = fraction;
    // Past 1.1 widths the turn freezes at its last value, though percentage still updates.
    if (fraction >= 1.1f) return;
    double angle = kOpenAngle * fraction + currentAnagle;
    double tx = currentOffSetX + (w / 2) * fraction;
    double scale = (currentScale == 0 ? 1 : currentScale) - 0.65 * fraction;
    // A leftward drag from closed pushes the scale above 1, which snaps to the identity. From
    // open, a further rightward drag of 0.6 widths gives 0.35 − 0.39, which is clamped to 0.
    if (scale >= 1) {
        angle = 0;
        tx = 0;
        scale = 1;
    } else if (scale <= 0) {
        scale = 0;
    }
    applyTurn(angle, tx, scale);
    if (auto listener = delegate.lock()) listener->homeNavigationDidMove(fraction);
}

void JXViewController::scrollViewPanEnd(ui::PanGestureRecognizer& pan) {
    if (!singleScreen()) return;
    const ui::Point location = pan.locationInView(view().get());
    // A pan is quick when it ends no more than kQuickPan after it began, on the main run loop's
    // clock.
    const bool quick = platform::RunLoop::main().now() - beginDate <= kQuickPan;
    if (direction == 2) {
        if (auto listener = delegate.lock()) {
            // upwards is true only for a quick pan that ends at or above its starting height.
            listener->changeLeftViewWhenVerticalPanEnd(quick, quick && location.y <= beginPoint.y);
        }
        return;
    }
    const double dx = location.x - beginPoint.x;
    // wasOpen is true only when currentScale equals 0.35 exactly, which only the opening
    // completion sets.
    const bool wasOpen = currentScale == kOpenScale;
    // Rules in order: a quick flick right while closed opens; a quick flick left while open
    // closes; a slow release from closed with endScale above 0.7 (a drag of under about 0.46
    // widths) closes; endScale above 0.5 toggles; anything lower opens. For example, a slow
    // 0.6-width drag from closed leaves scale 0.61, so the menu opens.
    if (quick && dx > 0 && !isShowLeftViewController) {
        isShowLeftViewController = true;
    } else if (quick && dx < 0 && wasOpen) {
        isShowLeftViewController = false;
    } else if (endScale > 0.7 && !wasOpen) {
        isShowLeftViewController = false;
    } else if (endScale > 0.5) {
        isShowLeftViewController = !wasOpen;
    } else {
        isShowLeftViewController = true;
    }
    changeHomeNaviControllerLayer();
}

void JXViewController::scrollViewPanCancelled(ui::PanGestureRecognizer& pan) {
    // Cancel always ends closed, even when the menu was open before.
    if (direction == 2) {
        if (auto listener = delegate.lock()) listener->changeLeftViewWhenVerticalPanCancel(pan);
    }
    revertController();
}

void JXViewController::showLeftViewController() {
    // Opening requires a single-screen stack; hiddenLeftViewController has no such check.
    if (!singleScreen() || isShowLeftViewController) return;
    isShowLeftViewController = true;
    changeHomeNaviControllerLayer();
}

void JXViewController::hiddenLeftViewController() {
    if (!isShowLeftViewController) return;
    isShowLeftViewController = false;
    changeHomeNaviControllerLayer();
}

void JXViewController::revertController() {
    isShowLeftViewController = false;
    changeHomeNaviControllerLayer();
}

void JXViewController::backHomeAction(ui::GestureRecognizer& tap) {
    // Only a finished tap closes the menu.
    if (tap.state() == ui::GestureRecognizer::State::Ended) hiddenLeftViewController();
}

bool JXViewController::gestureRecognizerShouldRecognizeSimultaneously() const { return !singleScreen(); }

}  // namespace mulan
