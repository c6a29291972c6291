#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mulan {
class SqliteDatabase;
}

namespace mulan::sandbox {

// Everything the sandbox remembers, in one SQLite database ("sandbox.sqlite" in the state folder, in WAL mode):
// the users and their sessions, the orders, the wallets, coupons and bills, and whatever else a store keeps. Every
// change runs inside a transaction; a request runs as one transaction, so that no store needs a lock of its own.
//
// A database that cannot be read, fails its check or was written by a newer sandbox is moved aside (never deleted)
// with one warning line, and a new one starts from the demo data.
class SandboxState {
public:
    // The schema this build writes; a database of a higher version is set aside.
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "sandbox.sqlite";

    // Opens (or makes) the database of `folder`; nothing, with `error` set, when the folder or a new database
    // cannot be made.
    static std::unique_ptr<SandboxState> open(const std::filesystem::path& folder, std::string& error);
    ~SandboxState();
    SandboxState(const SandboxState&) = delete;
    SandboxState& operator=(const SandboxState&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Where a file set aside at opening went; empty when none was.
    const std::filesystem::path& setAside() const { return setAside_; }

    // Runs `work` as one transaction; a transaction begun inside another on the same thread joins it. Only one
    // thread works in the state at a time.
    template <class Work>
    decltype(auto) transaction(Work&& work) {
        std::lock_guard lock(mutex_);
        Scope scope(*this);
        return work();
    }

    // Runs `seed` (in a transaction) unless seeding `what` ran before in this database: the demo data is read into
    // the database once, when it is new, and what happened since stays.
    void seedOnce(std::string_view what, const std::function<void()>& seed);

    // ---- Documents: a store's records as JSON objects, by kind and id, in the order they were first put ----
    std::vector<nlohmann::json> documents(std::string_view kind);
    std::optional<nlohmann::json> document(std::string_view kind, std::string_view id);
    // Adds or replaces the document; a replaced one keeps its place.
    void put(std::string_view kind, std::string_view id, const nlohmann::json& body);
    void erase(std::string_view kind, std::string_view id);

    // The next number of a named sequence, from `first` on; every call gives a new one.
    std::int64_t nextNumber(std::string_view sequence, std::int64_t first);
    // Raises a sequence so that it never gives `used` or anything below it.
    void reserveNumber(std::string_view sequence, std::int64_t used);

    // ---- Sessions: sign-in tokens; only a digest of each token is stored ----
    void addSession(const std::string& token, const std::string& userId, double expires);
    // The user of a known token that has not expired at `now`; an expired one is forgotten.
    std::optional<std::string> sessionUser(const std::string& token, double now);

    // The connection, for checks: run only inside transaction().
    SqliteDatabase& database() { return *db_; }

private:
    struct Scope {
        explicit Scope(SandboxState& state);
        ~Scope();
        SandboxState& state;
    };

    SandboxState() = default;
    bool migrate();

    std::filesystem::path folder_, setAside_;
    std::unique_ptr<SqliteDatabase> db_;
    std::recursive_mutex mutex_;
    int depth_ = 0;
};

}  // namespace mulan::sandbox
