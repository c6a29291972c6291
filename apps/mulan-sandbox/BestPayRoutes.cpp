/*
 * Serves the card-payment operations over bank accounts signed to users. At registration the desk
 * is seeded from bestpay.json: its dictionaries of areas, banks and certificate types, and its
 * pre-signed accounts, whose owners are named by phone. The desk is then handed to the sandbox
 * state under "bestPay". Only the account list and the next id are serialized, while the
 * dictionaries and the DES key and IV come from the file and the settings at each start. A single
 * shared BestPayCounter answers all six routes. Only the dictionary lookup is public. Paying first
 * checks a double MD5 verify value, then passes the order to the AccountPayment it was given.
 */
#include "mulan-sandbox/BestPayRoutes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

namespace {

using json = nlohmann::json;

// Sent by unbind and payOrder when the account is missing or belongs to another user.
constexpr const char* kBestPayNotSigned = "该银行账户未签约";

// number is the bank account number exactly as the client sends it in "bankAcct", and find matches
// on it.
struct SignedAccount {
    std::string id, userId, number, accName, bankInfo, bankCode, bankArea, cardFlag, certCode, certNo, phone, address,
        createTime;
};

// Keys missing from the stored state fall back to the struct's defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SignedAccount, id, userId, number, accName, bankInfo, bankCode,
                                                bankArea, cardFlag, certCode, certNo, phone, address, createTime)

// The signed accounts (kept in the sandbox's state) and the dictionaries.
struct BestPayDesk : KeptStore<BestPayDesk> {
    std::vector<SignedAccount> accounts;
    json dictionaries = json::object();
    // The first account signed here gets id "62002", the next "62003". Seeded accounts keep the
    // ids written in the file.
    long long nextId = 62002;
    // The DES key and IV, each cut to its first 8 characters during registration.
    std::string key, iv;

    // Returns the first account with this number. The pointer refers into the vector, so any
    // push_back or erase on accounts invalidates it.
    SignedAccount* find(const std::string& number) {
        auto it = std::ranges::find(accounts, number, &SignedAccount::number);
        return it == accounts.end() ? nullptr : &*it;
    }
    // The dictionary entry of kind `kind` with this code, or null.
    const json* entry(const char* kind, const std::string& code) const {
        const auto list = dictionaries.find(kind);
        if (list == dictionaries.end() || !list->is_array()) return nullptr;
        for (const auto& item : *list) {
            // An empty code never matches, even when an item has no "code" at all.
            if (!code.empty() && item.value("code", "") == code) return &item;
        }
        return nullptr;
    }
    std::string enciphered(const std::string& number) const {
        // Encrypts the number with DES-CBC using the desk's key and IV and encodes it as base64. A
        // failed encryption yields the empty text.
        const auto cipher = platform::crypto::desCbcEncrypt(number, key, iv);
        return cipher ? platform::crypto::base64Encode(*cipher) : std::string();
    }
    json record(const SignedAccount& account) const {
        // The bank comes from dictionary "2", the kind that sign checks bankCode against. An
        // unknown bank leaves bankId and both image paths empty.
        const json* bank = entry("2", account.bankCode);
        return {{"id", account.id},
                {"userId", account.userId},
                {"accName", account.accName},
                {"userName", account.accName},
                {"bankAcct", enciphered(account.number)},
                {"bankInfo", account.bankInfo},
                {"bankName", account.bankInfo},
                {"bankId", bank ? bank->value("id", "") : ""},
                {"cardFlag", account.cardFlag},
                {"certificateType", account.certCode},
                {"certificateNum", account.certNo},
                {"phone", account.phone},
                {"createTime", account.createTime},
                {"iconPath", bank ? bank->value("iconPath", "") : ""},
                {"backgroundPath", bank ? bank->value("backgroundPath", "") : ""}};
    }
};
// dictionaries, key and iv are deliberately left out, so the kept state holds only accounts and
// nextId.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BestPayDesk, accounts, nextId)

