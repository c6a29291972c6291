/*
 * Drives the card-list payment screen and the card-signing form against a scripted server. The
 * tests list, choose, pay with and unbind cards, fill the form from dictionaries, check whether an
 * account is already bound, and see where the app lands afterwards. SetUp logs a user in and
 * routes every endpoint to a success answer, which single tests route again. It also serves the
 * dictionaries by dicType and records the reload notifications a payment posts. openCards builds a
 * navigation stack with named screens beneath the card screen, and each helper settles after
 * acting, so the screen has caught up before its checks.
 */
#include "payment/YiPayViewController.h"

#include "Utils/Cipher.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "orders/OrderListViewController.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/BestPayCells.h"
#include "payment/SignYiPayViewController.h"
#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToastCenter.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

// The endpoints the fixture answers; tests read back the requests sent to each one through these
// paths.
constexpr const char* kCardsPath = "/jxapi/bestpayapi/bestpayCardList.do";
constexpr const char* kPurchasePath = "/jxapi/bestpayapi/purchase.do";
constexpr const char* kUnbindPath = "/jxapi/bestpayapi/unBind.do";
constexpr const char* kDictionaryPath = "/jxapi/bestpayapi/bestPayDic.do";
constexpr const char* kBoundPath = "/jxapi/bestpayapi/isBankAcctBind.do";
constexpr const char* kSigningPath = "/jxapi/bestpayapi/signing.do";

// The digest of order 30101 under the bundle's verify constant.
constexpr const char* kVerify30101 = "634a8e46742a02f1078120913fa65d5b";

// A failure answer made of a code and a message, merged with extra fields such as the
// isBankAcctBind flag used by the bound-account cases.
json refusal(const char* code, const char* msg, json extra = json::object()) {
    json answer{{"code", code}, {"msg", msg}};
    answer.update(extra);
    return answer;
}

// A card as the server lists it: the number is enciphered with the configured desKey, so the
// screen has to decipher it, and a failed encryption sends an empty string.
json card(const char* id, const char* bank, const std::string& number, const char* flag) {
    const std::string key = platform::Services::current().config().string("desKey");
    return {{"id", id},
            {"bankInfo", bank},
            {"cardFlag", flag},
            {"bankAcct", cipher::encryptUseDES(number, key).value_or("")},
            {"iconPath", "/upload/bank/cmb.png"},
            {"backgroundPath", "/upload/bank/cmb-card.png"}};
}
json cardList(json cards) { return okAnswer({{"listCard", std::move(cards)}}); }

