#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Clock.h"

namespace mulan::platform {

using Task = std::function<void()>;

class RunLoop;

// A scheduled timer. Copies share one timer; a default-constructed handle refers to none.
class Timer {
public:
    Timer() = default;
    // Stops the timer; its task will not run again. Safe to call more than once or from inside the task.
    void cancel();
    // Runs the task now. A repeating timer keeps its schedule; a one-shot timer is used up.
    void fire();
    bool isValid() const;

private:
    friend class RunLoop;
    struct State;
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// The main run loop. Posted tasks run in order on the loop's thread; timers run when the clock reaches them.
// post() may be called from any thread; everything else belongs to the loop's thread.
class RunLoop {
public:
    explicit RunLoop(Clock& clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The run loop of the installed platform services.
    static RunLoop& main();

    const Clock& clock() const { return clock_; }
    double now() const { return clock_.now(); }

    // The modes a repeating timer runs in. The loop is in its tracking mode while the user drags a scroll view:
    // a timer scheduled for the default mode only waits then, and fires once when the drag ends if it came due.
    enum class TimerMode { Default, Common };

    void post(Task task);
    Timer after(double seconds, Task task);
    // A repeating timer that runs in every mode.
    Timer every(double interval, Task task);
    Timer every(double interval, Task task, TimerMode mode);

    // Enters the tracking mode until the returned token is dropped (by every holder of one).
    std::shared_ptr<void> beginTracking();
    bool isTracking() const;

    // Runs posted tasks and due timers until none is left; returns how many ran. Never waits.
    std::size_t runUntilIdle();
    // Virtual clock only: moves time forward by `seconds`, running due timers in time order with the clock set to
    // each one's due time, then leaves the clock at the end of the span.
    void advance(double seconds);
    // Runs the loop until `done` holds or `realTimeoutSeconds` of real time passed, waiting for work posted from
    // other threads (network answers, image loads). Timers fire only as the clock reaches them.
    bool waitFor(const std::function<bool()>& done, double realTimeoutSeconds);
    // Runs until stop() is called: the shell's main loop.
    void run();
    void stop();

    // When the next timer is due, if any.
    std::optional<double> nextDue() const;

private:
    bool runOnePosted();
    bool runOneDueTimer(double until);
    Timer schedule(double delay, double interval, Task task, TimerMode mode = TimerMode::Common);
    // Under the lock: whether the timer may run in the loop's present mode.
    bool runnable(const Timer::State& timer) const;

    Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> posted_;
    std::vector<std::shared_ptr<Timer::State>> timers_;
    std::uint64_t sequence_ = 0;
    std::vector<std::weak_ptr<void>> trackers_;
    bool stopped_ = false;
};

}  // namespace mulan::platform
