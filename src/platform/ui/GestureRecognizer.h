#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace mulan::ui {

// A gesture recogniser watches the touches that reach its view (or a view inside it) and tells its actions when it
// recognises its gesture. A discrete gesture (tap, swipe) goes from Possible straight to Ended; a continuous one
// (pan, long press) goes Began, Changed…, Ended. When one recogniser claims a touch, the other recognisers of that
// touch fail, and the touched view gets touchesCancelled when cancelsTouchesInView is on (the default).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    virtual std::string className() const = 0;

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    void removeAllActions() { actions_.clear(); }

    View* view() const { return view_; }
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Asked before the gesture begins (or is recognised); false makes it fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;

    // Where the touch is (or last was), in a view's coordinates (window coordinates for null).
    Point locationInView(const View* view) const { return touch_.locationIn(view); }
    // Where the touch began, in window coordinates.
    Point startLocation() const { return start_; }

    // Delivery from the application; not for screens.
    void deliver(const Touch& touch);
    bool claims() const { return state_ == State::Began || state_ == State::Changed || state_ == State::Ended; }
    void fail();
    // A tap on a control is the control's: a recogniser that yields does not see touches that start on a control
    // inside its view.
    virtual bool yieldsToControls() const { return false; }
    // The other recognisers that receive the same touch, set by the application when the touch starts.
    void setCompetitors(std::vector<std::weak_ptr<GestureRecognizer>> competitors) {
        competitors_ = std::move(competitors);
    }
    // Whether this recogniser, about to begin, leaves the touch to `other`, which may still recognise it.
    virtual bool defersTo(const GestureRecognizer& other) const {
        (void)other;
        return false;
    }

protected:
    virtual void began(const Touch&) {}
    virtual void moved(const Touch&) {}
    virtual void ended(const Touch&) {}
    virtual void cancelled(const Touch&);
    // Back to Possible before a new touch.
    virtual void reset() {}
    // Moves to a state, asking shouldBegin first when leaving Possible, and tells the actions.
    void setState(State state);
    const Touch& touch() const { return touch_; }
    double startTime() const { return startTime_; }
    // Whether a competitor that is still possible is one this recogniser defers to.
    bool deferring() const;

private:
    friend class View;
    View* view_ = nullptr;
    std::vector<Action> actions_;
    std::vector<std::weak_ptr<GestureRecognizer>> competitors_;
    State state_ = State::Possible;
    Touch touch_;
    Point start_;
    double startTime_ = 0;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

// One or more taps in place (each touch moving less than 10 points, the taps less than 0.35 s apart).
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "TapGestureRecognizer"; }
    int numberOfTapsRequired = 1;
    bool yieldsToControls() const override { return true; }

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;

private:
    int taps_ = 0;
    double lastTapEnd_ = -1;
};

// A drag: begins once the touch has moved 10 points, changes with every move, ends when the finger lifts. A pan
// that asks for one direction of movement fails when those first 10 points go more the other way, and leaves the
// drag to another recogniser (a list inside a sideways menu scrolls on a vertical drag).
class PanGestureRecognizer : public GestureRecognizer {
public:
    enum class Axis { Any, Horizontal, Vertical };
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "PanGestureRecognizer"; }
    Axis axis = Axis::Any;
    // The movement since the gesture began (or since the last setTranslation), in window points.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second of the last move (0 when no time passed between the last two moves).
    Point velocityInView(const View* view) const;

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    virtual bool mayBegin() const { return true; }

private:
    Point origin_;
    Point velocity_;
    double touchTime_ = 0;
};

// A pan that only begins when the touch started within 20 points of the window's chosen edge.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    enum class Edge { Left, Right };
    using PanGestureRecognizer::PanGestureRecognizer;
    std::string className() const override { return "ScreenEdgePanGestureRecognizer"; }
    Edge edges = Edge::Left;

protected:
    bool mayBegin() const override;
};

// A quick straight movement of at least 50 points in the direction, less than 50 points across it.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "SwipeGestureRecognizer"; }
    int direction = Right;
    bool isHorizontal() const { return (direction & (Right | Left)) != 0; }
    bool isVertical() const { return (direction & (Up | Down)) != 0; }

protected:
    void ended(const Touch& touch) override;
};

// A press held for minimumPressDuration without moving more than allowableMovement; begins when the time is up
// (on the run loop), ends when the finger lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    std::string className() const override { return "LongPressGestureRecognizer"; }
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    void cancelled(const Touch& touch) override;
    void reset() override;

private:
    platform::Timer timer_;
};

}  // namespace mulan::ui
