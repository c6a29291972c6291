/*
 * Exercises the sandbox's scene routes over HTTP: the hot-brand list and its cars, the two banner
 * scenes, and the map search inside a bounding box. Each test calls startSandbox in SetUp, and
 * every request goes through the fixture's envelope helper, which hands back the parsed JSON
 * answer with its code, msg and data. The list helper builds the query a scene list sends and lets
 * a test overwrite single keys. sceneIds reduces a car array to its ids, so a test can compare
 * which cars came back and in what order.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Collects each car's "id" in list order. A car without one yields an empty string instead of
// throwing, because json::value falls back to the default.
std::vector<std::string> sceneIds(const json& cars) {
    std::vector<std::string> ids;
    for (const auto& car : cars) ids.push_back(car.value("id", ""));
    return ids;
}

class SceneRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    // Every scene route lives under jxapi/appindexapi/ and is sent as a POST, with the params
    // moved into the request.
    json call(const std::string& operation, httplib::Params params) {
        return envelope({"POST", "jxapi/appindexapi/" + operation, std::move(params)});
    }
    // A list request as the scene lists send it, from 望京SOHO in 北京.
    json list(const std::string& operation, httplib::Params extra) {
        // Defaults: a fixed position in Beijing, orderType 1, and the first page of ten cars.
        httplib::Params params{{"latitude", "39.996794"}, {"longitude", "116.480881"}, {"city", "北京"},
                               {"orderType", "1"}, {"page", "1"}, {"pageSize", "10"}};
        // httplib::Params is a multimap, so emplace alone would add a second value for a key that
        // is already present. Erasing first makes each extra key replace its default;
        // {"page","2"}, for example, leaves exactly one page entry.
        for (auto& [key, value] : extra) {
            params.erase(key);
            params.emplace(key, value);
        }
        return call(operation, params);
    }
};

TEST_F(SceneRoutesTest, HotBrandsAndTheirCarsFilteredSortedAndPaged) {
    const auto brands = call("getHotBrand.do", {})["data"]["hotBrandList"];
    ASSERT_EQ(brands.size(), 5u);
    EXPECT_EQ(brands[0].value("categoryId", ""), "104");
    EXPECT_EQ(brands[0].value("cateName", ""), "大众");
    EXPECT_EQ(brands[1].value("cateName", ""), "丰田");
    EXPECT_EQ(brands[0].value("brandImg", ""), "/upload/brand/brand-104.png");
    for (const auto& brand : brands) {
        // brandImg begins with '/'. substr(1) drops it so the path joins under sandbox/web; an
        // absolute right-hand side would replace the whole path instead.
        const auto logo = sourceTree() / "sandbox" / "web" / brand.value("brandImg", "").substr(1);
        EXPECT_TRUE(std::filesystem::exists(logo)) << logo;
    }

    // Fetches one page of hot-brand scene 621. An empty categoryId means every brand.
    auto page = [&](const char* brand, const char* order, const char* number) {
        return list("getHotBrandCarList.do",
                    {{"sceneId", "621"}, {"categoryId", brand}, {"orderType", order}, {"page", number}})["data"];
    };
    const auto all = page("", "1", "1");
    EXPECT_EQ(all["listcar"].size(), 10u);
    EXPECT_EQ(all["subjectName"], "热门品牌");
    EXPECT_EQ(page("", "1", "2")["listcar"].size(), 4u);  // 14 listed cars in 北京, 10 a page
    // Page 3 starts past the 14 cars, so it comes back empty instead of being refused.
    EXPECT_TRUE(page("", "1", "3")["listcar"].empty());

    // Only the set of ids matters here, not their order, so they are sorted before comparing.
    auto toyota = sceneIds(page("105", "1", "1")["listcar"]);
    std::sort(toyota.begin(), toyota.end());
    EXPECT_EQ(toyota, (std::vector<std::string>{"20002", "20012"}));
    // For orderType 4 and 2, only the first car is checked. With orderType 2 the first car stands
    // exactly at the request position, hence a distance of 0.0km.
    EXPECT_EQ(sceneIds(page("", "4", "1")["listcar"])[0], "20009");
    EXPECT_EQ(sceneIds(page("", "2", "1")["listcar"])[0], "20001");
    EXPECT_EQ(page("", "2", "1")["listcar"][0].value("distance", ""), "0.0km");
}

TEST_F(SceneRoutesTest, BannerScenesListMonthlyRentAtTheMonthlyPriceAndPromotions) {
    // Scenes 622 and 623 answer with their banner image and subject name alongside the cars. For
    // the monthly scene, money carries the monthly price.
    const auto monthly = list("getCarListSceneImg.do", {{"sceneId", "622"}})["data"];
    EXPECT_EQ(monthly["bannerImg"], "/upload/banner/banner-2.png");
    EXPECT_EQ(monthly["subjectName"], "月租车");
    EXPECT_EQ(sceneIds(monthly["listcar"]),
              (std::vector<std::string>{"20001", "20007", "20009", "20011", "20015", "20017", "20019"}));
    EXPECT_EQ(monthly["listcar"][0].value("money", ""), "3800");

    const auto offers = list("getCarListSceneImg.do", {{"sceneId", "623"}})["data"];
    EXPECT_EQ(offers["bannerImg"], "/upload/banner/banner-3.png");
    EXPECT_EQ(offers["subjectName"], "日租特惠");
    EXPECT_EQ(sceneIds(offers["listcar"]), (std::vector<std::string>{"20002", "20007", "20012", "20018", "20020"}));
    EXPECT_EQ(offers["listcar"][0].value("money", ""), "188");
}

TEST_F(SceneRoutesTest, TheMapListsTheSceneCarsInsideTheRegion) {
    // The map request sends the scene, a bounding box and isMap=1. Latitude, longitude, page,
    // pageSize and viewType are present but hold placeholders, so the box is what selects the
    // cars.
    auto map = [&](const char* scene, const char* minLat, const char* maxLat, const char* minLon, const char* maxLon) {
        return call("getCarListByScene.do", {{"sceneId", scene}, {"latitude", "1"}, {"longitude", "1"},
                                             {"city", "北京"}, {"page", ""}, {"pageSize", ""}, {"viewType", ""},
                                             {"minLat", minLat}, {"maxLat", maxLat}, {"minLon", minLon},
                                             {"maxLon", maxLon}, {"isMap", "1"}});
    };
    // Around 望京: 20001 and 20012 (and 20013, paused); the bounds may come in either order.
    auto wangjing = sceneIds(map("621", "39.98", "40.00", "116.46", "116.49")["data"]["listcar"]);
    std::sort(wangjing.begin(), wangjing.end());
    EXPECT_EQ(wangjing, (std::vector<std::string>{"20001", "20012"}));
    // Here minLat > maxLat and minLon > maxLon, yet 20001 is still found, so the route orders each
    // pair itself.
    EXPECT_EQ(sceneIds(map("622", "40.00", "39.98", "116.49", "116.46")["data"]["listcar"]),
              (std::vector<std::string>{"20001"}));
    // A zero-size box around (1,1) holds no car. It gives an empty list, not an error.
    EXPECT_TRUE(map("621", "1", "1", "1", "1")["data"]["listcar"].empty());

    struct Case {
        const char* name;
        const char* scene;
        const char* bound;
    };
    // Each case is refused with code 1003 and msg 参数错误: an unknown scene, a missing scene, a bound
    // that is not a number, and an empty bound.
    for (const auto& c : std::vector<Case>{{"unknown scene", "999", "40.00"},
                                           {"no scene", "", "40.00"},
                                           {"bound no number", "621", "40.0x"},
                                           {"empty bound", "621", ""}}) {
        const auto answer = map(c.scene, "39.98", c.bound, "116.46", "116.49");
        EXPECT_EQ(answer["code"], "1003") << c.name;
        EXPECT_EQ(answer["msg"], "参数错误") << c.name;
    }
}

TEST_F(SceneRoutesTest, UnknownScenesAndBadPagesAreRefused) {
    // Both list routes refuse an unknown scene, a missing sceneId and page 0.
    for (const char* operation : {"getHotBrandCarList.do", "getCarListSceneImg.do"}) {
        EXPECT_EQ(list(operation, {{"sceneId", "999"}})["code"], "1003") << operation;
        EXPECT_EQ(list(operation, {})["code"], "1003") << operation;
        EXPECT_EQ(list(operation, {{"sceneId", "621"}, {"page", "0"}})["code"], "1003") << operation;
    }
    // The hot-brand list is not a banner scene's, nor the reverse.
    EXPECT_EQ(list("getHotBrandCarList.do", {{"sceneId", "622"}})["code"], "1003");
    // The banner route still answers 200 for scene 621, while the hot-brand route refuses 622.
    EXPECT_EQ(list("getCarListSceneImg.do", {{"sceneId", "621"}})["code"], "200");
}

}  // namespace
}  // namespace mulan::test
