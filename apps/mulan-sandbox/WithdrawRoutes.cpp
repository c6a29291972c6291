/*
 * Serves cash withdrawal through one WithdrawDesk, which registerWithdrawRoutes builds and shares
 * among all six handlers. The desk is seeded from withdrawals.json: owners are given as phone
 * numbers and are resolved to user ids through Accounts. The desk is then tied by keepIn to the
 * sandbox state's "withdrawals" entry. The kept fields are the accounts, the applications and the
 * two counters; the bank list always comes from the catalogue. Most methods hold the guard from
 * changing() while they touch the lists. apply checks the account, then the amount, then the
 * balance, and only then debits the WalletBook wallet and adds a bill.
 */
#include "mulan-sandbox/WithdrawRoutes.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WalletBook.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// 10000 fen is 100 yuan, the floor named in the refusal text.
constexpr std::int64_t kLeastWithdrawalFen = 10000;

json notYourAccount() { return envelope::failure(envelope::kBadParameter, "账户不存在"); }
json badAccountNumber() { return envelope::failure(code::kBadAccountNumber, "账号格式不正确"); }

// Values are kept as the API's strings. isDefault is "1" or "0", and bind accepts cardType "2"
// (bank card) or "3" (payment account).
struct WithdrawAccount {
    std::string id, userId, bankName, number, cardType, isDefault, iconPath;
};
// With defaults, a stored entry that lacks a key reads back as an empty string instead of failing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WithdrawAccount, id, userId, bankName, number, cardType, isDefault,
                                                iconPath)

struct Application {
    std::string userId;
    double at = 0;
    std::int64_t fen = 0;
    std::string state;
    // This is a rising number given to each application, so applications with the same `at` still
    // sort newest-first by creation order.
    long serial = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Application, userId, at, fen, state, serial)

// The withdrawal desk: accounts, banks and applications, the accounts and applications kept in the sandbox's state;
// wallets and bills are the book's.
class WithdrawDesk : public KeptStore<WithdrawDesk> {
public:
    // New account ids continue past the highest numeric catalogue id, but never from below 61001.
    // For example, ids "61003" and "60500" give 61004, and an empty catalogue gives 61001;
    // non-numeric ids count as 0.
    WithdrawDesk(Accounts& accounts, std::shared_ptr<WalletBook> book, const json& catalogue, double start,
                 std::string desKey, std::string desIv)
        : accounts_(accounts), book_(std::move(book)), desKey_(std::move(desKey)), desIv_(std::move(desIv)) {
        long long highest = 61000;
        for (const auto& entry : catalogue.value("accounts", json::array())) {
            WithdrawAccount account{catalogueText(entry, "id"),
                                    accounts.userIdForPhone(catalogueText(entry, "owner")).value_or(""),
                                    catalogueText(entry, "bankName"),
                                    catalogueText(entry, "cardNum"),
                                    catalogueText(entry, "cardType"),
                                    catalogueText(entry, "isDefault"),
                                    catalogueText(entry, "iconPath")};
            // An entry without an id, or whose owner phone matches no user, is logged and skipped.
            if (account.id.empty() || account.userId.empty()) {
                platform::log::warn("sandbox: withdrawals.json has an account it cannot read: " + account.id);
                continue;
            }
            highest = std::max(highest, wholeNumber(account.id).value_or(0));
            accounts_list_.push_back(std::move(account));
        }
        nextAccountId_ = highest + 1;
        banks_ = catalogue.value("banks", json::array());
        for (const auto& entry : catalogue.value("records", json::array())) {
            const auto userId = accounts.userIdForPhone(catalogueText(entry, "owner"));
            const auto at = walletTime(catalogueText(entry, "adminTime"), start);
            // A record whose owner or adminTime cannot be resolved is skipped. Kept records take
            // serials in catalogue order.
            if (!userId || !at) {
                platform::log::warn("sandbox: withdrawals.json has a record it cannot read");
                continue;
            }
            applications_.push_back({*userId, *at, catalogueFen(catalogueText(entry, "money")),
                                     catalogueText(entry, "applyState"), ++serial_});
        }
    }

