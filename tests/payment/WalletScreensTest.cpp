/*
 * Drives the wallet, coupon, bill and deposit screens end to end through SearchFixture's simulated
 * server, navigation stack, run loop and clock. A test routes answers for an API path, opens a
 * screen, waits until the expected number of requests reached that path, settles, then reads
 * labels, cells, tips, toasts, alerts, posted notifications and analytics events. The fixture logs
 * a user in with a token and tenant type "4", and records three reload notifications into posted.
 * Two subclasses add helpers for the coupon screen's my-coupons and order modes. Routing a path
 * again changes the answer its next request gets.
 */
#include "payment/MyWalletViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "app/AppFrameHooks.h"
#include "controls/CommonNoDataView.h"
#include "controls/MenuView.h"
#include "misc/QrCodeViewController.h"
#include "misc/RuleViewController.h"
#include "payment/CouponCell.h"
#include "payment/CouponViewController.h"
#include "platform/ui/Toolbar.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "payment/JXDrawCashViewController.h"
#include "payment/PayCells.h"
#include "payment/PayDepositViewController.h"
#include "payment/PaymentDetailsCell.h"
#include "payment/SettingPaymentDetailsViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Payment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/Transform.h"
#include "search/SearchFixture.h"
#include "support/Answers.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

// Paths the simulated server answers and requestsTo filters by; every request in these tests is a
// POST to one of them.
constexpr const char* kMoneyPath = "/jxapi/userapi/getUserMoney.do";
constexpr const char* kAccountsPath = "/jxapi/userapi/getPresentHistoryAccount.do";
constexpr const char* kMyCouponsPath = "/jxapi/couponapi/getCoupon.do";
constexpr const char* kOrderCouponsPath = "/jxapi/couponapi/getCouponByOrderId.do";
constexpr const char* kActivatePath = "/jxapi/couponapi/activateCoupon.do";
constexpr const char* kBindPath = "/jxapi/couponapi/bindOrUnbindCoupon.do";
constexpr const char* kBillsPath = "/jxapi/userapi/getUserBillList.do";
constexpr const char* kDepositTradePath = "/jxapi/upmpapi/getPayNumByOrderId.do";

// Builds count coupons with consecutive ids starting at first, all in one state, so a page of ten
// or a second page with new ids is one call.
json coupons(int count, int first = 1, const char* state = "1") {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", std::to_string(first + i)}, {"name", "券" + std::to_string(first + i)},
                        {"couponState", state}, {"expiredTime", "2030-12-31"}, {"description", "租金满100元可用"}});
    }
    return list;
}

// A minimal coupon with a short description and no expiredTime, for tests that only care about
// state and order.
json couponWith(const char* id, const char* state) {
    return {{"id", id}, {"name", std::string("券") + id}, {"couponState", state}, {"description", "短"}};
}

class WalletScreensTest : public SearchFixture {
protected:
    void SetUp() override {
        // The screens read the logged-in user from the shared singleton, so every test starts from
        // this token, id and tenant type; "4" keeps withdrawal open.
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-1";
        user.id = "1001";
        user.tenantType = "4";
        // Each observer's lambda captures this; TearDown removes them by the same owner so no
        // notification reaches a destroyed fixture.
        for (const char* name : {"ReloadPayVC", "ReloadOrder", "ReloadOrderList"}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, [this, name](const platform::Notification&) { posted.push_back(name); });
        }
    }
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    static std::vector<std::string> events() { return platform::SimulatedAnalyticsService::installed().eventIds(); }
    // Gives an empty string when no toast has been posted, so comparisons never index an empty
    // list.
    static std::string lastToast() {
        const auto& toasts = ui::ToastCenter::defaultCenter().postedMessages();
        return toasts.empty() ? "" : toasts.back();
    }
    // Looks only at direct subviews of the list for the no-data view.
    static bool showsEmptyView(ui::View& list) {
        for (const auto& child : list.subviews()) {
            if (dynamic_cast<CommonNoDataView*>(child.get())) return true;
        }
        return false;
    }

    std::vector<std::string> posted;
};

// ---- Wallet ----

TEST_F(WalletScreensTest, TheWalletShowsBalanceAndCountAndAsksForTheBalanceOnEveryAppearance) {
    // One answer carries both the balance and the coupon count, so the load request and the
    // appearance request read the same data.
    server.route("POST", kMoneyPath, okAnswer({{"userBalance", {{"userMoney", "1234.5"}}}, {"couponCount", "2"}}));
    auto wallet = std::make_shared<MyWalletViewController>();
    open(wallet);
    waitForRequests(kMoneyPath, 2);  // the count at load, the balance on appearing
    settle();
    EXPECT_EQ(wallet->balanceLabel->text(), "1234.50");
    EXPECT_EQ(wallet->tableView->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), "可用2张");
    EXPECT_TRUE(wallet->drawCashButton->isEnabled());

    // Back from another screen: the balance is asked again; a failed answer keeps what is shown.
    server.route("POST", kMoneyPath, refusedAnswer("500", "服务器繁忙"));
    // A push and pop without animation makes the wallet appear again; runUntilIdle lets the
    // appearance callbacks run before waiting for the third request.
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    stack->popViewControllerAnimated(false);
    app.runLoop().runUntilIdle();
    waitForRequests(kMoneyPath, 3);
    settle();
    EXPECT_EQ(wallet->balanceLabel->text(), "1234.50");

    server.route("POST", kMoneyPath, okAnswer({{"userBalance", {{"userMoney", "0"}}}, {"couponCount", "0"}}));
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    stack->popViewControllerAnimated(false);
    app.runLoop().runUntilIdle();
    waitForRequests(kMoneyPath, 4);
    settle();
    EXPECT_EQ(wallet->balanceLabel->text(), "0.00");
    // Every money request, including the refused one, carried the user's token.
    for (const auto& request : requestsTo(kMoneyPath)) EXPECT_EQ(request.formValue("token"), "token-1");
}

