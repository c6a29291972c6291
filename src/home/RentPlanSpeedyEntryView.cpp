#include "home/RentPlanSpeedyEntryView.h"

#include <cmath>

#include "platform/ui/Animation.h"
#include "platform/ui/Transform.h"

namespace mulan {

namespace {
constexpr double kPivotFromRight = 20;
constexpr double kPivotFromTop = 15;
}  // namespace

RentPlanSpeedyEntryView::RentPlanSpeedyEntryView(const ui::Rect& frame, int type)
    : ui::View(frame),
      imageView(std::make_shared<ui::ImageView>()),
      mainControl(std::make_shared<ui::Control>()),
      startControl(std::make_shared<ui::Control>()) {
    const double w = frame.width(), h = frame.height();
    imageView->setFrame({0, 5, w - 10, h - 5});
    imageView->setImage(ui::imageNamed(type == 1 ? "Home_NeedRentCarPlanningEntry" : "Home_RentCarPlanningEntry"));
    addSubview(imageView);
    mainControl->setFrame({0, 0, w, h});
    mainControl->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { mainCtrDidPressed(); });
    addSubview(mainControl);
    startControl->setFrame({w - kHandleWidth, 0, kHandleWidth, h});
    startControl->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { startCtrDidPressed(); });
    addSubview(startControl);
    // Setting the pivot keeps the centre fixed: the pivot comes to lie where the frame's centre was.
    const ui::Point centre = frame.center();
    setFrame({centre.x - (w - kPivotFromRight), centre.y - kPivotFromTop, w, h});
}

void RentPlanSpeedyEntryView::turnTo(double degrees) {
    // A rotation about the pivot is the rotation about the centre moved by R·v − v, v running from the pivot to
    // the centre.
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double w = frame().width(), h = frame().height();
    const ui::Point v{w / 2 - (w - kPivotFromRight), h / 2 - kPivotFromTop};
    auto rotation = ui::AffineTransform::rotation(radians);
    const ui::Point turned = rotation.apply(v);
    rotation.tx = turned.x - v.x;
    rotation.ty = turned.y - v.y;
    ui::animate(kDuration, [this, rotation] { ui::setTransform(*this, rotation); });
}

void RentPlanSpeedyEntryView::startCtrDidPressed() {
    turnTo(isShow ? kSwingDegrees : 0);
    isShow = !isShow;
}

void RentPlanSpeedyEntryView::revertIdentity() {
    if (!isShow) return;
    turnTo(kSwingDegrees);
    isShow = false;
}

void RentPlanSpeedyEntryView::mainCtrDidPressed() {
    if (mainBtnBlock) mainBtnBlock();
}

}  // namespace mulan
