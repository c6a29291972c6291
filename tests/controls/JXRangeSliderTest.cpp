#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/JXRangeSlider.h"
#include "platform/image/NamedImages.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/PlaceholderImages.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

struct SliderRecorder : JXRangeSliderDelegate {
    std::vector<std::string> calls;
    void rangeSlider(JXRangeSlider&, float minimum, float maximum) override {
        calls.push_back("change " + std::to_string(minimum) + " " + std::to_string(maximum));
    }
    void didStartTouchesInRangeSlider(JXRangeSlider&) override { calls.push_back("start"); }
    void didEndTouchesInRangeSlider(JXRangeSlider&) override { calls.push_back("end"); }
    long count(const std::string& prefix) const {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
};

// The auto-accept screen's slider: 0 to 20 days on a 375-point screen, the track from x 16 to 339 of the control.
class JXRangeSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        slider = std::make_shared<JXRangeSlider>(ui::Rect{10, 100, 355, 100});
        window->addSubview(slider);
        slider->delegate = recorder;
        slider->setMinValue(0);
        slider->setSelectedMinimum(1);
        slider->setSelectedMaximum(5);
        slider->setMaxValue(20);
        slider->setRightTime("20天");
        days->setPositiveSuffix("天");
        slider->setNumberFormatterOverride(days);
        slider->layoutIfNeeded();
    }
    // The x of a value on the track, in the window.
    double xOf(float value) const { return 10 + slider->getXPositionAlongLineForValue(value); }
    // A finger from a point of the window to x positions along the track's middle.
    ::testing::AssertionResult dragFrom(ui::Point start, std::vector<double> xs) {
        std::vector<ui::Point> points{start};
        for (double x : xs) points.push_back({x, start.y});
        return test::drag(points);
    }
    double trackY() const { return 100 + slider->sliderLine->frame().midY(); }

    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    // Named pictures as 40-point stand-ins, whatever the bundle ships: the bubbles' geometry is worked out on them.
    bool loaders = (ui::ImageLoaders::shared().named = test::placeholderImageNamed, true);
    std::shared_ptr<JXRangeSlider> slider;
    std::shared_ptr<SliderRecorder> recorder = std::make_shared<SliderRecorder>();
    std::shared_ptr<platform::NumberFormatter> days = std::make_shared<platform::NumberFormatter>();
};

TEST_F(JXRangeSliderTest, PartsSitOnTheTrackAndTheEndsAreNamed) {
    EXPECT_EQ(slider->sliderLine->frame(), (ui::Rect{16, 50, 323, 8}));
    EXPECT_EQ(slider->leftLabel->text(), "1小时");
    EXPECT_EQ(slider->rightLabel->text(), "20天");
    EXPECT_EQ(slider->rightLabel->center(), (ui::Point{339, 81}));
    EXPECT_NEAR(slider->leftHandle->center().x, 16 + 323 / 20.0, 1e-4);
    EXPECT_EQ(slider->leftHandle->frame().height(), 25);
    EXPECT_NEAR(slider->bgSliderLine->frame().minX(), slider->leftHandle->center().x, 1e-9);
    EXPECT_NEAR(slider->bgSliderLine->frame().maxX(), slider->rightHandle->center().x, 1e-9);
    EXPECT_EQ(slider->intrinsicContentSize().height, 65);
    EXPECT_TRUE(recorder->calls.empty());  // changes from code are not reported
}

TEST_F(JXRangeSliderTest, RefreshSnapsThenKeepsTheDistanceThenClampsToTheScale) {
    slider->enableStep = true;
    slider->step = 1;
    slider->setSelectedMaximum(2.5f);  // halves round away from zero
    EXPECT_EQ(slider->selectedMaximum(), 3);
    slider->minDistance = 2;
    slider->setSelectedMinimum(19);  // no handle held: the right one moves, then the top end clamps it
    EXPECT_EQ(slider->selectedMinimum(), 19);
    EXPECT_EQ(slider->selectedMaximum(), 20);
    slider->minDistance = -1;
    slider->maxDistance = 4;
    slider->setSelectedMinimum(10);
    ASSERT_TRUE(dragFrom({xOf(10), trackY()}, {xOf(4) + 12.5}));  // the held left handle keeps within 4
    EXPECT_EQ(slider->selectedMinimum(), 16);
}

TEST_F(JXRangeSliderTest, BubbleTextsKnowHoursAndDays) {
    const struct {
        float value;
        const char* withDays;
        const char* plain;
    } cases[] = {{0, "1小时", "0"}, {0.4f, "1小时", "0"}, {1, "1天", "1"}, {3, "3天", "3"}, {20, "20天", "20"}};
    for (const auto& c : cases) {
        slider->setNumberFormatterOverride(days);
        slider->setSelectedMaximum(c.value);
        EXPECT_EQ(slider->maxLabel->text(), c.withDays) << c.value;
        EXPECT_EQ(days->positiveSuffix(), std::string(c.withDays).find("小时") != std::string::npos ? "小时" : "天");
        slider->setNumberFormatterOverride(std::monostate{});
        EXPECT_EQ(slider->maxLabel->text(), c.plain) << c.value;
    }
    slider->setNumberFormatterOverride(JXRangeSlider::NullMarker{});
    EXPECT_EQ(slider->minLabel->text(), "");
    EXPECT_EQ(slider->maxLabel->text(), "");
}

