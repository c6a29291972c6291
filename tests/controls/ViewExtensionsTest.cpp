#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/JXSize.h"
#include "controls/LimitLength.h"
#include "controls/NavigationAnimation.h"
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
    std::shared_ptr<ui::TextField> field(int tag) {
        auto made = std::make_shared<ui::TextField>(ui::Rect{20, 100, 300, 40});
        made->setTag(tag);
        LimitLength::addLimitLengthAction(*made);
        screen->view()->addSubview(made);
        return made;
    }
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
        EXPECT_EQ(shaking(*input), c.shakes);
        EXPECT_EQ(input->frame(), frame);
        harness.advance(LimitLength::kShakeDuration);
        EXPECT_FALSE(shaking(*input));
        input->removeFromSuperview();
    }
}

TEST_F(LimitLengthTest, TypingStopsAtTheLimitAndATagOfZeroTakesNothing) {
    auto phone = field(11);
    ASSERT_TRUE(test::typeText(phone, "138001380001"));
    EXPECT_EQ(phone->text(), "13800138000");
    EXPECT_TRUE(shaking(*phone));

    auto closed = field(0);
    for (const char* key : {"a", "1", "租"}) {
        harness.advance(1);
        ASSERT_TRUE(test::typeText(closed, key));
        EXPECT_EQ(closed->text(), "");
        EXPECT_TRUE(shaking(*closed)) << key;
    }
}

TEST(ViewGeometryTest, ShortcutsReadAndReplaceOnePartOfTheFrame) {
    ui::View view(ui::Rect{10, 20, 30, 40});
    EXPECT_EQ(ViewGeometry::right(view), 40);
    EXPECT_EQ(ViewGeometry::bottom(view), 60);
    EXPECT_EQ(ViewGeometry::bottomLeft(view), (ui::Point{10, 60}));
    EXPECT_EQ(ViewGeometry::bottomRight(view), (ui::Point{40, 60}));
    EXPECT_EQ(ViewGeometry::topRight(view), (ui::Point{40, 20}));

    ViewGeometry::setBottom(view, 100);
    EXPECT_EQ(view.frame(), (ui::Rect{10, 60, 30, 40}));
    ViewGeometry::setRight(view, 100);
    EXPECT_EQ(view.frame(), (ui::Rect{70, 60, 30, 40}));
    ViewGeometry::setWidth(view, 50);
    ViewGeometry::setY(view, 0);
    EXPECT_EQ(view.frame(), (ui::Rect{70, 0, 50, 40}));
    ViewGeometry::moveBy(view, {-5, 5});
    EXPECT_EQ(view.frame(), (ui::Rect{65, 5, 50, 40}));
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
        EXPECT_EQ(view.frame(), (ui::Rect{{5, 6}, c.fitted})) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(JXSizeTest, MeasuresInTheSystemFontOfTwelveWithoutAFont) {
    EXPECT_EQ(JXSize::widthForFont("abc", std::nullopt), 18);  // half of 12 each
    EXPECT_EQ(JXSize::widthForFont("租车", std::nullopt), 24);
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
    navigation->presentViewController(picker, false);

    auto next = std::make_shared<ui::ViewController>();
    Animation::customPushNavigationAnimation(*navigation, next, *picker);
    EXPECT_EQ(navigation->topViewController(), next);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(navigation->view()->hasAnimation(Animation::kTransitionKey));
    EXPECT_TRUE(next->isAppeared());  // no platform animation to wait for

    harness.advance(Animation::kTransitionDuration);
    Animation::customPopNavigationAnimation(*navigation);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(navigation->view()->hasAnimation(Animation::kTransitionKey));
}

}  // namespace
}  // namespace mulan
