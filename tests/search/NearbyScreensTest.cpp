/*
 * Checks the nearby-car flow at three levels. The first level is the pure rules in `nearby`, which
 * turn a reverse-geocode answer into a place and choose where the map starts. The second is the
 * entry screen `NearbyViewController`, driven by simulated location and map services. The third is
 * the nearby list `NearByDetailController`, fed by a stubbed search route. Entry tests open the
 * screen and close the pick-up sheet if it opened by itself. They then deliver fixes and advance
 * the app clock so lookups answer before the checks. List tests route the search path, build a
 * search model, open the list and settle before checking pages, pins and layout.
 */
#include "search/NearByDetailController.h"
#include "search/NearbyViewController.h"

#include "controls/CommonNoDataView.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/MapPins.h"
#include "controls/RentTimePair.h"
#include "misc/HelpOnlineServiceController.h"
#include "platform/base/Files.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Maps.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/ImageView.h"
#include "search/NearBySearchPositionController.h"
#include "search/SearchCarListViewController.h"
#include "search/SearchFixture.h"
#include "search/SearchNoResultTableView.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

using platform::AuthorizationStatus;
using platform::Coordinate;

// The fix most cases use; the tests expect the simulated places to name its nearest place 望京SOHO.
constexpr Coordinate kWangjingSoho{39.996794, 116.480881};

// --- The entry's rules ---

TEST(NearbyEntryRulesTest, AnAnswerGivesItsFirstPlaceInSixDigitsAndTheCityWithoutShi) {
    platform::ReGeocode answer;
    answer.addressComponent.city = "北京市";
    answer.addressComponent.province = "北京市";
    // Two places; `placeOfAnswer` is expected to take the first entry of `pois`.
    answer.pois = {{std::string("望京SOHO"), std::nullopt, kWangjingSoho, std::nullopt},
                   {std::string("望京街"), std::nullopt, Coordinate{39.99, 116.48}, std::nullopt}};
    auto place = nearby::placeOfAnswer(answer);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name, "望京SOHO");
    // Coordinates are written with six significant digits: 39.996794 becomes "39.9968" and
    // 116.480881 becomes "116.481".
    EXPECT_EQ(place->latitude, "39.9968");
    EXPECT_EQ(place->longitude, "116.481");
    // The city loses its trailing 市: "北京市" gives "北京".
    EXPECT_EQ(place->city, "北京");

    // With the city field empty, the name comes from the province, "天津市", cut to "天津".
    answer.addressComponent = {"天津市", "", "和平区"};
    EXPECT_EQ(nearby::placeOfAnswer(answer)->city, "天津") << "the province when the city is empty";
    // `cityWithoutShi` cuts at the 市 and drops what follows it, district included; a name without
    // 市 comes back whole.
    EXPECT_EQ(nearby::cityWithoutShi("上海市浦东新区"), "上海");
    EXPECT_EQ(nearby::cityWithoutShi("香港"), "香港");
    answer.pois.clear();
    // An answer with no places yields no place at all.
    EXPECT_FALSE(nearby::placeOfAnswer(answer));
}

