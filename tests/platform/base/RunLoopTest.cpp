/*
 * Drives the harness run loop. With the virtual clock, advance() moves time and fires whatever
 * timers come due. The tests cover one-shot and repeating timers, early firing and cancelling,
 * tasks posted from inside a task or from another thread, waitFor on the real clock, and timers
 * that pause while tracking.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

using test::AppHarness;

TEST(RunLoopTest, TimersRunInDueOrderWithTheClockAtTheirDueTime) {
    AppHarness app;
    std::vector<std::pair<std::string, double>> fired;
    const double start = app.now();
    // record captures the name by value and everything else by reference, and stamps the elapsed
    // virtual time at the moment the timer fires.
    auto record = [&](std::string name) { return [&, name] { fired.emplace_back(name, app.now() - start); }; };
    app.runLoop().after(2.0, record("b"));
    app.runLoop().after(0.5, record("a"));
    app.runLoop().after(2.0, record("c"));  // same due time: scheduling order
    app.runLoop().after(5.0, record("late"));

    // Advancing 3 s fires a at 0.5 s, then b and c at 2 s; "late", due at 5 s, stays pending.
    app.advance(3.0);

    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("a"), 0.5));
    EXPECT_EQ(fired[1], std::make_pair(std::string("b"), 2.0));
    EXPECT_EQ(fired[2], std::make_pair(std::string("c"), 2.0));
    EXPECT_DOUBLE_EQ(app.now() - start, 3.0);
}

TEST(RunLoopTest, RepeatingTimerCancelAndFireNow) {
    AppHarness app;
    int ticks = 0;
    Timer timer = app.runLoop().every(1.0, [&] { ++ticks; });
    app.advance(3.5);
    // At a 1 s period, 3.5 s gives fires at 1, 2 and 3 s.
    EXPECT_EQ(ticks, 3);

    timer.fire();  // fire-now keeps the schedule
    EXPECT_EQ(ticks, 4);
    app.advance(0.5);
    // The early fire at 3.5 s did not move the schedule, so the tick due at 4 s still comes after
    // another 0.5 s.
    EXPECT_EQ(ticks, 5);

    timer.cancel();
    app.advance(10);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(timer.isValid());
}

TEST(RunLoopTest, TimerCancelledFromItsOwnTaskAndOneShotFireIsUsedUp) {
    AppHarness app;
    int ticks = 0;
    Timer timer;
    timer = app.runLoop().every(1.0, [&] {
        // The timer cancels itself inside its second tick; the remaining 3 s of the 5 s advance
        // bring no more ticks.
        if (++ticks == 2) timer.cancel();
    });
    app.advance(5);
    EXPECT_EQ(ticks, 2);

    int once = 0;
    Timer shot = app.runLoop().after(1.0, [&] { ++once; });
    // Firing a one-shot early uses it up, so its scheduled run at 1 s never comes and once stays
    // 1.
    shot.fire();
    app.advance(2);
    EXPECT_EQ(once, 1);
}

TEST(RunLoopTest, PostedTasksRunLaterInOrderAndWaitForTakesWorkFromOtherThreads) {
    AppHarness app;
    std::vector<int> order;
    app.runLoop().post([&] { order.push_back(1); });
    app.runLoop().post([&] {
        order.push_back(2);
        // A task posted from inside a running task still runs in the same runUntilIdle, after
        // those queued before it.
        app.runLoop().post([&] { order.push_back(3); });
    });
    EXPECT_TRUE(order.empty());
    app.runLoop().runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    bool arrived = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The worker posts from its own thread after 20 ms; waitFor has to keep running the loop
        // until the task arrives or 5 s pass.
        RunLoop* loop = &app.runLoop();
        loop->post([&] { arrived = true; });
    });
    EXPECT_TRUE(app.waitFor([&] { return arrived; }, 5));
    worker.join();
    // When the predicate never holds, waitFor gives false once its 0.05 s limit is up.
    EXPECT_FALSE(app.waitFor([] { return false; }, 0.05));
}

TEST(RunLoopTest, SystemClockTimersFireWhileWaiting) {
    // With the real system clock, waitFor's waiting itself lets the 0.02 s timer come due.
    AppHarness app(AppHarness::Options{.virtualClock = false});
    bool fired = false;
    app.runLoop().after(0.02, [&] { fired = true; });
    EXPECT_TRUE(app.waitFor([&] { return fired; }, 5));
}

TEST(RunLoopTest, DefaultModeTimersWaitWhileTrackingAndCommonOnesRun) {
    AppHarness app;
    int defaultFires = 0, commonFires = 0;
    auto waiting = app.runLoop().every(3.0, [&] { ++defaultFires; }, RunLoop::TimerMode::Default);
    auto rolling = app.runLoop().every(3.0, [&] { ++commonFires; }, RunLoop::TimerMode::Common);

    auto drag = app.runLoop().beginTracking();
    EXPECT_TRUE(app.runLoop().isTracking());
    // While tracking for 7 s, the common timer fires at 3 s and 6 s; the default one fires at
    // neither.
    app.advance(7.0);
    EXPECT_EQ(defaultFires, 0);
    EXPECT_EQ(commonFires, 2);

    // The waiting timer fires once when the drag ends, then keeps its period from there.
    drag.reset();
    EXPECT_FALSE(app.runLoop().isTracking());
    app.advance(0.0);
    // The missed due times at 3 s and 6 s collapse into this single fire at the drag's end, not
    // two.
    EXPECT_EQ(defaultFires, 1);
    app.advance(2.0);  // t = 9: both are due
    EXPECT_EQ(defaultFires, 2);
    EXPECT_EQ(commonFires, 3);
    waiting.cancel();
    rolling.cancel();
}

}  // namespace
}  // namespace mulan::platform
