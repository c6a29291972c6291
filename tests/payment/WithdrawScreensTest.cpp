/*
 * Drives the withdrawal screens against a routed fake server: the account list with its add rows
 * and deletion, amount entry and the application, the bank-card and payment-account binding forms,
 * and the monthly record list. SetUp puts a signed-in user into the shared singleton and routes
 * the balance and bank answers that the screens ask for as they open. Each test opens a screen,
 * acts through taps, typing and table callbacks, waits for a given number of requests to a path
 * and settles before it checks views, tips and the forms that were sent. Screens chain through the
 * navigation stack, so several tests also check which screen ends on top.
 */
#include "payment/JXDrawCashViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Utils/Cipher.h"
#include "app/AppFrameHooks.h"
#include "controls/CommonNoDataView.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/JXActiveMenu.h"
#include "payment/JXAddAccountViewControllers.h"
#include "payment/JXDrawCashCells.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/ShowCashRecordViewController.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

// Every route is POST except the record list, which the tests route and read as GET with query
// values.
constexpr const char* kWithdrawAccountsPath = "/jxapi/userapi/getPresentHistoryAccount.do";
constexpr const char* kWithdrawUnbindPath = "/jxapi/userapi/unBindCreditCard.do";
constexpr const char* kWithdrawBanksPath = "/jxapi/userapi/getBankList.do";
constexpr const char* kWithdrawBindPath = "/jxapi/userapi/bindCreditCard.do";
constexpr const char* kWithdrawApplyPath = "/jxapi/userapi/saveTKitingApply.do";
constexpr const char* kWithdrawRecordsPath = "/jxapi/userapi/listTKitingApply.do";
constexpr const char* kWithdrawBalancePath = "/jxapi/userapi/getUserMoney.do";

// A non-success answer carrying the server's code and message; screens show the message in place
// of the data.
json withdrawRefusal(const char* code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// Builds an account as the server sends it: the number is enciphered with the app's configured
// key, so the screens decipher it back to the plain digits. If enciphering fails the field becomes
// an empty string.
json withdrawAccount(const char* id, const char* name, const char* number, const char* type, const char* isDefault) {
    const std::string key = platform::Services::current().config().string("desKey");
    return {{"id", id},
            {"bankName", name},
            {"cardNum", cipher::encryptUseDES(number, key).value_or("")},
            {"cardType", type},
            {"isDefault", isDefault}};
}

class WithdrawScreensTest : public SearchFixture {
protected:
    // Forms put the picker into the window when the bank field is tapped; this returns null while
    // none is open.
    std::shared_ptr<CommonPickerViewActionSheet> bankPicker() { return firstViewOfType<CommonPickerViewActionSheet>(window); }

    // The token goes into every form sent, the user name is the real name the binding forms
    // require, and the ID number is the masked value the payment form compares against.
    void SetUp() override {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-2";
        user.id = "10002";
        user.userName = "李建国";
        user.idCard = "310104********4411";
        user.carownerType = "4";
        // The balance with a frozen part: the amount that can be taken is the spendable one.
        server.route("POST", kWithdrawBalancePath,
                     okAnswer({{"userBalance",
                                {{"userMoney", "2360"}, {"availableMoney", "2160"}, {"unfreeMoney", "200"}}}}));
        // Two banks share a name under different ids, so a test can tell that picking by name
        // takes the first one.
        server.route("POST", kWithdrawBanksPath,
                     okAnswer({{"bankList", json::array({{{"id", "1"}, {"name", "招商银行"}},
                                                          {{"id", "2"}, {"name", "中国工商银行"}},
                                                          {{"id", "7"}, {"name", "招商银行"}}})}}));
    }

    // A list that fails to parse leaves the screen with no accounts. The flag defaults to "1",
    // which offers the payment-account row.
    std::shared_ptr<JXDrawCashViewController> openAccounts(const json& list, const char* alipay = "1") {
        auto screen = std::make_shared<JXDrawCashViewController>();
        screen->drawCashCardArray =
            PresentHistoryAccountModel::listFromJson(list).value_or(std::vector<PresentHistoryAccountModel>{});
        screen->isDisplayAlipay = alipay;
        open(screen);
        return screen;
    }
    // Settling lets the balance request made on opening be answered, so the prompt is already
    // filled when checks start.
    std::shared_ptr<JXDrawCashMoneyViewController> openAmount(const json& chosen, bool fromWallet) {
        auto screen = std::make_shared<JXDrawCashMoneyViewController>();
        screen->presentHistoryAccountModel = PresentHistoryAccountModel::fromJson(chosen);
        screen->myWalletPageIntoFlag = fromWallet;
        screen->isDisplayAlipay = "1";
        open(screen);
        settle();
        return screen;
    }
    // Reads add rows by their title and account rows by their masked number, in row order; any
    // other cell adds nothing.
    std::vector<std::string> titlesOfSection(ui::TableView& table, long section) {
        std::vector<std::string> out;
        for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
            auto cell = table.cellForRowAtIndexPath({section, row});
            if (auto add = std::dynamic_pointer_cast<JXDrawCashCell>(cell)) out.push_back(add->titleLabel->text());
            if (auto card = std::dynamic_pointer_cast<JXDrawCashCardCell>(cell)) out.push_back(card->bankNumLabel->text());
        }
        return out;
    }
    // The empty view is added as a subview of the table, so a direct child check finds it.
    static bool showsEmptyView(ui::View& list) {
        for (const auto& child : list.subviews()) {
            if (dynamic_cast<CommonNoDataView*>(child.get())) return true;
        }
        return false;
    }
};

