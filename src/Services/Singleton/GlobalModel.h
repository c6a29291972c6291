#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CityModel.h"
#include "Services/Models/OrderModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"
#include "platform/image/Bitmap.h"

namespace mulan {

// The run-time state that many screens share, held by JXSingleton for the whole run. It lives in memory only; the
// part that must survive a restart is saved and restored by PUserDefaultsCache.
struct GlobalModel {
    std::optional<std::string> httpUrl;                  // kept for the record; nothing writes or reads it
    std::map<std::string, std::string> currentLocation{  // the last located position
        {"longitude", ""}, {"latitude", ""}};
    std::optional<std::string> locationCityName;         // the city where the phone was located
    std::optional<CityModel> selectedCity;               // the city the user chose
    std::optional<std::string> currentAddress;
    UserModel userModel;                                 // the logged-in user with token and role states
    std::optional<ZhimaInfoModel> zhimaInfoModel;
    std::optional<PositionModel> positionModel;
    std::optional<std::string> channel;                  // distribution channel code
    std::optional<CommonHolidaysModel> holidaysModel;
    std::int32_t requestNum = 0;                         // one-key-rent search rounds sent
    std::optional<std::vector<HomeTemplateModel>> homeSenceArray;
    std::optional<std::string> isPrompt;
    std::optional<std::string> carId;                    // the owner's current car
    std::optional<std::string> carState;
    std::optional<std::map<std::string, std::string>> carTagsDic;  // label type → picture path
    platform::Image commonMapImage;                      // map pin of label type "100"
    platform::Image atMapImage;                          // automatic transmission ("101")
    platform::Image mtMapImage;                          // manual transmission ("102")
    bool isAkeyRentByCity = false;
    std::optional<std::string> sceneStr;                 // analytics scene of the next car-detail opening
    std::int32_t clickType = 0;
    std::optional<std::string> analyticsKey;
    std::optional<std::string> categoryID;               // car category chosen from a Spotlight entry
    bool isShowLoginAlert = false;                       // the session-expired alert was shown since the last login
    std::optional<BannerModel> gBannerModel;             // web-page and share fields of the last push message
};

}  // namespace mulan
