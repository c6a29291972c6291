/*
 * Draws a four-step progress header: a grey line through four circles, each with a number and a
 * caption below it, and a brand-coloured line that grows along it. The constructor lays everything
 * out with every step inactive, and updateTopTips(step) then fills the first step circles and
 * stretches the coloured line from the first circle's centre to the centre of circle step. The
 * number and caption texts come from numberArray and desArray, and every position is taken from
 * centreX, so the circles, labels and line stay aligned.
 */
#include "owner/AddCarTopView.h"

#include "controls/Style.h"

namespace mulan {

namespace {
constexpr double kCircle = 44, kCentreY = 37;
}  // namespace

AddCarTopView::AddCarTopView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(style::white());
    configureProgressView();
}

double AddCarTopView::centreX(std::size_t index) const {
    const double first = 42, last = bounds().width() - 42;
    // Centres are spread evenly from 42 to width − 42: with width 375 they fall at 42, 139, 236
    // and 333.
    return first + (last - first) * static_cast<double>(index) / 3.0;
}

void AddCarTopView::configureProgressView() {
    const double width = bounds().width();
    // The grey track runs from x 20 to width − 20, 1 point thick, centred on y 37.
    lineView = std::make_shared<ui::View>(ui::Rect(20, kCentreY - 0.5, width - 40, 1));
    lineView->setBackgroundColor(style::inactive());
    addSubview(lineView);
    // The coloured line starts at the first centre with zero width and hidden, so only the grey
    // track shows.
    progressLineView = std::make_shared<ui::View>(ui::Rect(centreX(0), kCentreY - 1, 0, 2));
    progressLineView->setBackgroundColor(style::brand());
    progressLineView->setHidden(true);
    addSubview(progressLineView);
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = centreX(i);
        circleViews[i] = std::make_shared<ui::ImageView>(ui::Rect(x - kCircle / 2, kCentreY - kCircle / 2, kCircle, kCircle));
        circleViews[i]->setImage(ui::imageNamed("addcar_circle_gray"));
        addSubview(circleViews[i]);
        numberLabels[i] = std::make_shared<ui::Label>(circleViews[i]->frame());
        numberLabels[i]->setText(numberArray[i]);
        numberLabels[i]->setFont(style::headingFont());
        numberLabels[i]->setTextAlignment(ui::TextAlignment::Center);
        addSubview(numberLabels[i]);
        // Each caption is 80 points wide, centred under its circle, with its centre 35 points
        // below the circle's.
        captionLabels[i] = std::make_shared<ui::Label>(ui::Rect(x - 40, kCentreY + 35 - 9, 80, 18));
        captionLabels[i]->setText(desArray[i]);
        captionLabels[i]->setFont(style::detailFont());
        captionLabels[i]->setTextAlignment(ui::TextAlignment::Center);
        addSubview(captionLabels[i]);
    }
    currentStep = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        numberLabels[i]->setTextColor(style::inactive());
        captionLabels[i]->setTextColor(style::inactive());
    }
}

void AddCarTopView::updateTopTips(int step) {
    // Only steps 1 to 3 are taken; anything else leaves the header unchanged.
    if (step < 1 || step > 3) return;
    currentStep = step;
    for (std::size_t i = 0; i < 4; ++i) {
        // Circles before index step are done: step 2 fills circles 0 and 1 and leaves 2 and 3
        // grey.
        const bool done = static_cast<int>(i) < step;
        circleViews[i]->setImage(ui::imageNamed(done ? "round_solid" : "addcar_circle_gray"));
        numberLabels[i]->setTextColor(done ? style::white() : style::inactive());
        captionLabels[i]->setTextColor(done ? style::brand() : style::inactive());
    }
    // At step 1 the line would have zero width, so it stays hidden.
    progressLineView->setHidden(step < 2);
    const auto line = progressLineView->frame();
    // The width is the distance from the first centre to centre step − 1: for step 3 at width 375
    // that is 236 − 42 = 194.
    progressLineView->setFrame(ui::Rect(line.minX(), line.minY(), centreX(static_cast<std::size_t>(step - 1)) - centreX(0),
                                        line.height()));
}

}  // namespace mulan
