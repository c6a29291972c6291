#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/SearchModels.h"

namespace mulan {

// The store of one position-history table of the public database, owned by the screen that shows or records it.
// Every operation opens the database, runs its statements and closes it; without a database, lists are empty,
// counts 0 and changes do nothing.
class PositionSearchSQL {
public:
    static constexpr std::string_view kNearByTable = "NearBySearchHistoryList";
    static constexpr std::string_view kTradedPlaceTable = "TradedPlaceHistoryList";

    // Kind 0: the hand-over places ("TradedPlaceHistoryList"); any other kind: the nearby search and pick-up
    // places ("NearBySearchHistoryList"). Creates the table when it is missing.
    explicit PositionSearchSQL(std::uint64_t positionFrom);

    // The table this store works on: always one of the two names above.
    std::string_view sqlTableName() const { return sqlTableName_; }

    void createHistorySearchTable();
    // Every row, oldest first.
    std::vector<PositionSearchModel> getSearchHistoryLists();
    std::int32_t getTheSqlDataCount();
    // Deletes the row whose ID is the record's ID.
    void deleteHistorySearchTableWithPositionModel(const PositionSearchModel& model);
    void deleteAllDatas();
    // Adds the place unless a row already has the same latitude and longitude texts.
    void insertHistorySearchTableWithName(const std::string& name, const std::string& andAddress,
                                          const std::string& andLatitude, const std::string& andLongitude,
                                          const std::string& andCityName);

private:
    // A statement with the table's name put in at "{}". The name is one of two fixed texts; values are bound.
    std::string sql(std::string_view pattern) const;

    std::string_view sqlTableName_;
};

}  // namespace mulan
