/*
 * Tests the discovery and account routes of a sandbox: password reset and change, a user's
 * favourite cars with distances, city feature lists, scene and activity car lists, and invite
 * codes with their records. Each test starts the sandbox itself. call adds the token only when it
 * is non-empty, so unauthenticated calls can be made, and names collects each car's carName in
 * list order. The activity list is checked with an MD5 code over the request fields, computed here
 * with the platform crypto helper.
 */
#include "platform/crypto/Crypto.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class DiscoverRoutesTest : public SandboxTest {
protected:
    json call(const std::string& path, httplib::Params params, const std::string& token = "") {
        if (!token.empty()) params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    // A car without carName comes out as an empty string, so positions stay aligned with the list.
    static std::vector<std::string> names(const json& cars) {
        std::vector<std::string> found;
        for (const auto& car : cars) found.push_back(car.value("carName", ""));
        return found;
    }
};

TEST_F(DiscoverRoutesTest, AResetNeedsAKnownPhoneAndTheCodeAndAChangeTheOldPassword) {
    startSandbox();
    const std::string code = "jxapi/userapi/changePwdSendMsg.do", reset = "jxapi/userapi/forGetPwd.do";
    // The send-code route rejects an unregistered phone by its message and accepts a registered
    // one.
    EXPECT_EQ(call(code, {{"phone", "13812345678"}})["msg"], "您输入的手机号码尚未注册");
    EXPECT_EQ(call(code, {{"phone", "13800000001"}})["code"], "200");
    struct Case {
        const char* phone;
        const char* authCode;
        const char* password;
        const char* code;
    };
    // Each failing case is wrong on one point only: an unregistered phone (1006), a wrong code
    // (1005), or too short a password (1003). The last case, with all three right, succeeds.
    for (const auto& c : std::vector<Case>{{"13812345678", "135790", "newpass1", "1006"},
                                           {"13800000001", "000000", "newpass1", "1005"},
                                           {"13800000001", "135790", "short", "1003"},
                                           {"13800000001", "135790", "newpass1", "200"}}) {
        EXPECT_EQ(call(reset, {{"phone", c.phone}, {"authCode", c.authCode}, {"password", c.password}})["code"],
                  c.code)
            << c.phone << " " << c.authCode << " " << c.password;
    }
    // After the reset, the fixture's default password no longer signs in, and the new one does.
    EXPECT_TRUE(signIn("13800000001").empty());
    const std::string token = signIn("13800000001", "newpass1");
    ASSERT_FALSE(token.empty());

    const std::string change = "jxapi/userapi/updatePwd.do";
    auto changeWith = [&](const char* phone, const char* old, const char* fresh) {
        return call(change, {{"phone", phone}, {"oldPassword", old}, {"password", fresh}}, token)["code"];
    };
    // Without a token, the change is answered with 401.
    EXPECT_EQ(call(change, {{"phone", "13800000001"}, {"oldPassword", "newpass1"}, {"password", "x123456"}})["code"],
              "401");
    EXPECT_EQ(changeWith("13800000002", "mulan123", "other-pw"), "1003") << "another user's phone";
    // A wrong old password gives 1004 and a five-character new one 1003; only the right old
    // password with a long enough new one succeeds.
    EXPECT_EQ(changeWith("13800000001", "mulan123", "other-pw"), "1004");
    EXPECT_EQ(changeWith("13800000001", "newpass1", "12345"), "1003");
    EXPECT_EQ(changeWith("13800000001", "newpass1", "other-pw"), "200");
    EXPECT_FALSE(signIn("13800000001", "other-pw").empty());
}

TEST_F(DiscoverRoutesTest, FavouritesAreTheCallersOwnPagedByTheRequest) {
    startSandbox();
    const std::string renter = signIn("13800000001"), owner = signIn("13800000002");
    const std::string path = "jxapi/carapi/collectCarList.do";
    auto page = [&](const std::string& token, const char* userId, const char* number, const char* size) {
        return call(path, {{"userId", userId}, {"userLongitude", ""}, {"userLatitude", ""}, {"page", number},
                           {"pageSize", size}},
                    token);
    };
    // page and pageSize set an offset of (page-1)*pageSize: page 2 of size 1 is the second
    // favourite, page 2 of size 2 the third, and page 2 of size 10 is empty.
    EXPECT_EQ(names(page(renter, "10001", "1", "10")["data"]["carList"]),
              (std::vector<std::string>{"大众 朗逸", "宝马 3系", "丰田 卡罗拉"}));
    EXPECT_EQ(names(page(renter, "10001", "2", "1")["data"]["carList"]), std::vector<std::string>{"宝马 3系"});
    EXPECT_EQ(names(page(renter, "10001", "2", "2")["data"]["carList"]), std::vector<std::string>{"丰田 卡罗拉"});
    EXPECT_TRUE(page(renter, "10001", "2", "10")["data"]["carList"].empty());
    // Asking for userId 10002 with the renter's token is refused, while that user asking for their
    // own list gets an empty one.
    EXPECT_EQ(page(renter, "10002", "1", "10")["code"], "1003") << "another user's favourites";
    EXPECT_TRUE(page(owner, "10002", "1", "10")["data"]["carList"].empty());

    // The distance is measured from the position sent, or there is none.
    auto distances = [&](const char* latitude, const char* longitude) {
        std::vector<std::string> found;
        const auto answer = call(path, {{"userId", "10001"}, {"userLongitude", longitude}, {"userLatitude", latitude},
                                        {"page", "1"}, {"pageSize", "10"}},
                                 renter);
        for (const auto& car : answer["data"]["carList"]) found.push_back(car.value("distance", "?"));
        return found;
    };
    // Empty coordinates give every car an empty distance rather than a number.
    EXPECT_EQ(distances("", ""), (std::vector<std::string>{"", "", ""}));
    // From 望京 in 北京: 大众 朗逸 nearby, 宝马 3系 in 上海 a thousand kilometres away.
    const auto fromBeijing = distances("39.996794", "116.480881");
    ASSERT_EQ(fromBeijing.size(), 3u);
    // atof reads the leading number and ignores a unit suffix such as km.
    EXPECT_LT(std::atof(fromBeijing[0].c_str()), 50) << fromBeijing[0];
    EXPECT_GT(std::atof(fromBeijing[1].c_str()), 1000) << fromBeijing[1];
}