TEST_F(WalletScreensTest, WithoutATokenOrAnAnswerTheWalletShowsItsFirstValues) {
    // No token and tenant "1" (not "4"), with every answer refused, leave the wallet at its
    // starting values.
    JXSingleton::shareInstance().global.userModel.token.reset();
    JXSingleton::shareInstance().global.userModel.tenantType = "1";
    server.route("POST", kMoneyPath, refusedAnswer("500", "服务器繁忙"));
    auto wallet = std::make_shared<MyWalletViewController>();
    open(wallet);
    waitForRequests(kMoneyPath, 1);
    settle();
    // Without a token, the balance request on appearing is not sent.
    EXPECT_EQ(requestsTo(kMoneyPath).size(), 1u) << "the count only";
    // Nothing known reads as unknown, never as an empty balance or no coupons.
    EXPECT_EQ(wallet->balanceLabel->text(), "--");
    EXPECT_EQ(wallet->tableView->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), "--");
    EXPECT_FALSE(wallet->drawCashButton->isEnabled());
    // A disabled button's title is grey.
    EXPECT_EQ(wallet->drawCashButton->titleColorForState(ui::ControlState::Disabled), ui::Color::rgb(155, 155, 155));
    // Tapping the disabled button must not ask for accounts.
    tap(wallet->drawCashButton);
    settle();
    EXPECT_TRUE(requestsTo(kAccountsPath).empty());
}

TEST_F(WalletScreensTest, TheWithdrawalButtonLeadsByTheAccountsState) {
    server.route("POST", kMoneyPath, okAnswer({{"userBalance", {{"userMoney", "10"}}}, {"couponCount", "0"}}));
    const json card{{"id", "61001"}, {"bankName", "招商银行"}, {"isDefault", "1"}};
    const json alipay{{"id", "61002"}, {"bankName", "支付宝"}, {"isDefault", "0"}};
    // screen is the class name expected on top of the stack after the tap; a failure leaves the
    // wallet itself on top.
    struct Case {
        const char* name;
        json answer;
        const char* screen;
    } cases[] = {
        {"a default account", okAnswer({{"list", {alipay, card}}, {"presentState", "3"}, {"isDisplayAlipay", "1"}}),
         "JXDrawCashMoneyViewController"},
        {"none default", okAnswer({{"list", {alipay}}, {"presentState", "3"}}), "JXDrawCashViewController"},
        {"another state", okAnswer({{"list", {alipay, card}}, {"presentState", "1"}}), "JXDrawCashViewController"},
        {"no state", okAnswer({{"list", {card}}}), "JXDrawCashViewController"},
        {"a failure", refusedAnswer("500", "服务器繁忙"), "MyWalletViewController"},
    };
    // Each case opens a fresh wallet on the same stack; before makes the wait relative, since
    // requests from earlier cases stay recorded.
    for (const auto& c : cases) {
        server.route("POST", kAccountsPath, c.answer);
        auto wallet = std::make_shared<MyWalletViewController>();
        open(wallet);
        settle();
        const auto before = requestsTo(kAccountsPath).size();
        ASSERT_TRUE(tap(wallet->drawCashButton)) << c.name;
        waitForRequests(kAccountsPath, before + 1);
        settle();
        EXPECT_EQ(requestsTo(kAccountsPath).back().formValue("userId"), "1001");
        ASSERT_EQ(topScreen()->className(), c.screen) << c.name;
        // The card is listed second but is the only default, so the amount screen gets it,
        // together with isDisplayAlipay from the answer and the flag that it came from the wallet.
        if (auto amount = std::dynamic_pointer_cast<JXDrawCashMoneyViewController>(topScreen())) {
            EXPECT_EQ(amount->presentHistoryAccountModel->id, "61001");
            EXPECT_EQ(amount->isDisplayAlipay, "1");
            EXPECT_TRUE(amount->myWalletPageIntoFlag);
        }
        if (auto accounts = std::dynamic_pointer_cast<JXDrawCashViewController>(topScreen())) {
            EXPECT_FALSE(accounts->drawCashCardArray.empty()) << c.name;
        }
    }
    // One event per tap, including the refused case, so the event does not depend on the answer.
    EXPECT_EQ(events(), std::vector<std::string>(5, "applygetmoney"));
}

TEST_F(WalletScreensTest, TheBillsAndTheCouponsOpenFromTheWallet) {
    server.route("POST", kMoneyPath, okAnswer({{"couponCount", "1"}}));
    server.route("POST", kBillsPath, okAnswer({{"billRecord", json::array()}}));
    server.route("POST", kMyCouponsPath, okAnswer({{"couponList", json::array()}}));
    auto wallet = std::make_shared<MyWalletViewController>();
    open(wallet);
    settle();
    // The bar's right button opens the bills and logs its event.
    ASSERT_TRUE(tap(wallet->mCustomBar()->rightButton));
    EXPECT_EQ(events(), (std::vector<std::string>{"make money"}));
    EXPECT_EQ(topScreen()->className(), "SettingPaymentDetailsViewController");
    stack->popViewControllerAnimated(false);
    settle();
    // The coupon row opens the coupon screen in my-coupons mode (appearStyle 0).
    ASSERT_TRUE(tapText("优惠劵"));
    auto coupons = std::dynamic_pointer_cast<CouponViewController>(topScreen());
    ASSERT_TRUE(coupons);
    EXPECT_EQ(coupons->appearStyle, 0);
}

