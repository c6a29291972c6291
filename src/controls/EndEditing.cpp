/*
 * Helpers for keyboard handling. KeyboardNews reads the keyboard's height and duration from a
 * notification's userInfo, falling back to defaults. observeKeyboard and stopObservingKeyboard add
 * and remove the two observers under one owner. KeyboardLift lifts a view once for a low field and
 * drops it only after a posted run-loop task finds no field editing. Its state sits in a shared
 * State so that the posted task can hold it weakly.
 */
#include "controls/EndEditing.h"

#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"

namespace mulan {

namespace {

constexpr double kLiftDuration = 0.25;

double newsNumber(const platform::Notification& news, const char* key, double fallback) {
    // A non-object userInfo, or a missing or non-numeric key, gives the fallback; a "height" sent
    // as text yields kKeyboardHeight.
    if (!news.userInfo.is_object()) return fallback;
    auto found = news.userInfo.find(key);
    return found != news.userInfo.end() && found->is_number() ? found->get<double>() : fallback;
}

}  // namespace

std::shared_ptr<EndEditingBackground> EndEditingBackground::screenSized(const ui::Color& background) {
    auto view = std::make_shared<EndEditingBackground>(ui::Application::shared().screenBounds());
    view->setBackgroundColor(background);
    return view;
}

KeyboardNews KeyboardNews::of(const platform::Notification& news) {
    return {newsNumber(news, "height", ui::kKeyboardHeight), newsNumber(news, "duration", 0)};
}

void observeKeyboard(const std::shared_ptr<const void>& owner, std::function<void(const KeyboardNews&)> willShow,
                     std::function<void(const KeyboardNews&)> willHide) {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(owner, ui::kKeyboardWillShowNotification,
                       [show = std::move(willShow)](const platform::Notification& news) {
                           show(KeyboardNews::of(news));
                       });
    center.addObserver(owner, ui::kKeyboardWillHideNotification,
                       [hide = std::move(willHide)](const platform::Notification& news) {
                           hide(KeyboardNews::of(news));
                       });
}

void stopObservingKeyboard(const std::shared_ptr<const void>& owner) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removes by the owner's address, the same object the observers were added under.
    center.removeObserver(owner.get(), ui::kKeyboardWillShowNotification);
    center.removeObserver(owner.get(), ui::kKeyboardWillHideNotification);
}

KeyboardLift::KeyboardLift(double distance, double shortScreen)
    : state_(std::make_shared<State>(State{distance, shortScreen, false})) {}

void KeyboardLift::move(ui::View& view, double dy) {
    const ui::Rect frame = view.frame();
    view.setFrame({frame.x(), frame.y() + dy, frame.width(), frame.height()});
}

void KeyboardLift::fieldBegan(const std::shared_ptr<ui::View>& view, bool low) {
    // The lifted flag stops a second field from lifting the view again; with shortScreen at 568, a
    // 667-point view never moves.
    if (!low || state_->lifted || view->bounds().height() > state_->shortScreen) return;
    state_->lifted = true;
    ui::animate(kLiftDuration, [view, distance = state_->distance] { move(*view, -distance); });
}

void KeyboardLift::fieldEnded(const std::shared_ptr<ui::View>& view) {
    if (!state_->lifted) return;
    // The keyboard hides unless another field takes it over right away: look once the editing change is over.
    platform::Services::current().runLoop().post(
        [state = std::weak_ptr<State>(state_), weakView = std::weak_ptr<ui::View>(view)] {
            auto lift = state.lock();
            auto moved = weakView.lock();
            // A first responder means another field took the keyboard, and a cleared flag means an
            // earlier post already dropped the view.
            if (!lift || !moved || !lift->lifted || ui::Application::shared().firstResponder()) return;
            lift->lifted = false;
            // Moves by +distance, which undoes the -distance applied in fieldBegan.
            ui::animate(kLiftDuration, [moved, distance = lift->distance] { move(*moved, distance); });
        });
}

}  // namespace mulan