TEST_F(JXRangeSliderTest, TheBubbleGapMeasuresTheTextsShownBeforeTheRefreshThatPlacesThem) {
    slider->setSelectedMinimum(0);     // "1小时", 30 points wide
    slider->setSelectedMaximum(3.25f);  // "3天", 18 wide
    const double leftX = slider->leftBubbleBG->center().x;
    EXPECT_NEAR(leftX, slider->leftHandle->center().x, 1e-9);
    // With the old text the bubbles are closer than 15 points: the left bubble stays where it was.
    slider->setSelectedMinimum(1);
    EXPECT_EQ(slider->minLabel->text(), "1天");
    EXPECT_EQ(slider->leftBubbleBG->center().x, leftX);
    EXPECT_EQ(slider->leftBubbleBG->center().y, slider->leftHandle->frame().minY() - 20 - 8);
    // The next refresh measures "1天", finds room, and puts the bubble back over its handle.
    slider->refresh();
    EXPECT_NEAR(slider->leftBubbleBG->center().x, slider->leftHandle->center().x, 1e-9);
}

TEST_F(JXRangeSliderTest, TwoBubblesOnOneSpotAreSpreadApart) {
    slider->setDisableRange(true);
    slider->setSelectedMinimum(5);  // both handles at 5, both bubbles over them
    EXPECT_EQ(slider->leftBubbleBG->center().x, slider->rightBubbleBG->center().x);
    slider->setDisableRange(false);
    slider->refresh();
    const double lc = slider->leftHandle->center().x;
    EXPECT_NEAR(slider->leftBubbleBG->center().x, lc, 1e-9);
    EXPECT_NEAR(slider->rightBubbleBG->center().x, lc + 20 + 15 + 20, 1e-9);  // 40-point bubbles, 15 apart
}

TEST_F(JXRangeSliderTest, DraggingAHandleTellsTheDelegateAndStopsAtTheOtherHandle) {
    const ui::Point left{xOf(1), trackY()};
    ASSERT_TRUE(dragFrom(left, {xOf(3) + 12.5, xOf(12) + 12.5}));  // past the right handle at 5
    EXPECT_EQ(slider->selectedMinimum(), 5);
    EXPECT_EQ(recorder->calls.front(), "start");
    EXPECT_EQ(recorder->calls.back(), "end");
    EXPECT_EQ(recorder->count("change"), 2);
    EXPECT_EQ(recorder->calls[2], "change 5.000000 5.000000");
    EXPECT_FALSE(slider->leftHandleSelected);

    slider->setSelectedMinimum(2);
    const ui::Point right{xOf(5), trackY()};
    recorder->calls.clear();
    ASSERT_TRUE(dragFrom(right, {xOf(1) + 12.5}));  // below the left handle at 2
    EXPECT_EQ(slider->selectedMaximum(), 2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "change 2.000000 2.000000", "end"}));
}

TEST_F(JXRangeSliderTest, AHeldHandleGrowsAndItsBubbleRisesWithIt) {
    const ui::Point right = {xOf(5), trackY()};
    auto& app = ui::Application::shared();
    ASSERT_TRUE(app.touchDown(right));
    EXPECT_TRUE(slider->rightHandleSelected);
    EXPECT_NEAR(slider->rightHandle->frame().width(), 25 * 1.7, 1e-9);
    EXPECT_NEAR(slider->rightHandle->center().x, xOf(5) - 10, 1e-4);
    EXPECT_NEAR(slider->rightBubbleBG->center().y, slider->rightHandle->frame().minY() - 28, 1e-9);
    app.touchUp(right);
    EXPECT_EQ(slider->rightHandle->frame().width(), 25);
    EXPECT_NEAR(slider->rightBubbleBG->center().y, slider->rightHandle->frame().minY() - 28, 1e-9);
}

TEST_F(JXRangeSliderTest, BothHandlesAtTheTopEndGiveTheLeftOneSoTheRangeCanOpenAgain) {
    slider->setSelectedMaximum(20);
    slider->setSelectedMinimum(20);
    const ui::Point top{xOf(20) + 3, trackY()};
    ASSERT_TRUE(dragFrom(top, {xOf(10) + 12.5}));
    EXPECT_NEAR(slider->selectedMinimum(), 10, 1e-4);
    EXPECT_EQ(slider->selectedMaximum(), 20);
}

TEST_F(JXRangeSliderTest, FarTouchesAndScreenValuesMoveNothingTheDelegateHears) {
    ASSERT_TRUE(dragFrom({xOf(12), trackY()}, {xOf(15)}));  // more than 30 points from both handles
    EXPECT_EQ(slider->selectedMinimum(), 1);
    EXPECT_EQ(slider->selectedMaximum(), 5);
    // Values from the screen are clamped to the scale but not put in order.
    slider->setSelectedMinimum(8);
    EXPECT_EQ(slider->selectedMinimum(), 8);
    slider->setSelectedMinimum(-3);
    EXPECT_EQ(slider->selectedMinimum(), 0);
    slider->setMaxValue(100);
    slider->setSelectedMaximum(90);
    slider->setMaxValue(20);  // lowering the top pulls the right handle down
    EXPECT_EQ(slider->selectedMaximum(), 20);
    EXPECT_TRUE(recorder->calls.empty());

    slider->setMinValue(7);
    slider->setMaxValue(7);
    EXPECT_EQ(slider->leftHandle->center().x, 16);
    EXPECT_EQ(slider->rightHandle->center().x, 16);
}

}  // namespace
}  // namespace mulan
