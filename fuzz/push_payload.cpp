// A push payload as the application reads it, and the message it hands the home screen. Input: the payload's JSON;
// any other text is taken as the value of "actionType" and "paramId" (the service sends both as texts and as
// numbers). Whatever the payload, the home screen routes exactly the type, parameter and banner the application
// read, whether the notification carries them or the home screen falls back to the last message, and every type
// whose alert offers "查看" has a screen, except 400, which has none on purpose.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "Services/Models/Mapping.h"
#include "app/IntakeRules.h"
#include "home/HomeRules.h"

namespace {

nlohmann::json payloadOf(std::string_view input) {
    if (auto parsed = mulan::mapping::parse(input)) return *parsed;
    const std::string text(input);
    return {{"aps", {{"alert", text}}}, {"actionType", text}, {"paramId", text}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    const nlohmann::json payload = payloadOf(fuzz::text(data, size));
    const auto message = intake::readPushMessage(payload);

    const auto info = intake::pushUserInfo(message.actionType, message.paramId, message.banner);
    const std::string banner = message.banner.toJson().dump();
    auto routesAsRead = [&](const home::PushTarget& target, bool withBanner) {
        fuzz::require(target.type == message.actionType, "the home screen routes another type than was read");
        fuzz::require(target.paramId == message.paramId, "the home screen routes another parameter than was read");
        fuzz::require(withBanner ? target.banner && target.banner->toJson().dump() == banner : !target.banner,
                      "the banner changed on its way to the home screen");
    };
    // The notification of the alert's "查看", and a notification without fields that the last message fills.
    routesAsRead(home::readPushTarget(info, nlohmann::json::object()), true);
    routesAsRead(home::readPushTarget(nlohmann::json::object(),
                                      intake::pushUserInfo(message.actionType, message.paramId, std::nullopt)),
                 false);
    // The payload itself as a notification: it must not matter what it holds.
    (void)home::readPushTarget(payload, info);

    if (message.opensScreen()) {
        fuzz::require(message.actionType == 400 || home::pushScreenFor(message.actionType).has_value(),
                      "a message offers \"查看\" but opens no screen");
    }
    return 0;
}
