/*
 * Keeps the sandbox's state in one SQLite database inside a folder it locks: JSON documents keyed
 * by kind and id, named number sequences, and sign-in sessions stored by token digest. open()
 * makes and locks the folder, then checks, migrates and test-writes an existing database, or moves
 * a damaged or newer one aside and makes a new one. Every read and write goes through transaction,
 * which nests by Scope: only the outermost level opens BEGIN IMMEDIATE and ends with COMMIT or
 * ROLLBACK. A rollback makes stores registered with whenRolledBack reload at the next begin. A
 * document a store refuses blocks every commit until startAgain replaces the database.
 */
#include "mulan-sandbox/SandboxState.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Services/Database/SqliteDatabase.h"
#include "platform/base/Log.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The schema, one step per version: step i takes a database of version i to version i + 1. A new version adds a
// step here and raises kSchemaVersion; a step already released never changes.
const std::array<const char*, SandboxState::kSchemaVersion> kMigrations = {
    R"sql(
    CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE sequences (name TEXT PRIMARY KEY, next INTEGER NOT NULL);
    CREATE TABLE documents (
        kind TEXT NOT NULL,
        id TEXT NOT NULL,
        body TEXT NOT NULL,
        PRIMARY KEY (kind, id)
    );
    CREATE TABLE sessions (
        token_digest TEXT PRIMARY KEY,
        user_id TEXT NOT NULL,
        expires REAL NOT NULL
    );
    )sql",
};

// Returns the lowercase hex of the SHA-256 digest, two digits per byte with the high nibble first
// (byte 0xa3 gives "a3"), so 64 characters. It returns an empty string if OpenSSL fails.
std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

// Moves the database and its journal files to the first free "<name>.<why>", "<name>.<why>.2", …; the new name.
fs::path moveAside(const fs::path& file, const std::string& why) {
    std::error_code ec;
    fs::path target = file.string() + "." + why;
    for (int n = 2; fs::exists(target, ec); ++n) target = file.string() + "." + why + "." + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
    }
    return target;
}

// Why a database cannot be used as it is: "damaged", "newer", or nothing when it can. A document that is not a JSON
// object is damage too: the stores would take it for missing and write the demo data over it. The check is SQLite's
// full one: a damaged index passes the quick check, and then every keyed read and write fails as malformed.
std::optional<std::string> unusable(SqliteDatabase& db, std::string& detail) {
    // A database that will not open read-write counts as damaged. On success it is left open, and
    // open() goes on to migrate it.
    if (!db.open(SqliteDatabase::OpenMode::ReadWrite)) return "damaged";
    if (std::string problem; !db.isIntact(true, &problem)) {
        if (!problem.empty()) detail = " (its integrity check: " + problem + ")";
        return "damaged";
    }
    auto version = db.intForQuery("PRAGMA user_version");
    // Version 0 means no step has run yet, so there is no documents table to scan.
    if (!version) return "damaged";
    if (*version > SandboxState::kSchemaVersion) return "newer";
    if (*version >= 1) {
        for (const auto& row : db.executeQuery("SELECT kind, id, body FROM documents")) {
            if (!json::parse(row.text("body").value_or(""), nullptr, false).is_object()) {
                detail = " (the document \"" + row.text("kind").value_or("") + "/" + row.text("id").value_or("") +
                         "\" is not JSON)";
                return "damaged";
            }
        }
    }
    return std::nullopt;
}

// Why the sandbox may not read and write `path` (an existing file or folder), or nothing when it may.
std::optional<std::string> notWritable(const fs::path& path) {
    // errno's text becomes the reason shown to the user.
    if (::access(path.c_str(), R_OK | W_OK) == 0) return std::nullopt;
    return std::string(std::strerror(errno));
}

}  // namespace

// Takes a member test such as &json::is_string. A missing key gives false.
bool hasField(const json& body, const char* key, bool (json::*test)() const noexcept) {
    const auto it = body.find(key);
    return it != body.end() && ((*it).*test)();
}

