/*
 * Tests the scene car map: two rule tests check the search-text length limit, how a map region is
 * built from two corners, and which position the car request sends; the fixture tests then drive a
 * SearchMapViewController against a simulated server, map services and location. Before each test
 * the fixture loads the sandbox places, grants location, sets a located position and saves a
 * Beijing city record. serve() installs the car route, whose shared Serving counters let a test
 * delay one answer or empty the car list. openMap() must run before pinIndexes(), which reads the
 * opened screen's map annotations.
 */
#include "search/SearchMapViewController.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "Services/Singleton/GlobalModel.h"
#include "controls/MapPins.h"
#include "controls/NavigationAnimation.h"
#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "platform/ui/MapView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "search/MapPickerRules.h"
#include "search/SceneMapRules.h"
#include "search/SearchFixture.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

using platform::Coordinate;

// Path of the car request that serve() routes and that requestsTo() filters on in every map test.
constexpr const char* kSceneMapPath = "/jxapi/appindexapi/getCarListByScene.do";

// Each case gives the text before the edit, how many characters the edit replaces and what it
// inserts; trimmed of end spaces the result may hold at most 19 characters, while a pure deletion
// passes even from twenty.
TEST(SceneMapRulesTest, TheSearchTextStopsAtTwentyCharactersButDeletingAlwaysWorks) {
    const std::string nineteen(19, 'a'), twenty(20, 'a');
    // The mixed-script rows hold 19 and 20 characters, so they check that the limit counts
    // characters and not bytes.
    struct Case {
        std::string current;
        std::size_t replaced;
        std::string inserted;
        bool allowed;
    } cases[] = {
        {nineteen, 0, "b", true},
        {twenty, 0, "b", false},
        {"  " + nineteen + "  ", 0, "b", true},  // white space at the ends does not count
        {twenty, 1, "", true},                   // deleting
        {"", 0, twenty, false},                  // twenty pasted at once
        {"", 0, "望京SOHO望京SOHO望京SOHO望", true},  // 19 characters
        {"", 0, "望京SOHO望京SOHO望京SOHO望京", false},
    };
    // The streamed text names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(sceneMap::searchTextChangeAllowed(c.current, c.replaced, c.inserted), c.allowed)
            << c.current << " + " << c.inserted;
    }
}

// regionFromCorners sorts any two opposite corners: (40.0, 116.3) and (39.9, 116.5) give
// south-west (39.9, 116.3) and north-east (40.0, 116.5).
TEST(SceneMapRulesTest, CornersAndThePositionSent) {
    const auto region = sceneMap::regionFromCorners({40.0, 116.3}, {39.9, 116.5});
    EXPECT_EQ(region.southWest, (Coordinate{39.9, 116.3}));
    EXPECT_EQ(region.northEast, (Coordinate{40.0, 116.5}));

    // A local GlobalModel rather than the singleton, so these cases leave the shared state alone.
    GlobalModel global;
    CityModel beijing;
    beijing.latitude = "39.904030";
    beijing.longitude = "116.407526";
    global.selectedCity = beijing;
    CustomSearchModel chosen;
    chosen.userLatitude = "31.2";
    chosen.userLongitude = "121.4";
    // Order of precedence: a chosen model's user position, then the located position, then, when
    // that is empty, the selected city's centre; with no located entries at all no position is
    // given.
    struct Case {
        std::map<std::string, std::string> located;
        const CustomSearchModel* model;
        std::optional<std::string> latitude, longitude;
    } cases[] = {
        {{{"latitude", "39.99"}, {"longitude", "116.48"}}, &chosen, "31.2", "121.4"},
        {{{"latitude", "39.99"}, {"longitude", "116.48"}}, nullptr, "39.99", "116.48"},
        {{{"latitude", ""}, {"longitude", ""}}, nullptr, "39.904030", "116.407526"},
        {{}, nullptr, std::nullopt, std::nullopt},  // sent as "1"
    };
    for (const auto& c : cases) {
        // Each case overwrites currentLocation on the same global, so no case depends on an
        // earlier one.
        global.currentLocation = c.located;
        const auto position = sceneMap::carRequestPosition(global, c.model);
        EXPECT_EQ(position.latitude, c.latitude);
        EXPECT_EQ(position.longitude, c.longitude);
    }
}

