/*
 * Drives gesture recognisers, scroll views and controls with simulated touches, and checks which
 * of them claims each touch and what states and values they report. The fixture puts a
 * screen-sized view in a key window. watch attaches a recogniser of a given type to that view and
 * appends each state it reports to a vector the test owns, so tests compare whole state sequences.
 * Touches come from the application's tap and touch methods or from test::drag, whose optional
 * last argument is the time between points. Time for a long press passes only when the harness
 * clock is advanced.
 */
#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

using State = GestureRecognizer::State;

// The harness is declared first, so it is built before the window and view that follow it and
// destroyed after them.
class GestureTest : public ::testing::Test {
protected:
    // area covers the window's whole bounds, so every point a test touches lies inside it and
    // reaches its recognisers.
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(area);
    }
    // Records every state the recogniser reports.
    template <class R>
    std::shared_ptr<R> watch(std::vector<State>& states) {
        // The callback runs for each reported state and records r.state() at that moment. It holds
        // states by reference, so the vector must outlive the recogniser's reports.
        auto recognizer = std::make_shared<R>([&states](GestureRecognizer& r) { states.push_back(r.state()); });
        area->addGestureRecognizer(recognizer);
        return recognizer;
    }
    test::AppHarness harness;
    Application& app = Application::shared();
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> area = std::make_shared<View>(Rect{0, 0, 375, 667});
};

TEST_F(GestureTest, TapsPansAndSwipesAreTellApart) {
    std::vector<State> taps, pans, swipes;
    watch<TapGestureRecognizer>(taps);
    auto pan = watch<PanGestureRecognizer>(pans);
    auto swipe = watch<SwipeGestureRecognizer>(swipes);
    swipe->direction = SwipeGestureRecognizer::Left;

    // A tap reports only Ended, with no Began, and the pan hears nothing of it.
    app.tap({100, 100});
    EXPECT_EQ(taps, std::vector<State>{State::Ended});
    EXPECT_TRUE(pans.empty());

    ASSERT_TRUE(test::drag({{100, 100}, {105, 100}, {130, 120}, {160, 140}}, 0.1));
    EXPECT_EQ(taps.size(), 1u);  // moved too far for a tap
    EXPECT_EQ(pans, (std::vector<State>{State::Began, State::Changed, State::Ended}));
    // Translation is the last point minus the first: (160 − 100, 140 − 100).
    EXPECT_EQ(pan->translationInView(area.get()), (Point{60, 40}));
    EXPECT_NEAR(pan->velocityInView(area.get()).x, 300, 1e-3);  // the last move: 30 points in 0.1 s
    EXPECT_NEAR(pan->velocityInView(area.get()).y, 200, 1e-3);
    EXPECT_TRUE(swipes.empty());  // the pan claimed the touch first

    // With the pan gone, a leftward drag of 100 points is left for the swipe, which again reports
    // only Ended.
    area->removeGestureRecognizer(*pan);
    ASSERT_TRUE(test::drag({{300, 300}, {240, 305}, {200, 310}}));
    EXPECT_EQ(swipes, std::vector<State>{State::Ended});
    ASSERT_TRUE(test::drag({{100, 300}, {200, 300}}));  // wrong way
    EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(GestureTest, ALongPressBeginsWhenItsTimeIsUpOnTheClock) {
    std::vector<State> states;
    auto press = watch<LongPressGestureRecognizer>(states);
    app.touchDown({50, 50});
    harness.advance(0.49);
    EXPECT_TRUE(states.empty());
    harness.advance(0.01);
    EXPECT_EQ(states, std::vector<State>{State::Began});
    app.touchUp({52, 50});
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Ended}));

    states.clear();
    app.touchDown({50, 50});
    app.touchMove({80, 50});  // moved away: no press
    // Even a full second of waiting after the 30-point move produces no state.
    harness.advance(1);
    app.touchUp({80, 50});
    EXPECT_TRUE(states.empty());
}

