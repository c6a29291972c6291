#include "payment/PayViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "app/AppFrameHooks.h"
#include "orders/OrderListViewController.h"
#include "payment/CouponViewController.h"
#include "payment/PayCells.h"
#include "payment/UPPayObject.h"
#include "payment/YiPayViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Payment.h"
#include "platform/outside/PaymentSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ToastCenter.h"
#include "screen/AppDelegateInterface.h"
#include "search/SearchFixture.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

constexpr const char* kPayInfoPath = "/jxapi/orderapi/getPayInfo.do";
constexpr const char* kCouponPath = "/jxapi/couponapi/getCouponByOrderId.do";
constexpr const char* kBalancePath = "/jxapi/orderapi/balancePay.do";
constexpr const char* kReturnPath = "/jxapi/orderapi/returnUserMoney.do";
constexpr const char* kUnionPath = "/jxapi/upmpapi/getPayNumByOrderId.do";
constexpr const char* kApplePath = "/jxapi/applePayApi/getPayNumByOrderId.do";
constexpr const char* kAlipayPath = "/jxapi/alipayapi/getOrderExpiredTime.do";
constexpr const char* kWeChatPath = "/jxapi/wxPayApi/getWxPayInfo.do";
constexpr const char* kWeChatQueryPath = "/jxapi/wxPayApi/getWxOrderInfo.do";

json payInfo(const char* total, const char* available, const char* expiration = "1800") {
    json info{{"orderNum", "ML30101"}, {"rent", "100.00"}, {"insuranceMoney", "20.00"}, {"carDoorMoney", "0.00"},
              {"totalMoney", total},   {"expirationTime", expiration}};
    if (available) info["availableMoney"] = available;
    return info;
}

class PayScreenTest : public SearchFixture {
protected:
    void SetUp() override {
        JXSingleton::shareInstance().global.userModel.token = "token-1";
        server.route("POST", kCouponPath,
                     okAnswer({{"couponList", json::array({{{"id", "60001"}, {"name", "20元租车券"}, {"money", "20.00"},
                                                            {"couponState", "1"}}})}}));
        server.route("POST", kBalancePath, okAnswer());
        server.route("POST", kReturnPath, okAnswer());
        server.route("POST", kUnionPath, okAnswer({{"tradeNumer", "880001"}}));
        server.route("POST", kApplePath, okAnswer({{"tn", "AP880001"}}));
        server.route("POST", kAlipayPath, okAnswer({{"expiredTime", "29m"}}));
        server.route("POST", kWeChatPath, okAnswer({{"appId", "wx1"}, {"prepayId", "wx880001"}, {"timeStamp", "1"}}));
        server.route("POST", kWeChatQueryPath, okAnswer());
        for (const char* name : {"ReloadOrder", "ReloadOrderList"}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, [this, name](const platform::Notification&) { reloads.push_back(name); });
        }
        cards().devicePays = true;
        cards().deviceHasUnionPayCard = true;
    }
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    static platform::SimulatedCardPayControl& cards() { return platform::SimulatedCardPayControl::installed(); }
    static platform::SimulatedPaymentAppService& alipay() { return platform::SimulatedPaymentAppService::installed(); }

    void openPay(const json& info, int payType = 0) {
        server.route("POST", kPayInfoPath, okAnswer({{"orderPayInfo", info}}));
        pay = std::make_shared<PayViewController>();
        pay->orderId = "30101";
        pay->payType = payType;
        pay->titleStr = payType == 0 ? "支付租金" : "支付续租租金";
        open(pay);
        waitForRequests(kPayInfoPath, 1);
        settle();
    }
    std::shared_ptr<ui::TableViewCell> cell(long section, long row) {
        return pay->payListTableView->cellForRowAtIndexPath({section, row});
    }
    std::string money(long section, long row) {
        auto moneyCell = std::dynamic_pointer_cast<MoneyCell>(cell(section, row));
        return moneyCell ? moneyCell->moneyLabel->text() : "";
    }
    void tapChannel(long index) {
        pay->tableViewDidSelectRowAtIndexPath(*pay->payListTableView, {4, index});
        settle();
    }

    std::shared_ptr<PayViewController> pay;
    std::vector<std::string> reloads;
};

TEST_F(PayScreenTest, ABalanceThatCoversTheTotalPaysOnSubmit) {
    openPay(payInfo("120.00", "300.00"));
    EXPECT_TRUE(pay->checkBoxSelected());
    EXPECT_EQ(money(3, 0), "120.00元");
    EXPECT_EQ(money(3, 1), "0.00元");
    EXPECT_TRUE(cell(4, 2)->isHidden());
    ASSERT_FALSE(pay->submitButton->isHidden());
    EXPECT_EQ(pay->timeLabel->text(), "00:00");

    ASSERT_TRUE(tap(pay->submitButton));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "支付确认");
    EXPECT_EQ(topAlert()->message(), "该订单需支付租金120.00，将从您的钱包余额中扣除。");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kBalancePath, 1);
    settle();
    EXPECT_EQ(requestsTo(kBalancePath)[0].form, (Pairs{{"orderId", "30101"}, {"token", "token-1"}, {"type", "0"}}));
    EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    app.advance(1);
    EXPECT_EQ(topScreen(), root);
}