TEST(NearbyEntryRulesTest, TheMapStartsAtThePositionInTheSelectedCityElseAtItsCentre) {
    GlobalModel global;
    CityModel beijing;
    beijing.dicName = "北京";
    beijing.latitude = "39.904030";
    beijing.longitude = "116.407526";
    global.selectedCity = beijing;
    // Each case gives the located city name, the held `currentLocation` strings and the expected
    // centre; `nullopt` means no centre is given and the map keeps its own.
    struct Case {
        const char* located;
        std::map<std::string, std::string> position;
        std::optional<Coordinate> centre;
    } cases[] = {
        {"北京", {{"latitude", "39.99"}, {"longitude", "116.48"}}, Coordinate{39.99, 116.48}},
        {"北京", {{"latitude", ""}, {"longitude", ""}}, std::nullopt},  // no position held: the map stays
        {"北京", {}, std::nullopt},
        {"上海", {{"latitude", "31.2"}, {"longitude", "121.4"}}, Coordinate{39.904030, 116.407526}},
    };
    // In the selected city with both strings set, the map starts at the held position. Empty
    // strings or missing keys give no centre. When located in another city (上海), the map starts at
    // the selected city's centre and the held position is ignored.
    for (const auto& c : cases) {
        global.locationCityName = c.located;
        global.currentLocation = c.position;
        EXPECT_EQ(nearby::entryFirstCentre(global), c.centre) << c.located;
    }
    // The first fix is looked up where the phone is only in the selected city.
    global.locationCityName = "上海";
    // The same rule for the first fix: a fix in Shanghai while Beijing is selected gives Beijing's
    // centre, and a fix in Beijing stays as it is.
    EXPECT_EQ(nearby::firstFixCentre(global, {31.2, 121.4}), (Coordinate{39.904030, 116.407526}));
    global.locationCityName = "北京";
    EXPECT_EQ(nearby::firstFixCentre(global, kWangjingSoho), kWangjingSoho);
}

// --- The entry screen ---

class NearbyEntryTest : public SearchFixture {
protected:
    // Each entry test starts with the sandbox places loaded, a default Beijing reverse-geocode
    // answer and when-in-use permission. The load sits inside `EXPECT_TRUE`, so a missing or
    // unreadable places file fails the test.
    NearbyEntryTest() {
        auto text = platform::files::read(sourceTree() / "sandbox" / "places.json");
        EXPECT_TRUE(text && maps().loadPlaces(*text));
        maps().address = platform::ReGeocode{"北京市", {"北京市", "北京市"}};
        location().setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    }
    // The simulated map services installed in the app; `reGeocodeRequests` records every lookup
    // made.
    static platform::SimulatedMapServices& maps() { return platform::SimulatedMapServices::installed(); }

    // Keeps the controller in `entry` so the helpers below can reach its views.
    std::shared_ptr<NearbyViewController> openEntry() {
        entry = std::make_shared<NearbyViewController>();
        open(entry);
        return entry;
    }
    // Closes the pick-up sheet that opened by itself.
    void closeSheet() {
        // The sheet is held weakly: `lock()` yields nothing if it never opened or is already gone,
        // and then only the clock moves on.
        if (auto sheet = entry->timePair->timeSheet.lock()) sheet->dismissCustomActionSheet();
        app.advance(1);
    }
    // One fix, one second and a drained run loop: the reverse-geocode answer the fix triggers is
    // handled before the caller checks anything.
    void fix(Coordinate at) {
        location().deliver({at});
        app.advance(1);
        app.runLoop().runUntilIdle();
    }
    std::string placeText() const { return entry->locationButton->placeLabel->text(); }

    std::shared_ptr<NearbyViewController> entry;
};

