#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "Services/Models/SearchModels.h"

namespace mulan {

// The driving score summary ("data"."scores").
struct DriveScoreModel : mapping::Record<DriveScoreModel> {
    mapping::Text rank;
    mapping::Text tripMileage;
    mapping::Text idleTimeScore;
    mapping::Text rapidCountScore;
    mapping::Text breaksCountScore;
    mapping::Text score;
    mapping::Text scoreExplain_url;
    std::optional<ShareInfoModel> shareInfo;  // from "data"."shareInfo", set by the screen
    MULAN_FIELDS(DriveScoreModel);
};

// One driving record ("data"."driveData").
struct DriverDataModel : mapping::Record<DriverDataModel> {
    mapping::Text id;
    mapping::Text byCarTime;
    mapping::Text obdCode;
    mapping::Text orderId;
    mapping::Text carId;
    mapping::Text score;
    mapping::Text carName;
    mapping::Text tripMileage;
    mapping::Text tripTime;
    mapping::Text speedMax;
    mapping::Text speedAvg;
    mapping::Text rapidCountAvg;
    mapping::Text breaksCountAvg;
    mapping::Text idleTimePercent;
    mapping::Text palteNum;
    MULAN_FIELDS(DriverDataModel);
};

namespace drivescore {

inline constexpr int kRenterTag = 100;
inline constexpr int kOwnerTag = 200;
inline constexpr long kPageSize = 10;
// The list offset at which the header's tab row reaches the navigation bar.
inline constexpr double kTabRowOffset = 280;

// The level word of a part score: "暂无", "最差", "较差", "一般", "良好", "极好".
std::string scoreLevel(const std::optional<std::string>& partScore);
// Whether the score is shown (its number above 0).
bool hasScore(const std::optional<std::string>& score);
// A renter-only user: an authenticated renter ("4") who is not an authenticated owner.
bool isRenterOnly(const std::optional<std::string>& tenantType, const std::optional<std::string>& carownerType);
// The empty view's type for the shown kind: 1 renter, 2 owner, 3 renter records of a user who is not an
// authenticated renter (integer tenantType 3 or less).
int emptyViewType(int selectedTag, const std::optional<std::string>& tenantType);
// The empty view's top in the list.
double emptyViewTop(double screenHeight, bool renterOnly);
// Where the list goes after an answer: none to stay, else the offset to scroll to (animated).
std::optional<double> repositionedOffset(double offset, double contentHeight, double visibleHeight, bool hasRecords);
// The badge lines of a record row: "最近" over "一次"/"一周" on the first row, else the year over MM-dd.
struct Badge {
    std::string line1, line2;
};
Badge timeBadge(const std::optional<std::string>& byCarTime, bool mostRecent, bool ownerRecord);

}  // namespace drivescore
}  // namespace mulan
