/*
 * Functions without state that turn outside input into decisions. Push payload fields become a
 * PushMessage, and back into routing user info. A URL is split into scheme and host and then
 * mapped to a ReturnUrlHandler, a shortcut type to a screen, and a user activity to a Spotlight
 * request. Text fields come back from the mapping helpers as optionals and get defaults where a
 * value is required.
 */
#include "app/IntakeRules.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "Services/Models/Mapping.h"

namespace mulan::intake {

namespace {

std::string lowercased(std::string text) {
    // The cast through unsigned char keeps bytes above 127, such as UTF-8, from reaching tolower
    // as negative values; only ASCII letters change.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool opensScreen(std::int64_t type) {
    static const std::int64_t types[] = {1,   100, 200, 300, 400, 500, 501, 502, 503,
                                         504, 600, 700, 800, 801, 802, 900, 901};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

PushMessage readPushMessage(const nlohmann::json& payload) {
    PushMessage message;
    if (payload.is_object() && payload.contains("aps") && payload["aps"].is_object()) {
        // A payload that is not an object, or a missing or non-object "aps", leaves the alert
        // empty.
        message.alert = mapping::textAt(payload["aps"], "alert").value_or("");
    }
    message.actionType = mapping::leadingInteger(mapping::textAt(payload, "actionType").value_or(""));
    message.paramId = mapping::textAt(payload, "paramId");
    message.banner.externalUrl = mapping::textAt(payload, "wapUrl");
    message.banner.shareContent = mapping::textAt(payload, "shareContent");
    message.banner.shareTitle = mapping::textAt(payload, "shareTitle");
    message.banner.shareImageUrl = mapping::textAt(payload, "shareImageUrl");
    return message;
}

nlohmann::json pushUserInfo(std::int64_t actionType, const std::optional<std::string>& paramId,
                            const std::optional<BannerModel>& banner) {
    // actionType is always written as decimal text (502 becomes "502"), and absent parameters are
    // left out rather than written as null.
    nlohmann::json info{{"actionType", std::to_string(actionType)}};
    if (paramId) info["paramId"] = *paramId;
    if (banner) info["banner"] = banner->toJson();
    return info;
}

std::pair<std::string, std::string> schemeAndHost(const std::string& url) {
    const auto colon = url.find(':');
    // No colon, or a colon at the start, gives an empty scheme and host.
    if (colon == std::string::npos || colon == 0) return {};
    const std::string scheme = url.substr(0, colon);
    // Scheme characters are limited to letters, digits, plus, minus and dot; anything else, as in
    // "a/b:c", counts as having no scheme.
    if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        })) {
        return {};
    }
    std::string host;
    if (url.compare(colon + 1, 2, "//") == 0) {
        const auto start = colon + 3;
        const auto end = url.find_first_of("/?#", start);
        host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return {scheme, host};
}

ReturnUrlHandler returnUrlHandler(const std::string& url, const std::string& ownScheme,
                                  const std::string& chatPayAppId, bool socialLoginUnderWay) {
    const auto [scheme, host] = schemeAndHost(url);
    if (!scheme.empty() && lowercased(scheme) == lowercased(ownScheme)) {
        // Unlike the scheme, the host is compared with case.
        return host == "safepay" ? ReturnUrlHandler::PaymentResult : ReturnUrlHandler::OwnScheme;
    }
    // An empty platform id never matches, so such URLs fall through to the share service.
    if (!scheme.empty() && !chatPayAppId.empty() && lowercased(scheme) == lowercased(chatPayAppId)) {
        return socialLoginUnderWay ? ReturnUrlHandler::ShareService : ReturnUrlHandler::ChatPay;
    }
    return ReturnUrlHandler::ShareService;
}

ShortcutScreen shortcutScreen(const std::string& type) {
    if (type == "one") return ShortcutScreen::Search;
    if (type == "two") return ShortcutScreen::Nearby;
    if (type == "three") return ShortcutScreen::OrderList;
    return ShortcutScreen::None;
}

bool isPureInt(const std::string& text) {
    std::size_t i = 0;
    auto blank = [&](std::size_t at) { return at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); };
    while (blank(i)) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit is required, so "", "+" and " - " fail while " -42 " passes; there is no
    // range check on long digit strings.
    if (i == digits) return false;
    while (blank(i)) ++i;
    return i == text.size();
}

std::optional<SpotlightRequest> spotlightRequest(const platform::UserActivity& activity) {
    if (activity.activityType != platform::kSearchableItemActionType) return std::nullopt;
    const std::string identifier =
        mapping::textAt(activity.userInfo, platform::kSearchableItemActivityIdentifier).value_or("");
    // An identifier that is not one integer still yields a request, only without a category, so
    // the activity counts as taken.
    if (!isPureInt(identifier)) return SpotlightRequest{};
    return SpotlightRequest{identifier};
}

}  // namespace mulan::intake