TEST_F(NearbyEntryTest, OnlyTheFirstUsableFixIsActedOnAndItsNearestPlaceBecomesThePosition) {
    // Services off, permission denied and a fix at latitude 0 must all be ignored; only the last
    // case is acted on.
    struct Case {
        const char* what;
        bool servicesOn;
        AuthorizationStatus status;
        Coordinate at;
        bool acted;
    } cases[] = {
        {"services off", false, AuthorizationStatus::AuthorizedWhenInUse, kWangjingSoho, false},
        {"denied", true, AuthorizationStatus::Denied, kWangjingSoho, false},
        {"latitude 0", true, AuthorizationStatus::AuthorizedWhenInUse, {0, 116.48}, false},
        {"a usable fix", true, AuthorizationStatus::AuthorizedWhenInUse, kWangjingSoho, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        location().enabled = c.servicesOn;
        location().setAuthorizationStatus(c.status);
        // Cleared per case so the lookup checks below see only this case's requests.
        maps().reGeocodeRequests.clear();
        openEntry();
        // The pick-up sheet opens by itself only when the phone may locate.
        EXPECT_EQ(!entry->timePair->timeSheet.expired(), c.servicesOn && c.status != AuthorizationStatus::Denied);
        closeSheet();
        fix(c.at);
        // An ignored fix leaves `locaCoordinate2D` at the default, all-zero `Coordinate`.
        EXPECT_EQ(entry->locaCoordinate2D, c.acted ? c.at : Coordinate{});
        // In the refused cases the settings alert appears; cancelling it lets the next case start
        // with no alert on top.
        if (topAlert()) {
            ASSERT_TRUE(pressAlertButton("取消"));  // the phone may not locate: the settings alert
        }
        if (!c.acted) continue;
        ASSERT_FALSE(maps().reGeocodeRequests.empty());
        EXPECT_EQ(maps().reGeocodeRequests.front().location, kWangjingSoho);
        // The first lookup goes out around the fix itself with radius 10000.
        EXPECT_EQ(maps().reGeocodeRequests.front().radius, 10000);
        EXPECT_EQ(placeText(), "取车位置：望京SOHO");
        // The search model holds the nearest place's coordinates in six-digit form, not the raw
        // fix.
        EXPECT_EQ(entry->searchModel->userLatitude, "39.9968");
        EXPECT_EQ(entry->searchModel->userLongitude, "116.481");
        EXPECT_EQ(entry->curentCityName, "北京");
        // A later fix elsewhere moves nothing.
        fix({39.9087, 116.397});
        // The second fix, at 天安门, moves neither the kept coordinate nor the map centre.
        EXPECT_EQ(entry->locaCoordinate2D, kWangjingSoho);
        EXPECT_EQ(entry->locateMapView->centerCoordinate(), kWangjingSoho);
    }
}

TEST_F(NearbyEntryTest, LocatingImpossibleAlertsOnceFallsBackToTheCityAndSettingsLeavesTheScreen) {
    location().setAuthorizationStatus(AuthorizationStatus::Denied);
    openEntry();
    EXPECT_TRUE(entry->timePair->timeSheet.expired()) << "no sheet opens by itself";
    // Locate-me before any fix does nothing but offer the settings.
    location().fail({platform::LocationError::Denied, "denied"});
    app.runLoop().runUntilIdle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "打开“定位服务”来允许“沐岚租车”确定您的位置");
    EXPECT_EQ(entry->locateMapView->zoomLevel(), NearbyViewController::kZoomLevel);
    EXPECT_EQ(entry->locateMapView->centerCoordinate(), (Coordinate{39.904030, 116.407526}));
    EXPECT_EQ(entry->searchModel->userLatitude, "39.904030");
    EXPECT_EQ(entry->searchModel->userLongitude, "116.407526");
    EXPECT_EQ(entry->curentCityName, "北京");
    // The move to the city's centre is looked up: its nearest place becomes the position.
    app.advance(1);
    EXPECT_NE(entry->searchModel->userLatitude, "39.904030");
    EXPECT_TRUE(entry->searchModel->address);
    ASSERT_TRUE(pressAlertButton("取消"));
    // A second denied failure after cancelling raises no new alert.
    location().fail({platform::LocationError::Denied, "denied"});
    app.advance(1);
    EXPECT_FALSE(topAlert()) << "the alert comes once";

    // Locate-me with no fix offers settings again; 设置 opens the location-settings address and, a
    // second later, the screen leaves the stack.
    ASSERT_TRUE(tap(entry->showsUserLocationButton));
    ASSERT_TRUE(pressAlertButton("设置"));
    EXPECT_EQ(platform::UrlOpener::shared().requests().back().url, "prefs:root=LOCATION_SERVICES");
    app.advance(1);
    EXPECT_EQ(stack->viewControllers().back(), root);
}

