/*
 * Keeps a history of picked places in one table of the public database; the constructor picks the
 * table once from the kind it is given and creates it. Each operation opens its own session
 * through LocalDatabases::openPublic, puts the table name into its statement with sql() and binds
 * the values, and the session ends with the call.
 */
#include "Services/Database/PositionSearchSQL.h"

#include "Services/Database/LocalDatabases.h"

namespace mulan {

PositionSearchSQL::PositionSearchSQL(std::uint64_t positionFrom)
    : sqlTableName_(positionFrom != 0 ? kNearByTable : kTradedPlaceTable) {
    createHistorySearchTable();
}

std::string PositionSearchSQL::sql(std::string_view pattern) const {
    std::string statement(pattern);
    // Only the first "{}" is replaced, and each pattern in this file has exactly one.
    statement.replace(statement.find("{}"), 2, sqlTableName_);
    return statement;
}

void PositionSearchSQL::createHistorySearchTable() {
    if (auto db = LocalDatabases::openPublic()) {
        db->executeUpdate(sql("CREATE TABLE IF NOT EXISTS {} (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT, "
                              "ADDRESS TEXT, Latitude TEXT, Longitude TEXT, CityName TEXT)"));
    }
}

std::vector<PositionSearchModel> PositionSearchSQL::getSearchHistoryLists() {
    std::vector<PositionSearchModel> places;
    auto db = LocalDatabases::openPublic();
    if (!db) return places;
    // AUTOINCREMENT IDs only grow, so ordering by ID lists the oldest pick first; the integer ID
    // comes back as decimal text.
    for (const auto& row : db->executeQuery(sql("SELECT * FROM {} ORDER BY ID"))) {
        places.push_back({row.text("ID"), row.text("NAME"), row.text("ADDRESS"), row.text("Latitude"),
                          row.text("Longitude"), row.text("CityName")});
    }
    return places;
}

std::int32_t PositionSearchSQL::getTheSqlDataCount() {
    auto db = LocalDatabases::openPublic();
    if (!db) return 0;
    // count(*) always yields one row, so the 0 from value_or only covers a query that failed.
    return static_cast<std::int32_t>(db->intForQuery(sql("SELECT count(*) FROM {}")).value_or(0));
}

void PositionSearchSQL::deleteHistorySearchTableWithPositionModel(const PositionSearchModel& model) {
    // The record's ID is bound as text, and the integer affinity of the ID column lets "7" match
    // row 7.
    if (auto db = LocalDatabases::openPublic()) db->executeUpdate(sql("DELETE FROM {} WHERE ID = ?"), {model.ID});
}

void PositionSearchSQL::deleteAllDatas() {
    if (auto db = LocalDatabases::openPublic()) db->executeUpdate(sql("DELETE FROM {}"));
}

void PositionSearchSQL::insertHistorySearchTableWithName(const std::string& name, const std::string& andAddress,
                                                         const std::string& andLatitude,
                                                         const std::string& andLongitude,
                                                         const std::string& andCityName) {
    auto db = LocalDatabases::openPublic();
    if (!db) return;
    auto same = db->executeQuery(sql("SELECT ID FROM {} WHERE Latitude = ? AND Longitude = ?"),
                                 {andLatitude, andLongitude});
    // The match is on exact texts, so "30.1" and "30.10" count as different places.
    if (!same.empty()) return;
    db->executeUpdate(sql("INSERT INTO {} (NAME, ADDRESS, Latitude, Longitude, CityName) VALUES (?, ?, ?, ?, ?)"),
                      {name, andAddress, andLatitude, andLongitude, andCityName});
}

}  // namespace mulan
