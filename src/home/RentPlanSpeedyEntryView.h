#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace mulan {

// The floating picture that leads to rent planning (type 1: the renter's car needs; any other: the owner's rent
// plans). A tap on its handle (the right 40 points) swings it out about a pivot 20 points left of its right edge
// and 15 below its top, 148 degrees counter-clockwise, and back; a tap on the picture runs mainBtnBlock.
class RentPlanSpeedyEntryView : public ui::View {
public:
    static constexpr double kSwingDegrees = -148;
    static constexpr double kDuration = 0.3;
    static constexpr double kHandleWidth = 40;

    RentPlanSpeedyEntryView(const ui::Rect& frame, int type);
    std::string className() const override { return "RentPlanSpeedyEntryView"; }

    bool isShow = true;  // upright
    std::function<void()> mainBtnBlock;

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Control> mainControl;
    std::shared_ptr<ui::Control> startControl;  // the handle

    // Swings the view out when it is upright (the home list began to drag).
    void revertIdentity();
    void mainCtrDidPressed();
    void startCtrDidPressed();

private:
    // Rotates the view about its pivot in kDuration.
    void turnTo(double degrees);
};

}  // namespace mulan
