#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/NotificationCenter.h"

// The client's notification names, each with the payload type it carries, and the typed way to post and observe
// them. Every post and observer of the client goes through here; no name is written as a literal elsewhere.
//
//     notify::post(notify::LaunchImageNotification, cityName);
//     notify::observe(self, notify::LaunchImageNotification, [](MyScreen& screen, const std::string& city) {…});
//
// An observer is bound weakly to its owner: it is dropped with the owner and never keeps it alive.
namespace mulan::notify {

// A notification that carries nothing.
struct None {};

template <class Payload>
struct Name {
    std::string_view text;
};

// --- The names ---

// The user's verification state may have changed: the side menu fetches the user's detail again.
inline constexpr Name<None> RefreshValidate{"RefreshValidate"};
// The user's picture or nickname changed: the side menu shows the new one.
inline constexpr Name<None> changeUserPic{"changeUserPic"};
inline constexpr Name<None> changeNickName{"changeNickName"};
// The side menu's red dots were read again.
inline constexpr Name<None> kRedPoint{"kRedPoint"};
// The boot page is due for a refresh; the payload is the city's name ("" when none is chosen).
inline constexpr Name<std::string> LaunchImageNotification{"LaunchImageNotification"};
// A push message asked for the quick order-taking screen.
inline constexpr Name<None> QuickReceiveOrder{"QuickReceiveOrder"};
// A push message's screen is due; the payload is the message: {"actionType", "paramId", "banner"} (a field that is
// absent is read from the application delegate's last message).
inline constexpr Name<nlohmann::json> PushNotification{"PushNotification"};
// The current order's reminder may have changed: the home screen asks for it again.
inline constexpr Name<None> kHomeOrderRemind{"kHomeOrderRemind"};
// Screens of push messages refresh themselves: the owner's one-key rent requests, the owner's and the renter's
// order lists, the coupons, the owner's cars (RefreshCarInfo, below) and the messages.
inline constexpr Name<None> RefreshAkeyOwnerList{"RefreshAkeyOwnerList"};
inline constexpr Name<None> ReloadOrderOwnerList{"ReloadOrderOwnerList"};
inline constexpr Name<None> ReloadOrderList{"ReloadOrderList"};
// An order changed (paid, a coupon bound, commented): the open order details load it again.
inline constexpr Name<None> ReloadOrder{"ReloadOrder"};
// The owner commented on an order: the owner's order detail loads it again.
inline constexpr Name<None> ReloadOrderOwnerDetail{"ReloadOrderOwnerDetail"};
inline constexpr Name<None> RefreshCoupon{"RefreshCoupon"};
inline constexpr Name<None> RefreshMessageList{"RefreshMessageList"};
// The payment app came back; the payload is the user-info map {"code": the payment app's result status}.
inline constexpr Name<nlohmann::json> AlipayResult{"AlipayResult"};
// An order's coupon was bound or removed: the payment screen asks for the pay information again.
inline constexpr Name<None> ReloadPayVC{"ReloadPayVC"};
// A login completed; the payload is the text "LoginRefresh".
inline constexpr Name<std::string> LoginInRefresh{"LoginInRefresh"};
// The user logged out; the payload is the text "LogOutRefresh".
inline constexpr Name<std::string> LogOutRefresh{"LogOutRefresh"};
// A car of the owner changed: the owner's car list reloads from its first page.
inline constexpr Name<None> RefreshCarInfo{"RefreshCarInfo"};
// Something that decides the add-car wizard's step changed: the wizard loads the car again.
inline constexpr Name<None> AddCarRefreshInfo{"AddCarRefreshInfo"};
// The documents of a managed car were submitted: car management loads the car again.
inline constexpr Name<None> RefreshCarManageDetailInfo{"RefreshCarManageDetailInfo"};
// An order was submitted: an open car detail loads everything again.
inline constexpr Name<None> CarDetail{"CarDetail"};
// A favourite was added or removed: the favourites list reloads.
inline constexpr Name<None> kCollectionCar{"kCollectionCar"};

// --- Posting and observing ---

platform::NotificationCenter& center();

inline void post(const Name<None>& name) { center().post(std::string(name.text)); }
inline void post(const Name<std::string>& name, std::string payload) {
    center().post(std::string(name.text), std::move(payload));
}
// A map payload travels as the notification's user info.
inline void post(const Name<nlohmann::json>& name, nlohmann::json userInfo) {
    center().post(std::string(name.text), {}, std::move(userInfo));
}

// The payload of a delivered notification; a default value when it carries none of that type.
template <class Payload>
Payload payloadOf(const Name<Payload>&, const platform::Notification& note) {
    if constexpr (std::is_same_v<Payload, nlohmann::json>) {
        return note.userInfo;
    } else if constexpr (std::is_same_v<Payload, None>) {
        return None{};
    } else {
        const auto* value = std::any_cast<Payload>(&note.object);
        return value != nullptr ? *value : Payload{};
    }
}

// Calls `handler(owner)` for a notification without payload, `handler(owner, payload)` otherwise, while the owner
// lives. The owner is any object held by a shared pointer.
template <class Owner, class Payload, class Handler>
void observe(const std::shared_ptr<Owner>& owner, const Name<Payload>& name, Handler handler) {
    center().addObserver(owner, std::string(name.text),
                         [weak = std::weak_ptr<Owner>(owner), name, handler = std::move(handler)](
                             const platform::Notification& note) {
                             auto self = weak.lock();
                             if (!self) return;
                             if constexpr (std::is_same_v<Payload, None>) {
                                 static_cast<void>(name);  // only a payload is read through the name
                                 std::invoke(handler, *self);
                             } else {
                                 std::invoke(handler, *self, payloadOf(name, note));
                             }
                         });
}

}  // namespace mulan::notify
