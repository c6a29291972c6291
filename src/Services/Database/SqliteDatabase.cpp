/*
 * Wraps one SQLite connection behind calls that report failure as values. prepare() compiles a
 * statement and binds its text arguments in order. executeUpdate, executeQuery and intForQuery
 * then step it, and the Statement handle finalizes it on every return path. Query rows are copied
 * into SqlRow as JSON values, so they outlive the statement. Failures go to warnFailure, which
 * logs the SQL text and SQLite's message but no bound values.
 */
#include "Services/Database/SqliteDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <strings.h>

#include "Services/Models/Mapping.h"
#include "platform/base/Log.h"

namespace mulan {

namespace {

struct StatementDeleter {
    // Finalizing in the deleter releases a statement on every early return, so none is left open
    // when close() runs.
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

void warnFailure(sqlite3* db, std::string_view what, std::string_view sql) {
    std::string message(what);
    // Example: "prepare failed (no such table: X): SELECT * FROM X". A null connection reads "no
    // database".
    message.append(" failed (").append(db ? sqlite3_errmsg(db) : "no database").append("): ").append(sql);
    platform::log::warn(message);
}

// Prepares `sql` and binds `arguments` in order; null when either fails.
Statement prepare(sqlite3* db, std::string_view sql, const std::vector<SqlArgument>& arguments) {
    if (!db) return nullptr;
    sqlite3_stmt* raw = nullptr;
    // The byte count is passed, so a string_view with no terminating zero is read only up to its
    // size.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        warnFailure(db, "prepare", sql);
        // When prepare fails, raw is usually null, and sqlite3_finalize on null does nothing.
        sqlite3_finalize(raw);
        return nullptr;
    }
    Statement statement(raw);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // SQLite numbers parameters from 1, so argument 0 binds to the first "?".
        const int index = static_cast<int>(i) + 1;
        // SQLITE_TRANSIENT makes SQLite copy the text, so the argument may go away after binding;
        // an empty optional binds NULL.
        int result = arguments[i] ? sqlite3_bind_text(raw, index, arguments[i]->data(),
                                                      static_cast<int>(arguments[i]->size()), SQLITE_TRANSIENT)
                                  : sqlite3_bind_null(raw, index);
        // An argument beyond the statement's last "?" fails here, and the prepared statement is
        // finalized when `statement` goes out of scope.
        if (result != SQLITE_OK) {
            warnFailure(db, "bind", sql);
            return nullptr;
        }
    }
    return statement;
}

nlohmann::json columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return nullptr;
        // TEXT and BLOB both come out as their bytes. sqlite3_column_blob is called before
        // sqlite3_column_bytes, and a null pointer (zero length) gives an empty string.
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return std::string(bytes ? bytes : "", bytes ? static_cast<std::size_t>(size) : 0);
        }
    }
}

}  // namespace

std::optional<std::string> SqlRow::text(std::string_view column) const {
    for (const auto& [name, value] : columns) {
        // Lengths must match and the comparison ignores case, so "id" finds "ID" but not "IDX";
        // the first matching column wins.
        if (name.size() == column.size() && strncasecmp(name.data(), column.data(), column.size()) == 0)
            return mapping::text(value);
    }
    return std::nullopt;
}

nlohmann::json SqlRow::toJson() const {
    nlohmann::json object = nlohmann::json::object();
    // If two columns share a name, the later one overwrites the earlier in the object.
    for (const auto& [name, value] : columns) object[name] = value;
    return object;
}

SqliteDatabase::SqliteDatabase(std::filesystem::path path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(OpenMode mode) {
    if (db_) return true;
    // Without SQLITE_OPEN_CREATE, a missing file fails to open instead of becoming an empty
    // database.
    int flags = SQLITE_OPEN_READWRITE | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        platform::log::warn("cannot open the database " + path_.filename().string() + ": " +
                            (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must still be
        // closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

void SqliteDatabase::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteDatabase::executeUpdate(std::string_view sql, const std::vector<SqlArgument>& arguments) {
    auto statement = prepare(db_, sql, arguments);
    if (!statement) return false;
    int result = sqlite3_step(statement.get());
    while (result == SQLITE_ROW) result = sqlite3_step(statement.get());
    if (result != SQLITE_DONE) {
        warnFailure(db_, "update", sql);
        return false;
    }
    return true;
}

bool SqliteDatabase::transaction(const std::function<bool()>& work) {
    // IMMEDIATE takes the write lock before `work` runs. If the lock is busy, `work` is never
    // called.
    if (!executeUpdate("BEGIN IMMEDIATE")) return false;
    if (work() && executeUpdate("COMMIT")) return true;
    // The result of the rollback is ignored; the call reports false either way.
    executeUpdate("ROLLBACK");
    return false;
}

std::vector<SqlRow> SqliteDatabase::executeQuery(std::string_view sql, const std::vector<SqlArgument>& arguments) {
    std::vector<SqlRow> rows;
    auto statement = prepare(db_, sql, arguments);
    if (!statement) return rows;
    const int count = sqlite3_column_count(statement.get());
    int result = SQLITE_ROW;
    // If a step fails partway, the rows read so far are still returned after the warning.
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        SqlRow row;
        row.columns.reserve(static_cast<std::size_t>(count));
        for (int column = 0; column < count; ++column) {
            row.columns.emplace_back(sqlite3_column_name(statement.get(), column),
                                     columnValue(statement.get(), column));
        }
        rows.push_back(std::move(row));
    }
    if (result != SQLITE_DONE) warnFailure(db_, "query", sql);
    return rows;
}

bool SqliteDatabase::isIntact(bool full, std::string* problem) {
    const auto fault = [&](const char* text) {
        if (problem) *problem = text ? text : "";
        return false;
    };
    sqlite3_stmt* raw = nullptr;
    if (!db_) return fault("not open");
    // The argument 1 limits the check to its first fault. A sound file answers with the single row
    // "ok".
    if (sqlite3_prepare_v2(db_, full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return fault(sqlite3_errmsg(db_));
    }
    Statement statement(raw);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return fault(sqlite3_errmsg(db_));
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (answer == nullptr || std::string_view(answer) != "ok") return fault(answer);
    // fault() returns false, so an extra row or a failed final step makes the whole check false.
    return sqlite3_step(statement.get()) == SQLITE_DONE || fault(sqlite3_errmsg(db_));
}

std::optional<std::int64_t> SqliteDatabase::intForQuery(std::string_view sql,
                                                       const std::vector<SqlArgument>& arguments) {
    auto statement = prepare(db_, sql, arguments);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    // A NULL value reads as 0 here, and a text value is converted by SQLite.
    return sqlite3_column_int64(statement.get(), 0);
}

}  // namespace mulan
