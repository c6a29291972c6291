#pragma once

// What the withdrawal screens decide, without a screen: how an account number is shown, the rows of the accounts
// list, which amounts may be sent, the prompt of the withdrawable balance, the checks of the two binding forms and
// the rows of the withdrawal records.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/PaymentModels.h"
#include "Services/Models/UserModels.h"

namespace mulan::withdrawrules {

// ---- Account numbers ----

// The deciphered number of an account (the key and initial value come from the configuration); nothing when it
// does not decipher. The number is kept in memory only.
std::optional<std::string> decipheredNumber(const std::optional<std::string>& cardNum);
// The number as shown: a card "储蓄卡    尾号 6789"; a mobile "138***0002"; an e-mail "abc***@example.com" (a local
// part of three or fewer characters shown whole, "abc@example.com"). A number that is missing or too short for
// its mask shows "****" in its place; another `cardType` shows nothing beside the name.
std::string maskedNumber(const std::optional<std::string>& cardType, const std::optional<std::string>& number);
// Both steps for an account record.
std::string accountNumberText(const PresentHistoryAccountModel& account);

// ---- The accounts list ----

struct AddRow {
    std::string title;
    std::string cardIcon;
    bool operator==(const AddRow&) const = default;
};
// "添加银行卡", and "添加支付宝" only when payment accounts may be added ("1").
std::vector<AddRow> addRows(const std::optional<std::string>& isDisplayAlipay);

// ---- The amount ----

struct AmountCheck {
    std::optional<std::string> tip;  // the refusal, or nothing when the amount may be sent
    std::string money;               // the trimmed text that is sent
};
// Only a decimal above 0 with at most two places passes.
AmountCheck checkAmount(const std::string& text);
// "可提现金额：%@元，最低提现金额100元。" and where the amount lies in it (UTF-16 units). The amount is the part of
// the balance that can be taken ("availableMoney", which the server also holds a withdrawal to), not the whole
// balance with its frozen part; an answer without it shows "userMoney".
struct Prompt {
    std::string text;
    std::size_t amountStart = 0, amountLength = 0;
};
// What "确认提现" says while the withdrawable balance cannot be read; nothing is applied for.
inline constexpr const char* kUnreadableBalanceTip = "可提现金额无法读取，暂时无法提现";
Prompt balancePrompt(const UserMoneyModel& balance);

// ---- The binding forms ----

inline constexpr std::size_t kCardNumberLimit = 21;
// The first bank of that name, if any.
std::optional<BankModel> bankNamed(const std::vector<BankModel>& banks, const std::string& name);
// The payment form's checks in order: the account (an e-mail with "@", else a mobile number), then the identity
// card number against the user's own, whose message wins. Nothing when both pass.
std::optional<std::string> alipayCheck(const std::string& account, const std::string& idCard,
                                       const std::optional<std::string>& usersIdCard);
inline constexpr const char* kNoRealName = "请先完成实名认证";

// ---- The records ----

struct RecordRow {
    std::string date;
    std::string amount;
    std::string state;
    enum class Colour { Plain, Blue, Orange } colour = Colour::Plain;  // Plain: the row's own text grey
};
RecordRow recordRow(const TKitingModel& record);

}  // namespace mulan::withdrawrules
