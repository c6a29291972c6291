#include <gtest/gtest.h>

#include "Services/Singleton/GlobalModel.h"
#include "controls/JSObjectUtil.h"
#include "platform/base/Config.h"

namespace mulan {
namespace {

using Params = std::map<std::string, std::string>;

CityModel city(const std::string& name, const std::string& latitude, const std::string& longitude) {
    CityModel model;
    model.dicName = name;
    model.latitude = latitude;
    model.longitude = longitude;
    return model;
}

TEST(JSObjectUtilTest, ParametersTakeTheLocatedPositionOnlyInTheLocatedCity) {
    GlobalModel signedIn;
    signedIn.userModel.id = "10001";
    signedIn.userModel.token = "t-secret";
    signedIn.currentLocation = {{"latitude", "39.908823"}, {"longitude", "116.397470"}};
    signedIn.locationCityName = "北京";
    signedIn.selectedCity = city("北京", "39.90", "116.40");

    struct Case {
        const char* what;
        std::function<void(GlobalModel&)> change;
        Params expected;
    };
    const std::vector<Case> cases = {
        {"located city chosen", [](GlobalModel&) {},
         {{"token", "t-secret"}, {"userId", "10001"}, {"latitude", "39.908823"}, {"longitude", "116.397470"}}},
        {"another city chosen", [](GlobalModel& g) { g.selectedCity = city("上海", "31.23", "121.47"); },
         {{"token", "t-secret"}, {"userId", "10001"}, {"latitude", "31.23"}, {"longitude", "121.47"}}},
        {"no fix yet: no located city",
         [](GlobalModel& g) {
             g.locationCityName.reset();
             g.currentLocation = {{"latitude", ""}, {"longitude", ""}};
         },
         {{"token", "t-secret"}, {"userId", "10001"}, {"latitude", "39.90"}, {"longitude", "116.40"}}},
        {"located city without a fix gives empty texts",
         [](GlobalModel& g) { g.currentLocation = {{"latitude", ""}, {"longitude", ""}}; },
         {{"token", "t-secret"}, {"userId", "10001"}, {"latitude", ""}, {"longitude", ""}}},
        {"logged out", [](GlobalModel& g) { g.userModel = UserModel(); },
         {{"latitude", "39.908823"}, {"longitude", "116.397470"}}},
        {"no city at all: absent keys, not empty ones",
         [](GlobalModel& g) {
             g.selectedCity.reset();
             g.userModel.token = "";
         },
         {{"token", ""}, {"userId", "10001"}}},
    };
    for (const auto& c : cases) {
        GlobalModel global = signedIn;
        c.change(global);
        EXPECT_EQ(JSObjectUtil::getIOSParams(global), c.expected) << c.what;
    }
}

TEST(JSObjectUtilTest, OnlyHttpsPagesOfTheServiceHostsAreServicePages) {
    platform::Config config(nlohmann::json{{"webHost", "m.mulan.example:8443"},
                                           {"serviceHosts", {"act.mulan.example", "127.0.0.1:9000"}}});
    struct Case {
        const char* url;
        bool service;
    };
    for (const auto& c : std::vector<Case>{
             {"https://m.mulan.example:8443/activities/calcul/index.html", true},
             {"https://M.Mulan.Example:8443/x", true},
             {"http://m.mulan.example:8443/x", false},
             {"https://m.mulan.example/x", false},  // another port
             {"https://localhost:8443/x", false},
             {"https://m.mulan.example.evil.example:8443/x", false},
             {"https://evil.example/m.mulan.example:8443/x", false},
             {"https://evil.example/?u=https://m.mulan.example:8443/", false},
             {"https://m.mulan.example:8443@evil.example/x", false},
             {"https://act.mulan.example/page", true},
             {"https://act.mulan.example:443/page", true},
             {"https://127.0.0.1:9000/page", true},
             {"https://127.0.0.1:9001/page", false},
             {"htp://iOSParam/Wallet", false},
             {"", false},
             // Pictures users uploaded share the hosts but are never pages.
             {"https://m.mulan.example:8443/upload/head/1.png", false},
             {"https://m.mulan.example:8443/UPLOAD/head/1.png", false},
             {"https://m.mulan.example:8443//upload/head/1.png", false},
             {"https://m.mulan.example:8443/./upload/head/1.png", false},
             {"https://m.mulan.example:8443/wap/../upload/head/1.png", false},
             {"https://m.mulan.example:8443/%75pload/head/1.png", false},
             {"https://act.mulan.example/upload/auth/10002-1-1.jpg", false},
             {"https://m.mulan.example:8443/uploads/page.html", true},
             {"https://m.mulan.example:8443/wap/upload.html?from=/upload/", true},
         }) {
        EXPECT_EQ(JSObjectUtil::isServicePage(c.url, config), c.service) << c.url;
    }
}

}  // namespace
}  // namespace mulan
