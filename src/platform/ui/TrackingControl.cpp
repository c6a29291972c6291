/*
 * Turns Control's tracking calls into begin, continue and end hooks in the control's own
 * coordinates, with one flag kept for the touch.
 */
#include "platform/ui/TrackingControl.h"

namespace mulan::ui {

void TrackingControl::beginTracking(const Touch& touch) { trackingTouch_ = beginTrackingWithTouch(touch.locationIn(this)); }

void TrackingControl::continueTracking(const Touch& touch) {
    // A false answer stops tracking, and endTrackingWithTouch then never comes for this touch.
    if (trackingTouch_) trackingTouch_ = continueTrackingWithTouch(touch.locationIn(this));
}

void TrackingControl::endTracking(const Touch& touch, bool) {
    if (!trackingTouch_) return;
    trackingTouch_ = false;
    endTrackingWithTouch(touch.locationIn(this));
}

void TrackingControl::touchesCancelled(const Touch& touch) {
    if (trackingTouch_) {
        trackingTouch_ = false;
        endTrackingWithTouch(touch.locationIn(this));
    }
    Control::touchesCancelled(touch);
}

}  // namespace mulan::ui
