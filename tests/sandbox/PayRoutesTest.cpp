/*
 * Tests the sandbox's payment routes: an order's pay information, the wallet and coupons, balance
 * holds on orders, and payments that only the simulated providers can confirm. A balance payment
 * puts the renter's spendable money on hold for one order, and the rest must come through a
 * provider. The service opens the provider's trade, the trade is paid through the sandbox's
 * provider endpoints, and those then notify the service. Notices posted straight to the service's
 * callback paths are refused. Money a provider takes for an order already paid, or for less than
 * is due, goes to the wallet.
 */
#include <string>
#include <vector>

#include "mulan-sandbox/PaymentProvider.h"
#include "platform/net/HttpEngine.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time: 30101 (rent, 436.00) and 30110 (renewal, 128.00) are due
// by 14:30; 13800000001 has 128.50 to spend.
class PayRoutesTest : public SandboxTest {
protected:
    // Two renters: the one whose orders are due, and another who tries to reach them.
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        otherRenter = signIn("13800000003");
    }
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    // orderType 0 asks for the rent and 2 for a renewal, as the cases below use them.
    json payInfo(const std::string& token, const char* id, const char* type) {
        return call("jxapi/orderapi/getPayInfo.do", token, {{"orderId", id}, {"orderType", type}});
    }
    // Returns the balance object with userMoney, availableMoney, unfreeMoney and couponCount.
    json wallet() { return call("jxapi/userapi/getUserMoney.do", renter)["data"]["userBalance"]; }
    json balancePay(const char* id, const char* type) {
        return call("jxapi/orderapi/balancePay.do", renter, {{"orderId", id}, {"type", type}});
    }
    std::string state(const char* id) {
        return call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", id}})["data"].value("orderState", "");
    }
    // A provider's notice: no signed headers, no token.
    json notice(const std::string& path, const httplib::Params& params) {
        // Sent with the plain HTTP client, without the envelope's signing, as a provider would; a
        // failed request returns null JSON.
        auto result = client->Post(path, params);
        if (!result) return {};
        // Parsed with exceptions off, so a body that is not JSON does not throw inside the test.
        return json::parse(result->body, nullptr, false);
    }

    std::string renter, otherRenter;
};

TEST_F(PayRoutesTest, PayInformationOfTheCallersOrderInTheStateThatAsksForIt) {
    const json rent = payInfo(renter, "30101", "0");
    ASSERT_EQ(rent.value("code", ""), "200");
    // Rent 376.00 plus insurance 60.00 plus door service 0.00 makes 436.00.
    const json info = rent["data"]["orderPayInfo"];
    EXPECT_EQ(info["orderNum"], "ML30101");
    EXPECT_EQ(info["rent"], "376.00");
    EXPECT_EQ(info["insuranceMoney"], "60.00");
    EXPECT_EQ(info["carDoorMoney"], "0.00");
    EXPECT_EQ(info["totalMoney"], "436.00");
    // Seconds left to pay: from 13:46:40 to 14:30:00 is 43 min 20 s, that is 2600 s.
    EXPECT_EQ(info["expirationTime"], "2600");
    // The whole balance of 128.50 is offered for this order.
    EXPECT_EQ(info["availableMoney"], "128.50");
    EXPECT_FALSE(info.contains("coupon"));

    // The renewal's 98.00 and 30.00 make 128.00, the same total the order detail lists for it.
    const json renewal = payInfo(renter, "30110", "2")["data"]["orderPayInfo"];
    EXPECT_EQ(renewal["rent"], "98.00");
    EXPECT_EQ(renewal["insuranceMoney"], "30.00");
    EXPECT_EQ(renewal["totalMoney"], "128.00");
    const json detail = call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", "30110"}})["data"];
    EXPECT_EQ(detail["xOrders"][0]["xTotalCost"], "128.00");

    // 1008 answers a type or state that asks no payment, and 1007 an order that is not the
    // caller's or does not exist.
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
    // Collects the ids of coupons usable on one order; a page size of 100 lets one page hold them
    // all.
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
    // 128.50 is less than 436.00, so all of it goes on hold and the message asks for the rest.
    EXPECT_EQ(balancePay("30101", "0").value("msg", ""), "余额已冻结，请支付剩余金额");
    EXPECT_EQ(wallet()["availableMoney"], "0.00");
    EXPECT_EQ(wallet()["unfreeMoney"], "128.50");
    EXPECT_EQ(wallet()["userMoney"], "128.50");
    EXPECT_EQ(payInfo(renter, "30101", "0")["data"]["orderPayInfo"]["availableMoney"], "128.50")
        << "the order's own hold is there to spend on it";
    // A second balance payment for the same order succeeds without a second hold, so unfreeMoney
    // stays 128.50.
    EXPECT_EQ(balancePay("30101", "0").value("code", ""), "200");
    EXPECT_EQ(wallet()["unfreeMoney"], "128.50");
    // The renewal 30110 finds nothing available, since everything is held for 30101.
    EXPECT_EQ(balancePay("30110", "2").value("code", ""), "1020") << "nothing spendable left for another order";

    // Given back twice: the second return still answers 200 and credits nothing more.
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
    // The rent order then holds the remaining 0.50.
    EXPECT_EQ(balancePay("30101", "0").value("code", ""), "200");
    EXPECT_EQ(wallet()["availableMoney"], "0.00");

    now = kStart + 3600;  // 30101 lapsed unpaid: its hold goes back
    // An hour after the start is past the 2600 s deadline, so the 0.50 comes back.
    EXPECT_EQ(wallet()["availableMoney"], "0.50");
    EXPECT_EQ(wallet()["unfreeMoney"], "0.00");
}