class SceneMapTest : public SearchFixture {
protected:
    SceneMapTest() {
        // The sandbox places feed the simulated map services' keyword search used by the place
        // test.
        auto text = platform::files::read(sourceTree() / "sandbox" / "places.json");
        EXPECT_TRUE(text && maps().loadPlaces(*text));
        location().setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
        // Located elsewhere: the map centres on the selected city's entry in the city table.
        JXSingleton::shareInstance().global.locationCityName = "上海";
        // This located position is what the opening request sends as latitude and longitude.
        JXSingleton::shareInstance().global.currentLocation = {{"latitude", "39.99"}, {"longitude", "116.48"}};
        CityModel beijing;
        beijing.id = "1";
        beijing.dicName = "北京";
        beijing.latitude = "39.904030";
        beijing.longitude = "116.407526";
        // The saved row supplies the name that the opening request sends as city.
        EXPECT_TRUE(beijing.save());
    }
    static platform::SimulatedMapServices& maps() { return platform::SimulatedMapServices::installed(); }

    // Cars 1… around the city's centre; `count` each answer, none once `empty` is set.
    void serve(int count) {
        // The server's thread may still answer while the test is torn down: it holds what it reads.
        server.route("POST", kSceneMapPath, [state = serving, count](const ReceivedRequest&) {
            // The count is shared across server threads; answer n both selects the slow answer and
            // starts its car ids at n*10, so a test can tell which answer the screen kept.
            const int answer = ++state->answers;
            // Sleeping 400 ms on the server thread makes this answer arrive after the answer to a
            // later request.
            if (answer == state->slowAnswer) std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // An empty answer still counts, so waits on `answers` keep working.
            json list = cars(state->empty ? 0 : count, answer * 10);
            for (auto& car : list) {
                // All cars share one position near the saved city centre.
                car["latitude"] = "39.905";
                car["longitude"] = "116.40";
            }
            return Reply::json(okAnswer({{"listcar", list}}));
        });
    }
    // Title and sceneId are set before open() because the opening request sends the sceneId;
    // settle() then lets the opening requests finish.
    std::shared_ptr<SearchMapViewController> openMap() {
        screen = std::make_shared<SearchMapViewController>();
        screen->titleStr = "月租车";
        screen->sceneId = "622";
        open(screen);
        settle();
        return screen;
    }
    // Car pins report their index ("0", "1", …); any other annotation, such as a searched place,
    // falls back to its title.
    std::vector<std::string> pinIndexes() const {
        std::vector<std::string> found;
        for (const auto& pin : screen->mapView->annotations()) {
            auto point = std::dynamic_pointer_cast<ui::PointAnnotation>(pin);
            found.push_back(point && point->index ? *point->index : pin->title());
        }
        return found;
    }

    // Serving is owned through a shared_ptr, which the route lambda copies, so the counters
    // outlive the fixture.
    struct Serving {
        std::atomic<int> answers = 0;
        std::atomic<int> slowAnswer = 0;
        std::atomic<bool> empty = false;
    };
    std::shared_ptr<Serving> serving = std::make_shared<Serving>();
    // These references point into *serving and rely on `serving` being declared, and so
    // initialised, before them.
    std::atomic<int>& answers = serving->answers;
    std::atomic<int>& slowAnswer = serving->slowAnswer;
    std::atomic<bool>& empty = serving->empty;
    std::shared_ptr<SearchMapViewController> screen;
};

