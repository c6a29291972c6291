#include <string>
#include <vector>

#include "mulan-sandbox/PayRoutes.h"
#include "platform/net/HttpEngine.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time: 30101 (rent, 436.00) and 30110 (renewal, 128.00) are due
// by 14:30; 13800000001 has 128.50 to spend.
class PayRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        otherRenter = signIn("13800000003");
    }
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json payInfo(const std::string& token, const char* id, const char* type) {
        return call("jxapi/orderapi/getPayInfo.do", token, {{"orderId", id}, {"orderType", type}});
    }
    json wallet() { return call("jxapi/userapi/getUserMoney.do", renter)["data"]["userBalance"]; }
    json balancePay(const char* id, const char* type) {
        return call("jxapi/orderapi/balancePay.do", renter, {{"orderId", id}, {"type", type}});
    }
    std::string state(const char* id) {
        return call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", id}})["data"].value("orderState", "");
    }
    // A provider's notice: no signed headers, no token.
    json notice(const std::string& path, const httplib::Params& params) {
        auto result = client->Post(path, params);
        if (!result) return {};
        return json::parse(result->body, nullptr, false);
    }

    std::string renter, otherRenter;
};

TEST_F(PayRoutesTest, PayInformationOfTheCallersOrderInTheStateThatAsksForIt) {
    const json rent = payInfo(renter, "30101", "0");
    ASSERT_EQ(rent.value("code", ""), "200");
    const json info = rent["data"]["orderPayInfo"];
    EXPECT_EQ(info["orderNum"], "ML30101");
    EXPECT_EQ(info["rent"], "376.00");
    EXPECT_EQ(info["insuranceMoney"], "60.00");
    EXPECT_EQ(info["carDoorMoney"], "0.00");
    EXPECT_EQ(info["totalMoney"], "436.00");
    EXPECT_EQ(info["expirationTime"], "2600");
    EXPECT_EQ(info["availableMoney"], "128.50");
    EXPECT_FALSE(info.contains("coupon"));

    const json renewal = payInfo(renter, "30110", "2")["data"]["orderPayInfo"];
    EXPECT_EQ(renewal["rent"], "98.00");
    EXPECT_EQ(renewal["insuranceMoney"], "30.00");
    EXPECT_EQ(renewal["totalMoney"], "128.00");
    const json detail = call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", "30110"}})["data"];
    EXPECT_EQ(detail["xOrders"][0]["xTotalCost"], "128.00");

    struct Refusal {
        std::string* token;
        const char* id;
        const char* type;
        const char* code;
    } refusals[] = {
        {&renter, "30101", "2", "1008"},       // a rent is not a renewal
        {&renter, "30110", "0", "1008"},
        {&renter, "30102", "0", "1008"},       // nothing to pay in state 3
        {&otherRenter, "30101", "0", "1007"},  // someone else's order
        {&renter, "99999", "0", "1007"},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(payInfo(*refusal.token, refusal.id, refusal.type).value("code", ""), refusal.code)
            << refusal.id << " " << refusal.type;
    }
}

TEST_F(PayRoutesTest, WalletAndTheCouponsOfAnOrder) {
    const json balance = wallet();
    EXPECT_EQ(balance["userMoney"], "128.50");
    EXPECT_EQ(balance["availableMoney"], "128.50");
    EXPECT_EQ(balance["unfreeMoney"], "0.00");
    EXPECT_EQ(balance["couponCount"], "2");
    auto coupons = [&](const char* id) {
        std::vector<std::string> ids;
        const json answer = call("jxapi/couponapi/getCouponByOrderId.do", renter,
                                 {{"page", "1"}, {"pageSize", "100"}, {"orderId", id}});
        for (const auto& coupon : answer["data"]["couponList"]) ids.push_back(coupon.value("id", ""));
        return ids;
    };
    EXPECT_EQ(coupons("30101"), (std::vector<std::string>{"60001", "60002"}));
    EXPECT_TRUE(coupons("30110").empty());
}

TEST_F(PayRoutesTest, OneHoldPerOrderReturnedOnRequestOrWhenTheOrderLapses) {
    EXPECT_EQ(balancePay("30101", "0").value("msg", ""), "余额已冻结，请支付剩余金额");
    EXPECT_EQ(wallet()["availableMoney"], "0.00");
    EXPECT_EQ(wallet()["unfreeMoney"], "128.50");
    EXPECT_EQ(wallet()["userMoney"], "128.50");
    EXPECT_EQ(payInfo(renter, "30101", "0")["data"]["orderPayInfo"]["availableMoney"], "128.50")
        << "the order's own hold is there to spend on it";
    EXPECT_EQ(balancePay("30101", "0").value("code", ""), "200");
    EXPECT_EQ(wallet()["unfreeMoney"], "128.50");
    EXPECT_EQ(balancePay("30110", "2").value("code", ""), "1020") << "nothing spendable left for another order";

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(call("jxapi/orderapi/returnUserMoney.do", renter, {{"orderNum", "ML30101"}, {"orderType", "0"}})
                      .value("code", ""),
                  "200");
        EXPECT_EQ(wallet()["availableMoney"], "128.50");
        EXPECT_EQ(wallet()["unfreeMoney"], "0.00");
    }

    // A renewal the balance covers is paid at once; the order goes on to its new return.
    const json paid = balancePay("30110", "2");
    EXPECT_EQ(paid.value("msg", ""), "支付成功");
    EXPECT_EQ(state("30110"), "4");
    EXPECT_EQ(wallet()["availableMoney"], "0.50");
    EXPECT_EQ(balancePay("30101", "0").value("code", ""), "200");
    EXPECT_EQ(wallet()["availableMoney"], "0.00");

    now = kStart + 3600;  // 30101 lapsed unpaid: its hold goes back
    EXPECT_EQ(wallet()["availableMoney"], "0.50");
    EXPECT_EQ(wallet()["unfreeMoney"], "0.00");
}

