#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mulan {
class SqliteDatabase;
class SqlRow;
}

namespace mulan::sandbox {

// For the stores' readers: whether `body` has `key` with a value for which `test` holds (&json::is_string…).
bool hasField(const nlohmann::json& body, const char* key, bool (nlohmann::json::*test)() const noexcept);
// Whether `body` is an object every value of which passes `test` (a record of texts: &json::is_string).
bool holdsOnly(const nlohmann::json& body, bool (nlohmann::json::*test)() const noexcept);
// Whether a kept document reads back as it was written: `written` (what its store writes after reading `kept`)
// gives every value `kept` has at the same place, on the keys both have and item by item in lists. A reader that
// makes something else of a value of the wrong type (a flag a number, an unknown name the first of its kind) or
// drops what it cannot read leaves a difference.
bool readsBackAs(const nlohmann::json& kept, const nlohmann::json& written);

// Everything the sandbox remembers, in one SQLite database ("sandbox.sqlite" in the state folder, in WAL mode):
// the users and their sessions, the orders, the wallets, coupons and bills, and whatever else a store keeps. Every
// change runs inside a transaction; a request runs as one transaction, so that no store needs a lock of its own.
//
// The state folder belongs to one sandbox at a time: it is locked ("sandbox.lock") as long as the state is open,
// and a second opening of it is refused. A database that cannot be read, fails its check, holds a document that is
// not JSON or was written by a newer sandbox is moved aside (never deleted) with one warning line, and a new one
// starts from the demo data; so is one holding a document that its store's reader refuses at start (see load()),
// which the store would otherwise take for missing and fill with its demo data. A folder or database the sandbox
// may not write is refused with its reason, and left as it is.
//
// A transaction is kept whole or not at all: when its BEGIN fails nothing of it reaches the database, and when a
// statement or its COMMIT fails it is rolled back. The stores that hold the state in memory (see whenRolledBack)
// then read it again from the database before the next transaction runs.
class SandboxState {
public:
    // The schema this build writes; a database of a higher version is set aside.
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "sandbox.sqlite";
    static constexpr const char* kLockFileName = "sandbox.lock";

    // Opens (or makes) the database of `folder`, with `reset` a new one in place of what the folder holds; nothing,
    // with `error` set, when the folder is in use by another sandbox, cannot be written, or the database cannot be
    // made or written.
    static std::unique_ptr<SandboxState> open(const std::filesystem::path& folder, std::string& error,
                                              bool reset = false);
    ~SandboxState();
    SandboxState(const SandboxState&) = delete;
    SandboxState& operator=(const SandboxState&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Where a file set aside at opening went; empty when none was.
    const std::filesystem::path& setAside() const { return setAside_; }

    // Runs `work` as one transaction; a transaction begun inside another on the same thread joins it. Only one
    // thread works in the state at a time. Whether it was kept, the caller learns from attempt(); here a lost
    // transaction (see above) is only logged.
    template <class Work>
    decltype(auto) transaction(Work&& work) {
        std::lock_guard lock(mutex_);
        Scope scope(*this);
        return work();
    }
    // Runs `work` as one transaction and tells whether it was kept: false, without running `work`, when the
    // transaction cannot begin; false when a statement of it or its COMMIT failed (it was rolled back). Inside
    // another transaction it joins that one and tells whether nothing of it failed so far.
    bool attempt(const std::function<void()>& work);
    // How many transactions were lost since the state was opened.
    std::size_t lostTransactions() const { return lost_; }

    // `reload` reads the part of the state that `owner` holds in memory again, after a transaction was lost; it
    // runs inside the next transaction, before its work. Until forget(owner).
    void whenRolledBack(const void* owner, std::function<void()> reload);
    void forget(const void* owner);

    // Runs `seed` (in a transaction) unless seeding `what` ran before in this database: the demo data is read into
    // the database once, when it is new, and what happened since stays.
    void seedOnce(std::string_view what, const std::function<void()>& seed);

    // ---- Start: every store reads its documents through its own reader ----
    // Runs `work` (the stores reading the state at start) as one transaction; false when a reader refused a document
    // (refuse()), and then nothing of it is kept: the caller lets go of its stores and calls startAgain().
    bool load(const std::function<void()>& work);
    // Reads every document of `kind` through `reads` (given the id and the body); the first it refuses is refused,
    // and so is one `reads` cannot read without a JSON exception. Each store reads its kinds so before it, or
    // anything else, reads a document of them.
    void readEach(std::string_view kind,
                  const std::function<bool(const std::string& id, const nlohmann::json& body)>& reads);
    // The document `kind`/`id` is not the record its store's reader expects: the database is damaged. From then on
    // nothing is written to it (every transaction is undone) and no document of that kind is read any more
    // (documents() and document() find none), so that no store reads a document its reader did not take, until
    // startAgain() sets it aside.
    void refuse(std::string_view kind, std::string_view id);
    // "kind/id" of the document refused; empty when none was.
    const std::string& refused() const { return refused_; }
    // Sets the database with the refused document aside as damaged, with one warning line naming it, and makes a
    // new one; false, with `error`, when it cannot. The stores are made again on the new one.
    bool startAgain(std::string& error);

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
    // Moves the database aside for `why` ("damaged", "newer"), warns with `detail`, and makes a new one.
    bool replace(const std::string& why, const std::string& detail, std::string& error);
    bool create(std::string& error);
    // Whether a change is kept; `error` tells why not.
    bool writable(std::string& error);
    // A statement of the open transaction; false (and the transaction lost) when it fails, and without running it
    // when the transaction did not begin.
    bool update(std::string_view sql, const std::vector<std::optional<std::string>>& arguments = {});
    // The rows of a query of the open transaction; none when it did not begin.
    std::vector<SqlRow> query(std::string_view sql, const std::vector<std::optional<std::string>>& arguments = {});
    void begin();
    void end();

    std::filesystem::path folder_, setAside_;
    std::string refused_;
    std::set<std::string> refusedKinds_;  // the kinds of the documents refused: none of them is read any more
    std::unique_ptr<SqliteDatabase> db_;
    int lockFile_ = -1;
    std::recursive_mutex mutex_;
    int depth_ = 0;
    bool began_ = false;    // the open transaction's BEGIN succeeded
    bool failed_ = false;   // a statement of the open transaction failed
    bool reloadDue_ = false;  // a transaction was lost: the stores read the state again
    std::size_t lost_ = 0;
    std::vector<std::pair<const void*, std::function<void()>>> reloads_;
};

}  // namespace mulan::sandbox
