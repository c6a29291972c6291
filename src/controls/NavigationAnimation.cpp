#include "controls/NavigationAnimation.h"

namespace mulan::Animation {

void customPopNavigationAnimation(ui::NavigationController& navigation) {
    navigation.view()->addAnimation(kTransitionKey, kTransitionDuration);
    navigation.popViewControllerAnimated(false);
}

void customPushNavigationAnimation(ui::NavigationController& navigation,
                                   const std::shared_ptr<ui::ViewController>& viewController,
                                   ui::ViewController& pickerViewController) {
    navigation.view()->addAnimation(kTransitionKey, kTransitionDuration);
    navigation.pushViewController(viewController, false);
    pickerViewController.dismissViewControllerAnimated(false);
}

}  // namespace mulan::Animation
