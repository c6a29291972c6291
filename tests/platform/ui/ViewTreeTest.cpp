/*
 * Exercises the view tree: ordering and moving subviews between parents, what a child keeps when
 * its parent dies, tag lookup, point conversion through frames and bounds origins, layout passes,
 * block animations, named layer animations and associated objects. Each test builds its own views.
 * The fixture only supplies an AppHarness, whose clock and run loop are what `advance`, `now` and
 * `runUntilIdle` drive.
 */
#include <gtest/gtest.h>

#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace mulan::ui {
namespace {

class ViewTreeTest : public ::testing::Test {
protected:
    test::AppHarness harness;
};

TEST_F(ViewTreeTest, SubviewsMoveBetweenParentsAndKeepTheirOrder) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto x = std::make_shared<View>();
    auto y = std::make_shared<View>();
    auto z = std::make_shared<View>();
    a->addSubview(x);
    a->addSubview(y);
    // Index 0 puts z before the two added views, giving z, x, y.
    a->insertSubview(z, 0);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{z, x, y}));
    // Bringing z to the front moves it to the end, giving x, y, z; sending y to the back then
    // gives y, x, z.
    a->bringSubviewToFront(*z);
    a->sendSubviewToBack(*y);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{y, x, z}));
    // y is already a subview, so it is moved to just after x rather than added a second time.
    a->insertSubviewAbove(y, *x);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{x, y, z}));

    // A view has one superview, so adding x to b also removes it from a, leaving a with y and z.
    b->addSubview(x);  // taken from a
    EXPECT_EQ(x->superview(), b.get());
    EXPECT_EQ(a->subviews().size(), 2u);
    y->removeFromSuperview();
    EXPECT_EQ(y->superview(), nullptr);
    EXPECT_TRUE(x->isDescendantOf(*b));
    EXPECT_FALSE(x->isDescendantOf(*a));
}

TEST_F(ViewTreeTest, ASubviewOutlivingItsParentForgetsIt) {
    auto child = std::make_shared<View>();
    {
        auto parent = std::make_shared<View>();
        parent->addSubview(child);
    }
    // `superview()` returns a raw pointer, so the child must drop it when the parent is destroyed
    // rather than keep pointing at freed memory.
    EXPECT_EQ(child->superview(), nullptr);
}

TEST_F(ViewTreeTest, FindsTaggedViewsFrontFirstAndTheViewItself) {
    auto root = std::make_shared<View>();
    auto back = std::make_shared<View>();
    auto front = std::make_shared<View>();
    auto deep = std::make_shared<View>();
    back->setTag(7);
    front->setTag(7);
    deep->setTag(9);
    root->addSubview(back);
    root->addSubview(front);
    back->addSubview(deep);
    // Both back and front carry tag 7, and front is added later, so later subviews are searched
    // first; deep is found two levels down.
    EXPECT_EQ(root->viewWithTag(7), front);
    EXPECT_EQ(root->viewWithTag(9), deep);
    // root was never tagged, yet it matches tag 0, so the view itself is checked and its tag
    // starts at 0.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(3), nullptr);
}

TEST_F(ViewTreeTest, ConvertsPointsThroughFramesAndScrollOffsets) {
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    auto outer = std::make_shared<View>(Rect{10, 20, 300, 400});
    auto inner = std::make_shared<View>(Rect{5, 5, 100, 100});
    window->addSubview(outer);
    outer->addSubview(inner);
    // Each step adds a frame origin: (1, 2) plus inner's (5, 5) is (6, 7), plus outer's (10, 20)
    // is (16, 27).
    EXPECT_EQ(inner->convertPointTo({1, 2}, nullptr), (Point{16, 27}));
    EXPECT_EQ(inner->convertPointFrom({16, 27}, nullptr), (Point{1, 2}));
    // Converting into inner subtracts inner's origin, so inner's origin (5, 5) becomes (0, 0).
    EXPECT_EQ(outer->convertPointTo({5, 5}, inner.get()), (Point{0, 0}));

    outer->setBounds({0, 50, 300, 400});  // scrolled down by 50
    // A bounds origin of y 50 shifts subviews up: inner's (0, 0) is (5, -45) in outer, then (15,
    // -25) once outer's (10, 20) is added.
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{15, -25}));
    EXPECT_EQ(outer->frame(), (Rect{10, 20, 300, 400}));
}