void seedBestPay(BestPayDesk& desk, const Accounts& accounts, const std::filesystem::path& file) {
    const json data = catalogueObject(file);
    desk.dictionaries = data.value("dictionaries", json::object());
    // An owner phone with no user behind it, or an empty "bankAcct", skips that entry with a
    // warning instead of stopping the load.
    for (const auto& seed : data.value("accounts", json::array())) {
        SignedAccount account{catalogueText(seed, "id"),          "",
                              catalogueText(seed, "bankAcct"),    catalogueText(seed, "accName"),
                              catalogueText(seed, "bankInfo"),    catalogueText(seed, "bankCode"),
                              catalogueText(seed, "bankArea"),    catalogueText(seed, "cardFlag"),
                              catalogueText(seed, "certCode"),    catalogueText(seed, "certNo"),
                              catalogueText(seed, "contactPhone"), catalogueText(seed, "contactAddr"),
                              catalogueText(seed, "createTime")};
        account.userId = accounts.userIdForPhone(catalogueText(seed, "owner")).value_or("");
        if (account.userId.empty() || account.number.empty()) {
            platform::log::warn("sandbox: bestpay.json has an account it cannot read: " + account.id);
            continue;
        }
        desk.accounts.push_back(std::move(account));
    }
}

// A kBadParameter failure whose message starts with the offending field name.
json bestPayMissing(const std::string& field) { return envelope::failure(envelope::kBadParameter, field + "不正确"); }

// The card payment's routes: each a named handler of one operation over the signed accounts.
struct BestPayCounter {
    // Counter methods are const but still change the desk, since the shared pointer points to a
    // non-const BestPayDesk.
    std::shared_ptr<BestPayDesk> desk;
    Accounts& accounts;
    AccountPayment pay;
    std::string verifyConstant;

    json cardList(const ApiCall&, const std::string& userId) const {
        const auto writeBack = desk->changing();
        json list = json::array();
        for (const auto& account : desk->accounts) {
            if (account.userId == userId) list.push_back(desk->record(account));
        }
        return envelope::success({{"listCard", std::move(list)}});
    }

    json dictionary(const ApiCall& call) const {
        const auto writeBack = desk->changing();
        const std::string kind = call.param("dicType");
        if (!desk->dictionaries.contains(kind)) return bestPayMissing("dicType");
        json list = json::array();
        // Each dictionary item is cut down to id, name and code, so image paths are never sent
        // from here.
        for (const auto& item : desk->dictionaries[kind]) {
            list.push_back({{"id", item.value("id", "")}, {"name", item.value("name", "")}, {"code", item.value("code", "")}});
        }
        return envelope::success({{"bestPayDic", std::move(list)}});
    }

    json isAccountBound(const ApiCall& call, const std::string& userId) const {
        const auto writeBack = desk->changing();
        const SignedAccount* account = desk->find(call.param("bankAcct"));
        if (!account) return envelope::success({}, "该银行账号可以绑定");
        json refusal = envelope::failure(code::kAccountBound, "该银行账号已绑定");
        // "1" means the caller already owns this account, and "2" means another user holds it.
        refusal["isBankAcctBind"] = account->userId == userId ? "1" : "2";
        return refusal;
    }

