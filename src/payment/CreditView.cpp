#include "payment/CreditView.h"

#include <algorithm>
#include <random>
#include <utility>

#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/ui/ImageView.h"

namespace mulan {

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;
constexpr double kCountInterval = 0.1;

}  // namespace

CircleView::CircleView(const ui::Rect& frame) : ui::DrawingView(frame) {
    setBackgroundColor(ui::Color::clear());
}

double CircleView::center() const { return static_cast<double>(static_cast<long>(frame().width()) / 2); }

void CircleView::showGradeProgress(double score) {
    strokeEnd_ = std::clamp(score / CreditView::kTopScore, 0.0, 1.0);
    setNeedsDisplay();
}

void CircleView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const ui::Point middle{center(), center()};
    context.setLineWidth(kLineWidth);
    context.setStrokeColor(style::creditTrack());
    context.addArc(middle, kRadius, 0, kTwoPi, true);
    context.strokePath();
    if (strokeEnd_ <= 0) return;
    // The arc shows two gradients side by side, each as wide as half the dial and as high as the whole: the left
    // one runs down from the deep blue, the right one up from the middle blue, so that they meet at the bottom.
    const double side = static_cast<double>(static_cast<long>(frame().width()));
    const ui::Rect left{0, 0, center(), side}, right{center(), 0, center(), side};
    const std::pair<ui::Rect, ui::LinearGradient> halves[] = {
        {left, {{style::creditDeep(), style::creditHigh()}, {0.3, 1}, {0.5, 0}, {0.5, 1}}},
        {right, {{style::creditHigh(), style::creditLow()}, {0.3, 1}, {0.5, 1}, {0.5, 0}}},
    };
    context.setLineCap(ui::LineCap::Round);
    for (const auto& [half, gradient] : halves) {
        context.saveGState();
        context.clipToRect(half);
        context.setStrokeGradient(gradient, half);
        // The context's flag follows its drawing space: growing angles run clockwise on screen without it.
        context.addArc(middle, kRadius, kArcStart, kArcStart + (kArcEnd - kArcStart) * strokeEnd_, false);
        context.strokePath();
        context.restoreGState();
    }
}

GradeView::GradeView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
    const double top = frame.height() / 2 - 40;
    textLabel = std::make_shared<ui::Label>(ui::Rect{0, top, frame.width(), 50});
    textLabel->setTextAlignment(ui::TextAlignment::Center);
    // The digits take the colours of a gradient over the whole view, down from light blue through blue to red,
    // at their height in it.
    textLabel->setTextGradient(ui::LinearGradient{{style::creditLow(), style::creditHigh(), style::creditRed()}},
                               ui::Rect{0, -top, frame.width(), frame.height()});
    addSubview(textLabel);
}

void GradeView::setGrade(const std::string& grade) {
    grade_ = grade;
    textLabel->setAttributedText({{grade, ui::Font::boldSystem(50), std::nullopt},
                                  {"分", style::boldLargeFont(), std::nullopt}});
}

CreditView::CreditView(const ui::Rect& frame, RandomSource random) : ui::View(frame), random_(std::move(random)) {
    if (!random_) {
        random_ = [engine = std::make_shared<std::mt19937>(std::random_device{}())] { return (*engine)(); };
    }
    const ui::Rect bounds{0, 0, frame.width(), frame.height()};
    auto background = std::make_shared<ui::ImageView>(bounds);
    background->setImage(ui::imageNamed("zhima_bg"));
    addSubview(background);
    progressView = std::make_shared<CircleView>(bounds);
    addSubview(progressView);
    gradeView = std::make_shared<GradeView>(bounds);
    addSubview(gradeView);
    resultLabel = std::make_shared<ui::Label>(
        ui::Rect{0, frame.height() / 2 - 25, frame.width(), frame.height() / 2 - 20});
    resultLabel->setTextAlignment(ui::TextAlignment::Center);
    resultLabel->setFont(style::largeFont());
    resultLabel->setTextColor(style::noteText());
    addSubview(resultLabel);
}

void CreditView::showCreditMessage(int score) {
    resultLabel->setText(score > 649 ? "授权成功" : "减免失败");
    progressView->showGradeProgress(score);
    gcdTimer_.cancel();
    counter_ = 0;
    score = std::max(score, 0);  // a count never runs below its start
    counting_ = true;
    // The timer holds the view, so a count outlives a closed screen and ends out of sight.
    auto self = std::static_pointer_cast<CreditView>(shared());
    gcdTimer_ = platform::Services::current().runLoop().every(kCountInterval, [self, score] { self->countStep(score); });
    countStep(score);
}

void CreditView::countStep(int score) {
    if (!counting_) return;
    counter_ += static_cast<int>(random_() % 100);
    if (counter_ >= score) counter_ = score;
    gradeView->setGrade(std::to_string(counter_));
    if (counter_ == score) {
        counting_ = false;
        // The timer's task holds this view: let it go only once this step is over.
        const auto keepAlive = shared();
        std::exchange(gcdTimer_, {}).cancel();
    }
}

}  // namespace mulan
