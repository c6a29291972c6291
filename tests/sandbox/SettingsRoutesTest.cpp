/*
 * Tests the push-message list and the WeChat bind route, both reached with a signed-in token. call
 * adds the token to each request's params and posts it through envelope, and the fixture's signIn
 * returns the token of a seeded user by phone number. Messages are checked for newest-first order,
 * paging and the page limits. Binding is checked for one account per openid, signing in by openid,
 * refused requests, and the openid becoming free again after unbinding.
 */
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class SettingsRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }
    json call(const std::string& path, httplib::Params params, const std::string& token) {
        // The token travels as an ordinary form param beside the others.
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json messages(const std::string& token, const std::string& page, const std::string& size) {
        return call("jxapi/userapi/pushMessageList.do", {{"page", page}, {"pageSize", size}}, token);
    }
};

TEST_F(SettingsRoutesTest, MessagesArePagedNewestFirstAndDatedFromTheDayOfTheCall) {
    const std::string renter = signIn("13800000001");
    // The server's clock stands at 2025-12-06 13:46 in Beijing.
    const json first = messages(renter, "1", "10")["data"]["pushMessageList"];
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0], (json{{"message", "您收藏的丰田 卡罗拉降价啦，现在188元/天"},
                              {"createTime", "2025-12-06 09:12:00"},
                              {"actionType", "501"},
                              {"paramId", "20002"}}));
    EXPECT_EQ(first[1].value("actionType", ""), "200");
    // An entry with actionType 200 has no paramId key at all, rather than an empty value.
    EXPECT_FALSE(first[1].contains("paramId"));
    const json second = messages(renter, "2", "10")["data"]["pushMessageList"];
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["createTime"], "2024-06-18 10:00:00");
    // The oldest message carries neither actionType nor paramId.
    EXPECT_EQ(second[1], (json{{"message", "欢迎加入沐岚租车"}, {"createTime", "2024-03-02 09:30:00"}}));

    // A user without messages gets an empty list, not an error.
    EXPECT_TRUE(messages(signIn("13800000002"), "1", "10")["data"]["pushMessageList"].empty());
    for (const auto& [page, size] : std::vector<std::pair<std::string, std::string>>{
             {"0", "10"}, {"1", "51"}, {"x", "10"}, {"1", ""}}) {
        EXPECT_EQ(messages(renter, page, size)["code"], "1003") << page << "/" << size;
    }
    // pageSize 50 is the upper limit and returns all 12 messages.
    EXPECT_EQ(messages(renter, "1", "50")["data"]["pushMessageList"].size(), 12u);
}

TEST_F(SettingsRoutesTest, AWechatAccountBindsToOneUserSignsInAsThemAndUnbinds) {
    const std::string renter = signIn("13800000001"), owner = signIn("13800000002");
    const std::string bindPath = "jxapi/userapi/wxBindOrUnbind.do";
    // actionType 1 binds the openid to the token's user and 2 unbinds it; any other value is
    // refused with 1003.
    auto bind = [&](const std::string& token, const std::string& openid, const std::string& action) {
        return call(bindPath, {{"openid", openid}, {"headimgurl", ""}, {"sex", "1"}, {"nickname", "n"},
                               {"actionType", action}},
                    token);
    };
    const json bound = bind(renter, "wx-h7", "1");
    ASSERT_EQ(bound["code"], "200");
    // The answer carries the user's own stored picture and nickname, not the empty headimgurl and
    // "n" that were sent.
    EXPECT_EQ(bound["data"]["isBindWeiXin"], "1");
    EXPECT_EQ(bound["data"]["headPic"], "/upload/head/head-1.png");
    EXPECT_EQ(bound["data"]["nickname"], "晓明爱自驾");
    // isWxBind takes the openid alone, with no token, and answers with the bound user.
    const json signedIn = envelope({"POST", "jxapi/userapi/isWxBind.do", {{"openid", "wx-h7"}}});
    EXPECT_EQ(signedIn["data"]["user"]["phone"], "13800000001");

    // An openid bound to one user is refused for another with 1608 and no data.
    EXPECT_EQ(bind(owner, "wx-h7", "1"), (json{{"code", "1608"}, {"msg", "该微信已绑定其他账号"}}));
    EXPECT_EQ(bind(renter, "", "1")["code"], "1003");
    EXPECT_EQ(bind(renter, "wx-h7", "3")["code"], "1003");

    // Unbinding ignores the empty openid and frees wx-h7. isWxBind then answers 300, and the owner
    // can take the openid.
    EXPECT_EQ(bind(renter, "", "2")["data"]["isBindWeiXin"], "0");
    EXPECT_EQ(envelope({"POST", "jxapi/userapi/isWxBind.do", {{"openid", "wx-h7"}}})["code"], "300");
    EXPECT_EQ(bind(owner, "wx-h7", "1")["code"], "200") << "free again";
}

}  // namespace
}  // namespace mulan::test
