#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/Style.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Label.h"

namespace mulan {

// A driving score ring: three consecutive coloured segments (lengths in percent of a turn) over a light back ring,
// the score in the middle, the caption "平均驾驶得分" and a tips button.
class CircularProgressView : public ui::DrawingView {
public:
    // initWithFrame:lineWidth:
    CircularProgressView(const ui::Rect& frame, double lineWidth);
    std::string className() const override { return "CircularProgressView"; }

    float progress1 = 0, progress2 = 0, progress3 = 0;
    double lineWidth;
    ui::Color backColor = style::progressTrack();
    ui::Color progressColor;  // kept for callers; the drawing does not use it
    std::shared_ptr<ui::Label> scorelabel;
    std::shared_ptr<ui::Button> tipsButton;
    std::function<void()> tipsClickBlock;

    void updateProgressCircleWithProgress1(double progress1, double withProgress2, double withProgress3,
                                           double withScore);
    void tipsClick();

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

}  // namespace mulan
