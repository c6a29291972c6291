#pragma once

#include <string>
#include <vector>

namespace mulan::ui {

// An animation added to a view's layer, as a description: the headless toolkit draws no frames, so tests and
// pictures read what would move and how. A basic animation takes a key path ("transform.rotation.z", "opacity")
// from one value to another over a duration; a kept animation leaves the layer at its end value.
struct LayerAnimation {
    enum class Kind { Basic, Keyframe, Transition, Group };

    std::string keyPath;  // empty for transitions and groups
    double from = 0;
    double to = 0;
    double duration = 0;
    bool keptAtEnd = false;

    Kind kind = Kind::Basic;
    // Keyframe: every value in order, a point as {x, y} and a number as {value}; and when each is reached, as
    // fractions of the duration (empty: spread evenly).
    std::vector<std::vector<double>> values;
    std::vector<double> keyTimes;
    // "linear" joins the keyframe values by straight lines; empty: the platform's default.
    std::string calculationMode;
    // "easeIn", "easeOut", "easeInEaseOut", "linear"; empty: the platform's default.
    std::string timingFunction;
    float repeatCount = 0;  // 0 runs once; HUGE_VALF for ever
    bool autoreverses = false;
    // Transition: its type ("fade", "reveal", "push") and side ("fromBottom", "fromRight").
    std::string transitionType;
    std::string transitionSubtype;
    // Group: the animations run together.
    std::vector<LayerAnimation> animations;

    // Seconds from start to end: the duration, doubled when it reverses, times the repeats.
    double activeTime() const;
};

}  // namespace mulan::ui