TEST_F(SceneMapTest, EachRegionChangeAsksForTheCarsInsideItAndOnlyTheLatestAnswerCounts) {
    serve(2);
    openMap();
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "月租车");
    // The appearance loads the cars, and so does the region change of the map's first centring.
    const auto opening = requestsTo(kSceneMapPath).size();
    // The appearance and the first centring may each send a request, so only a lower bound is
    // fixed.
    ASSERT_GE(opening, 1u);
    // The last request carries the final region.
    const auto sent = requestsTo(kSceneMapPath).back();
    const auto& map = *screen->mapView;
    const auto nw = map.northWestCorner(), se = map.southEastCorner();
    // minLon and maxLat come from the north-west corner, maxLon and minLat from the south-east
    // one, each in six decimals; page and pageSize are sent empty.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"sceneId", "622"}, {"latitude", "39.99"}, {"longitude", "116.48"}, {"city", "北京"}, {"page", ""},
             {"pageSize", ""}, {"viewType", "1"}, {"isMap", "1"},
             {"minLon", mapPicker::sixDecimals(nw.longitude)}, {"maxLon", mapPicker::sixDecimals(se.longitude)},
             {"minLat", mapPicker::sixDecimals(se.latitude)}, {"maxLat", mapPicker::sixDecimals(nw.latitude)}}) {
        EXPECT_EQ(sent.formValue(key), value) << key;
    }
    // Two cars served give pins "0" and "1".
    EXPECT_EQ(pinIndexes(), (std::vector<std::string>{"0", "1"}));
    auto pin = std::dynamic_pointer_cast<CarDetailAnnotationView>(screen->mapView->viewForAnnotation(*map.annotations()[0]));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->carName->text(), screen->carList.front().carName);

    // Two moves: two requests; the first answer comes last and is dropped.
    const int before = answers;
    // Makes the first drag's answer the slow one.
    slowAnswer = before + 1;
    screen->mapView->dragTo({39.91, 116.41});
    app.runLoop().runUntilIdle();
    // The first drag's request must be out before the second drag, so the two requests go in
    // order.
    waitForRequests(kSceneMapPath, opening + 1);
    screen->mapView->dragTo({39.92, 116.42});
    app.runLoop().runUntilIdle();
    settle();
    // Both answers have been counted by the server.
    ASSERT_TRUE(app.waitFor([this, before] { return answers == before + 2; }));
    settle();  // both answers in, the late one too, however slow the machine
    EXPECT_EQ(requestsTo(kSceneMapPath).size(), opening + 2);
    // The second drag's answer is number before+2, so with before = 1 its first car id is "30";
    // the slow answer arrives after it and must not replace it.
    const std::string latest = std::to_string((before + 2) * 10);
    EXPECT_EQ(screen->carList.front().id, latest);

    // An answer without cars keeps the pins of the last cars.
    empty = true;
    screen->mapView->dragTo({39.93, 116.43});
    settle();
    EXPECT_EQ(pinIndexes(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(screen->carList.front().id, latest);
}

TEST_F(SceneMapTest, APlaceFoundByKeywordShowsItsPinUntilTheCarsOfItsRegionCome) {
    serve(1);
    openMap();
    // A keyword the sandbox places cannot match.
    ASSERT_TRUE(typeText(screen->searchBar->textField(), "不存在的地方"));
    EXPECT_TRUE(screen->searchBar->showsCancelButton());
    screen->searchPlaces(screen->searchBar->text());
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(pinIndexes().empty()) << "the car pins go with the search";
    EXPECT_EQ(tips().back(), "请选择有效地点");
    // The table's top edge stays at 667.
    EXPECT_EQ(screen->tableView->frame().y(), 667) << "the list stays below the screen";

    ASSERT_TRUE(clearText(screen->searchBar->textField()));
    ASSERT_TRUE(typeText(screen->searchBar->textField(), "人民广场"));
    screen->searchPlaces(screen->searchBar->text());
    app.runLoop().runUntilIdle();
    ASSERT_FALSE(screen->dataArray.empty());
    // One second lets the list slide up by kPanelHeight, with the location button 15 above it.
    app.advance(1);
    EXPECT_EQ(screen->tableView->frame().y(), 667 - SearchMapViewController::kPanelHeight);
    EXPECT_EQ(screen->locationButton->frame().maxY(), 667 - SearchMapViewController::kPanelHeight - 15);

    const auto place = screen->dataArray.front();
    // The list lies under the keyboard, which goes first (as the search key takes it away).
    ASSERT_TRUE(screen->searchBar->textField()->resignFirstResponder());
    ASSERT_TRUE(tapText(*place.name));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(screen->searchBar->text(), *place.name);
    EXPECT_EQ(pinIndexes(), (std::vector<std::string>{*place.name})) << "the place's standard pin";
    EXPECT_FALSE(screen->mapView->viewForAnnotation(*screen->mapView->annotations()[0]) &&
                 dynamic_cast<CarDetailAnnotationView*>(
                     screen->mapView->viewForAnnotation(*screen->mapView->annotations()[0]).get()));
    // Centring on the place changes the region; its car request is answered with car "0", which
    // replaces the place pin and lowers the list again.
    settle();
    app.advance(1);
    settle();
    EXPECT_EQ(pinIndexes(), (std::vector<std::string>{"0"})) << "the cars of the new region replace it";
    EXPECT_EQ(screen->tableView->frame().y(), 667);
}

TEST_F(SceneMapTest, ComingBackRecentresAndRebuildsThePinsAndBackFlipsTheStack) {
    serve(1);
    openMap();
    // The saved city centre, passed through singlePrecision, is the expected centre both at
    // opening and after coming back from a car's detail.
    const Coordinate beijing = mapPicker::singlePrecision("39.904030", "116.407526");
    EXPECT_EQ(screen->mapView->centerCoordinate(), beijing);
    screen->mapView->dragTo({39.95, 116.45});
    settle();
    // Opens the first car's detail; popping it back triggers the recentring and the pin rebuild.
    screen->toCarDetailView(0);
    app.advance(1);
    stack->popViewControllerAnimated(false);
    app.advance(1);
    EXPECT_EQ(screen->mapView->centerCoordinate(), beijing);
    EXPECT_EQ(pinIndexes().size(), 1u);

    // The bar's left button pops with a flip transition, checked on the stack view before the
    // animation ends.
    ASSERT_TRUE(tap(screen->mCustomBar()->leftButton));
    const auto* flip = stack->view()->animation(Animation::kTransitionKey);
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->transitionType, "oglFlip");
    EXPECT_EQ(flip->transitionSubtype, "fromLeft");
    EXPECT_EQ(flip->duration, 0.8);
    EXPECT_EQ(flip->timingFunction, "easeInEaseOut");
    app.advance(1);
    EXPECT_EQ(stack->topViewController(), root);
}

TEST_F(SceneMapTest, ThePositionButtonNeedsLocatingAndStoresTheUsersPlace) {
    serve(1);
    openMap();
    // With location denied, the tap only shows the tip.
    location().setAuthorizationStatus(platform::AuthorizationStatus::Denied);
    ASSERT_TRUE(tap(screen->locationButton));
    EXPECT_EQ(tips().back(), "您还未开启定位功能");
    location().setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
    // After a fix, the tap centres on it at kZoomLevel and writes it into the global location in
    // six decimals.
    location().deliver({{39.996794, 116.480881}});
    app.runLoop().runUntilIdle();
    ASSERT_TRUE(tap(screen->locationButton));
    EXPECT_EQ(screen->mapView->centerCoordinate(), (Coordinate{39.996794, 116.480881}));
    EXPECT_EQ(screen->mapView->zoomLevel(), SearchMapViewController::kZoomLevel);
    EXPECT_EQ(JXSingleton::shareInstance().global.currentLocation["latitude"], "39.996794");
}

}  // namespace
}  // namespace mulan::test
