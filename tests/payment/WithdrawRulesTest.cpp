/*
 * Tests the withdrawal rules as plain functions: how account numbers are masked by account kind,
 * how an enciphered number is read back with the configured key, how a typed amount is checked and
 * trimmed, how the balance prompt and its amount range are built, which add rows and banks are
 * offered, how a payment account and ID number are checked, and how a record becomes a row. Only
 * the decipher test needs an AppHarness, because the key and initial value come from the app's
 * configuration; every other function takes its inputs directly.
 */
#include "payment/WithdrawRules.h"

#include <gtest/gtest.h>

#include "Utils/Cipher.h"
#include "Utils/Utf16.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

namespace wd = withdrawrules;

// A test key and initial value, not the shipped ones.
AppHarness::Options testCipher() {
    // The harness reads desKey and desIv from this config, and the test enciphers with the same
    // key, so deciphering succeeds only when the code uses the configured values.
    AppHarness::Options options;
    options.config = {{"desKey", "k3y-test"}, {"desIv", "iv-test!"}};
    return options;
}

// Kind "2" shows the last four digits, or four stars for a three-digit or missing number. Kind "3"
// keeps the first three and last four characters of a number of seven or more (1380002 gives
// 138***0002) and turns six or fewer into ****. For an address it keeps up to three characters of
// the part before the first @ and the domain after the last @, so "ab@cd@…" gives "ab@…". Kind "1"
// or no kind gives an empty text.
TEST(WithdrawRules, NumbersAreMaskedByKindAndLength) {
    struct Case {
        const char* type;
        std::optional<std::string> number;
        const char* shown;
    } cases[] = {
        {"2", "6225880288886789", "储蓄卡    尾号 6789"},
        {"2", "678", "储蓄卡    尾号 ****"},
        {"2", std::nullopt, "储蓄卡    尾号 ****"},
        {"3", "13800000002", "138***0002"},
        {"3", "1380002", "138***0002"},
        {"3", "138000", "****"},
        {"3", "abc@example.com", "abc@example.com"},
        {"3", "abcd@example.com", "abc***@example.com"},
        {"3", "ab@cd@example.com", "ab@example.com"},
        {"3", "lijianguo@mail@example.com", "lij***@example.com"},
        {"3", std::nullopt, "****"},
        {"1", "6225880288886789", ""},
        {nullptr, "6225880288886789", ""},
    };
    for (const auto& c : cases) {
        // A null kind becomes nullopt, so the no-kind case reaches the function as a missing
        // value.
        const std::optional<std::string> type = c.type ? std::optional<std::string>(c.type) : std::nullopt;
        // The streamed number names the failing case, and "-" stands for a missing number.
        EXPECT_EQ(wd::maskedNumber(type, c.number), c.shown) << (c.number ? *c.number : "-");
    }
}

TEST(WithdrawRules, AccountNumbersDecipherWithTheConfiguredKeyAndInitialValue) {
    AppHarness app(testCipher());
    PresentHistoryAccountModel card;
    card.cardType = "2";
    // Enciphered with the key the harness configures, so the screen text can only show the digits
    // if the configured key is used to decipher.
    card.cardNum = cipher::encryptUseDES("6225880288886789", "k3y-test");
    ASSERT_TRUE(card.cardNum);
    EXPECT_EQ(wd::accountNumberText(card), "储蓄卡    尾号 6789");
    EXPECT_EQ(wd::decipheredNumber(card.cardNum), "6225880288886789");

    PresentHistoryAccountModel other = card;
    // With another key deciphering fails: the card still shows its kind, with four stars instead
    // of wrong digits.
    other.cardNum = cipher::encryptUseDES("6225880288886789", "other-ky");
    EXPECT_EQ(wd::accountNumberText(other), "储蓄卡    尾号 ****");
    // Text that is not base64 fails the same way and shows the same masked text.
    other.cardNum = "not base64!";
    EXPECT_EQ(wd::accountNumberText(other), "储蓄卡    尾号 ****");
}

