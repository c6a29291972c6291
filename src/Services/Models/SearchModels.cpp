/*
 * Builds the preset search requests of CustomSearchModel, defines the field tables of the search,
 * home page and sharing records, and adds a share link carrying the user's id. The presets nest:
 * the one-key-rent preset starts from the precise-search one, and the nearby-map preset starts
 * from the one-key-rent one. Each of them sets or overrides a few fields. toJson still writes a
 * field set to the empty text but leaves out an untouched one, so each preset decides which keys a
 * request carries.
 */
#include "Services/Models/SearchModels.h"

#include "Utils/JXTimeInterval.h"

namespace mulan {

// byCarTime, backCarTime, address and rentMoney2 are sent as empty keys rather than left out.
// rentMoney starts at "0", and transmission, peopleNumber and carType start at "1".
CustomSearchModel CustomSearchModel::forPreciseSearch() {
    CustomSearchModel model;
    model.byCarTime = "";
    model.backCarTime = "";
    model.address = "";
    model.rentMoney = "0";
    model.rentMoney2 = "";
    model.transmission = "1";
    model.peopleNumber = "1";
    model.carType = "1";
    return model;
}

// Starts from the precise-search preset, turns rentMoney2 from empty to "1", sets carEmissions to
// "1" and adds five more empty keys.
CustomSearchModel CustomSearchModel::forOneKeyRent() {
    CustomSearchModel model = forPreciseSearch();
    model.rentMoney2 = "1";
    model.categoryId = "";
    model.subCategoryId = "";
    model.carTypeName = "";
    model.carBrandName = "";
    model.carConfig = "";
    model.carEmissions = "1";
    return model;
}

// Everything in the one-key-rent preset, plus both user coordinates sent empty.
CustomSearchModel CustomSearchModel::forNearbyMap() {
    CustomSearchModel model = forOneKeyRent();
    model.userLatitude = "";
    model.userLongitude = "";
    return model;
}

// Only categoryId is set, so toJson gives at most that one key, and nothing at all when the
// argument is empty.
CustomSearchModel CustomSearchModel::forCategory(mapping::Text categoryId) {
    CustomSearchModel model;
    model.categoryId = std::move(categoryId);
    return model;
}

// The times come in milliseconds and are divided by 1000 with integer division before conversion.
// So 1500 ms and 1999 ms both become second 1, and a negative value truncates toward zero.
CustomSearchModel CustomSearchModel::forOwnerAnswers(std::int64_t byCarMilliseconds,
                                                     std::int64_t backCarMilliseconds) {
    CustomSearchModel model;
    model.byCarTime = JXTimeInterval::confromDate(byCarMilliseconds / 1000);
    model.backCarTime = JXTimeInterval::confromDate(backCarMilliseconds / 1000);
    return model;
}

// conditionValue, orderType and categoryType are set by none of the presets above, so they appear
// in a written request only when set elsewhere.
MULAN_RECORD(CustomSearchModel,
             MULAN_FIELD(byCarTime), MULAN_FIELD(backCarTime), MULAN_FIELD(address), MULAN_FIELD(rentMoney),
             MULAN_FIELD(rentMoney2), MULAN_FIELD(categoryId), MULAN_FIELD(conditionValue),
             MULAN_FIELD(transmission), MULAN_FIELD(carType), MULAN_FIELD(peopleNumber), MULAN_FIELD(orderType),
             MULAN_FIELD(subCategoryId), MULAN_FIELD(carConfig), MULAN_FIELD(userLongitude),
             MULAN_FIELD(userLatitude), MULAN_FIELD(carBrandName), MULAN_FIELD(carEmissions),
             MULAN_FIELD(categoryType), MULAN_FIELD(carTypeName))

MULAN_RECORD(SearchListBrandModel, MULAN_FIELD(categoryId), MULAN_FIELD(cateName), MULAN_FIELD(brandImg))

MULAN_RECORD(RentPlanningModel,
             MULAN_FIELD(carId), MULAN_FIELD(startTime), MULAN_FIELD(endTime), MULAN_FIELD(id),
             MULAN_FIELD(publishTime), MULAN_FIELD(days), MULAN_FIELD(isExpired), MULAN_FIELD(carIntentionCount))

MULAN_RECORD(HomeScenesMapModel,
             MULAN_FIELD(latitude), MULAN_FIELD(longitude))

MULAN_RECORD(HomeScenesModel,
             MULAN_FIELD(id), MULAN_FIELD(actionId), MULAN_FIELD(sceneName), MULAN_FIELD(analyticsKey),
             MULAN_FIELD(backImg), MULAN_FIELD(wapUrl), MULAN_FIELD(mapsNum), MULAN_FIELD(maps),
             MULAN_FIELD(subjectId), MULAN_FIELD(shareTitle), MULAN_FIELD(shareContent), MULAN_FIELD(shareImageUrl))

MULAN_RECORD(HomeTemplateModel,
             MULAN_FIELD(id), MULAN_FIELD(templateName), MULAN_FIELD(templateSize), MULAN_FIELD(tIndexScenes))

MULAN_RECORD(BannerModel,
             MULAN_FIELD(adimageurl), MULAN_FIELD(carId), MULAN_FIELD(externalUrl), MULAN_FIELD(responseType),
             MULAN_FIELD(shareContent), MULAN_FIELD(shareImageUrl), MULAN_FIELD(shareTitle), MULAN_FIELD(subjectId),
             MULAN_FIELD(id))

MULAN_RECORD(FeatureModel,
             MULAN_FIELD(id), MULAN_FIELD(featureTitle), MULAN_FIELD(featureCoverImg))

MULAN_RECORD(CommonHolidaysModel,
             MULAN_FIELD(holiday), MULAN_FIELD(holidayDefine), MULAN_FIELD(vacations))

MULAN_RECORD(AppVersionModel,
             MULAN_FIELD(iosDownPath), MULAN_FIELD(iosIsUpdate), MULAN_FIELD(iosVersion),
             MULAN_FIELD(iosVersionExplain))

MULAN_RECORD(ShareInfoModel,
             MULAN_FIELD(wapUrl), MULAN_FIELD(shareContent), MULAN_FIELD(shareImageUrl), MULAN_FIELD(shareTitle))

MULAN_RECORD(SearchListConditionModel,
             MULAN_FIELD(conditionValue), MULAN_FIELD(conditionText))

MULAN_RECORD(RecommendedVehicleModel,
             MULAN_FIELD(id), MULAN_FIELD(address), MULAN_FIELD(imagePic), MULAN_FIELD(money), MULAN_FIELD(carName))

MULAN_RECORD(CoreSpotlightModel,
             MULAN_FIELD(title), MULAN_FIELD(contentDescription), MULAN_FIELD(logoUrl), MULAN_FIELD(keywords),
             MULAN_FIELD(categoryId), MULAN_FIELD(carName), MULAN_FIELD(isModify))

MULAN_RECORD(ListBootPageModel,
             MULAN_FIELD(id), MULAN_FIELD(isIgnore), MULAN_FIELD(waitTime), MULAN_FIELD(image), MULAN_FIELD(type),
             MULAN_FIELD(url), MULAN_FIELD(city), MULAN_FIELD(upTime), MULAN_FIELD(downTime))

mapping::Text ShareInfoModel::shareUrlWithUserId(const std::string& userId) const {
    // No link can be made without a wapUrl.
    if (!wapUrl) return std::nullopt;
    // A link that already contains "userId" anywhere, even inside a longer word, comes back
    // unchanged.
    if (wapUrl->find("userId") != std::string::npos) return wapUrl;
    // The id becomes the first or a further query parameter: "page" with id 42 gives
    // "page?userId=42", and "page?a=1" gives "page?a=1&userId=42".
    return *wapUrl + (wapUrl->find('?') == std::string::npos ? "?userId=" : "&userId=") + userId;
}

}  // namespace mulan
