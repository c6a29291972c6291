#include <gtest/gtest.h>

#include "app/IntakeRules.h"
#include "home/HomeRules.h"

namespace mulan {
namespace {

using intake::ReturnUrlHandler;

TEST(IntakeRulesTest, ReturnUrlsGoToTheirHandlerByScheme) {
    struct Case {
        const char* url;
        bool socialLogin;
        ReturnUrlHandler handler;
    };
    const Case cases[] = {
        {"Tessaro://safepay/?resultStatus=9000", false, ReturnUrlHandler::PaymentResult},
        {"tessaro://safepay", false, ReturnUrlHandler::PaymentResult},
        {"TESSARO://safepay#x", true, ReturnUrlHandler::PaymentResult},
        {"Tessaro://SafePay/", false, ReturnUrlHandler::OwnScheme},  // the host compares with case
        {"Tessaro://safepayx/", false, ReturnUrlHandler::OwnScheme},
        {"Tessaro:safepay", false, ReturnUrlHandler::OwnScheme},
        {"wx3b19c4e06f5d7a21://pay/?ret=0", false, ReturnUrlHandler::ChatPay},
        {"WX3B19C4E06F5D7A21://pay/?ret=0", false, ReturnUrlHandler::ChatPay},
        {"wx3b19c4e06f5d7a21://oauth?code=2", true, ReturnUrlHandler::ShareService},
        {"wx3b19c4e06f5d7a210://pay", false, ReturnUrlHandler::ShareService},
        {"tencent1209518347://qzapp", false, ReturnUrlHandler::ShareService},
        {"Tes saro://safepay", false, ReturnUrlHandler::ShareService},  // not a scheme
        {"://safepay", false, ReturnUrlHandler::ShareService},
        {"", false, ReturnUrlHandler::ShareService},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intake::returnUrlHandler(c.url, "Tessaro", "wx3b19c4e06f5d7a21", c.socialLogin), c.handler) << c.url;
    }
    // No chat-and-pay platform configured: an empty scheme must not match it.
    EXPECT_EQ(intake::returnUrlHandler(":pay", "Tessaro", "", false), ReturnUrlHandler::ShareService);
}

// What the application posts for "查看" is what the home screen routes: the type, the parameter and the banner,
// from the notification or, when it lacks them, from the last message.
TEST(IntakeRulesTest, APushMessageReachesTheHomeScreenAsItWasRead) {
    const nlohmann::json payloads[] = {
        {{"aps", {{"alert", "a"}}}, {"actionType", 700}, {"paramId", 77}, {"wapUrl", "/x.html"}, {"shareTitle", "T"}},
        {{"actionType", "-501"}, {"paramId", "c-1"}},
        {{"actionType", " 200abc"}, {"paramId", 1.5}},
        {{"actionType", 9223372036854775807LL}, {"paramId", nullptr}},
        {{"actionType", "99999999999999999999"}},
        {{"actionType", true}},
        nlohmann::json::array(),
    };
    for (const auto& payload : payloads) {
        SCOPED_TRACE(payload.dump());
        const auto message = intake::readPushMessage(payload);
        const auto routed = home::readPushTarget(intake::pushUserInfo(message.actionType, message.paramId, message.banner),
                                                 nlohmann::json::object());
        EXPECT_EQ(routed.type, message.actionType);
        EXPECT_EQ(routed.paramId, message.paramId);
        ASSERT_TRUE(routed.banner);
        EXPECT_EQ(routed.banner->toJson(), message.banner.toJson());

        const auto fromLast = home::readPushTarget(
            nlohmann::json::object(), intake::pushUserInfo(message.actionType, message.paramId, std::nullopt));
        EXPECT_EQ(fromLast.type, message.actionType);
        EXPECT_EQ(fromLast.paramId, message.paramId);
        EXPECT_FALSE(fromLast.banner);
    }
    EXPECT_EQ(intake::readPushMessage(payloads[1]).actionType, -501);
    EXPECT_EQ(intake::readPushMessage(payloads[2]).actionType, 200);
    EXPECT_EQ(intake::readPushMessage(payloads[2]).paramId, "1.5");
    EXPECT_EQ(intake::readPushMessage(payloads[4]).actionType, 0);  // beyond the integers: none
    EXPECT_EQ(intake::readPushMessage(payloads[0]).alert, "a");

    // A field the notification carries, even empty, is not taken from the last message.
    const auto mixed = home::readPushTarget({{"paramId", nullptr}}, {{"actionType", "600"}, {"paramId", "p"}});
    EXPECT_EQ(mixed.type, 600);
    EXPECT_FALSE(mixed.paramId);
}

// Every type whose alert offers "查看" leads somewhere, except 400, which the home screen leaves alone.
TEST(IntakeRulesTest, EveryTypeThatOffersViewingHasAScreen) {
    for (std::int64_t type = -1; type <= 1000; ++type) {
        if (!intake::opensScreen(type)) continue;
        EXPECT_EQ(home::pushScreenFor(type).has_value(), type != 400) << type;
    }
}

}  // namespace
}  // namespace mulan