// A screen that only carries a class name, standing for the screens between the orders and the payment.
class NamedScreen : public AbsViewController {
public:
    // Reports the given name as its class name, so the stack can hold screens whose only trait
    // under test is that name.
    explicit NamedScreen(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// The order screens a payment returns to, as they are; any other name a screen that only carries it.
std::shared_ptr<ui::ViewController> screenNamed(const std::string& name) {
    // The two order screens are built as real screens, because they load when the stack returns to
    // them.
    if (name == "OrderListViewController") return std::make_shared<OrderListViewController>();
    if (name == "RentOrderDetailViewController") return std::make_shared<RentOrderDetailViewController>();
    return std::make_shared<NamedScreen>(name);
}

class BestPayScreensTest : public SearchFixture {
protected:
    // Every test starts with one enciphered card and every payment endpoint answering success; a
    // test routes a path again to change its answer.
    void SetUp() override {
        // A logged-in user whose token every expected form carries.
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-1";
        user.id = "10001";
        user.userName = "王晓明";
        server.route("POST", kCardsPath, cardList(json::array({card("62001", "招商银行", "6225880212345678", "1")})));
        server.route("POST", kPurchasePath, okAnswer());
        server.route("POST", kUnbindPath, okAnswer());
        server.route("POST", kBoundPath, okAnswer());
        server.route("POST", kSigningPath, okAnswer());
        // Serves the list named by the dicType query: "1" areas, "2" banks, "3" certificate types;
        // any other type gets an empty list.
        server.route("GET", kDictionaryPath, [](const ReceivedRequest& request) {
            const json dictionaries{
                {"1", json::array({{{"id", "1"}, {"name", "北京"}, {"code", "110000"}},
                                   {{"id", "2"}, {"name", "上海"}, {"code", "310000"}}})},
                {"2", json::array({{{"id", "11"}, {"name", "招商银行"}, {"code", "CMB"}},
                                   {{"id", "12"}, {"name", "中国工商银行"}, {"code", "ICBC"}}})},
                {"3", json::array({{{"id", "21"}, {"name", "身份证"}, {"code", "01"}},
                                   {{"id", "22"}, {"name", "护照"}, {"code", "02"}}})}};
            const std::string type = request.queryValue("dicType").value_or("");
            return Reply::json(okAnswer({{"bestPayDic", dictionaries.value(type, json::array())}}));
        });
        // Records each reload notification by name so that expectPaid can check that both were
        // posted, and in which order.
        for (const char* name : {"ReloadOrder", "ReloadOrderList"}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, [this, name](const platform::Notification&) { reloads.push_back(name); });
        }
    }
    // Removing the observer keeps a later test's notifications out of this fixture's vector.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    // The card screen for 30101's rent (payType 0) or its renewal (2), over screens of the given class names.
    std::shared_ptr<YiPayViewController> openCards(int payType = 0, const std::vector<std::string>& under = {}) {
        auto screen = std::make_shared<YiPayViewController>();
        screen->orderId = "30101";
        screen->payType = payType;
        OrderPayInfoModel order;
        order.totalMoney = "436.00";
        screen->payOrderModel = order;
        // The renewal model is set only for pay type 2; the amount question later shows its cost
        // instead of the order total.
        if (payType == 2) {
            ReletOrderModel renewal;
            renewal.xTotalCost = "128.00";
            screen->payReletOrderModel = renewal;
        }
        // A new root and stack on each call, so one test can open the card screen several times.
        root = std::make_shared<AbsViewController>();
        stack = std::make_shared<AbsNavigationController>(root);
        window = showInWindow(stack);
        // Only the top screen loads: the order screens under it load when the payment leaves for them.
        std::vector<std::shared_ptr<ui::ViewController>> screens{root};
        // Screens listed in under sit between the root and the card screen, bottom first.
        for (const auto& name : under) screens.push_back(screenNamed(name));
        screens.push_back(screen);
        stack->setViewControllers(screens, false);
        settle();
        return screen;
    }
    // Null when the section's row is not a card cell, for example the add row.
    std::shared_ptr<CommonBankCardCell> cardCell(YiPayViewController& screen, long section) {
        return std::dynamic_pointer_cast<CommonBankCardCell>(screen.tableView->cellForRowAtIndexPath({section, 0}));
    }
    ::testing::AssertionResult chooseCard(YiPayViewController& screen, long section) {
        // Settles even when the tap failed, so the result is reported only after the screen has
        // caught up.
        auto result = tap(screen.tableView->cellForRowAtIndexPath({section, 0}));
        settle();
        return result;
    }
    void payWith(YiPayViewController& screen) {
        ASSERT_TRUE(screen.payButton);
        ASSERT_TRUE(tap(screen.payButton));
        settle();
    }

    std::shared_ptr<SignYiPayViewController> openForm() {
        auto form = std::make_shared<SignYiPayViewController>();
        form->orderId = "30101";
        open(form);
        return form;
    }
    ::testing::AssertionResult tapRow(SignYiPayViewController& form, int row) {
        auto result = tap(form.tableView->cellForRowAtIndexPath({0, row}));
        settle();
        return result;
    }
    // The first picker sheet in the window, or null when none is shown.
    std::shared_ptr<CommonPickerViewActionSheet> picker() { return firstViewOfType<CommonPickerViewActionSheet>(window); }
    std::vector<std::string> pickerTexts() {
        std::vector<std::string> texts;
        if (auto sheet = picker()) {
            // Each item is read as a string; std::get throws if an item holds another kind of
            // value.
            for (const auto& item : sheet->data) texts.push_back(std::get<std::string>(item));
        }
        return texts;
    }
    void pick(const std::string& text) {
        auto sheet = picker();
        ASSERT_TRUE(sheet);
        const auto texts = pickerTexts();
        const auto at = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(at, texts.end()) << text;
        // The row index is the match's position in the sheet's data, so the texts and the rows
        // must line up.
        sheet->pickerView->selectRow(at - texts.begin(), 0, false);
        sheet->done(nullptr);
        // The advance lets the sheet's dismissal finish before settling.
        app.advance(1);
        settle();
    }
    // Types the free rows of the form; the rows chosen from lists are set as the lists set them.
    void fillForm(SignYiPayViewController& form) {
        ASSERT_TRUE(typeText(form.name, "王晓明"));
        ASSERT_TRUE(typeText(form.cardNum, "6222020200112233445"));
        ASSERT_TRUE(typeText(form.certificateNum, "110105198801012318"));
        ASSERT_TRUE(typeText(form.phoneNum, "13800000001"));
        // The keyboard's bar lies over the address row: the keyboard goes away first.
        form.phoneNum->resignFirstResponder();
        ASSERT_TRUE(typeText(form.address, "上海市浦东新区"));
        form.address->resignFirstResponder();
        settle();
        // List rows are set directly, along with the codes a pick would have stored, so filling
        // the form sends no dictionary request.
        form.cardType->setText("借记卡");
        form.bankName->setText("中国工商银行");
        form.city->setText("上海");
        form.certificateType->setText("身份证");
        // The order is bank code, area code, certificate code, the same as the bankCode, bankArea
        // and certCode fields of the signing request.
        form.codes = {"ICBC", "310000", "01"};
    }
    // The last payment was 30101's with that account and order type, answered by 付款成功 and the order reloads.
    void expectPaid(const char* account, const char* orderType) {
        // Checks only the latest purchase: the plain account, the order id, the order type, the
        // token and the digest of order 30101.
        ASSERT_FALSE(requestsTo(kPurchasePath).empty());
        EXPECT_EQ(requestsTo(kPurchasePath).back().form, (Pairs{{"bankAcct", account},
                                                              {"orderId", "30101"},
                                                              {"orderType", orderType},
                                                              {"token", "token-1"},
                                                              {"verify", kVerify30101}}));
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->message(), "付款成功");
        // Clearing the list lets the next payment in the same test be checked on its own.
        EXPECT_EQ(reloads, (std::vector<std::string>{"ReloadOrder", "ReloadOrderList"}));
        reloads.clear();
    }
    // True when the text is among all the tips shown so far, not only the latest one.
    bool tipShown(const std::string& text) {
        const auto shown = tips();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }

