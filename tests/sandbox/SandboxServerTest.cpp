/*
 * Exercises the sandbox's API rules end to end: signed headers, tokens, password and code sign-in,
 * lockout, token expiry, voice-code keys, social login, fuel grades, version checks and what the
 * log may hold. Each fixture test first calls startSandbox, with Options when it needs them, then
 * talks to the running server through the fixture's envelope, send and signIn helpers. It judges
 * the answer mostly by the envelope's "code" string and its "msg". Tests that need other Options
 * stop the server and start it again, because Options are passed only to startSandbox.
 * Time-dependent rules are driven by the fixture's `now` clock, which a test moves forward instead
 * of sleeping.
 */
#include <vector>

#include "Services/Database/SqliteDatabase.h"
#include "mulan-sandbox/Routes.h"
#include "platform/base/Log.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// True when the envelope's msg begins with a byte of 0xE0 or above. That is the lead byte of a
// UTF-8 character of three or more bytes, the range holding common CJK characters. An empty or
// missing msg gives false. Only the first character is checked, so a message that merely starts
// with one passes.
bool isChineseMessage(const json& answer) {
    const std::string msg = answer.value("msg", "");
    return !msg.empty() && static_cast<unsigned char>(msg[0]) >= 0xE0;  // starts with a CJK character
}

// The cases bracket the accepted clock skew. Stamps 240 s off either way are answered, and stamps
// 360 s off are refused with 1002, so the window lies between four and six minutes. A wrong sign
// gives 1001, and the match is exact: an upper-case copy of the correct sign is refused.
TEST_F(SandboxTest, RefusesRequestsWhoseSignedHeadersDoNotHold) {
    startSandbox();
    // This is the base for the stamps that should pass. The case built on kStart without the added
    // offset is refused with 1002, so the server expects the offset.
    const std::string lead = timestampFor(kStart + 1970.0);
    struct Case {
        const char* what;
        std::optional<std::string> timestamp;
        std::optional<std::string> sign;  // empty optional: the right sign for the timestamp
        const char* code;
    };
    const std::vector<Case> cases{
        {"a sign over another constant", lead, platform::crypto::md5Hex("Xu1anRent26x" + lead), "1001"},
        {"an upper-case copy of the sign", lead, [&] {
             std::string upper = signFor(lead);
             for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return upper;
         }(), "1001"},
        {"an empty sign", lead, std::string(), "1001"},
        {"a stamp six minutes old", timestampFor(kStart + 1970.0 - 360.0), std::nullopt, "1002"},
        {"a stamp six minutes ahead", timestampFor(kStart + 1970.0 + 360.0), std::nullopt, "1002"},
        {"a stamp without the client's lead", timestampFor(kStart), std::nullopt, "1002"},
        {"a stamp that is not a number", std::string("17650019700O0"), std::nullopt, "1002"},
        {"an empty stamp", std::string(), std::nullopt, "1002"},
        {"a stamp four minutes old", timestampFor(kStart + 1970.0 - 240.0), std::nullopt, "200"},
        {"a stamp four minutes ahead", timestampFor(kStart + 1970.0 + 240.0), std::nullopt, "200"},
    };
    for (const auto& c : cases) {
        SignedCall call{"POST", "jxapi/dicapi/getCity.do"};
        call.timestamp = c.timestamp;
        // A sign that is set, even to an empty string, is sent as written. Only an unset one is
        // replaced by the correct sign for the case's stamp. Every case sets a stamp, so
        // dereferencing it here is defined.
        call.sign = c.sign ? c.sign : std::optional<std::string>(signFor(*c.timestamp));
        auto answer = envelope(call);
        EXPECT_EQ(answer.value("code", ""), c.code) << c.what;
        // Every refusal is checked for a msg starting with a CJK character and for the absence of
        // a data member.
        if (std::string(c.code) != "200") {
            EXPECT_TRUE(isChineseMessage(answer)) << c.what << ": " << answer.dump();
            EXPECT_FALSE(answer.contains("data")) << c.what;
        }
    }
}

