#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/LimitLength.h"
#include "owner/ZVScrollSlider.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// What the slider told its screen, with the field's text at each report.
struct Recorder : ZVScrollSliderDelegate {
    std::vector<int> values;
    std::vector<std::string> fieldAtReport;
    std::vector<int> distances;
    std::shared_ptr<ui::TextField> field;
    void changeMonthMoney(int value) override {
        values.push_back(value);
        fieldAtReport.push_back(field ? field->text() : "");
    }
    void ZVScrollSliderValueChange(ZVScrollSlider&, int distance) override { distances.push_back(distance); }
};

class ZVScrollSliderTest : public ::testing::Test {
protected:
    // The monthly ruler of the demo car: ends 2990 and 5489, allowed 2995 to 4995, suggestion 3800.
    void open(const std::string& userPrice = "0", int min = 2990, int max = 5489, int realMin = 2995,
              int realMax = 4995, const std::string& advice = "3800") {
        ui::Application::shared().setScreenSize({sliderWidth + 20, 667});
        screen = std::make_shared<ui::ViewController>();
        window = test::showInWindow(screen);
        slider = ZVScrollSlider::initWithFrame(ui::Rect(10, 100, sliderWidth, 170), "", min, max, 1, "", 0, realMin,
                                               realMax, false);
        recorder = std::make_shared<Recorder>();
        recorder->field = slider->valueTF;
        slider->delegate = recorder;
        slider->setAdviceValue(advice);
        slider->setUserPriceValue(userPrice);
        slider->showRentValue();
        screen->view()->addSubview(slider);
        ui::Application::shared().layoutIfNeeded();
    }
    double offset() const { return slider->collectionView->contentOffset().x; }
    // A drag as the ruler reports it: begin, the offsets, then the end with or without deceleration.
    void dragTo(double x, bool decelerate = false) {
        auto& ruler = *slider->collectionView;
        slider->scrollViewWillBeginDragging(ruler);
        ruler.setContentOffset({x, 0});
        slider->scrollViewDidEndDragging(ruler, decelerate);
    }

    double sliderWidth = 355;  // on a screen 375 wide
    test::AppHarness app;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ZVScrollSlider> slider;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ZVScrollSliderTest, OpensOnTheCarsPriceOrOnTheSuggestion) {
    open();
    EXPECT_EQ(slider->valueTF->text(), "3800");
    EXPECT_EQ(offset(), (3800 - 2990) * 6.0);
    EXPECT_EQ(recorder->values, std::vector<int>{3800});
    EXPECT_EQ(slider->priceTipLabel->text(), "建议价3800元");
    EXPECT_EQ(slider->priceTipView->frame().midX() - 355 / 2.0, slider->adviceOffset);  // centred on its tick
    EXPECT_TRUE(slider->tipButton->isHidden());
    EXPECT_EQ(slider->modeLabel->text(), "月租价");
    EXPECT_EQ(slider->unitLabel->text(), "元/月");

    open("4100");
    EXPECT_EQ(slider->valueTF->text(), "4100");
    EXPECT_EQ(offset(), (4100 - 2990) * 6.0);
    // The range labels stand under their ticks.
    EXPECT_EQ(slider->minLabel->text(), "最低2995");
    EXPECT_EQ(slider->maxLabel->text(), "最高4995");
    EXPECT_DOUBLE_EQ(slider->maxLabel->frame().midX(), (4995 - 2990) * 6.0 + 355 / 2.0);
}

TEST_F(ZVScrollSliderTest, ADragShowsTheTickLeftOfTheLineAndRestsOnTheNearest) {
    open();
    auto& ruler = *slider->collectionView;
    slider->scrollViewWillBeginDragging(ruler);
    ruler.setContentOffset({4000.0 * 6 - 2990 * 6 + 4.0, 0});  // 4000 and two thirds of a tick
    EXPECT_EQ(slider->valueTF->text(), "4000");
    EXPECT_EQ(slider->ruleScrollView->contentOffset().x, offset());  // the marker strip follows
    // With deceleration nothing rests until the deceleration ends.
    slider->scrollViewDidEndDragging(ruler, true);
    EXPECT_TRUE(recorder->distances.empty());
    slider->scrollViewDidEndDecelerating(ruler);
    EXPECT_EQ(slider->valueTF->text(), "4001");
    EXPECT_EQ(offset(), (4001 - 2990) * 6.0);
    EXPECT_EQ(recorder->distances, std::vector<int>{4001 - 2990});  // the distance, not the value
    EXPECT_EQ(recorder->values.back(), 4001);
}