TEST_F(NearbyEntryTest, LocateMeBeforeTheFirstFixStaysAndAfterItComesBack) {
    openEntry();
    // The bar title is 选择条件.
    EXPECT_EQ(entry->mCustomBar()->titleLabel->text(), "选择条件");
    closeSheet();
    const auto start = entry->locateMapView->centerCoordinate();
    ASSERT_TRUE(tap(entry->showsUserLocationButton));
    app.advance(1);
    // With no fix yet there is no user coordinate, so locate-me must leave the map where it is
    // rather than move it to 0, 0.
    EXPECT_EQ(entry->locateMapView->centerCoordinate(), start) << "not to 0, 0";
    fix(kWangjingSoho);
    entry->locateMapView->dragTo({39.9087, 116.397});
    app.advance(1);
    // After a fix and a drag away, locate-me brings the map back to the fix.
    ASSERT_TRUE(tap(entry->showsUserLocationButton));
    app.advance(1);
    EXPECT_EQ(entry->locateMapView->centerCoordinate(), kWangjingSoho);
    // The bar's left button pops back to the root.
    ASSERT_TRUE(tap(entry->mCustomBar()->leftButton));
    app.advance(1);
    EXPECT_EQ(stack->topViewController(), root);
}

TEST_F(NearbyEntryTest, ASearchedNameSurvivesTheNextAnswerOnlyAndAnEmptyAnswerChangesNothing) {
    openEntry();
    closeSheet();
    fix(kWangjingSoho);
    // The location button pushes the position search screen.
    ASSERT_TRUE(tap(entry->locationButton));
    app.advance(1);
    auto search = std::dynamic_pointer_cast<NearBySearchPositionController>(stack->topViewController());
    ASSERT_TRUE(search);
    const Coordinate tiananmen{39.9087, 116.397};
    // Reports a chosen place as its name, city text and coordinate.
    search->finishSearchPosition("天安门广场", "北京市", tiananmen);
    stack->popViewControllerAnimated(false);
    app.advance(1);
    app.runLoop().runUntilIdle();
    // The move to the searched place was looked up: its nearest place's coordinates, the searched name.
    EXPECT_EQ(placeText(), "取车位置：天安门广场");
    EXPECT_EQ(entry->searchModel->address, "天安门广场");
    EXPECT_FALSE(entry->hasSearchPosition);
    EXPECT_EQ(entry->locateMapView->centerCoordinate(), tiananmen);

    entry->locateMapView->dragTo(kWangjingSoho);
    app.advance(1);
    // Because the flag was cleared, the next drag shows the looked-up place again.
    EXPECT_EQ(placeText(), "取车位置：望京SOHO") << "a further move shows its own place";

    // An answer without places (no place within the radius) changes nothing.
    entry->locateMapView->dragTo({45.0, 100.0});
    app.advance(1);
    EXPECT_EQ(placeText(), "取车位置：望京SOHO");
    EXPECT_EQ(entry->searchModel->userLatitude, "39.9968");
}

