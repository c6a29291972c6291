#pragma once

#include <string>
#include <vector>

#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

namespace mulan {

// Canned layer animations of views. Those returning an animation only make it (for a group, or for the caller to
// add under its own key); the others add theirs to the view's layer.
namespace Category {

// The keys under which the fade and the opacity pulse are added.
constexpr const char* kFadeKey = "animation";
constexpr const char* kOpacityKey = "opatity-animation";

// An animation of the layer property `keyPath` that keeps its end state.
ui::LayerAnimation basicAnimationWithKeyPath(const std::string& keyPath, double duration);
// A keyframe animation of the layer property `key` that keeps its end state (its values are the caller's).
ui::LayerAnimation keyframeAnimationKey(double duration, const std::string& key);
// Adds an animation of `keyPath` from `fromValue` to `toValue` under the key path, keeping its end state.
void basicAnimationWithDuration(ui::View& view, double duration, double toValue, double fromValue,
                                const std::string& keyPath);
// Adds a fade transition under kFadeKey.
void fadeAnimationDuration(ui::View& view, double duration);
// Adds an opacity pulse from `fromValue` to `toValue` and back, `repeatCount` times, under kOpacityKey.
void opacityAntimationDuration(ui::View& view, double duration, double fromValue, double toValue, float repeatCount);
// A position animation along straight lines through the points.
ui::LayerAnimation keyframeAnimationPoints(double duration, const std::vector<ui::Point>& points);
// A rotation about the z axis through 0, 2π and 0 at the key times 0, 0.2 and 0.8.
ui::LayerAnimation rotationAnimation(double duration, float repeatCount);
// The animations run together, with an ease-in timing.
ui::LayerAnimation groupAnimation(double duration, std::vector<ui::LayerAnimation> animationArray);

}  // namespace Category
}  // namespace mulan
