#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "mulan/Client.h"
#include "mulan/Interpreter.h"
#include "payment/PayViewController.h"
#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/outside/Location.h"
#include "platform/outside/Payment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace mulan::shell {
namespace {

// The renter 13800000001 pays against the sandbox in the shell: the renewal of 30110 from the wallet, then the rent
// of 30101 through the order-string provider's sheet, cancelled once and then confirmed.
class PaymentRoadTest : public ::testing::Test {
protected:
    PaymentRoadTest() { options.home = home.path() / "mulan"; }
    ~PaymentRoadTest() override { client.reset(); }

    void start() {
        client = std::make_unique<Client>(options);
        ASSERT_EQ(client->start(), "");
    }
    // Past the first launch's guide, the renter signed in, on the home screen.
    void startSignedIn() {
        start();
        ok("expect 需要您的授权");
        ok("alert 我知道了");
        for (int page = 0; page < 3; ++page) ok("swipe left");
        ok("tap 立即体验");
        ok("sign-in 13800000001 mulan123");
        ok("restart");
        ok("wait 4.5");
        ok("expect 精准找车");
    }
    // What the order list's pay buttons do.
    void openPay(const char* orderId, int payType, const char* title) {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(AppDelegate::shared().window->rootViewController());
        ASSERT_TRUE(stack);
        auto pay = std::make_shared<PayViewController>();
        pay->orderId = orderId;
        pay->payType = payType;
        pay->titleStr = title;
        stack->pushViewController(pay, true);
    }
    void ok(const std::string& line) {
        const Reply reply = shell.execute(line);
        ASSERT_EQ(reply.error, "") << line << "\n" << Interpreter::display();
    }

    test::TempDir home;
    Options options;
    std::unique_ptr<Client> client;
    Interpreter shell{{.restart = [this] { return client->restart(); }}};
};

TEST_F(PaymentRoadTest, ARenewalFromTheWalletAndARentThroughTheProvidersSheet) {
    std::string logged;
    const auto level = platform::log::level();
    platform::log::setLevel(platform::log::Level::Debug);
    auto previous = platform::log::setSink([&logged](platform::log::Level, std::string_view line) {
        logged.append(line).append("\n");
    });
    startSignedIn();

    openPay("30110", 2, "支付续租租金");
    ok("expect 钱包余额(可用128.50元)");
    ok("expect 128.00元");
    ok("tap 提交");
    ok("expect 该订单需支付租金128.00，将从您的钱包余额中扣除。");
    ok("alert 确定");
    ok("expect 支付成功");

    openPay("30101", 0, "支付租金");
    ok("expect 钱包余额(可用0.50元)");
    ok("expect 435.50元");
    ok("tap 支付宝");
    ok("expect ¥435.50");
    ok("expect 沐岚租车租金支付");
    ok("tap 取消支付");
    ok("expect 付款失败");
    ok("alert 确定");

    // The hold came back: the wallet shows it again, and this time the payment goes through.
    openPay("30101", 0, "支付租金");
    ok("expect 钱包余额(可用0.50元)");
    ok("tap 支付宝");
    ok("tap 确认支付");
    ok("expect 付款成功");
    ok("alert 确定");

    // Paid: the order asks for nothing more.
    openPay("30101", 0, "支付租金");
    ok("expect 订单状态已变化，请刷新");

    // The merchant's key signs on the phone and is never written anywhere.
    const std::string key = platform::Services::current().config().string("alipayPrivateKey");
    client.reset();
    platform::log::setSink(std::move(previous));
    platform::log::setLevel(level);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(logged.find(key.substr(40, 40)), std::string::npos);
}

// The provider's sheet goes with the payment screen that opened it: after a bare success URL that the server never
// confirms, the screen tells the renter to look later and closes, and the sheet leaves with it (its trade closed). A
// provider's answer that still comes is told over the screen the renter is on.
TEST_F(PaymentRoadTest, TheProvidersSheetGoesWithItsPaymentScreen) {
    startSignedIn();

    openPay("30101", 0, "支付租金");
    ok("expect 钱包余额(可用128.50元)");
    ok("tap 支付宝");
    ok("expect 沐岚租车租金支付");
    ok("open Tessaro://safepay/?resultStatus=9000");
    ok("expect 支付结果确认中");
    ok("wait 4");
    ok("alert 确定");
    ok("expect-not 确认支付");
    ok("expect-not 剩余支付时间：");
    ok("expect 精准找车");

    ok("open Tessaro://safepay/?resultStatus=9000");
    ok("expect 支付结果确认中，请稍后查看订单");
    ok("alert 确定");
    ok("expect-not 支付结果确认中");

    // Nothing was paid, and the held balance is back.
    openPay("30101", 0, "支付租金");
    ok("expect 钱包余额(可用128.50元)");
}

// The balance held for one order comes back when its payment is left on the card-payment screens, the way their
// "取消" on 支付信息 leaves it (straight back to the root): another order's pay screen offers the whole balance.
TEST_F(PaymentRoadTest, ABalanceHeldForAPaymentLeftUnpaidComesBackForTheNextOrder) {
    startSignedIn();

    openPay("30101", 0, "支付租金");
    ok("expect 钱包余额(可用128.50元)");
    ok("swipe up");
    ok("tap 翼支付");
    ok("expect 招商银行");
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(AppDelegate::shared().window->rootViewController());
    ASSERT_TRUE(stack);
    stack->popToRootViewControllerAnimated(true);
    ok("wait 1");

    openPay("30110", 2, "支付续租租金");
    ok("expect 钱包余额(可用128.50元)");
    ok("expect 128.00元");
}

}  // namespace
}  // namespace mulan::shell