TEST_F(PayScreenTest, APartBalanceLeavesTheRestToAChannelAndTheRentersChoiceStays) {
    openPay(payInfo("120.00", "50.00"));
    EXPECT_EQ(money(3, 0), "50.00元");
    EXPECT_EQ(money(3, 1), "70.00元");
    EXPECT_FALSE(cell(4, 1)->isHidden());
    EXPECT_TRUE(pay->submitButton->isHidden());

    // Every amount lines up at the right, also in a cell that showed the balance switch before.
    for (long row : {0, 1}) {
        auto amount = std::dynamic_pointer_cast<MoneyCell>(cell(0, row));
        ASSERT_TRUE(amount);
        amount->layoutSubviews();
        EXPECT_TRUE(amount->checkBox->isHidden());
        EXPECT_EQ(amount->moneyLabel->frame().origin.x, amount->contentView()->bounds().width() - 160);
    }

    auto wallet = std::dynamic_pointer_cast<MoneyCell>(cell(3, 0));
    ASSERT_TRUE(tap(wallet->checkBox));
    EXPECT_FALSE(pay->checkBoxSelected());
    EXPECT_EQ(money(3, 0), "50.00元");
    EXPECT_EQ(money(3, 1), "120.00元");
    // The coupon answer of the next appearance rebuilds the rows and keeps the switch off.
    pay->viewWillAppear(false);
    waitForRequests(kCouponPath, 3);
    settle();
    EXPECT_FALSE(pay->checkBoxSelected());
    EXPECT_EQ(money(3, 1), "120.00元");

    // The coupon row opens the list with what the screen holds; the countdown keeps running under it.
    pay->tableViewDidSelectRowAtIndexPath(*pay->payListTableView, {2, 0});
    app.advance(1);
    auto coupons = std::dynamic_pointer_cast<CouponViewController>(topScreen());
    ASSERT_TRUE(coupons);
    EXPECT_EQ(coupons->appearStyle, 1);
    EXPECT_EQ(coupons->orderId, "30101");
    ASSERT_EQ(coupons->couponListArray.size(), 1u);
    const std::string before = pay->timeLabel->text();
    app.advance(2);
    EXPECT_NE(pay->timeLabel->text(), before);
}

TEST_F(PayScreenTest, TheCouponAndChannelRowsShowTheirArrowAtTheRightEndAfterTheirTexts) {
    openPay(payInfo("120.00", "50.00"));
    std::shared_ptr<ui::TableViewCell> coupon;
    for (long section = 0; section < pay->payListTableView->numberOfSections(); ++section) {
        for (long row = 0; row < pay->payListTableView->numberOfRowsInSection(section); ++row) {
            auto amount = std::dynamic_pointer_cast<MoneyCell>(cell(section, row));
            if (amount && amount->titleLabel->text().starts_with("可用优惠劵:")) coupon = amount;
        }
    }
    ASSERT_TRUE(coupon);
    const std::string svg = ui::svgPictureOfScreen();
    EXPECT_TRUE(
        picture::arrowAfterTexts(svg, coupon->convertRectTo(coupon->bounds(), nullptr), {"可用优惠劵:", "张"}));
    // Each channel shown has its arrow, its texts before it.
    auto channel = std::dynamic_pointer_cast<PayStyleCell>(cell(4, 0));
    ASSERT_TRUE(channel);
    EXPECT_TRUE(picture::arrowAfterTexts(svg, channel->convertRectTo(channel->bounds(), nullptr),
                                         {channel->payTitleLabel->text(), channel->payDesLabel->text()}));
}

TEST_F(PayScreenTest, EveryChannelsDescriptionIsDrawnWholeAtEveryWidth) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        openPay(payInfo("120.00", "50.00"));
        auto& table = *pay->payListTableView;
        ASSERT_EQ(table.numberOfRowsInSection(4), 5);
        for (long row = 0; row < 5; ++row) {
            table.setContentOffset({0, std::min(table.rectForRowAtIndexPath({4, row}).y(), table.maximumContentOffset().y)});
            ui::Application::shared().layoutIfNeeded();
            auto channel = std::dynamic_pointer_cast<PayStyleCell>(cell(4, row));
            ASSERT_TRUE(channel) << row;
            std::string drawn;
            for (const auto& line : channel->payDesLabel->textLayout().lines) drawn += line.text;
            EXPECT_EQ(drawn, channel->payDesLabel->text());
        }
    }
    ui::Application::shared().setScreenSize({375, 667});
}

