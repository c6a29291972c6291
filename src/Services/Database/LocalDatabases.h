#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "Services/Database/SqliteDatabase.h"

namespace mulan {

// The client's local SQLite files. The public one ("raZodaDaz-public.sqlite") ships in the bundle; its working
// copy in the documents folder is made from the shipped file when missing and replaced by it when its version row
// is not the expected one. A damaged copy is set aside ("<file>.damaged") before the shipped file takes its place;
// a copy this user may not read or write is a permission problem, told and left alone. The per-user slot is never
// opened.
class LocalDatabases {
public:
    static constexpr const char* kPublicDatabaseName = "raZodaDaz-public.sqlite";
    static constexpr float kPublicVersion = 0.5f;
    static constexpr float kUserVersion = 0.6f;

    LocalDatabases(std::filesystem::path documents, std::filesystem::path bundle);

    // The databases of the running client, checked once when first asked for (one per start of the client).
    static LocalDatabases& shared();

    std::shared_ptr<SqliteDatabase> publicDB;
    std::shared_ptr<SqliteDatabase> userDB;

    void checkPublicDatabase();
    // Makes sure the working copy `targetName` exists (copied from the bundle's `originName`), opens it into the
    // public or the user slot, checks its version and excludes it from backup.
    void checkDatabase(const std::string& originName, const std::string& targetName, bool isPublic);
    // Replaces the working copy with the shipped file when `db`'s version row differs from the expected version.
    // A missing row or table keeps the file; a file that is no database, has no tables or fails SQLite's quick
    // check is replaced. The file is replaced at most
    // once per start, so a shipped file of another version cannot make the check loop, and never when the bundle
    // has no file to replace it with.
    void checkDatabaseVersion(SqliteDatabase& db, const std::string& orginName, const std::string& targetName,
                              bool isPublic);
    // Sets the flag that excludes a file from backup; false where the file system refuses.
    static bool addSkipBackupAttributeToItemAtURL(const std::filesystem::path& path);

    // Whether a damaged working copy (with the saved accounts in it) was set aside for the shipped file this start;
    // true only for the first call after that.
    bool takeLossNotice() { return std::exchange(lost_, false); }
    // Whether the working copy could not be used for its permissions (it is left as it is); true only for the first
    // call after that.
    bool takeRefusalNotice() { return std::exchange(refusalUntold_, false); }

    // The public database opened for one operation and closed when the session ends. A session without a
    // database (none shipped, or the file will not open) is false, and the operation gives its empty answer.
    class Session {
    public:
        explicit Session(std::shared_ptr<SqliteDatabase> db);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        explicit operator bool() const { return open_; }
        SqliteDatabase* operator->() const { return db_.get(); }

    private:
        std::shared_ptr<SqliteDatabase> db_;
        bool open_ = false;
    };
    static Session openPublic() { return Session(shared().publicDB); }

private:
    std::filesystem::path documents_;
    std::filesystem::path bundle_;
    bool replaced_ = false;
    bool lost_ = false;
    bool refusalUntold_ = false;
};

}  // namespace mulan
