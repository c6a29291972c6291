/*
 * Keeps the sandbox's users as documents of kind "user" in SandboxState. load seeds them once from
 * a JSON demo file, and each lookup reads them back through User::fromEntry. Every change edits a
 * User value and writes it whole through save, inside a state transaction where several steps
 * belong together. Passwords are stored as PBKDF2-HMAC-SHA256 digests with a random hex salt, and
 * sign-in tokens as state sessions. PasswordAttempts counts failed password checks per phone and
 * locks that phone for a while once the count reaches its limit.
 */
#include "mulan-sandbox/Accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <limits>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Files.h"
#include "platform/outside/SocialLogin.h"

namespace mulan::sandbox {

namespace {

using nlohmann::json;

// Each byte becomes two lowercase digits, high nibble first, so 0xA7 gives "a7".
std::string toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return hex;
}

// Reverses toHex and accepts either case. An odd length or any non-hex character gives nullopt,
// and empty text gives an empty vector.
std::optional<std::vector<unsigned char>> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

// A missing or null field gives empty text. A non-string is written as JSON, so 5 gives "5" and
// true gives "true".
std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A fuel grade is a single character from '1' to '6'.
bool isFuelGrade(const std::string& grade) { return grade.size() == 1 && grade[0] >= '1' && grade[0] <= '6'; }

}  // namespace

// Returns 2 × bytes hex characters, or empty text if the random source fails.
std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return {};
    return toHex(buffer.data(), buffer.size());
}

// Returns empty text when the salt is not hex, the iteration count is not positive, or the
// derivation fails. Otherwise it returns the 32-byte result as 64 hex characters.
std::string passwordDigest(const std::string& password, const std::string& saltHex, int iterations) {
    auto salt = fromHex(saltHex);
    if (!salt || iterations <= 0) return {};
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt->data(),
                          static_cast<int>(salt->size()), iterations, EVP_sha256(), sizeof out, out) != 1) {
        return {};
    }
    return toHex(out, sizeof out);
}

namespace {

// The document kind used for every user entry in the state.
constexpr const char* kUserKind = "user";

}  // namespace

// Needs a text salt, an integer iteration count and a text digest. The count must be positive and
// fit in an int, the salt must be non-empty hex, and the digest must decode to exactly 32 bytes
// (64 hex characters); anything else gives nullopt.
std::optional<Accounts::PasswordDigest> Accounts::PasswordDigest::fromEntry(const json& stored) {
    constexpr std::size_t kDigestBytes = 32;
    if (!hasField(stored, "salt", &json::is_string) || !hasField(stored, "iterations", &json::is_number_integer) ||
        !hasField(stored, "pbkdf2Sha256", &json::is_string)) {
        return std::nullopt;
    }
    PasswordDigest digest{stored["salt"].get<std::string>(), 0, stored["pbkdf2Sha256"].get<std::string>()};
    const auto iterations = stored["iterations"].get<std::int64_t>();
    const auto salt = fromHex(digest.salt);
    const auto bytes = fromHex(digest.digest);
    if (iterations <= 0 || iterations > std::numeric_limits<int>::max() || !salt || salt->empty() || !bytes ||
        bytes->size() != kDigestBytes) {
        return std::nullopt;
    }
    digest.iterations = static_cast<int>(iterations);
    return digest;
}

// Builds a User from one stored entry, or sets error and returns nullopt. token and password are
// removed from the record before checking that every remaining field is text and that id and phone
// are non-empty. password, wxOpenid and cars are optional but must be well formed when present;
// each car must be an all-text object holding the four fields.
std::optional<Accounts::User> Accounts::User::fromEntry(const json& entry, std::string& error) {
    if (!entry.is_object() || !entry.contains("user") || !entry["user"].is_object()) {
        error = "a user entry without a \"user\" record";
        return std::nullopt;
    }
    User user;
    user.record = entry["user"];
    user.record.erase("token");
    user.record.erase("password");
    if (!holdsOnly(user.record, &json::is_string)) {
        error = "a user record with a field that is not a text";
        return std::nullopt;
    }
    if (text(user.record, "id").empty() || text(user.record, "phone").empty()) {
        error = "a user without \"id\" or \"phone\"";
        return std::nullopt;
    }
    if (auto it = entry.find("password"); it != entry.end()) {
        auto digest = PasswordDigest::fromEntry(*it);
        if (!digest) {
            error = "a malformed password digest";
            return std::nullopt;
        }
        user.password = std::move(*digest);
    }
    if (auto it = entry.find("wxOpenid"); it != entry.end()) {
        if (!it->is_string()) {
            error = "a \"wxOpenid\" that is not a text";
            return std::nullopt;
        }
        user.wxOpenid = it->get<std::string>();
    }
    if (auto it = entry.find("cars"); it != entry.end()) {
        constexpr std::array<const char*, 4> kCarFields{"carId", "carName", "plateNum", "gasolineNum"};
        const bool readable = it->is_array() && std::ranges::all_of(*it, [&](const json& car) {
            return car.is_object() && holdsOnly(car, &json::is_string) &&
                   std::ranges::all_of(kCarFields, [&car](const char* key) { return car.contains(key); });
        });
        if (!readable) {
            error = "\"cars\" that are not a list of cars";
            return std::nullopt;
        }
        for (const auto& car : *it) {
            user.cars.push_back(
                {text(car, "carId"), text(car, "carName"), text(car, "plateNum"), text(car, "gasolineNum")});
        }
    }
    return user;
}

