#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/base/NumberFormatter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TrackingControl.h"

namespace mulan {

class JXRangeSlider;

class JXRangeSliderDelegate {
public:
    virtual ~JXRangeSliderDelegate() = default;
    // After each refresh that happens while a handle is dragged.
    virtual void rangeSlider(JXRangeSlider& slider, float didChangeSelectedMinimumValue,
                             float andMaximumValue) = 0;
    virtual void didStartTouchesInRangeSlider(JXRangeSlider&) {}
    virtual void didEndTouchesInRangeSlider(JXRangeSlider&) {}
};

// A horizontal two-handle slider over a numeric scale. Each handle carries a bubble with its value: a value that
// reads as 0 shows as one hour ("1小时"), any other as days ("3天") when a formatter is given. Two labels under
// the ends of the track name the scale's ends. Changes made by dragging reach the delegate; it sends no control
// actions. Main thread only.
class JXRangeSlider : public ui::TrackingControl {
public:
    // The platform's null marker as a formatter: both bubbles show nothing.
    struct NullMarker {};
    using FormatterOverride = std::variant<std::monostate, NullMarker, std::shared_ptr<platform::NumberFormatter>>;

    static constexpr double kHandleSize = 25;
    static constexpr double kHeldScale = 1.7;
    static constexpr double kTouchMargin = 30;
    static constexpr double kTrackInset = 16;
    static constexpr double kTrackHeight = 8;
    static constexpr double kBubbleGap = 15;
    static constexpr double kHandleAnimation = 0.3;
    static constexpr double kIntrinsicHeight = 65;

    // initWithFrame:
    explicit JXRangeSlider(const ui::Rect& frame);
    std::string className() const override { return "JXRangeSlider"; }

    float minValue() const { return minValue_; }
    void setMinValue(float value);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value);
    float selectedMinimum() const { return selectedMinimum_; }
    void setSelectedMinimum(float value);
    float selectedMaximum() const { return selectedMaximum_; }
    void setSelectedMaximum(float value);
    float minDistance = -1;
    float maxDistance = -1;
    bool enableStep = false;
    float step = 0.1f;
    bool disableRange() const { return disableRange_; }
    void setDisableRange(bool disable);
    const FormatterOverride& numberFormatterOverride() const { return override_; }
    void setNumberFormatterOverride(FormatterOverride formatter);
    void setMinLabelColour(const ui::Color& colour);
    void setMaxLabelColour(const ui::Color& colour);
    const std::string& leftTime() const { return leftTime_; }
    void setLeftTime(std::string text);
    const std::string& rightTime() const { return rightTime_; }
    void setRightTime(std::string text);
    std::weak_ptr<JXRangeSliderDelegate> delegate;
    // Made on first use: decimal style without fraction digits.
    const std::shared_ptr<platform::NumberFormatter>& decimalNumberFormatter();
    bool leftHandleSelected = false;
    bool rightHandleSelected = false;

    void refresh();
    void layoutSubviews() override;
    // No intrinsic width (-1) and a height of kIntrinsicHeight.
    ui::Size intrinsicContentSize() const { return {-1, kIntrinsicHeight}; }

    // The parts, bottom to top.
    std::shared_ptr<ui::View> sliderLine;
    std::shared_ptr<ui::View> bgSliderLine;
    std::shared_ptr<ui::ImageView> leftHandle;
    std::shared_ptr<ui::ImageView> rightHandle;
    std::shared_ptr<ui::ImageView> leftBubbleBG;
    std::shared_ptr<ui::Label> minLabel;
    std::shared_ptr<ui::ImageView> rightBubbleBG;
    std::shared_ptr<ui::Label> maxLabel;
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;

    float getPercentageAlongLineForValue(float value) const;
    float getXPositionAlongLineForValue(float value) const;
    void updateHandlePositions();
    void updateFrontViewFrame();
    void updateBubblePositions();
    void updateLabelValues();
    void animateHandle(ui::ImageView& handle, bool withSelection);
    static float distanceBetweenPoint(ui::Point a, ui::Point b);
    static ui::Point getCentreOfRect(const ui::Rect& rect);

protected:
    bool beginTrackingWithTouch(ui::Point point) override;
    bool continueTrackingWithTouch(ui::Point point) override;
    void endTrackingWithTouch(ui::Point point) override;

private:
    void initialiseControl();
    // Puts a handle's centre at a point, at its current size (enlarged while held).
    void placeHandle(ui::ImageView& handle, ui::Point centre);
    double handleScale(const ui::ImageView& handle) const;
    std::string bubbleText(float value);

    float minValue_ = 0;
    float maxValue_ = 100;
    float selectedMinimum_ = 10;
    float selectedMaximum_ = 90;
    bool disableRange_ = false;
    FormatterOverride override_;
    std::shared_ptr<platform::NumberFormatter> decimalFormatter_;
    std::string leftTime_;
    std::string rightTime_;
    double leftScale_ = 1;
    double rightScale_ = 1;
};

}  // namespace mulan