TEST_F(NearbyEntryTest, ConfirmChecksTheTimesInOrderThenHandsTheSameRecordOn) {
    openEntry();
    closeSheet();
    // `kThursdayMorning` comes from `SearchFixture`; the pick-up time is one day (86400 s) after
    // it.
    const double pickUp = kThursdayMorning + 86400;
    struct Case {
        std::optional<double> by, back;
        const char* message;
    } cases[] = {
        {std::nullopt, std::nullopt, "请选择取车时间"},
        {pickUp, std::nullopt, "请选择还车时间"},
        {pickUp, pickUp, "还车时间必须大于取车时间"},
    };
    // The checks run in a fixed order: a missing pick-up time, then a missing return time, then a
    // return not after the pick-up. Each raises a 提示 alert with its own message and keeps the
    // entry on top.
    for (const auto& c : cases) {
        entry->timePair->byCarDate = c.by;
        entry->timePair->backCarDate = c.back;
        // The string times are set alongside the dates; the strings are what the confirm step
        // stores in the defaults below.
        entry->searchModel->byCarTime = c.by ? "2016-05-20 10:07" : "";
        entry->searchModel->backCarTime = c.back ? "2016-05-20 10:07" : "";
        ASSERT_TRUE(tapText("确定"));
        ASSERT_TRUE(topAlert()) << c.message;
        EXPECT_EQ(topAlert()->title(), "提示");
        EXPECT_EQ(topAlert()->message(), c.message);
        ASSERT_TRUE(pressAlertButton("确定"));
        EXPECT_EQ(stack->topViewController(), entry);
    }
    // A return one day after the pick-up passes every check and pushes the list.
    entry->timePair->backCarDate = pickUp + 86400;
    entry->searchModel->backCarTime = "2016-05-21 10:07";
    ASSERT_TRUE(tapText("确定"));
    app.advance(1);
    auto list = std::dynamic_pointer_cast<NearByDetailController>(stack->topViewController());
    ASSERT_TRUE(list);
    // Both screens share one `CustomSearchModel`, so a change on either is seen by both.
    EXPECT_EQ(list->searchModel, entry->searchModel) << "the same record, not a copy";
    EXPECT_EQ(list->city, "北京");
    // The model's string times are saved under `OrderByCarDate` and `OrderBackCarDate`.
    EXPECT_EQ(app.defaults().string("OrderByCarDate"), "2016-05-20 10:07");
    EXPECT_EQ(app.defaults().string("OrderBackCarDate"), "2016-05-21 10:07");
    const auto& events = platform::SimulatedAnalyticsService::installed().events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().id, "SearchVC_search");
    EXPECT_EQ(events.back().attributes.at("rentMoney2"), "1");
    // Under the list the entry let go of its map and search; back on top it takes them again.
    EXPECT_FALSE(entry->locateMapView->delegate());
    EXPECT_FALSE(entry->searchAPI->delegate());
    EXPECT_FALSE(entry->locateMapView->showsUserLocation());
    stack->popViewControllerAnimated(false);
    app.advance(1);
    EXPECT_TRUE(entry->locateMapView->delegate());
    EXPECT_TRUE(entry->locateMapView->showsUserLocation());
}

// --- The nearby list ---

class NearbyListTest : public SearchFixture {
protected:
    // Cars with a position each, near 望京SOHO, by gearbox "2" except the first "3".
    static json nearCars(int count, int first) {
        // Cars from the fixture with ids counting from `first`.
        json list = cars(count, first);
        for (int i = 0; i < count; ++i) {
            // Latitudes 0.001 degrees apart, so every car gets its own pin.
            list[i]["latitude"] = std::to_string(39.99 + i * 0.001);
            list[i]["longitude"] = "116.48";
        }
        // The first car has gearbox "3", shown as 手动档 with the `map_mt` picture; the others, "2",
        // show `map_at`.
        if (count > 0) list[0]["transmission"] = "3";
        return list;
    }
    // Pages of 20 out of `sum` cars; `secondSum` the total the second page's answer claims.
    void serve(int sum, int secondSum = 99) {
        // Reads the page from the form, defaulting to 1, and returns min(20, remaining) cars,
        // never fewer than 0. Ids start at page × 100. For example, sum 45 gives pages of 20, 20
        // and 5, and page 4 gets 0. Every page reports `sum` as the total except page 2, which
        // reports `secondSum`.
        server.route("POST", kSearchPath, [sum, secondSum](const ReceivedRequest& request) {
            const int page = std::stoi(request.formValue("page").value_or("1"));
            const int count = std::max(0, std::min(20, sum - (page - 1) * 20));
            return Reply::json(okAnswer({{"sum", std::to_string(page == 2 ? secondSum : sum)},
                                         {"carList", nearCars(count, page * 100)}}));
        });
    }
    std::shared_ptr<NearByDetailController> openList() {
        // A nearby-map search model placed at 望京SOHO with a one-day rental, as the entry would
        // hand over.
        auto model = std::make_shared<CustomSearchModel>(CustomSearchModel::forNearbyMap());
        model->address = "望京SOHO";
        model->userLatitude = "39.9968";
        model->userLongitude = "116.481";
        model->byCarTime = "2016-05-20 10:00";
        model->backCarTime = "2016-05-21 10:00";
        list = std::make_shared<NearByDetailController>();
        list->setSearchModel(model);
        list->setCity("北京");
        open(list);
        // `settle` lets the first page request answer before the caller checks anything.
        settle();
        return list;
    }
    std::string footerLabel() const { return list->tableFootView->labelOfSum->text(); }
    // The list's top is the car table's frame y in the 667-point-high screen.
    double listTop() const { return list->tableViewCarList->frame().y(); }
    // Drags the drag layer so that the list's top is `top` when the finger lifts.
    void dragListTo(double top) {
        // The drag starts on the list's side of the half point, takes a first 12-point step, then
        // moves by top − half. For example, top 83 goes 400 → 388 → 137.5, a move of −250.5 from
        // 333.5 to 83.
        const double half = 667.0 / 2, down = top > half;
        const double y0 = down ? 340 : 400, y1 = y0 + (down ? 12 : -12), yF = y1 + top - half;
        ASSERT_TRUE(drag({{100, y0}, {100, y1}, {100, yF}}));
    }