// Amounts that are none: the rows say so, the screen says it cannot take the payment and offers no way to pay.
// A value that is no text at all (null, a list, an object), or a key not sent at all, is as unreadable as a text
// that is no amount; so is a pay information that is a list, an object of its own or not sent.
TEST_F(PayScreenTest, AmountsThatCannotBeReadOfferNoWayToPay) {
    const json missing(json::value_t::discarded);  // the key is left out of the answer
    const struct {
        const char* field;
        json value;
    } cases[] = {
        {"totalMoney", "-120.00"}, {"totalMoney", "abc"},     {"totalMoney", "NaN"},
        {"totalMoney", "1e3"},     {"totalMoney", "99999999999999999999"}, {"rent", "-1"},
        {"totalMoney", nullptr},   {"totalMoney", json::array({"120.00"})}, {"totalMoney", {{"yuan", 120}}},
        {"rent", nullptr},         {"totalMoney", missing}, {"rent", missing}, {"insuranceMoney", missing},
        {"rent", json::array()},   {"carDoorMoney", nullptr}, {"carDoorMoney", {{"yuan", 5}}},
        {"orderPayInfo", json::array()}, {"orderPayInfo", "ML30101"}, {"orderPayInfo", missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + (c.value.is_discarded() ? "missing" : c.value.dump()));
        const std::string field = c.field;
        json info = payInfo("120.00", "50.00");
        if (field == "orderPayInfo") info = c.value;
        else if (c.value.is_discarded()) info.erase(field);
        else info[field] = c.value;
        if (info.is_discarded()) {
            server.route("POST", kPayInfoPath, okAnswer());
            pay = std::make_shared<PayViewController>();
            pay->orderId = "30101";
            open(pay);
            waitForRequests(kPayInfoPath, 1);
            settle();
        } else {
            openPay(info);
        }
        const auto shown = tips();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "支付金额无法读取，暂时无法支付");
        EXPECT_TRUE(pay->submitButton->isHidden());
        for (long channel = 0; channel < 5; ++channel) {
            // A row pushed below the screen by a longer amount section is not drawn; tapping it is tried below.
            if (const auto row = cell(4, channel)) {
                EXPECT_TRUE(row->isHidden());
            }
        }
        tapChannel(2);
        pay->onSubmitClick();
        settle();
        EXPECT_TRUE(requestsTo(kBalancePath).empty());
        EXPECT_FALSE(topAlert());
        if (field == "rent") {
            EXPECT_EQ(money(0, 0), "--");
        }
        if (field == "totalMoney" || field == "orderPayInfo") {
            EXPECT_EQ(money(1, 0), "--");
        }
        stack->popViewControllerAnimated(false);
        app.advance(1);
    }
}

// The balance spent elsewhere meanwhile: a reload without it leaves the wallet rows, and the switch under them still
// works from what the screen knows.
TEST_F(PayScreenTest, TheSwitchAfterTheBalanceIsGone) {
    openPay(payInfo("120.00", "50.00"));
    server.route("POST", kPayInfoPath, okAnswer({{"orderPayInfo", payInfo("120.00", "0.00")}}));
    platform::NotificationCenter::defaultCenter().post("ReloadPayVC");
    waitForRequests(kPayInfoPath, 2);
    settle();
    ASSERT_EQ(pay->payRows.rowCount(3), 2);
    const auto remaining = [&] {
        const auto* row = pay->payRows.row(payrules::PayRowId::Remaining);
        return row ? payrules::AmountRow{row->title, row->value} : payrules::AmountRow{};
    };
    pay->checkBoxClicked();
    EXPECT_FALSE(pay->checkBoxSelected());
    EXPECT_EQ(remaining(), (payrules::AmountRow{"还需支付:", "120.00元"}));
    pay->checkBoxClicked();
    EXPECT_EQ(remaining(), (payrules::AmountRow{"还需支付:", "120.00元"}));
}

TEST_F(PayScreenTest, CountdownEndsInTheExpiryAlertAndOneTimerRunsAfterAReload) {
    openPay(payInfo("120.00", nullptr, "65"));
    app.advance(1);
    EXPECT_EQ(pay->timeLabel->text(), "01:04");
    app.advance(63);
    EXPECT_FALSE(topAlert());
    app.advance(1);
    EXPECT_EQ(pay->timeLabel->text(), "00:00");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "您超时未支付，订单已失效");
    ASSERT_TRUE(pressAlertButton("确定"));

    openPay(payInfo("120.00", nullptr, "3725"));
    server.route("POST", kPayInfoPath, okAnswer({{"orderPayInfo", payInfo("120.00", nullptr, "3725")}}));
    platform::NotificationCenter::defaultCenter().post("ReloadPayVC");
    waitForRequests(kPayInfoPath, 3);
    settle();
    app.advance(1);
    EXPECT_EQ(pay->timeLabel->text(), "62:04");
    app.advance(1);
    EXPECT_EQ(pay->timeLabel->text(), "62:03");
}

