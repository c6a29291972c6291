// Tips stay readable: a tip shown while the keyboard is up stands above the keyboard and the bar on it, and goes
// back when the keyboard goes; a toast still waiting when its screen leaves is not shown over the screens that
// follow; a toast that is showing or waiting already is not queued again.

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TipPlacement.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

class TipPlacementTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        Application::shared().setScreenSize(GetParam());
        screen = std::make_shared<ViewController>();
        stack = std::make_shared<NavigationController>(screen);
        window = test::showInWindow(stack);
        field = std::make_shared<TextField>(Rect{15, 80, 200, 44});
        field->setInputAccessoryView(std::make_shared<View>(Rect{0, 0, GetParam().width, 44}));
        screen->view()->addSubview(field);
        Application::shared().layoutIfNeeded();
    }
    // The box of the toast showing `text`, on the screen.
    static Rect toastOnScreen(const std::string& text) {
        for (const auto& view : test::viewsWithText(text)) {
            if (view->window() != nullptr) return view->window()->frame();
        }
        return {};
    }
    double keyboardTop() const { return GetParam().height - kKeyboardHeight - 44; }  // the bar's top

    test::AppHarness harness;
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<NavigationController> stack;
    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> field;
};

TEST_P(TipPlacementTest, TipsStandAboveTheKeyboardAndItsBarAndGoBackWhenItGoes) {
    auto& toasts = ToastCenter::defaultCenter();
    toasts.postToastWithMessage("没有更多数据");  // before the keyboard comes: it moves up when it does
    const Rect low = toastOnScreen("没有更多数据");
    EXPECT_DOUBLE_EQ(low.maxY(), GetParam().height - 80);
    auto hud = ProgressHUD::showHUDAddedTo(*screen->view(), false);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText("兑换成功");
    hud->setYOffset(150);  // low on the screen, where the keyboard comes
    Application::shared().layoutIfNeeded();
    const Rect hudLow = rectOnScreen(*hud->box(), hud->box()->bounds());

    ASSERT_TRUE(field->becomeFirstResponder());
    harness.runLoop().runUntilIdle();
    Application::shared().layoutIfNeeded();
    const Rect raised = toastOnScreen("没有更多数据");
    EXPECT_LE(raised.maxY(), keyboardTop() - kTipKeyboardGap);
    EXPECT_EQ(raised.size, low.size);
    const Rect box = rectOnScreen(*hud->box(), hud->box()->bounds());
    EXPECT_LE(box.maxY(), raised.minY()) << "the HUD's tip stands in the middle, clear of the toast";
    EXPECT_GE(box.minY(), 0);
    EXPECT_EQ(box.size, hudLow.size);

    // A tip that comes while the keyboard is up stands above it at once.
    harness.advance(ToastCenter::kDuration);
    toasts.postToastWithMessage("请输入优惠券码");
    EXPECT_LE(toastOnScreen("请输入优惠券码").maxY(), keyboardTop() - kTipKeyboardGap);

    ASSERT_TRUE(field->resignFirstResponder());
    harness.runLoop().runUntilIdle();
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(toastOnScreen("请输入优惠券码").maxY(), GetParam().height - 80);
    EXPECT_EQ(rectOnScreen(*hud->box(), hud->box()->bounds()), hudLow);
}

TEST_P(TipPlacementTest, AWaitingToastOfAScreenThatLeftIsDroppedAndCopiesDoNotPileUp) {
    auto& toasts = ToastCenter::defaultCenter();
    toasts.postToastWithMessage("已保存");  // the first screen's, showing now
    auto next = std::make_shared<ViewController>();
    stack->pushViewController(next, false);
    harness.runLoop().runUntilIdle();
    for (int pull = 0; pull < 3; ++pull) toasts.postToastWithMessage("没有更多数据");
    EXPECT_EQ(toasts.waitingMessages(), std::vector<std::string>{"没有更多数据"}) << "one copy waits, not three";
    EXPECT_EQ(toasts.postedMessages().size(), 4u);

    stack->popViewControllerAnimated(false);  // the list leaves before its tip had its turn
    harness.runLoop().runUntilIdle();
    harness.advance(ToastCenter::kDuration);
    EXPECT_EQ(toasts.currentMessage(), "") << "nothing said over the screen that follows";
    EXPECT_TRUE(toasts.waitingMessages().empty());

    // A screen that stays hears its waiting tip in turn.
    toasts.postToastWithMessage("已保存");
    toasts.postToastWithMessage("没有更多数据");
    harness.advance(ToastCenter::kDuration);
    EXPECT_EQ(toasts.currentMessage(), "没有更多数据");
}

INSTANTIATE_TEST_SUITE_P(Phones, TipPlacementTest, ::testing::Values(Size{375, 667}, Size{320, 568}),
                         [](const auto& width) { return std::to_string(static_cast<int>(width.param.width)); });

}  // namespace
}  // namespace mulan::ui
