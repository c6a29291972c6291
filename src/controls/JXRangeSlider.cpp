/*
 * Draws and drives a two-handle range slider. The constructor builds every part once. Each value
 * setter goes through refresh(), which snaps values to the step and keeps the distance limits and
 * the scale ends. It then places the handles, the filled stretch between them and the bubbles,
 * sets the bubble texts, and tells the delegate while a handle is held. Dragging runs through the
 * tracking overrides: begin picks a handle and enlarges it, continue turns the touch's x into a
 * value, and end shrinks the handle back. layoutSubviews places the track from the bounds, so
 * every position depends on the current bounds.
 */
#include "controls/JXRangeSlider.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls/Style.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

// Shared by the text layers and by the width measure in updateBubblePositions, so the drawn text
// and the measured text agree.
const ui::Font kLabelFont = style::smallFont();

std::shared_ptr<ui::Label> makeTextLayer(const ui::Rect& frame, const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(kLabelFont);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(colour);
    return label;
}

std::shared_ptr<ui::ImageView> makePicture(const char* name) {
    auto view = std::make_shared<ui::ImageView>(ui::imageNamed(name));
    view->setUserInteractionEnabled(false);
    return view;
}

// Whether a value written without decimals ("%.f") reads as the whole number 0.
bool readsAsZero(float value) {
    char text[64];
    // "%.f" rounds to the nearest whole number, so 0.4 prints "0" and reads as zero, while 0.6
    // prints "1". A value of -0.4 prints "-0", which also reads as zero.
    std::snprintf(text, sizeof text, "%.f", static_cast<double>(value));
    return std::strtol(text, nullptr, 10) == 0;
}

}  // namespace

JXRangeSlider::JXRangeSlider(const ui::Rect& frame) : ui::TrackingControl(frame) { initialiseControl(); }

void JXRangeSlider::initialiseControl() {
    sliderLine = std::make_shared<ui::View>();
    sliderLine->setBackgroundColor(style::track());
    sliderLine->setCornerRadius(4);
    bgSliderLine = std::make_shared<ui::View>();
    bgSliderLine->setBackgroundColor(style::rangeFill());
    bgSliderLine->setCornerRadius(4);

    leftHandle = makePicture("AkeyRent_slider");
    leftHandle->setFrame({0, 0, kHandleSize, kHandleSize});
    leftHandle->setCornerRadius(kHandleSize / 2);
    rightHandle = makePicture("AkeyRent_slider");
    rightHandle->setFrame({0, 0, kHandleSize, kHandleSize});

    leftBubbleBG = makePicture("AkeyRent_bubble");
    // sizeToFit takes the bubble image's size, and the label made next covers exactly that size.
    leftBubbleBG->sizeToFit();
    minLabel = makeTextLayer(leftBubbleBG->bounds(), style::settingNote());
    leftBubbleBG->addSubview(minLabel);
    rightBubbleBG = makePicture("AkeyRent_bubble");
    rightBubbleBG->sizeToFit();
    maxLabel = makeTextLayer(rightBubbleBG->bounds(), style::settingNote());
    rightBubbleBG->addSubview(maxLabel);

    leftLabel = makeTextLayer({0, 0, 75, 14}, style::settingNote());
    // The left end label starts with a fixed text. The right one stays empty until setRightTime.
    leftLabel->setText("1小时");
    rightLabel = makeTextLayer({0, 0, 75, 14}, style::settingNote());

    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             sliderLine, bgSliderLine, leftHandle, rightHandle, leftBubbleBG, rightBubbleBG, leftLabel, rightLabel}) {
        // Interaction is turned off on each part so that touches reach the control itself and its
        // tracking overrides.
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    // Places everything from the default values. layoutSubviews places the parts again once the
    // bounds are known.
    refresh();
}

void JXRangeSlider::setMinValue(float value) {
    minValue_ = value;
    refresh();
}

void JXRangeSlider::setMaxValue(float value) {
    maxValue_ = value;
    refresh();
}

void JXRangeSlider::setSelectedMinimum(float value) {
    // Clamped only to minValue here. The order against selectedMaximum is kept by
    // continueTrackingWithTouch, not by this setter.
    selectedMinimum_ = value < minValue_ ? minValue_ : value;
    refresh();
}

