#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/KeptStore.h"

namespace mulan::sandbox {

class SandboxState;

// `bytes` random bytes from the system's generator, as lower-case hexadecimal digits; empty if it fails.
std::string randomHex(std::size_t bytes);

// The users and their sign-in state, kept in the sandbox's state: users.json of the data folder seeds a new state,
// and changes (new users, tokens, passwords, fuel grades) stay across restarts. Every member is safe to call from
// several threads.
//
// users.json: {"demoCode": "6 digits", "users": [{"user": {UserModel keys}, "password": {"salt", "iterations",
// "pbkdf2Sha256"}, "wxOpenid": "…", "cars": [{"carId", "carName", "plateNum", "gasolineNum"}]}]}. Passwords are kept
// only as salted PBKDF2-HMAC-SHA256 digests. A "wxOpenid" of users.json marks a bound social account: the state
// keeps a random platform id for it, not the name written there.
//
// The service trusts the social account id a phone sends: whoever knows a bound id signs in as its user. Ids are
// therefore the platform's random ones, never made from what is known of a user.
class Accounts {
public:
    // Reads the file, and seeds the state's users with it when the state is new; nothing, with `error` set, when
    // the file is missing or malformed.
    static std::unique_ptr<Accounts> load(const std::filesystem::path& file, SandboxState& state,
                                          std::string& error);

    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    const std::string& demoCode() const { return demoCode_; }

    // The user's record ("data"."user" of a sign-in answer) when the phone is known and the password matches.
    std::optional<std::string> checkPassword(const std::string& phone, const std::string& password) const;
    // The user of a phone, registered as a new renter when the phone is not known yet.
    std::string userForCodeSignIn(const std::string& phone);
    // The user bound to a social-login account id.
    std::optional<std::string> userForOpenid(const std::string& openid) const;
    // Binds a social-login account to the user of a phone (a new renter named `nickname` when the phone is not
    // known yet) and answers the user; nothing when the phone's user is bound to another account already.
    std::optional<std::string> bindOpenid(const std::string& phone, const std::string& openid,
                                          const std::string& nickname);
    // Binds the user to a social-login account id, or unbinds with "", and sets "isBindWeiXin"; false, changing
    // nothing, when another user holds that account.
    bool setWechatOpenid(const std::string& userId, const std::string& openid);
    // An invite code a registration may carry: none (empty) or some user's share code.
    bool isInviteCode(const std::string& code) const;
    bool isKnownPhone(const std::string& phone) const;
    // The id of the user with this phone.
    std::optional<std::string> userIdForPhone(const std::string& phone) const;
    // Gives the user of a known phone a new password (a new salt, the iterations kept); false when the phone is
    // not known or no salt could be drawn.
    bool setPassword(const std::string& phone, const std::string& password);

    // A new random token for the user, valid for `lifetime` seconds from `now`.
    std::string issueToken(const std::string& userId, double now, double lifetime);
    // The user of a token that is known and not expired; an expired token is forgotten.
    std::optional<std::string> userForToken(const std::string& token, double now);

    // The user's record as the server sends it (without the token).
    nlohmann::json userRecord(const std::string& userId) const;
    // Sets text fields of the user's record (an owner's new car changes "carownerType", "carId" and "carState").
    void updateRecord(const std::string& userId, const std::map<std::string, std::string>& fields);
    // The user's cars without a fuel grade: [{"carId", "carName", "plateNum"}].
    nlohmann::json carsWithoutFuelGrade(const std::string& userId) const;
    // Sets the fuel grade of the user's own cars from [{"carId", "gasolineNum"}]; false, changing nothing, when an
    // entry names a car of someone else or a grade outside 1 to 6.
    bool saveFuelGrades(const std::string& userId, const nlohmann::json& choices);

private:
    struct Car {
        std::string carId, carName, plateNum, gasolineNum;
    };
    struct PasswordDigest {
        std::string salt;  // hexadecimal
        int iterations = 0;
        std::string digest;  // hexadecimal

        // A stored digest: {"salt": hex, "iterations": a positive whole number, "pbkdf2Sha256": 32 bytes in hex}.
        static std::optional<PasswordDigest> fromEntry(const nlohmann::json& stored);
    };
    struct User {
        nlohmann::json record;
        std::optional<PasswordDigest> password;
        std::string wxOpenid;
        std::vector<Car> cars;

        // users.json's entry form, which the state keeps too.
        static std::optional<User> fromEntry(const nlohmann::json& entry, std::string& error);
        nlohmann::json toEntry() const;
    };

    explicit Accounts(SandboxState& state) : state_(state) {}
    std::vector<User> users() const;
    std::optional<User> findByPhone(const std::string& phone) const;
    std::optional<User> findById(const std::string& userId) const;
    void save(const User& user);
    // A new renter of the phone, not saved yet.
    User newRenter(const std::string& phone);

    SandboxState& state_;
    std::string demoCode_;
};

// Salted PBKDF2-HMAC-SHA256 of a password, hexadecimal; empty when the salt is not hexadecimal.
std::string passwordDigest(const std::string& password, const std::string& saltHex, int iterations);

// Wrong passwords by phone: after kAllowedFailures wrong passwords in a row a phone is refused every further try,
// the right password too, until kLockSeconds have passed since the last of them. A right password before that
// clears the count. Kept in the sandbox's state, so a restart does not clear a lock.
class PasswordAttempts : public KeptStore<PasswordAttempts> {
public:
    static constexpr int kAllowedFailures = 5;
    static constexpr double kLockSeconds = 15 * 60.0;

    // Whether the phone may try a password at `now`.
    bool allows(const std::string& phone, double now) const;
    void failed(const std::string& phone, double now);
    void succeeded(const std::string& phone);

private:
    struct Failures {
        int count = 0;
        double last = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Failures, count, last)
    };
    std::map<std::string, Failures> failures_;

public:
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(PasswordAttempts, failures_)
};

}  // namespace mulan::sandbox