    json sign(const ApiCall& call, const std::string& userId) const {
        for (const char* field : {"bankAcct", "accName", "bankInfo", "bankArea", "bankCode", "cardFlag", "certCode",
                                  "certNo", "contactPhone", "contactAddr"}) {
            if (call.param(field).empty()) return bestPayMissing(field);
        }
        // The account name must equal the user's "userName" exactly. A user with no userName
        // cannot sign any account, since the name itself must be non-empty.
        if (call.param("accName") != accounts.userRecord(userId).value("userName", "")) {
            return envelope::failure(code::kNotOwnAccount, "只能绑定本人的账户");
        }
        const std::string flag = call.param("cardFlag");
        // The flag is checked before the desk is touched. Dictionary codes are then checked by
        // kind: "1" for area, "2" for bank, "3" for certificate.
        if (flag != "1" && flag != "4" && flag != "8") return bestPayMissing("cardFlag");
        const auto writeBack = desk->changing();
        if (!desk->entry("1", call.param("bankArea"))) return bestPayMissing("bankArea");
        if (!desk->entry("2", call.param("bankCode"))) return bestPayMissing("bankCode");
        if (!desk->entry("3", call.param("certCode"))) return bestPayMissing("certCode");
        if (const SignedAccount* bound = desk->find(call.param("bankAcct"))) {
            json refusal = envelope::failure(code::kAccountBound, "该银行账号已绑定");
            refusal["isBankAcctBind"] = bound->userId == userId ? "1" : "2";
            return refusal;
        }
        // A newly signed account gets the next id and an empty createTime, and contactPhone and
        // contactAddr fill its phone and address.
        desk->accounts.push_back({std::to_string(desk->nextId++), userId, call.param("bankAcct"),
                                  call.param("accName"), call.param("bankInfo"), call.param("bankCode"),
                                  call.param("bankArea"), flag, call.param("certCode"), call.param("certNo"),
                                  call.param("contactPhone"), call.param("contactAddr"), ""});
        return envelope::success({}, "签约成功");
    }

    json unbind(const ApiCall& call, const std::string& userId) const {
        const auto writeBack = desk->changing();
        const SignedAccount* account = desk->find(call.param("bankAcct"));
        if (!account || account->userId != userId) return envelope::failure(code::kCardNotSigned, kBestPayNotSigned);
        // Removes every entry with this number, not only the one find returned.
        std::erase_if(desk->accounts, [&](const SignedAccount& a) { return a.number == call.param("bankAcct"); });
        return envelope::success({}, "解绑成功");
    }

    json payOrder(const ApiCall& call, const std::string& userId) const {
        const std::string orderId = call.param("orderId");
        // verify is MD5 applied twice to orderId followed by the constant, both rounds in
        // hexadecimal. An empty constant refuses every payment.
        const std::string expected = platform::crypto::md5Hex(platform::crypto::md5Hex(orderId + verifyConstant));
        if (verifyConstant.empty() || call.param("verify") != expected) {
            return envelope::failure(code::kVerifyFailed, "校验失败");
        }
        {
            const auto writeBack = desk->changing();
            const SignedAccount* account = desk->find(call.param("bankAcct"));
            if (!account || account->userId != userId) {
                return envelope::failure(code::kCardNotSigned, kBestPayNotSigned);
            }
        }
        return pay(userId, orderId, call.param("orderType"), call.now);
    }
};

}  // namespace

void registerBestPayRoutes(Api& api, Accounts& accounts, AccountPayment pay, const RouteSettings& settings) {
    auto desk = std::make_shared<BestPayDesk>();
    // substr(0, 8) keeps DES's eight-byte key and IV. Shorter settings are passed on as they are.
    desk->key = settings.desKey.substr(0, 8);
    desk->iv = settings.desIv.substr(0, 8);
    seedBestPay(*desk, accounts, settings.dataDir / "bestpay.json");
    // The desk is seeded before it is handed to the state under "bestPay", and the counter takes
    // ownership of it only after that.
    desk->keepIn(*settings.state, "bestPay");
    const auto counter = std::make_shared<const BestPayCounter>(
        BestPayCounter{std::move(desk), accounts, std::move(pay), settings.bestPayVerifyConstant});

    using enum Api::Access;
    api.handle({
        {clientPath("NWPay", "getBestpayCardList"), forUser(counter, &BestPayCounter::cardList)},
        {clientPath("NWPay", "bestPayCardInfo:"), handlerOf(counter, &BestPayCounter::dictionary), Public},
        {clientPath("NWPay", "isBankAcctBindWithBankAcct:"), forUser(counter, &BestPayCounter::isAccountBound)},
        {clientPath("NWPay", "signBestpayWithBankAcct:"), forUser(counter, &BestPayCounter::sign)},
        {clientPath("NWPay", "unBindBestPayRequestWithCardId:"), forUser(counter, &BestPayCounter::unbind)},
        {clientPath("NWPay", "bestPayWithOrderId:"), forUser(counter, &BestPayCounter::payOrder)},
    });
}

}  // namespace mulan::sandbox
