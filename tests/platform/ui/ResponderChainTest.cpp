/*
 * Checks how a touch climbs the responder chain when nobody handles it, where it stops, and what
 * cuts it short. The expected order is view, then the screen that owns that view, then the view
 * holding the screen's view, then the root screen, then the window, then the application. The
 * Noting wrapper logs each phase for its named responder and passes the touch on to its base
 * unless keeps is set. The fixture nests an inner screen's view inside the outer screen's view. It
 * fills that inner view with a panel and label, a button, and a scroll view, so each test can aim
 * at one layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

using ChainLog = std::vector<std::string>;

// A responder of the chain (a view, a screen, a window) that writes down every touch it gets, then hands it on as
// its base does, unless it keeps its touches.
template <class Base>
class Noting : public Base {
public:
    // The name and log come first; every remaining argument is forwarded unchanged to the wrapped
    // class's constructor.
    template <class... Args>
    Noting(std::string name, ChainLog& log, Args&&... args)
        : Base(std::forward<Args>(args)...), name_(std::move(name)), log_(log) {}
    // When true, the responder still logs the phase but does not hand the touch to its base, so
    // the climb ends here.
    bool keeps = false;

    void touchesBegan(const Touch& touch) override {
        if (note("began")) Base::touchesBegan(touch);
    }
    void touchesMoved(const Touch& touch) override {
        if (note("moved")) Base::touchesMoved(touch);
    }
    void touchesEnded(const Touch& touch) override {
        if (note("ended")) Base::touchesEnded(touch);
    }
    void touchesCancelled(const Touch& touch) override {
        if (note("cancelled")) Base::touchesCancelled(touch);
    }

private:
    // Logs before deciding, so a keeper appears in the log as the last entry of each phase.
    bool note(const char* phase) {
        log_.push_back(name_ + " " + phase);
        return !keeps;
    }
    std::string name_;
    ChainLog& log_;
};

// A window whose root screen holds, in its view, the view of a second screen (as a container holds its child's);
// in that view a panel with a label, a button and a scroll view holding a plain view.
class ResponderChainTest : public ::testing::Test {
protected:
    // Each screen gets its view before the window takes its root. The inner view is placed inside
    // the outer view, so the inner screen's next responder becomes the outer view.
    ResponderChainTest() {
        outer->setView(outerView);
        inner->setView(innerView);
        window->setRootViewController(outer);
        window->makeKeyAndVisible();
        outerView->addSubview(innerView);
        innerView->addSubview(panel);
        panel->addSubview(label);
        innerView->addSubview(button);
        innerView->addSubview(scroll);
        scroll->addSubview(scrolled);
        scroll->setContentSize({375, 400});
    }

    test::AppHarness harness;
    Application& app = Application::shared();
    ChainLog log;
    std::shared_ptr<Noting<Window>> window = std::make_shared<Noting<Window>>("window", log, Rect{0, 0, 375, 667});
    std::shared_ptr<Noting<ViewController>> outer = std::make_shared<Noting<ViewController>>("outer screen", log);
    std::shared_ptr<Noting<View>> outerView = std::make_shared<Noting<View>>("outer view", log, Rect{0, 0, 375, 667});
    std::shared_ptr<Noting<ViewController>> inner = std::make_shared<Noting<ViewController>>("inner screen", log);
    // In window coordinates, the inner view spans y 64 to 464. Within it, the panel covers 64 to
    // 164, the label 74 to 94 (x 10 to 210), the button 174 to 214 (x 10 to 110), and the scroll
    // view 264 to 464.
    std::shared_ptr<Noting<View>> innerView = std::make_shared<Noting<View>>("inner view", log, Rect{0, 64, 375, 400});
    std::shared_ptr<Noting<View>> panel = std::make_shared<Noting<View>>("panel", log, Rect{0, 0, 375, 100});
    std::shared_ptr<Label> label = std::make_shared<Label>(Rect{10, 10, 200, 20});  // takes no touches
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{10, 110, 100, 40});
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect{0, 200, 375, 200});
    std::shared_ptr<View> scrolled = std::make_shared<View>(Rect{0, 0, 375, 400});
};

// Only the Noting responders log, so the label and the application never appear in the expected
// list.
ChainLog phaseUpTheChain(const char* phase) {
    ChainLog expected;
    for (const char* who : {"panel", "inner view", "inner screen", "outer view", "outer screen", "window"}) {
        expected.push_back(std::string(who) + " " + phase);
    }
    return expected;
}

ChainLog joined(std::initializer_list<ChainLog> parts) {
    ChainLog all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ResponderChainTest, ATouchNobodyHandlesGoesUpThroughViewsAndScreensToTheWindow) {
    // On the label (which takes no touches) the panel is touched; every phase climbs the same way.
    ASSERT_TRUE(app.touchDown({20, 84}));
    ASSERT_TRUE(app.touchMove({22, 86}));
    ASSERT_TRUE(app.touchUp({22, 86}));
    EXPECT_EQ(log, joined({phaseUpTheChain("began"), phaseUpTheChain("moved"), phaseUpTheChain("ended")}));

    EXPECT_EQ(window->nextResponder(), &app);
    EXPECT_EQ(app.nextResponder(), nullptr);
    EXPECT_EQ(outer->nextResponder(), window.get()) << "a root screen hands on to its window";
    EXPECT_EQ(inner->nextResponder(), outerView.get()) << "a held screen to the view that holds its view";
}

TEST_F(ResponderChainTest, ATouchStopsAtTheFirstResponderThatHandlesIt) {
    const std::vector<std::pair<const char*, std::function<void()>>> keepers = {
        {"panel", [this] { panel->keeps = true; }},
        {"inner view", [this] { innerView->keeps = true; }},
        {"inner screen", [this] { inner->keeps = true; }},
        {"outer view", [this] { outerView->keeps = true; }},
        {"outer screen", [this] { outer->keeps = true; }},
    };
    for (const auto& [keeper, keep] : keepers) {
        SCOPED_TRACE(keeper);
        // Clears every keeps flag before each round, so only one responder keeps the touch at a
        // time.
        for (auto* noting : {panel.get(), innerView.get(), outerView.get()}) noting->keeps = false;
        inner->keeps = outer->keeps = false;
        keep();
        log.clear();
        // (200, 100) lands on the panel but below the label's bottom edge at 94.
        ASSERT_TRUE(app.tap({200, 100}));
        // Each phase climbs up to the keeper and no further.
        const auto upToTheKeeper = [&keeper = keeper](const char* phase) {
            const ChainLog all = phaseUpTheChain(phase);
            const auto at = std::find(all.begin(), all.end(), std::string(keeper) + " " + phase);
            // Keeps the entries up to and including the keeper's, dropping those above it.
            return ChainLog(all.begin(), at + 1);
        };
        EXPECT_EQ(log, joined({upToTheKeeper("began"), upToTheKeeper("ended")}));
    }
}

TEST_F(ResponderChainTest, ControlsScrollViewsAndTheKeyboardKeepTheirTouches) {
    int pressed = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++pressed; });
    // (20, 184) lies inside the button, which fires once. Tapping the disabled button must still
    // leave no trace on the chain.
    ASSERT_TRUE(app.tap({20, 184}));
    EXPECT_EQ(pressed, 1);
    button->setEnabled(false);
    ASSERT_TRUE(app.tap({20, 184}));
    EXPECT_TRUE(log.empty()) << "a control, enabled or not, keeps its touches";

    // (100, 300) lands on the scrolled view. The drag runs from 400 to 300, within the scroll
    // view's area of 264 to 464.
    ASSERT_TRUE(app.tap({100, 300}));
    ASSERT_TRUE(app.drag({{100, 400}, {100, 350}, {100, 300}}));
    EXPECT_TRUE(log.empty()) << "what a scroll view holds hands its touches to the scroll view, which keeps them";

    auto field = std::make_shared<TextField>(Rect{220, 10, 140, 30});
    panel->addSubview(field);
    ASSERT_TRUE(test::tap(field));
    ASSERT_TRUE(app.keyboard());
    // Once the field is being edited, a tap at y 640 hits the keyboard. The field stays first
    // responder afterwards.
    ASSERT_TRUE(app.tap({100, 640}));
    EXPECT_TRUE(log.empty()) << "the keyboard takes the touches of its area and hands them to nobody";
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(ResponderChainTest, ARecogniserThatClaimsTheTouchCancelsItAllTheWayUp) {
    panel->addGestureRecognizer(std::make_shared<PanGestureRecognizer>([](GestureRecognizer&) {}));
    // A pan recogniser on the panel claims the horizontal drag. Its began phase climbs first, then
    // a cancellation climbs the same path; no moved or ended phase reaches the chain.
    ASSERT_TRUE(app.drag({{200, 100}, {260, 100}, {300, 100}}));
    EXPECT_EQ(log, joined({phaseUpTheChain("began"), phaseUpTheChain("cancelled")}));
}

TEST_F(ResponderChainTest, AViewWhoseScreenIsGoneHandsItsTouchesToItsSuperview) {
    // With the inner screen destroyed, the inner view hands its touches straight to its superview,
    // the outer view.
    inner.reset();
    ASSERT_TRUE(app.tap({200, 100}));
    EXPECT_EQ(log, (ChainLog{"panel began", "inner view began", "outer view began", "outer screen began",
                             "window began", "panel ended", "inner view ended", "outer view ended",
                             "outer screen ended", "window ended"}));
}

}  // namespace
}  // namespace mulan::ui