    std::shared_ptr<NearByDetailController> list;
};

TEST_F(NearbyListTest, PagesOfTwentyWithTheFirstTotalTheFooterAndTheCacheOfPagesSeen) {
    // 45 cars make three pages; page 2 claims 30 cars, which would make two pages if the total
    // were taken.
    serve(45, 30);
    openList();
    EXPECT_EQ(list->mCustomBar()->titleLabel->text(), "望京SOHO");
    const auto& footer = *list->tableFootView;
    // Page 1 of ceil(45 / 20) = 3.
    EXPECT_EQ(footerLabel(), "1/3");
    // On the first page the previous button is disabled and greyed; the no-result link stays
    // hidden until the last page, and the label sits at y 0.
    EXPECT_FALSE(footer.previousBtn->isUserInteractionEnabled());
    EXPECT_EQ(footer.previousBtn->currentTitleColor(), ui::Color::white(0.6));
    EXPECT_TRUE(footer.noResult->isHidden());
    EXPECT_EQ(footer.labelOfSum->frame().y(), 0);
    // The first request carries the map position, `orderType` 7, page 1 of 20 and the city.
    const auto sent = requestsTo(kSearchPath).front();
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"userLongitude", "116.481"}, {"userLatitude", "39.9968"}, {"orderType", "7"},
             {"byCarTime", "2016-05-20 10:00"}, {"page", "1"}, {"pageSize", "20"}, {"city", "北京"}}) {
        EXPECT_EQ(sent.formValue(key), value) << key;
    }

    // Pages 1 → 2 → 1 → 2: two requests; the second page's total is not taken.
    list->clickNextBtn();
    EXPECT_EQ(footerLabel(), "2/3") << "at once, before the answer";
    settle();
    list->clickPreviousBtn();
    // Pages already seen come from the cache: page 1 again starts with car "100", page 2 with
    // "200", and only two requests go out.
    EXPECT_EQ(list->pages.shown().front().id, "100");
    list->clickNextBtn();
    EXPECT_EQ(list->pages.shown().front().id, "200");
    EXPECT_EQ(requestsTo(kSearchPath).size(), 2u);
    EXPECT_EQ(footerLabel(), "2/3");

    // Page 3 holds the remaining 5 cars. Next is disabled and greyed, the link shows, and the
    // label moves down to y 20.
    list->clickNextBtn();
    settle();
    EXPECT_EQ(footerLabel(), "3/3");
    EXPECT_FALSE(footer.nextBtn->isUserInteractionEnabled());
    EXPECT_EQ(footer.nextBtn->currentTitleColor(), ui::Color::white(0.6));
    EXPECT_TRUE(footer.previousBtn->isUserInteractionEnabled());
    EXPECT_FALSE(footer.noResult->isHidden());
    EXPECT_EQ(footer.labelOfSum->frame().y(), 20);
    EXPECT_EQ(list->tableViewCarList->numberOfRowsInSection(0), 5);
}

