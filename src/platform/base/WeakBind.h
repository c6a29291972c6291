#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The one way a stored callback (a request completion, a timer, a notification observer, a button action) reaches
// the screen or view that set it up: bound weakly, so that a call after the object has gone is dropped.
//
//     request->setCompletion(bindWeak(*this, &MyScreen::didLoadCars));             // member function
//     button->addTarget(bindWeak(*this, [](MyScreen& screen, ui::Control&) {      // lambda, object first
//         screen.showMessage("…");
//     }));
//
// `fn` takes the object first, then the callback's arguments; one that takes the object alone ignores them
// (`bindWeak(*this, &MyScreen::refresh)` as a button action).
// The object must be owned by a shared pointer (a view, a screen, any enable_shared_from_this class); one that is
// not yet owned (inside its constructor) binds to nothing and every call is dropped. The bound callable returns
// nothing. A callback that must keep its object alive (the work has to finish after the screen is gone) captures a
// shared pointer instead, with a comment saying why.
namespace mulan::platform {

// A weak pointer to `object` typed as T, whatever base of it enables shared_from_this; empty while it is not owned.
template <class T>
std::weak_ptr<T> weakOf(T& object) {
    auto owner = object.weak_from_this().lock();
    if (!owner) return {};
    return std::shared_ptr<T>(owner, &object);  // shares the owner's count, points at T
}

namespace detail {
// `fn(object)`, the callback's arguments dropped. A function of its own so that the call depends on those
// arguments' types: clang checks a call that does not at once, even in the branch `if constexpr` discards.
template <class F, class T, class... Ignored>
void invokeWithObject(const F& fn, T& object, Ignored&&...) {
    (void)std::invoke(fn, object);
}
}  // namespace detail

template <class T, class F>
auto bindWeak(std::weak_ptr<T> object, F&& fn) {
    return [object = std::move(object), fn = std::forward<F>(fn)](auto&&... args) {
        auto self = object.lock();
        if (!self) return;
        if constexpr (std::is_invocable_v<const std::decay_t<F>&, T&, decltype(args)...>) {
            (void)std::invoke(fn, *self, std::forward<decltype(args)>(args)...);
        } else {
            // The callback's arguments (the pressed control, the recogniser…) are not wanted: `fn(object)`.
            detail::invokeWithObject(fn, *self, std::forward<decltype(args)>(args)...);
        }
    };
}

template <class T, class F>
auto bindWeak(const std::shared_ptr<T>& object, F&& fn) {
    return bindWeak(std::weak_ptr<T>(object), std::forward<F>(fn));
}

template <class T, class F>
    requires requires(T& owned) { owned.weak_from_this(); }
auto bindWeak(T& object, F&& fn) {
    return bindWeak(weakOf(object), std::forward<F>(fn));
}

}  // namespace mulan::platform

namespace mulan {
using platform::bindWeak;
using platform::weakOf;
}  // namespace mulan
