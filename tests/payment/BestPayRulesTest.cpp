/*
 * Exercises the pure rules behind the card and signing screens. They map account type codes to
 * names and back, mask card numbers, read enciphered accounts, and derive the payment's digest and
 * order type. They also build the amount question, find the form's first empty row, and fill the
 * signing codes from dictionary picks. Only the second test sets up a harness, because reading
 * accounts and the digest use configured values.
 */
#include "Utils/Cipher.h"
#include "payment/BestPayRules.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

TEST(BestPayRulesTest, AccountTypesAndShownNumbers) {
    EXPECT_EQ(bestpay::cardTypeName("4"), "存折");
    EXPECT_EQ(bestpay::cardTypeName("8"), "公司账户");
    EXPECT_EQ(bestpay::cardTypeName("3"), "") << "an unknown code shows an empty line";
    EXPECT_EQ(bestpay::cardTypeName(std::nullopt), "");
    // Mapping a name back falls back to the debit flag, so an empty name gives "1", the same as
    // the debit card's name.
    for (const auto& [type, flag] : {std::pair{"借记卡", "1"}, {"存折", "4"}, {"公司账户", "8"}, {"", "1"}}) {
        EXPECT_EQ(bestpay::cardFlagFor(type), flag) << type;
    }
    // Only the last four digits show. A number shorter than four digits shows none, e.g. "678"
    // gives four groups of stars.
    EXPECT_EQ(bestpay::maskedNumber("6225880212345678"), "**** **** **** 5678");
    EXPECT_EQ(bestpay::maskedNumber("5678"), "**** **** **** 5678");
    EXPECT_EQ(bestpay::maskedNumber("678"), "**** **** **** ****");
    EXPECT_EQ(bestpay::maskedNumber(std::nullopt), "**** **** **** ****");
}

TEST(BestPayRulesTest, PlainNumbersDigestAndOrderType) {
    // The DES key configured here is the one the number below is enciphered with, so plainAccount
    // can reverse it.
    AppHarness harness{{.config = {{"desKey", "73915264"}, {"desIv", "1f3a5c7e"}, {"bestPayVerifyConstant", "Yp3kQ8zW"}}}};
    CardModel card;
    card.bankAcct = cipher::encryptUseDES("6225880212345678", "73915264");
    EXPECT_EQ(bestpay::plainAccount(card), "6225880212345678");
    // Not a cipher, and a cipher of an empty number: neither names an account to pay with or unbind.
    for (const auto& unreadable : {std::optional<std::string>("not a cipher"), cipher::encryptUseDES("", "73915264")}) {
        ASSERT_TRUE(unreadable);
        card.bankAcct = unreadable;
        EXPECT_EQ(bestpay::plainAccount(card), std::nullopt) << *unreadable;
    }

    EXPECT_EQ(bestpay::verifyDigest("30101"), "634a8e46742a02f1078120913fa65d5b");
    // Pay type 0 becomes order type "1" and pay type 2 becomes "2".
    EXPECT_EQ(bestpay::orderTypeFor(0), "1");
    EXPECT_EQ(bestpay::orderTypeFor(2), "2");

    OrderPayInfoModel order;
    order.totalMoney = "436.00";
    EXPECT_EQ(bestpay::amountQuestion(order, std::nullopt), "您将支付订单金额:436.00元");
    ReletOrderModel renewal;
    renewal.xTotalCost = "128.00";
    // When a renewal is given, its cost replaces the order's total in the question.
    EXPECT_EQ(bestpay::amountQuestion(order, renewal), "您将支付订单金额:128.00元");
}

TEST(BestPayRulesTest, TheFormsCheckAndItsCodes) {
    std::array<std::string, 9> texts;
    // Default strings are empty, so row 0 is the first empty row; once every row is filled there
    // is none.
    EXPECT_EQ(bestpay::firstEmptyRow(texts), 0);
    texts.fill("x");
    EXPECT_EQ(bestpay::firstEmptyRow(texts), std::nullopt);
    texts[bestpay::kAddressRow] = "";
    EXPECT_EQ(bestpay::firstEmptyRow(texts), bestpay::kAddressRow);
    // A blank-only phone row counts as empty and is reported before the empty address row, so the
    // phone row comes earlier.
    texts[bestpay::kPhoneRow] = "   ";
    EXPECT_EQ(bestpay::firstEmptyRow(texts), bestpay::kPhoneRow) << "blanks count as empty";
    // The literal text "(null)" also counts as empty.
    texts[bestpay::kPhoneRow] = "(null)";
    EXPECT_EQ(bestpay::firstEmptyRow(texts), bestpay::kPhoneRow);

    auto record = [](const char* name, const char* code) {
        BankModel bank;
        bank.name = name;
        bank.code = code;
        return bank;
    };
    bestpay::SignCodes codes;
    // Among records with equal names the later one's code wins; the names after the records choose
    // which codes are looked up.
    bestpay::applyDictionary(codes, {record("招商银行", "CMB"), record("招商银行", "CMB2")}, "招商银行", "", "");
    EXPECT_EQ(codes.bankCode, "CMB2") << "the later of equal names";
    // A dictionary without the bank's name leaves bankCode as it was and fills the area code from
    // its own record.
    bestpay::applyDictionary(codes, {record("北京", "110000")}, "招商银行", "北京", "");
    EXPECT_EQ(codes, (bestpay::SignCodes{"CMB2", "110000", ""})) << "an area chosen after the bank keeps bankCode";
}

}  // namespace
}  // namespace mulan::test
