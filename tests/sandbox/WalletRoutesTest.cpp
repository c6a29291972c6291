/*
 * Tests coupons, bills, wallet payment, and deposit payment through the sandbox's card-network
 * endpoints, plus the relative time notation used for wallet records. SetUp starts a sandbox and
 * signs in two renters. Helpers wrap coupon binding, order 30101's pay info, the coupon list as
 * "id:state" strings, and the bill list. The tests rely on the seeded state described above the
 * class, and several later steps rely on earlier ones in the same test, such as a coupon's state
 * after it was bound.
 */
#include <string>
#include <vector>

#include "mulan-sandbox/WalletBook.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time: the bills' day is 2025-12-06 and their month before
// November. 13800000001 holds the coupons 60001 (20, unused), 60002 (50, unused), 60003 (used) and 60004
// (expired); 30101 is due 436.00 and 30109 waits for its deposit.
class WalletRoutesTest : public SandboxTest {
protected:
    // Both signIn calls need the sandbox already running, so startSandbox comes first.
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        otherRenter = signIn("13800000003");
    }
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    // A null token means the first renter. actionType 2 binds the coupon and 1 unbinds it.
    json bind(const char* order, const char* coupon, const char* action, const std::string* token = nullptr) {
        return call("jxapi/couponapi/bindOrUnbindCoupon.do", token ? *token : renter,
                    {{"orderId", order}, {"couponId", coupon}, {"actionType", action}});
    }
    json payInfo() {
        return call("jxapi/orderapi/getPayInfo.do", renter, {{"orderId", "30101"}, {"orderType", "0"}})["data"]["orderPayInfo"];
    }
    std::vector<std::string> couponIds(const char* page = "1", const char* size = "10") {
        std::vector<std::string> ids;
        const json answer = call("jxapi/couponapi/getCoupon.do", renter, {{"page", page}, {"pageSize", size}});
        EXPECT_EQ(answer.value("code", ""), "200") << answer.dump();
        for (const auto& coupon : answer["data"]["couponList"]) {
            // Each coupon becomes "id:state", so one vector shows both order and state. The states
            // seen are 1 unused, 2 bound, 3 used and 4 expired.
            ids.push_back(coupon.value("id", "") + ":" + coupon.value("couponState", ""));
        }
        return ids;
    }
    json bills(const std::string& token, const char* selectType) {
        // pageSize 100 fetches every bill on one page.
        return call("jxapi/userapi/getUserBillList.do", token,
                    {{"selectType", selectType}, {"page", "1"}, {"pageSize", "100"}})["data"]["billRecord"];
    }
    std::string code(const json& answer) { return answer.value("code", ""); }

    std::string renter, otherRenter;
};

TEST_F(WalletRoutesTest, CouponsPageInIdOrderAndOneCouponAtATimeIsBoundToAnOrderBeingPaid) {
    EXPECT_EQ(couponIds(), (std::vector<std::string>{"60001:1", "60002:1", "60003:3", "60004:4"}));
    // A page of 3 puts only the fourth coupon on page 2.
    EXPECT_EQ(couponIds("2", "3"), (std::vector<std::string>{"60004:4"}));

    ASSERT_EQ(code(bind("30101", "60001", "2")), "200");
    json info = payInfo();
    EXPECT_EQ(info["coupon"].value("name", ""), "20元租车券");
    // 436.00 due minus the 20 coupon leaves 416.00.
    EXPECT_EQ(info.value("totalMoney", ""), "416.00");
    EXPECT_EQ(couponIds()[0], "60001:2");

    // Binding again what is bound stands; another coupon takes its place and the former one is free again.
    EXPECT_EQ(code(bind("30101", "60001", "2")), "200");
    ASSERT_EQ(code(bind("30101", "60002", "2")), "200");
    // 436.00 - 50 = 386.00, and 60001 returns to state 1.
    EXPECT_EQ(payInfo().value("totalMoney", ""), "386.00");
    EXPECT_EQ(couponIds("1", "2"), (std::vector<std::string>{"60001:1", "60002:2"}));
    ASSERT_EQ(code(bind("30101", "60002", "1")), "200");
    EXPECT_FALSE(payInfo().contains("coupon"));
    EXPECT_EQ(payInfo().value("totalMoney", ""), "436.00");

    // 1024 covers any coupon that can't be bound or unbound, 1008 an order not waiting for its
    // rent, and 1007 another renter's order.
    struct Refusal {
        const char* order;
        const char* coupon;
        const char* action;
        const std::string* token;
        const char* code;
    } refusals[] = {
        {"30101", "60003", "2", nullptr, "1024"},       // used
        {"30101", "60004", "2", nullptr, "1024"},       // expired
        {"30101", "60099", "2", nullptr, "1024"},       // nobody's
        {"30101", "60001", "1", nullptr, "1024"},       // nothing bound to free
        {"30101", "60001", "3", nullptr, "1024"},
        {"30102", "60001", "2", nullptr, "1008"},       // not waiting for its rent
        {"30101", "60001", "2", &otherRenter, "1007"},  // someone else's order
    };
    for (const auto& refusal : refusals) {
        const json answer = bind(refusal.order, refusal.coupon, refusal.action, refusal.token);
        EXPECT_EQ(code(answer), refusal.code) << refusal.order << " " << refusal.coupon << " " << refusal.action;
        // The message is checked only for the coupon refusals.
        if (std::string(refusal.code) == "1024") {
            EXPECT_EQ(answer.value("msg", ""), "该优惠券不可用");
        }
    }
}