    std::vector<std::string> reloads;
};

// ---- The card list ----

TEST_F(BestPayScreensTest, CardsShowTheirTypesAndMaskedNumbersAndThePayButtonComesWithTheFirstCard) {
    // An empty list first: only the add row shows and no pay button is created.
    server.route("POST", kCardsPath, cardList(json::array()));
    auto screen = openCards();
    auto& table = *screen->tableView;
    ASSERT_EQ(table.numberOfSections(), 1) << "no card: the add row alone";
    auto add = std::dynamic_pointer_cast<CommonEditCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(add);
    EXPECT_EQ(add->tip->text(), "+添加银行卡");
    EXPECT_FALSE(screen->payButton);
    EXPECT_TRUE(viewsWithText("支付订单").empty());

    // Four cards: a passbook, an unknown flag, a number that cannot be deciphered and a number too
    // short to show four digits.
    server.route("POST", kCardsPath,
                 cardList(json::array({card("62002", "中国工商银行", "6222020200112233445", "4"),
                                       card("62003", "中国建设银行", "6227000011", "3"),
                                       {{"id", "62004"}, {"bankInfo", "招商银行"}, {"cardFlag", "8"},
                                        {"bankAcct", "not a cipher"}},
                                       card("62005", "招商银行", "678", "1")})));
    // Fetching again replaces the list: one section per card plus the add row, five in all.
    screen->getCardList();
    settle();
    ASSERT_EQ(table.numberOfSections(), 5);
    struct Shown {
        const char* bank;
        const char* type;
        const char* number;
    };
    // The unknown flag "3" shows an empty type; the unreadable cipher and the three-digit number
    // show only stars.
    const Shown expected[] = {{"中国工商银行", "存折", "**** **** **** 3445"},
                              {"中国建设银行", "", "**** **** **** 0011"},
                              {"招商银行", "公司账户", "**** **** **** ****"},
                              {"招商银行", "借记卡", "**** **** **** ****"}};
    for (long section = 0; section < 4; ++section) {
        auto row = cardCell(*screen, section);
        ASSERT_TRUE(row) << section;
        EXPECT_EQ(row->bankName->text(), expected[section].bank) << section;
        EXPECT_EQ(row->cardType->text(), expected[section].type) << section;
        EXPECT_EQ(row->cardNum->text(), expected[section].number) << section;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<CommonEditCell>(table.cellForRowAtIndexPath({4, 0}))) << "the add row last";
    ASSERT_TRUE(screen->payButton);
    EXPECT_EQ(screen->payButton->currentTitle(), "支付订单");

    // A later empty list keeps the button, which then pays nothing.
    server.route("POST", kCardsPath, cardList(json::array()));
    // The button outlives the cards, but with no card chosen tapping it sends no purchase.
    screen->getCardList();
    settle();
    EXPECT_EQ(table.numberOfSections(), 1);
    payWith(*screen);
    EXPECT_TRUE(requestsTo(kPurchasePath).empty());
}