// ---- My coupons ----

class MyCouponsTest : public WalletScreensTest {
protected:
    // Routes the first page before opening. It waits for one request more than were already
    // recorded, because a test may open several screens.
    std::shared_ptr<CouponViewController> openMine(const json& firstPage) {
        server.route("POST", kMyCouponsPath, okAnswer({{"couponList", firstPage}}));
        const auto before = requestsTo(kMyCouponsPath).size();
        auto screen = std::make_shared<CouponViewController>();
        open(screen);
        waitForRequests(kMyCouponsPath, before + 1);
        settle();
        return screen;
    }
    std::vector<std::string> titles(CouponViewController& screen) {
        std::vector<std::string> out;
        for (const auto& section : screen.sectionArray) out.push_back(section.title);
        return out;
    }
};

TEST_F(MyCouponsTest, PagesOfTenAskForMoreAndTheNotificationStartsAgain) {
    auto screen = openMine(coupons(10));
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "我的优惠券");
    // The first page asks for page 1 of 10 with the token.
    EXPECT_EQ(requestsTo(kMyCouponsPath)[0].form, (Pairs{{"page", "1"}, {"pageSize", "10"}, {"token", "token-1"}}));
    server.route("POST", kMyCouponsPath, okAnswer({{"couponList", coupons(7, 11)}}));
    screen->loadMoreTableList();
    waitForRequests(kMyCouponsPath, 2);
    settle();
    EXPECT_EQ(requestsTo(kMyCouponsPath)[1].formValue("page"), "2");
    EXPECT_EQ(screen->couponListArray.size(), 17u);
    // 17 loaded is not a full page, so asking for more sends nothing and toasts instead.
    screen->loadMoreTableList();
    settle();
    EXPECT_EQ(requestsTo(kMyCouponsPath).size(), 2u);
    EXPECT_EQ(lastToast(), "没有更多数据");

    server.route("POST", kMyCouponsPath, okAnswer({{"couponList", coupons(3, 50)}}));
    // RefreshCoupon starts again at page 1 and replaces the list rather than appending: 3 coupons,
    // the first with id 50.
    notify::post(notify::RefreshCoupon);
    waitForRequests(kMyCouponsPath, 3);
    settle();
    EXPECT_EQ(requestsTo(kMyCouponsPath)[2].formValue("page"), "1");
    ASSERT_EQ(screen->couponListArray.size(), 3u);
    EXPECT_EQ(screen->couponListArray[0].id, "50");
}

TEST_F(MyCouponsTest, GroupsPicturesHeightsAndTheEmptyList) {
    json list = json::array({couponWith("1", "3"), couponWith("2", "1"), couponWith("3", "4")});
    // A long description must make its row taller than the 160 floor.
    list[1]["description"] = std::string(60, 'x') + "满100元可用满100元可用满100元可用满100元可用满100元可用满100元可用";
    auto screen = openMine(list);
    EXPECT_EQ(titles(*screen), (std::vector<std::string>{"未使用", "已使用", "已过期"}));
    // Section 1 is 已使用, whose first row is coupon "1" in state "3": picture coupon_2 and no
    // selection mark.
    auto used = std::dynamic_pointer_cast<CouponCell>(screen->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(used);
    EXPECT_EQ(used->cellBgImv->image()->name, "coupon_2");
    EXPECT_TRUE(used->selectImage->isHidden());
    // The money label shows the coupon's name.
    EXPECT_EQ(used->moneyLabel->text(), "券1");
    EXPECT_EQ(used->moneyLabel->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(used->moneyLabel->font(), ui::Font::system(20));
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*screen->tableView, {1, 0}), 160);
    const double tall = screen->tableViewHeightForRowAtIndexPath(*screen->tableView, {0, 0});
    EXPECT_GT(tall, 160);
    auto unused = std::dynamic_pointer_cast<CouponCell>(screen->tableView->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(unused->cellBgImv->image()->name, "coupon_1");
    // The background picture is 5 shorter than its row.
    EXPECT_EQ(unused->cellBgImv->frame().height(), tall - 5);
    EXPECT_FALSE(showsEmptyView(*screen->tableView));

    // Only expired coupons give only that section; no coupons at all show the no-data view with
    // 暂无优惠券.
    auto expiredOnly = openMine(json::array({couponWith("9", "4")}));
    EXPECT_EQ(titles(*expiredOnly), (std::vector<std::string>{"已过期"}));
    auto none = openMine(json::array());
    EXPECT_TRUE(showsEmptyView(*none->tableView));
    EXPECT_FALSE(viewsWithText("暂无优惠券").empty());
}

TEST_F(MyCouponsTest, ACodeIsRedeemedTrimmedAndAFailureShowsTheServiceMessage) {
    auto screen = openMine(json::array());
    // The keyboard's bar ends editing with "完成", as on every other screen.
    auto bar = std::dynamic_pointer_cast<ui::Toolbar>(screen->couponTextField->inputAccessoryView());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->items().back()->title(), "完成");
    // A code of spaces counts as empty: a tip and no request.
    ASSERT_TRUE(typeText(screen->couponTextField, "   "));
    ASSERT_TRUE(tap(screen->exchangeButton));
    EXPECT_EQ(tips(), (std::vector<std::string>{"请输入优惠券码"}));
    EXPECT_TRUE(requestsTo(kActivatePath).empty());

    server.route("POST", kActivatePath, refusedAnswer("1601", "优惠券码无效"));
    ASSERT_TRUE(clearText(screen->couponTextField));
    ASSERT_TRUE(typeText(screen->couponTextField, " MLXR21 "));
    ASSERT_TRUE(tap(screen->exchangeButton));
    waitForRequests(kActivatePath, 1);
    settle();
    // The code is sent trimmed, but the field keeps what was typed. The service's message becomes
    // the tip.
    EXPECT_EQ(requestsTo(kActivatePath)[0].formValue("couponCode"), "MLXR21");
    EXPECT_EQ(tips().back(), "优惠券码无效");
    EXPECT_EQ(screen->couponTextField->text(), " MLXR21 ");

    server.route("POST", kActivatePath, okAnswer(nlohmann::json::object(), "兑换成功"));
    server.route("POST", kMyCouponsPath, okAnswer({{"couponList", coupons(1)}}));
    // Tapping again with the same field succeeds. The list is reloaded (second request), the
    // service's success message is the tip, and the field is cleared.
    ASSERT_TRUE(tap(screen->exchangeButton));
    waitForRequests(kMyCouponsPath, 2);
    settle();
    EXPECT_EQ(tips().back(), "兑换成功") << "a typed code gets the word a scanned one gets";
    EXPECT_EQ(screen->couponTextField->text(), "");
    EXPECT_EQ(screen->couponListArray.size(), 1u);
    EXPECT_FALSE(showsEmptyView(*screen->tableView));

    ASSERT_TRUE(tap(screen->scanButton));
    auto scanner = std::dynamic_pointer_cast<QrCodeViewController>(topScreen());
    ASSERT_TRUE(scanner);
    // Scanning opens the QR screen with entry type 1.
    EXPECT_EQ(scanner->qrCodeEnteType, 1);
    stack->popViewControllerAnimated(false);
    settle();
    // The bar's right button opens the rules screen.
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    EXPECT_TRUE(std::dynamic_pointer_cast<RuleViewController>(topScreen()));
}

