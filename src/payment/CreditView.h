#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/RunLoop.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"

namespace mulan {

// The grey ring of the score dial and the coloured arc over it. The arc starts just right of the top and runs
// clockwise to just left of it; strokeEnd() is the share of that arc shown, 0 at first.
class CircleView : public ui::DrawingView {
public:
    static constexpr double kRadius = 100, kLineWidth = 15, kTop = 3 * 3.14159265358979323846 / 2;
    static constexpr double kArcStart = kTop + 0.075, kArcEnd = kTop - 0.07 + 2 * 3.14159265358979323846;

    explicit CircleView(const ui::Rect& frame);
    std::string className() const override { return "CircleView"; }

    // The arc covers score / 950 of its length, clamped to 0…1.
    void showGradeProgress(double score);
    double strokeEnd() const { return strokeEnd_; }
    // The dial's centre, both coordinates the view's width truncated and halved.
    double center() const;

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

private:
    double strokeEnd_ = 0;
};

// The score in large digits followed by the unit "分", centred on a 50-point line 40 points above the middle, in
// the colours of a gradient over the whole view.
class GradeView : public ui::View {
public:
    explicit GradeView(const ui::Rect& frame);
    std::string className() const override { return "GradeView"; }

    const std::string& grade() const { return grade_; }
    void setGrade(const std::string& grade);

    std::shared_ptr<ui::Label> textLabel;

private:
    std::string grade_;
};

// The credit score dial: the ring and arc, the score counting up and the verdict under it. The count adds a random
// 0…99 at once and then every 0.1 seconds until it reaches the score; its timer holds the view until then.
class CreditView : public ui::View {
public:
    using RandomSource = std::function<std::uint32_t()>;
    static constexpr double kTopScore = 950;

    // `random` gives the count's uniform 32-bit numbers; none: a source seeded from the system.
    explicit CreditView(const ui::Rect& frame, RandomSource random = {});
    std::string className() const override { return "CreditView"; }

    std::shared_ptr<CircleView> progressView;
    std::shared_ptr<GradeView> gradeView;
    std::shared_ptr<ui::Label> resultLabel;

    void showCreditMessage(int score);
    bool isCounting() const { return counting_; }

private:
    void countStep(int score);

    RandomSource random_;
    platform::Timer gcdTimer_;
    int counter_ = 0;
    bool counting_ = false;
};

}  // namespace mulan