// An empty object passes, and anything that is not an object fails.
bool holdsOnly(const json& body, bool (json::*test)() const noexcept) {
    return body.is_object() && std::ranges::all_of(body, [test](const json& value) { return (value.*test)(); });
}

// Only keys found in both objects are compared, so extra keys on either side are ignored: kept
// {"a":1,"b":2} against written {"a":1} gives true. Arrays must have equal length and match
// element by element: [1] against [1,2] gives false. Any other values must be equal.
bool readsBackAs(const json& kept, const json& written) {
    if (kept.is_object() && written.is_object()) {
        for (const auto& [key, value] : kept.items()) {
            const auto again = written.find(key);
            if (again != written.end() && !readsBackAs(value, *again)) return false;
        }
        return true;
    }
    if (kept.is_array() && written.is_array()) {
        if (kept.size() != written.size()) return false;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (!readsBackAs(kept[i], written[i])) return false;
        }
        return true;
    }
    return kept == written;
}

// depth_ counts nested scopes, so only the outermost one begins a transaction and only its
// destructor ends it.
SandboxState::Scope::Scope(SandboxState& owner) : state(owner) {
    if (state.depth_++ == 0) state.begin();
}

SandboxState::Scope::~Scope() {
    if (--state.depth_ == 0) state.end();
}

// BEGIN IMMEDIATE takes the write lock at once. If it fails, began_ stays false and update and
// query do nothing. The reload callbacks run inside the new transaction, so they read what was
// last committed.
void SandboxState::begin() {
    failed_ = false;
    began_ = db_->executeUpdate("BEGIN IMMEDIATE");
    if (!began_ || !reloadDue_) return;
    // The stores read again what the last lost transaction left in their memory only.
    reloadDue_ = false;
    for (const auto& entry : reloads_) entry.second();
}

void SandboxState::end() {
    bool kept = false;
    if (began_) {
        // A transaction commits only if no statement failed and no document has been refused.
        kept = !failed_ && refused_.empty() && db_->executeUpdate("COMMIT");
        // After a failed COMMIT SQLite may have rolled back already; a second ROLLBACK then fails harmlessly.
        if (!kept) db_->executeUpdate("ROLLBACK");
    }
    began_ = false;
    // A state holding a refused document keeps nothing until it is set aside; that is no lost change.
    if (kept || !refused_.empty()) return;
    // lost_ counts undone transactions for attempt, and reloadDue_ makes the next begin refresh
    // the stores.
    ++lost_;
    reloadDue_ = true;
    platform::log::warn("sandbox: a change to the state database was not kept; it was undone");
}

bool SandboxState::attempt(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    // Inside an enclosing transaction the work joins it, and success means only "begun and nothing
    // failed yet"; the outermost end still decides. On its own, success means no transaction was
    // lost.
    if (depth_ > 0) {
        if (began_) work();
        return began_ && !failed_;
    }
    const std::size_t lostBefore = lost_;
    {
        Scope scope(*this);
        if (began_) work();
    }
    return lost_ == lostBefore;
}

// An owner may register several callbacks; forget removes all of them at once.
void SandboxState::whenRolledBack(const void* owner, std::function<void()> reload) {
    std::lock_guard lock(mutex_);
    reloads_.emplace_back(owner, std::move(reload));
}

void SandboxState::forget(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(reloads_, [owner](const auto& entry) { return entry.first == owner; });
}

bool SandboxState::update(std::string_view sql, const std::vector<std::optional<std::string>>& arguments) {
    // Outside a transaction it returns false without marking anything. A failing statement marks
    // the whole transaction so that end rolls it back.
    if (!began_) return false;
    if (db_->executeUpdate(sql, arguments)) return true;
    failed_ = true;
    return false;
}

std::vector<SqlRow> SandboxState::query(std::string_view sql,
                                        const std::vector<std::optional<std::string>>& arguments) {
    // Outside a transaction (BEGIN failed) it returns no rows.
    if (!began_) return {};
    return db_->executeQuery(sql, arguments);
}

SandboxState::~SandboxState() {
    // The database is closed before the lock is released, so another sandbox cannot take the
    // folder while it is still open here.
    db_.reset();
    if (lockFile_ >= 0) ::close(lockFile_);  // also lets go of the folder's lock
}