// Writes the shape that fromEntry reads: always with wxOpenid and a cars list, and with a password
// block only when one is set.
json Accounts::User::toEntry() const {
    json entry = {{"user", record}, {"wxOpenid", wxOpenid}, {"cars", json::array()}};
    if (password) {
        entry["password"] = {
            {"salt", password->salt}, {"iterations", password->iterations}, {"pbkdf2Sha256", password->digest}};
    }
    for (const auto& car : cars) {
        entry["cars"].push_back({{"carId", car.carId},
                                 {"carName", car.carName},
                                 {"plateNum", car.plateNum},
                                 {"gasolineNum", car.gasolineNum}});
    }
    return entry;
}

// Any unreadable file, non-object root or bad user fails the whole load with error set, before
// anything is written to the state.
std::unique_ptr<Accounts> Accounts::load(const std::filesystem::path& file, SandboxState& state, std::string& error) {
    auto contents = platform::files::read(file);
    if (!contents) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // Parses without exceptions; bad JSON comes back as a discarded value.
    auto root = json::parse(*contents, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("users") || !root["users"].is_array()) {
        error = file.string() + " is not an object with a \"users\" list";
        return nullptr;
    }
    std::vector<User> users;
    for (const auto& entry : root["users"]) {
        auto user = User::fromEntry(entry, error);
        if (!user) {
            error = file.string() + ": " + error;
            return nullptr;
        }
        users.push_back(std::move(*user));
    }
    std::unique_ptr<Accounts> accounts(new Accounts(state));
    // demoCode is empty text when the file has none.
    accounts->demoCode_ = text(root, "demoCode");
    // Every demo user is in the state; one the state keeps already stays as it was left, and must read as a user.
    state.transaction([&] {
        state.readEach(kUserKind, [](const std::string& id, const json& entry) {
            std::string why;
            const auto user = User::fromEntry(entry, why);
            return user && text(user->record, "id") == id;
        });
        for (const auto& user : users) {
            const std::string id = text(user.record, "id");
            // Only users absent from the state are written, so a user already there keeps its
            // changes.
            if (!state.document(kUserKind, id)) state.put(kUserKind, id, user.toEntry());
            // Passes the id's number to reserveNumber, or 0 when the id is not a whole number;
            // newRenter draws ids with nextNumber on the same kind.
            state.reserveNumber(kUserKind, wholeNumber(id).value_or(0));
            // The demo data marks a bound social account with a name made from the phone; the platform's id of it
            // is one nobody can guess, drawn once and kept in place of that name.
            auto kept = state.document(kUserKind, id);
            // The name is replaced only while the kept entry still holds the demo file's value, so
            // the drawn id survives later loads.
            if (!user.wxOpenid.empty() && kept && text(*kept, "wxOpenid") == user.wxOpenid) {
                (*kept)["wxOpenid"] = platform::newPlatformUserId();
                state.put(kUserKind, id, *kept);
            }
        }
    });
    return accounts;
}

std::vector<Accounts::User> Accounts::users() const {
    std::vector<User> found;
    std::string error;
    // Entries that fail to parse are skipped silently.
    for (const auto& entry : state_.documents(kUserKind)) {
        if (auto user = User::fromEntry(entry, error)) found.push_back(std::move(*user));
    }
    return found;
}