// ---- Accounts ----

TEST_F(WithdrawScreensTest, DeletingAnAccountWithoutAnIdTakesThatRowAlone) {
    // The unbind answer succeeds, so only the removal of the row is under test.
    server.route("POST", kWithdrawUnbindPath, okAnswer());
    json first = withdrawAccount("", "招商银行", "6225880288886789", "2", "1");
    json second = withdrawAccount("", "支付宝", "lijianguo@example.com", "3", "0");
    // Both accounts lose their id, so the screen can tell them apart only by their row.
    for (json* noId : {&first, &second}) noId->erase("id");
    auto screen = openAccounts(json::array({first, second}));
    auto& table = *screen->drawCashCardTableView;
    // Deleting the second row first asks, and only the confirmed answer sends the unbind.
    screen->tableViewCommitDeleteForRowAtIndexPath(table, {0, 1});
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kWithdrawUnbindPath, 1);
    settle();
    // Only the first account remains: removal went by position and did not take every row that
    // shares the missing id.
    EXPECT_EQ(titlesOfSection(table, 0), (std::vector<std::string>{"储蓄卡    尾号 6789"}));
}

TEST_F(WithdrawScreensTest, AccountsListedMaskedWithTheAddRowsAndDeletedAfterTheQuestion) {
    server.route("POST", kWithdrawUnbindPath, okAnswer());
    auto screen = openAccounts(json::array({withdrawAccount("61001", "招商银行", "6225880288886789", "2", "1"),
                                            withdrawAccount("61002", "支付宝", "lijianguo@example.com", "3", "0")}));
    auto& table = *screen->drawCashCardTableView;
    // With accounts there are two sections: accounts first, then the add rows.
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(titlesOfSection(table, 0), (std::vector<std::string>{"储蓄卡    尾号 6789", "lij***@example.com"}));
    EXPECT_EQ(titlesOfSection(table, 1), (std::vector<std::string>{"添加银行卡", "添加支付宝"}));
    // The recent-use header is shown only while the accounts section exists.
    EXPECT_FALSE(viewsWithText("最近使用").empty());
    // Account rows can be deleted; add rows cannot.
    EXPECT_TRUE(screen->tableViewCanEditRowAtIndexPath(table, {0, 0}));
    EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(table, {1, 0}));

    // Cancelling sends nothing; confirming deletes; the last one gone leaves the one-section form.
    screen->tableViewCommitDeleteForRowAtIndexPath(table, {0, 1});
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "确定删除此账号");
    ASSERT_TRUE(pressAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kWithdrawUnbindPath).empty());
    // Row 0 is deleted twice. Each round waits for its own request count, so the second deletion
    // starts only after the first one has finished and its row is gone.
    for (int i = 0; i < 2; ++i) {
        screen->tableViewCommitDeleteForRowAtIndexPath(table, {0, 0});
        ASSERT_TRUE(pressAlertButton("确定"));
        waitForRequests(kWithdrawUnbindPath, static_cast<std::size_t>(i) + 1);
        settle();
    }
    // The ids go out in deletion order.
    EXPECT_EQ(requestsTo(kWithdrawUnbindPath)[0].formValue("id"), "61001");
    EXPECT_EQ(requestsTo(kWithdrawUnbindPath)[1].formValue("id"), "61002");
    // With the last account gone the table falls back to one section holding only the add rows.
    ASSERT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(titlesOfSection(table, 0), (std::vector<std::string>{"添加银行卡", "添加支付宝"}));
    EXPECT_TRUE(viewsWithText("最近使用").empty());
    EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(table, {0, 0}));

    // An account bound from here comes on top, under 最近使用 again.
    PresentHistoryAccountModel bound;
    bound.id = "61003";
    bound.cardType = "3";
    // A newly bound account is inserted at index 0 and brings back the accounts section.
    screen->accountBound(bound);
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(screen->drawCashCardArray[0].id, "61003");

    // The right bar button opens the record list.
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    EXPECT_EQ(topScreen()->className(), "ShowCashRecordViewController");
}