std::unique_ptr<SandboxState> SandboxState::open(const fs::path& folder, std::string& error, bool reset) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = "cannot make the state folder " + folder.string();
        return nullptr;
    }
    if (auto why = notWritable(folder)) {
        error = "cannot write the state folder " + folder.string() + " (" + *why +
                "); the sandbox keeps its state there and needs a folder it may write";
        return nullptr;
    }
    std::unique_ptr<SandboxState> state(new SandboxState);
    state->folder_ = folder;
    const fs::path lock = folder / kLockFileName;
    state->lockFile_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (state->lockFile_ < 0) {
        error = "cannot make the lock " + lock.string() + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    // flock is non-blocking and exclusive, and it is held for as long as lockFile_ stays open.
    if (::flock(state->lockFile_, LOCK_EX | LOCK_NB) != 0) {
        error = "the state folder " + folder.string() +
                " is in use by another sandbox; stop that one first, or give this one another --state folder";
        return nullptr;
    }
    const fs::path file = folder / kFileName;
    // A reset removes the files only once the lock is held, so a sandbox that is running keeps its
    // files.
    if (reset) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path part = file.string() + suffix;
        if (!fs::exists(part, ec)) continue;
        // An unreadable or unwritable file stops the start instead of being moved aside, because
        // nothing is wrong with its contents.
        if (auto why = notWritable(part)) {
            error = "cannot read and write the state database " + part.string() + " (" + *why +
                    "); it is left as it is";
            return nullptr;
        }
    }
    if (fs::exists(file, ec)) {
        state->db_ = std::make_unique<SqliteDatabase>(file);
        std::string detail;
        std::optional<std::string> why = unusable(*state->db_, detail);
        // A migration that fails counts as damage, so the file is moved aside rather than used.
        if (!why && !state->migrate()) why = "damaged";
        if (!why) return state->writable(error) ? std::move(state) : nullptr;
        return state->replace(*why, detail, error) ? std::move(state) : nullptr;
    }
    // With no database file yet, a new one is made with the whole schema.
    return state->create(error) ? std::move(state) : nullptr;
}

bool SandboxState::replace(const std::string& why, const std::string& detail, std::string& error) {
    const fs::path file = folder_ / kFileName;
    // The database is closed before its file is renamed.
    db_.reset();
    setAside_ = moveAside(file, why);
    if (setAside_.empty()) {
        error = "cannot move the " + why + " database " + file.string() + " aside";
        return false;
    }
    platform::log::warn("sandbox: the state database was " +
                        std::string(why == "newer" ? "written by a newer sandbox" : "damaged") + detail + "; kept as " +
                        setAside_.string() + ", starting again from the demo data");
    // The new database holds only the schema. Seeding through seedOnce runs again because its meta
    // markers are gone.
    return create(error);
}

bool SandboxState::create(std::string& error) {
    const fs::path file = folder_ / kFileName;
    db_ = std::make_unique<SqliteDatabase>(file);
    // A new file has user_version 0, so migrate runs every step.
    if (!db_->open(SqliteDatabase::OpenMode::Create) || !migrate()) {
        error = "cannot make the state database " + file.string();
        return false;
    }
    return writable(error);
}

bool SandboxState::load(const std::function<void()>& work) {
    transaction(work);
    // false means some document was refused while work ran.
    return refused_.empty();
}

void SandboxState::readEach(std::string_view kind,
                            const std::function<bool(const std::string& id, const json& body)>& reads) {
    // Rows come in insertion order (by rowid). A kind already refused is skipped completely. The
    // first row that is not an object, that reads rejects, or that makes reads throw a JSON error
    // refuses the kind and stops the loop. Rows read before it stay taken.
    transaction([&] {
        if (refusedKinds_.contains(std::string(kind))) return;
        const auto rows = query("SELECT id, body FROM documents WHERE kind = ? ORDER BY rowid", {std::string(kind)});
        for (const auto& row : rows) {
            const std::string id = row.text("id").value_or("");
            const auto body = json::parse(row.text("body").value_or(""), nullptr, false);
            bool taken = false;
            try {
                taken = body.is_object() && reads(id, body);
            } catch (const json::exception&) {
                taken = false;
            }
            if (!taken) {
                refuse(kind, id);
                return;
            }
        }
    });
}

