#pragma once

#include <functional>
#include <memory>

namespace mulan::ui {

// Animations of the headless toolkit: `changes` runs at once (the views take their final state), and the
// completion is called with true after `duration` seconds on the main run loop — on the virtual clock in tests.
void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {});
void animate(double duration, double delay, const std::function<void()>& changes,
             std::function<void(bool finished)> completion = {});

// Marks an animation or a screen transition as under way until the returned token goes.
std::shared_ptr<void> beginAnimation();
// Whether one is under way (a push or a pop half-way, a fade), for the installed platform services.
bool isAnimating();

}  // namespace mulan::ui
