#pragma once

#include "platform/ui/Control.h"

namespace mulan::ui {

// An on/off switch, 51 × 31 points. A tap flips it and sends ValueChanged (before TouchUpInside); setOn sends
// nothing.
class Switch : public Control {
public:
    explicit Switch(const Rect& frame = {});
    std::string className() const override { return "Switch"; }
    std::string outlineDescription() const override { return (on_ ? "on" : "off") + stateDescription(); }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color) { onTint_ = color; }

protected:
    void endTracking(const Touch& touch, bool inside) override;

private:
    Color onTint_ = Color::rgb(76, 217, 100);
    bool on_ = false;
};

// A slider from minimumValue to maximumValue. Touching or dragging moves the value to the finger's place along
// the width and sends ValueChanged on every change; setValue clamps and sends nothing.
class Slider : public Control {
public:
    explicit Slider(const Rect& frame = {});
    std::string className() const override { return "Slider"; }
    std::string outlineDescription() const override;

    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double value);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

protected:
    void beginTracking(const Touch& touch) override;
    void continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch, bool inside) override;

private:
    void follow(const Touch& touch, bool report);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    double atTrackingStart_ = 0;
    bool continuous_ = true;
};

}  // namespace mulan::ui