TEST_F(PayScreenTest, LeavingForTheOrderListStopsTheCountdown) {
    server.route("POST", kPayInfoPath, okAnswer({{"orderPayInfo", payInfo("120.00", nullptr, "600")}}));
    root = std::make_shared<OrderListViewController>();
    stack = std::make_shared<AbsNavigationController>(root);
    window = showInWindow(stack);
    pay = std::make_shared<PayViewController>();
    pay->orderId = "30101";
    stack->pushViewController(pay, false);
    waitForRequests(kPayInfoPath, 1);
    settle();
    EXPECT_TRUE(pay->timer.isValid());
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(pay->timer.isValid());
}

TEST_F(PayScreenTest, ExpiredOnArrivalAndAFailedFirstLoad) {
    openPay(payInfo("120.00", nullptr, "0"));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "您超时未支付，订单已失效");

    server.route("POST", kPayInfoPath, json{{"code", "1008"}, {"msg", "订单状态已变化，请刷新"}});
    pay = std::make_shared<PayViewController>();
    pay->orderId = "30101";
    stack->pushViewController(pay, false);
    waitForRequests(kPayInfoPath, 2);
    settle();
    EXPECT_FALSE(pay->timeBar);
    EXPECT_TRUE(pay->submitButton->isHidden());
}