// A code whose redemption lost its answer went out once and is told once by the screen; the list is loaded again and
// shows the coupon if the code was redeemed. The code stays in the field.
TEST_F(MyCouponsTest, ALostRedemptionIsToldOnceAndTheListIsLoadedAgain) {
    installAppFrameHooks();
    auto screen = openMine(json::array());
    server.route("POST", kMyCouponsPath, okAnswer({{"couponList", coupons(1)}}));
    // The activation request gets no answer. The test waits for the list's second request, which
    // the screen sends anyway.
    server.loseAnswers("POST", kActivatePath);
    ASSERT_TRUE(typeText(screen->couponTextField, "MLXR21"));
    ASSERT_TRUE(tap(screen->exchangeButton));
    waitForRequests(kMyCouponsPath, 2);
    settle();
    EXPECT_EQ(requestsTo(kActivatePath).size(), 1u);
    // The request was not repeated and exactly one tip was shown, the lost-answer tip.
    EXPECT_EQ(tips(), (std::vector<std::string>{ApiAnswer::kLostAnswerTip}));
    EXPECT_EQ(screen->couponListArray.size(), 1u);
    EXPECT_FALSE(showsEmptyView(*screen->tableView));
    EXPECT_EQ(screen->couponTextField->text(), "MLXR21");
}

// ---- An order's coupons ----

class OrderCouponsTest : public WalletScreensTest {
protected:
    std::shared_ptr<CouponViewController> openForOrder(const json& list, std::optional<json> bound) {
        auto screen = std::make_shared<CouponViewController>();
        screen->appearStyle = 1;
        screen->orderId = "30101";
        screen->couponListArray = OrderCouponModel::listFromJson(list).value_or(std::vector<OrderCouponModel>{});
        if (bound) screen->selectedCouponModel = OrderCouponModel::fromJson(*bound);
        open(screen);
        settle();
        return screen;
    }
    // A row with no cell, or a cell of another type, counts as unchecked.
    bool checked(CouponViewController& screen, long row) {
        auto cell = std::dynamic_pointer_cast<CouponCell>(screen.tableView->cellForRowAtIndexPath({0, row}));
        return cell && !cell->selectImage->isHidden();
    }
    void tapRow(CouponViewController& screen, long row) {
        // Calls the table delegate directly, as a tap on the row would.
        screen.tableViewDidSelectRowAtIndexPath(*screen.tableView, {0, row});
    }
    void confirm(CouponViewController& screen) { ASSERT_TRUE(tap(screen.mCustomBar()->rightButton)); }
};

