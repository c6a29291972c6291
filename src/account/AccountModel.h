#pragma once

#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// An account of an earlier password login, kept in the table "account" of the public database and offered again on
// the login screen.
//
// The table keeps the phone, the head picture and the time of the last write; its password column is always written
// empty. The password itself lives in the secret store under a name made from the phone, and the operations below
// put it into (and take it out of) the records they read, so a record carries the phone's password while the
// database file never does. Every operation opens the public database for its statement and closes it afterwards;
// without a database the writes report false and the reads are empty.
struct AccountModel : mapping::Record<AccountModel> {
    mapping::Text phone;
    mapping::Text password;
    mapping::Text userName;    // never written by the client
    mapping::Text headPic;     // a path on the web host, or the name of a picture beginning with "default_head"
    mapping::Text isRemember;  // never written by the client
    mapping::Text nowTime;     // milliseconds since 1970 as "%f" text
    MULAN_FIELDS(AccountModel);

    // Inserts the row (its time: now) and stores the password.
    bool save() const;
    // Rewrites the row of `wherePhone` with the model's phone, password and head picture, its time now.
    static bool updateAccount(const AccountModel& model, const std::string& wherePhone);
    // Removes the phone's row and its password.
    static bool deleteAccountWithPhone(const std::string& phone);
    static bool deleteAll();
    // Every row, newest first.
    static std::vector<AccountModel> getAccount();
    // The rows whose phone contains `phone` as plain text (quotes and the wildcards "%" and "_" match themselves),
    // in the table's order.
    static std::vector<AccountModel> searchAccountWithPhone(const std::string& phone);

    // The time of a write: milliseconds since 1970 on the platform clock, written with "%f".
    static std::string currentTime();
    // The name of a phone's password in the secret store.
    static std::string secretName(const std::string& phone);
};

}  // namespace mulan