// A payment request whose answer was lost went out once and is told once, in the request layer's words; the pay
// information is loaded again (and shown), and the order screens under the payment are reloaded, so that the
// renter sees whether it went through before trying again. No channel starts on a lost hold, and a channel's hold
// goes back.
TEST_F(PayScreenTest, ALostAnswerIsToldOnceAndThePayInformationIsLoadedAgain) {
    installAppFrameHooks();
    const struct {
        const char* name;
        const char* lost;
        const char* available;  // before the payment
        long channel;  // the channel row tapped; -1: "提交"
        std::size_t returns;  // holds given back
    } cases[] = {
        {"the balance alone", kBalancePath, "300.00", -1, 0},
        {"the hold before a channel", kBalancePath, "50.00", 1, 0},
        {"the card network's trade", kUnionPath, "50.00", 1, 1},
        {"the device wallet's trade", kApplePath, "50.00", 0, 1},
        {"the chat app's trade", kWeChatPath, "50.00", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        reloads.clear();
        app.advance(3);  // an earlier tip goes
        openPay(payInfo("120.00", c.available));
        server.route("POST", kPayInfoPath, okAnswer({{"orderPayInfo", payInfo("100.00", "20.00")}}));
        server.loseAnswers("POST", c.lost);
        if (c.channel < 0) {
            ASSERT_TRUE(tap(pay->submitButton));
            ASSERT_TRUE(pressAlertButton("确定"));
        } else {
            tapChannel(c.channel);
        }
        waitForRequests(kPayInfoPath, 2);
        settle();
        EXPECT_EQ(requestsTo(c.lost).size(), 1u);
        EXPECT_EQ(tips(), (std::vector<std::string>{ApiAnswer::kLostAnswerTip})) << screenOutline();
        EXPECT_EQ(requestsTo(kPayInfoPath).size(), 2u);
        auto wallet = std::dynamic_pointer_cast<MoneyCell>(cell(3, 0));
        ASSERT_TRUE(wallet);
        EXPECT_EQ(wallet->titleLabel->text(), "钱包余额(可用20.00元)") << "the reloaded balance is shown";
        EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
        EXPECT_EQ(requestsTo(kReturnPath).size(), c.returns);
        EXPECT_TRUE(cards().starts.empty());
        EXPECT_EQ(topScreen(), pay);
        stack->popToRootViewControllerAnimated(false);
        pay.reset();
        settle();
    }
}

// After a lost balance payment the service may no longer offer the order for payment (it was paid): the renter goes
// back to the order it was opened from, which loads again, and the lost answer's tip is the one told.
TEST_F(PayScreenTest, AnOrderNoLongerPayableAfterALostAnswerLeavesThePayScreen) {
    installAppFrameHooks();
    openPay(payInfo("120.00", "300.00"));
    server.route("POST", kPayInfoPath, refusedAnswer("1008", "订单状态已变化，请刷新"));
    server.loseAnswers("POST", kBalancePath);
    ASSERT_TRUE(tap(pay->submitButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kPayInfoPath, 2);
    settle();
    app.advance(1);
    EXPECT_EQ(requestsTo(kBalancePath).size(), 1u);
    EXPECT_EQ(tips(), (std::vector<std::string>{ApiAnswer::kLostAnswerTip}));
    EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    EXPECT_NE(topScreen(), pay);
}

// A refused balance payment (a renewal whose state changed, a balance too low) is told in the server's words, once,
// and the screen stays as it was.
TEST_F(PayScreenTest, ARefusedBalancePaymentIsTold) {
    installAppFrameHooks();
    server.route("POST", kBalancePath, refusedAnswer("1008", "订单状态已变化，请刷新"));
    openPay(payInfo("128.00", "300.00"), 2);
    ASSERT_TRUE(tap(pay->submitButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kBalancePath, 1);
    settle();
    EXPECT_EQ(tips(), (std::vector<std::string>{"订单状态已变化，请刷新"}));
    EXPECT_EQ(topScreen(), pay);
    EXPECT_TRUE(reloads.empty());

    app.advance(3);
    server.route("POST", kBalancePath, refusedAnswer("1020", "钱包余额不足"));
    openPay(payInfo("128.00", "50.00"), 2);
    tapChannel(1);
    EXPECT_EQ(tips(), (std::vector<std::string>{"钱包余额不足"}));
    EXPECT_TRUE(requestsTo(kUnionPath).empty());
}

// What each provider's answer leads to, for an attempt that held the balance (50 of 120). A hold that was not spent
// goes back once: at the outcome, or when the screen goes away.
TEST_F(PayScreenTest, EachOutcomeShowsItsAlertReloadsAndReturnsTheHoldOnceOrNever) {
    struct Case {
        long channel;
        std::function<void()> answer;
        const char* alert;  // nullptr: none
        bool reloads;
        bool returns;
    };
    const Case cases[] = {
        {1, [] { cards().answerUnionPay("success"); }, "付款成功", true, false},
        {1, [] { cards().answerUnionPay("fail"); }, "付款失败", false, true},
        {1, [] { cards().answerUnionPay("cancel"); }, "支付取消", false, true},
        {1, [] { cards().answerUnionPay("other"); }, nullptr, false, false},
        {0, [] { cards().answerApplePay(0); }, "支付成功", true, false},
        {0, [] { cards().answerApplePay(1, "银行卡余额不足"); }, "银行卡余额不足", false, true},
        {0, [] { cards().answerApplePay(2); }, "支付取消", false, true},
        {0, [] { cards().answerApplePay(3); }, "支付过程中用户取消了，请查询后台确认订单", false, false},
        {2, [] { alipay().answerPayment({{"resultStatus", "9000"}}); }, "付款成功", true, false},
        {2, [] { alipay().answerPayment({{"resultStatus", "4000"}}); }, "付款失败", false, true},
        {2, [] { platform::NotificationCenter::defaultCenter().post("AlipayResult", {}, {{"code", "6001"}}); },
         "付款失败", false, true},
        {3, [] { AppDelegateInterface::current().payBlock(0); }, "付款成功", true, false},
        {3, [] { AppDelegateInterface::current().payBlock(-2); }, "取消支付", false, true},
        {3, [] { AppDelegateInterface::current().payBlock(-1); }, "支付失败", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " → " + (c.alert ? c.alert : "no alert"));
        reloads.clear();
        server.clearRequests();
        openPay(payInfo("120.00", "50.00"));
        tapChannel(c.channel);
        ASSERT_EQ(requestsTo(kBalancePath).size(), 1u) << "the balance is held first";
        c.answer();
        settle();
        EXPECT_EQ(!reloads.empty(), c.reloads);
        if (c.alert) {
            ASSERT_TRUE(topAlert());
            EXPECT_EQ(topAlert()->title(), "支付结果");
            EXPECT_EQ(topAlert()->message(), c.alert);
        } else {
            EXPECT_FALSE(topAlert());
        }
        // A second answer of any kind changes nothing.
        c.answer();
        settle();
        EXPECT_EQ(requestsTo(kReturnPath).size(), c.returns ? 1u : 0u);
        if (c.returns) {
            EXPECT_EQ(requestsTo(kReturnPath)[0].form,
                      (Pairs{{"orderNum", "ML30101"}, {"orderType", "0"}, {"token", "token-1"}}));
        }
        if (c.alert) {
            ASSERT_TRUE(pressAlertButton("确定"));
        } else {
            stack->popViewControllerAnimated(false);  // nothing closed the screen
        }
        app.advance(1);
        EXPECT_EQ(topScreen(), root);
        pay.reset();
        settle();
        EXPECT_EQ(requestsTo(kReturnPath).size(), c.reloads ? 0u : 1u);
    }
}

// A success the provider's app reports (or a bare return URL claims) is a payment only once the server says so.
TEST_F(PayScreenTest, AProvidersSuccessWaitsForTheServer) {
    server.route("POST", kWeChatQueryPath, json{{"code", "1021"}, {"msg", "订单尚未支付"}});
    openPay(payInfo("120.00", "50.00"));
    tapChannel(2);
    platform::NotificationCenter::defaultCenter().post("AlipayResult", {}, {{"code", "9000"}});
    settle();
    EXPECT_EQ(requestsTo(kWeChatQueryPath).size(), 1u);
    EXPECT_EQ(requestsTo(kWeChatQueryPath)[0].form, (Pairs{{"orderNum", "ML30101"}, {"token", "token-1"}}));
    EXPECT_TRUE(screenOutline().find("支付结果确认中") != std::string::npos);
    EXPECT_FALSE(topAlert()) << "no 付款成功 on the URL alone";
    EXPECT_TRUE(reloads.empty());
    EXPECT_TRUE(requestsTo(kReturnPath).empty());

    // The provider's app comes back for real: the server is asked at once, and now knows.
    app.advance(1);
    server.route("POST", kWeChatQueryPath, okAnswer());
    ASSERT_TRUE(alipay().answerPayment({{"resultStatus", "9000"}}));
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "付款成功");
    EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    EXPECT_TRUE(screenOutline().find("支付结果确认中") == std::string::npos);
    ASSERT_TRUE(pressAlertButton("确定"));
    app.advance(1);
    pay.reset();
    settle();
    EXPECT_TRUE(requestsTo(kReturnPath).empty()) << "the hold paid its part";

    // The server never hears of it: after a few questions the renter is told to look at the order later, and the
    // hold goes back to the service (which keeps it while the provider may still take the payment).
    server.route("POST", kWeChatQueryPath, json{{"code", "1021"}, {"msg", "订单尚未支付"}});
    reloads.clear();
    server.clearRequests();
    openPay(payInfo("120.00", "50.00"));
    tapChannel(3);
    AppDelegateInterface::current().payBlock(0);
    settle();
    for (int wait = 0; wait < 2; ++wait) {
        EXPECT_FALSE(topAlert());
        app.advance(3);
        settle();
    }
    EXPECT_EQ(requestsTo(kWeChatQueryPath).size(), 3u);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "支付结果确认中，请稍后查看订单");
    EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    EXPECT_EQ(requestsTo(kReturnPath).size(), 1u);
}

TEST_F(PayScreenTest, TheServerSeesEachChannelsCodesAndTheAmountDue) {
    openPay(payInfo("128.00", "50.00"), 2);
    tapChannel(1);
    EXPECT_EQ(requestsTo(kBalancePath)[0].form, (Pairs{{"orderId", "30101"}, {"token", "token-1"}, {"type", "2"}}));
    EXPECT_EQ(requestsTo(kUnionPath)[0].form,
              (Pairs{{"isBalance", "1"}, {"orderId", "30101"}, {"token", "token-1"}, {"type", "2"}}));
    EXPECT_EQ(cards().starts.back().tradeNumber, "880001");
    EXPECT_EQ(cards().starts.back().mode, "00");
    cards().answerUnionPay("cancel");
    settle();
    ASSERT_TRUE(pressAlertButton("确定"));

    openPay(payInfo("128.00", "50.00"), 2);
    tapChannel(2);
    EXPECT_EQ(requestsTo(kAlipayPath).back().form,
              (Pairs{{"orderNum", "ML30101"}, {"orderType", "1"}, {"token", "token-1"}}));
    const std::string order = alipay().payments.back().orderString;
    EXPECT_NE(order.find("total_fee=\"78.00\""), std::string::npos);
    EXPECT_NE(order.find("callBackAliPayXZ.do"), std::string::npos);
    EXPECT_NE(order.find("it_b_pay=\"29m\""), std::string::npos);
    EXPECT_EQ(alipay().payments.back().fromScheme, "Tessaro");

    // Switched off, no hold: the whole total, and the trade-number list ends before the missing balance flag.
    openPay(payInfo("128.00", "50.00"), 2);
    pay->checkBoxClicked();
    tapChannel(2);
    EXPECT_NE(alipay().payments.back().orderString.find("total_fee=\"128.00\""), std::string::npos);
    tapChannel(3);
    EXPECT_EQ(requestsTo(kWeChatPath).back().form,
              (Pairs{{"isBalance", "0"}, {"orderId", "30101"}, {"token", "token-1"}, {"type", "2"}}));
    EXPECT_FALSE(AppDelegateInterface::current().isWechatLogin);
    tapChannel(0);
    EXPECT_EQ(requestsTo(kApplePath).back().form,
              (Pairs{{"isBalance", "0"}, {"orderId", "30101"}, {"token", "token-1"}, {"type", "2"}}));
    EXPECT_EQ(cards().starts.back().merchantId, "merchant.example.mulanzuche");
    EXPECT_TRUE(cards().starts.back().applePay);
    EXPECT_EQ(requestsTo(kBalancePath).size(), 2u) << "only attempts with the switch on hold the balance";

    // A model without the balance flag (the deposit's): the list ends before it.
    OrderPayInfoModel deposit;
    deposit.id = "30101";
    deposit.payType = "1";
    UPPayObject::startUpPayWithOrderModel(deposit, "00", {}, false);
    settle();
    EXPECT_EQ(requestsTo(kUnionPath).back().form, (Pairs{{"orderId", "30101"}, {"token", "token-1"}, {"type", "1"}}));
}

TEST_F(PayScreenTest, TradeNumbersComeAsTextsOrNumbers) {
    // A number is started as its decimal text, on both card forms.
    server.route("POST", kUnionPath, okAnswer({{"tradeNumer", 880002}}));
    server.route("POST", kApplePath, okAnswer({{"tn", 880003}}));
    openPay(payInfo("120.00", "50.00"));
    tapChannel(1);
    ASSERT_FALSE(cards().starts.empty());
    EXPECT_EQ(cards().starts.back().tradeNumber, "880002");
    cards().answerUnionPay("cancel");
    settle();
    ASSERT_TRUE(pressAlertButton("确定"));

    openPay(payInfo("120.00", "50.00"));
    tapChannel(0);
    EXPECT_EQ(cards().starts.back().tradeNumber, "880003");
    EXPECT_TRUE(cards().starts.back().applePay);

    // An empty text is no trade number.
    server.route("POST", kApplePath, okAnswer({{"tn", ""}}));
    const auto started = cards().starts.size();
    openPay(payInfo("120.00", "50.00"));
    tapChannel(0);
    EXPECT_EQ(cards().starts.size(), started);
}

TEST_F(PayScreenTest, AttemptsThatCannotStartReturnTheirHoldOnce) {
    // No usable trade number.
    server.route("POST", kUnionPath, okAnswer({{"tradeNumer", nullptr}}));
    openPay(payInfo("120.00", "50.00"));
    tapChannel(1);
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "获取银联交易流水号失败");
    EXPECT_TRUE(cards().starts.empty());
    EXPECT_EQ(requestsTo(kReturnPath).size(), 1u);

    // A device that cannot pay: the tip, and the hold back.
    cards().devicePays = false;
    tapChannel(0);
    EXPECT_EQ(tips().back(), "该设备不支持支付");
    EXPECT_EQ(requestsTo(kReturnPath).size(), 2u);
    EXPECT_TRUE(requestsTo(kApplePath).empty());

    // A refused hold starts nothing.
    server.route("POST", kBalancePath, json{{"code", "1020"}, {"msg", "钱包余额不足"}});
    tapChannel(1);
    EXPECT_EQ(requestsTo(kUnionPath).size(), 1u);

    // Back from the card-payment screen unpaid.
    server.route("POST", kBalancePath, okAnswer());
    tapChannel(4);
    app.advance(1);
    auto card = std::dynamic_pointer_cast<YiPayViewController>(topScreen());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderId, "30101");
    stack->popViewControllerAnimated(false);
    settle();
    pay->viewWillAppear(false);
    settle();
    EXPECT_EQ(requestsTo(kReturnPath).size(), 3u);
}

