/*
 * Stores CityModel records in the public database's "city" table and reads them back. Each method
 * opens that database itself; a failed open makes changes return false and reads return an empty
 * list. Reads turn every row into JSON and map it with fromJson.
 */
#include "Services/Models/CityModel.h"

#include "Services/Database/LocalDatabases.h"

namespace mulan {

MULAN_RECORD(CityModel, MULAN_FIELD(id), MULAN_FIELD(dicName), MULAN_FIELD(longitude), MULAN_FIELD(latitude))

namespace {

// Rows that fromJson rejects are skipped, so the result can be shorter than the query's rows.
std::vector<CityModel> citiesOf(const std::vector<SqlRow>& rows) {
    std::vector<CityModel> cities;
    for (const auto& row : rows) {
        if (auto city = CityModel::fromJson(row.toJson())) cities.push_back(std::move(*city));
    }
    return cities;
}

// The placeholders bind in column order, so callers pass id, dicName, longitude and latitude in
// that order.
constexpr const char* kInsertCity = "INSERT INTO city (id,dicName,longitude,latitude) VALUES (?, ?, ?, ?)";

}  // namespace

bool CityModel::save() const {
    auto db = LocalDatabases::openPublic();
    return db && db->executeUpdate(kInsertCity, {id, dicName, longitude, latitude});
}

bool CityModel::replaceAll(const std::vector<CityModel>& cities) {
    auto db = LocalDatabases::openPublic();
    return db && db->transaction([&] {
        if (!db->executeUpdate("DELETE FROM city")) return false;
        for (const auto& city : cities) {
            if (!db->executeUpdate(kInsertCity, {city.id, city.dicName, city.longitude, city.latitude})) return false;
        }
        return true;
    });
}

bool CityModel::deleteAll() {
    auto db = LocalDatabases::openPublic();
    return db && db->executeUpdate("DELETE FROM city");
}

std::vector<CityModel> CityModel::getCity() {
    auto db = LocalDatabases::openPublic();
    return db ? citiesOf(db->executeQuery("SELECT * FROM city")) : std::vector<CityModel>{};
}

std::vector<CityModel> CityModel::searchCityWithCityName(const mapping::Text& name) {
    auto db = LocalDatabases::openPublic();
    // SQL's IS compares like = but also treats NULL as equal to NULL, which is how a missing name
    // finds the rows without one.
    return db ? citiesOf(db->executeQuery("SELECT * FROM city WHERE dicName IS ?", {name}))
              : std::vector<CityModel>{};
}

}  // namespace mulan
