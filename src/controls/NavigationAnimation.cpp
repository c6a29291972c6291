/*
 * Wraps push and pop on a navigation controller with a layer transition. The transition is added
 * to the stack's view just before the stack changes, so it animates that change.
 */
#include "controls/NavigationAnimation.h"

namespace mulan::Animation {

namespace {

// Every transition goes in under the same key; only the flip sets its own duration and timing.
void addTransition(ui::NavigationController& navigation, const char* type, const char* subtype,
                   double duration = kTransitionDuration, const char* timing = "") {
    ui::LayerAnimation transition;
    transition.kind = ui::LayerAnimation::Kind::Transition;
    transition.transitionType = type;
    transition.transitionSubtype = subtype;
    transition.duration = duration;
    transition.timingFunction = timing;
    navigation.view()->addAnimation(kTransitionKey, std::move(transition));
}

}  // namespace

void flipPopNavigationAnimation(ui::NavigationController& navigation) {
    addTransition(navigation, "oglFlip", "fromLeft", 0.8, "easeInEaseOut");
    // Only the flip also asks for the platform's animated pop. The other two pop or push without
    // it, so the layer transition is their only animation.
    navigation.popViewControllerAnimated(true);
}

void customPopNavigationAnimation(ui::NavigationController& navigation) {
    addTransition(navigation, "reveal", "fromBottom");
    navigation.popViewControllerAnimated(false);
}

void customPushNavigationAnimation(ui::NavigationController& navigation,
                                   const std::shared_ptr<ui::ViewController>& viewController,
                                   ui::ViewController& pickerViewController) {
    addTransition(navigation, "push", "fromRight");
    // The new screen is pushed before the picker is dismissed, and the dismissal is not animated.
    navigation.pushViewController(viewController, false);
    pickerViewController.dismissViewControllerAnimated(false);
}

}  // namespace mulan::Animation
