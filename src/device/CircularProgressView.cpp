/*
 * Draws a driving-score ring and lays out the text in its middle. The constructor places the score
 * label, the fixed caption and the tips button. updateProgressCircleWithProgress1 stores the three
 * segment lengths and the rounded score, then asks for a redraw. drawRect paints a white disc and
 * the back ring, and, only when all three lengths are non-zero, the three segments end to end from
 * the top. A tap on the tips button logs an analytics event and runs tipsClickBlock if one is set.
 */
#include "device/CircularProgressView.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "controls/Style.h"
#include "platform/outside/Analytics.h"

namespace mulan {

namespace {
// Radians per percent: 100 percent make one full turn, so a length of 25 ends a quarter turn after
// its start.
constexpr double kPerPercent = 2 * std::numbers::pi / 100;
// Twelve o'clock, where the first segment starts; the disc and back ring run from here to 3π/2,
// which is one full circle.
constexpr double kTop = -std::numbers::pi / 2;
}  // namespace

CircularProgressView::CircularProgressView(const ui::Rect& frame, double lineWidth_)
    : ui::DrawingView(frame), lineWidth(lineWidth_) {
    setBackgroundColor(ui::Color::clear());
    const double w = frame.width(), h = frame.height();
    // The 50-point score row starts 40 points above the middle; the caption and then the button
    // are stacked under it from its bottom edge.
    scorelabel = std::make_shared<ui::Label>(ui::Rect{0, h / 2 - 40, w, 50});
    scorelabel->setBackgroundColor(ui::Color::clear());
    scorelabel->setTextColor(ui::Color::black());
    scorelabel->setTextAlignment(ui::TextAlignment::Center);
    scorelabel->setFont(ui::Font::system(53));
    addSubview(scorelabel);
    auto caption = std::make_shared<ui::Label>(ui::Rect{0, scorelabel->frame().maxY(), w, 20});
    caption->setBackgroundColor(ui::Color::clear());
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setTextColor(style::progressCaption());
    caption->setFont(style::footnoteFont());
    caption->setText("平均驾驶得分");
    addSubview(caption);
    tipsButton = std::make_shared<ui::Button>(ui::Rect{w / 3, caption->frame().maxY(), w / 3, 20});
    tipsButton->setBackgroundColor(ui::Color::clear());
    tipsButton->setImage(ui::imageNamed("driverscore_tips"));
    // The control's own child: it can only call while the control lives.
    tipsButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { tipsClick(); });
    addSubview(tipsButton);
}

void CircularProgressView::updateProgressCircleWithProgress1(double first, double second, double third, double score) {
    progress1 = static_cast<float>(first);
    progress2 = static_cast<float>(second);
    progress3 = static_cast<float>(third);
    char text[32];
    // Rounded to a whole number: a score of 86.6 shows as 87.
    std::snprintf(text, sizeof text, "%.0f", score);
    scorelabel->setText(text);
    setNeedsDisplay();
}

void CircularProgressView::tipsClick() {
    platform::AnalyticsService::shared().event("DrivingScore_HaveScore_Illustratio");
    // The block is copied before the call, so it stays alive even if running it replaces
    // tipsClickBlock; an empty block is skipped.
    if (auto block = tipsClickBlock) block();
}

void CircularProgressView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const double w = frame().width(), h = frame().height();
    const ui::Point centre{w / 2, h / 2};
    context.setShadow(ui::Shadow{{1, 1}, 1});
    context.setFillColor(style::white());
    // White disc under the rings, its edge half a stroke inside the frame, drawn with the shadow
    // set just above.
    context.addArc(centre, (w - lineWidth) / 2, kTop, 3 * std::numbers::pi / 2, true);
    context.fillPath();
    // Both rings sit 15 points inside the disc's edge.
    const double radius = (w - lineWidth) / 2 - 15;
    context.setLineWidth(lineWidth);
    context.setStrokeColor(backColor);
    context.addArc(centre, radius, kTop, 3 * std::numbers::pi / 2, true);
    context.strokePath();
    // Any zero length leaves only the back ring.
    if (progress1 == 0 || progress2 == 0 || progress3 == 0) return;
    const float firstAndSecond = progress2 + progress1;
    const float all = progress2 + progress1 + progress3;
    struct Segment {
        double from, to;
        ui::Color colour;
        ui::LineCap cap;
    };
    // Example with 30, 20, 50: accent from the top to 0.6π past it, cyan from π to 2π past it, and
    // blue from 0.6π to π past it. Blue is drawn last with butt caps, so it lies over the round
    // caps its neighbours push into its span, and only the two outer ends look round.
    const Segment segments[] = {
        {kTop, progress1 * kPerPercent + kTop, style::accent(), ui::LineCap::Round},
        {firstAndSecond * kPerPercent + kTop, all * kPerPercent + kTop, style::progressCyan(),
         ui::LineCap::Round},
        {progress1 * kPerPercent + kTop, firstAndSecond * kPerPercent + kTop, style::progressBlue(),
         ui::LineCap::Butt},
    };
    for (const auto& segment : segments) {
        context.setStrokeColor(segment.colour);
        context.setLineCap(segment.cap);
        context.setLineJoin(ui::LineJoin::Miter);
        // Clockwise on screen: the angle grows (the context's `clockwise` counts in the flipped, upward y).
        context.addArc(centre, radius, segment.from, segment.to, false);
        context.strokePath();
    }
}

}  // namespace mulan