TEST_F(BestPayScreensTest, TheChosenCardPaysTheRentOrTheRenewal) {
    auto screen = openCards(0);
    // Paying before any card is chosen must not reach the server.
    payWith(*screen);
    EXPECT_TRUE(requestsTo(kPurchasePath).empty()) << "no card chosen sends nothing";

    ASSERT_TRUE(chooseCard(*screen, 0));
    EXPECT_FALSE(cardCell(*screen, 0)->selectImageView->isHidden());
    payWith(*screen);
    ASSERT_EQ(requestsTo(kPurchasePath).size(), 1u);
    // Rent pays with order type "1", and the account sent is the deciphered number.
    expectPaid("6225880212345678", "1");
    ASSERT_TRUE(pressAlertButton("确定"));

    // The renewal opens on a new stack, and the same card pays with order type "2".
    auto renewal = openCards(2);
    ASSERT_TRUE(chooseCard(*renewal, 0));
    payWith(*renewal);
    ASSERT_EQ(requestsTo(kPurchasePath).size(), 2u);
    expectPaid("6225880212345678", "2");
    ASSERT_TRUE(pressAlertButton("确定"));

    // A refused payment leaves the user on the cards, with the chosen card still chosen.
    server.route("POST", kPurchasePath, refusal("1026", "该银行账户未签约"));
    // After a refusal the card screen stays on top, with no success alert and section 0 still
    // chosen.
    auto refused = openCards(0);
    ASSERT_TRUE(chooseCard(*refused, 0));
    payWith(*refused);
    EXPECT_EQ(topScreen(), refused);
    EXPECT_FALSE(topAlert() && topAlert()->message() == "付款成功");
    EXPECT_EQ(refused->selectIndecPath, 0);
}

TEST_F(BestPayScreensTest, ClosingThePaymentResultLeavesForTheOrders) {
    struct Case {
        std::vector<std::string> under;
        const char* lands;  // the class name of the screen on top afterwards
    };
    // Each case lists the screens under the card screen, bottom first. The rent order detail wins
    // wherever it lies in the stack, then the order list, then the root.
    const Case cases[] = {
        {{"OrderListViewController", "RentOrderDetailViewController", "PayViewController"},
         "RentOrderDetailViewController"},
        {{"RentOrderDetailViewController", "OrderListViewController", "PayViewController"},
         "RentOrderDetailViewController"},
        {{"OrderListViewController", "PayViewController"}, "OrderListViewController"},
        {{"PayViewController"}, "AbsViewController"},
    };
    for (const auto& c : cases) {
        auto screen = openCards(0, c.under);
        ASSERT_TRUE(chooseCard(*screen, 0));
        payWith(*screen);
        ASSERT_TRUE(pressAlertButton("确定"));
        // The advance lets the pop finish before the top screen is read.
        app.advance(1);
        settle();
        ASSERT_TRUE(topScreen());
        EXPECT_EQ(topScreen()->className(), c.lands) << c.under.size();
        EXPECT_FALSE(screen->navigationController()) << "the card screen is gone, its pay button with it";
    }
}

