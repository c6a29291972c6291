/*
 * Checks the local map screen for one car in two layers. First come the pure rules for the rent
 * button's title and state and for the place name. Then the screen itself runs on a fixture that
 * loads simulated places, fixes the reverse-geocode answer and grants location with the user at a
 * fixed point. Each screen test builds a car model, opens the controller and drains the run loop
 * so geocoding answers have landed before any check. The pin helper reaches through the
 * controller's map, so tests read the pin before the rent tap releases that map.
 */
#include <gtest/gtest.h>

#include "controls/MapPins.h"
#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/UserInput.h"
#include "search/DetailLocalMapViewController.h"
#include "search/SearchFixture.h"
#include "support/SourceTree.h"

namespace mulan {
namespace {

using platform::Coordinate;

// Each row pairs a platform state and a listing state with the expected title and whether the
// button acts. Only platform "1" with state "2" is active. Platform "2" with state "2" shows the
// same title as the active case but stays inactive, so the title alone does not mean the button
// works. Missing states also fall back to that title, inactive.
TEST(LocalMapRulesTest, TheUseButtonFollowsThePlatformAndListingStates) {
    struct Case {
        std::optional<std::string> platform, state;
        std::string title;
        bool active;
    } cases[] = {
        {"0", "2", "平台下线", false}, {"1", "1", "暂不出租", false}, {"1", "2", "立即租用", true},
        {"2", "2", "立即租用", false}, {std::nullopt, std::nullopt, "立即租用", false},
    };
    for (const auto& c : cases) {
        const auto button = localMap::useButton(c.platform, c.state);
        // The streamed value names the failing row, and a missing platform state prints as "none".
        EXPECT_EQ(button.title, c.title) << c.platform.value_or("none");
        EXPECT_EQ(button.active, c.active) << c.platform.value_or("none");
    }
}

// The leading country prefix is dropped by characters, not bytes. A name that is the prefix plus
// one letter leaves exactly that letter. A name that is only the prefix, or is empty, yields the
// fallback address passed as the second argument.
TEST(LocalMapRulesTest, ThePlaceNameDropsTheCountryByCharactersAndShortNamesGiveTheAddress) {
    EXPECT_EQ(localMap::placeName("中国北京市朝阳区望京街10号", "地址"), "北京市朝阳区望京街10号");
    EXPECT_EQ(localMap::placeName("中国X", "地址"), "X");
    EXPECT_EQ(localMap::placeName("中国", "地址"), "地址");
    EXPECT_EQ(localMap::placeName("", "地址"), "地址");
}

class LocalMapTest : public test::SearchFixture {
protected:
    // Every screen test starts from the sandbox places file, a reverse-geocode answer naming the
    // city, and a when-in-use grant with the user at a fixed point, so the first position report
    // resolves to the address checked below.
    LocalMapTest() {
        auto text = platform::files::read(test::sourceTree() / "sandbox" / "places.json");
        EXPECT_TRUE(text && maps().loadPlaces(*text));
        maps().address = platform::ReGeocode{"北京市", {"北京市", "北京市"}};
        location().setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
        location().position = Coordinate{39.9087, 116.4601};  // by 国贸
    }
    static platform::SimulatedMapServices& maps() { return platform::SimulatedMapServices::installed(); }

    // Coordinates are held as strings, as the model keeps them; the map later centres on their
    // parsed values.
    CarDetailModel car(const char* platformState, const char* state) {
        CarDetailModel model;
        model.carName = "大众 朗逸";
        model.address = "北京市朝阳区望京SOHO T1停车场";
        model.latitude = "39.996794";
        model.longitude = "116.480881";
        model.paltformState = platformState;
        model.state = state;
        return model;
    }
    // The image path and a completion that counts uses are set before open. The run loop is then
    // drained so both geocoding answers are in before the caller checks labels.
    void openCar(const CarDetailModel& model) {
        screen = std::make_shared<DetailLocalMapViewController>(model);
        screen->carImgStr = "/upload/car/car-1.png";
        screen->useCompletion = [this] { ++uses; };
        open(screen);
        app.runLoop().runUntilIdle();
    }
    // Dereferences both mapView and carCoordinate, so it may be called only while the screen still
    // holds its map and has a car coordinate.
    std::shared_ptr<CusAnnotationView> pin() const {
        return std::dynamic_pointer_cast<CusAnnotationView>(screen->mapView->viewForAnnotation(*screen->carCoordinate));
    }

