#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace mulan {

class ZVScrollSlider;

// What the price ruler tells its screen; every call is optional.
class ZVScrollSliderDelegate {
public:
    virtual ~ZVScrollSliderDelegate() = default;
    // The value field's text changed (by the slider, or a typed value within the allowed range), as an integer.
    virtual void changeMonthMoney(int value) { (void)value; }
    // After each snap: the distance from the ruler's start (step × tick index), not the value itself.
    virtual void ZVScrollSliderValueChange(ZVScrollSlider& slider, int distance) { (void)slider, (void)distance; }
};

// A piece of the ruler that labels its long ticks. The ruler tells each piece which part of it is in sight: a label
// whose tick is in sight is drawn whole, moved inside the ruler's edge where it would run over it; a label whose tick
// is out of sight is not drawn.
class ZVRulerPiece : public ui::DrawingView {
public:
    using ui::DrawingView::DrawingView;
    // The part of the ruler in sight, from `left` to `right` in the piece's own points.
    void setShown(double left, double right);

protected:
    void drawTickLabel(ui::GraphicsContext& context, double x, const std::string& text, const ui::Color& color) const;

private:
    double shownLeft_ = -1e9, shownRight_ = 1e9;
};

// One ten-tick segment of the ruler (60 × 50): eleven ticks, the two long end ticks labelled; a tick on an end of
// the allowed range is blue. Neighbours both draw their shared label, each within its own half.
class ZVRulerView : public ZVRulerPiece {
public:
    explicit ZVRulerView(const ui::Rect& frame);
    std::string className() const override { return "ZVRulerView"; }
    int minValue = 0;
    int maxValue = 0;  // 0 is taken as 1000
    std::string unit;
    int realMinValue = 0;
    int realMaxValue = 0;

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

// The ruler's first item (half the slider wide): one long tick at its right edge with the ruler's start.
class ZVHeaderRulerView : public ZVRulerPiece {
public:
    using ZVRulerPiece::ZVRulerPiece;
    std::string className() const override { return "ZVHeaderRulerView"; }
    int minValue = 0;
    std::string unit;
    int realMinValue = 0;

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

// The ruler's last item (half the slider wide): one long tick at its left edge with the ruler's end.
class ZVFooterRulerView : public ZVRulerPiece {
public:
    using ZVRulerPiece::ZVRulerPiece;
    std::string className() const override { return "ZVFooterRulerView"; }
    int maxValue = 0;
    std::string unit;
    int realMaxValue = 0;

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

// The scrolling ruler: header, the segments and footer in one row without gaps. Only the segments in sight have
// views, taken from a small set that is reused as the ruler moves, so a scale of a million values costs no more to
// scroll than one of a thousand.
class ZVRulerCollectionView : public ui::ScrollView {
public:
    struct Scale {
        int minValue = 0, maxValue = 0, step = 1, stepNum = 0, realMinValue = 0, realMaxValue = 0;
        std::string unit;
    };
    ZVRulerCollectionView(const ui::Rect& frame, Scale scale);
    std::string className() const override { return "ZVRulerCollectionView"; }

    const Scale& scale() const { return scale_; }
    // Header, segments and footer.
    long numberOfItems() const { return scale_.stepNum + 2; }
    std::shared_ptr<ZVHeaderRulerView> header;
    std::shared_ptr<ZVFooterRulerView> footer;
    // The segment views made so far (in sight or waiting to be reused).
    const std::vector<std::shared_ptr<ZVRulerView>>& segmentViews() const { return segments_; }
    // The segment view showing segment k (1 to stepNum), if it is in sight.
    std::shared_ptr<ZVRulerView> segmentView(long k) const;

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override { tile(); }

private:
    void tile();
    Scale scale_;
    std::vector<std::shared_ptr<ZVRulerView>> segments_;
};

// The price ruler: a number field over a horizontally scrolling ruler whose fixed centre line marks the value, a
// marker of the suggested price under it, and the allowed range the ruler comes back into. Dragging writes the
// value under the line into the field and rests on the nearest tick; typing a value in the allowed range moves the
// ruler a second after the last keystroke; the screen saves what the field reads (`allowedValue`).
class ZVScrollSlider : public ui::View, public ui::ScrollViewDelegate, public ui::TextFieldDelegate {
public:
    static constexpr double kMarkerWidth = 60;
    static constexpr double kMarkerHeight = 20;
    static constexpr double kApplyDelay = 1.0;

    // initWithFrame:Title:MinValue:MaxValue:Step:Unit:currentValue:realMin:realMax:isDayPrice: — the title is not
    // shown and the current value is ignored; the field stays empty until showRentValue.
    static std::shared_ptr<ZVScrollSlider> initWithFrame(const ui::Rect& frame, const std::string& Title,
                                                         int MinValue, int MaxValue, int Step,
                                                         const std::string& Unit, int currentValue, int realMin,
                                                         int realMax, bool isDayPrice);
    std::string className() const override { return "ZVScrollSlider"; }

    int minValue = 0, maxValue = 0;
    int step = 1;
    int realMinValue = 0, realMaxValue = 0;
    int stepNum = 0;
    std::string unit;
    std::string title;
    std::string adviceValue = "0";
    std::string userPriceValue = "0";
    double adviceOffset = 0;
    double minContentOffSet = 0, maxContentOffSet = 0;
    double realValue = 0;
    bool scrollByHand = false;
    bool isDayPrice = true;
    std::weak_ptr<ZVScrollSliderDelegate> delegate;

    std::shared_ptr<ui::Label> errorTipLabel;
    std::shared_ptr<ui::TextField> valueTF;
    std::shared_ptr<ui::Label> modeLabel;
    std::shared_ptr<ui::Label> unitLabel;
    std::shared_ptr<ui::Button> tipButton;
    std::shared_ptr<ZVRulerCollectionView> collectionView;
    std::shared_ptr<ui::View> redLine;
    std::shared_ptr<ui::View> bottomLine;
    std::shared_ptr<ui::ScrollView> ruleScrollView;
    std::shared_ptr<ui::Label> minLabel, maxLabel;
    std::shared_ptr<ui::ImageView> priceTipView;
    std::shared_ptr<ui::Label> priceTipLabel;

    void setAdviceValue(std::string value) { adviceValue = std::move(value); }
    void setUserPriceValue(std::string value) { userPriceValue = std::move(value); }
    void setTitle(const std::string& text);
    // Places ruler and marker on the car's price, or on the suggestion when it has none, and fills the field.
    void showRentValue();
    // Scrolls to the tick index and tells the delegate the distance.
    void setRealValue(double index, bool Animated = false);
    void scrollToTipPosition();
    void tipButtonAction();
    // Brings a ruler resting outside the allowed range back to its nearer end.
    void judgeScollZone();
    // Applies the typed value: moves the ruler to it (a second after the last in-range keystroke).
    void didChangeValue();
    void textFieldDone();
    static bool isAllNum(const std::string& text);
    // The value the field holds when it may be saved: digits within the allowed range; none otherwise.
    std::optional<int> allowedValue() const;

    // The ruler's scroll events.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // The value field's keystrokes and end of editing.
    bool textField(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    explicit ZVScrollSlider(const ui::Rect& frame);
    void build();
    void snap();
    // Sets the field's text as the slider does, and tells the delegate (the field's observation).
    void setFieldText(const std::string& text);
    void moveRuler(double offset, bool animated = false);
    void updateTipButton();
    void layoutRangeLabels();
    void report(int value);

    platform::Timer pendingApply_;
};

}  // namespace mulan