class CountingView : public View {
public:
    using View::View;
    int passes = 0;
    // Counts each layout pass so tests can check that passes are not repeated.
    void layoutSubviews() override { ++passes; }
};

TEST_F(ViewTreeTest, LayoutRunsOncePerChangeOnTheRunLoopOrWhenAskedFor) {
    auto view = std::make_shared<CountingView>(Rect{0, 0, 10, 10});
    view->layoutIfNeeded();
    EXPECT_EQ(view->passes, 1);
    // Only a size change asks for layout, so this move adds no pass even after the run loop and
    // `layoutIfNeeded`.
    view->setFrame({5, 5, 10, 10});  // moved, same size: no layout
    harness.runLoop().runUntilIdle();
    view->layoutIfNeeded();
    EXPECT_EQ(view->passes, 1);

    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    window->addSubview(view);
    view->setFrame({0, 0, 20, 20});
    view->setNeedsLayout();
    harness.runLoop().runUntilIdle();
    // The size change and the explicit request come before the loop runs, and they produce a
    // single pass between them.
    EXPECT_EQ(view->passes, 2);
}

TEST_F(ViewTreeTest, AnimationsSetTheFinalStateAtOnceAndCompleteOnTheClock) {
    auto view = std::make_shared<View>();
    std::vector<double> completions;
    animate(0.3, [&] { view->setAlpha(0); }, [&](bool finished) {
        EXPECT_TRUE(finished);
        completions.push_back(harness.now());
    });
    // The second delay is 0.2 and the duration 0.5, so its completion falls at 0.7 s.
    animate(0.2, 0.5, [&] { view->setFrame({1, 2, 3, 4}); }, [&](bool) { completions.push_back(harness.now()); });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->frame(), (Rect{1, 2, 3, 4}));
    const double start = harness.now();
    // 0.29 s stops just short of the first completion at 0.3 s.
    harness.advance(0.29);
    EXPECT_TRUE(completions.empty());
    harness.advance(1);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_NEAR(completions[0] - start, 0.3, 1e-6);
    EXPECT_NEAR(completions[1] - start, 0.7, 1e-6);
}

TEST_F(ViewTreeTest, LayerAnimationsRunForTheirDuration) {
    auto view = std::make_shared<View>();
    view->addAnimation("TextFieldShake", 0.5);
    harness.advance(0.4);
    EXPECT_TRUE(view->hasAnimation("TextFieldShake"));
    // Adding the same name again restarts its 0.5 s clock, so it is still present at 0.8 s and
    // gone by 1.0 s.
    view->addAnimation("TextFieldShake", 0.5);  // restarted
    harness.advance(0.4);
    EXPECT_TRUE(view->hasAnimation("TextFieldShake"));
    harness.advance(0.2);
    EXPECT_FALSE(view->hasAnimation("TextFieldShake"));
    EXPECT_FALSE(view->hasAnimation("other"));
}

TEST_F(ViewTreeTest, AssociatedValuesLiveAsLongAsTheView) {
    // Only the key's address is used as the identity, never its value.
    static const char key = 0;
    auto value = std::make_shared<int>(42);
    std::weak_ptr<int> weak = value;
    {
        auto view = std::make_shared<View>();
        view->setAssociatedObject(&key, std::move(value));
        EXPECT_EQ(*std::static_pointer_cast<int>(view->associatedObject(&key)), 42);
    }
    // The view held the only remaining reference, so destroying the view frees the value.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace mulan::ui