    json accountList(const std::string& userId) {
        const auto writeBack = changing();
        json list = json::array();
        bool anyDefault = false;
        for (const auto& account : accounts_list_) {
            if (account.userId != userId) continue;
            anyDefault = anyDefault || account.isDefault == "1";
            list.push_back(record(account));
        }
        // presentState is "3" when any of the user's accounts is the default, otherwise "1".
        return envelope::success({{"list", list}, {"presentState", anyDefault ? "3" : "1"}, {"isDisplayAlipay", "1"}});
    }

    json unbind(const std::string& userId, const std::string& accountId) {
        const auto writeBack = changing();
        // Matching on both id and owner means another user's account id removes nothing and gets
        // the "account does not exist" failure.
        const auto removed = std::erase_if(accounts_list_, [&](const WithdrawAccount& account) {
            return account.id == accountId && account.userId == userId;
        });
        return removed == 0 ? notYourAccount() : envelope::success(json::object(), "删除成功");
    }

    json banks() const { return envelope::success({{"bankList", banks_}}); }

    json bind(const std::string& userId, const ApiCall& call) {
        // The name sent must equal the registered userName. A user with no registered name can
        // bind nothing.
        const std::string userName = catalogueText(accounts_.userRecord(userId), "userName");
        if (userName.empty() || call.param("userName") != userName) {
            return envelope::failure(code::kNotOwnAccount, "只能绑定本人的账户");
        }
        WithdrawAccount account{"", userId, call.param("bankName"), call.param("cardNum"), call.param("cardType"),
                                call.param("isDefault") == "1" ? "1" : "0", ""};
        // For a bank card, bankId and bankName must name the same catalogue bank, the number must
        // be 16 to 19 digits, and city and branch must be given. The icon comes from the bank's
        // code in lower case, so code "XY" gives "/upload/bank/xy.png".
        if (account.cardType == "2") {
            static const std::regex cardDigits(R"(^\d{16,19}$)");
            const auto bank = std::ranges::find_if(banks_, [&](const json& each) {
                return catalogueText(each, "id") == call.param("bankId") && catalogueText(each, "name") == account.bankName;
            });
            if (bank == banks_.end() || !std::regex_match(account.number, cardDigits) || call.param("city").empty() ||
                call.param("accountBranch").empty()) {
                return badAccountNumber();
            }
            account.iconPath = "/upload/bank/" + lowerCode(catalogueText(*bank, "code")) + ".png";
        } else if (account.cardType == "3") {
            static const std::regex email(R"(^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}$)");
            // A payment account must be a mobile number or an email address. Its bankName is set
            // to the payment service's name whatever the caller sent.
            if (!isMobile(account.number) && !std::regex_match(account.number, email)) return badAccountNumber();
            account.bankName = "支付宝";
            account.iconPath = "/upload/bank/alipay.png";
        } else {
            return badAccountNumber();
        }
        // The guard is taken only after every check, so a refused bind changes nothing.
        const auto writeBack = changing();
        account.id = std::to_string(nextAccountId_++);
        // Clearing first makes the new account the user's only default.
        if (account.isDefault == "1") clearDefault(userId);
        accounts_list_.push_back(account);
        return envelope::success({{"list", json::array({record(account)})}}, "绑定成功");
    }

    json apply(const std::string& userId, const ApiCall& call) {
        // The amount is digits with up to two decimals. Malformed input such as "1e3" or "100.123"
        // gets the same minimum-amount refusal as "99.99".
        static const std::regex amount(R"(^\d+(\.\d{1,2})?$)");
        const auto writeBack = changing();
        auto account = std::ranges::find_if(accounts_list_, [&](const WithdrawAccount& each) {
            return each.id == call.param("id") && each.userId == userId;
        });
        if (account == accounts_list_.end()) return notYourAccount();
        const std::string money = call.param("money");
        if (!std::regex_match(money, amount) || catalogueFen(money) < kLeastWithdrawalFen) {
            return envelope::failure(code::kBelowWithdrawalMinimum, "提现金额不能低于100元");
        }
        const std::int64_t fen = catalogueFen(money);
        Wallet wallet = book_->wallet(userId);
        // The debit, the bill and the new application (state "0") all follow only when the amount
        // fits the spendable balance.
        if (fen > wallet.spendable) return envelope::failure(code::kWithdrawalOverBalance, "可提现金额不足");
        wallet.spendable -= fen;
        book_->setWallet(userId, wallet);
        book_->addBill(userId, "提现", fen, 1, call.now);
        applications_.push_back({userId, call.now, fen, "0", ++serial_});
        // Withdrawing with isDefault "1" also makes this account the user's sole default.
        if (call.param("isDefault") == "1") {
            clearDefault(userId);
            account->isDefault = "1";
        }
        return envelope::success(json::object(), "提现申请已提交");
    }