TEST_F(WalletRoutesTest, ACodeGivesOneCouponPerUser) {
    auto activate = [&](const std::string& token, const char* couponCode) {
        return call("jxapi/couponapi/activateCoupon.do", token, {{"couponCode", couponCode}});
    };
    // couponCount counts unused coupons: 60001 and 60002 make 2.
    auto count = [&] { return call("jxapi/userapi/getUserMoney.do", renter)["data"].value("couponCount", ""); };
    EXPECT_EQ(count(), "2");
    const json first = activate(renter, "MLXR20");
    EXPECT_EQ(code(first), "200");
    EXPECT_EQ(first.value("msg", ""), "兑换成功");
    EXPECT_EQ(count(), "3");
    const json coupon = call("jxapi/couponapi/getCoupon.do", renter, {{"page", "1"}, {"pageSize", "10"}})["data"]["couponList"].back();
    EXPECT_EQ(coupon.value("id", ""), "60005");
    EXPECT_EQ(coupon.value("money", ""), "20.00");
    EXPECT_EQ(coupon.value("couponState", ""), "1");
    EXPECT_EQ(coupon.value("expiredTime", ""), "2026-01-05 23:59:59");

    // A code is redeemed once per user: 1602 the second time and 1601 for an unknown code, while
    // another user can still redeem it.
    const json again = activate(renter, "MLXR20");
    EXPECT_EQ(code(again), "1602");
    EXPECT_EQ(again.value("msg", ""), "该优惠券已兑换");
    const json unknown = activate(renter, "MLXR21");
    EXPECT_EQ(code(unknown), "1601");
    EXPECT_EQ(unknown.value("msg", ""), "优惠券码无效");
    EXPECT_EQ(code(activate(otherRenter, "MLXR20")), "200");
    // The redeemed coupon can be bound to an order.
    EXPECT_EQ(code(bind("30101", "60005", "2")), "200");
    // 60005 is worth 20, so 436.00 - 20 = 416.00.
    EXPECT_EQ(payInfo().value("totalMoney", ""), "416.00");
}

TEST_F(WalletRoutesTest, BillsNewestFirstByKindAndAWalletPaymentAddsAnExpense) {
    // billMoney and type are dumped as JSON, so money reads as 20.0 and type as an unquoted 0 or
    // 1.
    auto lines = [](const json& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) {
            out.push_back(entry.value("createTime", "") + " " + entry.value("billName", "") + " " +
                          entry["billMoney"].dump() + " " + entry["type"].dump());
        }
        return out;
    };
    EXPECT_EQ(lines(bills(renter, "0")), (std::vector<std::string>{
                                             "2025-12-06 00:00:00 邀请好友奖励 20.0 0",
                                             "2025-11-20 18:30:00 支付租金-京A·3K721 316.0 1",
                                             "2025-11-08 09:00:00 订单退款-京B·8M063 60.0 0",
                                         }));
    // selectType 0 lists all bills, 1 the two entries of type 0, and 2 the single entry of type 1.
    EXPECT_EQ(bills(renter, "1").size(), 2u);
    EXPECT_EQ(lines(bills(renter, "2")), (std::vector<std::string>{"2025-11-20 18:30:00 支付租金-京A·3K721 316.0 1"}));
    EXPECT_EQ(bills(signIn("13800000002"), "0")[2].value("billName", ""), "租金收入-京B·8M063");

    // The renewal of 30110 (128.00) is paid from the wallet (128.50).
    ASSERT_EQ(code(call("jxapi/orderapi/balancePay.do", renter, {{"orderId", "30110"}, {"type", "2"}})), "200");
    const json newest = bills(renter, "2")[0];
    EXPECT_EQ(newest.value("billName", ""), "支付续租租金-京AD·10958");
    EXPECT_EQ(newest["billMoney"], 128.0);
    // The new bill's createTime is the server clock at the moment of payment.
    EXPECT_EQ(newest.value("createTime", ""), "2025-12-06 13:46:40");
}

