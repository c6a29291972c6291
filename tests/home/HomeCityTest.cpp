#include "home/HomeFixture.h"

#include <functional>
#include <string>

#include "home/CityCollectionViewCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CollectionView.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

class HomeCityTest : public HomeFixture {
protected:
    // The phone located at a position whose reverse geocoding answers this city and province.
    void locate(const char* cityName, const char* province) {
        platform::ReGeocode address;
        address.addressComponent.city = cityName;
        address.addressComponent.province = province;
        platform::SimulatedMapServices::installed().address = address;
        platform::SimulatedLocationService::installed().position = platform::Coordinate{39.99, 116.48};
    }
    std::vector<std::vector<bool>> marks() const { return home->colorArray; }
    // The grid's button of a city: its row of three and its place in it.
    std::shared_ptr<ui::Button> cityButton(long row, long item) const {
        auto cell = std::dynamic_pointer_cast<CityCollectionViewCell>(home->cityCollectionView->cellForItemAtIndexPath({row, item}));
        return cell ? cell->cityButton : nullptr;
    }
};

TEST_F(HomeCityTest, TheLocatedCityIsOfferedAndSwitchingRefreshesTheHome) {
    locate("上海市", "上海市");
    open();
    EXPECT_EQ(global().locationCityName, "上海");
    EXPECT_EQ(harness.defaults().string("locationCityName"), "上海");
    auto alert = topAlert();
    ASSERT_TRUE(alert) << screenOutline();
    EXPECT_EQ(alert->message(), "检测到您当前的城市是上海，是否切换？");
    EXPECT_EQ(JXSingleton::shareInstance().loadingCount, 0);
    server.clearRequests();
    ASSERT_TRUE(pressAlertButton("切换"));
    settle();
    EXPECT_EQ(global().selectedCity->dicName, "上海");
    EXPECT_EQ(harness.defaults().string("cityName"), "上海");
    EXPECT_EQ(home->titleLabel->text(), "上海");
    EXPECT_EQ(marks()[0], (std::vector<bool>{false, true, false}));
    // Located in the selected city now: the device's position goes out.
    EXPECT_EQ(requestsTo(kScenes).at(0).formValue("latitude"), "39.990000");
    // Only the first fix is geocoded.
    platform::SimulatedLocationService::installed().deliver({{31.2, 121.4}, 10, 0});
    settle();
    EXPECT_EQ(platform::SimulatedMapServices::installed().reGeocodeRequests.size(), 1u);
}

TEST_F(HomeCityTest, LocatedInTheSelectedCityOrOnlyByProvinceAsksNothing) {
    locate("", "北京市");
    open();
    EXPECT_EQ(global().locationCityName, "北京");
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(marks()[0], (std::vector<bool>{true, false, false}));
}

TEST_F(HomeCityTest, ACityTheServiceDoesNotOfferEndsOnTheFirstCityWithANoticeAndKeepsTheStoredChoice) {
    harness.defaults().setString("cityId", "330100");
    harness.defaults().setString("cityName", "杭州");
    PUserDefaultsCache::getUserDefaultsCacheInstance().setUpUserInfos();
    locate("南京市", "江苏省");
    open();
    EXPECT_EQ(global().selectedCity->dicName, "北京");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "您当前所在的城市不在可选城市列表，将为您切换到北京");
    server.clearRequests();
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    EXPECT_EQ(home->titleLabel->text(), "北京");
    EXPECT_EQ(requestsTo(kScenes).size(), 1u);
    EXPECT_EQ(harness.defaults().string("cityName"), "杭州");
    // The check stopped the overlay it started once; "确定" stopped nothing more.
    EXPECT_EQ(JXSingleton::shareInstance().loadingCount, 0);
}

// A failed city list falls back to the cities saved at an earlier start without a word; with none saved the home
// says that no city could be had, and "重试" asks the server again.
TEST_F(HomeCityTest, AFailedCityListFallsBackToTheSavedOneOrOffersToAskAgain) {
    server.route("GET", kCities, json{{"error", "unavailable"}}, 503);
    global().selectedCity.reset();
    open();
    auto alert = topAlert();
    ASSERT_TRUE(alert) << screenOutline();
    EXPECT_EQ(alert->message(), "城市列表加载失败，服务器异常，请稍后重试");
    EXPECT_EQ(home->titleLabel->text(), "广州");

    server.route("GET", kCities, okAnswer({{"city", json::array({city("110100", "北京", "116.40", "39.90"),
                                                                 city("310100", "上海", "121.47", "31.23")})}}));
    server.clearRequests();
    ASSERT_TRUE(pressAlertButton("重试"));
    settle();
    EXPECT_EQ(requestsTo(kCities).size(), 1u);
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(home->titleLabel->text(), "北京");

    // The next start fails again, but the cities saved now stand in, as before.
    server.route("GET", kCities, json{{"error", "unavailable"}}, 503);
    open();
    EXPECT_FALSE(topAlert()) << screenOutline();
    EXPECT_EQ(home->titleLabel->text(), "北京");
    EXPECT_EQ(home->cityArray.at(0).size(), 2u);
}

