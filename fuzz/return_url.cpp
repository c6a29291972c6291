// What the system hands the client when another app or the system itself opens it: a URL with which the payment
// app, the chat-and-pay platform or a social platform returns, a home-screen shortcut's type and a Spotlight
// result's item identifier (as text, or as any JSON value of the user info). Input: one text, tried as each.
// Only the client's own scheme reaches the payment result, only the chat-and-pay scheme outside a social login
// reaches its payment answer, the share service takes only the configured platforms' schemes, a provider's answer
// never both reloads the order and gives the held balance back, and a Spotlight result lists a category only for an
// identifier that is one integer, passed on as it came.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "Services/Models/Mapping.h"
#include "app/IntakeRules.h"
#include "payment/PayRules.h"
#include "platform/outside/Share.h"
#include "platform/outside/Spotlight.h"

namespace {

constexpr std::string_view kOwnScheme = "Tessaro";
constexpr std::string_view kChatPayAppId = "wx3b19c4e06f5d7a21";

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether the URL starts with `scheme` (any case) and a colon.
bool hasScheme(const std::string& url, std::string_view scheme) {
    return url.size() > scheme.size() && url[scheme.size()] == ':' &&
           lowercase(std::string_view(url).substr(0, scheme.size())) == lowercase(scheme);
}

// Blanks, one optional sign, at least one digit, blanks.
bool oneInteger(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void checkOutcome(const mulan::payrules::Outcome& outcome, bool success) {
    using mulan::fuzz::require;
    require(!(outcome.reload && outcome.returnsHold), "a payment answer reloads the order and returns the hold");
    // A success reloads the order at once, or first asks the server whether it was a payment; nothing else does.
    require((outcome.reload || outcome.queriesServer) == success,
            "a payment answer other than success reloads or asks the server, or success does neither");
    require(!(outcome.queriesServer && (outcome.reload || outcome.returnsHold)),
            "a success still to be confirmed reloads the order or returns the hold");
}

void checkUrl(const std::string& url) {
    using namespace mulan;
    using intake::ReturnUrlHandler;
    const std::string chatPayId(kChatPayAppId);
    const std::string own(kOwnScheme);
    const auto plain = intake::returnUrlHandler(url, own, chatPayId, false);
    const auto duringLogin = intake::returnUrlHandler(url, own, chatPayId, true);
    const bool ownScheme = hasScheme(url, kOwnScheme);
    switch (plain) {
    case ReturnUrlHandler::PaymentResult: {
        const std::string rest = url.substr(kOwnScheme.size() + 1);
        fuzz::require(ownScheme && rest.starts_with("//safepay") &&
                          (rest.size() == 9 || std::string_view("/?#").find(rest[9]) != std::string_view::npos),
                      "a URL that is not the payment app's result reaches it");
        break;
    }
    case ReturnUrlHandler::OwnScheme:
        fuzz::require(ownScheme, "a foreign URL is taken as the client's own");
        break;
    case ReturnUrlHandler::ChatPay:
        fuzz::require(hasScheme(url, kChatPayAppId), "a foreign URL reaches the chat-and-pay answer");
        break;
    case ReturnUrlHandler::ShareService:
        fuzz::require(!ownScheme, "the client's own URL goes to the share service");
        break;
    }
    fuzz::require(duringLogin == (plain == ReturnUrlHandler::ChatPay ? ReturnUrlHandler::ShareService : plain),
                  "a social login changes where a URL other than the chat-and-pay one goes");
    // Without a chat-and-pay id nothing is the chat-and-pay platform's.
    fuzz::require(intake::returnUrlHandler(url, own, "", false) != ReturnUrlHandler::ChatPay,
                  "a URL reaches the chat-and-pay answer while no such platform is configured");

    static platform::SimulatedShareService share = [] {
        platform::SimulatedShareService service;
        service.setPlatformKeys(platform::SocialPlatform::ChatAndPay, {std::string(kChatPayAppId), "", ""});
        service.setPlatformKeys(platform::SocialPlatform::InstantMessaging, {"1209518347", "", ""});
        service.setPlatformKeys(platform::SocialPlatform::Microblog, {"60817325", "", ""});
        return service;
    }();
    if (share.isReturnUrl(url)) {
        fuzz::require(hasScheme(url, kChatPayAppId) || hasScheme(url, "tencent1209518347") ||
                          hasScheme(url, "wb60817325"),
                      "the share service takes a platform's URL it was not configured for");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    const std::string text(fuzz::text(data, size));
    checkUrl(text);

    // What the payment providers hand back, taken as this text.
    checkOutcome(payrules::alipayOutcome(text), text == "9000");
    checkOutcome(payrules::unionPayOutcome(text), text == "success");

    const auto shortcut = intake::shortcutScreen(text);
    fuzz::require((shortcut != intake::ShortcutScreen::None) == (text == "one" || text == "two" || text == "three"),
                  "a shortcut type the client does not offer opens a screen");

    platform::UserActivity activity;
    activity.activityType = platform::kSearchableItemActionType;
    activity.userInfo[platform::kSearchableItemActivityIdentifier] = text;
    const auto request = intake::spotlightRequest(activity);
    fuzz::require(request.has_value(), "a Spotlight result is not taken");
    fuzz::require(request->categoryId == (oneInteger(text) ? std::optional(text) : std::nullopt),
                  "a Spotlight identifier that is not one integer lists a category, or one that is does not");
    if (auto value = mapping::parse(text)) {
        activity.userInfo[platform::kSearchableItemActivityIdentifier] = *value;
        (void)intake::spotlightRequest(activity);
        activity.userInfo = *value;
        (void)intake::spotlightRequest(activity);
    }
    activity.activityType = text;
    if (text != platform::kSearchableItemActionType) {
        fuzz::require(!intake::spotlightRequest(activity), "another activity counts as a Spotlight result");
    }
    return 0;
}