// An order string as the client makes it, signed with the merchant key of the client's configuration.
std::string merchantSigned(const std::string& orderNum, const std::string& fee, const std::string& noticePath,
                           const std::string& privateKey) {
    // Fields are quoted as name="value" and joined with &; this whole string is what gets signed.
    const std::string order = "partner=\"2088621900157306\"&out_trade_no=\"" + orderNum + "\"&total_fee=\"" + fee +
                              "\"&notify_url=\"http://m.example/" + noticePath + "\"";
    const auto signature = platform::crypto::rsaSha1SignBase64(order, privateKey);
    // The base64 signature may hold + / and =, so it is percent-escaped; sign and sign_type follow
    // outside the signed part.
    return order + "&sign=\"" + platform::HttpEngine::percentEscape(signature.value_or("")) + "\"&sign_type=\"RSA\"";
}

TEST_F(PayRoutesTest, OnlyTheProvidersSignedNoticePaysAnOrder) {
    // 436.00 less the 128.50 held leaves 307.50 for the provider.
    balancePay("30101", "0");  // 128.50 held; 307.50 due through the provider
    auto trade = [&](const char* path, const char* key) {
        return call(path, renter, {{"orderId", "30101"}, {"type", "0"}, {"isBalance", "1"}})["data"].value(key, "");
    };
    // Two trades open for the same order, one on the unionpay channel and one on the wxpay
    // channel.
    const std::string tn = trade("jxapi/upmpapi/getPayNumByOrderId.do", "tradeNumer");
    const std::string prepayId = trade("jxapi/wxPayApi/getWxPayInfo.do", "prepayId");
    // Trade numbers are 24 characters, and asking again gives a different one.
    ASSERT_EQ(tn.size(), 24u);
    EXPECT_NE(tn, trade("jxapi/upmpapi/getPayNumByOrderId.do", "tradeNumer")) << "a trade number is not a serial";

    // The trade numbers the client was given prove nothing.
    for (const auto& fields : {httplib::Params{{"tn", tn}}, httplib::Params{{"prepayId", prepayId}}}) {
        // Posting a trade number to either notify path is refused with 1023, and the order stays
        // in state 1.
        EXPECT_EQ(notice("/provider/unionpay/notify", fields).value("code", ""), "1023");
        EXPECT_EQ(notice("/provider/wxpay/notify", fields).value("code", ""), "1023");
    }
    EXPECT_EQ(state("30101"), "1");

    // The user pays in the provider's app: the provider takes it and tells the service.
    EXPECT_EQ(notice("/provider/wxpay/pay", {{"prepayId", "guess"}}).value("code", ""), "1030");
    // Paid at the provider: result status 9000, the order moves to state 2, and the 128.50 hold is
    // spent, leaving userMoney at 0.
    const json paid = notice("/provider/wxpay/pay", {{"prepayId", prepayId}});
    EXPECT_EQ(paid["data"].value("resultStatus", ""), "9000");
    EXPECT_EQ(state("30101"), "2");
    EXPECT_EQ(wallet()["userMoney"], "0.00");
    EXPECT_EQ(wallet()["unfreeMoney"], "0.00");
    EXPECT_EQ(call("jxapi/wxPayApi/getWxOrderInfo.do", renter, {{"orderNum", "ML30101"}}).value("code", ""), "200");
    EXPECT_EQ(notice("/provider/wxpay/pay", {{"prepayId", prepayId}}).value("code", ""), "1030") << "paid once";
    // The other channel's trade, paid late, was money taken too: it goes to the wallet.
    EXPECT_EQ(notice("/provider/unionpay/pay", {{"tn", tn}}).value("code", ""), "200");
    EXPECT_EQ(state("30101"), "2");
    // The 307.50 of the late trade is credited on top of a userMoney of 0.
    EXPECT_EQ(wallet()["availableMoney"], "307.50");
}

