/*
 * Exercises the order map screen. It asks the server for the car device's position, pins that
 * position beside the car's hand-over place, and hands navigation either to the phone's maps or to
 * an installed map app chosen from a sheet. SetUp authorizes location, places the user and routes
 * a device answer. openMap builds an order around one car, opens the screen, waits for its single
 * device request and settles. pins reads the index of each annotation back. The last test calls
 * the screen's pure rules directly: the hand-over place check and the sheet's entries.
 */
#include <memory>
#include <string>
#include <vector>

#include "orders/OrderMapRules.h"
#include "orders/OrderMapViewController.h"
#include "platform/outside/MapsApplication.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kDevicePath = "/jxapi/obdapi/location.do";

// Wraps a device position in the server's success answer under obdUpMain, with the coordinates
// given as strings.
json devicePosition(const std::string& latitude, const std::string& longitude) {
    return okAnswer({{"obdUpMain", {{"latitude", latitude}, {"longitude", longitude}}}});
}

// The map of an order whose car is handed over at 23.2, 113.4 (广州); the user stands at 23.1, 113.3.
class OrderMapScreenTest : public SearchFixture {
protected:
    // Each test starts authorized, with the user at 23.1, 113.3 and the device answering 23.15,
    // 113.35. That puts the device between the user and the hand-over place. Tests change these
    // before calling openMap.
    void SetUp() override {
        JXSingleton::shareInstance().global.userModel.token = "token-1";
        location().setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
        location().position = platform::Coordinate{23.1, 113.3};
        server.route("GET", kDevicePath, devicePosition("23.150000", "113.350000"));
    }
    // The order's car id (20001) differs from the carId set on the screen (99999), so the recorded
    // request shows which one the screen sends.
    void openMap(const std::string& latitude = "23.200000", const std::string& longitude = "113.400000") {
        OrderCarModel car;
        car.id = "20001";
        car.latitude = latitude;
        car.longitude = longitude;
        car.address = "广州市天河区体育西路 A&B座";
        OrderDetailModel order;
        order.car = car;
        map = std::make_shared<OrderMapViewController>();
        map->carId = "99999";  // what a link carried
        map->detailModel = order;
        open(map);
        waitForRequests(kDevicePath, 1);
        settle();
    }
    // Index "0" is the device's pin and "1" the hand-over place's, as the test without a device
    // position shows by leaving only "1". An annotation without an index reads "?". The result is
    // empty once the map view is released.
    std::vector<std::string> pins() {
        std::vector<std::string> found;
        if (!map->mapView) return found;
        for (const auto& annotation : map->mapView->annotations()) {
            auto point = std::dynamic_pointer_cast<ui::PointAnnotation>(annotation);
            found.push_back(point && point->index ? *point->index : "?");
        }
        return found;
    }
    // UrlOpener is shared, so installed schemes and recorded openings carry across the steps of
    // one test.
    static platform::UrlOpener& opener() { return platform::UrlOpener::shared(); }

    std::shared_ptr<OrderMapViewController> map;
};

