/*
 * Runs posted tasks and timers on one thread against a Clock that may be real or virtual. post()
 * and schedule() append under the mutex and wake any waiter; runOnePosted and runOneDueTimer take
 * out one item under the lock and run it outside the lock, so a task may post or schedule more.
 * Timer handles share a State with the loop, and cancelling only marks it, to be erased on the
 * next timer pass. Each live tracking token holds back default-mode timers.
 */
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/Services.h"

namespace mulan::platform {

struct Timer::State {
    RunLoop* loop = nullptr;
    Task task;
    double due = 0;
    double interval = 0;  // 0: one-shot
    // Ordering stamp: of two timers due at the same time the lower stamp runs first, and a
    // repeating timer gets a fresh stamp after each fire.
    std::uint64_t sequence = 0;
    bool cancelled = false;
    bool defaultModeOnly = false;
};

void Timer::cancel() {
    if (state_) {
        state_->cancelled = true;
        // Dropping the task frees what it captured at once, even while handles to the state
        // remain.
        state_->task = nullptr;
    }
}

void Timer::fire() {
    if (!isValid()) return;
    auto state = state_;  // the task may drop the last outside handle
    Task task = state->task;
    // A one-shot timer is cancelled before its task runs, so the task sees it invalid and a second
    // fire() does nothing; a repeating timer's due time is left as it was.
    if (state->interval <= 0) cancel();
    task();
}

bool Timer::isValid() const { return state_ && !state_->cancelled; }

RunLoop::RunLoop(Clock& clock) : clock_(clock) {}

RunLoop::~RunLoop() {
    std::lock_guard lock(mutex_);
    for (auto& timer : timers_) {
        // Timer handles can outlive the loop through their shared state; marking the timers
        // cancelled makes those handles report invalid and never run.
        timer->cancelled = true;
        timer->task = nullptr;
    }
}

RunLoop& RunLoop::main() { return Services::current().runLoop(); }

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

Timer RunLoop::after(double seconds, Task task) { return schedule(seconds, 0, std::move(task)); }

Timer RunLoop::every(double interval, Task task) {
    // A non-positive interval comes due at once and then repeats every 0.001 seconds.
    return schedule(interval, interval > 0 ? interval : 0.001, std::move(task));
}

Timer RunLoop::every(double interval, Task task, TimerMode mode) {
    return schedule(interval, interval > 0 ? interval : 0.001, std::move(task), mode);
}

std::shared_ptr<void> RunLoop::beginTracking() {
    auto token = std::make_shared<int>(0);
    std::lock_guard lock(mutex_);
    trackers_.push_back(token);
    return token;
}

bool RunLoop::isTracking() const {
    std::lock_guard lock(mutex_);
    return std::any_of(trackers_.begin(), trackers_.end(), [](const auto& t) { return !t.expired(); });
}

bool RunLoop::runnable(const Timer::State& timer) const {
    if (timer.cancelled) return false;
    if (!timer.defaultModeOnly) return true;
    // trackers_ may still hold expired tokens here; they count as gone.
    return std::all_of(trackers_.begin(), trackers_.end(), [](const auto& t) { return t.expired(); });
}

Timer RunLoop::schedule(double delay, double interval, Task task, TimerMode mode) {
    auto state = std::make_shared<Timer::State>();
    state->loop = this;
    state->defaultModeOnly = mode == TimerMode::Default;
    state->task = std::move(task);
    state->due = clock_.now() + std::max(0.0, delay);
    state->interval = interval;
    {
        std::lock_guard lock(mutex_);
        state->sequence = ++sequence_;
        timers_.push_back(state);
    }
    wake_.notify_all();
    return Timer(state);
}

bool RunLoop::runOnePosted() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return false;
        task = std::move(posted_.front());
        posted_.pop_front();
    }
    if (task) task();
    return true;
}

