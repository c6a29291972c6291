#pragma once

// The rules of the card payment through the telecom wallet, without a screen: the account types, the account
// numbers as shown, the payment's digest and order type, the signing form's rows, its check and the codes its
// choices take from the dictionaries.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"

namespace mulan::bestpay {

// The name of an account type code ("1" 借记卡, "2" 信用卡, "4" 存折, "8" 公司账户); empty for an unknown code.
std::string cardTypeName(const std::optional<std::string>& code);
// The code the signing form sends for a chosen type name: "1" 借记卡, "4" 存折, "8" 公司账户; "1" for anything else.
std::string cardFlagFor(const std::string& typeName);
// The account types the signing form offers, in order.
inline constexpr std::array<const char*, 3> kSignableCardTypes{"借记卡", "存折", "公司账户"};

// A card's plain account number: its "bankAcct" deciphered with the configured key. Absent when it cannot be or
// when it deciphers to an empty text.
std::optional<std::string> plainAccount(const CardModel& card);
// The tip when a card's account number cannot be deciphered: nothing is sent for it.
inline constexpr const char* kUnreadableAccount = "该银行卡信息无法识别，请重新添加";
// The number as a card shows it: "**** **** **** " and the last four characters; "**** **** **** ****" for a
// number of fewer than four characters or none.
std::string maskedNumber(const std::optional<std::string>& plain);

// The payment's "verify": MD5 (lower-case hex) of the MD5 of the order id followed by the configured constant.
std::string verifyDigest(const std::string& orderId);
// The payment's "orderType": "1" for the rent of an order (payType 0), "2" for a renewal.
std::string orderTypeFor(int payType);
// The question before paying: "您将支付订单金额:<amount>元", the renewal's total when one is given, else the
// order's total.
std::string amountQuestion(const std::optional<OrderPayInfoModel>& order, const std::optional<ReletOrderModel>& renewal);

// ---- The signing form ----

struct SignRow {
    const char* title;
    const char* placeholder;  // also the tip when the row is left empty
};
inline constexpr std::array<SignRow, 9> kSignRows{{{"姓名", "请填写姓名"},
                                                   {"账号类型", "请选择账号类型"},
                                                   {"银行账号", "请输入银行账号"},
                                                   {"开户行", "请选择开户行"},
                                                   {"归属地区", "请选择归属地区"},
                                                   {"证件类型", "请选择证件类型"},
                                                   {"证件号码", "请输入证件号码"},
                                                   {"联系电话", "请输入联系电话"},
                                                   {"联系地址", "请输入联系地址"}}};
enum SignRowIndex { kNameRow, kTypeRow, kAccountRow, kBankRow, kAreaRow, kCertTypeRow, kCertNoRow, kPhoneRow, kAddressRow };
// The rows chosen from a list (not typed into) and the dictionary each fetches ("dicType"; 0: the fixed types).
bool isChosenRow(int row);
int dictionaryOfRow(int row);
// The length limits of the typed rows (0: none).
int lengthLimitOfRow(int row);

// The first row whose text is empty (absent, blanks, "(null)", "<null>"), or nothing when all are filled.
std::optional<int> firstEmptyRow(const std::array<std::string, 9>& texts);

// The codes the dictionaries give the chosen names: every record whose name equals the bank's, the area's or the
// certificate type's text sets that code, the later of equal names winning; the others stay as they were.
struct SignCodes {
    std::string bankCode, bankArea, certCode;
    bool operator==(const SignCodes&) const = default;
};
void applyDictionary(SignCodes& codes, const std::vector<BankModel>& records, const std::string& bankName,
                     const std::string& area, const std::string& certificateType);

}  // namespace mulan::bestpay