void JXRangeSlider::setSelectedMaximum(float value) {
    selectedMaximum_ = value > maxValue_ ? maxValue_ : value;
    refresh();
}

void JXRangeSlider::setDisableRange(bool disable) {
    disableRange_ = disable;
    // Values are left unchanged and no refresh runs. Positions stay as they are until the next
    // refresh or layout.
    leftHandle->setHidden(disable);
    minLabel->setHidden(disable);
}

void JXRangeSlider::setNumberFormatterOverride(FormatterOverride formatter) {
    override_ = std::move(formatter);
    // Only the texts change. Bubble positions are not recomputed until the next refresh or layout.
    updateLabelValues();
}

void JXRangeSlider::setMinLabelColour(const ui::Color& colour) { minLabel->setTextColor(colour); }
void JXRangeSlider::setMaxLabelColour(const ui::Color& colour) { maxLabel->setTextColor(colour); }

void JXRangeSlider::setLeftTime(std::string text) {
    leftTime_ = std::move(text);
    leftLabel->setText(leftTime_);
}

void JXRangeSlider::setRightTime(std::string text) {
    rightTime_ = std::move(text);
    rightLabel->setText(rightTime_);
}

const std::shared_ptr<platform::NumberFormatter>& JXRangeSlider::decimalNumberFormatter() {
    if (!decimalFormatter_) {
        decimalFormatter_ = std::make_shared<platform::NumberFormatter>(platform::NumberFormatter::Style::Decimal);
        decimalFormatter_->setMaximumFractionDigits(0);
    }
    return decimalFormatter_;
}

void JXRangeSlider::layoutSubviews() {
    // The track's top edge sits at half the height. Example: bounds 300 × 65 put the track at x
    // 16, y 32.5, 268 wide and 8 high.
    const auto y = static_cast<float>(bounds().height() / 2);
    const ui::Rect track{kTrackInset, y, bounds().width() - 2 * kTrackInset, kTrackHeight};
    sliderLine->setFrame(track);
    bgSliderLine->setFrame(track);
    // The end labels are centred on the track's two ends, 27 points below its middle.
    leftLabel->setCenter({kTrackInset, track.midY() + 27});
    rightLabel->setCenter({bounds().width() - kTrackInset, track.midY() + 27});
    // Handles come first, because the bubbles and the filled stretch are both placed from the
    // handle frames.
    updateHandlePositions();
    updateBubblePositions();
    updateFrontViewFrame();
}

float JXRangeSlider::getPercentageAlongLineForValue(float value) const {
    // Equal ends would divide by zero, so every value then maps to the track's left end.
    if (minValue_ == maxValue_) return 0;
    // Example: a scale of 0–100 and a value of 25 give 0.25. A value outside the scale gives a
    // fraction outside 0–1.
    return (value - minValue_) / (maxValue_ - minValue_);
}

float JXRangeSlider::getXPositionAlongLineForValue(float value) const {
    const ui::Rect track = sliderLine->frame();
    // Example: a track at x 16 and 268 wide maps the fraction 0.25 to 16 + 67 = 83.
    return static_cast<float>(track.minX()) + getPercentageAlongLineForValue(value) * static_cast<float>(track.width());
}

double JXRangeSlider::handleScale(const ui::ImageView& handle) const {
    return &handle == leftHandle.get() ? leftScale_ : rightScale_;
}

void JXRangeSlider::placeHandle(ui::ImageView& handle, ui::Point centre) {
    // The scale is 1.7 while the handle is held, so 25 points become 42.5, centred on the same
    // point.
    const double size = kHandleSize * handleScale(handle);
    handle.setFrame({centre.x - size / 2, centre.y - size / 2, size, size});
}

void JXRangeSlider::updateHandlePositions() {
    const double middle = sliderLine->frame().midY();
    placeHandle(*leftHandle, {getXPositionAlongLineForValue(selectedMinimum_), middle});
    placeHandle(*rightHandle, {getXPositionAlongLineForValue(selectedMaximum_), middle});
}

void JXRangeSlider::updateFrontViewFrame() {
    const ui::Rect stretch = bgSliderLine->frame();
    const double left = leftHandle->frame().midX();
    const double right = rightHandle->frame().midX();
    // The stretch runs from the left handle's centre to the right handle's centre, so
    // updateHandlePositions must run first.
    bgSliderLine->setFrame({left, stretch.y(), right - left, stretch.height()});
}