TEST_F(OrderCouponsTest, OneSectionOfEveryCouponAndConfirmBindsWhatIsMeant) {
    server.route("POST", kBindPath, okAnswer());
    const json list = json::array({couponWith("60002", "1"), couponWith("60001", "2"), couponWith("60003", "3")});
    // The bound coupon is the second row, not the first, so the test separates "bound" from
    // "first".
    auto screen = openForOrder(list, couponWith("60001", "2"));
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "可用优惠券");
    EXPECT_EQ(screen->mCustomBar()->rightButton->currentTitle(), "确定");
    ASSERT_EQ(screen->sectionArray.size(), 1u);
    EXPECT_EQ(screen->sectionArray[0].rows.size(), 3u);
    EXPECT_EQ(screen->sectionArray[0].title, "未使用");
    EXPECT_TRUE(requestsTo(kOrderCouponsPath).empty());
    EXPECT_FALSE(showsEmptyView(*screen->tableView));
    EXPECT_TRUE(checked(*screen, 1));

    // Another coupon: the bound one (not the list's first) loses its mark.
    tapRow(*screen, 0);
    EXPECT_TRUE(checked(*screen, 0));
    EXPECT_FALSE(checked(*screen, 1));
    // Picking moves state "2" in the array: the picked coupon becomes "2" and the previously bound
    // one becomes "1".
    EXPECT_EQ(screen->couponListArray[1].couponState, "1");
    EXPECT_EQ(screen->couponListArray[0].couponState, "2");
    confirm(*screen);
    waitForRequests(kBindPath, 1);
    settle();
    // Bind sends actionType "2" with the picked coupon, the order and the token.
    EXPECT_EQ(requestsTo(kBindPath)[0].form,
              (Pairs{{"actionType", "2"}, {"couponId", "60002"}, {"orderId", "30101"}, {"token", "token-1"}}));
    // A successful binding posts ReloadPayVC and ReloadOrder (not ReloadOrderList) and pops back
    // to the root.
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadPayVC", "ReloadOrder"}));
    EXPECT_EQ(topScreen(), root);
}

TEST_F(OrderCouponsTest, ConfirmTableOfTheBoundCoupon) {
    server.route("POST", kBindPath, okAnswer());
    const json list = json::array({couponWith("60002", "1"), couponWith("60001", "2")});
    // A form of nullopt means confirm must send no binding request at all.
    struct Case {
        const char* name;
        bool bound;
        std::vector<long> taps;
        std::optional<Pairs> form;
    } cases[] = {
        {"bound and untouched binds it again", true, {}, Pairs{{"actionType", "2"}, {"couponId", "60001"}}},
        {"unmarked unbinds", true, {1}, Pairs{{"actionType", "1"}, {"couponId", "60001"}}},
        {"nothing bound, nothing picked", false, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared per case so sent holds only this case's requests.
        server.clearRequests();
        auto screen = openForOrder(list, c.bound ? std::optional(couponWith("60001", "2")) : std::nullopt);
        for (long row : c.taps) tapRow(*screen, row);
        confirm(*screen);
        settle();
        const auto sent = requestsTo(kBindPath);
        if (!c.form) {
            EXPECT_TRUE(sent.empty()) << c.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0].formValue("actionType"), c.form->at(0).second) << c.name;
            EXPECT_EQ(sent[0].formValue("couponId"), c.form->at(1).second) << c.name;
        }
        // Every case returns to the root, including the one that sends nothing.
        EXPECT_EQ(topScreen(), root) << c.name;
    }
}

TEST_F(OrderCouponsTest, AFailedBindingStaysWithItsPicksAndAnEmptyListShowsNoEmptyView) {
    // A refused binding toasts the service message, stays on the screen with the pick still
    // marked, and posts no reload.
    server.route("POST", kBindPath, refusedAnswer("1024", "该优惠券不可用"));
    auto screen = openForOrder(json::array({couponWith("60002", "1")}), std::nullopt);
    tapRow(*screen, 0);
    confirm(*screen);
    waitForRequests(kBindPath, 1);
    settle();
    EXPECT_EQ(lastToast(), "该优惠券不可用");
    EXPECT_EQ(topScreen(), screen);
    EXPECT_TRUE(checked(*screen, 0));
    EXPECT_TRUE(posted.empty());

    // An empty order list has no sections and, unlike my coupons, no no-data view.
    auto empty = openForOrder(json::array(), std::nullopt);
    EXPECT_TRUE(empty->sectionArray.empty());
    EXPECT_FALSE(showsEmptyView(*empty->tableView));

    // A redeemed code reloads the order's coupons; only unused ones are listed then.
    server.route("POST", kOrderCouponsPath, okAnswer({{"couponList", {couponWith("1", "1"), couponWith("2", "2")}}}));
    // RefreshCoupon in order mode fetches the order's coupons with pageSize 100. Only the "1"
    // coupon at index 0 is kept.
    notify::post(notify::RefreshCoupon);
    waitForRequests(kOrderCouponsPath, 1);
    settle();
    EXPECT_EQ(requestsTo(kOrderCouponsPath)[0].form,
              (Pairs{{"orderId", "30101"}, {"page", "1"}, {"pageSize", "100"}, {"token", "token-1"}}));
    ASSERT_EQ(empty->sectionArray.size(), 1u);
    EXPECT_EQ(empty->sectionArray[0].rows, (std::vector<std::size_t>{0}));
}

// ---- Bills ----

json billEntries() {
    // Two bills fall in the fixture clock's month and one in the month before. Money and type are
    // sent as JSON numbers, not strings, and the screen must still read them.
    return json::array({{{"createTime", "2016-05-02 09:30:00"}, {"billName", "a"}, {"billMoney", 12.5}, {"type", 0}},
                        {{"createTime", "2016-04-28 08:00:00"}, {"billName", "b"}, {"billMoney", 12.5}, {"type", 1}},
                        {{"createTime", "2016-05-01 00:10:00"}, {"billName", "c"}, {"billMoney", 12.5}, {"type", 2}}});
}

