/*
 * Checks the order-action and sign-up routes of a sandbox: a renter confirming pick-up and return,
 * an owner confirming the return, registration with invite codes, and binding a phone to a social
 * account. Each test starts its own sandbox. confirmTake and confirmBack post an order id with the
 * caller's token, and reminder reads the home reminder's data, which the tests use to see each
 * step's effect. Confirmations depend on order state, so the steps within a test must run in the
 * order written.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class HomeActionRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    json call(const char* path, httplib::Params params) { return envelope({"POST", path, std::move(params)}); }
    json reminder(const std::string& token) { return call("jxapi/orderapi/orderRemind.do", {{"token", token}})["data"]; }
    std::string code(const json& answer) { return answer.value("code", ""); }
    json confirmTake(const std::string& token, const char* order) {
        return call("jxapi/orderapi/confirmByCar.do", {{"token", token}, {"orderId", order}});
    }
    json confirmBack(const std::string& token, const char* order, const char* role) {
        return call("jxapi/orderapi/confirmBackCar.do", {{"token", token}, {"orderId", order}, {"loginType", role}});
    }
    // The default authCode is one the sandbox accepts; tests override it to see a wrong code
    // refused.
    json bind(const std::string& phone, const std::string& openid, const std::string& authCode = "135790") {
        return call("jxapi/userapi/wxLoginBind.do",
                    {{"phone", phone}, {"authCode", authCode}, {"appType", "IOS"}, {"deviceNum", "d"},
                     {"openid", openid}, {"channel", "c"}, {"headimgurl", ""}, {"sex", "1"}, {"nickname", "小林"}});
    }
};

TEST_F(HomeActionRoutesTest, TheRentersOrderMovesThroughPickUpAndReturnAndItsReminderFollows) {
    const std::string renter = signIn("13800000003"), owner = signIn("13800000002"), other = signIn("13800000001");

    // Only the order's own renter confirms, and only from the state the step starts in.
    EXPECT_EQ(code(confirmTake(other, "30003")), "1007");
    EXPECT_EQ(code(confirmTake(owner, "30003")), "1007");
    EXPECT_EQ(code(confirmTake(renter, "39999")), "1007");
    EXPECT_EQ(code(confirmBack(renter, "30003", "0")), "1008");
    EXPECT_EQ(call("jxapi/orderapi/confirmByCar.do", {{"orderId", "30003"}}).value("code", ""), "401");

    // The pick-up below is made with the fixture's clock set to this value.
    now = kStart + 30.5;
    EXPECT_EQ(code(confirmTake(renter, "30003")), "200");
    const json inUse = reminder(renter);
    EXPECT_EQ(inUse["loginType"], "0");
    EXPECT_EQ(inUse["order"]["orderState"], "4");
    EXPECT_EQ(inUse["order"]["backCarTime"], "1765035000");  // the booked return, 23:30 that day
    // A second pick-up finds the order already in state 4 and is refused with 1008 and a refresh
    // message.
    const json again = confirmTake(renter, "30003");
    EXPECT_EQ(code(again), "1008");
    EXPECT_EQ(again["msg"], "订单状态已变化，请刷新");

    // Returned: no card any more, the comment is asked for instead.
    EXPECT_EQ(code(confirmBack(renter, "30003", "1")), "1007");
    EXPECT_EQ(code(confirmBack(renter, "30003", "0")), "200");
    // Once the car is returned, the reminder holds only the comment prompt, compared whole.
    EXPECT_EQ(reminder(renter), json({{"isComment", "1"}, {"loginType", "0"}, {"orderId", "30003"}}));
    // A non-numeric loginType is refused with 1003.
    EXPECT_EQ(code(confirmBack(renter, "30003", "x")), "1003");
}

TEST_F(HomeActionRoutesTest, TheOwnersConfirmationEndsTheReminder) {
    const std::string owner = signIn("13800000004"), renter = signIn("13800000001");
    EXPECT_EQ(code(confirmBack(renter, "30004", "0")), "1008");  // the renter's return is behind the order
    EXPECT_EQ(code(confirmBack(renter, "30004", "1")), "1007");  // and the owner's is not the renter's to make
    // Order 30004 shows its owner state 5. After the owner's confirmation, the reminder drops the
    // order and asks for a comment, and a repeat is refused with 1008.
    EXPECT_EQ(reminder(owner)["order"]["orderState"], "5");
    EXPECT_EQ(code(confirmBack(owner, "30004", "1")), "200");
    EXPECT_FALSE(reminder(owner).contains("order"));
    EXPECT_EQ(reminder(owner)["isComment"], "1");
    EXPECT_EQ(code(confirmBack(owner, "30004", "1")), "1008");
}

TEST_F(HomeActionRoutesTest, RegistrationTakesNoInviteCodeOrAUsersShareCode) {
    auto reg = [&](const char* phone, const char* invite) {
        return call("jxapi/userapi/loginOrRegister.do",
                    {{"phone", phone}, {"authCode", "135790"}, {"appType", "IOS"}, {"deviceNum", "d"},
                     {"inviteCode", invite}, {"channel", "c"}, {"version", "3.3.0"}});
    };
    // An unknown invite code refuses the registration with 1006. The same phone can then register
    // with a user's share code, and another phone with none.
    const json refused = reg("13900000011", "MLNOPE");
    EXPECT_EQ(code(refused), "1006");
    EXPECT_EQ(refused["msg"], "邀请码不存在");
    const json invited = reg("13900000011", "MLWXM001");
    ASSERT_EQ(code(invited), "200");
    // The new user comes back as tenantType 0.
    EXPECT_EQ(invited["data"]["user"]["tenantType"], "0");
    EXPECT_EQ(invited["data"]["user"]["phone"], "13900000011");
    EXPECT_EQ(code(reg("13900000012", "")), "200");
}

TEST_F(HomeActionRoutesTest, BindingSignsInAndTheSocialAccountThenSignsInByItself) {
    // Refused before binding: an empty openid (1003), a wrong code (1005) and a ten-digit phone
    // (1003).
    EXPECT_EQ(code(bind("13900000021", "")), "1003");
    EXPECT_EQ(code(bind("13900000021", "oMLnew", "000000")), "1005");
    EXPECT_EQ(code(bind("1390000002", "oMLnew")), "1003");

    // An unknown phone becomes a renter named by the social account.
    const json bound = bind("13900000021", "oMLnew");
    ASSERT_EQ(code(bound), "200");
    EXPECT_EQ(bound["data"]["user"]["nickname"], "小林");
    EXPECT_FALSE(bound["data"]["user"].value("token", "").empty());
    // isWxBind with the same openid then returns the user, with no phone or code sent.
    const json later = call("jxapi/userapi/isWxBind.do", {{"openid", "oMLnew"}, {"appType", "IOS"}, {"deviceNum", "d"}});
    ASSERT_EQ(code(later), "200");
    EXPECT_EQ(later["data"]["user"]["phone"], "13900000021");

    // A phone bound to another social account stays with it.
    const json taken = bind("13800000003", "oMLother");
    EXPECT_EQ(code(taken), "1010");
    EXPECT_EQ(taken["msg"], "该手机号已绑定其他微信账号");
    EXPECT_EQ(code(bind("13800000003", "oMLdemo-wx-13800000003")), "1010")
        << "the demo data's name of the account is not its id";
}

}  // namespace
}  // namespace mulan::test