TEST_F(WithdrawScreensTest, OnlyAllowedPaymentAccountsAreOfferedAndRowsLeadOn) {
    // Any flag but "1" hides the payment-account row, including a non-numeric value.
    for (const char* allowed : {"0", "yes"}) {
        auto screen = openAccounts(json::array(), allowed);
        EXPECT_EQ(titlesOfSection(*screen->drawCashCardTableView, 0), std::vector<std::string>{"添加银行卡"});
    }
    auto screen = openAccounts(json::array({withdrawAccount("61001", "招商银行", "6225880288886789", "2", "1")}));
    // With one account, section 1 row 1 is the payment-account row. It opens the payment form with
    // a block set, so an account bound there reaches this list.
    screen->tableViewDidSelectRowAtIndexPath(*screen->drawCashCardTableView, {1, 1});
    auto alipay = std::dynamic_pointer_cast<JXAddAlipayInfoViewController>(topScreen());
    ASSERT_TRUE(alipay);
    EXPECT_TRUE(alipay->block);
    stack->popViewControllerAnimated(false);
    // Picking an account opens the amount screen for it, marked as not opened from the wallet.
    screen->tableViewDidSelectRowAtIndexPath(*screen->drawCashCardTableView, {0, 0});
    auto amount = std::dynamic_pointer_cast<JXDrawCashMoneyViewController>(topScreen());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->presentHistoryAccountModel->id, "61001");
    EXPECT_FALSE(amount->myWalletPageIntoFlag);
}

// ---- Amount ----

TEST_F(WithdrawScreensTest, TheAmountIsCheckedThenSentAsTypedWithTheDefaultFlag) {
    // The application is refused, so the screen must stay with the typed amount.
    server.route("POST", kWithdrawApplyPath, withdrawRefusal("1032", "提现金额不能低于100元"));
    auto screen = openAmount(withdrawAccount("61002", "支付宝", "13800000002", "3", "0"), false);
    EXPECT_EQ(screen->bankNumLabel->text(), "138***0002");
    EXPECT_EQ(screen->drawCashAmountPromtLabel->text(), "可提现金额：2160.00元，最低提现金额100元。");
    // Outside the wallet the header arrow is hidden, the button waits for text, and an account
    // with isDefault "0" starts with the flag off.
    EXPECT_TRUE(screen->arrowImageView->isHidden());
    EXPECT_FALSE(screen->drawCashButton->isEnabled());
    EXPECT_FALSE(screen->defaultDrawCashFlagButton->isSelected());

    struct Case {
        const char* typed;
        const char* tip;
    } refusals[] = {{"0", "提现金额不能为零或负数"}, {"0.00", "提现金额不能为零或负数"}, {"-5", "提现金额不能为零或负数"},
                    {"abc", "请输入正确的提现金额"},  {"12abc", "请输入正确的提现金额"},  {"1.234", "请输入正确的提现金额"}};
    // A hardware keyboard types any character whatever pad the field would show: the rules see what a decimal pad
    // has no key for.
    screen->drawCashAmountTextField->setKeyboardType(ui::KeyboardType::Default);
    for (const auto& c : refusals) {
        ASSERT_TRUE(clearText(screen->drawCashAmountTextField));
        ASSERT_TRUE(typeText(screen->drawCashAmountTextField, c.typed));
        EXPECT_TRUE(screen->drawCashButton->isEnabled());
        ASSERT_TRUE(tap(screen->drawCashButton));
        EXPECT_EQ(tips().back(), c.tip) << c.typed;
    }
    EXPECT_TRUE(requestsTo(kWithdrawApplyPath).empty());

    // Toggled twice the switch is off again; a refusal keeps the amount.
    ASSERT_TRUE(tap(screen->defaultDrawCashFlagButton));
    EXPECT_EQ(screen->isDefault, 1);
    ASSERT_TRUE(tap(screen->defaultDrawCashFlagButton));
    ASSERT_TRUE(clearText(screen->drawCashAmountTextField));
    // The spaces are trimmed from the money sent, while after the refusal the field keeps exactly
    // what was typed.
    ASSERT_TRUE(typeText(screen->drawCashAmountTextField, " 100.5 "));
    ASSERT_TRUE(tap(screen->drawCashButton));
    waitForRequests(kWithdrawApplyPath, 1);
    settle();
    EXPECT_EQ(requestsTo(kWithdrawApplyPath)[0].form,
              (Pairs{{"id", "61002"}, {"isDefault", "0"}, {"money", "100.5"}, {"token", "token-2"}}));
    EXPECT_EQ(screen->drawCashAmountTextField->text(), " 100.5 ");
    // A refusal leaves the amount screen on top.
    EXPECT_EQ(topScreen(), screen);

    ASSERT_TRUE(clearText(screen->drawCashAmountTextField));
    EXPECT_FALSE(screen->drawCashButton->isEnabled());
    // Outside the wallet a header tap fetches no accounts.
    tap(screen->headerView);
    settle();
    EXPECT_TRUE(requestsTo(kWithdrawAccountsPath).empty()) << "the header leads nowhere unless the wallet opened the screen";
}

