/*
 * Tests the map place picker in two layers. The pure mapPicker rules pick the first centre, test a
 * point against a four-corner area, decide what confirm does and format coordinates. The
 * SetLocationMapViewController is then driven on the search fixture with simulated map services.
 * The fixture loads sandbox places, fixes the reverse-geocode answer, grants location and seeds
 * the shared current location. Screen tests open the picker in a mode, call appear() so the
 * appearance zoom and its around-search finish, then drive drags, row choices, keywords or history
 * taps and check completion results, requests and what was stored or posted.
 */
#include <gtest/gtest.h>

#include "Services/Database/PositionSearchSQL.h"
#include "Services/Models/CityModel.h"
#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/MapPickerRules.h"
#include "search/PositionTableViewController.h"
#include "search/SetLocationMapViewController.h"
#include "support/SourceTree.h"
#include "search/SearchFixture.h"

namespace mulan {
namespace {

using mapPicker::ConfirmStep;
using platform::Coordinate;

// Also the seeded current location and the point of most test places. Its latitude is above the
// 39.99 threshold that the confirm rules' area test uses, so places built on it count as inside.
constexpr Coordinate kWangjing{39.996794, 116.480881};

// The city defaults to the full city name that the confirm rules match against the shorter name
// held in the city table.
SearchPlace place(const char* name, Coordinate at, const char* city = "北京市", const char* address = "地址") {
    return SearchPlace{name, address, at, city};
}

// A city-table row with only its name set, which is the field confirm compares candidate cities
// against.
CityModel city(const char* name) {
    CityModel model;
    model.dicName = name;
    return model;
}

// --- The rules ---

TEST(MapPickerRulesTest, TheFirstCentreComesFromTheCarThenThePointThenThePositionThenTheCity) {
    // The sources are tried in order: the car's coordinate, then a given point, then the held
    // position, then the city's coordinate.
    CarDetailModel car;
    car.latitude = "39.9";
    car.longitude = "116.3";
    CarDetailModel carWithoutPlace;
    // A latitude of "0" counts as no car place, so the row using this car falls through to the
    // point.
    carWithoutPlace.latitude = "0";
    const std::map<std::string, std::string> located{{"latitude", "31.2"}, {"longitude", "121.4"}};
    CityModel beijing = city("北京");
    beijing.latitude = "39.904030";
    beijing.longitude = "116.407526";
    struct Case {
        std::optional<CarDetailModel> car;
        std::optional<Coordinate> point;
        std::map<std::string, std::string> location;
        Coordinate centre;
        bool oneShot;
    } cases[] = {
        {car, Coordinate{30, 120}, located, {39.9, 116.3}, false},
        {carWithoutPlace, Coordinate{30, 120}, located, {30, 120}, true},
        {std::nullopt, Coordinate{0, 120}, located, {31.2, 121.4}, true},
        {std::nullopt, std::nullopt, {{"longitude", ""}}, {39.904030, 116.407526}, true},
    };
    // Trace: the first row takes the car and is the only one with oneShot false. The second skips
    // the car at latitude 0 for the point. The third skips a point at latitude 0 for the held
    // position. The fourth has no point and an unusable position, so it falls to the city's
    // coordinates.
    for (const auto& c : cases) {
        const auto first = mapPicker::firstCentre(c.car, c.point, c.location, beijing);
        EXPECT_EQ(first.centre, c.centre);
        EXPECT_EQ(first.oneShot, c.oneShot);
    }
}

TEST(MapPickerRulesTest, AnAreaHoldsWhatItsCornersWindAroundAndAMissingAreaHoldsNothing) {
    using P = mapPicker::PlanePoint;
    // The diamond's edges satisfy |x-5| + |y-5| = 5. So (2.6, 2.6) sums to 4.8 and is inside,
    // (2.4, 2.4) sums to 5.2 and is outside, and (11, 5) lies past the east corner.
    const std::vector<P> diamond{{0, 5}, {5, 0}, {10, 5}, {5, 10}};  // west, north, east, south
    EXPECT_TRUE(mapPicker::insideArea(diamond, {5, 5}));
    EXPECT_TRUE(mapPicker::insideArea(diamond, {2.6, 2.6}));
    EXPECT_FALSE(mapPicker::insideArea(diamond, {2.4, 2.4}));
    EXPECT_FALSE(mapPicker::insideArea(diamond, {11, 5}));
    // Corners in the other turning order enclose the same area.
    EXPECT_TRUE(mapPicker::insideArea({{0, 5}, {5, 10}, {10, 5}, {5, 0}}, {5, 5}));
    // Fewer than three distinct corners: no area at all.
    EXPECT_FALSE(mapPicker::insideArea({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, 0}));
    // Two distinct corners, each repeated, make only a segment, which encloses nothing, not even
    // its midpoint.
    EXPECT_FALSE(mapPicker::insideArea({{0, 0}, {4, 4}, {0, 0}, {4, 4}}, {2, 2}));
}

TEST(MapPickerRulesTest, ConfirmFollowsTheModeTheCandidateAndTheList) {
    const auto listedPlace = place("望京SOHO", kWangjing);
    // A place with only a coordinate: no name, address or city, so confirm falls back to the first
    // listed place for it.
    const SearchPlace bare{std::nullopt, std::nullopt, kWangjing, std::nullopt};
    // A latitude of exactly 0 is handled like no candidate at all, so this place draws the mode's
    // prompt tip.
    const SearchPlace atZero{std::string("零点"), std::nullopt, Coordinate{0, 116}, std::nullopt};
    // Every input has a completion, the mode's own title and a one-city table. Its area test holds
    // only latitudes above 39.99, which the 39.9 point of the outside row fails.
    auto input = [&](int mode, std::optional<SearchPlace> candidate, std::vector<SearchPlace> listed = {}) {
        mapPicker::ConfirmInput in;
        in.mode = mode;
        in.candidate = std::move(candidate);
        in.listed = std::move(listed);
        in.hasCompletion = true;
        in.screenTitle = mapPicker::title(mode);
        in.cities = {city("北京")};
        in.inside = [](const Coordinate& c) { return c.latitude > 39.99; };
        return in;
    };
    // Rows read as follows. Mode 0 delivers the candidate. Mode 1 saves it only when its city
    // matches the table, and mode 2 delivers it only inside the area. A missing or zero-latitude
    // candidate gets the mode's prompt tip. A nameless one takes the first listed place, whose
    // city is then the one checked; with an empty list it tips, generically in mode 0 and with the
    // prompt in mode 2.
    struct Case {
        const char* what;
        mapPicker::ConfirmInput in;
        ConfirmStep::Kind kind;
        std::string text;
    } cases[] = {
        {"no candidate, pick-up", input(0, std::nullopt), ConfirmStep::Kind::Tip, "请选择取车位置"},
        {"latitude 0, hand-over", input(1, atZero), ConfirmStep::Kind::Tip, "请选择交车地点"},
        {"no candidate, delivery", input(2, std::nullopt), ConfirmStep::Kind::Tip, "请选择交车地点"},
        {"nameless, empty list", input(0, bare), ConfirmStep::Kind::Tip, "请选择有效地点"},
        {"nameless, empty list, delivery", input(2, bare), ConfirmStep::Kind::Tip, "请选择交车地点"},
        {"nameless takes the first listed", input(0, bare, {listedPlace}), ConfirmStep::Kind::Deliver, ""},
        {"outside the area", input(2, place("南边", {39.9, 116.4})), ConfirmStep::Kind::Tip,
         "请在阴影区域内选择送车地点"},
        {"inside the area", input(2, listedPlace), ConfirmStep::Kind::Deliver, ""},
        {"北京市 is served by 北京", input(1, listedPlace), ConfirmStep::Kind::Save, ""},
        {"an unserved city", input(1, place("外滩", {31.24, 121.49}, "上海市")), ConfirmStep::Kind::Alert,
         "您设置的交车地点在上海市，当前还未开通服务，请重新选择"},
        {"the first listed place's city is checked for a bare candidate",
         input(1, bare, {place("外滩", {31.24, 121.49}, "上海市")}), ConfirmStep::Kind::Alert,
         "您设置的交车地点在上海市，当前还未开通服务，请重新选择"},
    };
    for (const auto& c : cases) {
        const auto step = mapPicker::confirm(c.in);
        EXPECT_EQ(step.kind, c.kind) << c.what;
        EXPECT_EQ(step.text, c.text) << c.what;
    }
    // For a bare candidate the delivered place is the listed one, name included. A named candidate
    // in mode 0 is also marked for the history.
    EXPECT_EQ(mapPicker::confirm(input(0, bare, {listedPlace})).place.name, "望京SOHO");
    EXPECT_TRUE(mapPicker::confirm(input(0, listedPlace)).writeHistory);

    // An empty city table serves no city; without a block nothing happens in modes 0 and 1.
    auto noCities = input(1, listedPlace);
    // With no city rows even the matching city counts as unserved, so mode 1 alerts.
    noCities.cities.clear();
    EXPECT_EQ(mapPicker::confirm(noCities).kind, ConfirmStep::Kind::Alert);
    auto noBlock = input(0, listedPlace);
    noBlock.hasCompletion = false;
    // Without a completion, mode 0 yields Nothing instead of delivering.
    EXPECT_EQ(mapPicker::confirm(noBlock).kind, ConfirmStep::Kind::Nothing);
    // Without a city the hand-over place cannot be saved; it still goes to the history.
    auto cityless = input(1, SearchPlace{std::string("无名路"), std::nullopt, kWangjing, std::nullopt}, {listedPlace});
    EXPECT_EQ(mapPicker::confirm(cityless).kind, ConfirmStep::Kind::Nothing);
    EXPECT_TRUE(mapPicker::confirm(cityless).writeHistory);
}

TEST(MapPickerRulesTest, TheOpenersPlaceMovesToTheTopAndCoordinatesReadAtSinglePrecision) {
    std::vector<SearchPlace> places{place("甲", kWangjing), place("乙", kWangjing), place("丙", kWangjing)};
    // The named place trades places with the first rather than shifting the rest: 甲, 乙, 丙 becomes
    // 丙, 乙, 甲.
    mapPicker::moveCenterNameFirst(places, std::string("丙"));
    EXPECT_EQ(places[0].name, "丙");
    EXPECT_EQ(places[2].name, "甲");
    // Strings are parsed as float and then widened, so the latitude equals the widened float of
    // 39.9968 and differs from the double literal.
    const auto rounded = mapPicker::singlePrecision("39.9968", "116.481");
    EXPECT_EQ(rounded.latitude, static_cast<double>(39.9968f));
    EXPECT_NE(rounded.latitude, 39.9968);
    // Rounds to six places: 116.4808814 becomes "116.480881".
    EXPECT_EQ(mapPicker::sixDecimals(116.4808814), "116.480881");
    // No held position is no place to go, not the point 0, 0.
    EXPECT_FALSE(mapPicker::currentLocationCoordinate({{"longitude", ""}, {"latitude", ""}}));
    // A held position is read at single precision too, like the history coordinates.
    EXPECT_EQ(mapPicker::currentLocationCoordinate({{"longitude", "116.46"}, {"latitude", "39.9"}}),
              (Coordinate{static_cast<double>(39.9f), static_cast<double>(116.46f)}));
}

// --- The screen ---

class MapPickerTest : public test::SearchFixture {
protected:
    // Seeding the shared current location at kWangjing makes it the first centre in modes without
    // a car or point. One test empties it to reach the city instead.
    MapPickerTest() {
        auto text = platform::files::read(test::sourceTree() / "sandbox" / "places.json");
        EXPECT_TRUE(text && maps().loadPlaces(*text));
        maps().address = platform::ReGeocode{"北京市", {"北京市", "北京市"}};
        location().setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
        JXSingleton::shareInstance().global.currentLocation = {{"longitude", "116.480881"}, {"latitude", "39.996794"}};
    }