TEST_F(ZVScrollSliderTest, TheRulerComesBackIntoTheAllowedRange) {
    open();
    // 4995 makes the ruler run to 5489: a drag beyond 4995 comes back.
    dragTo((5400 - 2990) * 6.0);
    EXPECT_EQ(slider->valueTF->text(), "4995");
    EXPECT_EQ(offset(), slider->maxContentOffSet);
    EXPECT_EQ(recorder->values.back(), 4995);
    dragTo(0);
    EXPECT_EQ(slider->valueTF->text(), "2995");
    EXPECT_EQ(offset(), slider->minContentOffSet);
    // A drag that rests on 4995 itself stays there.
    dragTo((4995 - 2990) * 6.0);
    EXPECT_EQ(slider->valueTF->text(), "4995");
}

TEST_F(ZVScrollSliderTest, TheSuggestedPriceButtonShowsOnceTheMarkerIsOutOfSight) {
    open();
    auto& ruler = *slider->collectionView;
    slider->scrollViewWillBeginDragging(ruler);
    ruler.setContentOffset({slider->adviceOffset + 200, 0});
    EXPECT_TRUE(slider->tipButton->isHidden());
    ruler.setContentOffset({slider->adviceOffset + 210, 0});
    EXPECT_FALSE(slider->tipButton->isHidden());
    slider->scrollViewDidEndDragging(ruler, false);
    slider->errorTipLabel->setText("x");
    ASSERT_TRUE(test::tap(slider->tipButton));
    EXPECT_EQ(slider->valueTF->text(), "3800");
    EXPECT_EQ(offset(), slider->adviceOffset);
    EXPECT_EQ(recorder->values.back(), 3800);
    EXPECT_EQ(slider->errorTipLabel->text(), "");
}

TEST_F(ZVScrollSliderTest, TypingOnTheVirtualClock) {
    open();
    const double start = offset();
    ASSERT_TRUE(test::clearText(slider->valueTF));
    recorder->values.clear();
    recorder->fieldAtReport.clear();

    ASSERT_TRUE(test::typeText(slider->valueTF, "4a"));  // the letter is refused
    EXPECT_EQ(slider->valueTF->text(), "4");
    // Out of range while typing: the tip, no report, no move.
    EXPECT_EQ(slider->errorTipLabel->text(), "* 月租价建议在2995元~4995元之间");
    EXPECT_TRUE(recorder->values.empty());
    ASSERT_TRUE(test::typeText(slider->valueTF, "10"));
    ASSERT_TRUE(test::typeText(slider->valueTF, "0"));
    EXPECT_EQ(slider->errorTipLabel->text(), "");
    // In range: reported before the field shows it.
    EXPECT_EQ(recorder->values, std::vector<int>{4100});
    EXPECT_EQ(recorder->fieldAtReport, std::vector<std::string>{"410"});
    EXPECT_EQ(offset(), start);
    app.advance(0.5);
    ASSERT_TRUE(test::clearText(slider->valueTF));
    ASSERT_TRUE(test::typeText(slider->valueTF, "4200"));
    app.advance(0.9);  // the newer keystroke replaced the pending one
    EXPECT_EQ(offset(), start);
    app.advance(0.2);
    EXPECT_EQ(offset(), (4200 - 2990) * 6.0);
    EXPECT_EQ(slider->allowedValue(), 4200);

    // A fifth digit is cut with a shake, and the cut text is a change of the field's text.
    ASSERT_TRUE(test::typeText(slider->valueTF, "7"));
    EXPECT_EQ(slider->valueTF->text(), "4200");
    EXPECT_TRUE(slider->valueTF->hasAnimation(LimitLength::kShakeKey));
    EXPECT_EQ(recorder->values.back(), 4200);
}

TEST_F(ZVScrollSliderTest, DeletingADigitOfAnInRangeValue) {
    open("1500", 100, 2000, 100, 2000, "800");
    ASSERT_TRUE(test::typeText(slider->valueTF, ""));
    ASSERT_TRUE(slider->valueTF->deleteBackward());
    EXPECT_EQ(recorder->values.back(), 150);
    app.advance(1.0);
    EXPECT_EQ(offset(), (150 - 100) * 6.0);
    EXPECT_EQ(slider->valueTF->text(), "150");
}