std::optional<Accounts::User> Accounts::findByPhone(const std::string& phone) const {
    for (auto& user : users()) {
        // Returns the first user with this phone, in the order the state gives.
        if (text(user.record, "phone") == phone) return std::move(user);
    }
    return std::nullopt;
}

std::optional<Accounts::User> Accounts::findById(const std::string& userId) const {
    auto entry = state_.document(kUserKind, userId);
    std::string error;
    // A stored entry that fails to parse reads as no user.
    return entry ? User::fromEntry(*entry, error) : std::nullopt;
}

void Accounts::save(const User& user) { state_.put(kUserKind, text(user.record, "id"), user.toEntry()); }

bool Accounts::isKnownPhone(const std::string& phone) const { return findByPhone(phone).has_value(); }

std::optional<std::string> Accounts::userIdForPhone(const std::string& phone) const {
    auto user = findByPhone(phone);
    if (!user) return std::nullopt;
    return text(user->record, "id");
}

bool Accounts::setPassword(const std::string& phone, const std::string& password) {
    constexpr int kDefaultIterations = 10000;
    return state_.transaction([&] {
        auto user = findByPhone(phone);
        if (!user) return false;
        PasswordDigest digest;
        digest.salt = randomHex(16);
        // Every call draws a new salt. The user's present iteration count is kept, or 10000 for a
        // first password.
        digest.iterations = user->password ? user->password->iterations : kDefaultIterations;
        digest.digest = passwordDigest(password, digest.salt, digest.iterations);
        // A failed random draw or digest leaves the user unchanged and returns false.
        if (digest.salt.empty() || digest.digest.empty()) return false;
        user->password = std::move(digest);
        save(*user);
        return true;
    });
}

std::optional<std::string> Accounts::checkPassword(const std::string& phone, const std::string& password) const {
    auto user = findByPhone(phone);
    if (!user || !user->password) return std::nullopt;
    const auto& stored = *user->password;
    const std::string given = passwordDigest(password, stored.salt, stored.iterations);
    // Compares the lengths first, then the hex digests with CRYPTO_memcmp, whose time does not
    // depend on where they differ.
    if (given.size() != stored.digest.size() ||
        CRYPTO_memcmp(given.data(), stored.digest.data(), given.size()) != 0) {
        return std::nullopt;
    }
    return text(user->record, "id");
}

Accounts::User Accounts::newRenter(const std::string& phone) {
    User user;
    // The id is the state's next number for the user kind. The nickname ends in the phone's last
    // four characters, or the whole phone if it is shorter, and the share code is "ML" followed by
    // the id. The record is returned unsaved.
    const std::string id = std::to_string(state_.nextNumber(kUserKind, 1));
    user.record = {{"id", id},
                   {"phone", phone},
                   {"userName", ""},
                   {"nickname", "沐岚用户" + phone.substr(phone.size() >= 4 ? phone.size() - 4 : 0)},
                   {"sex", "0"},
                   {"headPic", "default_head_1"},
                   {"loginType", "0"},
                   {"userType", "1"},
                   {"userMoney", "0.00"},
                   {"withdrawalAmount", "0.00"},
                   {"tenantType", "0"},
                   {"carownerType", "0"},
                   {"driverLicenseState", "0"},
                   {"userState", "1"},
                   {"shareCode", "ML" + id},
                   {"rejectState", "0"},
                   {"depositReducedWay", "0"},
                   {"isBindWeiXin", "0"}};
    return user;
}

std::string Accounts::userForCodeSignIn(const std::string& phone) {
    return state_.transaction([&] {
        // A first sign-in by code creates and saves a renter; later sign-ins return the same id.
        if (auto user = findByPhone(phone)) return text(user->record, "id");
        User user = newRenter(phone);
        save(user);
        return text(user.record, "id");
    });
}

std::optional<std::string> Accounts::bindOpenid(const std::string& phone, const std::string& openid,
                                                const std::string& nickname) {
    return state_.transaction([&]() -> std::optional<std::string> {
        auto user = findByPhone(phone);
        if (!user) {
            // An unknown phone gets a new renter, named by the given nickname when there is one.
            user = newRenter(phone);
            if (!nickname.empty()) user->record["nickname"] = nickname;
        }
        // A user already bound to a different openid is refused; binding the same openid again
        // succeeds.
        if (!user->wxOpenid.empty() && user->wxOpenid != openid) return std::nullopt;
        user->wxOpenid = openid;
        user->record["isBindWeiXin"] = "1";
        save(*user);
        return text(user->record, "id");
    });
}