    static platform::SimulatedMapServices& maps() { return platform::SimulatedMapServices::installed(); }

    // Sets the mode and a completion that records each delivered place with its longitude and
    // latitude strings, then opens. Callers still need appear() before the around-search is
    // answered.
    std::shared_ptr<SetLocationMapViewController> openPicker(int mode) {
        picker = std::make_shared<SetLocationMapViewController>();
        picker->typeFlag = mode;
        picker->locationCompletion = [this](const SearchPlace& p, const std::string& lon, const std::string& lat) {
            results.push_back({p, lon, lat});
        };
        open(picker);
        return picker;
    }
    // Lets the appearance zoom be reported and the search around the centre be answered.
    void appear() {
        // Advancing by the map's animation time lets the appearance zoom be reported; draining the
        // run loop then answers the around-search it starts.
        app.advance(ui::MapView::kAnimationSeconds);
        app.runLoop().runUntilIdle();
    }
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        // A nameless row shows as "?" so it still appears in comparisons.
        for (const auto& p : picker->dataArray) names.push_back(p.name.value_or("?"));
        return names;
    }
    ::testing::AssertionResult confirmTap() { return test::tap(picker->mCustomBar()->rightButton); }

    // One recorded completion call.
    struct Result {
        SearchPlace place;
        std::string longitude, latitude;
    };
    std::shared_ptr<SetLocationMapViewController> picker;
    std::vector<Result> results;
};

TEST_F(MapPickerTest, BeforeAnyMoveNothingCanBeConfirmedThenTheAppearanceZoomSearchesAroundTheFirstCentre) {
    // With the held position emptied and no car or point, the first centre is the selected city's
    // coordinate.
    JXSingleton::shareInstance().global.currentLocation = {{"longitude", ""}, {"latitude", ""}};
    openPicker(0);
    EXPECT_EQ(picker->title(), "取车位置");
    EXPECT_EQ(picker->mapView->centerCoordinate(), (Coordinate{39.904030, 116.407526})) << "the selected city";
    // Confirm before any move only tips the prompt, because no candidate exists yet.
    ASSERT_TRUE(confirmTap());
    EXPECT_EQ(test::tips(), std::vector<std::string>{"请选择取车位置"});
    EXPECT_TRUE(maps().aroundRequests.empty()) << "the first centre's own report only clears the one-shot flag";

    // The appearance zoom to 17 starts one search within 3000 of the city centre, with sort rule
    // 1.
    appear();
    ASSERT_EQ(maps().aroundRequests.size(), 1u);
    EXPECT_EQ(maps().aroundRequests[0].location, (Coordinate{39.904030, 116.407526}));
    EXPECT_EQ(maps().aroundRequests[0].radius, 3000);
    EXPECT_EQ(maps().aroundRequests[0].sortrule, 1);
    EXPECT_EQ(picker->mapView->zoomLevel(), 17);
}

TEST_F(MapPickerTest, AMoveListsThePlacesAroundAndConfirmGivesTheCheckedOneAndRemembersIt) {
    openPicker(0);
    appear();
    ASSERT_FALSE(picker->dataArray.empty());
    EXPECT_EQ(picker->dataArray.front().name, "望京SOHO");
    EXPECT_EQ(picker->chooseArray.front(), true);
    // A drag makes the centre the candidate and searches around it.
    const auto before = maps().aroundRequests.size();
    // A short three-point drag moves the map, which makes its centre a bare candidate and starts
    // one more around-search.
    ASSERT_TRUE(test::drag({{200, 250}, {200, 240}, {200, 230}}));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(maps().aroundRequests.size(), before + 1);
    ASSERT_TRUE(picker->selectedPoint);
    EXPECT_FALSE(picker->selectedPoint->name) << "a bare place at the map's centre";

    // Confirm prefers the checked row over the bare centre. It sends six-decimal strings, closes
    // the picker and clears the map's delegate.
    ASSERT_TRUE(confirmTap());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].place.name, picker->dataArray.front().name) << "the checked place, not the bare centre";
    const Coordinate at = *results[0].place.location;
    EXPECT_EQ(results[0].longitude, mapPicker::sixDecimals(at.longitude));
    EXPECT_EQ(results[0].latitude, mapPicker::sixDecimals(at.latitude));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(stack->viewControllers().back(), root) << "the picker closed";
    EXPECT_FALSE(picker->mapView->delegate()) << "and let go of its map";

    // Mode 0 history sits under table argument 1; the hand-over test reads argument 0 instead.
    auto history = PositionSearchSQL(1).getSearchHistoryLists();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].name, results[0].place.name);
    EXPECT_EQ(history[0].latitude, positionHistory::coordinateText(at.latitude)) << "\"%g\" in the history";
}

