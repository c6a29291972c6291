#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "search/SliderMarks.h"

namespace mulan {

// Told where the handles of a price slider came to rest.
class CustomSliderDelegate {
public:
    virtual ~CustomSliderDelegate() = default;
    virtual void selectMinValue(const std::string& title) = 0;
    virtual void selectMaxValue(const std::string& title) = 0;
};

// A price range on one track with two handles and seven marks ("0" … "500", "不限"). Each handle rests on a mark,
// a bubble above it shows the mark's title, and a finished drag reports the title where the handle came to rest;
// the handles never share a mark. Main thread only.
class CustomSlider : public ui::View {
public:
    static constexpr double kHeight = 105;
    static constexpr double kSettle = 0.2;  // seconds a handle takes to settle on its mark

    explicit CustomSlider(const ui::Rect& frame);
    std::string className() const override { return "CustomSlider"; }

    // Builds every part for the frame's width, then reports "0" and "不限" to the delegate (set it first).
    void shareSlider(const ui::Rect& frame, const std::string& backTrack, const std::string& frontTrack,
                     const std::string& leftSlider, const std::string& rightSlider, const ui::Color& fontColor,
                     const std::string& bubble);
    void setDelegate(std::weak_ptr<CustomSliderDelegate> delegate) { delegate_ = std::move(delegate); }

    // Places a handle with its left edge at x, with its bubble, touch area and the front track.
    void resetLeftSlider(double x);
    void resetRigthSlider(double x);

    // The pan handlers of the two touch areas.
    void leftPan(ui::PanGestureRecognizer& pan);
    void rightPan(ui::PanGestureRecognizer& pan);

    std::shared_ptr<ui::ImageView> bgTrackImageView, frontTrackImageView, leftImageView, rightImageView;
    std::shared_ptr<ui::ImageView> leftBubbleView, rightBubbleView;
    std::shared_ptr<ui::View> leftLabel, rightLabel;  // the touch areas
    std::shared_ptr<ui::Label> leftBubbleLable, rightBubbleLable;
    std::vector<std::string> titiles;
    std::vector<double> centerArray;
    double maxX = 0, minX = 0, leftOriX = 0, rightOriX = 0;
    double rightBeginPoint = 0, leftBeginPoint = 0, leftCenterX = 0, rightCenterX = 0, currentX = 0;

private:
    enum class Handle { Lower, Upper };
    // The left edge of the bubble (and touch area) of a handle whose left edge is at handleX.
    double bubbleX(double handleX) const;
    void beginDrag(Handle handle, double touchX);
    // Moves the handle for the touch; the mark it would rest on, or nothing at its end.
    void moveDrag(Handle handle, double touchX);
    void endDrag(Handle handle, double touchX);
    std::size_t restingMark(Handle handle) const;
    void report(Handle handle, std::size_t mark);

    SliderMarks marks_;
    std::weak_ptr<CustomSliderDelegate> delegate_;
    unsigned bubbleGeneration_[2] = {0, 0};
};

}  // namespace mulan