// An application whose answer was lost went out once and is told once; the screen stays with the amount, and the
// balance is asked for again, so the withdrawable amount shows whether the application went in. The wallet under it
// asks again when it comes back into view.
TEST_F(WithdrawScreensTest, ALostApplicationIsToldOnceAndTheBalanceIsLoadedAgain) {
    installAppFrameHooks();
    auto wallet = std::make_shared<MyWalletViewController>();
    open(wallet);
    settle();
    auto screen = std::make_shared<JXDrawCashMoneyViewController>();
    screen->presentHistoryAccountModel =
        PresentHistoryAccountModel::fromJson(withdrawAccount("61002", "支付宝", "13800000002", "3", "0"));
    screen->myWalletPageIntoFlag = true;
    stack->pushViewController(screen, false);
    settle();
    // Counts the balance requests made by the wallet and the amount screen so far, so each later
    // request can be counted on top of them.
    const auto balanceAsked = requestsTo(kWithdrawBalancePath).size();
    // After the application the balance is 200 lower: 2160 in all, 1960 available.
    server.route("POST", kWithdrawBalancePath,
                 okAnswer({{"userBalance", {{"userMoney", "2160"}, {"availableMoney", "1960"}, {"unfreeMoney", "200"}}}}));
    // The application reaches the server, but its answer is dropped.
    server.loseAnswers("POST", kWithdrawApplyPath);
    ASSERT_TRUE(typeText(screen->drawCashAmountTextField, "200"));
    ASSERT_TRUE(tap(screen->drawCashButton));
    // The balance request that follows the lost answer is what the test waits for.
    waitForRequests(kWithdrawBalancePath, balanceAsked + 1);
    settle();
    EXPECT_EQ(requestsTo(kWithdrawApplyPath).size(), 1u);
    // The lost answer gives a single tip and no second one.
    EXPECT_EQ(tips(), (std::vector<std::string>{ApiAnswer::kLostAnswerTip}));
    // The prompt shows the new available 1960.00, so the user can see the application went in.
    EXPECT_EQ(screen->drawCashAmountPromtLabel->text(), "可提现金额：1960.00元，最低提现金额100元。");
    EXPECT_EQ(screen->drawCashAmountTextField->text(), "200");
    EXPECT_EQ(topScreen(), screen);

    // Coming back into view, the wallet asks for the balance again and shows the whole balance,
    // 2160.00, not the available 1960.00.
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(requestsTo(kWithdrawBalancePath).size(), balanceAsked + 2);
    EXPECT_EQ(wallet->balanceLabel->text(), "2160.00");
}

TEST_F(WithdrawScreensTest, FromTheWalletTheHeaderLeadsToTheAccountsAndFinishingReturnsToTheWallet) {
    // The header fetches this account list; the coupon route answers a request the wallet makes.
    server.route("POST", kWithdrawAccountsPath, okAnswer({{"list", json::array({withdrawAccount("61001", "招商银行", "6225880288886789", "2", "1")})}}));
    server.route("POST", kWithdrawApplyPath, okAnswer());
    server.route("POST", "/jxapi/couponapi/getCoupon.do", okAnswer());
    auto wallet = std::make_shared<MyWalletViewController>();
    open(wallet);
    settle();
    auto screen = std::make_shared<JXDrawCashMoneyViewController>();
    screen->presentHistoryAccountModel = PresentHistoryAccountModel::fromJson(withdrawAccount("61001", "招商银行", "6225880288886789", "2", "1"));
    screen->myWalletPageIntoFlag = true;
    screen->isDisplayAlipay = "1";
    stack->pushViewController(screen, false);
    settle();
    // From the wallet the arrow is shown, and an account with isDefault "1" starts with the flag
    // on.
    EXPECT_FALSE(screen->arrowImageView->isHidden());
    EXPECT_TRUE(screen->defaultDrawCashFlagButton->isSelected());
    EXPECT_EQ(screen->isDefault, 1);

    // The header fetches the accounts and opens their list, passing on the payment-account flag.
    ASSERT_TRUE(tap(screen->headerView));
    waitForRequests(kWithdrawAccountsPath, 1);
    settle();
    auto accounts = std::dynamic_pointer_cast<JXDrawCashViewController>(topScreen());
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->isDisplayAlipay, "1");
    stack->popViewControllerAnimated(false);
    settle();

    ASSERT_TRUE(typeText(screen->drawCashAmountTextField, "300"));
    ASSERT_TRUE(tap(screen->drawCashButton));
    waitForRequests(kWithdrawApplyPath, 1);
    settle();
    // The flag taken from the account is sent unchanged.
    EXPECT_EQ(requestsTo(kWithdrawApplyPath)[0].formValue("isDefault"), "1");
    // A successful application opens the finished screen, whose text depends on the account kind;
    // here it is the bank-card text.
    ASSERT_EQ(topScreen()->className(), "JXDrawCashFinishedViewController");
    // A bank card's money arrives when the bank pays it, not Alipay.
    EXPECT_FALSE(viewsWithText(JXDrawCashFinishedViewController::kBankCardFinishedText).empty());
    EXPECT_TRUE(viewsWithText(JXDrawCashFinishedViewController::kFinishedText).empty());
    // The right button goes back to the wallet once the clock has moved one second.
    ASSERT_TRUE(tap(std::static_pointer_cast<AbsViewController>(topScreen())->mCustomBar()->rightButton));
    app.advance(1);
    EXPECT_EQ(topScreen(), wallet);

    // The left button does the same, past every screen in between.
    stack->pushViewController(std::make_shared<JXDrawCashViewController>(), false);
    stack->pushViewController(std::make_shared<JXDrawCashFinishedViewController>(), false);
    settle();
    EXPECT_FALSE(viewsWithText(JXDrawCashFinishedViewController::kFinishedText).empty()) << "to Alipay";
    ASSERT_TRUE(tap(std::static_pointer_cast<AbsViewController>(topScreen())->mCustomBar()->leftButton));
    app.advance(1);
    EXPECT_EQ(topScreen(), wallet);
}