// A centerName and centerPoint set before open make the picker centre there and move the matching
// place to the top, checked alone.
TEST_F(MapPickerTest, ThePlaceTheOpenerHoldsComesFirstAndARowChosenBecomesTheCandidate) {
    picker = std::make_shared<SetLocationMapViewController>();
    picker->centerName = "望京国际商业中心";
    picker->centerPoint = kWangjing;
    picker->locationCompletion = [this](const SearchPlace& p, const std::string& lon, const std::string& lat) {
        results.push_back({p, lon, lat});
    };
    open(picker);
    appear();
    ASSERT_GE(picker->dataArray.size(), 3u);
    EXPECT_EQ(picker->dataArray.front().name, "望京国际商业中心");
    std::vector<bool> marks(picker->dataArray.size(), false);
    marks[0] = true;
    EXPECT_EQ(picker->chooseArray, marks);

    const auto searches = maps().aroundRequests.size();
    // Choosing a row moves the map without a new around-search, fills the search bar, moves the
    // single check and makes that row the candidate that confirm delivers.
    picker->choosePlace(2);
    app.runLoop().runUntilIdle();
    EXPECT_EQ(maps().aroundRequests.size(), searches) << "the map's move to the row starts no search";
    EXPECT_EQ(picker->searchBar->text(), picker->dataArray[2].name);
    EXPECT_TRUE(picker->chooseArray[2]);
    EXPECT_FALSE(picker->chooseArray[0]);
    ASSERT_TRUE(confirmTap());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].place.name, picker->dataArray[2].name);
}