TEST_F(NearbyListTest, TwentyCarsMakeTwentyOnePinsEachCarByItsGearbox) {
    serve(20);
    openList();
    EXPECT_EQ(footerLabel(), "1/1");
    EXPECT_FALSE(list->tableFootView->noResult->isHidden()) << "one page: the link at once";
    const auto& pins = list->mapViewNearByCar->annotations();
    // Twenty car pins indexed "0" to "19", plus the chosen place as pin "20" titled 取车地址.
    ASSERT_EQ(pins.size(), 21u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(std::static_pointer_cast<ui::PointAnnotation>(pins[i])->index, std::to_string(i));
    }
    auto place = std::static_pointer_cast<ui::PointAnnotation>(pins[20]);
    EXPECT_EQ(place->index, "20");
    EXPECT_EQ(place->title(), "取车地址");

    // The map shows every pin; the chosen place has the map's own callout, a car its own.
    auto& map = *list->mapViewNearByCar;
    // Every pin has a view, which shows the map was fitted around all of them.
    for (const auto& pin : pins) EXPECT_TRUE(map.viewForAnnotation(*pin)) << "fitted around all pins";
    auto placeView = map.viewForAnnotation(*place);
    // The place pin uses `kPlacePinIdentifier` and the map's callout; car pins are
    // `CarDetailAnnotationView`s with the map callout turned off.
    EXPECT_EQ(placeView->reuseIdentifier(), NearByDetailController::kPlacePinIdentifier);
    EXPECT_TRUE(placeView->canShowCallout());
    auto manual = std::dynamic_pointer_cast<CarDetailAnnotationView>(map.viewForAnnotation(*pins[0]));
    ASSERT_TRUE(manual);
    EXPECT_FALSE(manual->canShowCallout());
    EXPECT_EQ(manual->portrait()->name, "map_mt");
    EXPECT_EQ(manual->transmissionLabel->text(), "手动档");
    auto automatic = std::dynamic_pointer_cast<CarDetailAnnotationView>(map.viewForAnnotation(*pins[1]));
    EXPECT_EQ(automatic->portrait()->name, "map_at");
    EXPECT_EQ(automatic->rentPrice->text(), "100元/天");

    // The pin's button opens its car.
    list->toCarDetailView(automatic->detailBtn->tag());
    app.advance(1);
    EXPECT_EQ(stack->topViewController()->className(), "CarDetailViewController");
    // A screen over the list keeps its map; leaving the stack takes it down.
    stack->popViewControllerAnimated(false);
    app.advance(1);
    EXPECT_TRUE(list->mapViewNearByCar);
    stack->popViewControllerAnimated(false);
    app.advance(1);
    EXPECT_FALSE(list->mapViewNearByCar);
}

TEST_F(NearbyListTest, NothingFoundShowsTheEmptyPageWithTheOnlineServiceOfTypeTwo) {
    // A total of 0 with no cars.
    server.route("POST", kSearchPath, okAnswer({{"sum", "0"}, {"carList", json::array()}}));
    JXSingleton::shareInstance().global.userModel.id = "U7";
    openList();
    // The no-data view replaces the car table.
    EXPECT_TRUE(list->noDataView);
    EXPECT_FALSE(list->tableViewCarList);
    EXPECT_EQ(viewsWithText("该位置附近暂无车辆").size(), 1u);
    ASSERT_TRUE(tapText("客服推荐"));
    app.advance(1);
    auto chat = std::dynamic_pointer_cast<HelpOnlineServiceController>(stack->topViewController());
    ASSERT_TRUE(chat);
    // The online-service address carries the user id as `partnerId` and `type=2`.
    EXPECT_EQ(chat->onlineServiceUrl, "https://chat.example/chat/h5/index.html?sysNum=S1&partnerId=U7&type=2");
}

