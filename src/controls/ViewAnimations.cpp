/*
 * Builds layer animations for views. A shared helper sets the kind, key path and duration and
 * marks the animation to keep its end state, and the two public makers wrap it for the basic and
 * keyframe kinds. The functions that take a view configure an animation and add it to that view,
 * under the key path or a fixed key. The others return the value for the caller to add or to
 * combine through groupAnimation.
 */
#include "controls/ViewAnimations.h"

#include <numbers>

namespace mulan::Category {

namespace {

ui::LayerAnimation keepingEndState(ui::LayerAnimation::Kind kind, const std::string& keyPath, double duration) {
    ui::LayerAnimation animation;
    animation.kind = kind;
    animation.keyPath = keyPath;
    animation.duration = duration;
    // keptAtEnd is set only here, so the fade, pulse, path, rotation and group animations built
    // below do not set it.
    animation.keptAtEnd = true;
    return animation;
}

}  // namespace

ui::LayerAnimation basicAnimationWithKeyPath(const std::string& keyPath, double duration) {
    return keepingEndState(ui::LayerAnimation::Kind::Basic, keyPath, duration);
}

ui::LayerAnimation keyframeAnimationKey(double duration, const std::string& key) {
    return keepingEndState(ui::LayerAnimation::Kind::Keyframe, key, duration);
}

void basicAnimationWithDuration(ui::View& view, double duration, double toValue, double fromValue,
                                const std::string& keyPath) {
    auto animation = basicAnimationWithKeyPath(keyPath, duration);
    animation.from = fromValue;
    animation.to = toValue;
    // It is added under keyPath itself, so two calls for the same property use the same key.
    view.addAnimation(keyPath, std::move(animation));
}

void fadeAnimationDuration(ui::View& view, double duration) {
    ui::LayerAnimation fade;
    // A fade Transition sets no key path or values; it is given only a duration and easing.
    fade.kind = ui::LayerAnimation::Kind::Transition;
    fade.transitionType = "fade";
    fade.duration = duration;
    fade.timingFunction = "easeInEaseOut";
    view.addAnimation(kFadeKey, std::move(fade));
}

void opacityAntimationDuration(ui::View& view, double duration, double fromValue, double toValue, float repeatCount) {
    ui::LayerAnimation pulse;
    // The kind is left at its default; only the key path and values are set.
    pulse.keyPath = "opacity";
    pulse.duration = duration;
    pulse.from = fromValue;
    pulse.to = toValue;
    // With autoreverses each repeat plays from fromValue to toValue and back.
    pulse.autoreverses = true;
    pulse.repeatCount = repeatCount;
    view.addAnimation(kOpacityKey, std::move(pulse));
}

ui::LayerAnimation keyframeAnimationPoints(double duration, const std::vector<ui::Point>& points) {
    ui::LayerAnimation path;
    path.kind = ui::LayerAnimation::Kind::Keyframe;
    path.keyPath = "position";
    path.duration = duration;
    path.calculationMode = "linear";
    // Each point becomes one {x, y} keyframe, in order; an empty vector gives no values.
    for (const auto& point : points) path.values.push_back({point.x, point.y});
    return path;
}

ui::LayerAnimation rotationAnimation(double duration, float repeatCount) {
    ui::LayerAnimation rotation;
    rotation.kind = ui::LayerAnimation::Kind::Keyframe;
    rotation.keyPath = "transform.rotation.z";
    rotation.duration = duration;
    // Three values at key times 0, 0.2 and 0.8 make a full turn in the first fifth, turn back to 0
    // by 80%, then hold. With duration 2, that is a turn in 0.4 s and the way back over the next
    // 1.2 s.
    rotation.values = {{0}, {2 * std::numbers::pi}, {0}};
    rotation.keyTimes = {0, 0.2, 0.8};
    rotation.repeatCount = repeatCount;
    return rotation;
}

ui::LayerAnimation groupAnimation(double duration, std::vector<ui::LayerAnimation> animationArray) {
    ui::LayerAnimation group;
    group.kind = ui::LayerAnimation::Kind::Group;
    group.duration = duration;
    group.timingFunction = "easeIn";
    // The child animations are moved in as given, with their own keys and durations.
    group.animations = std::move(animationArray);
    return group;
}

}  // namespace mulan::Category