TEST_F(WalletScreensTest, BillsByMonthWithTheFilterMenuAndFolding) {
    // The virtual clock stands in May 2016 (Beijing).
    server.route("POST", kBillsPath, okAnswer({{"billRecord", billEntries()}}));
    auto bills = std::make_shared<SettingPaymentDetailsViewController>();
    open(bills);
    waitForRequests(kBillsPath, 1);
    settle();
    // The screen opens on filter "0", asking for 100 bills.
    EXPECT_EQ(requestsTo(kBillsPath)[0].form,
              (Pairs{{"page", "1"}, {"pageSize", "100"}, {"selectType", "0"}, {"token", "token-1"}}));
    // Two month groups, the current one first and titled 本月.
    ASSERT_EQ(bills->dataArray.size(), 2u);
    EXPECT_EQ(bills->tableView->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(viewsWithText("本月").empty());
    EXPECT_FALSE(viewsWithText("2016-04").empty());

    auto row = [&](long section, long index) {
        return std::dynamic_pointer_cast<PaymentDetailsCell>(bills->tableView->cellForRowAtIndexPath({section, index}));
    };
    // Income shows "+12.50" in orange, type 2 shows the sent "12.5" unchanged, and expense shows
    // "-12.50" in blue.
    EXPECT_EQ(row(0, 0)->detailTextLabel()->text(), "+12.50");
    EXPECT_EQ(row(0, 0)->detailTextLabel()->textColor(), ui::Color::rgb(240, 132, 0));
    EXPECT_EQ(row(0, 0)->dateLabel->text(), "2016-05-02 09:30");
    EXPECT_EQ(row(0, 1)->detailTextLabel()->text(), "12.5");
    EXPECT_EQ(row(1, 0)->detailTextLabel()->text(), "-12.50");
    EXPECT_EQ(row(1, 0)->detailTextLabel()->textColor(), ui::Color::rgb(0, 105, 183));

    // Tapping a header folds its rows to 0 and tapping again restores them, with no new request.
    ASSERT_TRUE(tapText("本月"));
    EXPECT_EQ(bills->tableView->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(tapText("本月"));
    EXPECT_EQ(bills->tableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(requestsTo(kBillsPath).size(), 1u);

    // The menu: each choice asks again with its code and reports its event.
    const char* codes[] = {"1", "2", "0"};
    const long choices[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap(bills->titleLabel));
        EXPECT_FALSE(bills->menuLayer->isHidden());
        // The arrow turns by pi while the menu is open and returns to identity once it closes.
        EXPECT_NEAR(ui::transform(*bills->titleArrow).angle(), M_PI, 1e-9);
        ASSERT_TRUE(tap(bills->menuView->buttons[static_cast<std::size_t>(choices[i])]));
        waitForRequests(kBillsPath, static_cast<std::size_t>(i) + 2);
        settle();
        EXPECT_EQ(requestsTo(kBillsPath).back().formValue("selectType"), codes[i]);
        EXPECT_EQ(bills->titleLabel->text(), bills->menuArray[static_cast<std::size_t>(choices[i])]);
        EXPECT_TRUE(bills->menuLayer->isHidden());
        EXPECT_TRUE(ui::transform(*bills->titleArrow).isIdentity());
    }
    // Choice 1 logs "checksmoney", choice 2 "checkcost", and choice 0 logs an empty id.
    EXPECT_EQ(events(), (std::vector<std::string>{"checksmoney", "checkcost", ""}));

    // A tap beside the menu closes it without a request. The menu stands on its own ground: the bills under it do
    // not read through its titles.
    ASSERT_TRUE(tap(bills->titleLabel));
    // The product of alpha along the menu's superview chain must be 1, so nothing above makes the
    // menu see-through.
    double shown = 1;
    for (const ui::View* view = bills->menuView.get(); view; view = view->superview()) shown *= view->alpha();
    EXPECT_EQ(shown, 1.0);
    EXPECT_EQ(bills->menuView->backgroundColor().alpha, 1.0);
    // A tap outside the menu closes it, and the request count stays at 4.
    ASSERT_TRUE(tapPoint({20, 500}));
    EXPECT_TRUE(bills->menuLayer->isHidden());
    EXPECT_EQ(requestsTo(kBillsPath).size(), 4u);
}

TEST_F(WalletScreensTest, EmptyFailedAndShortTimedBills) {
    server.route("POST", kBillsPath, okAnswer({{"billRecord", json::array()}}));
    auto bills = std::make_shared<SettingPaymentDetailsViewController>();
    open(bills);
    waitForRequests(kBillsPath, 1);
    settle();
    EXPECT_TRUE(showsEmptyView(*bills->tableView));
    EXPECT_FALSE(viewsWithText("暂未有相关数据").empty());

    server.route("POST", kBillsPath,
                 okAnswer({{"billRecord", {{{"createTime", "2026"}, {"billName", "x"}, {"billMoney", 1}, {"type", 0}},
                                           {{"createTime", "2026-10-01 10:00:00"}, {"billName", "y"}, {"billMoney", 1},
                                            {"type", 0}}}}}));
    // chooseFilter is the menu choice called directly, without opening the menu.
    bills->chooseFilter(1);
    waitForRequests(kBillsPath, 2);
    settle();
    EXPECT_FALSE(showsEmptyView(*bills->tableView));
    ASSERT_EQ(bills->dataArray.size(), 2u);
    // The time "2026" holds no month, so its bill goes to 其他, after the dated group.
    EXPECT_EQ(bills->dataArray[1].key, "其他");

    server.route("POST", kBillsPath, refusedAnswer("500", "服务器繁忙"));
    // A refused answer shows the no-data view again.
    bills->chooseFilter(2);
    waitForRequests(kBillsPath, 3);
    settle();
    EXPECT_TRUE(showsEmptyView(*bills->tableView));
}

// A success whose bills cannot be read is told as the damaged answer it is, with 重新加载, never as "no bills".
TEST_F(WalletScreensTest, DamagedBillAnswersAreToldAsSuch) {
    // Each answer is a success whose bill data is malformed at a different depth: data, list key,
    // list type, list element.
    const std::vector<std::pair<const char*, json>> damaged{
        {"data is no object", okAnswer(json("none"))},
        {"no bill list", okAnswer({{"total", 3}})},
        {"the list is no list", okAnswer({{"billRecord", "3 bills"}})},
        {"a bill is no record", okAnswer({{"billRecord", {{{"billName", "x"}, {"billMoney", 1}}, 7}}})},
    };
    auto bills = std::make_shared<SettingPaymentDetailsViewController>();
    std::size_t asked = 0;
    for (const auto& [name, answer] : damaged) {
        SCOPED_TRACE(name);
        server.route("POST", kBillsPath, answer);
        // The first case opens the screen and later ones re-filter with asked % 3, so each case
        // sends one new request.
        if (asked == 0) {
            open(bills);
        } else {
            bills->chooseFilter(static_cast<long>(asked % 3));
        }
        waitForRequests(kBillsPath, ++asked);
        settle();
        // Exactly one error text, no "no data" text, no groups and no tip.
        EXPECT_TRUE(viewsWithText("暂未有相关数据").empty()) << screenOutline();
        EXPECT_EQ(viewsWithText("服务器异常，请稍后重试").size(), 1u) << screenOutline();
        EXPECT_TRUE(bills->dataArray.empty());
        EXPECT_TRUE(tips().empty()) << "told once, on the page";
    }
    // 重新加载 asks again, and a readable empty list is "no bills".
    server.route("POST", kBillsPath, okAnswer({{"billRecord", json::array()}}));
    // 重新加载 sends a new request; a readable empty list then shows as "no data" and the error text
    // goes away.
    ASSERT_TRUE(tapText("重新加载"));
    waitForRequests(kBillsPath, ++asked);
    settle();
    EXPECT_FALSE(viewsWithText("暂未有相关数据").empty());
    EXPECT_TRUE(viewsWithText("服务器异常，请稍后重试").empty());
}

// ---- Deposit ----

TEST_F(WalletScreensTest, TheDepositStartsFromEitherRowWithExactlyTheOrderAndItsType) {
    // The simulated card control records each started payment and answers it on demand.
    auto& cards = platform::SimulatedCardPayControl::installed();
    server.route("POST", kDepositTradePath, okAnswer({{"tradeNumer", "DP770001"}}));
    auto deposit = std::make_shared<PayDepositViewController>();
    deposit->titleStr = "支付押金";
    deposit->orderId = "30109";
    deposit->depositMoneyStr = "1500";
    open(deposit);
    auto amount = std::dynamic_pointer_cast<MoneyCell>(deposit->payListTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->moneyLabel->text(), "1500.00元");
    EXPECT_EQ(amount->titleLabel->text(), "押金金额:");

    // Section 0 is the amount row and section 1 the card row; selecting either asks for a trade
    // number with type "1". The answer's "tradeNumer" key reaches the card control.
    for (long section : {0L, 1L}) {
        deposit->tableViewDidSelectRowAtIndexPath(*deposit->payListTableView, {section, 0});
        waitForRequests(kDepositTradePath, static_cast<std::size_t>(section) + 1);
        settle();
        EXPECT_EQ(requestsTo(kDepositTradePath).back().form, (Pairs{{"orderId", "30109"}, {"token", "token-1"}, {"type", "1"}}));
        EXPECT_EQ(cards.starts.back().tradeNumber, "DP770001");
    }

    // A successful payment posts ReloadOrder and ReloadOrderList (not ReloadPayVC) and shows the
    // result alert. After 确定 and one second of the clock, the stack is back at its root.
    ASSERT_TRUE(cards.answerUnionPay("success"));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "支付结果");
    EXPECT_EQ(topAlert()->message(), "付款成功");
    ASSERT_TRUE(pressAlertButton("确定"));
    app.advance(1);
    EXPECT_EQ(topScreen(), root);
}

TEST_F(WalletScreensTest, TheDepositsCardRowShowsItsArrowAfterItsTexts) {
    auto deposit = std::make_shared<PayDepositViewController>();
    deposit->orderId = "30109";
    open(deposit);
    auto row = deposit->payListTableView->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(row);
    const std::string svg = ui::svgPictureOfScreen();
    // Only one disclosure mark in the whole screen picture, and it must sit to the right of both
    // texts within the card row's window-space rectangle.
    EXPECT_EQ(picture::marks(svg, "disclosure").size(), 1u);  // the amount row has none
    EXPECT_TRUE(
        picture::arrowAfterTexts(svg, row->convertRectTo(row->bounds(), nullptr), {"银联在线", "本次交易仅支持信用卡"}));
}

TEST_F(WalletScreensTest, TheDepositLinksKeepTheirIconsOnTheScreen) {
    // Checked at a wider and a narrower screen.
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        ui::Application::shared().setScreenSize(size);
        auto deposit = std::make_shared<PayDepositViewController>();
        open(deposit);
        for (const char* text : {"查看银联支持的银行", "查看银联不支持的银行(含交通银行和建设银行)"}) {
            SCOPED_TRACE(std::to_string(size.width) + " " + text);
            ui::Button* link = nullptr;
            // Of the views carrying the text, the last button found is the link.
            for (const auto& view : viewsWithText(text)) {
                if (auto* button = dynamic_cast<ui::Button*>(view.get())) link = button;
            }
            ASSERT_TRUE(link);
            ui::ImageView* icon = nullptr;
            for (const auto& view : link->subviews()) {
                if (auto* picture = dynamic_cast<ui::ImageView*>(view.get()); picture && picture->image() &&
                                                                              picture->image()->name == "driverscore_tips") {
                    icon = picture;
                }
            }
            ASSERT_TRUE(icon);
            // The icon's right edge stays within the screen width in window coordinates, and its x
            // is at least the title's fitted width.
            EXPECT_LE(icon->convertRectTo(icon->bounds(), nullptr).maxX(), size.width);
            const double words = link->titleLabel()->sizeThatFits({0, 0}).width;
            EXPECT_GE(icon->frame().x(), words) << "after the words, not over them";
        }
    }
}

