#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace mulan {

// A value bound to one "?" of a statement, in order; nothing binds NULL. Values never go into statement text.
using SqlArgument = std::optional<std::string>;

// One row of a query, copied out of SQLite so that it outlives the statement.
class SqlRow {
public:
    // The column's value as text (numbers as decimal text), the name matched without regard to case; nothing for
    // NULL or a column the row does not have.
    std::optional<std::string> text(std::string_view column) const;
    // The row as a JSON object keyed by column name: integers and reals as numbers, texts and blobs as strings,
    // NULL as null.
    nlohmann::json toJson() const;

    std::vector<std::pair<std::string, nlohmann::json>> columns;
};

// A small owner of one SQLite connection. Every failure is a value (false, no rows, nothing); a failed statement
// is logged as a warning with its SQL, never with its bound values.
class SqliteDatabase {
public:
    enum class OpenMode { ReadWrite, Create };

    explicit SqliteDatabase(std::filesystem::path path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Opens the file (ReadWrite: only an existing one); true when open afterwards. No effect when already open.
    bool open(OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs a statement that returns no rows; true on success.
    bool executeUpdate(std::string_view sql, const std::vector<SqlArgument>& arguments = {});
    // Runs `work` in one transaction (BEGIN IMMEDIATE): committed when `work` returns true, rolled back when it
    // returns false or the commit fails, so that either all of its changes are kept or none. True when committed.
    bool transaction(const std::function<bool()>& work);
    // Runs a query; its rows in order, none on failure.
    std::vector<SqlRow> executeQuery(std::string_view sql, const std::vector<SqlArgument>& arguments = {});
    // True when SQLite's quick check (with `full`, its integrity check, which also reads every index against its
    // table) finds the open file sound. A file that is no database or is damaged is the answer here, not a failure,
    // so nothing is logged; `problem`, when given, gets the first fault found or the error that stopped the check.
    bool isIntact(bool full = false, std::string* problem = nullptr);
    // The first column of the first row as an integer; nothing when the query fails or yields no row.
    std::optional<std::int64_t> intForQuery(std::string_view sql, const std::vector<SqlArgument>& arguments = {});

private:
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

}  // namespace mulan
