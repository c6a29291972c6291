/*
 * Checks how an alert view numbers its buttons, how it takes the screen and key status while
 * shown, and how several alerts stack. Recorder logs clicks, including whether the alert was still
 * visible, and dismissals. The fixture shows a full-screen key window. The tests drive alerts
 * through helpers that tap points, press buttons by title and report the top alert, and they watch
 * lifetimes through a weak_ptr.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

struct Recorder : AlertViewDelegate {
    std::vector<std::string> calls;
    void alertView(AlertView& alert, long index) override {
        // Recording visibility shows the click arrives before the alert is dismissed.
        calls.push_back("clicked " + std::to_string(index) + " visible=" + (alert.isVisible() ? "yes" : "no"));
    }
    void didDismissWithButtonIndex(AlertView&, long index) override { calls.push_back("dismissed " + std::to_string(index)); }
};

class AlertViewTest : public ::testing::Test {
protected:
    test::AppHarness harness;
    std::shared_ptr<Window> main = std::make_shared<Window>(Application::shared().screenBounds());
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void SetUp() override { main->makeKeyAndVisible(); }
};

TEST_F(AlertViewTest, ButtonIndicesPutTheCancelButtonFirst) {
    // Each case gives the cancel title, the other titles, the expected titles in index order, and
    // the expected cancel and first-other indices.
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::string> byIndex;
        long cancelIndex;
        long firstOther;
    };
    // With no cancel title, the cancel index is -1 and the others start at 0. With no other
    // titles, the first-other index is -1.
    const std::vector<Case> cases = {
        {"取消", {"确定"}, {"取消", "确定"}, 0, 1},
        {std::nullopt, {"确定"}, {"确定"}, -1, 0},
        {"取消", {}, {"取消"}, 0, -1},
        {"取消", {"拍照", "相册"}, {"取消", "拍照", "相册"}, 0, 1},
    };
    for (const auto& c : cases) {
        AlertView alert("标题", "内容", {}, c.cancel, c.others);
        // An ASSERT here stops the inner loop from reading past byIndex when the counts differ.
        ASSERT_EQ(alert.numberOfButtons(), static_cast<long>(c.byIndex.size()));
        for (long i = 0; i < alert.numberOfButtons(); ++i) EXPECT_EQ(alert.buttonTitleAtIndex(i), c.byIndex[i]);
        EXPECT_EQ(alert.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert.firstOtherButtonIndex(), c.firstOther);
    }
}

TEST_F(AlertViewTest, AShownAlertIsKeyAndModalUntilAButtonIsPressed) {
    int behind = 0;
    auto button = std::make_shared<Button>(Rect{0, 0, 375, 667});
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++behind; });
    main->addSubview(button);

    // A weak_ptr watches the alert without keeping it alive, so expired() shows when the platform
    // lets go of it.
    std::weak_ptr<AlertView> weak;
    {
        auto alert = std::make_shared<AlertView>("提示", "确定要退出吗?", recorder, "取消", std::vector<std::string>{"确定"});
        weak = alert;
        alert->show();
    }  // the caller's reference is gone; the platform keeps the shown alert
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(test::topAlert(), weak.lock());
    // The alert shows in its own window, which takes key status from main.
    EXPECT_TRUE(weak.lock()->window()->isKeyWindow());
    EXPECT_FALSE(test::tap(button));  // the alert's window covers the screen
    // A tap beside the alert's box reaches its dimmed window, which does nothing with it.
    EXPECT_TRUE(test::tapPoint({10, 10}));
    EXPECT_TRUE(weak.lock()->isVisible());
    EXPECT_EQ(behind, 0);
    // Taps outside the alert's buttons reach no delegate.
    EXPECT_TRUE(recorder->calls.empty());

    ASSERT_TRUE(test::pressAlertButton("确定"));
    // Cancel holds index 0, so the other button is 1. The click is logged while the alert is
    // visible, then the dismissal.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 1 visible=yes", "dismissed 1"}));
    // After dismissal the platform's reference is gone, so the alert is freed.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(test::topAlert(), nullptr);
    // Key status returns to main, and taps reach the button again.
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_TRUE(test::tap(button));
    EXPECT_EQ(behind, 1);
}

TEST_F(AlertViewTest, TheLaterAlertIsOnTopAndTheEarlierOneComesBack) {
    auto first = std::make_shared<AlertView>("一", "", recorder, "取消", std::vector<std::string>{});
    // With no cancel title, the second alert's only button is index 0, as is the first alert's
    // cancel.
    auto second = std::make_shared<AlertView>("二", "", recorder, std::nullopt, std::vector<std::string>{"好"});
    first->show();
    second->show();
    EXPECT_EQ(test::topAlert(), second);
    EXPECT_FALSE(test::pressAlertButton("取消"));  // that button is under the second alert
    ASSERT_TRUE(test::pressAlertButton("好"));
    EXPECT_EQ(test::topAlert(), first);
    ASSERT_TRUE(test::pressAlertButton("取消"));
    // Both alerts report index 0, each clicked while visible and then dismissed, with the second
    // alert first.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 0 visible=yes", "dismissed 0", "clicked 0 visible=yes",
                                                          "dismissed 0"}));
}

}  // namespace
}  // namespace mulan::ui
