#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mulan::platform {
struct Notification;
}  // namespace mulan::platform

namespace mulan {

// A screen's own view (or a panel) on which a touch that no control takes ends editing: the keyboard goes away
// when the user touches the background, or a label, a picture or a plain panel on it, which hand the touch up to
// here. What keeps its own touches (a control, a list or other scroll view) does not.
class EndEditingBackground : public ui::View {
public:
    using ui::View::View;
    // A view of the screen's size with the given colour, for a screen's loadView.
    static std::shared_ptr<EndEditingBackground> screenSized(const ui::Color& background);
    std::string className() const override { return "EndEditingBackground"; }
    void touchesBegan(const ui::Touch&) override { endEditing(true); }
};

// What the keyboard's notifications carry: its height in points and its animation time in seconds.
struct KeyboardNews {
    double height = 0;
    double duration = 0;
    static KeyboardNews of(const platform::Notification& news);
};

// Observes the keyboard's will-show and will-hide notifications for `owner` (bound weakly) until the owner goes
// away or removes itself as an observer.
void observeKeyboard(const std::shared_ptr<const void>& owner, std::function<void(const KeyboardNews&)> willShow,
                     std::function<void(const KeyboardNews&)> willHide);
void stopObservingKeyboard(const std::shared_ptr<const void>& owner);

// Moves a view up by a fixed distance while a field low on a short screen is being edited, where the keyboard
// would cover it, and back down once editing has ended for good (not when another field takes the keyboard over
// at once). The view's own frame moves; its owner calls the two field events.
class KeyboardLift {
public:
    // Screens higher than `shortScreen` points never move.
    KeyboardLift(double distance, double shortScreen);

    // A field of `view` began editing; `low` says whether the keyboard would cover it.
    void fieldBegan(const std::shared_ptr<ui::View>& view, bool low);
    // A field of `view` ended editing.
    void fieldEnded(const std::shared_ptr<ui::View>& view);
    bool isLifted() const { return state_->lifted; }

private:
    struct State {
        double distance = 0;
        double shortScreen = 0;
        bool lifted = false;
    };
    static void move(ui::View& view, double dy);
    std::shared_ptr<State> state_;
};

}  // namespace mulan