TEST_F(DiscoverRoutesTest, DiscoverListsBelongToBeijingAndCarListsToTheirScenesAndSubjects) {
    startSandbox();
    // Beijing's feature list must include scenes 608 and 611 and exactly two features; Shanghai
    // has neither.
    const auto beijing = call("jxapi/appindexapi/getFeatureList.do", {{"city", "北京"}})["data"];
    std::vector<std::string> scenes;
    for (const auto& scene : beijing["tIndexScenes"]) scenes.push_back(scene.value("id", ""));
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "608"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "611"), scenes.end());
    EXPECT_EQ(beijing["featureList"].size(), 2u);
    const auto shanghai = call("jxapi/appindexapi/getFeatureList.do", {{"city", "上海"}})["data"];
    EXPECT_TRUE(shanghai["tIndexScenes"].empty() && shanghai["featureList"].empty());

    auto scene = [&](const char* id, const char* page) {
        return call("jxapi/appindexapi/getCarListByScene.do",
                    {{"sceneId", id}, {"city", "北京"}, {"page", page}, {"pageSize", "10"}, {"viewType", "2"}})["data"];
    };
    // Scene 501 fills a page of 10 and spills onto page 2; an unknown scene gives an empty list.
    EXPECT_EQ(scene("501", "1")["listcar"].size(), 10u);
    EXPECT_EQ(scene("501", "1")["subjectName"], "周末自驾游：京郊十大好去处");
    EXPECT_GE(scene("501", "2")["listcar"].size(), 1u);
    EXPECT_TRUE(scene("999", "1")["listcar"].empty());

    auto activity = [&](const std::string& page, const std::string& subject, std::optional<std::string> code,
                        std::string lon = "116.4", std::string lat = "39.9") {
        // Without an explicit code, valicode is the MD5 of page, the fixed pageSize 10, longitude,
        // latitude and subject joined as text. For page 1 and subject 501 at the default position,
        // that is the hash of "110116.439.9501".
        const std::string valicode = code.value_or(platform::crypto::md5Hex(page + "10" + lon + lat + subject));
        return call("jxapi/carapi/listCarByActivity.do", {{"longitude", lon}, {"latitude", lat}, {"page", page},
                                                          {"pageSize", "10"}, {"subjectId", subject},
                                                          {"valicode", valicode}});
    };
    // A computed code passes on page 2 as well as on page 1.
    EXPECT_EQ(activity("2", "501", std::nullopt)["code"], "200");
    // Each car's distance from the position sent, as the other lists give it; none without a position.
    // (The answers are kept: a loop over a part of a temporary would outlive it.)
    const json nearby = activity("1", "501", std::nullopt);
    for (const auto& car : nearby["data"]["listcar"]) {
        EXPECT_TRUE(car.value("distance", "").ends_with("km")) << car;
    }
    const json withoutPosition = activity("1", "501", std::nullopt, "", "");
    for (const auto& car : withoutPosition["data"]["listcar"]) {
        EXPECT_EQ(car.value("distance", "?"), "") << car;
    }
    EXPECT_EQ(activity("1", "501", std::nullopt)["data"]["subjectName"], "周末自驾游");
    // This code joins latitude before longitude, so it differs from the one the route computes and
    // is rejected.
    EXPECT_EQ(activity("1", "501", platform::crypto::md5Hex("11039.9116.4501"))["msg"], "校验码错误");
    // An empty subjectId yields an empty list.
    EXPECT_TRUE(activity("1", "", std::nullopt)["data"]["listcar"].empty());
}

TEST_F(DiscoverRoutesTest, TheInviteCodeIsTheCallersShareCodeWithItsLinkAndRecords) {
    startSandbox();
    const std::string renter = signIn("13800000001"), owner = signIn("13800000002");
    const auto invite = call("jxapi/userapi/getUserInviteCode.do", {}, renter)["data"];
    // The renter's share code comes back as the invite code, and the link carries it after the
    // sandbox's loopback address and port.
    EXPECT_EQ(invite["inviteCode"], "MLWXM001");
    EXPECT_EQ(invite["url"].get<std::string>().rfind("https://127.0.0.1:", 0), 0u) << invite["url"];
    EXPECT_NE(invite["url"].get<std::string>().find("/app/d.html?inviteCode=MLWXM001"), std::string::npos);
    EXPECT_EQ(invite["icon"], "/upload/banner/invite.png");
    const auto records = call("jxapi/userapi/getUserInviteInfo.do", {}, renter)["data"]["userInviteInfoList"];
    ASSERT_EQ(records.size(), 2u);
    // Records are compared whole, so any extra or missing field in an entry fails the test.
    EXPECT_EQ(records[0], json({{"userName", "张**"}, {"state", "1"}, {"award", "20元优惠券"}}));
    EXPECT_TRUE(call("jxapi/userapi/getUserInviteInfo.do", {}, owner)["data"]["userInviteInfoList"].empty());
    // Without a token, the invite code is refused with 401.
    EXPECT_EQ(call("jxapi/userapi/getUserInviteCode.do", {})["code"], "401");
}

}  // namespace
}  // namespace mulan::test
