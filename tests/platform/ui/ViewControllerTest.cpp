/*
 * Checks the order of view-controller life-cycle calls when a window's root changes, when a
 * navigation stack pushes, pops or replaces screens, when a transition starts while another runs,
 * and when a modal screen is presented and dismissed. Each Screen appends "name:call" to the
 * fixture's log. takeLog drains that log, so each expectation sees only the calls made since the
 * previous drain. Animated transitions finish only when harness.advance moves the clock by
 * kTransitionDuration; unanimated ones deliver every call at once.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// A screen that writes its life-cycle calls into a shared log as "name:call".
class Screen : public ViewController {
public:
    // log_ is held by reference, so the vector passed in must outlive the screen; screens made
    // through the fixture's screen() share its log.
    Screen(std::string name, std::vector<std::string>& log, StatusBarStyle style = StatusBarStyle::Default)
        : name_(std::move(name)), log_(log), style_(style) {
        setTitle(name_);
    }
    void viewDidLoad() override { log_.push_back(name_ + ":load"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override {
        log_.push_back(name_ + ":didDisappear");
        // Lets tests tell a covered screen (still on the stack when told) from a popped one
        // (already removed).
        onStackAtDidDisappear = navigationController() != nullptr;
    }
    // Returned so tests can check that Application's status bar style follows whichever screen is
    // on top.
    StatusBarStyle preferredStatusBarStyle() const override { return style_; }

    bool onStackAtDidDisappear = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
    StatusBarStyle style_;
};

class ViewControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<Screen> screen(const std::string& name, StatusBarStyle style = StatusBarStyle::Default) {
        return std::make_shared<Screen>(name, log, style);
    }
    // std::exchange hands back the collected entries and leaves log empty for the next step.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    test::AppHarness harness;
    std::vector<std::string> log;
};

TEST_F(ViewControllerTest, TheViewLoadsOnFirstUseAndTheWindowTellsItsRootWhenItShows) {
    auto home = screen("home");
    EXPECT_FALSE(home->isViewLoaded());
    auto window = std::make_shared<Window>(Application::shared().screenBounds());
    window->setRootViewController(home);
    // Setting the root loads its view at once, but the appear calls wait until the window is made
    // visible.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"home:load"});
    window->makeKeyAndVisible();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"home:willAppear", "home:didAppear"}));
    EXPECT_EQ(home->view()->frame(), window->bounds());

    window->setRootViewController(screen("login"));  // the root changes while the window is up
    // A root swap while shown sends both will-calls first, then the old root's didDisappear before
    // the new root's didAppear.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"home:willDisappear", "login:load", "login:willAppear",
                                                   "home:didDisappear", "login:didAppear"}));
    EXPECT_EQ(home->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, TheStackChangesAtOnceAndTheDidCallsComeAfterTheTransition) {
    auto home = screen("home", StatusBarStyle::LightContent);
    auto nav = std::make_shared<NavigationController>(home);
    auto window = test::showInWindow(nav);
    // Drops the calls from first showing the stack so later expectations start clean.
    takeLog();
    EXPECT_EQ(home->navigationController(), nav.get());
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);

    auto detail = screen("detail");
    nav->pushViewController(detail, true);
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(test::topScreen(), detail);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::Default);
    // An animated push changes the stack, the top screen and the status bar style at once; only
    // the did-calls wait for the transition.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"detail:load", "detail:willAppear", "home:willDisappear"}));
    harness.advance(kTransitionDuration);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"home:didDisappear", "detail:didAppear"}));
    // Once the transition ends, the covered screen's view is taken out of the hierarchy.
    EXPECT_EQ(home->view()->superview(), nullptr);  // only the top screen's view stays

    auto pay = screen("pay");
    nav->pushViewController(pay, false);
    // Without animation, the load, will and did calls all arrive within the push call.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"pay:load", "pay:willAppear", "detail:willDisappear",
                                                   "detail:didDisappear", "pay:didAppear"}));
    EXPECT_TRUE(detail->onStackAtDidDisappear) << "covered, not gone";

    // The back button of the platform bar pops with animation.
    ASSERT_TRUE(test::tap(nav->navigationBar()->backButton()));
    // The animated pop removes pay from the list before its transition ends: three screens become
    // two.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    harness.advance(kTransitionDuration);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"detail:willAppear", "pay:willDisappear", "pay:didDisappear",
                                                   "detail:didAppear"}));
    EXPECT_EQ(pay->navigationController(), nullptr);
    // Unlike detail after the push, pay has already left the stack when didDisappear runs.
    EXPECT_FALSE(pay->onStackAtDidDisappear) << "popped: already off the stack when told";

    nav->pushViewController(pay, false);
    takeLog();
    const auto popped = nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{detail, pay}));
    // Only the top and the new top are told; detail, between them, gets no calls.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"home:willAppear", "pay:willDisappear", "pay:didDisappear",
                                                   "home:didAppear"}));  // the middle screen is not told
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
    // Popping the last remaining screen returns nullptr and leaves it in place.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
}

TEST_F(ViewControllerTest, ANewTransitionFinishesTheRunningOneFirst) {
    auto home = screen("home");
    auto nav = std::make_shared<NavigationController>(home);
    auto window = test::showInWindow(nav);
    takeLog();
    auto a = screen("a");
    auto b = screen("b");
    nav->pushViewController(a, true);
    // The running push of a is finished synchronously (home:didDisappear, a:didAppear) before b's
    // calls begin; b's own did-calls then wait for the clock.
    nav->setViewControllers({home, b}, true);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a:load", "a:willAppear", "home:willDisappear", "home:didDisappear",
                                                   "a:didAppear", "b:load", "b:willAppear", "a:willDisappear"}));
    harness.advance(kTransitionDuration);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a:didDisappear", "b:didAppear"}));
    // a's view is gone, so only b's view and the navigation bar remain.
    EXPECT_EQ(nav->view()->subviews().size(), 2u);  // b's view and the bar
}

TEST_F(ViewControllerTest, AStackOffScreenOnlyKeepsItsList) {
    auto nav = std::make_shared<NavigationController>(screen("home"));
    nav->pushViewController(screen("detail"), true);
    // A stack that is not in a window neither loads views nor sends calls.
    EXPECT_TRUE(log.empty());  // nothing loaded, nothing told
    auto window = test::showInWindow(nav);
    // Only the top screen loads when shown; home's view is never loaded.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"detail:load", "detail:willAppear", "detail:didAppear"}));
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(nav->topViewController()->view()->frame(), window->bounds());
    nav->setNavigationBarHidden(false);
    // With the bar shown, the top view starts at 64 and takes the remaining 603 of the
    // 667-point-high window.
    EXPECT_EQ(nav->topViewController()->view()->frame(), (Rect{0, 64, 375, 603}));
}

TEST_F(ViewControllerTest, AStackFindsItsScreensByType) {
    auto root = screen("root"), first = screen("first"), last = screen("last");
    auto plain = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>();
    // Screens and plain view controllers are mixed so the lookups must skip non-matching entries.
    nav->setViewControllers({root, plain, first, std::make_shared<ViewController>(), last}, false);
    EXPECT_EQ(nav->firstViewControllerOfType<Screen>(), root);
    EXPECT_EQ(nav->lastViewControllerOfType<Screen>(), last);
    // The match is by type including base classes, so the first entry, a Screen, is also the first
    // ViewController.
    EXPECT_EQ(nav->firstViewControllerOfType<ViewController>(), root) << "a derived screen is one of its base type";
    nav->setViewControllers({plain}, false);
    EXPECT_EQ(nav->firstViewControllerOfType<Screen>(), nullptr);
    EXPECT_EQ(nav->lastViewControllerOfType<Screen>(), nullptr);
}

TEST_F(ViewControllerTest, AModalScreenCoversTheStackUntilItIsDismissed) {
    auto home = screen("home");
    auto nav = std::make_shared<NavigationController>(home);
    auto window = test::showInWindow(nav);
    takeLog();
    auto picker = screen("picker", StatusBarStyle::LightContent);
    bool presented = false;
    home->presentViewController(picker, true, [&] { presented = true; });
    // Presenting from a screen inside the stack makes the navigation controller, the outermost
    // one, the presenter.
    EXPECT_EQ(nav->presentedViewController(), picker);  // the outermost screen presents
    EXPECT_EQ(picker->presentingViewController(), nav.get());
    EXPECT_EQ(home->presentingViewController(), nullptr);
    EXPECT_EQ(test::topScreen(), picker);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
    EXPECT_FALSE(presented);
    harness.advance(kTransitionDuration);
    EXPECT_TRUE(presented);
    // Unlike a push, home's didDisappear comes after picker's didAppear; the completion ran only
    // once the transition ended.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"picker:load", "picker:willAppear", "home:willDisappear",
                                                   "picker:didAppear", "home:didDisappear"}));
    EXPECT_EQ(nav->view()->superview(), nullptr);

    // While picker is presented, a second presentation is ignored.
    home->presentViewController(screen("second"), false);  // one at a time
    EXPECT_EQ(nav->presentedViewController(), picker);

    bool dismissed = false;
    picker->dismissViewControllerAnimated(false, [&] { dismissed = true; });
    // An unanimated dismiss runs its completion before returning.
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"picker:willDisappear", "home:willAppear", "picker:didDisappear",
                                                   "home:didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(picker->presentingViewController(), nullptr);
    EXPECT_EQ(nav->view()->superview(), window.get());
    EXPECT_EQ(test::topScreen(), home);
}

}  // namespace
}  // namespace mulan::ui