TEST_F(WalletRoutesTest, TheDepositOfAnOrderWaitingForItMovesItOnOnce) {
    auto trade = [&](const std::string& token, const char* order, const char* type) {
        return call("jxapi/upmpapi/getPayNumByOrderId.do", token, {{"orderId", order}, {"type", type}});
    };
    // The trade number alone proves nothing to the service; the card network's payment of it does.
    auto notice = [&](const std::string& tn) {
        // Posting the trade number straight to the notify endpoint is answered with 1023 and
        // leaves the order in state 2.
        auto result = client->Post("/provider/unionpay/notify", httplib::Params{{"tn", tn}});
        return result ? json::parse(result->body, nullptr, false) : json();
    };
    auto payAtNetwork = [&](const std::string& tn) {
        auto result = client->Post("/provider/unionpay/pay", httplib::Params{{"tn", tn}});
        return result ? json::parse(result->body, nullptr, false) : json();
    };
    auto state = [&] {
        return call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", "30109"}})["data"].value("orderState", "");
    };
    EXPECT_EQ(call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", "30109"}})["data"].value("depositeMoney", ""),
              "2500.00");
    EXPECT_EQ(code(trade(otherRenter, "30109", "1")), "1007");
    EXPECT_EQ(code(trade(renter, "30101", "1")), "1008");  // waits for its rent, not its deposit
    const json answer = trade(renter, "30109", "1");
    ASSERT_EQ(code(answer), "200");
    const std::string tn = answer["data"].value("tradeNumer", "");
    ASSERT_FALSE(tn.empty());
    EXPECT_EQ(state(), "2");
    EXPECT_EQ(code(notice(tn)), "1023");
    EXPECT_EQ(state(), "2");
    // Paying at the network moves 30109 from state 2 to 3. Paying the same number again gives
    // 1030, and a new deposit trade gives 1008 because the order no longer waits for its deposit.
    EXPECT_EQ(code(payAtNetwork(tn)), "200");
    EXPECT_EQ(state(), "3");
    EXPECT_EQ(code(payAtNetwork(tn)), "1030");
    EXPECT_EQ(code(trade(renter, "30109", "1")), "1008");
    // The rent's trade numbers still come from the payment desk.
    EXPECT_EQ(code(trade(renter, "30101", "0")), "200");
}

TEST(WalletTimes, DemoTimesCountFromTheStartInBeijingTime) {
    const double start = 1'765'000'000.0;  // 2025-12-06 13:46:40 in Beijing
    // D stands for the start's own day and M for the month before. "D 00:00:00" is midnight of the
    // start day.
    EXPECT_EQ(sandbox::walletTimeText(*sandbox::walletTime("D 00:00:00", start)), "2025-12-06 00:00:00");
    EXPECT_EQ(sandbox::walletTimeText(*sandbox::walletTime("M-25 12:00:00", start)), "2025-11-25 12:00:00");
    // January's month before is the last December.
    EXPECT_EQ(sandbox::walletTimeText(*sandbox::walletTime("M-02 10:30:00", 1'767'600'000.0)), "2025-12-02 10:30:00");
    // A time without seconds and an hour of 25 are both rejected.
    EXPECT_FALSE(sandbox::walletTime("S+1 10:00", start));
    EXPECT_FALSE(sandbox::walletTime("D 25:00:00", start));
}

}  // namespace
}  // namespace mulan::test