bool RunLoop::runOneDueTimer(double until) {
    std::shared_ptr<Timer::State> next;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
        std::erase_if(trackers_, [](const auto& t) { return t.expired(); });
        for (const auto& timer : timers_) {
            if (timer->due > until || !runnable(*timer)) continue;
            if (!next || timer->due < next->due || (timer->due == next->due && timer->sequence < next->sequence)) {
                next = timer;
            }
        }
        if (!next) return false;
        if (next->interval > 0) {
            // Fires missed while the timer waited for its mode are dropped, not caught up.
            do {
                // Example: with interval 1 and due 5, a pass with until 7.5 runs the timer once
                // and moves its due time through 6 and 7 to 8.
                next->due += next->interval;
            } while (next->due <= until);
            next->sequence = ++sequence_;
        } else {
            next->cancelled = true;
        }
    }
    // Copied and run outside the lock, so the task may post, schedule or cancel, including its own
    // timer.
    Task task = next->task;
    if (next->interval <= 0) next->task = nullptr;
    if (task) task();
    return true;
}

std::size_t RunLoop::runUntilIdle() {
    std::size_t count = 0;
    for (;;) {
        // Posted tasks go first, and each pass runs a single item and starts over, so a task
        // posted by a timer runs before the next timer does.
        if (runOnePosted() || runOneDueTimer(clock_.now())) {
            ++count;
            continue;
        }
        return count;
    }
}

std::optional<double> RunLoop::nextDue() const {
    std::lock_guard lock(mutex_);
    std::optional<double> due;
    for (const auto& timer : timers_) {
        if (runnable(*timer) && (!due || timer->due < *due)) due = timer->due;
    }
    return due;
}

void RunLoop::advance(double seconds) {
    auto* clock = dynamic_cast<VirtualClock*>(&clock_);
    if (clock == nullptr) return;  // the system clock moves by itself
    auto& virtualClock = *clock;
    const double end = virtualClock.now() + std::max(0.0, seconds);
    for (;;) {
        while (runOnePosted()) {
        }
        auto due = nextDue();
        if (!due || *due > end) break;
        // The clock is set to each timer's due time before it runs, so its task reads that time
        // from now(); timers held back by tracking are absent from nextDue and wait past the span.
        if (*due > virtualClock.now()) virtualClock.set(*due);
        runOneDueTimer(virtualClock.now());
    }
    virtualClock.set(end);
    runUntilIdle();
}

bool RunLoop::waitFor(const std::function<bool()>& done, double realTimeoutSeconds) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realTimeoutSeconds));
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        auto wakeAt = deadline;
        // With a virtual clock only posted work or the deadline ends the wait; timers come due
        // there only through advance().
        if (!clock_.isVirtual()) {
            if (auto due = nextDue()) {
                auto untilTimer = duration_cast<steady_clock::duration>(duration<double>(std::max(0.0, *due - clock_.now())));
                wakeAt = std::min(wakeAt, steady_clock::now() + untilTimer);
            }
        }
        std::unique_lock lock(mutex_);
        // At the deadline, done() gets one last check after the final round of work.
        if (steady_clock::now() >= deadline) return done();
        wake_.wait_until(lock, wakeAt, [&] { return !posted_.empty(); });
    }
}

void RunLoop::run() {
    using namespace std::chrono;
    {
        std::lock_guard lock(mutex_);
        // stopped_ is reset on entry, so a stop() made before run() does not end it.
        stopped_ = false;
    }
    for (;;) {
        runUntilIdle();
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        auto wakeAt = steady_clock::now() + seconds(1);
        // nextDue takes the mutex itself and the mutex is not recursive, so the lock must be
        // released first.
        lock.unlock();
        if (auto due = nextDue()) {
            auto untilTimer = duration_cast<steady_clock::duration>(duration<double>(std::max(0.0, *due - clock_.now())));
            wakeAt = std::min(wakeAt, steady_clock::now() + untilTimer);
        }
        lock.lock();
        // Wakes at least once a second even with no timer pending, and at once on posted work or
        // stop().
        wake_.wait_until(lock, wakeAt, [&] { return !posted_.empty() || stopped_; });
        if (stopped_) return;
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

}  // namespace mulan::platform