    json applications(const std::string& userId, const Page& page) {
        std::vector<Application> mine;
        {
            const auto writeBack = changing();
            std::ranges::copy_if(applications_, std::back_inserter(mine),
                                 [&](const Application& each) { return each.userId == userId; });
        }
        // Newest first by `at`; equal times fall back to the higher serial.
        std::ranges::sort(mine, [](const Application& a, const Application& b) {
            return a.at != b.at ? a.at > b.at : a.serial > b.serial;
        });
        json list = json::array();
        // page.first() is an index into the sorted list. For example, first 10 and size 10 over 15
        // applications yields indices 10 to 14.
        for (std::size_t at = page.first(); at < page.first() + page.size && at < mine.size(); ++at) {
            const auto& each = mine[at];
            list.push_back({{"adminTime", walletTimeText(each.at)},
                            {"applyState", each.state},
                            {"money", static_cast<double>(each.fen) / 100.0}});
        }
        return envelope::success({{"listTKitingApply", list}});
    }

private:
    json record(const WithdrawAccount& account) const {
        // The number leaves only as DES-CBC ciphertext in base64. When encryption gives nothing,
        // cardNum is sent empty.
        const auto cipher = platform::crypto::desCbcEncrypt(account.number, desKey_, desIv_);
        return {{"id", account.id},
                {"bankName", account.bankName},
                {"cardNum", cipher ? platform::crypto::base64Encode(*cipher) : ""},
                {"cardType", account.cardType},
                {"isDefault", account.isDefault},
                {"iconPath", account.iconPath}};
    }

    void clearDefault(const std::string& userId) {
        for (auto& account : accounts_list_) {
            if (account.userId == userId) account.isDefault = "0";
        }
    }

    static std::string lowerCode(std::string code) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        std::ranges::transform(code, code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return code;
    }

    Accounts& accounts_;
    std::shared_ptr<WalletBook> book_;
    std::string desKey_, desIv_;
    std::vector<WithdrawAccount> accounts_list_;
    json banks_;
    std::vector<Application> applications_;
    long nextAccountId_ = 0;
    long serial_ = 0;

public:
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(WithdrawDesk, accounts_list_, applications_, nextAccountId_, serial_)
};

}  // namespace

void registerWithdrawRoutes(Api& api, Accounts& accounts, const std::shared_ptr<WalletBook>& book,
                            const RouteSettings& settings) {
    // DES takes an 8-byte key and an 8-byte initial value.
    if (settings.desKey.size() != 8 || settings.desIv.size() != 8) {
        platform::log::warn("sandbox: \"desKey\" and \"desIv\" of the configuration are not 8 characters each; "
                            "account numbers go out empty");
    }
    auto desk = std::make_shared<WithdrawDesk>(accounts, book,
                                               catalogueObject(settings.dataDir / "withdrawals.json"), api.now(),
                                               settings.desKey, settings.desIv);
    desk->keepIn(*settings.state, "withdrawals");
    api.handle(clientPath("NWBankCard", "getPresentHistoryAccountRequestListWithUserId:"),
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   // A userId parameter that differs from the session's user is refused as an
                   // unknown account.
                   if (call.param("userId") != userId) return notYourAccount();
                   return desk->accountList(userId);
               }));
    api.handle(clientPath("NWBankCard", "unBindCreditCardRequestWithUserId:"),
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->unbind(userId, call.param("id"));
               }));
    api.handle(clientPath("NWBankCard", "getBankListRequestBankList"),
               forUser([desk](const ApiCall&, const std::string&) { return desk->banks(); }));
    api.handle(clientPath("NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNum:userName:city:accountBranch:isDefault:cardType:"),
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->bind(userId, call);
               }));
    api.handle(clientPath("NWPersonCenter", "listTKitingApplyRequestForDrawCashWithCashMoney:"),
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->apply(userId, call);
               }));
    api.handle(clientPath("NWPersonCenter", "listTKitingApplyRequestForApplyList:"),
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->applications(userId, *call.page(kRecordPage));
               }));
}

}  // namespace mulan::sandbox
