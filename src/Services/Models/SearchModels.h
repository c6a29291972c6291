#pragma once

// Records of searching, of the home screen and of a few settings the client fetches.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// The conditions of a car search, filled by the search screens and read by the result lists.
struct CustomSearchModel : mapping::Record<CustomSearchModel> {
    // The record as each screen that starts a search creates it (fields not named stay unset).
    // The precise search screen: empty times, address and upper price, lowest price "0", and "1" (any) for
    // transmission, seats and car type.
    static CustomSearchModel forPreciseSearch();
    // The nearby map: as the precise search, but upper price "1", empty category, sub-category, type, brand and
    // configuration, emissions "1", and an empty position.
    static CustomSearchModel forNearbyMap();
    // The one-key-rent form: as the nearby map, without the position.
    static CustomSearchModel forOneKeyRent();
    // The home screen and the Spotlight entry: only the chosen category.
    static CustomSearchModel forCategory(mapping::Text categoryId);
    // The owners' answers to a one-key rent: only the times of the request, given in milliseconds since 1970,
    // written "yyyy-MM-dd HH:mm" in Beijing time, as the server writes its times.
    static CustomSearchModel forOwnerAnswers(std::int64_t byCarMilliseconds, std::int64_t backCarMilliseconds);

    mapping::Text byCarTime;
    mapping::Text backCarTime;
    mapping::Text address;
    mapping::Text rentMoney;
    mapping::Text rentMoney2;
    mapping::Text categoryId;
    mapping::Text conditionValue;
    mapping::Text transmission;
    mapping::Text carType;
    mapping::Text peopleNumber;
    mapping::Text orderType;
    mapping::Text subCategoryId;
    mapping::Text carConfig;
    mapping::Text userLongitude;
    mapping::Text userLatitude;
    mapping::Text carBrandName;
    mapping::Text carEmissions;
    mapping::Text categoryType;
    mapping::Text carTypeName;
    MULAN_FIELDS(CustomSearchModel);
};

// A brand tile of the hot-brand strip: the filter value, the shown name and the logo's path on the web host.
struct SearchListBrandModel : mapping::Record<SearchListBrandModel> {
    mapping::Text categoryId;
    mapping::Text cateName;
    mapping::Text brandImg;
    MULAN_FIELDS(SearchListBrandModel);
};

// One rent plan an owner published for a car.
struct RentPlanningModel : mapping::Record<RentPlanningModel> {
    mapping::Text carId;
    mapping::Text startTime;
    mapping::Text endTime;
    mapping::Text id;
    mapping::Text publishTime;
    mapping::Text days;
    mapping::Text isExpired;
    mapping::Text carIntentionCount;
    MULAN_FIELDS(RentPlanningModel);
};

// A point of a home tile.
struct HomeScenesMapModel : mapping::Record<HomeScenesMapModel> {
    mapping::Text latitude;
    mapping::Text longitude;
    MULAN_FIELDS(HomeScenesMapModel);
};

// One tile of a home row, or one entry of the discovery list.
struct HomeScenesModel : mapping::Record<HomeScenesModel> {
    mapping::Text id;
    mapping::Text actionId;
    mapping::Text sceneName;
    mapping::Text analyticsKey;
    mapping::Text backImg;
    mapping::Text wapUrl;
    mapping::Text mapsNum;
    std::optional<std::vector<HomeScenesMapModel>> maps;
    mapping::Text subjectId;
    mapping::Text shareTitle;
    mapping::Text shareContent;
    mapping::Text shareImageUrl;
    MULAN_FIELDS(HomeScenesModel);
};

// One row of the home screen.
struct HomeTemplateModel : mapping::Record<HomeTemplateModel> {
    mapping::Text id;
    mapping::Text templateName;
    mapping::Text templateSize;
    std::optional<std::vector<HomeScenesModel>> tIndexScenes;
    MULAN_FIELDS(HomeTemplateModel);
};

// One banner of the home screen (also made for a pushed web page).
struct BannerModel : mapping::Record<BannerModel> {
    mapping::Text adimageurl;
    mapping::Text carId;
    mapping::Text externalUrl;
    mapping::Text responseType;
    mapping::Text shareContent;
    mapping::Text shareImageUrl;
    mapping::Text shareTitle;
    mapping::Text subjectId;
    mapping::Text id;
    MULAN_FIELDS(BannerModel);
};

// One topic of the topics list.
struct FeatureModel : mapping::Record<FeatureModel> {
    mapping::Text id;
    mapping::Text featureTitle;
    mapping::Text featureCoverImg;
    MULAN_FIELDS(FeatureModel);
};

// The holiday calendar.
struct CommonHolidaysModel : mapping::Record<CommonHolidaysModel> {
    std::optional<mapping::List> holiday;  // objects with "holidayName" and "vacation"
    std::optional<mapping::List> holidayDefine;
    std::optional<mapping::List> vacations;  // date texts
    MULAN_FIELDS(CommonHolidaysModel);
};

// The newest version of the client.
struct AppVersionModel : mapping::Record<AppVersionModel> {
    mapping::Text iosDownPath;
    mapping::Text iosIsUpdate;
    mapping::Text iosVersion;
    mapping::Text iosVersionExplain;
    MULAN_FIELDS(AppVersionModel);
};

// What a share sends.
struct ShareInfoModel : mapping::Record<ShareInfoModel> {
    mapping::Text wapUrl;
    mapping::Text shareContent;
    mapping::Text shareImageUrl;
    mapping::Text shareTitle;
    MULAN_FIELDS(ShareInfoModel);

    // The address the share links to: `wapUrl` with "?userId=<id>" appended, or "&userId=<id>" when it already
    // holds a "?"; unchanged when it already contains "userId" anywhere. Nothing when there is no `wapUrl`.
    mapping::Text shareUrlWithUserId(const std::string& userId) const;
};

struct SearchListConditionModel : mapping::Record<SearchListConditionModel> {
    mapping::Text conditionValue;
    mapping::Text conditionText;
    MULAN_FIELDS(SearchListConditionModel);
};

struct RecommendedVehicleModel : mapping::Record<RecommendedVehicleModel> {
    mapping::Text id;
    mapping::Text address;
    mapping::Text imagePic;
    mapping::Text money;
    mapping::Text carName;
    MULAN_FIELDS(RecommendedVehicleModel);
};

// One hot brand or category offered to the system search index.
struct CoreSpotlightModel : mapping::Record<CoreSpotlightModel> {
    mapping::Text title;
    mapping::Text contentDescription;
    mapping::Text logoUrl;
    std::optional<mapping::List> keywords;  // texts
    mapping::Text categoryId;
    mapping::Text carName;
    mapping::Text isModify;
    MULAN_FIELDS(CoreSpotlightModel);
};

// The launch advertisement of a city.
struct ListBootPageModel : mapping::Record<ListBootPageModel> {
    mapping::Text id;
    mapping::Text isIgnore;
    mapping::Text waitTime;
    mapping::Text image;
    mapping::Text type;
    mapping::Text url;
    mapping::Text city;
    mapping::Text upTime;
    mapping::Text downTime;
    MULAN_FIELDS(ListBootPageModel);
};

// One stored place of a position history (filled from the local database, not from JSON).
struct PositionSearchModel {
    mapping::Text ID;
    mapping::Text name;
    mapping::Text address;
    mapping::Text latitude;
    mapping::Text longitude;
    mapping::Text cityName;
};

}  // namespace mulan