void JXRangeSlider::updateBubblePositions() {
    const ui::Rect leftFrame = leftHandle->frame();
    const ui::Rect rightFrame = rightHandle->frame();
    const double lc = leftFrame.midX();
    const double rc = rightFrame.midX();
    // Each bubble's centre sits half its height plus 8 above the handle's top, which leaves the
    // bubble's bottom 8 points above the handle.
    const double leftY = leftFrame.minY() - leftBubbleBG->frame().height() / 2 - 8;
    const double rightY = rightFrame.minY() - rightBubbleBG->frame().height() / 2 - 8;
    const double wMin = ui::text::width(minLabel->text(), kLabelFont);
    const double wMax = ui::text::width(maxLabel->text(), kLabelFont);
    // The gap is the space between the right end of the min text and the left end of the max text,
    // each centred on its handle. Example: centres 100 and 160 with texts 30 and 40 wide give (160
    // − 20) − (100 + 15) = 25, which is more than 15, so both bubbles follow their handles.
    const float gap = static_cast<float>(rc - wMax / 2) - static_cast<float>(lc + wMin / 2);

    if (disableRange_ || gap > kBubbleGap) {
        leftBubbleBG->setCenter({lc, leftY});
        rightBubbleBG->setCenter({rc, rightY});
        return;
    }
    // Too close: the bubbles stop moving sideways and only follow the handles up and down.
    leftBubbleBG->setCenter({leftBubbleBG->center().x, leftY});
    rightBubbleBG->setCenter({rightBubbleBG->center().x, rightY});
    // When the frozen bubbles share an x, the left one goes to its handle and the right one is put
    // one gap to its right. Example: two bubbles 40 wide put the right centre at lc + 20 + 15 + 20
    // = lc + 55.
    if (leftHandle && leftBubbleBG->center().x == rightBubbleBG->center().x) {
        const double leftWidth = leftBubbleBG->frame().width();
        const double rightWidth = rightBubbleBG->frame().width();
        leftBubbleBG->setCenter({lc, leftY});
        rightBubbleBG->setCenter({lc + leftWidth / 2 + kBubbleGap + rightWidth / 2, rightY});
    }
}

std::string JXRangeSlider::bubbleText(float value) {
    // Only a non-null formatter pointer counts. Both monostate and an empty pointer fall back to
    // the lazily made decimal formatter.
    auto* formatter = std::get_if<std::shared_ptr<platform::NumberFormatter>>(&override_);
    const bool overridden = formatter && *formatter;
    if (overridden && readsAsZero(value)) {
        (*formatter)->setPositiveSuffix("小时");
        return (*formatter)->stringFromNumber(1);
    }
    if (overridden) {
        (*formatter)->setPositiveSuffix("天");
        return (*formatter)->stringFromNumber(value);
    }
    return decimalNumberFormatter()->stringFromNumber(value);
}

void JXRangeSlider::updateLabelValues() {
    // NullMarker blanks both bubbles and leaves every formatter untouched.
    if (std::holds_alternative<NullMarker>(override_)) {
        minLabel->setText("");
        maxLabel->setText("");
        return;
    }
    minLabel->setText(bubbleText(selectedMinimum_));
    maxLabel->setText(bubbleText(selectedMaximum_));
}

void JXRangeSlider::refresh() {
    if (enableStep && step > 0) {
        // Example: a step of 0.1 turns 23.46 into about 23.5, within float rounding. A step of 0
        // or less skips snapping.
        selectedMinimum_ = std::round(selectedMinimum_ / step) * step;
        selectedMaximum_ = std::round(selectedMaximum_ / step) * step;
    }
    const float span = selectedMaximum_ - selectedMinimum_;
    // -1 means no limit. While the left handle is held, the minimum gives way; otherwise,
    // including a set from code, the maximum moves. Example: minDistance 10 and a range of 40–45
    // with the right handle held becomes 40–50.
    if (minDistance != -1 && span < minDistance) {
        if (leftHandleSelected) {
            selectedMinimum_ = selectedMaximum_ - minDistance;
        } else {
            selectedMaximum_ = selectedMinimum_ + minDistance;
        }
    } else if (maxDistance != -1 && span > maxDistance) {
        if (leftHandleSelected) {
            selectedMinimum_ = selectedMaximum_ - maxDistance;
        } else if (rightHandleSelected) {
            selectedMaximum_ = selectedMinimum_ + maxDistance;
        }
    }
    // The end clamping runs last, so a distance fix that pushed past a scale end is cut back, even
    // if the distance limit no longer holds.
    if (selectedMinimum_ < minValue_) selectedMinimum_ = minValue_;
    if (selectedMaximum_ > maxValue_) selectedMaximum_ = maxValue_;

    updateHandlePositions();
    updateBubblePositions();
    updateFrontViewFrame();
    updateLabelValues();

    // Only drags report to the delegate. Setters called from code change values without telling
    // it.
    if (leftHandleSelected || rightHandleSelected) {
        if (auto listener = delegate.lock()) listener->rangeSlider(*this, selectedMinimum_, selectedMaximum_);
    }
}

