#pragma once

#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// A city of the service, from the server's city list and from the local table "city".
struct CityModel : mapping::Record<CityModel> {
    mapping::Text id;
    mapping::Text dicName;
    mapping::Text longitude;
    mapping::Text latitude;
    MULAN_FIELDS(CityModel);

    // The table "city" of the public database. Without a database the changes report false and the reads are
    // empty.
    bool save() const;
    static bool deleteAll();
    // Puts `cities` in place of every row, in their order, in one transaction: all of them, or on failure the rows
    // as they were.
    static bool replaceAll(const std::vector<CityModel>& cities);
    // Every row, in the table's order.
    static std::vector<CityModel> getCity();
    // The rows whose dicName is exactly `name` (no pattern, no case folding); no name finds the rows without one.
    static std::vector<CityModel> searchCityWithCityName(const mapping::Text& name);
};

}  // namespace mulan
