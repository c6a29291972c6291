/*
 * Holds the decisions of the withdrawal screens as plain functions with no views. An account
 * number is first deciphered, then masked by its card type. Amounts are trimmed and checked, the
 * balance prompt is built with the amount's position for styling, and there are the add rows, the
 * bank lookup, the payment-account form check and the record-row mapping. Lengths and offsets are
 * counted in UTF-16 units through the utf16 helpers, so that they match text ranges on the
 * platform side.
 */
#include "payment/WithdrawRules.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "Utils/Cipher.h"
#include "Utils/Money.h"
#include "Utils/TextRules.h"
#include "Utils/Utf16.h"
#include "payment/WalletRules.h"
#include "platform/Services.h"

namespace mulan::withdrawrules {

namespace {

constexpr const char* kHiddenNumber = "****";

// Precondition: count must not exceed the text's UTF-16 length; every caller checks the length
// first. For example, "6222021234566789" (16 units) gives substring(12, 4), which is "6789".
std::string lastUnits(const std::string& text, std::size_t count) {
    const std::size_t length = utf16::length(text);
    return utf16::substring(text, length - count, count);
}

}  // namespace

// ---- Account numbers ----

std::optional<std::string> decipheredNumber(const std::optional<std::string>& cardNum) {
    // A missing or empty value returns nothing before the cipher is reached; the key is read from
    // the configuration entry "desKey".
    if (!cardNum || cardNum->empty()) return std::nullopt;
    return cipher::decryptUseDES(*cardNum, platform::Services::current().config().string("desKey"));
}

std::string maskedNumber(const std::optional<std::string>& cardType, const std::optional<std::string>& number) {
    const std::size_t length = number ? utf16::length(*number) : 0;
    // Card type "2" shows the last four units; a number shorter than four shows "****".
    if (cardType == "2") return std::string("储蓄卡    尾号 ") + (length >= 4 ? lastUnits(*number, 4) : kHiddenNumber);
    if (cardType != "3") return "";
    if (!number || number->empty()) return kHiddenNumber;
    const auto firstAt = number->find('@');
    if (firstAt == std::string::npos) {
        // A mobile number needs at least 7 units: "13800000002" becomes "138" + "***" + "0002".
        if (length < 7) return kHiddenNumber;
        return utf16::prefix(*number, 3) + "***" + lastUnits(*number, 4);
    }
    const std::string local = number->substr(0, firstAt);
    const std::string domain = number->substr(number->rfind('@') + 1);
    if (utf16::length(local) > 3) return utf16::prefix(local, 3) + "***@" + domain;
    return local + "@" + domain;
}

std::string accountNumberText(const PresentHistoryAccountModel& account) {
    return maskedNumber(account.cardType, decipheredNumber(account.cardNum));
}

// ---- The accounts list ----

std::vector<AddRow> addRows(const std::optional<std::string>& isDisplayAlipay) {
    std::vector<AddRow> rows{{"添加银行卡", "myWallet_icon_bankCard"}};
    if (isDisplayAlipay == "1") rows.push_back({"添加支付宝", "myWallet_icon_zhifubao"});
    return rows;
}

// ---- The amount ----

AmountCheck checkAmount(const std::string& text) {
    // Accepts an optional sign and digits with up to two decimals, or a bare ".5" form; "12.345"
    // is refused here, while "-5" passes and is then refused by the fen check.
    static const std::regex decimal(R"(^[+-]?(\d+(\.\d{1,2})?|\.\d{1,2})$)");
    const std::string money = textRules::getStringByTrimming(text);
    // The trimmed text is returned even on refusal.
    if (!std::regex_match(money, decimal)) return {"请输入正确的提现金额", money};
    if (money::fen(money) <= 0) return {"提现金额不能为零或负数", money};
    return {std::nullopt, money};
}

Prompt balancePrompt(const UserMoneyModel& balance) {
    // availableMoney is used when present; otherwise userMoney is used.
    const std::string amount = walletrules::balanceText(balance.availableMoney ? balance.availableMoney
                                                                               : balance.userMoney);
    const std::string before = "可提现金额：";
    // When the balance cannot be read, no "元" is added after its placeholder text.
    const std::string unit = amount == money::kUnreadable ? "" : "元";
    // amountStart is the UTF-16 length of "可提现金额：", which is 6, so the styled range begins right
    // after the colon.
    return {before + amount + unit + "，最低提现金额100元。", utf16::length(before), utf16::length(amount)};
}

// ---- The binding forms ----

std::optional<BankModel> bankNamed(const std::vector<BankModel>& banks, const std::string& name) {
    const auto bank = std::ranges::find_if(banks, [&](const BankModel& each) { return each.name == name; });
    if (bank == banks.end()) return std::nullopt;
    return *bank;
}

std::optional<std::string> alipayCheck(const std::string& account, const std::string& idCard,
                                       const std::optional<std::string>& usersIdCard) {
    std::optional<std::string> message;
    if (account.find('@') != std::string::npos) {
        if (!textRules::validateEmail(account)) message = "请输入正确的邮箱号码";
    } else if (!textRules::validateMobile(account)) {
        message = "请输入正确格式的账号";
    }
    // Runs last and overwrites any account message. An empty idCard always fails, even when the
    // user has no identity card number on record.
    if (idCard != usersIdCard.value_or("") || idCard.empty()) message = "请输入正确的身份证号";
    return message;
}

// ---- The records ----

RecordRow recordRow(const TKitingModel& record) {
    RecordRow row;
    row.date = walletrules::billDateText(record.adminTime);
    // Yuan are converted to rounded fen before formatting, so 100.5 becomes 10050 fen and shows
    // with a leading minus.
    if (record.money) row.amount = "-" + money::yuanText(std::llround(*record.money * 100));
    // Without a state, the row keeps an empty state and the Plain colour.
    if (!record.applyState || record.applyState->empty()) return row;
    switch (mapping::leadingInteger(*record.applyState)) {
    case 0:
        row.state = "提现处理中";
        row.colour = RecordRow::Colour::Blue;
        break;
    case 1:
        row.state = "提现成功";
        row.colour = RecordRow::Colour::Blue;
        break;
    case 2:
        row.state = "提现失败";
        row.colour = RecordRow::Colour::Orange;
        break;
    // Any other code leaves the state empty and the colour Plain.
    default: break;
    }
    return row;
}

}  // namespace mulan::withdrawrules