// ---- Binding ----

TEST_F(WithdrawScreensTest, TheCardFormEnablesPicksTheBankConfirmsAndLeadsToTheNewAccount) {
    // The bind answer's list holds the new account the form moves on to.
    server.route("POST", kWithdrawBindPath, okAnswer({{"list", json::array({withdrawAccount("61003", "招商银行", "6222020200112233445", "2", "0")})}}));
    auto form = std::make_shared<JXAddDepositCardInfoViewController>();
    std::vector<std::string> told;
    // Collects the ids the form reports, so the test can check that it reports exactly once.
    form->block = [&told](const PresentHistoryAccountModel& bound) { told.push_back(bound.id.value_or("")); };
    open(form);
    // The form loads the banks as it opens.
    waitForRequests(kWithdrawBanksPath, 1);
    settle();
    EXPECT_EQ(form->nameLabel->text(), "李建国");
    // The next button stays off until every field is filled.
    EXPECT_FALSE(form->nextButton->isEnabled());

    // Its number pad types no letter: the card number, and so the confirmation, never holds one.
    ASSERT_TRUE(typeText(form->depositCardNumTextField, "王晓明abc"));
    EXPECT_EQ(form->depositCardNumTextField->text(), "");
    // 22 digits are typed and 21 are kept: the field stops at 21 characters.
    ASSERT_TRUE(typeText(form->depositCardNumTextField, "6222020200112233445678"));
    EXPECT_EQ(form->depositCardNumTextField->text(), "622202020011223344567");

    // The bank is picked, never typed: the first bank of the chosen name.
    ASSERT_TRUE(tap(form->depositaryBankNameTextField));
    auto picker = bankPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->data.size(), 3u);
    // Picking the third bank (id "7") fills its name and the id "1" of the first bank with that
    // name.
    picker->finishPicker(picker->data[2], 2);
    EXPECT_EQ(form->depositaryBankNameTextField->text(), "招商银行");
    EXPECT_EQ(form->bankNameIdStr, "1");
    // The address alone is not enough; the branch completes the form and enables the button.
    ASSERT_TRUE(typeText(form->depositaryBankAddressTextField, "北京"));
    EXPECT_FALSE(form->nextButton->isEnabled());
    ASSERT_TRUE(typeText(form->depositaryBankNetworkTextField, "望京支行"));
    EXPECT_TRUE(form->nextButton->isEnabled());

    // Cancelling the menu sends nothing.
    ASSERT_TRUE(tap(form->nextButton));
    ASSERT_TRUE(form->activeMenu);
    // The menu repeats the address and card number for the user to confirm.
    EXPECT_FALSE(viewsWithText("开户行所在地：北京").empty());
    EXPECT_FALSE(viewsWithText("储蓄卡号：622202020011223344567").empty());
    ASSERT_TRUE(tapText("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kWithdrawBindPath).empty());

    ASSERT_TRUE(tap(form->nextButton));
    ASSERT_TRUE(tapText("确认无误"));
    waitForRequests(kWithdrawBindPath, 1);
    settle();
    // The form carries the picked bank's id and name, kind "2" and isDefault "0", next to the
    // typed fields.
    EXPECT_EQ(requestsTo(kWithdrawBindPath)[0].form,
              (Pairs{{"accountBranch", "望京支行"}, {"bankId", "1"}, {"bankName", "招商银行"},
                     {"cardNum", "622202020011223344567"}, {"cardType", "2"}, {"city", "北京"}, {"isDefault", "0"},
                     {"token", "token-2"}, {"userName", "李建国"}}));
    // After binding, the amount screen opens for the first account in the answer, and the block is
    // called once with its id.
    auto amount = std::dynamic_pointer_cast<JXDrawCashMoneyViewController>(topScreen());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->presentHistoryAccountModel->id, "61003");
    EXPECT_EQ(told, std::vector<std::string>{"61003"});
    // Popping the amount screen returns to the form, which is still on the stack.
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(topScreen(), form);
}