TEST_F(PayRoutesTest, AnOrderStringSignedWithTheClientsKeyIsPaidOnlyThroughTheProvider) {
    // The client's merchant key, read from the sandbox configuration.
    const std::string key = config().string("alipayPrivateKey");
    const std::string renewalNotice = "jxapi/alipayapi/callBackAliPayXZ.do";
    // The renter's own notice, in the form the provider's would take, signed with the client's merchant key.
    const std::string forged = merchantSigned("ML30110", "128.00", renewalNotice, key);
    // Refused with 1023: a notice posted straight to the service is not accepted whatever its
    // fields or signature, and the renewal stays in -1.
    EXPECT_EQ(notice("/" + renewalNotice, {{"out_trade_no", "ML30110"},
                                          {"total_fee", "128.00"},
                                          {"trade_status", "TRADE_SUCCESS"},
                                          {"order_string", forged},
                                          {"sign", platform::crypto::md5Hex(forged)}})
                  .value("code", ""),
              "1023");
    EXPECT_EQ(state("30110"), "-1");

    auto pay = [&](const std::string& orderString) {
        return notice("/provider/alipay/pay", {{"order_string", orderString}}).value("code", "");
    };
    EXPECT_EQ(pay(forged), "1030") << "no trade opened for it";
    // Asking for the expiry time opens an Alipay trade for the renewal, which reports 29 minutes
    // left.
    const json expiry =
        call("jxapi/alipayapi/getOrderExpiredTime.do", renter, {{"orderNum", "ML30110"}, {"orderType", "1"}});
    EXPECT_EQ(expiry["data"].value("expiredTime", ""), "29m");
    std::string tampered = forged;
    // Changing the partner's first digit alters the signed part, so the signature no longer
    // matches.
    tampered.replace(tampered.find("partner=\"2"), 10, "partner=\"3");
    EXPECT_EQ(pay(tampered), "1030");
    // A negative fee is refused even with a valid signature.
    EXPECT_EQ(pay(merchantSigned("ML30110", "-128.00", renewalNotice, key)), "1030");

    // A string for less than is due: the provider takes what it says, the order stays unpaid, the money goes to
    // the wallet.
    EXPECT_EQ(pay(merchantSigned("ML30110", "1.00", renewalNotice, key)), "200");
    EXPECT_EQ(state("30110"), "-1");
    // 128.50 plus the 1.00 taken makes 129.50.
    EXPECT_EQ(wallet()["availableMoney"], "129.50");

    // A paid trade's notice goes where the trade was opened to be told, whatever the order string names: a rent's
    // notice path, or none at all.
    for (const char* named : {"jxapi/alipayapi/callBackAliPay.do", "jxapi/nowhere.do"}) {
        SCOPED_TRACE(named);
        // Each pass opens a trade before paying.
        call("jxapi/alipayapi/getOrderExpiredTime.do", renter, {{"orderNum", "ML30110"}, {"orderType", "1"}});
        EXPECT_EQ(pay(merchantSigned("ML30110", "2.00", named, key)), "200");
    }
    // 129.50 plus two payments of 2.00 makes 133.50.
    EXPECT_EQ(wallet()["availableMoney"], "133.50") << "both paid amounts reached the wallet";
    call("jxapi/alipayapi/getOrderExpiredTime.do", renter, {{"orderNum", "ML30110"}, {"orderType", "1"}});
    // The full 128.00, with a trade open, pays the renewal even though the string names the rent's
    // notice path.
    EXPECT_EQ(pay(merchantSigned("ML30110", "128.00", "jxapi/alipayapi/callBackAliPay.do", key)), "200");
    EXPECT_EQ(state("30110"), "4") << "the renewal is paid";
}

