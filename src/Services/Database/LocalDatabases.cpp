#include "Services/Database/LocalDatabases.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Services/Models/Mapping.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan {

namespace fs = std::filesystem;

namespace {

// Copies the shipped file through a temporary one, so that a failed copy never leaves half a database behind.
// The working copy is the user's own: readable and writable by them only.
bool copyShipped(const fs::path& shipped, const fs::path& working) {
    std::error_code ec;
    fs::path temporary = working;
    temporary += ".copying";
    fs::copy_file(shipped, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (!ec) fs::rename(temporary, working, ec);
    if (ec) {
        platform::log::warn("cannot copy the shipped database " + shipped.filename().string() + ": " + ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Whether SQLite can use the file: it opens, holds at least one table (an empty file opens as an empty database)
// and its pages pass the quick check.
bool isSound(SqliteDatabase& db) {
    if (!db.isOpen() || db.intForQuery("SELECT count(*) FROM sqlite_master").value_or(0) == 0) return false;
    const auto check = db.executeQuery("PRAGMA quick_check(1)");
    return check.size() == 1 && check.front().text("quick_check") == "ok";
}

// The version row's number as the float it is compared as; a value no float holds (not finite, or beyond the
// float's range) is no version, so the copy counts as outdated.
std::optional<float> databaseVersion(const std::string& text) {
    const double value = mapping::leadingNumber(text);
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

LocalDatabases::LocalDatabases(fs::path documents, fs::path bundle)
    : documents_(std::move(documents)), bundle_(std::move(bundle)) {}

LocalDatabases& LocalDatabases::shared() {
    auto& services = platform::Services::current();
    return services.get<LocalDatabases>([&services] {
        auto databases = std::make_shared<LocalDatabases>(services.home().documents(), services.home().bundle());
        databases->checkPublicDatabase();
        return databases;
    });
}

void LocalDatabases::checkPublicDatabase() { checkDatabase(kPublicDatabaseName, kPublicDatabaseName, true); }

void LocalDatabases::checkDatabase(const std::string& originName, const std::string& targetName, bool isPublic) {
    std::error_code ec;
    const fs::path working = documents_ / targetName;
    if (!fs::exists(working, ec)) {
        const fs::path shipped = bundle_ / originName;
        if (!fs::is_regular_file(shipped, ec)) {
            platform::log::warn("the bundle has no database " + originName);
            return;
        }
        if (!copyShipped(shipped, working)) return;
    }
    auto db = std::make_shared<SqliteDatabase>(working);
    (isPublic ? publicDB : userDB) = db;
    if (platform::files::isRefused(working)) {
        // Sound or not, the file is the user's: replacing it would lose the saved accounts for a cause that a
        // change of permissions mends.
        platform::log::warn("the database " + targetName + " cannot be read or written for its permissions; kept");
        refusalUntold_ = true;
        return;
    }
    db->open();
    checkDatabaseVersion(*db, originName, targetName, isPublic);
    if (fs::exists(working, ec)) addSkipBackupAttributeToItemAtURL(working);
}

void LocalDatabases::checkDatabaseVersion(SqliteDatabase& db, const std::string& orginName,
                                          const std::string& targetName, bool isPublic) {
    const bool damaged = !isSound(db);
    if (damaged) {
        platform::log::warn("the database " + targetName + " is damaged or empty");
    } else {
        // A sound file without a version row or config table stays as it is.
        auto rows = db.executeQuery("SELECT value FROM config WHERE key = 'database_version'");
        if (rows.empty()) return;
        const auto version = databaseVersion(rows.front().text("value").value_or(""));
        if (version && *version == (isPublic ? kPublicVersion : kUserVersion)) return;
    }
    if (replaced_) {
        platform::log::warn("the shipped database " + orginName + " has another version than expected; kept");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(bundle_ / orginName, ec)) {
        // Removing the file with nothing to put in its place would only lose the saved accounts and histories.
        platform::log::warn("the database " + targetName + " is outdated but the bundle has none to replace it; kept");
        return;
    }
    replaced_ = true;
    db.close();
    (isPublic ? publicDB : userDB).reset();
    const fs::path working = documents_ / targetName;
    if (damaged && fs::exists(working, ec)) {
        // Set aside as every damaged file is, so that what it held can still be looked at.
        fs::rename(working, fs::path(working).concat(".damaged"), ec);
        lost_ = !ec;
    } else if (fs::exists(working, ec)) {
        fs::remove(working, ec);
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // Left behind, the old file's journal would be played back into the fresh copy.
        std::error_code ignored;
        fs::remove(fs::path(working).concat(suffix), ignored);
    }
    if (ec) {
        platform::log::warn("cannot remove the outdated database " + targetName + ": " + ec.message());
        return;
    }
    checkDatabase(orginName, targetName, isPublic);
}

bool LocalDatabases::addSkipBackupAttributeToItemAtURL(const fs::path& path) {
    return platform::files::setExcludedFromBackup(path);
}

LocalDatabases::Session::Session(std::shared_ptr<SqliteDatabase> db) : db_(std::move(db)) {
    open_ = db_ && db_->open();
}

LocalDatabases::Session::~Session() {
    if (db_) db_->close();
}

}  // namespace mulan
