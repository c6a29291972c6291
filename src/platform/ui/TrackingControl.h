#pragma once

#include "platform/ui/Control.h"

namespace mulan::ui {

// A control that follows one touch with points in its own coordinates, as the phone's custom controls do: begin
// decides whether tracking starts, continue whether it goes on, and end comes once for a tracking that is still
// on when the finger lifts (or is cancelled).
class TrackingControl : public Control {
public:
    using Control::Control;
    std::string className() const override { return "TrackingControl"; }
    bool isTrackingTouch() const { return trackingTouch_; }

protected:
    virtual bool beginTrackingWithTouch(Point) { return true; }
    virtual bool continueTrackingWithTouch(Point) { return true; }
    virtual void endTrackingWithTouch(Point) {}

    void beginTracking(const Touch& touch) override;
    void continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch, bool inside) override;
    void touchesCancelled(const Touch& touch) override;

private:
    bool trackingTouch_ = false;
};

}  // namespace mulan::ui
