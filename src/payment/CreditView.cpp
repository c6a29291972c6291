#include "payment/CreditView.h"

#include <algorithm>
#include <random>
#include <utility>

#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"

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
    // The left half of the dial runs into the darker blue, the right half into the lighter one.
    context.setLineCap(ui::LineCap::Round);
    context.setStrokeColor(strokeEnd_ > 0.5 ? style::creditHigh() : style::creditLow());
    // The context's flag follows its drawing space: growing angles run clockwise on screen without it.
    context.addArc(middle, kRadius, kArcStart, kArcStart + (kArcEnd - kArcStart) * strokeEnd_, false);
    context.strokePath();
}

GradeView::GradeView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
    textLabel = std::make_shared<ui::Label>(ui::Rect{0, frame.height() / 2 - 40, 0, 50});
    textLabel->setFont(ui::Font::boldSystem(50));
    textLabel->setTextColor(style::creditLow());
    addSubview(textLabel);
    unitLabel = std::make_shared<ui::Label>(ui::Rect{0, frame.height() / 2 - 40 + 22, 0, 24});
    unitLabel->setFont(style::boldLargeFont());
    unitLabel->setTextColor(style::creditHigh());
    addSubview(unitLabel);
}

void GradeView::setGrade(const std::string& grade) {
    grade_ = grade;
    const double digits = ui::text::width(grade, textLabel->font()), unit = ui::text::width("分", unitLabel->font());
    const double left = (frame().width() - digits - unit) / 2;
    const auto line = textLabel->frame(), unitLine = unitLabel->frame();
    textLabel->setText(grade);
    textLabel->setFrame({left, line.y(), digits, line.height()});
    unitLabel->setText("分");
    unitLabel->setFrame({left + digits, unitLine.y(), unit, unitLine.height()});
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
