/*
 * Tests LocalDatabases, which keeps a working copy of the public SQLite database in the documents
 * directory and puts the shipped file from the bundle in its place when the copy's config version
 * differs or the file is unusable, together with the stores built on it: CityModel's city table
 * and PositionSearchSQL's two history tables. Each AppHarness gives a fresh home with a shipped
 * file, and the start-up check runs the first time the shared instance is reached; tests that need
 * another bundle build LocalDatabases themselves and call checkPublicDatabase. Failing statements
 * log warnings on purpose, so QuietLog silences the log for each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Services/Database/LocalDatabases.h"
#include "Services/Database/PositionSearchSQL.h"
#include "Services/Models/CityModel.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

namespace fs = std::filesystem;

// Quiets the warnings that failing statements write on purpose in these tests.
class QuietLog {
public:
    // The old sink is saved and put back by the destructor, so the silence lasts exactly as long
    // as the object.
    QuietLog() { previous_ = platform::log::setSink([](platform::log::Level, std::string_view) {}); }
    ~QuietLog() { platform::log::setSink(previous_); }

private:
    platform::log::Sink previous_;
};

// Makes an SQLite file at `path` from `statements`.
void makeDatabase(const fs::path& path, const std::vector<std::string>& statements) {
    // ASSERT_ inside a void helper returns only from the helper; the failure is still recorded and
    // the calling test goes on.
    SqliteDatabase db(path);
    ASSERT_TRUE(db.open(SqliteDatabase::OpenMode::Create));
    for (const auto& statement : statements) ASSERT_TRUE(db.executeUpdate(statement)) << statement;
}

// A database in the shape the start-up check reads: a config row with the given version and one
// city named Marker, whose presence afterwards shows the copy was kept.
std::vector<std::string> versioned(const std::string& version) {
    return {"CREATE TABLE config (key TEXT, value TEXT)",
            "INSERT INTO config VALUES ('database_version', '" + version + "')",
            "CREATE TABLE city (id TEXT, dicName TEXT, longitude TEXT, latitude TEXT)",
            "INSERT INTO city VALUES ('9', 'Marker', '0', '0')"};
}

// Cities without a name show as "(none)", so a list comparison also reveals unnamed rows.
std::vector<std::string> dicNames(const std::vector<CityModel>& cities) {
    std::vector<std::string> names;
    for (const auto& city : cities) names.push_back(city.dicName.value_or("(none)"));
    return names;
}

class LocalDatabaseTest : public ::testing::Test {
protected:
    // The working copy, the file the app opens and the one replaced when its version differs.
    fs::path working() { return harness.services().home().documents() / LocalDatabases::kPublicDatabaseName; }
    // The shipped copy, the source the working copy is made or replaced from.
    fs::path shipped() { return harness.services().home().bundle() / LocalDatabases::kPublicDatabaseName; }

    test::AppHarness harness;
    QuietLog quiet;
};

TEST_F(LocalDatabaseTest, FirstStartCopiesTheShippedFile) {
    ASSERT_TRUE(fs::is_regular_file(shipped()));
    ASSERT_FALSE(fs::exists(working()));

    auto& databases = LocalDatabases::shared();
    ASSERT_TRUE(fs::is_regular_file(working()));
    ASSERT_TRUE(databases.publicDB);
    EXPECT_FALSE(databases.userDB);
    // The copy must be readable and writable by its owner only.
    EXPECT_EQ(fs::status(working()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    auto db = LocalDatabases::openPublic();
    ASSERT_TRUE(db);
    auto version = db->executeQuery("SELECT value FROM config WHERE key = 'database_version'");
    ASSERT_EQ(version.size(), 1u);
    // The shipped version is "0.5", the same value the version test keeps.
    EXPECT_EQ(version[0].text("VALUE"), "0.5");
    std::vector<std::string> tables;
    for (const auto& row : db->executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'sqlite_%' ORDER BY name"))
        tables.push_back(*row.text("name"));
    // The LIKE filter leaves out SQLite's internal sqlite_ tables, so exactly the three shipped
    // tables must remain.
    EXPECT_EQ(tables, (std::vector<std::string>{"account", "city", "config"}));
    std::vector<std::string> accountColumns;
    for (const auto& row : db->executeQuery("PRAGMA table_info(account)")) accountColumns.push_back(*row.text("name"));
    EXPECT_EQ(accountColumns,
              (std::vector<std::string>{"phone", "password", "userName", "headPic", "isRemember", "nowTime"}));

    // Where the file system keeps user attributes, the working copy is excluded from backup.
    fs::path probe = harness.home() / "probe";
    std::ofstream(probe) << "x";
    // The probe shows whether this file system can mark a file as excluded from backup at all;
    // where it cannot, the check is skipped rather than failed.
    if (platform::files::setExcludedFromBackup(probe)) {
        EXPECT_TRUE(platform::files::isExcludedFromBackup(working()));
    }
}

TEST_F(LocalDatabaseTest, OpensOnceAndClosesAfterEveryOperation) {
    auto& databases = LocalDatabases::shared();
    ASSERT_TRUE(databases.publicDB);
    EXPECT_TRUE(databases.publicDB->isOpen());  // open after the start-up check
    PositionSearchSQL history(1);
    // A store operation opens the database for itself and closes it when done, so the connection
    // is closed afterwards.
    EXPECT_EQ(history.getTheSqlDataCount(), 0);
    EXPECT_FALSE(databases.publicDB->isOpen());
    // shared() hands back the same instance every time.
    EXPECT_EQ(&LocalDatabases::shared(), &databases);
}

// Each row: the working copy found at start, and whether it is still the one in use afterwards.
TEST(LocalDatabaseVersionTest, WorkingCopyIsKeptOrReplacedByItsVersionRow) {
    QuietLog quiet;
    struct Case {
        const char* what;
        std::vector<std::string> statements;
        bool kept;
    };
    // 0.50 is kept like 0.5, so versions compare as numbers, not text; 0.6 is newer and still
    // replaced, so any difference replaces the copy, as do text, empty and out-of-range versions,
    // while a copy with no config table or no version row is kept.
    std::vector<Case> cases{
        {"same version", versioned("0.5"), true},
        {"same version written longer", versioned("0.50"), true},
        {"older version", versioned("0.4"), false},
        {"per-user version", versioned("0.6"), false},
        {"version that is no number", versioned("v0.5"), false},
        {"empty version", versioned(""), false},
        {"version beyond a float's range", versioned("1e300"), false},
        {"negative version beyond a float's range", versioned("-1e300"), false},
        {"no config table", {"CREATE TABLE city (id, dicName, longitude, latitude)",
                             "INSERT INTO city VALUES ('9', 'Marker', '0', '0')"}, true},
        {"no version row", {"CREATE TABLE config (key, value)", "INSERT INTO config VALUES ('other', '0.1')",
                            "CREATE TABLE city (id, dicName, longitude, latitude)",
                            "INSERT INTO city VALUES ('9', 'Marker', '0', '0')"}, true},
    };
    for (const auto& c : cases) {
        // A fresh harness per case gives each case its own home and its own start-up check.
        test::AppHarness harness;
        fs::path working = harness.services().home().documents() / LocalDatabases::kPublicDatabaseName;
        makeDatabase(working, c.statements);
        // getCity tells which file is in use: Marker only in the written copy, an empty list from
        // the shipped file.
        auto cities = CityModel::getCity();
        EXPECT_EQ(dicNames(cities), c.kept ? std::vector<std::string>{"Marker"} : std::vector<std::string>{})
            << c.what;
    }
}

// A damaged copy is set aside, as every damaged file is, and the shipped file takes its place; the loss is told once.
TEST(LocalDatabaseVersionTest, DamagedWorkingCopyIsSetAsideAndReplaced) {
    QuietLog quiet;
    test::AppHarness harness;
    fs::path working = harness.services().home().documents() / LocalDatabases::kPublicDatabaseName;
    // Plain text under the database name, which SQLite cannot open as a database.
    std::ofstream(working) << "this is not a database";
    CityModel city;
    city.dicName = "上海";
    // The save succeeds only because the damaged file was replaced by the shipped one before the
    // write.
    EXPECT_TRUE(city.save());
    EXPECT_EQ(dicNames(CityModel::getCity()), std::vector<std::string>{"上海"});
    // The damaged bytes are kept beside the working copy under the same name with .damaged
    // appended.
    EXPECT_EQ(platform::files::read(working.string() + ".damaged"), "this is not a database");
    // takeLossNotice reports the loss once and then resets; a damaged file is no refusal, so that
    // notice stays false.
    EXPECT_TRUE(LocalDatabases::shared().takeLossNotice());
    EXPECT_FALSE(LocalDatabases::shared().takeLossNotice());
    EXPECT_FALSE(LocalDatabases::shared().takeRefusalNotice());
}

// A sound copy of another version is replaced as designed: nothing is set aside and no loss is told.
TEST(LocalDatabaseVersionTest, OutdatedCopyIsReplacedWithoutALossNotice) {
    QuietLog quiet;
    test::AppHarness harness;
    fs::path working = harness.services().home().documents() / LocalDatabases::kPublicDatabaseName;
    makeDatabase(working, versioned("0.4"));
    EXPECT_TRUE(CityModel::getCity().empty());
    // Unlike a damaged copy, an outdated one is not set aside and no loss is reported.
    EXPECT_FALSE(fs::exists(working.string() + ".damaged"));
    EXPECT_FALSE(LocalDatabases::shared().takeLossNotice());
}

// A healthy copy this user may not read is a permission problem: it is told, kept as it is, never replaced, and
// every operation gives its empty answer. Root reads every file, so the check runs as an unprivileged user in a
// child process when the test runs as root.
TEST(LocalDatabaseVersionTest, AnUnreadableCopyIsToldAndKept) {
    QuietLog quiet;
    test::AppHarness harness;
    const fs::path working = harness.services().home().documents() / LocalDatabases::kPublicDatabaseName;
    makeDatabase(working, versioned("0.5"));
    // Mode 0 takes away every permission from the file.
    ASSERT_EQ(::chmod(working.c_str(), 0), 0);
    // Runs in a child process through EXPECT_EXIT, since the change of user cannot be undone in
    // the test process; the exit code carries the result, 0 only when every check passed.
    const auto check = [&] {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        auto& databases = LocalDatabases::shared();
        const bool told = databases.takeRefusalNotice();
        // Kept means no cities read, no save accepted, no loss reported and no .damaged file: an
        // unreadable file is not treated as a damaged one.
        const bool kept = CityModel::getCity().empty() && !CityModel().save() && !databases.takeLossNotice() &&
                          !fs::exists(working.string() + ".damaged");
        std::_Exit(told && kept ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
    // Back in the parent, with 0600 restored, Marker is still there, so the file was neither
    // replaced nor changed.
    ASSERT_EQ(::chmod(working.c_str(), 0600), 0);
    SqliteDatabase db(working);
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.intForQuery("SELECT count(*) FROM city WHERE dicName = 'Marker'"), 1);
}

// A working copy SQLite can open but not use: empty, without tables, or with a damaged page. Each is replaced by
// the shipped file, so that saved accounts and cities are written again.
TEST(LocalDatabaseVersionTest, EmptyOrPageDamagedCopyIsReplaced) {
    QuietLog quiet;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases{
        {"0-byte file", [](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); }},
        {"no tables", [](const fs::path& path) { makeDatabase(path, {"PRAGMA user_version = 3"}); }},
        {"damaged page", [](const fs::path& path) {
             // Forty rows of 2000 characters push the data well past the first pages, so the
             // middle of the file lies in table data rather than the schema.
             auto statements = versioned("0.5");
             statements.push_back("CREATE TABLE filler (text TEXT)");
             for (int i = 0; i < 40; ++i)
                 statements.push_back("INSERT INTO filler VALUES (printf('%.2000c', 'x'))");
             makeDatabase(path, statements);
             // Overwrite the middle of the file, past the schema page, with bytes that are no b-tree page.
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             // Writing starts at half the file's size and covers 8192 bytes, which may run past
             // the old end of the file.
             file.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
             const std::string garbage(8192, '\xA5');
             file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
         }},
    };
    for (const auto& c : cases) {
        test::AppHarness harness;
        const fs::path working = harness.services().home().documents() / LocalDatabases::kPublicDatabaseName;
        c.make(working);
        CityModel city;
        city.dicName = "上海";
        // The save succeeding shows the unusable copy was replaced before the write.
        EXPECT_TRUE(city.save()) << c.what;
        EXPECT_EQ(dicNames(CityModel::getCity()), std::vector<std::string>{"上海"}) << c.what;
        auto db = LocalDatabases::openPublic();
        ASSERT_TRUE(db) << c.what;
        // An account table and a quick_check of "ok" show the shipped file is now the one in use.
        EXPECT_EQ(db->intForQuery("SELECT count(*) FROM sqlite_master WHERE name = 'account'"), 1) << c.what;
        EXPECT_EQ(db->executeQuery("PRAGMA quick_check").at(0).text("quick_check"), "ok") << c.what;
    }
}

TEST(LocalDatabaseVersionTest, ReplacesAtMostOncePerStart) {
    QuietLog quiet;
    test::TempDir documents;
    test::TempDir bundle;
    // A shipped file that itself has another version than the client expects.
    makeDatabase(bundle.path() / LocalDatabases::kPublicDatabaseName, versioned("0.4"));
    makeDatabase(documents.path() / LocalDatabases::kPublicDatabaseName, versioned("0.3"));

    // Built over temporary directories, so no harness supplies the shipped file and the check runs
    // only when called.
    LocalDatabases databases(documents.path(), bundle.path());
    databases.checkPublicDatabase();
    ASSERT_TRUE(databases.publicDB);
    ASSERT_TRUE(databases.publicDB->open());
    auto version = databases.publicDB->executeQuery("SELECT value FROM config");
    ASSERT_EQ(version.size(), 1u);
    // The 0.3 copy is replaced by the shipped 0.4 file, and that file, though also not the
    // expected version, is not replaced again within the same start.
    EXPECT_EQ(version[0].text("value"), "0.4");

    // The next start replaces it again, once.
    databases.publicDB->executeUpdate("UPDATE config SET value = '0.3'");
    // Closed so the next instance opens the file afresh.
    databases.publicDB->close();
    LocalDatabases nextStart(documents.path(), bundle.path());
    nextStart.checkPublicDatabase();
    ASSERT_TRUE(nextStart.publicDB && nextStart.publicDB->open());
    EXPECT_EQ(nextStart.publicDB->executeQuery("SELECT value FROM config")[0].text("value"), "0.4");
}

// An outdated working copy stays in use when there is no shipped file to put in its place.
TEST(LocalDatabaseVersionTest, OutdatedCopyIsKeptWhenNothingIsShipped) {
    QuietLog quiet;
    test::TempDir documents;
    test::TempDir emptyBundle;
    const auto working = documents.path() / LocalDatabases::kPublicDatabaseName;
    makeDatabase(working, versioned("0.4"));

    // The bundle directory holds no database, so there is nothing to replace the outdated copy
    // with.
    LocalDatabases databases(documents.path(), emptyBundle.path());
    databases.checkPublicDatabase();
    // The outdated copy is neither removed nor emptied; its Marker row is still read.
    ASSERT_TRUE(fs::exists(working));
    ASSERT_TRUE(databases.publicDB && databases.publicDB->open());
    const auto rows = databases.publicDB->executeQuery("SELECT dicName FROM city");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("dicName"), "Marker");
}

TEST(LocalDatabaseVersionTest, WithoutADatabaseEveryOperationGivesItsEmptyAnswer) {
    QuietLog quiet;
    test::AppHarness harness;
    test::TempDir emptyBundle;
    // Neither a working copy nor a shipped file exists, so publicDB stays empty after the check.
    auto databases =
        std::make_shared<LocalDatabases>(harness.services().home().documents(), emptyBundle.path());
    databases->checkPublicDatabase();
    EXPECT_FALSE(databases->publicDB);
    // Registered as the shared instance, so CityModel and PositionSearchSQL use this one without a
    // database.
    harness.services().set<LocalDatabases>(databases);

    CityModel city;
    city.dicName = "上海";
    EXPECT_FALSE(city.save());
    EXPECT_FALSE(CityModel::deleteAll());
    EXPECT_TRUE(CityModel::getCity().empty());
    EXPECT_TRUE(CityModel::searchCityWithCityName("上海").empty());
    PositionSearchSQL history(0);
    // The writes give no result to check; the empty list and zero count that follow show they
    // changed nothing.
    history.insertHistorySearchTableWithName("a", "b", "1", "2", "c");
    history.deleteHistorySearchTableWithPositionModel({});
    history.deleteAllDatas();
    EXPECT_TRUE(history.getSearchHistoryLists().empty());
    EXPECT_EQ(history.getTheSqlDataCount(), 0);
}

TEST_F(LocalDatabaseTest, HistoryKeepsPlacesOldestFirstAndSkipsSameCoordinates) {
    PositionSearchSQL nearby(1);
    PositionSearchSQL traded(0);
    // Type 1 uses the nearby table, 0 the traded-place table, and any other value, such as 7,
    // falls back to the nearby table.
    EXPECT_EQ(nearby.sqlTableName(), "NearBySearchHistoryList");
    EXPECT_EQ(traded.sqlTableName(), "TradedPlaceHistoryList");
    EXPECT_EQ(PositionSearchSQL(7).sqlTableName(), "NearBySearchHistoryList");

    nearby.insertHistorySearchTableWithName("人民广场", "黄浦区人民大道", "31.2", "121.47", "上海");
    // Quotes and SQL text are stored exactly as given, so the values are bound rather than pasted
    // into the statement; the city save below shows no table was dropped.
    nearby.insertHistorySearchTableWithName("People's Square'); DROP TABLE city; --", "O'Brien Rd", "31.23",
                                            "121.47", "上海");
    // Same latitude and longitude texts as the first row, so it is skipped whatever its name,
    // address or city.
    nearby.insertHistorySearchTableWithName("另一个名字", "另一个地址", "31.2", "121.47", "北京");  // same place
    // "31.20" differs from "31.2" as text, so this row is stored: coordinates are compared as
    // text, not as numbers.
    nearby.insertHistorySearchTableWithName("人民广场", "黄浦区人民大道", "31.20", "121.47", "上海");  // other text
    traded.insertHistorySearchTableWithName("虹桥机场", "长宁区", "31.19", "121.33", "上海");

    auto places = nearby.getSearchHistoryLists();
    // Three rows remain, oldest first, with IDs counting up from 1.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(nearby.getTheSqlDataCount(), 3);
    EXPECT_EQ(places[0].name, "人民广场");
    EXPECT_EQ(places[0].address, "黄浦区人民大道");
    EXPECT_EQ(places[0].cityName, "上海");
    EXPECT_EQ(places[1].name, "People's Square'); DROP TABLE city; --");
    EXPECT_EQ(places[1].address, "O'Brien Rd");
    EXPECT_EQ(places[2].latitude, "31.20");
    EXPECT_EQ(places[2].longitude, "121.47");
    EXPECT_EQ(places[0].ID, "1");
    EXPECT_EQ(places[1].ID, "2");
    EXPECT_EQ(traded.getTheSqlDataCount(), 1);
    CityModel city;
    EXPECT_TRUE(city.save());  // the city table is still there

    PositionSearchModel unknown;
    unknown.ID = "99";
    // Neither an unknown ID nor an empty model removes a row.
    nearby.deleteHistorySearchTableWithPositionModel(unknown);
    nearby.deleteHistorySearchTableWithPositionModel(PositionSearchModel{});
    EXPECT_EQ(nearby.getTheSqlDataCount(), 3);
    // Deletes by the row's ID, so the third row moves up to index 1.
    nearby.deleteHistorySearchTableWithPositionModel(places[1]);
    places = nearby.getSearchHistoryLists();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].latitude, "31.20");

    nearby.deleteAllDatas();
    EXPECT_EQ(nearby.getTheSqlDataCount(), 0);
    EXPECT_TRUE(nearby.getSearchHistoryLists().empty());
    // deleteAllDatas clears only the nearby table; the traded table keeps its row.
    EXPECT_EQ(traded.getTheSqlDataCount(), 1);
}

// A place is the same only when both coordinates match: one coordinate alone never makes a duplicate.
TEST_F(LocalDatabaseTest, HistoryTellsPlacesApartByEitherCoordinate) {
    PositionSearchSQL nearby(1);
    nearby.insertHistorySearchTableWithName("甲", "a", "31.2", "121.47", "上海");
    nearby.insertHistorySearchTableWithName("乙", "b", "31.2", "121.48", "上海");   // same latitude
    nearby.insertHistorySearchTableWithName("丙", "c", "31.3", "121.47", "上海");   // same longitude
    nearby.insertHistorySearchTableWithName("丁", "d", "31.2", "121.48", "上海");   // same as 乙
    std::vector<std::string> names;
    for (const auto& place : nearby.getSearchHistoryLists()) names.push_back(place.name.value_or(""));
    // 丁 matches 乙 on both coordinates and is skipped, while 乙 and 丙 each share only one coordinate
    // with 甲 and are kept.
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "乙", "丙"}));
}

TEST_F(LocalDatabaseTest, CitiesAreSavedListedAndFoundByExactName) {
    const std::vector<std::vector<const char*>> rows{{"1", "上海", "121.47", "31.23"},
                                                     {"2", "Xi'an", "108.94", "34.34"},
                                                     {"3", "shanghai", "0", "0"},
                                                     {"1", "上海", "121.47", "31.23"}};
    for (const auto& row : rows) {
        CityModel city;
        city.id = row[0];
        city.dicName = row[1];
        city.longitude = row[2];
        city.latitude = row[3];
        // Each save inserts a new row, so the repeated 上海 city is stored twice.
        EXPECT_TRUE(city.save());
    }
    CityModel unnamed;
    unnamed.id = "4";
    // A city without a name is still saved.
    EXPECT_TRUE(unnamed.save());

    auto cities = CityModel::getCity();
    EXPECT_EQ(dicNames(cities), (std::vector<std::string>{"上海", "Xi'an", "shanghai", "上海", "(none)"}));
    EXPECT_EQ(cities[0].toJson(),
              (nlohmann::json{{"id", "1"}, {"dicName", "上海"}, {"longitude", "121.47"}, {"latitude", "31.23"}}));

    // Lookup is exact and case-sensitive: both 上海 rows match, "Shanghai" does not find "shanghai",
    // and % is no wildcard.
    EXPECT_EQ(CityModel::searchCityWithCityName("上海").size(), 2u);
    EXPECT_EQ(CityModel::searchCityWithCityName("Xi'an").at(0).id, "2");
    EXPECT_TRUE(CityModel::searchCityWithCityName("Shanghai").empty());
    EXPECT_TRUE(CityModel::searchCityWithCityName("上%").empty());
    // A missing name finds exactly the rows saved without one.
    auto unnamedRows = CityModel::searchCityWithCityName(std::nullopt);
    ASSERT_EQ(unnamedRows.size(), 1u);
    EXPECT_EQ(unnamedRows[0].id, "4");

    // A table filled elsewhere with numbers still gives text fields.
    ASSERT_TRUE(LocalDatabases::openPublic()->executeUpdate("INSERT INTO city VALUES (5, 'n', 121.5, 31)"));
    EXPECT_EQ(CityModel::searchCityWithCityName("n").at(0).toJson(),
              (nlohmann::json{{"id", "5"}, {"dicName", "n"}, {"longitude", "121.5"}, {"latitude", "31"}}));

    EXPECT_TRUE(CityModel::deleteAll());
    EXPECT_TRUE(CityModel::getCity().empty());
}

// A new city list replaces the table whole, in its order; a list the table refuses part-way leaves the cities
// as they were, never half of each.
TEST_F(LocalDatabaseTest, CityListIsReplacedWholeOrNotAtAll) {
    const auto city = [](const char* id, const char* name) {
        CityModel made;
        made.id = id;
        made.dicName = name;
        return made;
    };
    ASSERT_TRUE(CityModel::replaceAll({city("1", "北京"), city("2", "上海")}));
    ASSERT_TRUE(CityModel::replaceAll({city("3", "广州"), city("4", "深圳"), city("5", "杭州")}));
    EXPECT_EQ(dicNames(CityModel::getCity()), (std::vector<std::string>{"广州", "深圳", "杭州"}));

    // A trigger that aborts any insert of the name 坏, so the second of the three inserts below
    // fails.
    ASSERT_TRUE(LocalDatabases::openPublic()->executeUpdate(
        "CREATE TRIGGER refuse BEFORE INSERT ON city WHEN NEW.dicName = '坏' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(CityModel::replaceAll({city("6", "成都"), city("7", "坏"), city("8", "南京")}));
    // Nothing of the failed replacement remains: neither the removal of the old rows nor the
    // insert of 成都.
    EXPECT_EQ(dicNames(CityModel::getCity()), (std::vector<std::string>{"广州", "深圳", "杭州"}));

    // An empty list is accepted and empties the table.
    EXPECT_TRUE(CityModel::replaceAll({}));
    EXPECT_TRUE(CityModel::getCity().empty());
}

TEST_F(LocalDatabaseTest, SavedDataSurvivesARestartWithTheSameVersion) {
    PositionSearchSQL(1).insertHistorySearchTableWithName("a", "b", "1", "2", "c");
    harness.restart();
    // After the harness restart the copy still has the current version and is kept, so the row
    // saved before is still counted.
    EXPECT_EQ(PositionSearchSQL(1).getTheSqlDataCount(), 1);
}

}  // namespace
}  // namespace mulan
