/*
 * Checks which view or window the application's hit test picks for a point, how the key window
 * changes, and how a button reports control events and manages its actions. Scene builds a key
 * window holding a full-size root view and a titled button at (100, 100, 100, 44), and counts the
 * button's taps. The button's centre, (150, 122), is the point most tests probe. HitTestTest
 * combines a harness with one scene, while the table-driven test builds a fresh scene per case
 * under a harness of its own.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// A window with a root view holding a button.
struct Scene {
    // The TouchUpInside action captures this, so a Scene must stay where it was built. A copy or
    // move would leave the action counting into the original.
    Scene() {
        window->makeKeyAndVisible();
        window->addSubview(root);
        root->addSubview(button);
        button->setTitle("确定");
        button->addAction(ControlEvent::TouchUpInside, [this](Control&) { ++taps; });
    }
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{100, 100, 100, 44});
    // Only tests that cover the scene with a second window set this.
    std::shared_ptr<Window> other;
    int taps = 0;
};

struct WithHarness {
    test::AppHarness harness;
};

// The harness comes first: the scene's windows need the installed services.
class HitTestTest : public ::testing::Test, protected WithHarness, public Scene {
protected:
    Application& app = Application::shared();
};

TEST(HitTest, OnlyAShownInteractiveUncoveredViewTakesTheTouch) {
    test::AppHarness harness;
    // Builds a screen-sized window above the normal level and shows it only when asked; the scene
    // keeps it alive through other.
    auto coverWindow = [](Scene& s, bool shown) {
        s.other = std::make_shared<Window>(Rect{0, 0, 375, 667});
        s.other->setWindowLevel(WindowLevel::Alert);
        if (shown) s.other->makeKeyAndVisible();
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool buttonTakesIt;
    };
    const std::vector<Case> cases = {
        {"plain", [](Scene&) {}, true},
        {"hidden", [](Scene& s) { s.button->setHidden(true); }, false},
        {"parent hidden", [](Scene& s) { s.root->setHidden(true); }, false},
        {"transparent", [](Scene& s) { s.button->setAlpha(0.005); }, false},
        {"faint but shown", [](Scene& s) { s.button->setAlpha(0.02); }, true},
        {"not interactive", [](Scene& s) { s.button->setUserInteractionEnabled(false); }, false},
        {"parent not interactive", [](Scene& s) { s.root->setUserInteractionEnabled(false); }, false},
        {"covered", [](Scene& s) { s.root->addSubview(std::make_shared<View>(Rect{0, 0, 375, 300})); }, false},
        {"under a label (labels let touches through)",
         [](Scene& s) { s.root->addSubview(std::make_shared<Label>(Rect{0, 0, 375, 300})); }, true},
        {"outside its parent's bounds", [](Scene& s) { s.root->setFrame({0, 0, 90, 90}); }, false},
        {"under a shown window of a higher level", [&](Scene& s) { coverWindow(s, true); }, false},
        {"under a hidden window of a higher level", [&](Scene& s) { coverWindow(s, false); }, true},
    };
    // Each case gets a fresh scene, so no change carries over. The hit test at the button's
    // centre, a test tap and the tap count must all agree. The alpha cases show that the cutoff
    // lies between 0.005 and 0.02.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.change(scene);
        EXPECT_EQ(Application::shared().hitTest({150, 122}) == scene.button, c.buttonTakesIt);
        EXPECT_EQ(static_cast<bool>(test::tap(scene.button)), c.buttonTakesIt);
        EXPECT_EQ(scene.taps, c.buttonTakesIt ? 1 : 0);
    }
    // Its centre outside its parent's bounds, the button is touched in its part inside them, where a touch reaches.
    Scene scene;
    // Root now ends at 120, so the button's part from x 100 to 120 is reachable but its centre at
    // 150 is not.
    scene.root->setFrame({0, 0, 120, 120});
    EXPECT_NE(Application::shared().hitTest({150, 122}), scene.button);
    EXPECT_TRUE(test::tap(scene.button));
    EXPECT_EQ(scene.taps, 1);
}

TEST_F(HitTestTest, WindowsAreAskedByLevelThenByTheOrderTheyCameForward) {
    auto second = std::make_shared<Window>(Rect{0, 0, 375, 667});
    second->makeKeyAndVisible();
    // second has no subviews, so the hit test returns the window itself.
    EXPECT_EQ(app.hitTest({150, 122}), second);  // same level, shown later: in front
    window->makeKeyAndVisible();
    // Making the first window key again brings it forward, so its button answers.
    EXPECT_EQ(app.hitTest({150, 122}), button);

    auto alert = std::make_shared<Window>(Rect{0, 0, 375, 667});
    alert->setWindowLevel(WindowLevel::Alert);
    // setHidden(false) shows the alert without making it key. Level outranks being key or coming
    // forward later.
    alert->setHidden(false);
    window->makeKeyAndVisible();  // key, but still below the alert level
    EXPECT_EQ(app.hitTest({150, 122}), alert);
    alert.reset();  // the application does not keep windows alive
    EXPECT_EQ(app.hitTest({150, 122}), button);
}

TEST_F(HitTestTest, TheKeyWindowFallsBackWhenTheKeyOneGoes) {
    EXPECT_EQ(app.keyWindow(), window);
    {
        auto popup = std::make_shared<Window>(Rect{0, 0, 375, 667});
        popup->makeKeyAndVisible();
        EXPECT_EQ(app.keyWindow(), popup);
        EXPECT_TRUE(popup->isKeyWindow());
        EXPECT_FALSE(window->isKeyWindow());
        popup->resignKeyWindow();
        EXPECT_EQ(app.keyWindow(), window);
        // popup is key again when the block ends, so its destruction is what hands the key back to
        // window.
        popup->makeKeyWindow();
    }
    EXPECT_EQ(app.keyWindow(), window);
}

TEST_F(HitTestTest, ControlEventsComeInOrderAndOnlyWhileEnabled) {
    std::vector<std::string> events;
    // The button is already highlighted while its touch-down actions run.
    button->addAction(ControlEvent::TouchDown, [&](Control& c) {
        events.push_back("down");
        EXPECT_TRUE(c.isHighlighted());
    });
    // One action is registered for both up events. By the time it runs the highlight is cleared,
    // so every expected entry is "up".
    button->addAction(ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside, [&](Control& c) {
        events.push_back(static_cast<Button&>(c).isHighlighted() ? "up highlighted" : "up");
    });
    button->addAction(ControlEvent::TouchDragOutside, [&](Control&) { events.push_back("drag outside"); });
    // removeAction takes the id returned by addAction, so this action never runs.
    const auto id = button->addAction(ControlEvent::TouchUpInside, [&](Control&) { events.push_back("removed"); });
    button->removeAction(id);

    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(taps, 1);

    events.clear();
    // The release at (300, 400) is outside the button, so the drag reports a move outside and an
    // up outside, and taps stays 1.
    app.drag({{150, 122}, {300, 400}});  // released outside: no tap
    EXPECT_EQ(events, (std::vector<std::string>{"down", "drag outside", "up"}));
    EXPECT_EQ(taps, 1);

    // Leaving and coming back are told once each, as they happen.
    events.clear();
    button->addAction(ControlEvent::TouchDragExit, [&](Control&) { events.push_back("exit"); });
    button->addAction(ControlEvent::TouchDragEnter, [&](Control&) { events.push_back("enter"); });
    // Going out to (300, 400) gives exit then drag outside, and (310, 400) gives another drag
    // outside. Coming back to the centre gives enter, and the release inside gives up and a second
    // tap.
    app.drag({{150, 122}, {300, 400}, {310, 400}, {150, 122}});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "drag outside", "drag outside", "enter", "up"}));
    EXPECT_EQ(taps, 2);

    events.clear();
    button->setEnabled(false);
    EXPECT_TRUE(test::tap(button));  // the touch reaches it, the disabled button reports nothing
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(taps, 2);
}

TEST_F(HitTestTest, OwnersRemoveTheirOwnActionsByTargetAndName) {
    int a = 0;
    int b = 0;
    // Both owners hold the same value but are distinct objects; targets are told apart by address.
    const int ownerA = 0;
    const int ownerB = 0;
    button->addTarget(&ownerA, "press", ControlEvent::TouchUpInside, [&](Control&) { ++a; });
    button->addTarget(&ownerA, "other", ControlEvent::TouchUpInside, [&](Control&) { ++a; });
    button->addTarget(&ownerB, "press", ControlEvent::TouchUpInside, [&](Control&) { ++b; });
    // This removes only ownerA's "press", leaving ownerA's "other" and ownerB's "press", so one
    // send counts one for each.
    button->removeTarget(&ownerA, "press", ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    button->removeTarget(&ownerA);
    // A null owner matches any owner, so this removes ownerB's "press". With ownerA already
    // cleared, nothing of a or b remains.
    button->removeTarget(nullptr, "press");
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 1u);  // the fixture's own action
}

// The parent's tap recogniser leaves a tap on a button to the button, and takes a tap on empty
// root at (20, 500).
TEST_F(HitTestTest, ATapRecogniserOnAParentLeavesButtonsTheirTaps) {
    int backgroundTaps = 0;
    root->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++backgroundTaps; }));
    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(backgroundTaps, 0);
    ASSERT_TRUE(test::tapPoint({20, 500}));
    EXPECT_EQ(backgroundTaps, 1);
}

}  // namespace
}  // namespace mulan::ui
