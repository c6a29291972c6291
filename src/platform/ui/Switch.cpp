/*
 * Implements a switch and a slider on top of Control's tracking calls. The switch flips only when
 * the touch ends inside it. The slider maps the finger's x across its width onto the value range
 * through follow. When continuous it reports ValueChanged on each change during the drag;
 * otherwise it compares the value at the end with the one saved when tracking began and reports
 * once.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

namespace mulan::ui {

// The given size is ignored: the switch is always 51 × 31 at the given origin.
Switch::Switch(const Rect& frame) : Control({frame.origin, {51, 31}}) {}

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::endTracking(const Touch&, bool inside) {
    // A touch lifted outside leaves the switch as it was.
    if (!inside) return;
    on_ = !on_;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

Slider::Slider(const Rect& frame) : Control(frame) {}

std::string Slider::outlineDescription() const { return "value=" + formatNumber(value_) + stateDescription(); }

// The upper bound is max(min, max), so std::clamp never gets a reversed range. Example: min 5 and
// max 1 clamp any value to 5.
void Slider::setValue(double value, bool) { value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_)); }

void Slider::setMinimumValue(double value) {
    minimum_ = value;
    // Changing either bound clamps the current value again, without reporting it.
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    maximum_ = value;
    setValue(value_);
}

void Slider::follow(const Touch& touch, bool report) {
    const double width = bounds().width();
    if (width <= 0) return;
    // Example: a 200-wide slider from 0 to 10 touched at x 50 gives 0.25 → 2.5. A finger beyond
    // either end pins the value to that end.
    const double fraction = std::clamp(touch.locationIn(this).x / width, 0.0, 1.0);
    const double before = value_;
    setValue(minimum_ + fraction * (maximum_ - minimum_));
    // Nothing is sent when the finger moves without changing the clamped value.
    if (report && value_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::beginTracking(const Touch& touch) {
    // Saved for the non-continuous case, whose single report compares against it when tracking
    // ends.
    atTrackingStart_ = value_;
    follow(touch, continuous_);
}

void Slider::continueTracking(const Touch& touch) { follow(touch, continuous_); }

void Slider::endTracking(const Touch& touch, bool) {
    follow(touch, continuous_);
    // A non-continuous slider sends at most one ValueChanged per touch, and only if the value
    // ended up different.
    if (!continuous_ && value_ != atTrackingStart_) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace mulan::ui
