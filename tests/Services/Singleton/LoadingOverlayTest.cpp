/*
 * Tests for the loading overlay and network indicator kept on the singleton. startLoading and
 * stopLoading are counted, and the overlay shows while the count is above zero. While shown, a
 * timer alternates two image frames with a step counter that is never reset. The overlay sits on
 * the window below the 64-point navigation bar, blocking touches beneath it while leaving the bar
 * usable. The network indicator keeps its own count, separate from the overlay's.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/AppHarness.h"
#include "support/RecordingHooks.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class LoadingOverlayTest : public ::testing::Test {
protected:
    // A screen with a button in the navigation bar and one in its body.
    void showScreen() {
        root = std::make_shared<ui::ViewController>();
        barButton = std::make_shared<ui::Button>(ui::Rect{10, 25, 60, 30});
        bodyButton = std::make_shared<ui::Button>(ui::Rect{10, 300, 200, 44});
        root->view()->addSubview(barButton);
        root->view()->addSubview(bodyButton);
        hooks.window = test::showInWindow(root);
    }
    JXSingleton& singleton() { return JXSingleton::shareInstance(); }
    // This checks visibility on screen, not just the hidden flag, so an overlay not yet on a
    // window counts as not shown.
    bool overlayShown() { return singleton().progressView->isVisibleOnScreen(); }
    // Which frame the overlay shows: 1 or 2 (0 when both or none).
    int frameShown() {
        const bool one = !singleton().imageView1->isHidden();
        const bool two = !singleton().imageView2->isHidden();
        // one == two covers both cases where neither frame alone is shown: both visible or both
        // hidden.
        return one == two ? 0 : (one ? 1 : 2);
    }

    test::AppHarness app;
    test::RecordingHooks hooks;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Button> barButton;
    std::shared_ptr<ui::Button> bodyButton;
};

TEST_F(LoadingOverlayTest, CountedStartsAndStops) {
    showScreen();
    EXPECT_FALSE(overlayShown());
    singleton().startLoading();
    singleton().startLoading();
    // Two starts and one stop leave the count at 1, so the overlay stays up until every start has
    // been matched.
    singleton().stopLoading();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(singleton().loadingCount, 1u);
    singleton().stopLoading();
    EXPECT_FALSE(overlayShown());
    singleton().stopLoading();  // unbalanced: harmless
    // The extra stop leaves the count at 0 rather than going below it, so the next start shows the
    // overlay at once.
    EXPECT_EQ(singleton().loadingCount, 0u);
    EXPECT_FALSE(overlayShown());
    singleton().startLoading();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(singleton().loadingCount, 1u);
}

// The indicator shows while any request is in flight, and the overlay going away does not hide it early.
TEST_F(LoadingOverlayTest, TheNetworkIndicatorCountsRequestsInFlight) {
    showScreen();
    auto& application = ui::Application::shared();
    EXPECT_FALSE(application.isNetworkActivityIndicatorVisible());
    singleton().networkActivityStarted();
    singleton().networkActivityStarted();
    EXPECT_TRUE(application.isNetworkActivityIndicatorVisible());
    // Showing and hiding the overlay leaves the network count alone, so the indicator still tracks
    // both requests.
    singleton().startLoading();
    singleton().stopLoading();
    singleton().networkActivityEnded();
    EXPECT_TRUE(application.isNetworkActivityIndicatorVisible());  // one still in flight
    singleton().networkActivityEnded();
    EXPECT_FALSE(application.isNetworkActivityIndicatorVisible());
    singleton().networkActivityEnded();  // unbalanced: harmless
    // Like the loading count, the network count stops at zero.
    EXPECT_EQ(singleton().networkActivityCount, 0u);
}

TEST_F(LoadingOverlayTest, FramesAlternateWhileShownAndKeepCountingAcrossShowings) {
    showScreen();
    singleton().startLoading();
    // startLoading takes one step at once. Odd step counts show frame 2 and even ones frame 1, so
    // TimeNum 1 gives frame 2.
    EXPECT_EQ(frameShown(), 2);  // the first step shows the second frame
    EXPECT_EQ(singleton().TimeNum, 1);
    // Each 0.2-second advance is one step: TimeNum 2, 3, 4, 5 gives frames 1, 2, 1, 2.
    const int expected[] = {1, 2, 1, 2};
    for (int frame : expected) {
        app.advance(0.2);
        EXPECT_EQ(frameShown(), frame);
    }
    EXPECT_EQ(singleton().TimeNum, 5);
    singleton().stopLoading();
    app.advance(2.0);  // no animation while hidden
    EXPECT_EQ(singleton().TimeNum, 5);
    // stopLoading invalidates the timer, which is why the count stayed at 5 above.
    EXPECT_FALSE(singleton().timer.isValid());

    singleton().startLoading();  // the step counter is not reset: this showing starts on the first frame
    EXPECT_EQ(singleton().TimeNum, 6);
    EXPECT_EQ(frameShown(), 1);
    // At 0.15 seconds no step has happened yet. By 0.25 seconds in total one step has, taking
    // TimeNum to 7 and the frame to 2.
    app.advance(0.15);
    EXPECT_EQ(frameShown(), 1);
    app.advance(0.1);
    EXPECT_EQ(frameShown(), 2);
}

TEST_F(LoadingOverlayTest, BlocksTouchesBelowTheNavigationBar) {
    int barTaps = 0;
    int bodyTaps = 0;
    showScreen();
    barButton->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++barTaps; });
    bodyButton->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++bodyTaps; });

    singleton().startLoading();
    EXPECT_FALSE(test::tap(bodyButton));
    // The bar button lies above y = 64, outside the overlay, so it still takes the tap.
    EXPECT_TRUE(test::tap(barButton));
    // A point just below the overlay's top edge must land on the overlay or one of its subviews.
    const auto hit = ui::Application::shared().hitTest({200, 64.5});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == singleton().progressView || hit->isDescendantOf(*singleton().progressView));

    singleton().stopLoading();
    EXPECT_TRUE(test::tap(bodyButton));
    // The tap made while loading never reached the body button's action, so each action ran
    // exactly once.
    EXPECT_EQ(barTaps, 1);
    EXPECT_EQ(bodyTaps, 1);
}

TEST_F(LoadingOverlayTest, GeometryAndPlaceOnTheWindow) {
    for (ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        // Each screen size gets a new harness, so the overlay is built for that size.
        test::AppHarness fresh;
        test::RecordingHooks freshHooks;
        ui::Application::shared().setScreenSize(screen);
        auto screenRoot = std::make_shared<ui::ViewController>();
        freshHooks.window = test::showInWindow(screenRoot);
        auto& overlay = *JXSingleton::shareInstance().progressView;
        // The overlay spans the screen below the bar: for 375x667 it is {0, 64, 375, 603}.
        EXPECT_EQ(overlay.frame(), (ui::Rect{0, 64, screen.width, screen.height - 64}));
        EXPECT_EQ(overlay.tag(), 10000);
        JXSingleton::shareInstance().startLoading();
        EXPECT_EQ(overlay.window(), freshHooks.window.get());
        const auto box = JXSingleton::shareInstance().imageView1->convertRectTo(
            JXSingleton::shareInstance().imageView1->bounds(), nullptr);
        // The 100x100 frame is centred on the whole screen, not on the overlay. For 320x568 it
        // sits at {110, 234, 100, 100} in window coordinates.
        EXPECT_EQ(box, (ui::Rect{(screen.width - 100) / 2, (screen.height - 100) / 2, 100, 100}));

        // A view put on the window later does not cover the overlay when it is shown again.
        JXSingleton::shareInstance().stopLoading();
        freshHooks.window->addSubview(std::make_shared<ui::View>(ui::Rect{0, 0, screen.width, screen.height}));
        JXSingleton::shareInstance().startLoading();
        // Showing the overlay again puts it back on top of the window's subviews, above the view
        // added while it was hidden.
        EXPECT_EQ(freshHooks.window->subviews().back(), JXSingleton::shareInstance().progressView);
    }
}

// Started before the application window exists, the overlay joins the window at its next showing.
TEST_F(LoadingOverlayTest, JoinsTheWindowWhenItExists) {
    singleton().startLoading();
    // With no window yet, startLoading leaves the overlay without a superview rather than failing.
    EXPECT_EQ(singleton().progressView->superview(), nullptr);
    singleton().stopLoading();
    showScreen();
    singleton().startLoading();
    EXPECT_TRUE(overlayShown());
    // Once attached, the overlay blocks the body button just as it does when the window existed
    // first.
    EXPECT_FALSE(test::tap(bodyButton));
}

}  // namespace
}  // namespace mulan
