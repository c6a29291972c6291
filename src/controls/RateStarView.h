#pragma once

#include <memory>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"

namespace mulan {

class RateStarView;

class RateViewDelegate {
public:
    virtual ~RateViewDelegate() = default;
    virtual void rateView(RateStarView& view, float changedToNewRate) = 0;
};

// A row of five stars drawn from a full and an empty picture: whole stars full, the next one filled from the left
// in proportion to the fraction. When editable, a touch or drag sets a whole-star rate; every change of the rate,
// from a touch or from code, is told to the delegate. Main thread only.
class RateStarView : public ui::DrawingView {
public:
    enum Alignment : int { Left = 0, Center = 1, Right = 2 };
    static constexpr int kStarCount = 5;

    // initWithFrame: with the pictures "cardetail_star_click" and "cardetail_star".
    explicit RateStarView(const ui::Rect& frame);
    // initWithFrame:fullStar:emptyStar:
    RateStarView(const ui::Rect& frame, platform::Image fullStar, platform::Image emptyStar);
    std::string className() const override { return "RateStarView"; }
    std::string outlineDescription() const override;

    const platform::Image& fullStarImage() const { return fullStarImage_; }
    void setFullStarImage(platform::Image image);
    const platform::Image& emptyStarImage() const { return emptyStarImage_; }
    void setEmptyStarImage(platform::Image image);
    double rate() const { return rate_; }
    // Stores the rate, asks for a redraw and tells the delegate.
    void setRate(double rate);
    double padding() const { return padding_; }
    void setPadding(double padding) { padding_ = padding; }
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    std::weak_ptr<RateViewDelegate> delegate;
    // The top-left corner of the first star, as the last drawing or touch worked it out from the view's width.
    ui::Point origin() const { return origin_; }

    void handleTouchAtLocation(ui::Point location);
    void touchesBegan(const ui::Touch& touch) override;
    void touchesMoved(const ui::Touch& touch) override;
    void notifyDelegate();

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

private:
    void commonSetup();
    // Works out where the first star stands in the current bounds (an unknown alignment keeps the last place).
    void placeStars();

    platform::Image fullStarImage_;
    platform::Image emptyStarImage_;
    double rate_ = 0;
    double padding_ = 4;
    int alignment_ = Left;
    bool editable_ = false;
    ui::Point origin_;
};

// The older bar of five stars built from image views, showing a star number; taps and drags change it while the
// bar is enabled. Its owner reads starNumber.
class RatingBar : public ui::View {
public:
    explicit RatingBar(const ui::Rect& frame);
    std::string className() const override { return "RatingBar"; }

    long starNumber() const { return starNumber_; }
    void setStarNumber(long number);
    bool enable() const { return enable_; }
    void setEnable(bool enable) { enable_ = enable; }
    double starWidth() const { return starWidth_; }
    void setViewColor(const ui::Color& color);

    // The actions of the bar's tap and drag recognisers, with the touch's x in the bar.
    void tap(double x);
    void pan(double x);

    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::View> topView;

private:
    void reveal(long number);

    double starWidth_ = 0;
    long starNumber_ = 0;
    bool enable_ = true;
};

}  // namespace mulan
