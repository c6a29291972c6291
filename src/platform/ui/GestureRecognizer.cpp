/*
 * Runs the gesture state machine. deliver hands each touch phase to a subclass hook, dropping
 * moves and lifts once the recogniser has finished. The hooks move the state through setState,
 * which asks shouldBegin and tells the actions, or through fail. A tap counts lifts within time
 * and distance limits. A pan tracks translation and velocity, and it may fail in favour of a
 * competitor. An edge pan also limits where the touch may start. A swipe judges the whole movement
 * at the lift. A long press begins from a run-loop timer.
 */
#include "platform/ui/GestureRecognizer.h"

#include <cmath>

#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void GestureRecognizer::deliver(const Touch& touch) {
    switch (touch.phase) {
        // A new touch restarts the recogniser from any state: it goes back to Possible and reset
        // runs before the subclass's began sees the touch.
        case Touch::Phase::Began:
            state_ = State::Possible;
            reset();
            touch_ = touch;
            start_ = touch.location;
            startTime_ = touch.timestamp;
            began(touch);
            break;
        case Touch::Phase::Moved:
            // Moves and lifts that arrive after failure, cancellation or the end are dropped, so a
            // finished recogniser stays finished until the next touch begins.
            if (state_ == State::Failed || state_ == State::Cancelled || state_ == State::Ended) return;
            touch_ = touch;
            moved(touch);
            break;
        case Touch::Phase::Ended:
            if (state_ == State::Failed || state_ == State::Cancelled || state_ == State::Ended) return;
            touch_ = touch;
            ended(touch);
            break;
        case Touch::Phase::Cancelled:
            // A cancellation is passed on even after the gesture has finished.
            touch_ = touch;
            cancelled(touch);
            break;
    }
}

void GestureRecognizer::fail() {
    // Only a recogniser that is still Possible can fail; once begun, fail does nothing.
    if (state_ == State::Possible) state_ = State::Failed;
}

void GestureRecognizer::cancelled(const Touch&) {
    // A gesture in progress is cancelled and its actions hear of it; one not yet recognised fails
    // without telling them.
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else {
        fail();
    }
}

void GestureRecognizer::setState(State state) {
    // shouldBegin is asked only when leaving Possible for Began or Ended. A false answer fails the
    // gesture without telling the actions; an unset shouldBegin lets it go ahead.
    if (state_ == State::Possible && (state == State::Began || state == State::Ended) && shouldBegin &&
        !shouldBegin(*this)) {
        state_ = State::Failed;
        return;
    }
    state_ = state;
    // Possible and Failed are never reported to actions.
    if (state == State::Possible || state == State::Failed) return;
    // shared_from_this needs the recogniser to be owned by a shared_ptr. The actions are run from
    // a copy, so an action that adds or clears actions cannot disturb the loop.
    auto keep = shared_from_this();  // an action may remove the recogniser from its view
    auto actions = actions_;
    for (auto& action : actions) {
        if (action) action(*this);
    }
}

void TapGestureRecognizer::began(const Touch& touch) {
    // With the last tap ending at 1.0 s, a touch beginning at 1.3 s continues the count and one at
    // 1.4 s starts it over; a negative lastTapEnd_ means no tap yet.
    if (lastTapEnd_ < 0 || touch.timestamp - lastTapEnd_ > 0.35) taps_ = 0;
}

void TapGestureRecognizer::moved(const Touch& touch) {
    if (distance(touch.location, startLocation()) > 10) {
        taps_ = 0;
        fail();
    }
}

void TapGestureRecognizer::ended(const Touch& touch) {
    // Every lift counts. With two taps required, the first lift only records its time and leaves
    // the state Possible; the second, begun within 0.35 s, ends the gesture.
    ++taps_;
    lastTapEnd_ = touch.timestamp;
    if (taps_ >= numberOfTapsRequired) {
        taps_ = 0;
        setState(State::Ended);
    }
}

Point PanGestureRecognizer::translationInView(const View*) const { return touch().location - origin_; }

// The origin is moved so that the current translation reads as the one given: at location (50,
// 20), setTranslation((0, 0)) puts the origin at (50, 20).
void PanGestureRecognizer::setTranslation(Point translation, const View*) {
    origin_ = touch().location - translation;
}

