#pragma once

#include "platform/ui/ImageView.h"

namespace mulan::ui {

// A picture wider than the view that drifts sideways with the device's motion while moving is on. The headless
// device does not move: the picture stays centred, filling the view's height.
class PanoramaView : public ImageView {
public:
    explicit PanoramaView(const Rect& frame = {}) : ImageView(frame) { setContentMode(ContentMode::AspectFill); }
    std::string className() const override { return "PanoramaView"; }

    void startPanoramaMotion() { moving_ = true; }
    void stopPanoramaMotion() { moving_ = false; }
    bool isMoving() const { return moving_; }

private:
    bool moving_ = false;
};

}  // namespace mulan::ui