// Both drags start on the button (x 0 to 100), so each gives a touch down. The drag from x 60
// never starts the edge pan and ends outside the button, so it reports neither cancel nor up
// inside. The drag from x 10 starts the pan, which cancels the button's touch.
TEST_F(GestureTest, AnEdgePanStartsOnlyAtItsEdgeAndCancelsTheTouchedButton) {
    std::vector<State> states;
    watch<ScreenEdgePanGestureRecognizer>(states);
    auto button = std::make_shared<Button>(Rect{0, 200, 100, 100});
    std::vector<std::string> events;
    button->addAction(ControlEvent::TouchDown, [&](Control&) { events.push_back("down"); });
    button->addAction(ControlEvent::TouchCancel, [&](Control&) { events.push_back("cancel"); });
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { events.push_back("up inside"); });
    area->addSubview(button);

    ASSERT_TRUE(test::drag({{60, 250}, {90, 250}, {200, 250}}));
    EXPECT_TRUE(states.empty());
    ASSERT_TRUE(test::drag({{10, 250}, {40, 250}, {90, 250}}));
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "down", "cancel"}));
}

TEST_F(GestureTest, ScrollViewsFollowTheFingerWithinTheirContentAndSettleOnPages) {
    struct Delegate : ScrollViewDelegate {
        std::vector<std::string> calls;
        void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("begin"); }
        void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
            calls.push_back(decelerate ? "end decelerating" : "end");
        }
        void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("settled"); }
    };
    auto delegate = std::make_shared<Delegate>();
    // Three pages of 375 points each, so the offset can only settle at 0, 375 or 750.
    auto pages = std::make_shared<ScrollView>(Rect{0, 0, 375, 200});
    pages->setContentSize({375 * 3, 200});
    pages->setPagingEnabled(true);
    pages->setDelegate(delegate);
    area->addSubview(pages);
    auto button = std::make_shared<Button>(Rect{375 + 100, 50, 100, 100});  // on the second page
    int presses = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++presses; });
    pages->addSubview(button);

    ASSERT_TRUE(test::drag({{300, 100}, {250, 100}, {200, 100}}));  // 100 points: past a quarter page
    // A quarter of 375 is 93.75, so the 100-point drag moves on one page, to offset 375. The
    // delegate hears that dragging ended with deceleration to follow, then the settling.
    EXPECT_EQ(pages->contentOffset(), (Point{375, 0}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "end decelerating", "settled"}));
    // At offset 375 the button's content x of 475 lies at 100 on screen, inside the visible page.
    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(presses, 1);

    ASSERT_TRUE(test::drag({{100, 100}, {150, 100}, {160, 100}}));  // 60 points back: stays
    EXPECT_EQ(pages->contentOffset(), (Point{375, 0}));
    ASSERT_TRUE(test::drag({{300, 100}, {0, 100}, {-600, 100}}));  // far past the end: the last page
    // The 900-point drag would pass the content's end; the offset stops at 1125 − 375 = 750.
    // Dragging across the button does not press it.
    EXPECT_EQ(pages->contentOffset(), (Point{750, 0}));
    EXPECT_EQ(presses, 1);
}

TEST_F(GestureTest, ASwipeInsideAScrollViewThatCannotScrollItsWayWins) {
    // A strip that never scrolls (its content is its own size) with a page that turns by horizontal swipes.
    auto strip = std::make_shared<ScrollView>(Rect{0, 100, 375, 88});
    strip->setContentSize({375, 88});
    auto page = std::make_shared<View>(Rect{0, 0, 375, 88});
    strip->addSubview(page);
    area->addSubview(strip);
    int lefts = 0, rights = 0, drags = 0;
    auto left = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++lefts; });
    left->direction = SwipeGestureRecognizer::Left;
    auto right = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++rights; });
    page->addGestureRecognizer(left);
    page->addGestureRecognizer(right);
    // drags counts only Began states of the strip's own pan, so it measures how many drags the
    // strip claimed.
    strip->panGestureRecognizer()->addAction([&](GestureRecognizer& r) { drags += r.state() == State::Began; });

    // Points 0.02 s apart move 180 points left within the strip's y range of 100 to 188, making a
    // fast leftward swipe on the page. The strip, whose content matches its width, does not start
    // its pan.
    ASSERT_TRUE(test::drag({{300, 140}, {280, 141}, {200, 142}, {120, 142}}, 0.02));
    EXPECT_EQ(lefts, 1);
    ASSERT_TRUE(test::drag({{100, 140}, {120, 140}, {200, 140}, {280, 141}}, 0.02));
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(drags, 0);

    // A vertical movement is not a swipe of the page: the strip may take it.
    ASSERT_TRUE(test::drag({{150, 110}, {150, 130}, {150, 170}}, 0.02));
    EXPECT_EQ(drags, 1);

    // Wider content scrolls that way: the strip's drag comes first again.
    strip->setContentSize({3 * 375, 88});
    ASSERT_TRUE(test::drag({{300, 140}, {280, 141}, {200, 142}, {120, 142}}, 0.02));
    // Now the strip's pan begins, and the left swipe count stays at one.
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(lefts, 1);
}