TEST_F(MapPickerTest, KeywordsSearchTheLocatedCityAndTheFirstPlaceFoundBecomesTheCandidate) {
    openPicker(0);
    appear();
    // Typing brings the history list over the map and renames the right button.
    ASSERT_TRUE(test::typeText(picker->searchBar->textField(), "Jack"));
    ASSERT_TRUE(picker->positionController) << "the history comes over the map while editing";
    EXPECT_EQ(picker->mCustomBar()->rightButton->currentTitle(), "地图");
    const auto searches = maps().aroundRequests.size();
    // Return dismisses the history, restores the confirm title and runs one keyword search in the
    // short city name. It then centres on the single answer, and that move starts no
    // around-search.
    picker->searchBar->textField()->pressReturn();
    EXPECT_FALSE(picker->positionController);
    EXPECT_EQ(picker->mCustomBar()->rightButton->currentTitle(), "完成");
    app.runLoop().runUntilIdle();
    ASSERT_EQ(maps().keywordsRequests.size(), 1u);
    EXPECT_EQ(maps().keywordsRequests[0].city, "北京");
    EXPECT_EQ(listedNames(), std::vector<std::string>{"Jack's咖啡(国贸店)"});
    EXPECT_EQ(picker->mapView->centerCoordinate(), (Coordinate{39.9087, 116.46}));
    EXPECT_EQ(maps().aroundRequests.size(), searches) << "centring on the answer starts no search";

    // An empty answer sets no one-shot flag: the next move searches again.
    ASSERT_TRUE(test::typeText(picker->searchBar->textField(), "不存在的地方"));
    picker->searchBar->textField()->pressReturn();
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(picker->dataArray.empty());
    EXPECT_FALSE(picker->isSelectedCell);

    // The candidate is still the keyword's place.
    ASSERT_TRUE(confirmTap());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].place.name, "Jack's咖啡(国贸店)");
}