TEST_F(WithdrawScreensTest, ThePaymentFormChecksInOrderAndNeverSendsTheIdNumber) {
    server.route("POST", kWithdrawBindPath, okAnswer({{"list", json::array({withdrawAccount("61004", "支付宝", "13800000002", "3", "0")})}}));
    auto form = std::make_shared<JXAddAlipayInfoViewController>();
    open(form);
    struct Case {
        const char* account;
        const char* idCard;
        const char* tip;
    } cases[] = {
        {"12345", "310104********4411", "请输入正确格式的账号"},
        {"li@example", "310104********4411", "请输入正确的邮箱号码"},
        {"12345", "310104199001014411", "请输入正确的身份证号"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(clearText(form->alipayNumTextField));
        ASSERT_TRUE(clearText(form->idCardTextField));
        ASSERT_TRUE(typeText(form->alipayNumTextField, c.account));
        ASSERT_TRUE(typeText(form->idCardTextField, c.idCard));
        ASSERT_TRUE(tap(form->nextButton));
        EXPECT_EQ(tips().back(), c.tip) << c.account;
        // A refusal opens no confirmation menu.
        EXPECT_FALSE(form->activeMenu) << c.account;
    }
    ASSERT_TRUE(clearText(form->alipayNumTextField));
    ASSERT_TRUE(clearText(form->idCardTextField));
    // Empty fields disable the button.
    EXPECT_FALSE(form->nextButton->isEnabled());
    ASSERT_TRUE(typeText(form->alipayNumTextField, "13800000002"));
    ASSERT_TRUE(typeText(form->idCardTextField, "310104********4411"));
    ASSERT_TRUE(tap(form->nextButton));
    // The menu shows the ID number for the user to confirm.
    EXPECT_FALSE(viewsWithText("身份证号：310104********4411").empty());
    ASSERT_TRUE(tapText("确认无误"));
    waitForRequests(kWithdrawBindPath, 1);
    settle();
    // The sent form holds kind "3" and no ID number or bank fields.
    EXPECT_EQ(requestsTo(kWithdrawBindPath)[0].form, (Pairs{{"cardNum", "13800000002"}, {"cardType", "3"}, {"isDefault", "0"},
                                                    {"token", "token-2"}, {"userName", "李建国"}}));
    EXPECT_EQ(topScreen()->className(), "JXDrawCashMoneyViewController");
}

TEST_F(WithdrawScreensTest, WithoutARealNameOrAnAccountInTheAnswerNothingOpens) {
    // Without a real name the form stops with a tip before any menu.
    JXSingleton::shareInstance().global.userModel.userName.reset();
    auto form = std::make_shared<JXAddAlipayInfoViewController>();
    open(form);
    ASSERT_TRUE(typeText(form->alipayNumTextField, "13800000002"));
    ASSERT_TRUE(typeText(form->idCardTextField, "310104********4411"));
    ASSERT_TRUE(tap(form->nextButton));
    EXPECT_EQ(tips().back(), "请先完成实名认证");
    EXPECT_FALSE(form->activeMenu);

    JXSingleton::shareInstance().global.userModel.userName = "李建国";
    // A successful bind whose list is empty gives a success tip, leaves the form on top and never
    // calls the block.
    server.route("POST", kWithdrawBindPath, okAnswer({{"list", json::array()}}));
    auto again = std::make_shared<JXAddAlipayInfoViewController>();
    bool told = false;
    again->block = [&told](const PresentHistoryAccountModel&) { told = true; };
    open(again);
    ASSERT_TRUE(typeText(again->alipayNumTextField, "13800000002"));
    ASSERT_TRUE(typeText(again->idCardTextField, "310104********4411"));
    ASSERT_TRUE(tap(again->nextButton));
    ASSERT_TRUE(tapText("确认无误"));
    waitForRequests(kWithdrawBindPath, 1);
    settle();
    EXPECT_EQ(tips().back(), "成功");
    EXPECT_EQ(topScreen(), again);
    EXPECT_FALSE(told);

    // No banks: the bank field opens nothing.
    server.route("POST", kWithdrawBanksPath, withdrawRefusal("500", "服务器繁忙"));
    auto card = std::make_shared<JXAddDepositCardInfoViewController>();
    open(card);
    settle();
    // With the bank list refused, a tap opens no picker and the field stays empty.
    tap(card->depositaryBankNameTextField);
    EXPECT_FALSE(bankPicker());
    EXPECT_EQ(card->depositaryBankNameTextField->text(), "");
}

TEST_F(WithdrawScreensTest, TheReturnKeyWalksBothFormsInOrder) {
    auto card = std::make_shared<JXAddDepositCardInfoViewController>();
    open(card);
    waitForRequests(kWithdrawBanksPath, 1);
    settle();
    // The card number takes the keyboard when the form appears.
    EXPECT_TRUE(card->depositCardNumTextField->isFirstResponder()) << "the number takes the keyboard on appearance";
    // Return on the number opens the bank picker instead of focusing the bank field.
    ASSERT_TRUE(card->depositCardNumTextField->pressReturn());
    EXPECT_TRUE(bankPicker()) << "the bank comes next, from the picker";
    EXPECT_FALSE(card->depositaryBankNameTextField->isFirstResponder());
    bankPicker()->cancel(nullptr);
    settle();
    ASSERT_TRUE(tap(card->depositaryBankAddressTextField));
    // Return on the address moves to the branch; return on the branch puts the keyboard away.
    ASSERT_TRUE(card->depositaryBankAddressTextField->pressReturn());
    EXPECT_TRUE(card->depositaryBankNetworkTextField->isFirstResponder());
    ASSERT_TRUE(card->depositaryBankNetworkTextField->pressReturn());
    EXPECT_FALSE(ui::Application::shared().firstResponder());

    // The payment form goes from account to ID number and then puts the keyboard away.
    auto alipay = std::make_shared<JXAddAlipayInfoViewController>();
    open(alipay);
    ASSERT_TRUE(tap(alipay->alipayNumTextField));
    ASSERT_TRUE(alipay->alipayNumTextField->pressReturn());
    EXPECT_TRUE(alipay->idCardTextField->isFirstResponder());
    ASSERT_TRUE(alipay->idCardTextField->pressReturn());
    EXPECT_FALSE(ui::Application::shared().firstResponder());
}

TEST_F(WithdrawScreensTest, TheLowerCardFieldsLiftAShortScreen) {
    // A 320 by 568 screen is short enough that the keyboard would cover the lower fields.
    ui::Application::shared().setScreenSize({320, 568});
    auto form = std::make_shared<JXAddDepositCardInfoViewController>();
    open(form);
    settle();
    const double top = form->view()->frame().y();
    ASSERT_TRUE(tap(form->depositaryBankAddressTextField));
    app.advance(0.3);
    // After the 0.3-second animation the view has moved up by 166; ending editing brings it back
    // to where it started.
    EXPECT_EQ(form->view()->frame().y(), top - 166);
    form->view()->endEditing(true);
    app.advance(0.3);
    EXPECT_EQ(form->view()->frame().y(), top);
}

// ---- Records ----

TEST_F(WithdrawScreensTest, RecordsByMonthFoldAndShowTheirState) {
    // Three records over two months; two of them share a month.
    server.route("GET", kWithdrawRecordsPath,
                 okAnswer({{"listTKitingApply", json::array({{{"adminTime", "2016-03-02 10:00:00"}, {"applyState", "0"}, {"money", 1000}},
                                                              {{"adminTime", "2016-04-01 09:00:00"}, {"applyState", "2"}, {"money", 150.5}},
                                                              {{"adminTime", "2016-03-01 08:00:00"}, {"applyState", "5"}, {"money", 1}}})}}));
    auto screen = std::make_shared<ShowCashRecordViewController>();
    open(screen);
    waitForRequests(kWithdrawRecordsPath, 1);
    settle();
    const auto request = requestsTo(kWithdrawRecordsPath)[0];
    // The first page of up to 100 records is asked for with the user's token.
    EXPECT_EQ(request.queryValue("page"), "1");
    EXPECT_EQ(request.queryValue("pageSize"), "100");
    EXPECT_EQ(request.queryValue("token"), "token-2");
    // One group per month: the two records of the same month make section 0, the third makes
    // section 1.
    ASSERT_EQ(screen->dataArray.size(), 2u);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
    auto row = [&](long section, long index) {
        return std::dynamic_pointer_cast<ShowCashCell>(screen->tableView->cellForRowAtIndexPath({section, index}));
    };
    EXPECT_EQ(row(0, 0)->moneyLabel->text(), "-1000.00");
    EXPECT_EQ(row(0, 0)->stateLabel->text(), "提现处理中");
    EXPECT_EQ(row(0, 0)->dateLabel->text(), "2016-03-02 10:00");
    // State "5" gives an empty state text.
    EXPECT_EQ(row(0, 1)->stateLabel->text(), "");
    EXPECT_EQ(row(1, 0)->stateLabel->text(), "提现失败");
    // A failed record's amount is orange, rgb(240, 132, 0).
    EXPECT_EQ(row(1, 0)->moneyLabel->textColor(), ui::Color::rgb(240, 132, 0));
    // A row reused for a record of an unknown state drops the failed record's orange.
    {
        ShowCashCell reused("ShowCashCell");
        for (const char* state : {"2", "5"}) {
            TKitingModel record;
            record.applyState = state;
            record.money = 1;
            reused.configWithModel(record);
        }
        // After the unknown state the amount takes the plain colour again, the same colour as the
        // date label.
        EXPECT_EQ(reused.moneyLabel->textColor(), row(0, 1)->dateLabel->textColor());
    }

    // Tapping a month header folds that section to no rows, and tapping it again unfolds it.
    ASSERT_TRUE(tapText("2016-03"));
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(1), 1);
    ASSERT_TRUE(tapText("2016-03"));
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(showsEmptyView(*screen->tableView));

    // This month reads 本月 (the virtual clock stands in May 2016); no records show the empty view, a failure
    // tells itself in its place.
    server.route("GET", kWithdrawRecordsPath, okAnswer({{"listTKitingApply", json::array({{{"adminTime", "2016-05-02 10:00:00"}, {"applyState", "1"}, {"money", 5}}})}}));
    auto current = std::make_shared<ShowCashRecordViewController>();
    open(current);
    waitForRequests(kWithdrawRecordsPath, 2);
    settle();
    // The current month's header reads 本月 instead of the month.
    EXPECT_FALSE(viewsWithText("本月").empty());
    server.route("GET", kWithdrawRecordsPath, withdrawRefusal("500", "服务器繁忙"));
    auto failed = std::make_shared<ShowCashRecordViewController>();
    open(failed);
    waitForRequests(kWithdrawRecordsPath, 3);
    settle();
    // A refused answer puts the empty view in place, with the server's message and not the no-data
    // text.
    EXPECT_TRUE(showsEmptyView(*failed->tableView));
    EXPECT_TRUE(viewsWithText("暂未有相关数据").empty()) << "a failure is no empty list";
    EXPECT_FALSE(viewsWithText("服务器繁忙").empty()) << screenOutline();
}