bool Accounts::isInviteCode(const std::string& code) const {
    // An empty code counts as valid; any other code must equal some user's shareCode.
    if (code.empty()) return true;
    for (const auto& user : users()) {
        if (text(user.record, "shareCode") == code) return true;
    }
    return false;
}

bool Accounts::setWechatOpenid(const std::string& userId, const std::string& openid) {
    return state_.transaction([&] {
        auto user = findById(userId);
        if (!user) return false;
        // An empty openid unbinds and skips the uniqueness check; a non-empty one already held by
        // another user is refused.
        if (!openid.empty()) {
            for (const auto& other : users()) {
                if (text(other.record, "id") != userId && other.wxOpenid == openid) return false;
            }
        }
        user->wxOpenid = openid;
        user->record["isBindWeiXin"] = openid.empty() ? "0" : "1";
        save(*user);
        return true;
    });
}

std::optional<std::string> Accounts::userForOpenid(const std::string& openid) const {
    if (openid.empty()) return std::nullopt;
    for (const auto& user : users()) {
        // Returns the first user holding this openid.
        if (user.wxOpenid == openid) return text(user.record, "id");
    }
    return std::nullopt;
}

std::string Accounts::issueToken(const std::string& userId, double now, double lifetime) {
    // The token is 32 hex characters drawn from 16 random bytes, and its session ends at now plus
    // lifetime.
    std::string token = randomHex(16);
    state_.addSession(token, userId, now + lifetime);
    return token;
}

std::optional<std::string> Accounts::userForToken(const std::string& token, double now) {
    return state_.sessionUser(token, now);
}

json Accounts::userRecord(const std::string& userId) const {
    auto user = findById(userId);
    // An unknown id gives an empty object.
    return user ? user->record : json::object();
}

void Accounts::updateRecord(const std::string& userId, const std::map<std::string, std::string>& fields) {
    state_.transaction([&] {
        if (auto user = findById(userId)) {
            // Each field is set or added as text; an unknown user makes no change.
            for (const auto& [key, value] : fields) user->record[key] = value;
            save(*user);
        }
    });
}

json Accounts::carsWithoutFuelGrade(const std::string& userId) const {
    json list = json::array();
    if (auto user = findById(userId)) {
        for (const auto& car : user->cars) {
            // Lists the cars whose gasolineNum is not a single digit from 1 to 6.
            if (!isFuelGrade(car.gasolineNum)) {
                list.push_back({{"carId", car.carId}, {"carName", car.carName}, {"plateNum", car.plateNum}});
            }
        }
    }
    return list;
}

bool Accounts::saveFuelGrades(const std::string& userId, const json& choices) {
    if (!choices.is_array()) return false;
    return state_.transaction([&] {
        auto user = findById(userId);
        if (!user) return false;
        std::vector<std::pair<Car*, std::string>> changes;
        // Every choice is checked before any is applied, so one non-object, unknown car or bad
        // grade leaves all the cars unchanged. A car named twice takes its last grade.
        for (const auto& choice : choices) {
            if (!choice.is_object()) return false;
            const std::string carId = text(choice, "carId"), grade = text(choice, "gasolineNum");
            auto car =
                std::find_if(user->cars.begin(), user->cars.end(), [&](const Car& c) { return c.carId == carId; });
            if (car == user->cars.end() || !isFuelGrade(grade)) return false;
            changes.emplace_back(&*car, grade);
        }
        for (auto& [car, grade] : changes) car->gasolineNum = grade;
        save(*user);
        return true;
    });
}

bool PasswordAttempts::allows(const std::string& phone, double now) const {
    auto found = failures_.find(phone);
    // A phone is allowed while its failures are under the limit, or once the lock time has passed
    // since its last failure.
    return found == failures_.end() || found->second.count < kAllowedFailures ||
           now - found->second.last >= kLockSeconds;
}

void PasswordAttempts::failed(const std::string& phone, double now) {
    const auto writeBack = changing();
    Failures& failures = failures_[phone];
    // After the lock has run out, the next failure starts a fresh count at 1 instead of extending
    // the old one.
    if (failures.count >= kAllowedFailures && now - failures.last >= kLockSeconds) failures.count = 0;
    ++failures.count;
    failures.last = now;
}

void PasswordAttempts::succeeded(const std::string& phone) {
    const auto writeBack = changing();
    // A success clears the phone's failure count.
    failures_.erase(phone);
}

}  // namespace mulan::sandbox