TEST_F(GestureTest, APanThatAsksForSidewaysMovementLeavesAVerticalDragToTheListInside) {
    // A menu that a sideways pan moves, holding a list taller than itself.
    struct Rows : TableViewDataSource {
        long tableViewNumberOfRowsInSection(TableView&, long) override { return 30; }
        std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return std::make_shared<TableViewCell>();
        }
    };
    auto rows = std::make_shared<Rows>();
    auto list = std::make_shared<TableView>(Rect{0, 100, 300, 400});
    list->setDataSource(rows);
    area->addSubview(list);
    // Laying out first lets the table load its 30 rows before any drag.
    app.layoutIfNeeded();
    std::vector<State> pans;
    // The pan goes on area, behind the list, so the list and the pan compete for the same touches.
    auto pan = watch<PanGestureRecognizer>(pans);

    struct Case {
        PanGestureRecognizer::Axis axis;
        std::vector<Point> drag;
        bool panned;        // the menu's pan said anything at all
        double listOffset;  // where the list stands after the drag
    };
    const std::vector<Case> cases = {
        // An upward drag: the sideways pan fails at once, the list scrolls by the drag.
        {PanGestureRecognizer::Axis::Horizontal, {{150, 400}, {150, 380}, {150, 300}, {150, 250}}, false, 150},
        // Sideways: the menu's pan, and the list stays.
        {PanGestureRecognizer::Axis::Horizontal, {{150, 400}, {170, 402}, {250, 405}}, true, 0},
    };
    // Each case starts from an unscrolled list and empty states; the axis is printed on failure.
    // In the first case the upward drag from 400 to 250 moves the list by 150.
    for (const auto& c : cases) {
        list->setContentOffset({0, 0});
        pans.clear();
        pan->axis = c.axis;
        ASSERT_TRUE(test::drag(c.drag));
        EXPECT_EQ(!pans.empty(), c.panned) << static_cast<int>(c.axis);
        EXPECT_EQ(list->contentOffset().y, c.listOffset) << static_cast<int>(c.axis);
    }
}

TEST_F(GestureTest, SwitchesAndSlidersReportValueChanges) {
    auto toggle = std::make_shared<Switch>(Rect{10, 10, 0, 0});
    auto slider = std::make_shared<Slider>(Rect{10, 100, 200, 30});
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    area->addSubview(toggle);
    area->addSubview(slider);
    std::vector<std::string> events;
    toggle->addAction(ControlEvent::ValueChanged, [&](Control& c) {
        events.push_back(static_cast<Switch&>(c).isOn() ? "on" : "off");
    });
    toggle->addAction(ControlEvent::TouchUpInside, [&](Control&) { events.push_back("tap"); });
    slider->addAction(ControlEvent::ValueChanged, [&](Control& c) {
        events.push_back("value " + formatNumber(static_cast<Slider&>(c).value()));
    });
    // The switch keeps a size of 51 by 31 even though it was given a zero size.
    EXPECT_EQ(toggle->frame().size, (Size{51, 31}));
    // A tap turns it on. Its ValueChanged action runs before TouchUpInside, hence "on" before
    // "tap".
    ASSERT_TRUE(test::tap(toggle));
    // Setting the value from code adds nothing to events, as the expected list shows.
    toggle->setOn(false);
    // The slider spans x 10 to 210 for values 0 to 100. So x 60 gives (60 − 10) / 200 × 100 = 25,
    // x 110 gives 50, and x 400 lies past the end and gives the maximum, 100. The first value
    // comes from the touch down itself.
    ASSERT_TRUE(test::drag({{60, 115}, {110, 115}, {400, 115}}));
    EXPECT_EQ(events, (std::vector<std::string>{"on", "tap", "value 25", "value 50", "value 100"}));
    // A value below the minimum is clamped to it.
    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0);
}

}  // namespace
}  // namespace mulan::ui