TEST_F(ZVScrollSliderTest, EndOfEditingNamesTheRulersEnds) {
    open();
    ASSERT_TRUE(test::clearText(slider->valueTF));
    ASSERT_TRUE(test::typeText(slider->valueTF, "2992"));  // between the ruler's start and the allowed minimum
    EXPECT_EQ(slider->errorTipLabel->text(), "* 月租价建议在2995元~4995元之间");
    EXPECT_EQ(slider->allowedValue(), std::nullopt);
    slider->textFieldDone();
    EXPECT_EQ(slider->errorTipLabel->text(), "");
    ASSERT_TRUE(test::clearText(slider->valueTF));
    ASSERT_TRUE(test::typeText(slider->valueTF, "10"));
    slider->textFieldDone();
    EXPECT_EQ(slider->errorTipLabel->text(), "* 月租价建议在2990元~5489元之间");
}

TEST_F(ZVScrollSliderTest, SegmentsAreReusedAndDrawTheirLabels) {
    open();
    auto& ruler = *slider->collectionView;
    EXPECT_EQ(ruler.numberOfItems(), 249 + 2);
    // At most the segments a 355-point ruler can show at once (parts of seven), however far it scrolls.
    for (double x = 0; x < slider->maxContentOffSet; x += 97) ruler.setContentOffset({x, 0});
    EXPECT_LE(ruler.segmentViews().size(), 7u);

    // The segment of 3000 to 3010: both long ticks labelled, the allowed minimum's tick in blue.
    ruler.setContentOffset({0, 0});
    auto segment = ruler.segmentView(1);
    ASSERT_TRUE(segment);
    std::vector<std::string> texts;
    for (const auto& shape : segment->drawing()) {
        if (shape.kind == ui::Shape::Kind::Text) texts.push_back(shape.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"2990", "3000"}));
    EXPECT_EQ(ruler.footer->maxValue, 5489);
    ruler.setContentOffset({ruler.contentSize().width - ruler.bounds().width(), 0});
    std::vector<std::string> footerTexts;
    for (const auto& shape : ruler.footer->drawing()) {
        if (shape.kind == ui::Shape::Kind::Text) footerTexts.push_back(shape.text);
    }
    EXPECT_EQ(footerTexts, std::vector<std::string>{"5489"});
}

// Wherever the ruler stands, every label in sight reads whole: none runs over the ruler's edges, and the centre line
// does not cross the label of the tick under it.
TEST_F(ZVScrollSliderTest, LabelsInSightAreWholeAndUncrossed) {
    for (const double width : {355.0, 300.0}) {
        sliderWidth = width;
        open();
        auto& ruler = *slider->collectionView;
        const double shown = ruler.bounds().width();
        // The blue strokes of the centre line, in the slider's points.
        std::vector<ui::Rect> strokes;
        auto collect = [&](const ui::View& view, ui::Point origin) {
            if (view.backgroundColor().alpha > 0) strokes.push_back(ui::Rect(origin, view.bounds().size));
        };
        const auto line = slider->redLine->frame();
        collect(*slider->redLine, line.origin);
        for (const auto& piece : slider->redLine->subviews()) {
            collect(*piece, {line.x() + piece->frame().x(), line.y() + piece->frame().y()});
        }
        ASSERT_FALSE(strokes.empty());
        for (double offset = 0; offset <= 20 * 60; offset += 7) {
            ruler.setContentOffset({offset, 0});
            std::vector<ui::View*> pieces{ruler.header.get(), ruler.footer.get()};
            for (const auto& segment : ruler.segmentViews()) pieces.push_back(segment.get());
            for (ui::View* piece : pieces) {
                if (piece->isHidden()) continue;
                const double x = piece->frame().x() - offset;
                for (const auto& shape : dynamic_cast<ui::DrawingView*>(piece)->drawing()) {
                    if (shape.kind != ui::Shape::Kind::Text) continue;
                    // The part the piece shows of the label, in the ruler's points.
                    const double left = x + shape.rect.x(), right = left + shape.rect.width();
                    const double seenLeft = std::max({left, x, 0.0});
                    const double seenRight = std::min({right, x + piece->bounds().width(), shown});
                    if (seenRight <= seenLeft) continue;
                    SCOPED_TRACE(shape.text + " at offset " + std::to_string(offset) + ", width " + std::to_string(width));
                    EXPECT_GE(left, -0.01);
                    EXPECT_LE(right, shown + 0.01);
                    const ui::Rect box(left, ruler.frame().y() + shape.rect.y(), shape.rect.width(), shape.rect.height());
                    for (const auto& stroke : strokes) {
                        EXPECT_FALSE(stroke.minX() < box.maxX() && box.minX() < stroke.maxX() &&
                                     stroke.minY() < box.maxY() && box.minY() < stroke.maxY());
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace mulan