// Every way out of a payment with a held balance gives it back exactly once, and a paid one never.
TEST_F(PayScreenTest, EveryWayOutGivesTheHoldBackOnce) {
    struct WayOut {
        const char* name;
        long channel;
        std::function<void()> leave;
        std::size_t returns;
    };
    const WayOut ways[] = {
        // The card-payment screens' "取消" on 支付信息 goes straight back to the root.
        {"card payment, cancelled to the root", 4, [this] { stack->popToRootViewControllerAnimated(false); }, 1},
        {"back while the provider's app is open", 2, [this] { stack->popViewControllerAnimated(false); }, 1},
        {"failed, then the alert", 1,
         [this] {
             cards().answerUnionPay("fail");
             settle();
             pressAlertButton("确定");
         },
         1},
        {"paid, then the alert", 1,
         [this] {
             cards().answerUnionPay("success");
             settle();
             pressAlertButton("确定");
         },
         0},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        server.clearRequests();
        openPay(payInfo("120.00", "50.00"));
        tapChannel(way.channel);
        app.advance(1);
        ASSERT_EQ(requestsTo(kBalancePath).size(), 1u);
        way.leave();
        app.advance(1);
        EXPECT_EQ(topScreen(), root);
        pay.reset();
        settle();
        EXPECT_EQ(requestsTo(kReturnPath).size(), way.returns);
        // A late answer of the provider returns nothing more (one left to the provider's app is told).
        alipay().answerPayment({{"resultStatus", "4000"}});
        cards().answerUnionPay("fail");
        settle();
        EXPECT_EQ(requestsTo(kReturnPath).size(), way.returns);
        if (way.channel == 2) {
            ASSERT_TRUE(topAlert());
            EXPECT_EQ(topAlert()->message(), "付款失败");
            ASSERT_TRUE(pressAlertButton("确定"));
        }
        EXPECT_FALSE(topAlert());
    }
}

