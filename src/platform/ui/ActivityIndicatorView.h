#pragma once

#include "platform/ui/View.h"

namespace mulan::ui {

// The turning activity indicator: large white (37 points) or small white or grey (20 points). Hidden while
// stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    enum class Style { WhiteLarge, White, Gray };
    explicit ActivityIndicatorView(Style style = Style::White);
    std::string className() const override { return "ActivityIndicatorView"; }
    std::string outlineDescription() const override { return animating_ ? "animating" : ""; }

    Style style() const { return style_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

private:
    Style style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace mulan::ui