float JXRangeSlider::distanceBetweenPoint(ui::Point a, ui::Point b) {
    const auto dx = static_cast<float>(b.x - a.x);
    const auto dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

ui::Point JXRangeSlider::getCentreOfRect(const ui::Rect& rect) { return {rect.midX(), rect.midY()}; }

void JXRangeSlider::animateHandle(ui::ImageView& handle, bool withSelection) {
    ui::animate(kHandleAnimation, [&] {
        const ui::Point centre = handle.frame().center();
        (&handle == leftHandle.get() ? leftScale_ : rightScale_) = withSelection ? kHeldScale : 1;
        placeHandle(handle, centre);
        updateBubblePositions();
    });
}

bool JXRangeSlider::beginTrackingWithTouch(ui::Point point) {
    // The negative insets grow each handle's frame by 30 points on every side, so a touch near a
    // handle still starts a drag.
    const ui::EdgeInsets grow{-kTouchMargin, -kTouchMargin, -kTouchMargin, -kTouchMargin};
    const ui::Rect leftZone = leftHandle->frame().inset(grow);
    const ui::Rect rightZone = rightHandle->frame().inset(grow);
    if (!leftZone.contains(point) && !rightZone.contains(point)) return false;

    const ui::Point leftCentre = getCentreOfRect(leftHandle->frame());
    const ui::Point rightCentre = getCentreOfRect(rightHandle->frame());
    const float dL = distanceBetweenPoint(point, leftCentre);
    const float dR = distanceBetweenPoint(point, rightCentre);
    // Two handles parked on the top end: the left one moves, so that the range can be opened again.
    const bool parkedAtTop = selectedMaximum_ == maxValue_ && leftCentre.x == rightCentre.x;
    // The left handle wins only when it is strictly nearer and the range is enabled. Ties go to
    // the right handle.
    if ((dL < dR && !disableRange_) || parkedAtTop) {
        leftHandleSelected = true;
        animateHandle(*leftHandle, true);
    } else {
        rightHandleSelected = true;
        animateHandle(*rightHandle, true);
    }
    if (auto listener = delegate.lock()) listener->didStartTouchesInRangeSlider(*this);
    return true;
}

bool JXRangeSlider::continueTrackingWithTouch(ui::Point point) {
    const ui::Rect track = sliderLine->frame();
    const float fraction =
        static_cast<float>(point.x - track.minX() - kHandleSize / 2) / static_cast<float>(track.width());
    const float value = fraction * (maxValue_ - minValue_) + minValue_;
    if (leftHandleSelected) {
        // The left value never passes the right one. A value below minValue is clamped by the
        // setter.
        setSelectedMinimum(value < selectedMaximum_ ? value : selectedMaximum_);
    } else if (rightHandleSelected) {
        if (value > selectedMinimum_) {
            setSelectedMaximum(value);
        } else if (disableRange_ && value >= minValue_) {
            setSelectedMaximum(value);
        } else {
            setSelectedMaximum(selectedMinimum_);
        }
    }
    return true;
}

void JXRangeSlider::endTrackingWithTouch(ui::Point) {
    if (leftHandleSelected) {
        // The flag is cleared before the delegate hears, so no later refresh reports a change
        // until the next drag.
        leftHandleSelected = false;
        animateHandle(*leftHandle, false);
    } else {
        rightHandleSelected = false;
        animateHandle(*rightHandle, false);
    }
    if (auto listener = delegate.lock()) listener->didEndTouchesInRangeSlider(*this);
}

}  // namespace mulan
