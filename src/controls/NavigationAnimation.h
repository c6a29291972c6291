#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace mulan {

// Canned transitions of a navigation controller: a 0.3-second layer transition on the stack's view (under the key
// "transition") in place of the platform's own push or pop animation.
namespace Animation {

constexpr const char* kTransitionKey = "transition";
constexpr double kTransitionDuration = 0.3;

// Pops the top screen (animated) under a 0.8-second "oglFlip" from the left, easing in and out, of the stack's view.
void flipPopNavigationAnimation(ui::NavigationController& navigation);
// Pops the top screen with a reveal from the bottom.
void customPopNavigationAnimation(ui::NavigationController& navigation);
// Pushes the screen with a push from the right, then dismisses the picker screen presented over the stack.
void customPushNavigationAnimation(ui::NavigationController& navigation,
                                   const std::shared_ptr<ui::ViewController>& viewController,
                                   ui::ViewController& pickerViewController);

}  // namespace Animation
}  // namespace mulan
