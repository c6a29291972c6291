#pragma once

// Records of searching, of the home screen and of a few settings the client fetches.

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

using mapping::List;
using mapping::Text;

// The conditions of a car search, filled by the search screens and read by the result lists.
struct CustomSearchModel : mapping::Record<CustomSearchModel> {
    Text byCarTime;
    Text backCarTime;
    Text address;
    Text rentMoney;
    Text rentMoney2;
    Text categoryId;
    Text conditionValue;
    Text transmission;
    Text carType;
    Text peopleNumber;
    Text orderType;
    Text subCategoryId;
    Text carConfig;
    Text userLongitude;
    Text userLatitude;
    Text carBrandName;
    Text carEmissions;
    Text categoryType;
    Text carTypeName;
    MULAN_FIELDS(CustomSearchModel);
};

// One rent plan an owner published for a car.
struct RentPlanningModel : mapping::Record<RentPlanningModel> {
    Text carId;
    Text startTime;
    Text endTime;
    Text id;
    Text publishTime;
    Text days;
    Text isExpired;
    Text carIntentionCount;
    MULAN_FIELDS(RentPlanningModel);
};

// A point of a home tile.
struct HomeScenesMapModel : mapping::Record<HomeScenesMapModel> {
    Text latitude;
    Text longitude;
    MULAN_FIELDS(HomeScenesMapModel);
};

// One tile of a home row, or one entry of the discovery list.
struct HomeScenesModel : mapping::Record<HomeScenesModel> {
    Text id;
    Text actionId;
    Text sceneName;
    Text analyticsKey;
    Text backImg;
    Text wapUrl;
    Text mapsNum;
    std::optional<std::vector<HomeScenesMapModel>> maps;
    Text subjectId;
    Text shareTitle;
    Text shareContent;
    Text shareImageUrl;
    MULAN_FIELDS(HomeScenesModel);
};

// One row of the home screen.
struct HomeTemplateModel : mapping::Record<HomeTemplateModel> {
    Text id;
    Text templateName;
    Text templateSize;
    std::optional<std::vector<HomeScenesModel>> tIndexScenes;
    MULAN_FIELDS(HomeTemplateModel);
};

// One banner of the home screen (also made for a pushed web page).
struct BannerModel : mapping::Record<BannerModel> {
    Text adimageurl;
    Text carId;
    Text externalUrl;
    Text responseType;
    Text shareContent;
    Text shareImageUrl;
    Text shareTitle;
    Text subjectId;
    Text id;
    MULAN_FIELDS(BannerModel);
};

// One topic of the topics list.
struct FeatureModel : mapping::Record<FeatureModel> {
    Text id;
    Text featureTitle;
    Text featureCoverImg;
    MULAN_FIELDS(FeatureModel);
};

// The holiday calendar.
struct CommonHolidaysModel : mapping::Record<CommonHolidaysModel> {
    std::optional<List> holiday;  // objects with "holidayName" and "vacation"
    std::optional<List> holidayDefine;
    std::optional<List> vacations;  // date texts
    MULAN_FIELDS(CommonHolidaysModel);
};

// The newest version of the client.
struct AppVersionModel : mapping::Record<AppVersionModel> {
    Text iosDownPath;
    Text iosIsUpdate;
    Text iosVersion;
    Text iosVersionExplain;
    MULAN_FIELDS(AppVersionModel);
};

// What a share sends.
struct ShareInfoModel : mapping::Record<ShareInfoModel> {
    Text wapUrl;
    Text shareContent;
    Text shareImageUrl;
    Text shareTitle;
    MULAN_FIELDS(ShareInfoModel);

    // The address the share links to: `wapUrl` with "?userId=<id>" appended, or "&userId=<id>" when it already
    // holds a "?"; unchanged when it already contains "userId" anywhere. Nothing when there is no `wapUrl`.
    Text shareUrlWithUserId(const std::string& userId) const;
};

struct SearchListConditionModel : mapping::Record<SearchListConditionModel> {
    Text conditionValue;
    Text conditionText;
    MULAN_FIELDS(SearchListConditionModel);
};

struct RecommendedVehicleModel : mapping::Record<RecommendedVehicleModel> {
    Text id;
    Text address;
    Text imagePic;
    Text money;
    Text carName;
    MULAN_FIELDS(RecommendedVehicleModel);
};

// One hot brand or category offered to the system search index.
struct CoreSpotlightModel : mapping::Record<CoreSpotlightModel> {
    Text title;
    Text contentDescription;
    Text logoUrl;
    std::optional<List> keywords;  // texts
    Text categoryId;
    Text carName;
    Text isModify;
    MULAN_FIELDS(CoreSpotlightModel);
};

// The launch advertisement of a city.
struct ListBootPageModel : mapping::Record<ListBootPageModel> {
    Text id;
    Text isIgnore;
    Text waitTime;
    Text image;
    Text type;
    Text url;
    Text city;
    Text upTime;
    Text downTime;
    MULAN_FIELDS(ListBootPageModel);
};

// One stored place of a position history (filled from the local database, not from JSON).
struct PositionSearchModel {
    Text ID;
    Text name;
    Text address;
    Text latitude;
    Text longitude;
    Text cityName;
};

}  // namespace mulan