// The alert names the network only when no answer came; an answer that failed is the service's, in its own words
// when it has some.
TEST_F(HomeCityTest, TheCityAlertNamesTheNetworkOnlyWhenNoAnswerCame) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* message;
    };
    const Case cases[] = {
        {"no answer", [&] { harness.services().config().set("apiHost", TestServer::closedHost()); },
         "城市列表加载失败，请检查网络后重试"},
        {"503 with an envelope",
         [&] { server.route("GET", kCities, json{{"code", "503"}, {"msg", "服务器繁忙"}}, 503); },
         "城市列表加载失败，服务器繁忙"},
        {"not JSON", [&] { server.route("GET", kCities, Reply::text("oops", 200)); },
         "城市列表加载失败，服务器异常，请稍后重试"},
        {"a failure that says it succeeded",
         [&] { server.route("GET", kCities, json{{"code", "500"}, {"msg", "操作成功"}}); },
         "城市列表加载失败，服务器异常，请稍后重试"},
        {"a success without a list", [&] { server.route("GET", kCities, okAnswer({{"city", "none"}})); },
         "城市列表加载失败，服务器异常，请稍后重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.services().config().set("apiHost", server.host());
        global().selectedCity.reset();
        c.fail();
        open();
        auto alert = topAlert();
        ASSERT_TRUE(alert) << screenOutline();
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_TRUE(pressAlertButton("取消"));
        settle();
    }
}

TEST_F(HomeCityTest, ThePanelChoosesACityAndTheSelectedOneOnlyCloses) {
    open();
    ASSERT_TRUE(tap(home->mCustomBar()->titleLabel));
    EXPECT_TRUE(home->isCityPanelOpen());
    EXPECT_EQ(home->arrowImg->image()->name, "home_drop_up");
    EXPECT_DOUBLE_EQ(home->cityCollectionView->frame().height(), 64);

    // The selected city: the panel closes, nothing is asked again.
    server.clearRequests();
    ASSERT_TRUE(tap(cityButton(0, 0)));
    settle();
    EXPECT_FALSE(home->isCityPanelOpen());
    EXPECT_TRUE(requestsTo(kScenes).empty());
    EXPECT_EQ(marks()[0], (std::vector<bool>{true, false, false}));

    ASSERT_TRUE(tap(home->mCustomBar()->titleLabel));
    ASSERT_TRUE(tap(cityButton(0, 2)));
    settle();
    EXPECT_EQ(global().selectedCity->dicName, "杭州");
    EXPECT_EQ(harness.defaults().string("cityId"), "330100");
    EXPECT_EQ(requestsTo(kScenes).at(0).formValue("city"), "杭州");
    EXPECT_EQ(marks()[0], (std::vector<bool>{false, false, true}));
    EXPECT_EQ(home->arrowImg->image()->name, "home_drop_down");
}

TEST_F(HomeCityTest, TheGridHasRowsOfThreeAndScrollsUnderTheBarWhenItIsTooHigh) {
    struct Case {
        int cities;
        double height;
        bool scrolls;
    };
    for (const Case& c : {Case{10, 256, false}, Case{22, 568 - 64, true}}) {
        json list = json::array();
        for (int i = 0; i < c.cities; ++i) {
            list.push_back(city(std::to_string(100 + i).c_str(), ("城" + std::to_string(i)).c_str(), "30", "120"));
        }
        server.route("GET", kCities, okAnswer({{"city", list}}));
        global().selectedCity.reset();
        open({320, 568});
        home->changeCity();
        EXPECT_DOUBLE_EQ(home->cityCollectionView->frame().height(), c.height) << c.cities;
        EXPECT_EQ(home->cityCollectionView->alwaysBounceVertical(), c.scrolls);
        EXPECT_EQ(home->cityCollectionView->numberOfSections(), (c.cities + 2) / 3);
        home->onHideCityView();
    }
}

}  // namespace
}  // namespace mulan::test