TEST_F(PayRoutesTest, AHoldGivenBackWaitsWhileTheProviderMayStillTakeThePayment) {
    const std::string key = config().string("alipayPrivateKey");
    auto returnHold = [&] {
        return call("jxapi/orderapi/returnUserMoney.do", renter, {{"orderNum", "ML30101"}, {"orderType", "0"}});
    };
    // Opening the Alipay trade is what lets the provider take a payment for the rent.
    auto openAlipay = [&] {
        call("jxapi/alipayapi/getOrderExpiredTime.do", renter, {{"orderNum", "ML30101"}, {"orderType", "0"}});
    };
    // 307.50 is what remains after the 128.50 hold.
    const std::string orderString = merchantSigned("ML30101", "307.50", "jxapi/alipayapi/callBackAliPay.do", key);

    // Closed in the provider's app: the attempt is dead and the hold comes back at once.
    balancePay("30101", "0");
    openAlipay();
    // The provider closes the trade, so returning the hold succeeds at once.
    EXPECT_EQ(notice("/provider/alipay/close", {{"order_string", orderString}}).value("code", ""), "200");
    EXPECT_EQ(returnHold().value("msg", ""), "操作成功");
    EXPECT_EQ(wallet()["availableMoney"], "128.50");

    // Given up by the client while the provider's app is still open: the hold stays until the provider is done.
    balancePay("30101", "0");
    openAlipay();
    // With the trade still open the hold is kept, and the answer says it comes back once the trade
    // closes.
    EXPECT_EQ(returnHold().value("msg", ""), "支付结果确认中，余额将在交易关闭后退回");
    EXPECT_EQ(wallet()["unfreeMoney"], "128.50");
    EXPECT_EQ(notice("/provider/alipay/pay", {{"order_string", orderString}}).value("code", ""), "200");
    EXPECT_EQ(state("30101"), "2") << "the late payment is honoured with the hold";
    // The 128.50 hold and the 307.50 paid make the 436.00 due, so userMoney ends at 0.
    EXPECT_EQ(wallet()["userMoney"], "0.00");
}

TEST_F(PayRoutesTest, AHoldGivenBackReturnsWhenItsTradeRunsOutOfTime) {
    balancePay("30101", "0");
    const std::string tn = call("jxapi/upmpapi/getPayNumByOrderId.do", renter,
                                {{"orderId", "30101"}, {"type", "0"}, {"isBalance", "1"}})["data"]
                               .value("tradeNumer", "");
    // Returned while the unionpay trade is still open, so the hold stays for now.
    call("jxapi/orderapi/returnUserMoney.do", renter, {{"orderNum", "ML30101"}, {"orderType", "0"}});
    EXPECT_EQ(wallet()["availableMoney"], "0.00");
    // Twenty-nine minutes on, the trade has run out: the hold comes back and a late payment is
    // refused with 1030.
    now = kStart + 29 * 60;
    EXPECT_EQ(wallet()["availableMoney"], "128.50");
    EXPECT_EQ(notice("/provider/unionpay/pay", {{"tn", tn}}).value("code", ""), "1030");
    EXPECT_EQ(state("30101"), "1");
}

TEST(SignedOrderTest, ReadsFieldsAndSignatureBack) {
    // The value after sign is percent-decoded, and the signed part is everything before &sign.
    const auto order = sandbox::readSignedOrder("a=\"1\"&b=\"x y\"&sign=\"ab%2Bc%3D\"&sign_type=\"RSA\"");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->signedPart, "a=\"1\"&b=\"x y\"");
    EXPECT_EQ(order->signature, "ab+c=");
    EXPECT_EQ(order->field("b"), "x y");
    // Without a sign field, or with unquoted values, no order is read.
    EXPECT_FALSE(sandbox::readSignedOrder("a=\"1\""));
    EXPECT_FALSE(sandbox::readSignedOrder("a=1&sign=\"x\"&sign_type=\"RSA\""));
}

}  // namespace
}  // namespace mulan::test