TEST_F(WalletScreensTest, DepositResultsWithoutAnAmountAndTheBankPictures) {
    auto& cards = platform::SimulatedCardPayControl::installed();
    server.route("POST", kDepositTradePath, okAnswer({{"tradeNumer", "DP770001"}}));
    struct Result {
        const char* result;
        const char* message;
    } results[] = {{"fail", "付款失败"}, {"cancel", "支付取消"}, {"other", nullptr}};
    // A deposit whose amount was not sent or cannot be read shows "--" and cannot be paid.
    for (const json& unreadable : {json(), json("abc"), json("-1")}) {
        auto deposit = std::make_shared<PayDepositViewController>();
        deposit->orderId = "30109";
        deposit->depositMoneyStr = mapping::text(unreadable);
        open(deposit);
        auto amount = std::dynamic_pointer_cast<MoneyCell>(deposit->payListTableView->cellForRowAtIndexPath({0, 0}));
        EXPECT_EQ(amount->moneyLabel->text(), "--") << unreadable;
        deposit->tableViewDidSelectRowAtIndexPath(*deposit->payListTableView, {1, 0});
        settle();
        // answerUnionPay is false when no payment was started to answer.
        EXPECT_FALSE(cards.answerUnionPay("success")) << "no payment started for " << unreadable;
        EXPECT_EQ(tips().back(), "支付金额无法读取，暂时无法支付");
    }
    // Fail and cancel each show an alert with their message; any other result shows none. No
    // result posts a reload.
    for (const auto& r : results) {
        auto deposit = std::make_shared<PayDepositViewController>();
        deposit->orderId = "30109";
        deposit->depositMoneyStr = "1500";
        open(deposit);
        auto amount = std::dynamic_pointer_cast<MoneyCell>(deposit->payListTableView->cellForRowAtIndexPath({0, 0}));
        EXPECT_EQ(amount->moneyLabel->text(), "1500.00元");
        deposit->tableViewDidSelectRowAtIndexPath(*deposit->payListTableView, {1, 0});
        settle();
        ASSERT_TRUE(cards.answerUnionPay(r.result));
        app.runLoop().runUntilIdle();
        if (r.message) {
            ASSERT_TRUE(topAlert()) << r.result;
            EXPECT_EQ(topAlert()->message(), r.message);
            ASSERT_TRUE(pressAlertButton("确定"));
        } else {
            EXPECT_FALSE(topAlert()) << r.result;
        }
    }
    EXPECT_TRUE(posted.empty());

    struct Width {
        double width, height, pictureWidth, pictureHeight;
    } widths[] = {{320, 568, 290, 176}, {375, 667, 320, 206}, {390, 844, 320, 206}, {414, 736, 320, 206}};
    for (const auto& w : widths) {
        ui::Application::shared().setScreenSize({w.width, w.height});
        auto deposit = std::make_shared<PayDepositViewController>();
        open(deposit);
        ASSERT_TRUE(tapText("查看银联支持的银行")) << w.width;
        ASSERT_TRUE(deposit->banksLayer);
        const auto picture = std::dynamic_pointer_cast<ui::ImageView>(deposit->banksLayer->subviews()[0]);
        EXPECT_EQ(picture->image()->name, "pay_deposit_bg1");
        EXPECT_EQ(picture->frame().width(), w.pictureWidth) << w.width;
        EXPECT_EQ(picture->frame().height(), w.pictureHeight) << w.width;
        // The picture is centred vertically, and the close button sits 15 below it.
        EXPECT_EQ(picture->frame().midY(), w.height / 2) << w.width;
        const auto close = deposit->banksLayer->subviews()[1];
        EXPECT_EQ(close->frame().minY(), picture->frame().maxY() + 15);
        ASSERT_TRUE(tap(close));
        // Closing removes the layer, so the pointer is empty afterwards.
        EXPECT_FALSE(deposit->banksLayer);
        ASSERT_TRUE(tapText("查看银联不支持的银行(含交通银行和建设银行)"));
        // The unsupported link shows the other picture in the same layer, and its close button is
        // tapped to end each size cleanly.
        EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(deposit->banksLayer->subviews()[0])->image()->name,
                  "pay_deposit_bg");
        ASSERT_TRUE(tap(deposit->banksLayer->subviews()[1]));
    }
}

}  // namespace
}  // namespace mulan::test