TEST_F(MapPickerTest, AHistoryEntryGoesBackWithItsStoredTextsAndASinglePrecisionPlace) {
    // The stored strings are deliberately not six-decimal, so the check shows they come back
    // unchanged.
    PositionSearchSQL(1).insertHistorySearchTableWithName("望京SOHO", "望京街10号", "39.9968", "116.481", "北京");
    openPicker(0);
    appear();
    // Empty text is enough to open the history list.
    ASSERT_TRUE(test::typeText(picker->searchBar->textField(), ""));
    ASSERT_TRUE(picker->positionController);
    app.runLoop().runUntilIdle();
    // Tapping an entry delivers at once, with the stored strings and a place coordinate parsed at
    // single precision. Nothing is written, so the table still holds one row.
    ASSERT_TRUE(test::tapText("望京街10号"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].longitude, "116.481");
    EXPECT_EQ(results[0].latitude, "39.9968");
    EXPECT_EQ(results[0].place.city, "北京");
    EXPECT_EQ(results[0].place.location->latitude, static_cast<double>(39.9968f));
    EXPECT_EQ(PositionSearchSQL(1).getTheSqlDataCount(), 1) << "nothing written";
}

// With a car model the title is the hand-over one, and the car's place is searched around straight
// away, before appear().
TEST_F(MapPickerTest, AHandOverPlaceIsSavedOnTheServerOnlyInAServedCity) {
    server.route("POST", "/jxapi/carapi/saveCarAddress.do", test::okAnswer());
    picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 1;
    picker->carDetailModel = CarDetailModel{};
    picker->carDetailModel->id = "20001";
    picker->carDetailModel->latitude = "39.996794";
    picker->carDetailModel->longitude = "116.480881";
    picker->locationCompletion = [this](const SearchPlace& p, const std::string& lon, const std::string& lat) {
        results.push_back({p, lon, lat});
    };
    open(picker);
    EXPECT_EQ(picker->title(), "交车地点");
    app.runLoop().runUntilIdle();
    EXPECT_EQ(maps().aroundRequests.size(), 1u) << "the car's place is searched around at once";
    appear();

    // An empty city table serves no city.
    CityModel::deleteAll();
    ASSERT_TRUE(confirmTap());
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "您设置的交车地点在北京市，当前还未开通服务，请重新选择");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    // With the matching row back, confirm posts the car id, the place name, the full city name and
    // the six-decimal latitude. It then delivers the place and writes one hand-over history row.
    city("北京").save();
    ASSERT_TRUE(confirmTap());
    // Waits for the post; settle() then lets its answer finish so the completion has run before
    // the checks.
    waitForRequests("/jxapi/carapi/saveCarAddress.do", 1);
    settle();
    const auto sent = requestsTo("/jxapi/carapi/saveCarAddress.do")[0];
    EXPECT_EQ(sent.formValue("id"), "20001");
    EXPECT_EQ(sent.formValue("address"), "望京SOHO");
    EXPECT_EQ(sent.formValue("city"), "北京市");
    EXPECT_EQ(sent.formValue("latitude"), "39.996794");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].place.name, "望京SOHO");
    EXPECT_EQ(results[0].latitude, "39.996794");
    EXPECT_EQ(PositionSearchSQL(0).getTheSqlDataCount(), 1) << "the hand-over history";
}

