/*
 * Tests the home-screen routes of a sandbox: scenes, banners and needs that depend on the city,
 * validation messages naming the bad field, nearby recommended cars with distances, and the
 * caller's browsing history and order reminder. It also tests the great-circle distance helper
 * directly. The SandboxTest cases start the sandbox themselves. values pulls one key from each
 * item of a list, so order and content can be compared in one assertion.
 */
#include <string>
#include <vector>

#include "platform/outside/Location.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

std::vector<std::string> values(const json& list, const char* key) {
    std::vector<std::string> found;
    // An item missing the key contributes an empty string, so positions stay aligned.
    for (const auto& item : list) found.push_back(item.value(key, ""));
    return found;
}

TEST_F(SandboxTest, HomeAnswersFollowTheCity) {
    startSandbox();
    auto beijing = envelope({"POST", "jxapi/appindexapi/getScene.do",
                             {{"city", "北京"}, {"latitude", "39.9"}, {"longitude", "116.4"}, {"loginType", "0"}}});
    ASSERT_EQ(beijing.value("code", ""), "200");
    const json& data = beijing["data"];
    EXPECT_EQ(data.value("isFound", ""), "1");
    // There are five templates in this order, and the fourth holds a single scene with actionId 9.
    EXPECT_EQ(values(data["scene"], "templateName"), (std::vector<std::string>{"A", "B", "C", "C", "B"}));
    EXPECT_EQ(values(data["scene"][3]["tIndexScenes"], "actionId"), std::vector<std::string>{"9"});
    // The scene lists' row: hot brands, monthly rent, daily offers.
    EXPECT_EQ(values(data["scene"][4]["tIndexScenes"], "actionId"), (std::vector<std::string>{"12", "16", "13"}));
    EXPECT_EQ(values(data["needPlanList"], "userName"), (std::vector<std::string>{"王晓明", "陈思雨"}));

    auto shanghai = envelope({"POST", "jxapi/appindexapi/getScene.do",
                              {{"city", "上海"}, {"latitude", "1"}, {"longitude", "1"}}})["data"];
    EXPECT_EQ(shanghai.value("isFound", ""), "0");
    EXPECT_EQ(values(shanghai["scene"][0]["tIndexScenes"], "sceneName"), std::vector<std::string>{"长租更优惠"});

    // An unknown or empty city: no templates, no flag, no needs.
    for (const char* city : {"拉萨", ""}) {
        auto none = envelope({"POST", "jxapi/appindexapi/getScene.do",
                              {{"city", city}, {"latitude", "1"}, {"longitude", "1"}}});
        EXPECT_EQ(none["data"], (json{{"scene", json::array()}, {"needPlanList", json::array()}})) << city;
    }

    // Banners for area 110100 come back in the order 403, 401, 402. Area 310100 has one, tied to
    // car 20006, and an empty area has none.
    EXPECT_EQ(values(envelope({"GET", "jxapi/carapi/getAdvertInfo.do", {{"areaCode", "110100"}}})["data"]["imgUrls"],
                     "id"),
              (std::vector<std::string>{"403", "401", "402"}));
    auto shanghaiBanners =
        envelope({"GET", "jxapi/carapi/getAdvertInfo.do", {{"areaCode", "310100"}}})["data"]["imgUrls"];
    EXPECT_EQ(values(shanghaiBanners, "carId"), std::vector<std::string>{"20006"});
    EXPECT_TRUE(envelope({"GET", "jxapi/carapi/getAdvertInfo.do", {{"areaCode", ""}}})["data"]["imgUrls"].empty());
}