TEST(WithdrawRules, OnlyAPositiveDecimalOfTwoPlacesIsSentTrimmed) {
    struct Case {
        const char* typed;
        std::optional<std::string> tip;
        const char* sent;
    } cases[] = {
        {"0", "提现金额不能为零或负数", ""},       {"0.00", "提现金额不能为零或负数", ""},
        {"-5", "提现金额不能为零或负数", ""},      {"abc", "请输入正确的提现金额", ""},
        {"12abc", "请输入正确的提现金额", ""},     {"1.234", "请输入正确的提现金额", ""},
        {".", "请输入正确的提现金额", ""},         {"100.5", std::nullopt, "100.5"},
        {" 300 ", std::nullopt, "300"},           {"0.01", std::nullopt, "0.01"},
    };
    // Refusals are matched by tip; the sent money is compared only for accepted input. Examples:
    // "1.234" is refused for its third place, a lone "." is refused, and " 300 " is sent as "300".
    for (const auto& c : cases) {
        const auto check = wd::checkAmount(c.typed);
        EXPECT_EQ(check.tip, c.tip) << c.typed;
        if (!c.tip) {
            EXPECT_EQ(check.money, c.sent) << c.typed;
        }
    }

    // The amount offered is the one the server lets go: the balance less its frozen part.
    UserMoneyModel balance;
    // Available 2160.00 is the balance 2360.00 less the frozen 200.00.
    balance.userMoney = "2360.00";
    balance.availableMoney = "2160.00";
    balance.unfreeMoney = "200.00";
    const auto prompt = wd::balancePrompt(balance);
    EXPECT_EQ(prompt.text, "可提现金额：2160.00元，最低提现金额100元。");
    // The range is in UTF-16 units: a prefix of 6 units, then "2160.00" of 7 units, which lets the
    // caller mark just the amount.
    EXPECT_EQ(prompt.amountStart, 6u);
    EXPECT_EQ(prompt.amountLength, 7u);
    // Without the spendable part the prompt falls back to the whole balance.
    balance.availableMoney.reset();  // an answer without the spendable part
    EXPECT_EQ(wd::balancePrompt(balance).text, "可提现金额：2360.00元，最低提现金额100元。");
    // No balance sent: none to withdraw from, never a balance of 0.00.
    const auto unread = wd::balancePrompt(UserMoneyModel{});
    EXPECT_EQ(unread.text, "可提现金额：--，最低提现金额100元。");
    // The range still lands on the placeholder, so marking it cannot run past the text.
    EXPECT_EQ(utf16::substring(unread.text, unread.amountStart, unread.amountLength), "--");
}

TEST(WithdrawRules, AddRowsBanksAndThePaymentAccountChecks) {
    // "1" adds the payment-account row after the bank row; "0" and a missing flag give the bank
    // row alone.
    EXPECT_EQ(wd::addRows("1").size(), 2u);
    EXPECT_EQ(wd::addRows("1")[1], (wd::AddRow{"添加支付宝", "myWallet_icon_zhifubao"}));
    EXPECT_EQ(wd::addRows("0"), (std::vector<wd::AddRow>{{"添加银行卡", "myWallet_icon_bankCard"}}));
    EXPECT_EQ(wd::addRows(std::nullopt).size(), 1u);

    std::vector<BankModel> banks(3);
    banks[0].id = "1", banks[0].name = "招商银行";
    banks[1].id = "2", banks[1].name = "交通银行";
    banks[2].id = "3", banks[2].name = "招商银行";
    // Of two banks with the same name the first wins: id "1", not "3". An unknown name or an empty
    // list gives none.
    EXPECT_EQ(wd::bankNamed(banks, "招商银行")->id, "1");
    EXPECT_FALSE(wd::bankNamed(banks, "花旗银行"));
    EXPECT_FALSE(wd::bankNamed({}, "招商银行"));

    // The stored ID number, masked as the server sends it; the typed one must equal it.
    const std::string mine = "310104********4411";
    struct Case {
        const char* account;
        const char* idCard;
        std::optional<std::string> message;
    } cases[] = {
        {"13800000002", "310104********4411", std::nullopt},
        {"li@example.com", "310104********4411", std::nullopt},
        {"12345", "310104********4411", "请输入正确格式的账号"},
        {"li@example", "310104********4411", "请输入正确的邮箱号码"},
        {"13800000002", "310104199001014411", "请输入正确的身份证号"},
        {"12345", "310104199001014411", "请输入正确的身份证号"},
    };
    // The ID check comes first: a wrong ID with a malformed account gives the ID tip, not the
    // account tip.
    for (const auto& c : cases) EXPECT_EQ(wd::alipayCheck(c.account, c.idCard, mine), c.message) << c.account;
    // With no stored ID number any typed one, even an empty one, is refused.
    EXPECT_EQ(wd::alipayCheck("13800000002", "", std::nullopt), "请输入正确的身份证号");
}

TEST(WithdrawRules, RecordRowsByState) {
    struct Case {
        std::optional<std::string> state;
        double money;
        const char* text;
        wd::RecordRow::Colour colour;
        const char* amount;
    } cases[] = {
        {"0", 200, "提现处理中", wd::RecordRow::Colour::Blue, "-200.00"},
        {"1", 1000, "提现成功", wd::RecordRow::Colour::Blue, "-1000.00"},
        {"2", 150.5, "提现失败", wd::RecordRow::Colour::Orange, "-150.50"},
        {"5", 1, "", wd::RecordRow::Colour::Plain, "-1.00"},
        {std::nullopt, 1, "", wd::RecordRow::Colour::Plain, "-1.00"},
    };
    // States "0" and "1" are blue, "2" is orange, and any other or missing state gives empty text
    // in the plain colour. The amount is negated with two places (150.5 gives -150.50), and the
    // date is cut to the minute.
    for (const auto& c : cases) {
        TKitingModel record;
        record.applyState = c.state;
        record.money = c.money;
        record.adminTime = "2026-03-01 10:30:59";
        const auto row = wd::recordRow(record);
        EXPECT_EQ(row.state, c.text);
        EXPECT_EQ(row.colour, c.colour);
        EXPECT_EQ(row.amount, c.amount);
        EXPECT_EQ(row.date, "2026-03-01 10:30");
    }
}

}  // namespace
}  // namespace mulan::test
