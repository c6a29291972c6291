#pragma once

// What the application makes of what comes from outside the running screens, without a screen: a push payload
// read into a message, the handler a returning URL goes to, the screen a home-screen shortcut opens and what a
// Spotlight result asks for. The application delegate acts on these decisions.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Services/Models/SearchModels.h"
#include "platform/outside/Spotlight.h"

namespace mulan::intake {


// ---- Push messages ----

// Push message types whose alert offers "查看".
bool opensScreen(std::int64_t type);

// A push payload as the client reads it: the alert text of "aps", the type (the leading integer of "actionType",
// 0 when absent), the parameter and the web page fields, which replace the global banner.
struct PushMessage {
    std::string alert;
    std::int64_t actionType = 0;
    std::optional<std::string> paramId;
    BannerModel banner;
    // Type 1 also tells the owner's quick-receive list at once.
    bool quickReceiveOrder() const { return actionType == 1; }
    bool opensScreen() const { return intake::opensScreen(actionType); }
};
PushMessage readPushMessage(const nlohmann::json& payload);

// The user info of "PushNotification" that routes a message: "actionType" (decimal text), "paramId" and "banner"
// when there are.
nlohmann::json pushUserInfo(std::int64_t actionType, const std::optional<std::string>& paramId,
                            const std::optional<BannerModel>& banner);

// ---- URLs other apps return with ----

// The scheme and host of a URL text; empty parts when it has none.
std::pair<std::string, std::string> schemeAndHost(const std::string& url);

enum class ReturnUrlHandler {
    PaymentResult,  // the client's own scheme with the host "safepay": the payment app's result
    OwnScheme,      // any other URL of the client's own scheme: taken, nothing done
    ChatPay,        // the chat-and-pay platform's scheme while no social login runs: its payment answer
    ShareService,   // anything else, and the chat-and-pay scheme during a social login: the share service's
};
// `ownScheme` is the client's URL scheme, `chatPayAppId` the chat-and-pay platform's (its scheme; empty: none);
// schemes compare without case.
ReturnUrlHandler returnUrlHandler(const std::string& url, const std::string& ownScheme,
                                  const std::string& chatPayAppId, bool socialLoginUnderWay);

// ---- Shortcuts and Spotlight ----

enum class ShortcutScreen { None, Search, Nearby, OrderList };
// "one" the search, "two" the nearby cars, "three" the renter's orders; any other type nothing.
ShortcutScreen shortcutScreen(const std::string& type);

// The whole text is one integer (blanks around it allowed).
bool isPureInt(const std::string& text);

// What a continued user activity asks for: none when it is not a Spotlight result (the platform is told it was
// not taken); else the category to list, which is set only when the item's identifier is one integer.
struct SpotlightRequest {
    std::optional<std::string> categoryId;
};
std::optional<SpotlightRequest> spotlightRequest(const platform::UserActivity& activity);

}  // namespace mulan::intake