// In mode 1 history entries skip the served-city check and post their stored strings unchanged,
// even for a city the table lacks or an empty city.
TEST_F(MapPickerTest, AHandOverHistoryEntryIsSavedWithItsOwnTextsWithoutACityCheck) {
    server.route("POST", "/jxapi/carapi/saveCarAddress.do", test::okAnswer());
    city("北京").save();
    // Neither an entry of a city the table does not hold nor one without a city raises the "not served" alert.
    const struct {
        const char* name;
        const char* latitude;
        const char* longitude;
        const char* city;
    } entries[] = {{"外滩", "31.2400", "121.490", "上海"}, {"无名路口", "39.9087", "116.46", ""}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        PositionSearchSQL(0).insertHistorySearchTableWithName(entry.name, "地址", entry.latitude, entry.longitude,
                                                              entry.city);
        // Results are cleared and the post count is taken each pass, so the wait and the checks
        // target this entry's request.
        results.clear();
        const auto before = requestsTo("/jxapi/carapi/saveCarAddress.do").size();
        openPicker(1);
        appear();
        ASSERT_TRUE(test::typeText(picker->searchBar->textField(), ""));
        ASSERT_TRUE(test::tapText(entry.name));
        EXPECT_FALSE(test::topAlert());
        waitForRequests("/jxapi/carapi/saveCarAddress.do", before + 1);
        settle();
        const auto sent = requestsTo("/jxapi/carapi/saveCarAddress.do").back();
        EXPECT_EQ(sent.formValue("address"), entry.name);
        EXPECT_EQ(sent.formValue("latitude"), entry.latitude);
        EXPECT_EQ(sent.formValue("longitude"), entry.longitude);
        EXPECT_EQ(sent.formValue("city"), entry.city);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].place.name, entry.name);
        EXPECT_EQ(results[0].longitude, entry.longitude);
    }
}

