/*
 * Tests the shared JXProgressHUD. Message tips show over a given view for two seconds, fade and
 * are removed, let touches through, and replace any tip already showing over that view or another.
 * The loading HUD appears only on a view that has no HUD, absorbs touches and stays until hidden,
 * and a tip does not outlive its view. Each test runs on a window holding a screen-sized view with
 * a centred button that counts presses; tipBoxes reads the box frames of the HUDs over that view.
 */
#include <gtest/gtest.h>

#include "controls/JXProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// A screen-sized view in a window with a button in the middle, where tips appear.
class TipsTest : public ::testing::Test {
protected:
    // The window is made key before the views are added; the button's action only counts presses
    // so tests can tell whether a tap reached it.
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(screen);
        screen->addSubview(button);
        button->setTitle("提交");
        button->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++presses; });
    }
    std::vector<ui::Rect> tipBoxes() const {
        std::vector<ui::Rect> boxes;
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*screen)) boxes.push_back(hud->box()->frame());
        return boxes;
    }

    test::AppHarness harness;
    // Fetched once per fixture; the first test checks that a later call returns this same
    // instance.
    std::shared_ptr<JXProgressHUD> hud = JXProgressHUD::getProgressHUDInstance();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 667});
    // Centred on the 375 by 667 screen: (375 - 100) / 2 = 137.5 and (667 - 44) / 2 = 311.5.
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect{137.5, 311.5, 100, 44});
    int presses = 0;
};

TEST_F(TipsTest, OneSharedInstance) { EXPECT_EQ(JXProgressHUD::getProgressHUDInstance(), hud); }

TEST_F(TipsTest, ATipShowsForTwoSecondsThenLeavesNothingBehind) {
    // A missing message shows nothing, so the screen keeps only the button.
    hud->showMessageTip(std::nullopt, screen);
    EXPECT_TRUE(screen->subviews().size() == 1 && test::tips().empty());

    hud->showMessageTip("请输入11位正确的手机号", screen);
    EXPECT_EQ(test::tips(), std::vector<std::string>{"请输入11位正确的手机号"});
    // At 1.99 seconds the tip is still up.
    harness.advance(1.99);
    EXPECT_EQ(test::tips().size(), 1u);
    harness.advance(0.01);
    EXPECT_TRUE(test::tips().empty());  // fading out from 2.0 s
    // After the fade the tip view has been removed from the screen.
    harness.advance(ui::ProgressHUD::kAnimationDuration);
    EXPECT_EQ(screen->subviews().size(), 1u);  // only the button
}

TEST_F(TipsTest, TouchesPassThroughATipToTheButtonsUnderIt) {
    hud->showMessageTip("已经是最后一页了", screen);
    ASSERT_TRUE(test::tap(button)) << test::screenOutline();
    EXPECT_EQ(presses, 1);
}

TEST_F(TipsTest, ANewTipReplacesTheOneShowingOverThisViewOrAnother) {
    hud->showMessageTip("一", screen);
    harness.advance(0.5);
    hud->showMessageTip("二", screen);
    // Layout is forced so the replacement's box has its final frame.
    ui::Application::shared().layoutIfNeeded();
    const auto boxes = tipBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // A single CJK character of 16 points with a margin of 10: 36 × 39.2 in the middle of the view.
    EXPECT_EQ(boxes[0], (ui::Rect{(375 - 36) / 2.0, (667 - 39.2) / 2, 36, 39.2}));
    EXPECT_EQ(test::tips(), std::vector<std::string>{"二"});
    // A tip over the window (the next screen's "注册成功") takes the place of the screen's tip too.
    harness.advance(0.5);
    hud->showMessageTip("三", window);
    EXPECT_EQ(test::tips(), std::vector<std::string>{"三"});
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(*screen).empty());
    harness.advance(1.99);  // each goes two seconds after its own start
    EXPECT_EQ(test::tips(), std::vector<std::string>{"三"});
    harness.advance(0.01);
    EXPECT_TRUE(test::tips().empty());
}

TEST_F(TipsTest, TheLoadingHudNeedsAViewWithoutAnyHudAndTakesItsTouches) {
    hud->showMessageTip("登录成功", screen);
    // Refused because the screen already has a HUD, even though it is only a tip.
    hud->showLoadingHUD("评价成功", screen);
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(*screen).size(), 1u);  // the tip prevents it

    // Waits out the tip's two seconds and its fade so the screen has no HUD left.
    harness.advance(2.0 + ui::ProgressHUD::kAnimationDuration);
    hud->showLoadingHUD("评价成功", screen);
    // The second call finds the first loading HUD and is ignored, so the first label stays.
    hud->showLoadingHUD("again", screen);
    auto huds = ui::ProgressHUD::allHUDsForView(*screen);
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds[0]->mode(), ui::ProgressHUD::Mode::Indeterminate);
    EXPECT_EQ(huds[0]->labelText(), "评价成功");
    EXPECT_TRUE(huds[0]->indicator()->isAnimating());
    EXPECT_EQ(huds[0]->indicator()->style(), ui::ActivityIndicatorView::Style::WhiteLarge);
    // The HUD takes the touch, so the button under it is not pressed.
    EXPECT_FALSE(test::tap(button));
    EXPECT_EQ(presses, 0);
    harness.advance(60);
    EXPECT_TRUE(huds[0]->isShowing());  // no delay: it stays

    hud->hideLoadingHUD(screen);
    // The fade must end before the button can be tapped again.
    harness.advance(ui::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(test::tap(button));
}

TEST_F(TipsTest, ATipGoesWithItsViewAndItsTimerDoesNotOutliveIt) {
    std::weak_ptr<ui::View> gone;
    {
        auto temporary = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
        hud->showMessageTip("bye", temporary);
        // Only a weak reference is kept, so nothing here keeps the HUD alive once the view goes.
        gone = ui::ProgressHUD::allHUDsForView(*temporary).at(0);
    }
    // The HUD went with its view at the end of the block.
    EXPECT_TRUE(gone.expired());
    harness.advance(3);  // the delayed hide finds nothing to do
}

}  // namespace
}  // namespace mulan