// A success whose records cannot be read is told as the service's fault in their place, never as "no records"; over
// records already shown it is a tip, and the records stay.
TEST_F(WithdrawScreensTest, DamagedRecordAnswersAreToldAsSuch) {
    // Three kinds of damage: data that is not an object, a missing record list, and a list entry
    // that is not a record.
    const std::vector<std::pair<const char*, json>> damaged{
        {"data is no object", okAnswer(json("none"))},
        {"no record list", okAnswer({{"total", 3}})},
        {"a record is no record", okAnswer({{"listTKitingApply", json::array({7})}})},
    };
    std::size_t asked = 0;
    for (const auto& [name, answer] : damaged) {
        SCOPED_TRACE(name);
        server.route("GET", kWithdrawRecordsPath, answer);
        auto screen = std::make_shared<ShowCashRecordViewController>();
        open(screen);
        // Each fresh screen asks once, so the count rises by one per case.
        waitForRequests(kWithdrawRecordsPath, ++asked);
        settle();
        // The damage is shown once on the page, in place of the records, and never as an empty
        // list or as a tip.
        EXPECT_TRUE(viewsWithText("暂未有相关数据").empty()) << screenOutline();
        EXPECT_EQ(viewsWithText(ApiAnswer::kBadAnswerTip).size(), 1u) << screenOutline();
        EXPECT_TRUE(tips().empty()) << "told once, on the page";
    }
    server.route("GET", kWithdrawRecordsPath,
                 okAnswer({{"listTKitingApply", json::array({{{"adminTime", "2016-05-02 10:00:00"}, {"applyState", "1"}, {"money", 5}}})}}));
    auto screen = std::make_shared<ShowCashRecordViewController>();
    open(screen);
    waitForRequests(kWithdrawRecordsPath, ++asked);
    settle();
    // Reloading over shown records with a damaged answer keeps the one record and reports the
    // damage as a single tip.
    server.route("GET", kWithdrawRecordsPath, okAnswer({{"total", 3}}));
    screen->getCashRecordList();
    waitForRequests(kWithdrawRecordsPath, ++asked);
    settle();
    EXPECT_EQ(screen->recordListArray.size(), 1u);
    EXPECT_EQ(tips(), std::vector<std::string>{ApiAnswer::kBadAnswerTip});
}

}  // namespace
}  // namespace mulan::test