// The four corners form a diamond around longitude 116.48. The outside point sits just beyond the
// line joining the west and north corners, and the inside one lies on the line through the north
// and south corners.
TEST_F(MapPickerTest, ADeliveryPlaceMustLieInTheShadedArea) {
    OrderCarDoorLimitAreaModel area;
    area.westLatitude = "39.99";
    area.westLongitude = "116.47";
    area.northLatitude = "40.00";
    area.northLongitude = "116.48";
    area.eastLatitude = "39.99";
    area.eastLongitude = "116.49";
    area.southLatitude = "39.98";
    area.southLongitude = "116.48";
    picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 2;
    picker->limitAreaModel = area;
    picker->locationCompletion = [this](const SearchPlace& p, const std::string& lon, const std::string& lat) {
        results.push_back({p, lon, lat});
    };
    open(picker);
    // The area is drawn as one overlay.
    EXPECT_EQ(picker->mapView->overlays().size(), 1u);
    EXPECT_TRUE(picker->isInsideArea({39.99, 116.4799}));
    EXPECT_TRUE(picker->isInsideArea({39.9949, 116.48}));   // just inside the north-west edge
    EXPECT_FALSE(picker->isInsideArea({39.9951, 116.4749}));  // just outside it
    // Setting selectedPoint directly makes the candidate without moving the map.
    picker->selectedPoint = place("外面", {39.9951, 116.4749});
    ASSERT_TRUE(confirmTap());
    EXPECT_EQ(test::tips(), std::vector<std::string>{"请在阴影区域内选择送车地点"});
    picker->selectedPoint = place("里面", {39.99, 116.48}, "北京市", "望京街");
    ASSERT_TRUE(confirmTap());
    ASSERT_EQ(results.size(), 1u);
    // The delivered name joins the name and the address as "name(address)", and 39.99 is sent as
    // "39.990000".
    EXPECT_EQ(results[0].place.name, "里面(望京街)");
    EXPECT_EQ(results[0].latitude, "39.990000");
}

TEST_F(MapPickerTest, TheDeliveryAreaModeOnlyShowsTheArea) {
    // Mode 3 only shows the area: its own title, no search bar or table, an empty right-button
    // title, zoom 11 and an empty area label.
    openPicker(3);
    appear();
    EXPECT_EQ(picker->title(), "送车范围");
    EXPECT_FALSE(picker->searchBar);
    EXPECT_FALSE(picker->tableView);
    EXPECT_TRUE(picker->mCustomBar()->rightButton->currentTitle().empty());
    EXPECT_EQ(picker->mapView->zoomLevel(), 11);
    EXPECT_TRUE(picker->areaLabel->text().empty());
}

TEST_F(MapPickerTest, LocatingWithoutPermissionOffersTheSettingsAndALateAnswerIsDropped) {
    openPicker(0);
    appear();
    // A restricted authorisation is not a refusal.
    location().setAuthorizationStatus(platform::AuthorizationStatus::Restricted);
    ASSERT_TRUE(test::tap(picker->locationButton));
    EXPECT_FALSE(test::topAlert());
    location().setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    ASSERT_TRUE(test::tap(picker->locationButton));
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "打开“定位服务”来允许“沐岚租车”确定您的位置");
    const auto listed = listedNames();
    // The settings button opens the location settings address.
    ASSERT_TRUE(test::pressAlertButton("设置"));
    EXPECT_EQ(platform::UrlOpener::shared().requests().back().url, "prefs:root=LOCATION_SERVICES");
    // The picker closes and lets go of its search: an answer still on its way reaches nothing.
    app.advance(1);
    EXPECT_EQ(stack->viewControllers().back(), root);
    EXPECT_FALSE(picker->search->delegate());
    picker->search->keywordsSearch({"Jack", "北京", 1, true});
    app.runLoop().runUntilIdle();
    EXPECT_EQ(listedNames(), listed);
}

// When locating fails, the picker searches around the selected city's coordinate and posts one
// error tip.
TEST_F(MapPickerTest, AFailureToLocateSearchesAroundTheSelectedCity) {
    openPicker(0);
    appear();
    location().fail({platform::LocationError::Network, "no network"});
    app.runLoop().runUntilIdle();
    EXPECT_EQ(maps().aroundRequests.back().location, (Coordinate{39.904030, 116.407526}));
    EXPECT_EQ(test::tips(), std::vector<std::string>{"定位出错"});
}

}  // namespace
}  // namespace mulan