TEST_F(SandboxTest, HomeRequestsNameTheFieldThatIsMissingOrNotANumber) {
    startSandbox();
    struct Case {
        const char* path;
        httplib::Params params;
        const char* field;
    };
    // Each case leaves one field missing, empty or non-numeric. The answer must be 1003, and its
    // message must contain that field's name.
    const std::vector<Case> cases{
        {"jxapi/appindexapi/getScene.do", {{"latitude", "1"}, {"longitude", "1"}}, "city"},
        {"jxapi/appindexapi/getScene.do", {{"city", "北京"}, {"latitude", "北纬"}, {"longitude", "1"}}, "latitude"},
        {"jxapi/appindexapi/getRecommendedVehicle.do", {{"latitude", "39.9"}}, "longitude"},
        {"jxapi/appindexapi/getRecommendedVehicle.do", {{"latitude", "39.9"}, {"longitude", ""}}, "longitude"},
    };
    for (const auto& c : cases) {
        auto answer = envelope({"POST", c.path, c.params});
        EXPECT_EQ(answer.value("code", ""), "1003") << c.path << " " << c.field;
        EXPECT_NE(answer.value("msg", "").find(c.field), std::string::npos) << answer.value("msg", "");
    }
}

TEST_F(SandboxTest, RecommendedCarsAreTheNearOnesNearestFirstAndHistoryIsTheCallers) {
    startSandbox();
    auto near = [&](const char* latitude, const char* longitude) {
        return envelope({"POST", "jxapi/appindexapi/getRecommendedVehicle.do",
                         {{"latitude", latitude}, {"longitude", longitude}}})["data"]["tCars"];
    };
    // Listed cars only (20013 is paused, 20014 offline), nearest first, each with its distance.
    auto wangjing = near("39.99", "116.48");
    // Near these coordinates 14 cars are listed: 20012 is nearest, 20001 second at 0.8km, and
    // 20015 last.
    ASSERT_EQ(wangjing.size(), 14u);
    EXPECT_EQ(values(wangjing, "id")[0], "20012");
    EXPECT_EQ(values(wangjing, "id")[1], "20001");
    EXPECT_EQ(wangjing[1].value("distance", ""), "0.8km");
    EXPECT_EQ(values(wangjing, "id").back(), "20015");
    for (const auto& car : wangjing) EXPECT_NE(car.value("id", ""), "20013");
    // Shanghai coordinates find one car, and a point far from every car finds none.
    EXPECT_EQ(values(near("31.230416", "121.473701"), "carName"), std::vector<std::string>{"宝马 3系"});
    EXPECT_TRUE(near("1", "1").empty());

    const std::string renter = signIn("13800000001"), owner = signIn("13800000002");
    auto history = [&](const std::string& token) {
        return envelope({"POST", "jxapi/appindexapi/getBrowsingHistory.do",
                         {{"latitude", "39.9"}, {"longitude", "116.4"}, {"token", token}}});
    };
    // History is the renter's own, in the order shown; the owner has none, and no token is refused
    // with 401.
    EXPECT_EQ(values(history(renter)["data"]["tCars"], "carName"),
              (std::vector<std::string>{"宝马 3系", "丰田 卡罗拉"}));
    EXPECT_TRUE(history(owner)["data"]["tCars"].empty());
    EXPECT_EQ(history("").value("code", ""), "401");
    auto reminder = [&](const std::string& token) {
        return envelope({"POST", "jxapi/orderapi/orderRemind.do", {{"token", token}}})["data"];
    };
    // The reminder carries the signed-in user's order: state 3 for one user, the car's obdCode for
    // another, and an empty object for a user with no order.
    EXPECT_EQ(reminder(signIn("13800000003"))["order"].value("orderState", ""), "3");
    EXPECT_EQ(reminder(signIn("13800000004"))["order"]["car"].value("obdCode", ""), "JXB2004");
    EXPECT_EQ(reminder(renter), json::object());
    auto check = envelope({"POST", "jxapi/smartCarApi/clickSmartRentCar.do",
                           {{"latitude", "1"}, {"longitude", "1"}, {"token", renter}}});
    // The smart-rent check far from any car gives an empty listCar array.
    EXPECT_EQ(check["data"]["listCar"], json::array());
}

TEST(SandboxDistance, GreatCircleKilometres) {
    // Beijing to Shanghai must come to 1067 km within 2, and the same point twice must give
    // exactly 0.
    EXPECT_NEAR(platform::distanceKm({39.904030, 116.407526}, {31.230416, 121.473701}), 1067, 2);
    EXPECT_DOUBLE_EQ(platform::distanceKm({30, 120}, {30, 120}), 0);
}

}  // namespace
}  // namespace mulan::test