TEST_F(SandboxTest, OperationsForAUserNeedAKnownToken) {
    startSandbox();
    auto missing = envelope({"POST", "jxapi/orderapi/listOrder.do"});
    EXPECT_EQ(missing.value("code", ""), "401");
    EXPECT_TRUE(isChineseMessage(missing));

    // A well-formed 32-hex-digit token that the server never issued is treated like a missing one:
    // 401.
    auto unknown = envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", "0123456789abcdef0123456789abcdef"}}});
    EXPECT_EQ(unknown.value("code", ""), "401");
    EXPECT_TRUE(isChineseMessage(unknown));

    // Public operations answer without a token, and an unknown token does not stop them.
    EXPECT_EQ(envelope({"GET", "jxapi/dicapi/getCity.do"}).value("code", ""), "200");
    // Public operations disregard the token, so even a malformed one gets 200.
    EXPECT_EQ(envelope({"POST", "jxapi/carapi/getCarLabel.do", {{"token", "stale"}}}).value("code", ""), "200");

    // An unknown path is no envelope at all.
    auto result = send({"POST", "jxapi/carapi/noSuchOperation.do"});
    // The 404 arrives as a plain HTTP status, so the raw response is checked rather than an
    // envelope code.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

TEST_F(SandboxTest, PasswordSignInIssuesATokenThatEveryWayOfSendingItCarries) {
    startSandbox();
    auto answer = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000001"}, {"password", "mulan123"}}});
    ASSERT_EQ(answer.value("code", ""), "200") << answer.dump();
    const json& user = answer["data"]["user"];
    const std::string token = user.value("token", "");
    // Issued tokens are 32 lowercase hex digits. The unknown token above has the same shape, so
    // shape alone grants nothing.
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(user.value("phone", ""), "13800000001");
    EXPECT_EQ(user.value("tenantType", ""), "4");
    // The user object returned on sign-in must not carry a password member.
    EXPECT_FALSE(user.contains("password"));

    // In a form body, in the query of a GET, in a multipart form.
    EXPECT_EQ(envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", token}}}).value("code", ""), "200");
    EXPECT_EQ(envelope({"GET", "jxapi/carapi/listCarWithoutGasolineNum.do", {{"token", token}}}).value("code", ""),
              "200");
    SignedCall upload{"POST", "jxapi/userapi/getUserMoney.do", {{"token", token}}};
    upload.multipart = true;
    EXPECT_EQ(envelope(upload).value("code", ""), "200");

    // Each sign-in gets its own token; the first stays valid.
    const std::string second = signIn("13800000001");
    EXPECT_NE(second, token);
    EXPECT_EQ(envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", token}}}).value("code", ""), "200");
}

TEST_F(SandboxTest, PasswordSignInRefusesWrongPasswordsAndUnknownPhonesAlike) {
    startSandbox();
    // Four refusals: a wrong last digit, the right password upper-cased, a phone with no account,
    // and an empty password.
    for (auto [phone, password] : std::vector<std::pair<std::string, std::string>>{
             {"13800000001", "mulan124"}, {"13800000001", "MULAN123"}, {"13900000009", "mulan123"},
             {"13800000002", ""}}) {
        auto answer = envelope({"POST", "jxapi/userapi/login.do", {{"phone", phone}, {"password", password}}});
        EXPECT_NE(answer.value("code", ""), "200") << phone << " / " << password;
        EXPECT_TRUE(isChineseMessage(answer));
        EXPECT_FALSE(answer.contains("data"));
    }
    // The same message for a wrong password and an unknown phone: the answer does not tell which phones exist.
    auto wrong = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000001"}, {"password", "mulan124"}}});
    auto unknown = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13900000009"}, {"password", "mulan123"}}});
    // Whole envelopes are compared, so the code, the msg and every other member must match between
    // the two failures.
    EXPECT_EQ(wrong, unknown);
}

// Guessing is slowed down per phone: after five wrong passwords in a row even the right one is refused for a
// quarter of an hour, with a message saying so; a right password before that starts the count again.
TEST_F(SandboxTest, FiveWrongPasswordsLockThePhoneForAWhile) {
    startSandbox();
    auto login = [&](const std::string& phone, const std::string& password) {
        return envelope({"POST", "jxapi/userapi/login.do", {{"phone", phone}, {"password", password}}});
    };
    // Four wrong passwords stay below the limit, each answered 1004. The right password then
    // succeeds and starts that phone's count again.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(login("13800000002", "wrong" + std::to_string(i)).value("code", ""), "1004");
    EXPECT_EQ(login("13800000002", "mulan123").value("code", ""), "200");

    // The fifth failure in a row locks 13800000001. The right password then gets 1012 and the lock
    // message instead of a token, while the other phone is unaffected.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(login("13800000001", "wrong" + std::to_string(i)).value("code", ""), "1004");
    auto locked = login("13800000001", "mulan123");
    EXPECT_EQ(locked.value("code", ""), "1012");
    EXPECT_EQ(locked.value("msg", ""), "密码错误次数过多，请15分钟后再试或使用验证码登录");
    EXPECT_FALSE(locked.contains("data"));
    EXPECT_EQ(login("13800000002", "mulan123").value("code", ""), "200") << "another phone is not locked";

    // With the fixture clock moved 14 minutes the lock still holds; one more minute, 15 in all,
    // lifts it.
    now = now.load() + 14 * 60;
    EXPECT_EQ(login("13800000001", "mulan123").value("code", ""), "1012");
    now = now.load() + 60;
    EXPECT_EQ(login("13800000001", "mulan123").value("code", ""), "200");
}

TEST_F(SandboxTest, CodeSignInAcceptsTheDemoCodeAndRegistersNewPhones) {
    startSandbox();
    // The demo code is read from the server rather than written into the test, and it must be six
    // characters long.
    ASSERT_EQ(server->demoCode().size(), 6u);
    EXPECT_EQ(envelope({"GET", "jxapi/userapi/sendMessage.do", {{"phone", "13800000002"}}}).value("code", ""), "200");
    // sendMessage accepts the number starting with 1 and refuses the one starting with 2.
    EXPECT_NE(envelope({"GET", "jxapi/userapi/sendMessage.do", {{"phone", "23800000002"}}}).value("code", ""), "200");

    auto known = envelope({"POST", "jxapi/userapi/loginOrRegister.do",
                           {{"phone", "13800000002"}, {"authCode", server->demoCode()}, {"appType", "IOS"}}});
    ASSERT_EQ(known.value("code", ""), "200") << known.dump();
    // A phone already in the demo data signs in as its existing user, id 10002, rather than being
    // registered again.
    EXPECT_EQ(known["data"]["user"].value("id", ""), "10002");
    const std::string token = known["data"]["user"].value("token", "");
    EXPECT_EQ(envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", token}}}).value("code", ""), "200");

    auto wrongCode = envelope({"POST", "jxapi/userapi/loginOrRegister.do",
                               {{"phone", "13800000002"}, {"authCode", "000000"}}});
    EXPECT_NE(wrongCode.value("code", ""), "200");
    EXPECT_TRUE(isChineseMessage(wrongCode));

    // A new phone becomes a new renter, the same one at the next sign-in.
    auto first = envelope({"POST", "jxapi/userapi/loginOrRegister.do",
                           {{"phone", "13912345678"}, {"authCode", server->demoCode()}}});
    // Two code sign-ins for the same new phone must give the same id. The second call finds the
    // user that the first one created.
    auto again = envelope({"POST", "jxapi/userapi/loginOrRegister.do",
                           {{"phone", "13912345678"}, {"authCode", server->demoCode()}}});
    ASSERT_EQ(first.value("code", ""), "200");
    EXPECT_EQ(first["data"]["user"].value("id", ""), again["data"]["user"].value("id", ""));
    // A new registration gets tenantType "0"; the seeded password user has "4".
    EXPECT_EQ(first["data"]["user"].value("tenantType", ""), "0");
    // It has no password to sign in with.
    EXPECT_TRUE(signIn("13912345678", "").empty());
}

TEST_F(SandboxTest, TokensExpireAfterTheirLifetime) {
    sandbox::SandboxServer::Options options;
    options.tokenLifetime = 3600;
    startSandbox(options);
    const std::string token = signIn("13800000003");
    ASSERT_FALSE(token.empty());
    // Counted from kStart, the token holds at 3599 s and is refused with 401 at exactly 3600 s. A
    // token is valid only strictly before its lifetime is up.
    now = kStart + 3599;
    EXPECT_EQ(envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", token}}}).value("code", ""), "200");
    now = kStart + 3600;
    auto expired = envelope({"POST", "jxapi/orderapi/listOrder.do", {{"token", token}}});
    EXPECT_EQ(expired.value("code", ""), "401");
    EXPECT_TRUE(isChineseMessage(expired));
}

TEST_F(SandboxTest, VoiceCodeRequestsCarryTheKeyAndTheEmergencyKindATokenToo) {
    startSandbox();
    const std::string phone = "13800000001";
    // The valid key is the MD5 hex digest of the configured voiceCodeConstant followed by the
    // phone, so a key fits one number only.
    const std::string key = platform::crypto::md5Hex(config().string("voiceCodeConstant") + phone);
    auto voice = [&](const std::string& actionType, const std::string& keyValue, const std::string& token = "") {
        httplib::Params params{{"phone", phone}, {"key", keyValue}, {"actionType", actionType}};
        if (!token.empty()) params.emplace("token", token);
        return envelope({"POST", "jxapi/userapi/outCall.do", params}).value("code", "");
    };
    EXPECT_EQ(voice("5", key), "200");
    // A key computed for another phone gives 1001, and so does an empty key.
    EXPECT_EQ(voice("1", platform::crypto::md5Hex(config().string("voiceCodeConstant") + "13800000002")), "1001");
    EXPECT_EQ(voice("5", ""), "1001");
    // actionType 3 is refused with 401 despite a correct key. It is answered once a token for the
    // same phone is added.
    EXPECT_EQ(voice("3", key), "401");
    EXPECT_EQ(voice("3", key, signIn("13800000001")), "200");
}

TEST_F(SandboxTest, SocialLoginCheckSignsInBoundAccountsAndAsksOthersToBind) {
    startSandbox();
    // 陈思雨's bound account has an id nobody can guess: the name the demo data gives it signs in nobody.
    SqliteDatabase database(server->stateDirectory() / "sandbox.sqlite");
    ASSERT_TRUE(database.open());
    // The openid is read straight from the sandbox's SQLite state, where each user is a JSON body
    // in the documents table. The test cannot build it from known values.
    const auto rows = database.executeQuery("SELECT body FROM documents WHERE kind = 'user' AND id = '10003'");
    ASSERT_EQ(rows.size(), 1u);
    const std::string openid = nlohmann::json::parse(rows.front().text("body").value_or("{}")).value("wxOpenid", "");
    // It is 27 characters and holds no trace of the phone, so it cannot be derived from the user's
    // number.
    EXPECT_EQ(openid.size(), 27u) << openid;
    EXPECT_EQ(openid.find("13800000003"), std::string::npos) << openid;

    auto bound = envelope({"POST", "jxapi/userapi/isWxBind.do", {{"openid", openid}}});
    ASSERT_EQ(bound.value("code", ""), "200");
    EXPECT_EQ(bound["data"]["user"].value("phone", ""), "13800000003");
    EXPECT_FALSE(bound["data"]["user"].value("token", "").empty());

    // An openid shaped from the phone, an unknown one and an empty one each get code 300 with a
    // CJK message.
    for (const char* other : {"oMLdemo-wx-13800000003", "oMLdemo-wx-unknown", ""}) {
        auto unbound = envelope({"POST", "jxapi/userapi/isWxBind.do", {{"openid", other}}});
        EXPECT_EQ(unbound.value("code", ""), "300") << other;
        EXPECT_TRUE(isChineseMessage(unbound));
    }
}

TEST_F(SandboxTest, FuelGradeListFollowsWhatTheOwnerSaves) {
    startSandbox();
    auto list = [&](const std::string& token) {
        return envelope({"GET", "jxapi/carapi/listCarWithoutGasolineNum.do", {{"token", token}}})["data"]["list"];
    };
    const std::string owner = signIn("13800000004");
    // The owner 13800000004 starts with two cars listed, the first one named. The other users list
    // none.
    ASSERT_EQ(list(owner).size(), 2u);
    EXPECT_EQ(list(owner)[0].value("carName", ""), "别克 英朗");
    EXPECT_TRUE(list(signIn("13800000001")).empty());
    EXPECT_TRUE(list(signIn("13800000002")).empty());

    auto save = [&](const json& choices) {
        return envelope({"POST", "jxapi/carapi/saveGasolineNum.do",
                         {{"token", owner}, {"gasolineNums", choices.dump(2)}}})
            .value("code", "");
    };
    // A car of another owner, an unknown grade or a malformed list change nothing.
    EXPECT_NE(save(json::array({{{"carId", "20001"}, {"gasolineNum", "3"}}})), "200");
    // Grade 7 is refused. The case above uses car 20001, which is not the owner's, and the next
    // one sends an object where a list is expected.
    EXPECT_NE(save(json::array({{{"carId", "20004"}, {"gasolineNum", "7"}}})), "200");
    EXPECT_NE(save(json::object()), "200");
    // A list that mixes the owner's car with a foreign one is refused whole. Afterwards the owner
    // still lists two cars, so no entry was applied.
    EXPECT_NE(
        save(json::array({{{"carId", "20004"}, {"gasolineNum", "3"}}, {{"carId", "20001"}, {"gasolineNum", "3"}}})),
        "200");
    EXPECT_EQ(list(owner).size(), 2u);

    // A valid save for car 20004 removes that car from the list, leaving only 20005.
    EXPECT_EQ(save(json::array({{{"carId", "20004"}, {"gasolineNum", "3"}}})), "200");
    ASSERT_EQ(list(owner).size(), 1u);
    EXPECT_EQ(list(owner)[0].value("carId", ""), "20005");
}

// The server runs three times: with no update flag, with forceUpdate, and with offerUpdate. With
// no flag it reports the client's own version and no update. Forced raises 3.2.1 to 3.2.2 with
// iosIsUpdate "true". Offered raises 3.3.0 to 3.3.1 with the flag "false" and release notes joined
// by "::".
TEST_F(SandboxTest, VersionCheckNeedsNoUpdateUnlessOneIsForced) {
    startSandbox();
    auto current = envelope({"POST", "jxapi/userapi/checkVersion.do", {{"iosVersion", "3.2.1"}}})["data"]["ios"];
    EXPECT_EQ(current.value("iosVersion", ""), "3.2.1");
    EXPECT_EQ(current.value("iosIsUpdate", ""), "false");
    EXPECT_FALSE(current.value("iosDownPath", "").empty());
    // The server is stopped before the restart, since new Options take effect only through
    // startSandbox.
    server->stop();

    sandbox::SandboxServer::Options options;
    options.forceUpdate = true;
    startSandbox(options);
    auto forced = envelope({"POST", "jxapi/userapi/checkVersion.do", {{"iosVersion", "3.2.1"}}})["data"]["ios"];
    EXPECT_EQ(forced.value("iosVersion", ""), "3.2.2");
    EXPECT_EQ(forced.value("iosIsUpdate", ""), "true");
    server->stop();

    options.forceUpdate = false;
    options.offerUpdate = true;
    startSandbox(options);
    auto offered = envelope({"POST", "jxapi/userapi/checkVersion.do", {{"iosVersion", "3.3.0"}}})["data"]["ios"];
    EXPECT_EQ(offered.value("iosVersion", ""), "3.3.1");
    EXPECT_EQ(offered.value("iosIsUpdate", ""), "false");
    EXPECT_EQ(offered.value("iosVersionExplain", ""), "1. 新增驾驶评分::2. 修复了一些已知问题");
}

// The client offers an update when the newest version, dots removed, is the greater number.
TEST(SandboxVersion, ForcedVersionIsNewerHoweverTheClientCounts) {
    // Mirrors the client's comparison: dots are removed and the rest is read as one integer. For
    // example, "3.1.9" becomes 319 and "3.1.10" becomes 3110; an empty string counts as 0.
    auto number = [](const std::string& version) {
        std::string digits;
        for (char c : version) {
            if (c != '.') digits.push_back(c);
        }
        return digits.empty() ? 0LL : std::stoll(digits);
    };
    // Each input must produce a different string whose number is greater. This covers one-part,
    // two-part and four-part versions.
    for (const std::string version : {"3.1.0", "3.1.9", "3.9.99", "9", "10.0", "1.2.3.4"}) {
        const std::string newer = sandbox::newerVersion(version);
        EXPECT_NE(newer, version);
        EXPECT_GT(number(newer), number(version)) << version << " -> " << newer;
    }
    // Incrementing the last part turns 3.1.9 into 3.1.10, which is also greater in a part-by-part
    // comparison. An empty version becomes "1".
    EXPECT_EQ(sandbox::newerVersion("3.1.9"), "3.1.10");
    EXPECT_EQ(sandbox::newerVersion(""), "1");
}

TEST_F(SandboxTest, UserDetailIsTheCallersOwnWithTheTokenKept) {
    startSandbox();
    const std::string token = signIn("13800000002");
    // getUserDetail returns the caller's own user, carrying the token that made the call, with
    // zhimaInfo as an object.
    auto detail = envelope({"POST", "jxapi/userapi/getUserDetail.do", {{"token", token}}});
    ASSERT_EQ(detail.value("code", ""), "200");
    EXPECT_EQ(detail["data"]["user"].value("phone", ""), "13800000002");
    EXPECT_EQ(detail["data"]["user"].value("token", ""), token);
    EXPECT_TRUE(detail["data"]["zhimaInfo"].is_object());
}

TEST_F(SandboxTest, LogsNeitherPasswordsNorTokens) {
    std::string logged;
    auto previousLevel = platform::log::level();
    // The level is raised to Debug so the most verbose output is checked. The sink appends each
    // message followed by a newline.
    platform::log::setLevel(platform::log::Level::Debug);
    auto previous = platform::log::setSink([&](platform::log::Level, std::string_view message) {
        logged.append(message).push_back('\n');
    });
    startSandbox();
    const std::string token = signIn("13800000001");
    envelope({"GET", "jxapi/carapi/listCarWithoutGasolineNum.do", {{"token", token}}});
    // The server is stopped before the sink and level are restored, so messages logged while it
    // serves the requests are still collected.
    server->stop();
    platform::log::setSink(previous);
    platform::log::setLevel(previousLevel);

    ASSERT_FALSE(token.empty());
    // login.do must appear, which shows that requests were logged at all. Only then do the two
    // absence checks below mean something.
    EXPECT_NE(logged.find("login.do"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("mulan123"), std::string::npos);
    EXPECT_EQ(logged.find(token), std::string::npos);
}

}  // namespace
}  // namespace mulan::test