TEST_F(PayRoutesTest, AnAcceptedNoticePaysTheOrderAndConsumesTheHold) {
    balancePay("30101", "0");
    const json trade = call("jxapi/upmpapi/getPayNumByOrderId.do", renter,
                            {{"orderId", "30101"}, {"type", "0"}, {"isBalance", "1"}});
    const std::string tn = trade["data"].value("tradeNumer", "");
    ASSERT_FALSE(tn.empty());
    EXPECT_EQ(call("jxapi/wxPayApi/getWxOrderInfo.do", renter, {{"orderNum", "ML30101"}}).value("code", ""), "1021");
    EXPECT_EQ(notice("/provider/unionpay/notify", {{"tn", "nonsense"}}).value("code", ""), "1022");
    EXPECT_EQ(notice("/provider/unionpay/notify", {{"tn", tn}}).value("code", ""), "200");
    EXPECT_EQ(state("30101"), "2");
    EXPECT_EQ(wallet()["userMoney"], "0.00");
    EXPECT_EQ(wallet()["unfreeMoney"], "0.00");
    EXPECT_EQ(call("jxapi/wxPayApi/getWxOrderInfo.do", renter, {{"orderNum", "ML30101"}}).value("code", ""), "200");
    EXPECT_EQ(notice("/provider/unionpay/notify", {{"tn", tn}}).value("code", ""), "1022") << "paid once";
}

TEST_F(PayRoutesTest, TheOrderStringNoticeIsCheckedBySignatureAndAmount) {
    const json expiry =
        call("jxapi/alipayapi/getOrderExpiredTime.do", renter, {{"orderNum", "ML30110"}, {"orderType", "1"}});
    EXPECT_EQ(expiry["data"].value("expiredTime", ""), "29m");
    auto signedString = [&](const std::string& fee) {
        const std::string order = "partner=\"2088621900157306\"&out_trade_no=\"ML30110\"&total_fee=\"" + fee +
                                  "\"&notify_url=\"https://x/jxapi/alipayapi/callBackAliPayXZ.do\"";
        const auto signature = platform::crypto::rsaSha1SignBase64(order, config().string("alipayPrivateKey"));
        return order + "&sign=\"" + platform::HttpEngine::percentEscape(signature.value_or("")) +
               "\"&sign_type=\"RSA\"";
    };
    auto send = [&](const std::string& path, const std::string& fee, const std::string& signedFee) {
        return notice(path, {{"out_trade_no", "ML30110"},
                             {"total_fee", fee},
                             {"trade_status", "TRADE_SUCCESS"},
                             {"order_string", signedString(signedFee)}})
            .value("code", "");
    };
    EXPECT_EQ(send("/jxapi/alipayapi/callBackAliPayXZ.do", "100.00", "100.00"), "1023");  // not what is due
    EXPECT_EQ(send("/jxapi/alipayapi/callBackAliPayXZ.do", "128.00", "100.00"), "1023");  // not what was signed
    EXPECT_EQ(send("/jxapi/alipayapi/callBackAliPay.do", "128.00", "128.00"), "1023");    // a renewal's notice
    std::string tampered = signedString("128.00");
    tampered.replace(tampered.find("partner=\"2"), 10, "partner=\"3");
    EXPECT_EQ(notice("/jxapi/alipayapi/callBackAliPayXZ.do", {{"out_trade_no", "ML30110"},
                                                              {"total_fee", "128.00"},
                                                              {"trade_status", "TRADE_SUCCESS"},
                                                              {"order_string", tampered}})
                  .value("code", ""),
              "1023");
    EXPECT_EQ(state("30110"), "-1");
    EXPECT_EQ(send("/jxapi/alipayapi/callBackAliPayXZ.do", "128.00", "128.00"), "200");
    EXPECT_EQ(state("30110"), "4");
}

TEST(SignedOrderTest, ReadsFieldsAndSignatureBack) {
    const auto order = sandbox::readSignedOrder("a=\"1\"&b=\"x y\"&sign=\"ab%2Bc%3D\"&sign_type=\"RSA\"");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->signedPart, "a=\"1\"&b=\"x y\"");
    EXPECT_EQ(order->signature, "ab+c=");
    EXPECT_EQ(order->fields.at("b"), "x y");
    EXPECT_FALSE(sandbox::readSignedOrder("a=\"1\""));
    EXPECT_FALSE(sandbox::readSignedOrder("a=1&sign=\"x\"&sign_type=\"RSA\""));
}

}  // namespace
}  // namespace mulan::test