    std::shared_ptr<DetailLocalMapViewController> screen;
    int uses = 0;
};

TEST_F(LocalMapTest, ACarsPlaceIsNamedAndOnlyTheFirstPositionOfTheUserToo) {
    openCar(car("1", "2"));
    EXPECT_EQ(screen->title(), "交车地点");
    EXPECT_EQ(screen->mapView->centerCoordinate(), (Coordinate{39.996794, 116.480881}));
    EXPECT_EQ(screen->carAddressLabel->text(), "交车地点：北京市朝阳区望京SOHO T1停车场");
    EXPECT_EQ(screen->carAddressDetailLabel->text(), "北京市朝阳区望京街10号") << "the geocoder's name less 中国";
    EXPECT_EQ(screen->myCurrentAddr->text(), "我的位置：建国门外大街");
    EXPECT_EQ(screen->myCurrentAddrDetail->text(), "北京市朝阳区建国门外大街1号");
    ASSERT_EQ(maps().reGeocodeRequests.size(), 1u);
    EXPECT_TRUE(maps().reGeocodeRequests[0].requireExtension);

    // A second, distant fix must not start another reverse-geocode: the request count stays at one
    // and the user's address label keeps the first answer.
    location().deliver({{39.983424, 116.315948}, 10, 0});
    app.runLoop().runUntilIdle();
    EXPECT_EQ(maps().reGeocodeRequests.size(), 1u);
    EXPECT_EQ(screen->myCurrentAddr->text(), "我的位置：建国门外大街");

    // The pin's callout shows the car; its use button leaves the map into renting.
    ASSERT_TRUE(pin());
    EXPECT_FALSE(pin()->isSelected());
    // Tapping selects the pin, which opens the callout whose labels are read next.
    ASSERT_TRUE(test::tap(pin()));
    EXPECT_EQ(pin()->addrLabel->text(), "大众 朗逸");
    EXPECT_EQ(pin()->detailAddrLabel->text(), "北京市朝阳区望京SOHO T1停车场");
    EXPECT_NE(pin()->carHeader->imageURL().find("/upload/car/car-1.png"), std::string::npos);
    ASSERT_TRUE(test::tapText("立即租用"));
    EXPECT_EQ(uses, 1);
    // After the use, the screen is popped and drops its map, so pin() must not be called past this
    // point.
    EXPECT_EQ(stack->viewControllers().back(), root) << "popped without animation";
    EXPECT_FALSE(screen->mapView) << "the map is let go when the screen disappears";
}

// Every inactive combination, including the one whose title matches the active case, must neither
// count a use nor leave the screen. The screen is popped by hand so the next pass opens a fresh
// one.
TEST_F(LocalMapTest, AnOfflineOrPausedCarsButtonDoesNothing) {
    for (auto [platformState, state, title] : {std::tuple{"0", "2", "平台下线"}, std::tuple{"1", "1", "暂不出租"},
                                               std::tuple{"2", "2", "立即租用"}}) {
        openCar(car(platformState, state));
        ASSERT_TRUE(test::tap(pin()));
        ASSERT_TRUE(test::tapText(title));
        EXPECT_EQ(uses, 0) << platformState;
        EXPECT_EQ(stack->viewControllers().back(), screen);
        stack->popViewControllerAnimated(false);
    }
}

// The need-rent-plan entry shows the given address at once. It then geocodes the empty coordinate
// strings as 0, 0; the simulated geocoder finds nothing there, so the detail label keeps the
// address.
TEST_F(LocalMapTest, ACarNeedsPlaceHasNoCalloutAndEmptyCoordinatesShowTheAddressAtOnce) {
    screen = std::make_shared<DetailLocalMapViewController>();
    screen->isFromNeedRentPlan = true;
    screen->address = "北京市海淀区中关村大街27号";
    screen->latitude = "";
    screen->longitude = "";
    open(screen);
    EXPECT_EQ(screen->title(), "取车地点");
    EXPECT_EQ(screen->carAddressLabel->text(), "取车地点：北京市海淀区中关村大街27号");
    EXPECT_EQ(screen->carAddressDetailLabel->text(), "北京市海淀区中关村大街27号");
    app.runLoop().runUntilIdle();
    ASSERT_FALSE(maps().geocoderRequests.empty());
    EXPECT_EQ(maps().geocoderRequests.back(), (Coordinate{0, 0}));
    EXPECT_EQ(screen->carAddressDetailLabel->text(), "北京市海淀区中关村大街27号") << "the geocoder finds nothing";

    ASSERT_TRUE(pin());
    // The pin is disabled, so a tap that lands on its centre still selects nothing.
    EXPECT_FALSE(pin()->isEnabled());
    EXPECT_TRUE(test::tapPoint(ui::user::frameOnScreen(*pin()).center()));
    EXPECT_FALSE(pin()->isSelected());
}

// The position button zooms to 14 on the user's fix and writes it to the shared global location
// with six decimals, so 39.9087 is stored as "39.908700".
TEST_F(LocalMapTest, ThePositionButtonStoresTheUsersPlaceAndLocatingFailuresAreTold) {
    openCar(car("1", "2"));
    ASSERT_TRUE(test::tap(screen->locationButton));
    EXPECT_EQ(screen->mapView->zoomLevel(), 14);
    EXPECT_EQ(screen->mapView->centerCoordinate(), (Coordinate{39.9087, 116.4601}));
    const auto& current = JXSingleton::shareInstance().global.currentLocation;
    EXPECT_EQ(current.at("latitude"), "39.908700");
    EXPECT_EQ(current.at("longitude"), "116.460100");

    // A network failure only posts a toast. A denial after the status turns denied also rewrites
    // the user's address label.
    location().fail({platform::LocationError::Network, "no network"});
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "定位出错");
    location().setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    location().fail({platform::LocationError::Denied, "denied"});
    EXPECT_EQ(screen->myCurrentAddr->text(), "我的位置：您还未开启定位功能");
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "您还未开启定位功能");
    // The toast count is taken first so the check after tapping is relative to what earlier steps
    // posted.
    const auto toasts = ui::ToastCenter::defaultCenter().postedMessages().size();
    ASSERT_TRUE(test::tap(screen->locationButton));
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().size(), toasts + 1);
}

}  // namespace
}  // namespace mulan