// A second channel tapped while the first never answered holds the same balance again: the one hold passes to the
// new attempt, and goes back once, when the screen goes away.
TEST_F(PayScreenTest, ASecondAttemptTakesOverTheHold) {
    openPay(payInfo("120.00", "50.00"));
    tapChannel(2);
    tapChannel(1);
    EXPECT_EQ(requestsTo(kBalancePath).size(), 2u);
    EXPECT_TRUE(requestsTo(kReturnPath).empty()) << "the hold the service keeps is the second attempt's too";
    alipay().answerPayment({{"resultStatus", "4000"}});
    settle();
    EXPECT_FALSE(topAlert()) << "the first attempt is over";
    stack->popViewControllerAnimated(false);
    app.advance(1);
    pay.reset();
    settle();
    EXPECT_EQ(requestsTo(kReturnPath).size(), 1u);
}

// A provider's answer that comes after its payment screen has gone is still told, once, in the screen's words; a
// reported success only after the server knows the order paid.
TEST_F(PayScreenTest, AProvidersAnswerAfterTheScreenIsGoneIsTold) {
    struct Late {
        const char* name;
        long channel;
        bool serverKnowsItPaid;
        std::function<void()> answer;
        const char* told;
        bool reloads;
    };
    const Late answers[] = {
        {"chat-and-pay failure", 3, false, [] { AppDelegateInterface::current().payBlock(-1); }, "支付失败", false},
        {"order-string success through the return URL", 2, true,
         [] { platform::NotificationCenter::defaultCenter().post("AlipayResult", {}, {{"code", "9000"}}); }, "付款成功",
         true},
        {"order-string success the server does not know", 2, false,
         [] { alipay().answerPayment({{"resultStatus", "9000"}}); }, "支付结果确认中，请稍后查看订单", true},
        {"order-string failure through the component", 2, false,
         [] { alipay().answerPayment({{"resultStatus", "4000"}}); }, "付款失败", false},
    };
    for (const auto& late : answers) {
        SCOPED_TRACE(late.name);
        server.route("POST", kWeChatQueryPath,
                     late.serverKnowsItPaid ? okAnswer() : json{{"code", "1021"}, {"msg", "订单尚未支付"}});
        server.clearRequests();
        reloads.clear();
        openPay(payInfo("120.00", "50.00"));
        tapChannel(late.channel);
        auto block = AppDelegateInterface::current().payBlock;
        stack->popViewControllerAnimated(false);
        pay.reset();
        settle();
        EXPECT_EQ(requestsTo(kReturnPath).size(), 1u) << "the held balance goes back with the screen";

        late.answer();
        settle();
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->title(), "支付结果");
        EXPECT_EQ(topAlert()->message(), late.told);
        EXPECT_EQ(!reloads.empty(), late.reloads);
        EXPECT_EQ(requestsTo(kWeChatQueryPath).size(), late.reloads ? 1u : 0u) << "a success asks the server";
        ASSERT_TRUE(pressAlertButton("确定"));
        EXPECT_EQ(topScreen(), root);

        // Told once; the hold went back once.
        late.answer();
        settle();
        EXPECT_FALSE(topAlert());
        EXPECT_EQ(requestsTo(kReturnPath).size(), 1u);
    }

    // A new payment takes over: the earlier one's answer is the new screen's to judge.
    openPay(payInfo("120.00", "50.00"));
    tapChannel(2);
    stack->popViewControllerAnimated(false);
    pay.reset();
    settle();
    openPay(payInfo("120.00", "50.00"));
    tapChannel(1);
    platform::NotificationCenter::defaultCenter().post("AlipayResult", {}, {{"code", "4000"}});
    settle();
    EXPECT_FALSE(topAlert());
}