TEST_F(BestPayScreensTest, UnbindingTheChosenCardAfterTheSheet) {
    // Two cards, so that unbinding one leaves a list to check instead of an empty one.
    server.route("POST", kCardsPath, cardList(json::array({card("62001", "招商银行", "6225880212345678", "1"),
                                                           card("62002", "中国工商银行", "6222020200112233445", "4")})));
    auto screen = openCards();
    // With no card chosen, unbinding shows only a tip and no confirmation sheet.
    ASSERT_TRUE(tapText("解绑"));
    settle();
    EXPECT_TRUE(tipShown("请选择银行卡"));
    EXPECT_TRUE(viewsWithText("解除绑定").empty());

    // Cancelling the sheet sends nothing.
    ASSERT_TRUE(chooseCard(*screen, 1));
    ASSERT_TRUE(tapText("解绑"));
    ASSERT_TRUE(tapText("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kUnbindPath).empty());

    // A refusal keeps the card and says why.
    server.route("POST", kUnbindPath, refusal("1026", "该银行账户未签约"));
    // A refusal keeps both cards and toasts the server's own message.
    ASSERT_TRUE(tapText("解绑"));
    ASSERT_TRUE(tapText("解除绑定"));
    waitForRequests(kUnbindPath, 1);
    settle();
    EXPECT_EQ(screen->cardArray.size(), 2u);
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "该银行账户未签约");

    server.route("POST", kUnbindPath, okAnswer());
    ASSERT_TRUE(tapText("解绑"));
    ASSERT_TRUE(tapText("解除绑定"));
    waitForRequests(kUnbindPath, 2);
    settle();
    // The second request unbinds the second card with its deciphered number.
    EXPECT_EQ(requestsTo(kUnbindPath)[1].formValue("bankAcct"), "6222020200112233445") << "the plain number";
    ASSERT_EQ(screen->cardArray.size(), 1u);
    EXPECT_EQ(screen->cardArray[0].id, "62001");
    // The choice went away with the removed card: nothing is chosen, one card section plus the add
    // row remain, and paying sends nothing.
    EXPECT_EQ(screen->selectIndecPath, std::nullopt);
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
    payWith(*screen);
    EXPECT_TRUE(requestsTo(kPurchasePath).empty()) << "the choice went with the card";
}

TEST_F(BestPayScreensTest, AnUnreadableCardSendsNothingAndCardsWithoutIdsGoOneAtATime) {
    // The first card has no id and an undecipherable number; the other two lose their ids on the
    // next line.
    json unreadable{{"bankInfo", "招商银行"}, {"cardFlag", "1"}, {"bankAcct", "not a cipher"}};
    json first = card("", "中国工商银行", "6222020200112233445", "4"), second = card("", "中国建设银行", "6227000011", "3");
    for (json* noId : {&first, &second}) noId->erase("id");
    server.route("POST", kCardsPath, cardList(json::array({unreadable, first, second})));
    auto screen = openCards();

    // The number that cannot be deciphered is neither paid with nor unbound as an empty one.
    ASSERT_TRUE(chooseCard(*screen, 0));
    payWith(*screen);
    EXPECT_TRUE(tipShown(bestpay::kUnreadableAccount));
    ASSERT_TRUE(tapText("解绑"));
    ASSERT_TRUE(tapText("解除绑定"));
    settle();
    EXPECT_TRUE(requestsTo(kPurchasePath).empty());
    EXPECT_TRUE(requestsTo(kUnbindPath).empty());

    // Unbinding a card without an id takes that card alone off the list.
    ASSERT_TRUE(chooseCard(*screen, 2));
    ASSERT_TRUE(tapText("解绑"));
    ASSERT_TRUE(tapText("解除绑定"));
    waitForRequests(kUnbindPath, 1);
    settle();
    EXPECT_EQ(requestsTo(kUnbindPath)[0].formValue("bankAcct"), "6227000011");
    ASSERT_EQ(screen->cardArray.size(), 2u);
    EXPECT_EQ(screen->cardArray[1].bankInfo, "中国工商银行");
}

// ---- The signing form ----

TEST_F(BestPayScreensTest, TheFormIsCheckedRowByRowBeforeSigning) {
    // Signing with every row empty names the first row, the name row.
    auto form = openForm();
    ASSERT_TRUE(tapText("确认签约"));
    EXPECT_TRUE(tipShown("请填写姓名"));

    // Filling a later row still leaves the name as the first empty row.
    ASSERT_TRUE(typeText(form->address, "上海市浦东新区"));
    form->address->resignFirstResponder();
    ASSERT_TRUE(tapText("确认签约"));
    EXPECT_EQ(tips().back(), "请填写姓名") << "the first empty row, whatever is filled after it";

    fillForm(*form);
    // Blanking one row at a time and restoring it afterwards shows each row's own tip, list rows
    // such as the bank included.
    const std::pair<std::shared_ptr<ui::TextField>, const char*> blanks[] = {
        {form->name, "请填写姓名"}, {form->bankName, "请选择开户行"}, {form->phoneNum, "请输入联系电话"}};
    for (const auto& [field, tip] : blanks) {
        const std::string kept = field->text();
        field->setText("   ");
        ASSERT_TRUE(tapText("确认签约"));
        EXPECT_EQ(tips().back(), tip);
        field->setText(kept);
    }
    // None of these attempts reached the signing endpoint.
    EXPECT_TRUE(requestsTo(kSigningPath).empty());

    // Typed rows are cut at their lengths: the account at 21, the certificate at 18, the phone at 11.
    for (const auto& [field, length] : {std::pair{form->cardNum, 21u}, {form->certificateNum, 18u}, {form->phoneNum, 11u}}) {
        ASSERT_TRUE(clearText(field));
        ASSERT_TRUE(typeText(field, "1234567890123456789012345"));
        EXPECT_EQ(field->text().size(), length);
    }
    EXPECT_EQ(form->name->tag(), 0) << "a row without a limit keeps its own number";
}

TEST_F(BestPayScreensTest, ListsFillTheChosenRowsAndTheirCodes) {
    auto form = openForm();
    // The account type list is built in, so no dictionary request is made.
    ASSERT_TRUE(tapRow(*form, bestpay::kTypeRow));
    EXPECT_EQ(pickerTexts(), (std::vector<std::string>{"借记卡", "存折", "公司账户"}));
    EXPECT_TRUE(requestsTo(kDictionaryPath).empty()) << "the types are the form's own";
    pick("存折");
    EXPECT_EQ(form->cardType->text(), "存折");

    ASSERT_TRUE(tapRow(*form, bestpay::kBankRow));
    // The bank row asks for dictionary "2", and the area and certificate rows below ask for "1"
    // and "3".
    EXPECT_EQ(requestsTo(kDictionaryPath).back().queryValue("dicType"), "2");
    EXPECT_EQ(pickerTexts(), (std::vector<std::string>{"招商银行", "中国工商银行"}));
    pick("中国工商银行");
    ASSERT_TRUE(tapRow(*form, bestpay::kAreaRow));
    EXPECT_EQ(requestsTo(kDictionaryPath).back().queryValue("dicType"), "1");
    pick("上海");
    ASSERT_TRUE(tapRow(*form, bestpay::kCertTypeRow));
    EXPECT_EQ(requestsTo(kDictionaryPath).back().queryValue("dicType"), "3");
    pick("护照");
    EXPECT_EQ(form->bankName->text(), "中国工商银行");
    EXPECT_EQ(form->city->text(), "上海");
    EXPECT_EQ(form->certificateType->text(), "护照");
    // The bank and area codes come from the first picks and the certificate code from the passport
    // pick; the later picks do not reset bankCode.
    EXPECT_EQ(form->codes, (bestpay::SignCodes{"ICBC", "310000", "02"})) << "later lists keep the bank's code";

    ASSERT_TRUE(typeText(form->name, "王晓明"));
    ASSERT_TRUE(typeText(form->cardNum, "6222020200112233445"));
    ASSERT_TRUE(typeText(form->certificateNum, "E12345678"));
    ASSERT_TRUE(typeText(form->phoneNum, "13800000001"));
    form->phoneNum->resignFirstResponder();
    ASSERT_TRUE(typeText(form->address, "上海市浦东新区"));
    form->address->resignFirstResponder();
    ASSERT_TRUE(tapText("确认签约"));
    waitForRequests(kSigningPath, 1);
    // Besides the typed rows, the signing form carries the passbook flag "4", the three picked
    // codes and the token.
    EXPECT_EQ(requestsTo(kSigningPath)[0].form,
              (Pairs{{"accName", "王晓明"}, {"bankAcct", "6222020200112233445"}, {"bankArea", "310000"},
                     {"bankCode", "ICBC"}, {"bankInfo", "中国工商银行"}, {"cardFlag", "4"}, {"certCode", "02"},
                     {"certNo", "E12345678"}, {"contactAddr", "上海市浦东新区"}, {"contactPhone", "13800000001"},
                     {"token", "token-1"}}));
}

TEST_F(BestPayScreensTest, LeavingTheAccountNumberTellsWhetherItIsBound) {
    struct Case {
        json answer;
        const char* tip;  // nullptr: none
    };
    // The bound flag picks the tip: "1" gives the one for an account this user has bound, "2" the
    // one for an account another user has bound. A success answer shows neither.
    const Case cases[] = {
        {refusal("1031", "该账户已绑定", {{"isBankAcctBind", "1"}}), "您已经绑定过该银行账号"},
        {refusal("1031", "该账户已绑定", {{"isBankAcctBind", "2"}}), "该银行账号已经被其他用户绑定"},
        {okAnswer(), nullptr},
    };
    for (const auto& c : cases) {
        server.route("POST", kBoundPath, c.answer);
        // A fresh form for each case; counting the earlier requests lets the wait target this
        // case's own check.
        auto form = openForm();
        const std::size_t asked = requestsTo(kBoundPath).size();
        ASSERT_TRUE(typeText(form->cardNum, "6225880212345678"));
        // Typing into the next row takes focus from the account row, and losing focus is what
        // sends the check.
        ASSERT_TRUE(typeText(form->certificateNum, "1"));  // the account row loses the keyboard
        waitForRequests(kBoundPath, asked + 1);
        settle();
        EXPECT_EQ(requestsTo(kBoundPath).back().formValue("bankAcct"), "6225880212345678");
        for (const char* tip : {"您已经绑定过该银行账号", "该银行账号已经被其他用户绑定"}) {
            // Only the case's own tip shows; the other never does.
            EXPECT_EQ(tipShown(tip), c.tip && std::string(c.tip) == tip) << tip;
        }
        EXPECT_EQ(form->cardNum->text(), "6225880212345678") << "signing stays possible";
    }
}

TEST_F(BestPayScreensTest, AfterSigningThePaymentOrTheCardsAgain) {
    // Declining to pay goes back to the cards, which are fetched again and lose their choice.
    auto cards = openCards(2);
    // A renewal card screen with card 0 chosen; the add row in section 1 opens the signing form.
    ASSERT_TRUE(chooseCard(*cards, 0));
    ASSERT_TRUE(tap(cards->tableView->cellForRowAtIndexPath({1, 0})));
    app.advance(1);
    settle();
    // The form takes its order id and pay type from the card screen.
    auto form = std::dynamic_pointer_cast<SignYiPayViewController>(topScreen());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->payType, 2);
    EXPECT_EQ(form->orderId, "30101");
    fillForm(*form);
    ASSERT_TRUE(tapText("确认签约"));
    waitForRequests(kSigningPath, 1);
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "签约成功,请支付!");
    // Declining to pay after signing fetches the cards again (the second list request) and returns
    // to the card screen with nothing chosen.
    ASSERT_TRUE(pressAlertButton("取消"));
    waitForRequests(kCardsPath, 2);
    app.advance(1);
    settle();
    EXPECT_EQ(topScreen(), cards);
    EXPECT_EQ(cards->selectIndecPath, std::nullopt);
    EXPECT_TRUE(cardCell(*cards, 0)->selectImageView->isHidden());

    // Paying: the amount question (the renewal's total), then the payment with the new account.
    ASSERT_TRUE(tap(cards->tableView->cellForRowAtIndexPath({1, 0})));
    // A second signing, accepted this time, leads to the amount question, which shows the
    // renewal's 128.00 because pay type is 2.
    app.advance(1);
    settle();
    form = std::dynamic_pointer_cast<SignYiPayViewController>(topScreen());
    ASSERT_TRUE(form);
    fillForm(*form);
    ASSERT_TRUE(tapText("确认签约"));
    waitForRequests(kSigningPath, 2);
    settle();
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "支付信息");
    EXPECT_EQ(topAlert()->message(), "您将支付订单金额:128.00元");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kPurchasePath, 1);
    settle();
    // The purchase uses the account just signed and the renewal's order type.
    expectPaid("6222020200112233445", "2");
    ASSERT_TRUE(pressAlertButton("确定"));
    app.advance(1);
    settle();
    // Closing the success alert lands on the root, because no order screen lies beneath.
    EXPECT_EQ(topScreen(), root);

    // Declining the amount also leaves for the start, without paying.
    form = openForm();
    // A form opened on its own carries a rent order; declining the amount question also lands on
    // the root and sends no second purchase.
    OrderPayInfoModel order;
    order.totalMoney = "436.00";
    form->payOrderModel = order;
    fillForm(*form);
    ASSERT_TRUE(tapText("确认签约"));
    waitForRequests(kSigningPath, 3);
    settle();
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    EXPECT_EQ(topAlert()->message(), "您将支付订单金额:436.00元");
    ASSERT_TRUE(pressAlertButton("取消"));
    app.advance(1);
    settle();
    EXPECT_EQ(topScreen(), root);
    EXPECT_EQ(requestsTo(kPurchasePath).size(), 1u);
}

}  // namespace
}  // namespace mulan::test