void SandboxState::refuse(std::string_view kind, std::string_view id) {
    std::lock_guard lock(mutex_);
    // Only the first refused document is kept for the message, but every refused kind is
    // collected. For a refused kind, documents and document return nothing.
    if (refused_.empty()) refused_ = std::string(kind) + "/" + std::string(id);
    refusedKinds_.insert(std::string(kind));
}

bool SandboxState::startAgain(std::string& error) {
    std::lock_guard lock(mutex_);
    // With nothing refused there is nothing to do. Otherwise the counters are cleared and the
    // database is replaced as damaged.
    if (refused_.empty()) return true;
    const std::string detail = " (the document \"" + refused_ + "\" is not the record of its kind)";
    refused_.clear();
    refusedKinds_.clear();
    lost_ = 0;
    reloadDue_ = false;
    return replace("damaged", detail, error);
}

bool SandboxState::writable(std::string& error) {
    // A database that opens may still refuse every change (a read-only file system, a full disk): find out now
    // rather than at the first request.
    const bool kept = attempt([&] {
        // An upsert, so the write changes a row even when 'opened' already exists.
        update("INSERT INTO meta (key, value) VALUES ('opened', '1') "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    });
    if (!kept) error = "cannot write the state database " + (folder_ / kFileName).string() + " (see the warning above)";
    return kept;
}

bool SandboxState::migrate() {
    SqliteDatabase& db = *db_;
    // WAL lets readers run beside the writer. synchronous=NORMAL syncs less often than the
    // default.
    if (!db.executeUpdate("PRAGMA journal_mode=WAL") || !db.executeUpdate("PRAGMA synchronous=NORMAL")) return false;
    const auto version = db.intForQuery("PRAGMA user_version").value_or(-1);
    if (version < 0 || version > kSchemaVersion) return false;
    for (auto step = version; step < kSchemaVersion; ++step) {
        // Each step and its user_version bump share one transaction, so a failed step leaves the
        // database at the previous version.
        if (!db.executeUpdate("BEGIN IMMEDIATE")) return false;
        // The statements of one step run one by one (the wrapper runs a single statement per call).
        std::string_view script = kMigrations[static_cast<std::size_t>(step)];
        bool ok = true;
        while (ok) {
            // Statements are split at each ';'. A chunk holding only spaces, newlines and
            // semicolons is skipped, and the text after the last ';' is dropped. For version 0 the
            // single step runs four CREATE TABLE statements and then sets user_version=1.
            const auto end = script.find(';');
            if (end == std::string_view::npos) break;
            const std::string_view statement = script.substr(0, end + 1);
            script.remove_prefix(end + 1);
            if (statement.find_first_not_of(" \n;") != std::string_view::npos) ok = db.executeUpdate(statement);
        }
        ok = ok && db.executeUpdate("PRAGMA user_version=" + std::to_string(step + 1));
        if (!ok) {
            db.executeUpdate("ROLLBACK");
            return false;
        }
        if (!db.executeUpdate("COMMIT")) return false;
    }
    return true;
}

void SandboxState::seedOnce(std::string_view what, const std::function<void()>& seed) {
    transaction([&] {
        // The marker is written in the same transaction as the seeding, so either both are kept or
        // neither is. Each named seed therefore runs once per database, across restarts.
        const std::string key = "seeded:" + std::string(what);
        if (!query("SELECT value FROM meta WHERE key = ?", {key}).empty()) return;
        seed();
        update("INSERT INTO meta (key, value) VALUES (?, '1')", {key});
    });
}

std::vector<json> SandboxState::documents(std::string_view kind) {
    return transaction([&] {
        std::vector<json> found;
        if (refusedKinds_.contains(std::string(kind))) return found;
        for (const auto& row :
             query("SELECT body FROM documents WHERE kind = ? ORDER BY rowid", {std::string(kind)})) {
            auto body = json::parse(row.text("body").value_or(""), nullptr, false);
            // Bodies that are not objects are skipped silently here. Only readEach refuses them.
            if (body.is_object()) found.push_back(std::move(body));
        }
        return found;
    });
}

std::optional<json> SandboxState::document(std::string_view kind, std::string_view id) {
    return transaction([&]() -> std::optional<json> {
        if (refusedKinds_.contains(std::string(kind))) return std::nullopt;
        auto rows =
            query("SELECT body FROM documents WHERE kind = ? AND id = ?", {std::string(kind), std::string(id)});
        if (rows.empty()) return std::nullopt;
        auto body = json::parse(rows.front().text("body").value_or(""), nullptr, false);
        if (!body.is_object()) return std::nullopt;
        return body;
    });
}

void SandboxState::put(std::string_view kind, std::string_view id, const json& body) {
    transaction([&] {
        // The replace handler substitutes invalid UTF-8 instead of throwing. The upsert updates
        // the row in place, so its rowid, and with it its place in the rowid order, does not
        // change.
        update("INSERT INTO documents (kind, id, body) VALUES (?, ?, ?) "
               "ON CONFLICT (kind, id) DO UPDATE SET body = excluded.body",
               {std::string(kind), std::string(id), body.dump(-1, ' ', false, json::error_handler_t::replace)});
    });
}

void SandboxState::erase(std::string_view kind, std::string_view id) {
    transaction([&] {
        update("DELETE FROM documents WHERE kind = ? AND id = ?", {std::string(kind), std::string(id)});
    });
}

std::int64_t SandboxState::nextNumber(std::string_view sequence, std::int64_t first) {
    return transaction([&] {
        const std::string name(sequence);
        const auto rows = query("SELECT next FROM sequences WHERE name = ?", {name});
        // The number is the larger of the stored next value and first. With no row and first=100,
        // the call returns 100 and stores 101, so the next call returns 101. If the stored next is
        // 5 and first is 100, the call still returns 100.
        const auto next = rows.empty() ? first : rows.front().toJson().value("next", first);
        const std::int64_t number = std::max(next, first);
        update("INSERT INTO sequences (name, next) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET next = excluded.next",
               {name, std::to_string(number + 1)});
        return number;
    });
}

void SandboxState::reserveNumber(std::string_view sequence, std::int64_t used) {
    transaction([&] {
        // The stored next value can only rise. With next 10, using 7 leaves it at 10, while using
        // 12 raises it to 13.
        update("INSERT INTO sequences (name, next) VALUES (?, ?) "
               "ON CONFLICT (name) DO UPDATE SET next = max(next, excluded.next)",
               {std::string(sequence), std::to_string(used + 1)});
    });
}

void SandboxState::addSession(const std::string& token, const std::string& userId, double expires) {
    transaction([&] {
        // Only the token's digest is stored. The same token again replaces its row, along with the
        // user and the expiry.
        update("INSERT OR REPLACE INTO sessions (token_digest, user_id, expires) VALUES (?, ?, ?)",
               {sha256Hex(token), userId, json(expires).dump()});
    });
}

std::optional<std::string> SandboxState::sessionUser(const std::string& token, double now) {
    // An empty token is rejected without touching the database.
    if (token.empty()) return std::nullopt;
    return transaction([&]() -> std::optional<std::string> {
        const std::string digest = sha256Hex(token);
        auto rows = query("SELECT user_id, expires FROM sessions WHERE token_digest = ?", {digest});
        if (rows.empty()) return std::nullopt;
        const auto expires = rows.front().toJson().value("expires", 0.0);
        // A token expires at the exact moment too: with expires 1000 and now 1000 it is expired.
        // Expired rows are deleted only when they are looked up.
        if (now >= expires) {
            update("DELETE FROM sessions WHERE token_digest = ?", {digest});
            return std::nullopt;
        }
        return rows.front().text("user_id");
    });
}

}  // namespace mulan::sandbox