TEST_F(NearbyListTest, TheListFollowsTapsAndDragsAndTheMapCoverFollowsTheList) {
    serve(20);
    openList();
    const double H = 667;
    // The list opens half-open, with the map cover button (`btnOfShutter`) showing.
    EXPECT_EQ(list->listState(), nearby::ListState::HalfOpen);
    EXPECT_FALSE(list->btnOfShutter->isHidden());

    // A tap on the list opens it, a second halves it; a touch on the map lowers it to the strip.
    ASSERT_TRUE(tapPoint({100, 500}));
    app.advance(1);
    EXPECT_EQ(listTop(), 64);
    EXPECT_EQ(list->dragView->frame(), (ui::Rect{0, 64, 375, 50}));
    // A tap on the drag strip of the open list halves it.
    ASSERT_TRUE(tapPoint({100, 80}));
    app.advance(1);
    EXPECT_EQ(listTop(), H / 2);
    // A tap on the map lowers the list to a 50-point strip at the bottom. The cover hides, and the
    // map fills the 553 points between the bar and the strip.
    ASSERT_TRUE(tapPoint({100, 200}));
    app.advance(1);
    EXPECT_EQ(listTop(), H - 50);
    EXPECT_TRUE(list->btnOfShutter->isHidden());
    EXPECT_EQ(list->mapViewNearByCar->frame().height(), H - 50 - 64);
    // A tap on the strip brings the list back to half-open.
    ASSERT_TRUE(tapPoint({100, H - 20}));
    app.advance(1);
    EXPECT_EQ(listTop(), H / 2);
    EXPECT_FALSE(list->btnOfShutter->isHidden());

    // Released at these tops, the list opens, stays or collapses.
    struct Case {
        double top;
        double settled;
        bool coverShown;
    } cases[] = {{83, 64, true}, {84, 84, true}, {H - 101, H - 101, true}, {H - 100, H - 50, false}, {200, 200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // One tap on the drag strip normally returns the list to half-open; a second tap is needed
        // when the first lands it elsewhere.
        ASSERT_TRUE(tapPoint({100, list->dragView->frame().midY()}));  // back to half-open first
        app.advance(1);
        if (listTop() != H / 2) {
            ASSERT_TRUE(tapPoint({100, list->dragView->frame().midY()}));
            app.advance(1);
        }
        ASSERT_EQ(listTop(), H / 2);
        dragListTo(c.top);
        app.advance(1);
        EXPECT_EQ(listTop(), c.settled);
        EXPECT_EQ(list->btnOfShutter->isHidden(), !c.coverShown);
        // Where the list stays as released, the drag layer is laid exactly over the table.
        if (c.settled == c.top) {
            EXPECT_EQ(list->dragView->frame(), list->tableViewCarList->frame()) << "rows covered";
        }
    }

    // Fully open, rows let go over-scrolled by more than 86 points move the list down to a third.
    ASSERT_TRUE(tapPoint({100, 250}));  // from 200: half-open
    app.advance(1);
    ASSERT_TRUE(tapPoint({100, 500}));
    app.advance(1);
    ASSERT_EQ(listTop(), 64);
    auto& table = *list->tableViewCarList;
    // Over-scroll is counted beyond the table's top inset: 86 points keeps the list open, and 87
    // moves it down to H / 3 with the drag layer following.
    table.setContentOffset({0, -86 - table.contentInset().top});
    list->scrollViewDidEndDragging(table, false);
    EXPECT_EQ(listTop(), 64);
    table.setContentOffset({0, -87 - table.contentInset().top});
    list->scrollViewDidEndDragging(table, false);
    EXPECT_EQ(listTop(), H / 3);
    EXPECT_EQ(list->dragView->frame(), table.frame());
}

TEST_F(NearbyListTest, WithoutAHomeScreenTheLinkPushesTheResultListOnTheStack) {
    serve(20);
    openList();
    // With no home screen in the stack, the link pushes `SearchCarListViewController` sharing the
    // same model.
    list->clickNoResultBtn();
    app.advance(1);
    auto results = std::dynamic_pointer_cast<SearchCarListViewController>(stack->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->searchModel, list->searchModel);
}

}  // namespace
}  // namespace mulan::test