// The device's payment sheet, presented by the screen: an authorised payment is refused and the held balance goes
// back; the finished sheet is taken away.
TEST_F(PayScreenTest, TheDevicePaymentSheetIsRefusedAndTakenAway) {
    openPay(payInfo("120.00", "50.00"));
    tapChannel(0);
    ASSERT_EQ(requestsTo(kBalancePath).size(), 1u);
    auto sheet = std::make_shared<platform::PaymentAuthorizationViewController>(
        platform::PaymentRequest{"merchant.example", {"ChinaUnionPay"}, {{"沐岚租车", "70.00"}}});
    sheet->setDelegate(pay);
    pay->presentViewController(sheet, true);
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(sheet->presentingViewController());
    EXPECT_EQ(topScreen(), sheet);
    EXPECT_FALSE(viewsWithText("¥70.00").empty());

    ASSERT_TRUE(tap(sheet->payButton));
    settle();
    ASSERT_TRUE(sheet->status());
    EXPECT_EQ(*sheet->status(), platform::PaymentAuthorizationStatus::Failure);
    EXPECT_FALSE(viewsWithText("支付未完成").empty());
    ASSERT_EQ(requestsTo(kReturnPath).size(), 1u);
    EXPECT_EQ(requestsTo(kReturnPath)[0].form,
              (Pairs{{"orderNum", "ML30101"}, {"orderType", "0"}, {"token", "token-1"}}));
    EXPECT_FALSE(sheet->authorize({"ChinaUnionPay", "again"})) << "one authorisation a sheet";

    ASSERT_TRUE(tap(sheet->payButton));  // now "完成": the sheet is done
    app.advance(ui::kTransitionDuration);
    EXPECT_FALSE(sheet->presentingViewController());
    EXPECT_EQ(topScreen(), pay);
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(requestsTo(kReturnPath).size(), 1u);
}

}  // namespace
}  // namespace mulan::test