Point PanGestureRecognizer::velocityInView(const View*) const { return velocity_; }

bool GestureRecognizer::deferring() const {
    for (const auto& weak : competitors_) {
        auto other = weak.lock();
        // Expired competitors and this recogniser itself are skipped; only a competitor still
        // Possible that defersTo accepts holds the pan back.
        if (other && other.get() != this && other->state() == State::Possible && defersTo(*other)) return true;
    }
    return false;
}

void PanGestureRecognizer::began(const Touch& touch) {
    origin_ = touch.location;
    velocity_ = {};
    touchTime_ = touch.timestamp;
}

void PanGestureRecognizer::moved(const Touch& touch) {
    const double dt = touch.timestamp - touchTime_;
    // The velocity comes from the last step alone: 6 points in x over 0.02 s gives 300 points per
    // second. A zero or negative gap gives zero.
    velocity_ = dt > 0 ? Point{(touch.location.x - touch.previousLocation.x) / dt,
                               (touch.location.y - touch.previousLocation.y) / dt}
                       : Point{};
    touchTime_ = touch.timestamp;
    if (state() == State::Possible) {
        if (distance(touch.location, startLocation()) < 10) return;
        const Point moved = touch.location - startLocation();
        // For a horizontal pan, a movement of (4, 9) is across because 9 exceeds 4; equal
        // components are not across.
        const bool across = (axis == Axis::Horizontal && std::abs(moved.y) > std::abs(moved.x)) ||
                            (axis == Axis::Vertical && std::abs(moved.x) > std::abs(moved.y));
        if (across || !mayBegin() || deferring()) {
            fail();
            return;
        }
        setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::ended(const Touch&) {
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else {
        fail();
    }
}

bool ScreenEdgePanGestureRecognizer::mayBegin() const {
    const Window* window = view() != nullptr ? view()->window() : nullptr;
    // Without a view or a window the width is 0, so a right-edge pan may begin wherever the start
    // x is at least -20.
    const double width = window != nullptr ? window->bounds().width() : 0;
    // In a window 375 points wide, a right-edge pan needs a start x of at least 355.
    return edges == Edge::Left ? startLocation().x <= 20 : startLocation().x >= width - 20;
}

void SwipeGestureRecognizer::ended(const Touch& touch) {
    const Point d = touch.location - startLocation();
    // A movement of (60, 30) is horizontal but not vertical, so it matches Right. A movement of
    // (60, 60) is neither, and it fails whatever the direction.
    const bool horizontal = std::abs(d.y) < 50;
    const bool vertical = std::abs(d.x) < 50;
    const bool matched = ((direction & Right) && horizontal && d.x >= 50) ||
                         ((direction & Left) && horizontal && d.x <= -50) ||
                         ((direction & Down) && vertical && d.y >= 50) || ((direction & Up) && vertical && d.y <= -50);
    if (matched) {
        setState(State::Ended);
    } else {
        fail();
    }
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() { timer_.cancel(); }

void LongPressGestureRecognizer::began(const Touch&) {
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // The weak pointer lets a late timer find the recogniser gone; the state check ignores a timer
    // that fires after the press failed.
    timer_ = platform::RunLoop::main().after(minimumPressDuration, [this, weak] {
        if (auto self = weak.lock(); self && state() == State::Possible) setState(State::Began);
    });
}

void LongPressGestureRecognizer::moved(const Touch& touch) {
    if (state() == State::Possible) {
        // Too much movement before the timer fires fails the press. After it has begun, every move
        // is reported as Changed.
        if (distance(touch.location, startLocation()) > allowableMovement) {
            timer_.cancel();
            fail();
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::ended(const Touch&) {
    // A lift before the timer fires fails the press instead of ending it.
    timer_.cancel();
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else {
        fail();
    }
}

void LongPressGestureRecognizer::cancelled(const Touch& touch) {
    timer_.cancel();
    GestureRecognizer::cancelled(touch);
}

// reset runs at each new touch, so a timer left by an earlier press cannot begin this one.
void LongPressGestureRecognizer::reset() { timer_.cancel(); }

}  // namespace mulan::ui
