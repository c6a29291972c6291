/*
 * Covers small view helpers. LimitLength caps a text field at the length in its tag and shakes it
 * when input is cut. ViewGeometry reads and replaces parts of a frame and fits a view into a size,
 * and JXSize measures text. Animation supplies canned push and pop transitions, and the Category
 * builders describe layer animations. The LimitLength fixture shows a controller, and field makes
 * a field, sets its tag, attaches the limit action and adds it to that controller's view.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/JXSize.h"
#include "controls/LimitLength.h"
#include "controls/NavigationAnimation.h"
#include "controls/ViewAnimations.h"
#include "controls/ViewGeometry.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class LimitLengthTest : public ::testing::Test {
protected:
    // Every field gets the same frame, so each case compares the frame only against its own start.
    std::shared_ptr<ui::TextField> field(int tag) {
        auto made = std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40});
        made->setTag(tag);
        LimitLength::addLimitLengthAction(*made);
        screen->view()->addSubview(made);
        return made;
    }
    // A field counts as shaking while an animation under kShakeKey is on its layer.
    bool shaking(const ui::View& view) const { return view.hasAnimation(LimitLength::kShakeKey); }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window = test::showInWindow(screen);
};

TEST_F(LimitLengthTest, TextPastTheTagIsCutAndTheFieldShakesInPlace) {
    struct Case {
        int tag;
        std::string pasted;
        std::string kept;
        bool shakes;
    };
    // The tag is the limit in text units: each CJK character counts 1 and the emoji counts 2.
    const std::vector<Case> cases{
        {11, "1380013800012", "13800138000", true},  // 13 digits pasted into a phone field
        {11, "13800138000", "13800138000", false},   // exactly the limit
        {16, "", "", false},
        {-1, std::string(300, '8'), std::string(300, '8'), false},  // a negative tag never cuts
        {4, "车主认证中", "车主认证", true},
        {3, "ab😀", "ab", true},     // the cut would split the emoji's two units: it cuts before it
        {4, "ab😀c", "ab😀", true},  // the emoji counts 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + " pasted " + c.pasted);
        auto input = field(c.tag);
        const ui::Rect frame = input->frame();
        ASSERT_TRUE(test::pasteText(input, c.pasted));
        EXPECT_EQ(input->text(), c.kept);
        // Only input that was cut shakes; input at or under the limit does not.
        EXPECT_EQ(shaking(*input), c.shakes);
        // The shake runs on the layer, so the frame stays where it was.
        EXPECT_EQ(input->frame(), frame);
        // After kShakeDuration the animation is gone again.
        harness.advance(LimitLength::kShakeDuration);
        EXPECT_FALSE(shaking(*input));
        // Removed so each case starts with a new field on its own.
        input->removeFromSuperview();
    }
}

TEST_F(LimitLengthTest, TypingStopsAtTheLimitAndATagOfZeroTakesNothing) {
    auto phone = field(11);
    // Twelve digits typed into an 11-limit field keep the first eleven and shake.
    ASSERT_TRUE(test::typeText(phone, "138001380001"));
    EXPECT_EQ(phone->text(), "13800138000");
    EXPECT_TRUE(shaking(*phone));

    auto closed = field(0);
    for (const char* key : {"a", "1", "租"}) {
        // A second passes between keys, longer than the 0.5-second shake, so each key's shake is a
        // fresh one.
        harness.advance(1);
        ASSERT_TRUE(test::typeText(closed, key));
        EXPECT_EQ(closed->text(), "");
        EXPECT_TRUE(shaking(*closed)) << key;
    }
}

TEST_F(LimitLengthTest, TheShakeMovesTheCentreSidewaysThroughTenPositions) {
    auto phone = field(11);  // frame 20,100 300x40: centre 170,120
    ASSERT_TRUE(test::pasteText(phone, "1380013800012"));
    const ui::LayerAnimation* shake = phone->animation(LimitLength::kShakeKey);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->kind, ui::LayerAnimation::Kind::Keyframe);
    EXPECT_EQ(shake->keyPath, "position");
    EXPECT_EQ(shake->duration, 0.5);
    std::vector<std::vector<double>> expected;
    // The x steps 0, -5, +5 around 170 three times and ends back at the centre, while y stays at
    // 120.
    for (double x : {170, 165, 175, 170, 165, 175, 170, 165, 175, 170}) expected.push_back({x, 120});
    EXPECT_EQ(shake->values, expected);
}

TEST(ViewGeometryTest, ShortcutsReadAndReplaceOnePartOfTheFrame) {
    ui::View view(ui::Rect{10, 20, 30, 40});
    // right is x + width and bottom is y + height.
    EXPECT_EQ(ViewGeometry::right(view), 40);
    EXPECT_EQ(ViewGeometry::bottom(view), 60);
    EXPECT_EQ(ViewGeometry::bottomLeft(view), (ui::Point{10, 60}));
    EXPECT_EQ(ViewGeometry::bottomRight(view), (ui::Point{40, 60}));
    EXPECT_EQ(ViewGeometry::topRight(view), (ui::Point{40, 20}));

    // The setters keep the size and move the origin: bottom 100 with height 40 gives y 60.
    ViewGeometry::setBottom(view, 100);
    EXPECT_EQ(view.frame(), (ui::Rect{10, 60, 30, 40}));
    // right 100 with width 30 gives x 70.
    ViewGeometry::setRight(view, 100);
    EXPECT_EQ(view.frame(), (ui::Rect{70, 60, 30, 40}));
    ViewGeometry::setWidth(view, 50);
    ViewGeometry::setY(view, 0);
    EXPECT_EQ(view.frame(), (ui::Rect{70, 0, 50, 40}));
    ViewGeometry::moveBy(view, {-5, 5});
    EXPECT_EQ(view.frame(), (ui::Rect{65, 5, 50, 40}));
    // Scaling changes only the size; the origin stays at 65,5.
    ViewGeometry::scaleBy(view, 2);
    EXPECT_EQ(view.frame(), (ui::Rect{65, 5, 100, 80}));
    ViewGeometry::setOrigin(view, {1, 2});
    ViewGeometry::setSize(view, {3, 4});
    EXPECT_EQ(view.frame(), (ui::Rect{1, 2, 3, 4}));
}

TEST(ViewGeometryTest, FitInSizeShrinksToTheHeightThenToTheWidth) {
    struct Case {
        ui::Size frame, bound, fitted;
    };
    // The height is fitted first and the width after. 300x400 in 150x100 scales by 100/400 to
    // 75x100, whose width already fits. 200x100 keeps its height and scales by 100/200 to 100x50.
    const std::vector<Case> cases{
        {{200, 100}, {100, 100}, {100, 50}},
        {{50, 200}, {100, 100}, {25, 100}},
        {{100, 50}, {100, 100}, {100, 50}},  // the width equals the bound: factor 1
        {{40, 30}, {100, 100}, {40, 30}},    // smaller stays
        {{0, 0}, {100, 100}, {0, 0}},
        {{300, 400}, {150, 100}, {75, 100}},
    };
    for (const auto& c : cases) {
        ui::View view(ui::Rect{{5, 6}, c.frame});
        ViewGeometry::fitInSize(view, c.bound);
        // The origin stays at 5,6 in every case.
        EXPECT_EQ(view.frame(), (ui::Rect{{5, 6}, c.fitted})) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(JXSizeTest, MeasuresInTheSystemFontOfTwelveWithoutAFont) {
    EXPECT_EQ(JXSize::widthForFont("abc", std::nullopt), 18);  // half of 12 each
    EXPECT_EQ(JXSize::widthForFont("租车", std::nullopt), 24);
    // A given font replaces the default 12, so two characters of 15 make 30.
    EXPECT_EQ(JXSize::widthForFont("租车", ui::Font::system(15)), 30);
    // Eight characters of 15 points wrap into two lines in 60 points.
    EXPECT_DOUBLE_EQ(JXSize::heightForFont("沐岚租车沐岚租车", ui::Font::system(15), 60), 2 * ui::text::lineHeight(ui::Font::system(15)));
}

TEST(NavigationAnimationTest, CannedPushAndPopRunTheirOwnTransition) {
    test::AppHarness harness;
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    auto window = test::showInWindow(navigation);
    auto picker = std::make_shared<ui::ViewController>();
    // A presented controller is on screen when the push starts.
    navigation->presentViewController(picker, false);

    auto next = std::make_shared<ui::ViewController>();
    // The push dismisses the picker, pushes next with no platform animation and adds its own
    // transition to the navigation view.
    Animation::customPushNavigationAnimation(*navigation, next, *picker);
    EXPECT_EQ(navigation->topViewController(), next);
    EXPECT_FALSE(navigation->presentedViewController());
    const ui::LayerAnimation* push = navigation->view()->animation(Animation::kTransitionKey);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->transitionType, "push");
    EXPECT_EQ(push->transitionSubtype, "fromRight");
    EXPECT_EQ(push->duration, 0.3);
    EXPECT_TRUE(next->isAppeared());  // no platform animation to wait for

    // Waiting the transition out removes the push animation, so the animation read next is the
    // pop's.
    harness.advance(Animation::kTransitionDuration);
    Animation::customPopNavigationAnimation(*navigation);
    EXPECT_EQ(navigation->topViewController(), root);
    const ui::LayerAnimation* pop = navigation->view()->animation(Animation::kTransitionKey);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->transitionType, "reveal");
    EXPECT_EQ(pop->transitionSubtype, "fromBottom");
}

// The animations a view adds to its layer run for their time; those that keep their end state stay on the layer.
TEST(ViewAnimationsTest, CannedAnimationsAddWhatTheyDescribeUnderTheirKeys) {
    test::AppHarness harness;
    ui::View view(ui::Rect{0, 0, 10, 10});

    // The arguments run duration, end, start, key path: from 1.0 to 1.5 over 0.4 seconds, kept on
    // the layer when done.
    Category::basicAnimationWithDuration(view, 0.4, 1.5, 1.0, "transform.scale");
    const ui::LayerAnimation* scale = view.animation("transform.scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->from, 1.0);
    EXPECT_EQ(scale->to, 1.5);
    EXPECT_TRUE(scale->keptAtEnd);

    // The fade is stored under the key "animation".
    Category::fadeAnimationDuration(view, 0.25);
    ASSERT_NE(view.animation("animation"), nullptr);
    EXPECT_EQ(view.animation("animation")->transitionType, "fade");

    // A 0.5-second opacity animation that reverses and repeats three times is active for 0.5 × 2 ×
    // 3 = 3 seconds.
    Category::opacityAntimationDuration(view, 0.5, 1.0, 0.2, 3);
    const ui::LayerAnimation* pulse = view.animation("opatity-animation");
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->keyPath, "opacity");
    EXPECT_TRUE(pulse->autoreverses);
    EXPECT_EQ(pulse->activeTime(), 3.0);  // there and back, three times

    // At 0.3 seconds the 0.25-second fade has ended while the 3-second pulse still runs.
    harness.advance(0.3);
    EXPECT_FALSE(view.hasAnimation("animation"));
    EXPECT_TRUE(view.hasAnimation("opatity-animation"));
    // At 3.3 seconds the pulse is gone; only the scale, kept at its end, remains.
    harness.advance(3);
    EXPECT_FALSE(view.hasAnimation("opatity-animation"));
    EXPECT_TRUE(view.hasAnimation("transform.scale"));  // keeps its end state
}

TEST(ViewAnimationsTest, PathRotationAndGroupAreDescribed) {
    // The points become position keyframes in linear mode, in the order given.
    auto path = Category::keyframeAnimationPoints(2, {{0, 0}, {10, 0}, {10, 20}});
    EXPECT_EQ(path.keyPath, "position");
    EXPECT_EQ(path.calculationMode, "linear");
    EXPECT_EQ(path.values, (std::vector<std::vector<double>>{{0, 0}, {10, 0}, {10, 20}}));

    auto rotation = Category::rotationAnimation(1, 2);
    EXPECT_EQ(rotation.keyPath, "transform.rotation.z");
    ASSERT_EQ(rotation.values.size(), 3u);
    // The middle value is a full turn, 2π, and the last value returns to 0.
    EXPECT_DOUBLE_EQ(rotation.values[1][0], 2 * 3.14159265358979323846);
    EXPECT_EQ(rotation.values[2][0], 0);
    // keyTimes place the full turn at 0.2 of the way and the return at 0.8.
    EXPECT_EQ(rotation.keyTimes, (std::vector<double>{0, 0.2, 0.8}));
    EXPECT_EQ(rotation.activeTime(), 2);

    // The group eases in and keeps both animations.
    auto group = Category::groupAnimation(2, {path, rotation});
    EXPECT_EQ(group.kind, ui::LayerAnimation::Kind::Group);
    EXPECT_EQ(group.timingFunction, "easeIn");
    EXPECT_EQ(group.animations.size(), 2u);
    // These two builders also keep their end state.
    EXPECT_TRUE(Category::basicAnimationWithKeyPath("opacity", 1).keptAtEnd);
    EXPECT_TRUE(Category::keyframeAnimationKey(1, "position").keptAtEnd);
}

}  // namespace
}  // namespace mulan