TEST_F(OrderMapScreenTest, TheDeviceAndTheHandOverPlaceArePinnedAndNavigationGoesToTheInstalledApps) {
    openMap();
    // The first device request names the order's own car and a position from before any location
    // fix.
    const auto asked = requestsTo(kDevicePath).front();
    EXPECT_EQ(asked.queryValue("carId"), "20001") << "the order's own car";
    EXPECT_EQ(asked.queryValue("longtitude"), "116.407526") << "no fix yet at load: the city's";
    EXPECT_EQ(asked.queryValue("latitude"), "39.904030");
    EXPECT_EQ(pins(), (std::vector<std::string>{"0", "1"}));
    // Centred on the device, at the zoom the map opened with.
    EXPECT_NEAR(map->mapView->centerCoordinate().latitude, 23.15, 1e-6) << "centred on the device";
    EXPECT_NEAR(map->mapView->centerCoordinate().longitude, 113.35, 1e-6);
    EXPECT_NEAR(map->mapView->zoomLevel(), 17.2, 1e-9);
    EXPECT_EQ(map->addressLabel->text(), "广州市天河区体育西路 A&B座");
    ASSERT_TRUE(map->naviButton->isEnabled());

    // Nothing installed: straight to the phone's maps, with driving directions and traffic.
    ASSERT_TRUE(tap(map->naviButton));
    // With no app scheme installed, the tap skips the sheet and opens the phone's maps. The first
    // item is the current location and the second the hand-over place with the car's address.
    const auto& openings = platform::MapsApplication::shared().openings();
    ASSERT_EQ(openings.size(), 1u);
    ASSERT_EQ(openings[0].items.size(), 2u);
    EXPECT_TRUE(openings[0].items[0].isCurrentLocation);
    EXPECT_EQ(openings[0].items[1], (platform::MapItem{false, {23.2, 113.4}, "广州市天河区体育西路 A&B座"}));
    EXPECT_EQ(openings[0].options, (platform::MapsLaunchOptions{"driving", true}));

    // Both apps installed: the sheet, in its order; each app gets its own address.
    opener().setInstalledSchemes({"baidumap", "iosamap"});
    ASSERT_TRUE(tap(map->naviButton));
    ASSERT_TRUE(map->naviSheet);
    std::vector<std::string> entries;
    for (long i = 0; i < map->naviSheet->numberOfButtons(); ++i) entries.push_back(map->naviSheet->buttonTitleAtIndex(i));
    EXPECT_EQ(entries, (std::vector<std::string>{"苹果地图", "百度地图", "高德地图", "取消"}));
    ASSERT_TRUE(tapText("百度地图"));
    // The baidumap address uses the user's fix as origin and the hand-over place as destination,
    // each printed with six decimals.
    EXPECT_EQ(opener().requests().back().url,
              "baidumap://map/direction?origin=23.100000,113.300000&destination=23.200000,113.400000&mode=driving");
    ASSERT_TRUE(tap(map->naviButton));
    ASSERT_TRUE(tapText("高德地图"));
    EXPECT_EQ(opener().requests().back().url,
              "iosamap://navi?sourceApplication=%E6%B2%90%E5%B2%9A%E7%A7%9F%E8%BD%A6&backScheme=com.merivane.Tessaro"
              "&poiname=%E5%B9%BF%E5%B7%9E%E5%B8%82%E5%A4%A9%E6%B2%B3%E5%8C%BA%E4%BD%93%E8%82%B2%E8%A5%BF%E8%B7%AF"
              "%20A&B%E5%BA%A7&lat=23.200000&lon=113.400000&dev=1&style=2");
    // Cancelling adds nothing to the URL opener or to the phone's maps, so both counts stay where
    // they were.
    const std::size_t opened = opener().requests().size();
    ASSERT_TRUE(tap(map->naviButton));
    ASSERT_TRUE(tapText("取消"));
    EXPECT_EQ(opener().requests().size(), opened);
    EXPECT_EQ(platform::MapsApplication::shared().openings().size(), 1u);

    // A refresh after a position asks again; a failing answer keeps both pins.
    server.route("GET", kDevicePath, json{{"code", "1003"}, {"msg", "该车辆未安装车载设备"}});
    map->onRightButtonPress();
    waitForRequests(kDevicePath, 2);
    settle();
    // By this point the map has its own fix, so the second request carries 23.1, 113.3 instead of
    // the fallback.
    EXPECT_EQ(requestsTo(kDevicePath).back().queryValue("latitude"), "23.100000") << "the map's fix now";
    EXPECT_EQ(requestsTo(kDevicePath).back().queryValue("longtitude"), "113.300000");
    EXPECT_EQ(pins(), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(tips().empty()) << "the device position is asked for silently";
}

TEST_F(OrderMapScreenTest, WithoutAHandOverPlaceOrAUserPosition) {
    const struct {
        const char* latitude;
        const char* longitude;
    } unplaced[] = {{"0", "113.400000"}, {"23.200000", "0.000000"}, {"", ""}};
    // An answer without obdUpMain yields no device position, and resetting the location removes
    // the user's fix.
    server.route("GET", kDevicePath, okAnswer());
    location().position.reset();
    for (const auto& place : unplaced) {
        openMap(place.latitude, place.longitude);
        EXPECT_TRUE(pins().empty()) << place.latitude << "," << place.longitude;
        EXPECT_FALSE(map->naviButton->isEnabled());
        // The refresh does nothing before a device position.
        map->onRightButtonPress();
        settle();
        // The count stays at one per case because the loop clears the recorded requests after each
        // case.
        EXPECT_EQ(requestsTo(kDevicePath).size(), 1u);
        server.clearRequests();
    }

    // No fix on the map: the device request and the apps' origin use the last located position, else the city's.
    // Without a device position the map shows the hand-over place with its pin, not the user or no place at all.
    openMap();
    EXPECT_EQ(pins(), std::vector<std::string>{"1"});
    EXPECT_NEAR(map->mapView->centerCoordinate().latitude, 23.2, 1e-6);
    EXPECT_NEAR(map->mapView->centerCoordinate().longitude, 113.4, 1e-6);
    EXPECT_EQ(requestsTo(kDevicePath).front().queryValue("latitude"), "39.904030");
    EXPECT_EQ(requestsTo(kDevicePath).front().queryValue("longtitude"), "116.407526");
    // With only baidumap installed, the sheet still appears, since its entry is tapped next.
    opener().setInstalledSchemes({"baidumap"});
    ASSERT_TRUE(tap(map->naviButton));
    ASSERT_TRUE(tapText("百度地图"));
    EXPECT_EQ(opener().requests().back().url,
              "baidumap://map/direction?origin=39.904030,116.407526&destination=23.200000,113.400000&mode=driving");
    // Once the shared currentLocation is set, the next navigation takes it as origin instead of
    // the fallback coordinates.
    JXSingleton::shareInstance().global.currentLocation = {{"latitude", "30.100000"}, {"longitude", "120.200000"}};
    ASSERT_TRUE(tap(map->naviButton));
    ASSERT_TRUE(tapText("百度地图"));
    EXPECT_EQ(opener().requests().back().url,
              "baidumap://map/direction?origin=30.100000,120.200000&destination=23.200000,113.400000&mode=driving");
}

TEST_F(OrderMapScreenTest, DeniedLocationAsksForTheSettingsAndStillAsksForTheDeviceWithTheCity) {
    location().setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    openMap();
    // Denied authorization brings up an alert pointing to the settings, yet the device request
    // still goes out with the fallback coordinates.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "打开“定位服务”来允许“沐岚租车”确定您的位置");
    const auto asked = requestsTo(kDevicePath).front();
    EXPECT_EQ(asked.queryValue("latitude"), "39.904030");
    EXPECT_EQ(asked.queryValue("longtitude"), "116.407526");
    EXPECT_EQ(pins(), (std::vector<std::string>{"0", "1"}));
    // Pressing the settings button opens the location-services settings one second later. It also
    // takes the map screen off the top and releases its map view.
    ASSERT_TRUE(pressAlertButton("设置"));
    app.advance(1);
    EXPECT_EQ(opener().requests().back().url, "prefs:root=LOCATION_SERVICES");
    EXPECT_NE(topScreen(), map);
    EXPECT_FALSE(map->mapView) << "the map is released";
}

// handOverPlace returns a place only when both parts parse as numbers other than zero. Empty,
// missing or non-numeric parts fail, and so does a missing order.
TEST(OrderMapRulesTest, TheHandOverPlaceNeedsBothPartsOtherThanZero) {
    const struct {
        std::optional<std::string> latitude, longitude;
        bool placed;
    } cases[] = {{"23.2", "113.4", true}, {"0", "113.4", false},   {"23.2", "0.0", false},
                 {"", "113.4", false},    {std::nullopt, "1", false}, {"abc", "113.4", false}};
    for (const auto& c : cases) {
        OrderDetailModel order;
        order.car.emplace();
        order.car->latitude = c.latitude;
        order.car->longitude = c.longitude;
        EXPECT_EQ(ordermap::handOverPlace(order).has_value(), c.placed) << c.latitude.value_or("-");
    }
    EXPECT_FALSE(ordermap::handOverPlace(std::nullopt));
    // With the first app absent and the second present, the entries are the phone's maps and 高德地图
    // only; this list has no cancel entry.
    EXPECT_EQ(ordermap::sheetEntries(false, true), (std::vector<std::string>{"苹果地图", "高德地图"}));
}

}  // namespace
}  // namespace mulan::test
