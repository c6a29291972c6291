/*
 * Holds the card-payment rules that need no screen. Most helpers are pure mappings over codes,
 * rows and texts. Three reach configuration through configured(): plainAccount reads the
 * decryption key, verifyDigest reads the verify constant, and amountQuestion goes through money
 * formatting. These need the platform services installed.
 */
#include "payment/BestPayRules.h"

#include <map>

#include "Utils/Cipher.h"
#include "Utils/Extensions.h"
#include "Utils/Money.h"
#include "platform/Services.h"

namespace mulan::bestpay {

namespace {

// This reads the current configuration on every call; nothing is cached.
std::string configured(const char* key) { return platform::Services::current().config().string(key); }

// The start of the last `count` characters of a UTF-8 text, or npos when it has fewer.
std::size_t lastCharacters(const std::string& text, std::size_t count) {
    std::size_t at = text.size();
    while (count > 0) {
        if (at == 0) return std::string::npos;
        --at;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        --count;
    }
    // A text of exactly `count` characters yields 0. A shorter one reaches 0 with characters still
    // owed and yields npos.
    return at;
}

}  // namespace

std::string cardTypeName(const std::optional<std::string>& code) {
    static const std::map<std::string, std::string> names{{"1", "借记卡"}, {"2", "信用卡"}, {"4", "存折"}, {"8", "公司账户"}};
    // An absent code behaves like an unknown one and gives the empty name.
    const auto found = code ? names.find(*code) : names.end();
    return found == names.end() ? std::string() : found->second;
}

std::string cardFlagFor(const std::string& typeName) {
    if (typeName == "存折") return "4";
    if (typeName == "公司账户") return "8";
    // 信用卡 and any unknown name both fall through to "1".
    return "1";
}

std::optional<std::string> plainAccount(const CardModel& card) {
    if (!card.bankAcct) return std::nullopt;
    // Whatever the decipher returns is passed on. Only the empty-text case is replaced here.
    auto plain = cipher::decryptUseDES(*card.bankAcct, configured("desKey"));
    // A cipher that opens to nothing names no account: paying with it or unbinding it would send "".
    if (plain && plain->empty()) return std::nullopt;
    return plain;
}

std::string maskedNumber(const std::optional<std::string>& plain) {
    // For example, "6222021234567890" shows as "**** **** **** 7890", while "123" or an absent
    // number shows as four groups of stars.
    const std::size_t start = plain ? lastCharacters(*plain, 4) : std::string::npos;
    return "**** **** **** " + (start == std::string::npos ? std::string("****") : plain->substr(start));
}

std::string verifyDigest(const std::string& orderId) {
    // The constant is appended after the order id before the first hash. The second hash is taken
    // over the first one's text.
    return cipher::md5(cipher::md5(orderId + configured("bestPayVerifyConstant")));
}

// Any nonzero payType gives "2", not only the renewal value.
std::string orderTypeFor(int payType) { return payType == 0 ? "1" : "2"; }

std::string amountQuestion(const std::optional<OrderPayInfoModel>& order, const std::optional<ReletOrderModel>& renewal) {
    // A present renewal always wins, even when its total is absent; the order's total is then not
    // consulted.
    const auto amount = renewal ? renewal->xTotalCost
                                : (order && order->totalMoney ? order->totalMoney->text : std::nullopt);
    return "您将支付订单金额:" + money::sentAmountText(amount, "", "元");
}

// The type row is chosen from a list but fetches no dictionary (0). It uses the fixed
// kSignableCardTypes list instead.
bool isChosenRow(int row) { return row == kTypeRow || row == kBankRow || row == kAreaRow || row == kCertTypeRow; }

int dictionaryOfRow(int row) {
    switch (row) {
    case kBankRow: return 2;
    case kAreaRow: return 1;
    case kCertTypeRow: return 3;
    default: return 0;
    }
}

int lengthLimitOfRow(int row) {
    switch (row) {
    case kAccountRow: return 21;
    case kCertNoRow: return 18;
    case kPhoneRow: return 11;
    default: return 0;
    }
}

// The returned index selects the kSignRows placeholder that serves as the tip for the missing
// entry.
std::optional<int> firstEmptyRow(const std::array<std::string, 9>& texts) {
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        if (Extensions::isEmpty(texts[static_cast<std::size_t>(row)])) return row;
    }
    return std::nullopt;
}

void applyDictionary(SignCodes& codes, const std::vector<BankModel>& records, const std::string& bankName,
                     const std::string& area, const std::string& certificateType) {
    for (const auto& record : records) {
        const std::string name = record.name.value_or("");
        const std::string code = record.code.value_or("");
        // Nameless records are skipped, so an empty form text cannot match them. One record can
        // set several codes when its name equals more than one of the texts.
        if (name.empty()) continue;
        if (name == bankName) codes.bankCode = code;
        if (name == area) codes.bankArea = code;
        if (name == certificateType) codes.certCode = code;
    }
}

}  // namespace mulan::bestpay
