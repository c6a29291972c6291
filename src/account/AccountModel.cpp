/*
 * Reads and writes login accounts in the public database's account table, and keeps the passwords
 * in the secret store instead. Writes run the SQL first and touch the secret store only when the
 * statement succeeded, so a failed statement leaves the stored passwords as they were. Reads turn
 * the rows into records through accountsOf, which adds each phone's password back.
 */
#include "account/AccountModel.h"

#include <cstdio>

#include "Services/Database/LocalDatabases.h"
#include "platform/Services.h"
#include "platform/secrets/SecretStore.h"

namespace mulan {

MULAN_RECORD(AccountModel, MULAN_FIELD(phone), MULAN_FIELD(password), MULAN_FIELD(userName), MULAN_FIELD(headPic),
             MULAN_FIELD(isRemember), MULAN_FIELD(nowTime))

namespace {

platform::SecretStore& secrets() { return platform::SecretStore::standard(); }

// The rows as records, each with its phone's password from the secret store.
std::vector<AccountModel> accountsOf(const std::vector<SqlRow>& rows) {
    std::vector<AccountModel> accounts;
    for (const auto& row : rows) {
        auto account = AccountModel::fromJson(row.toJson());
        // Rows the mapping cannot read are skipped rather than failing the whole read.
        if (!account) continue;
        account->password = account->phone ? secrets().get(AccountModel::secretName(*account->phone)) : std::nullopt;
        accounts.push_back(std::move(*account));
    }
    return accounts;
}

// A LIKE pattern that matches texts containing `text`, with "\" as the escape character.
std::string containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        // Escapes the wildcards and the escape character itself. For example, "1_3" becomes
        // "%1\_3%", which matches only a literal underscore.
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// Keeps the password of a written row (or forgets it when the model has none).
void storePassword(const AccountModel& model) {
    if (model.phone) secrets().setOptional(AccountModel::secretName(*model.phone), model.password);
}

}  // namespace

std::string AccountModel::secretName(const std::string& phone) { return "account.password." + phone; }

std::string AccountModel::currentTime() {
    char text[64];
    // A clock reading of 1.5 seconds gives "1500.000000".
    std::snprintf(text, sizeof text, "%f", platform::Services::current().clock().now() * 1000.0);
    return text;
}

bool AccountModel::save() const {
    auto db = LocalDatabases::openPublic();
    // The password column always gets an empty text, and userName and isRemember are left out of
    // the insert.
    if (!db || !db->executeUpdate("INSERT INTO account (phone,password,headPic,nowTime) VALUES (?, ?, ?,?)",
                                  {phone, std::string(), headPic, currentTime()})) {
        return false;
    }
    storePassword(*this);
    return true;
}

bool AccountModel::updateAccount(const AccountModel& model, const std::string& wherePhone) {
    auto db = LocalDatabases::openPublic();
    if (!db || !db->executeUpdate(
                   "UPDATE account set phone = ?,password = ?,headPic = ?,nowTime = ? where phone = ?",
                   {model.phone, std::string(), model.headPic, currentTime(), wherePhone})) {
        return false;
    }
    // When the phone changes, the old phone's password is removed before the new one is stored. A
    // model without a phone also counts as changed, so the old password is removed and none is
    // stored.
    if (model.phone != wherePhone) secrets().remove(secretName(wherePhone));
    storePassword(model);
    return true;
}

bool AccountModel::deleteAccountWithPhone(const std::string& phone) {
    auto db = LocalDatabases::openPublic();
    if (!db || !db->executeUpdate("DELETE FROM account WHERE phone = ?", {phone})) return false;
    secrets().remove(secretName(phone));
    return true;
}

bool AccountModel::deleteAll() {
    auto db = LocalDatabases::openPublic();
    if (!db) return false;
    // The phones are read before the delete, because afterwards no row is left to name the
    // passwords to remove. If the delete fails, every password stays.
    const auto rows = db->executeQuery("SELECT phone FROM account");
    if (!db->executeUpdate("DELETE FROM account")) return false;
    for (const auto& row : rows) {
        if (auto phone = row.text("phone")) secrets().remove(secretName(*phone));
    }
    return true;
}

std::vector<AccountModel> AccountModel::getAccount() {
    auto db = LocalDatabases::openPublic();
    return db ? accountsOf(db->executeQuery("SELECT * FROM account ORDER by nowTime DESC"))
              : std::vector<AccountModel>{};
}

std::vector<AccountModel> AccountModel::searchAccountWithPhone(const std::string& phone) {
    auto db = LocalDatabases::openPublic();
    return db ? accountsOf(db->executeQuery("SELECT * FROM account WHERE phone LIKE ? ESCAPE '\\'",
                                            {containsPattern(phone)}))
              : std::vector<AccountModel>{};
}

}  // namespace mulan
