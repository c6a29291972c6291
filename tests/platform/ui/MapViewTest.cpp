/*
 * Tests a map view placed inside a 375×667 window. The tests cover conversion between coordinates
 * and points, corner spans and zoom limits, when region changes reach the delegate, how annotation
 * views are asked for, reused, selected and fitted, user location reporting, and the text outline
 * and SVG picture the map produces. A recording delegate collects every region report, location
 * fix, failure and view request, and hands out reusable views for pins titled "own". The fixture
 * centres the map on Wangjing at zoom 15 and lets the harness settle. It then clears the reports,
 * so each test counts only the reports its own calls cause.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "platform/outside/Location.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// Records what the map reports and hands out views of its own for annotations titled "own".
struct RecordingMapDelegate : MapViewDelegate {
    // Counts every request the map makes, including those it answers with nullptr. Only pins
    // titled "own" get a view here. The map's reuse queue is tried first, and a new green view is
    // built only when the queue is empty, so viewsMade counts fresh views while viewsAsked counts
    // all requests. For any other title, nullptr leaves the map to supply its own standard pin.
    std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView& map,
                                                             const std::shared_ptr<Annotation>& annotation) override {
        ++viewsAsked;
        if (annotation->title() != "own") return nullptr;
        auto view = map.dequeueReusableAnnotationViewWithIdentifier("own");
        if (!view) {
            view = std::make_shared<AnnotationView>(annotation, "own");
            view->setBackgroundColor(Color::rgb(0, 128, 0));
            ++viewsMade;
        }
        return view;
    }
    // Reads the centre and zoom back from the map when the report arrives, so each record shows
    // the map's state at delivery rather than at the moment of the change.
    void mapViewRegionDidChangeAnimated(MapView& map, bool animated) override {
        reports.push_back({map.centerCoordinate(), map.zoomLevel(), animated});
    }
    void mapViewDidUpdateUserLocation(MapView&, const platform::Location& location) override {
        fixes.push_back(location.coordinate);
    }
    void mapViewDidFailToLocateUserWithError(MapView&, const platform::LocationError& error) override {
        failures.push_back(error.code);
    }
    // Gives every polygon the same style. The picture test finds these colours written as hex: 37,
    // 116, 236 becomes #2574ec for the stroke, and 67, 77, 76 becomes #434d4c with fill-opacity
    // 0.4.
    std::optional<PolygonStyle> mapViewStyleForPolygon(MapView&, const Polygon&) override {
        return PolygonStyle{Color::rgb(37, 116, 236), Color::rgb(67, 77, 76, 0.4), 2, LineJoin::Miter};
    }
    struct Report {
        Coordinate centre;
        double zoom = 0;
        bool animated = false;
    };
    std::vector<Report> reports;
    std::vector<Coordinate> fixes;
    std::vector<int> failures;
    int viewsAsked = 0;
    int viewsMade = 0;
};

class MapViewTest : public ::testing::Test {
protected:
    // The delegate is set before the centre and zoom, so the setup changes produce reports.
    // settle() lets them arrive, and clearing afterwards gives every test an empty report list.
    MapViewTest() {
        window->makeKeyAndVisible();
        window->addSubview(map);
        map->setDelegate(delegate);
        map->setCenterCoordinate(kWangjing, false);
        map->setZoomLevel(15, false);
        harness.settle();
        delegate->reports.clear();
    }

    static constexpr Coordinate kWangjing{39.996794, 116.480881};
    test::AppHarness harness;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    // The map sits 64 points down the window and is 375×400. Its middle in its own coordinates is
    // therefore (187.5, 200), and in window coordinates it is at y = 64 + 200 = 264.
    std::shared_ptr<MapView> map = std::make_shared<MapView>(Rect{0, 64, 375, 400});
    std::shared_ptr<RecordingMapDelegate> delegate = std::make_shared<RecordingMapDelegate>();
};

TEST_F(MapViewTest, CoordinatesAndPointsRoundTripAndTheCentreIsTheMiddle) {
    // Covers both zoom limits, 3 and 19, plus two zooms between. The centres include the southern
    // hemisphere and a longitude next to the antimeridian.
    for (double zoom : {3.0, 11.0, 17.0, 19.0}) {
        map->setZoomLevel(zoom, false);
        for (Coordinate c : {kWangjing, Coordinate{-33.86, 151.21}, Coordinate{0, -179.9}}) {
            map->setCenterCoordinate(c, false);
            const Point middle = map->convertCoordinateToPoint(c, map.get());
            EXPECT_DOUBLE_EQ(middle.x, 187.5);
            EXPECT_DOUBLE_EQ(middle.y, 200);
            // Two opposite corners and an inside point must survive point → coordinate → point
            // within 1e-6 at every zoom and centre.
            for (Point p : {Point{0, 0}, Point{375, 400}, Point{12.5, 333}}) {
                const Point back = map->convertCoordinateToPoint(map->convertPointToCoordinate(p, map.get()), map.get());
                EXPECT_NEAR(back.x, p.x, 1e-6) << zoom;
                EXPECT_NEAR(back.y, p.y, 1e-6) << zoom;
            }
        }
    }
    // Window coordinates include the map's place in the window.
    map->setCenterCoordinate(kWangjing, false);
    // Passing nullptr as the target view gives window coordinates, so the centre lands at 64 + 200
    // = 264.
    EXPECT_NEAR(map->convertCoordinateToPoint(kWangjing, nullptr).y, 264, 1e-9);
}

TEST_F(MapViewTest, CornersSpanTheMapAndHalveWithEachZoomStep) {
    map->setZoomLevel(16, false);
    const Coordinate nw = map->northWestCorner();
    const Coordinate se = map->southEastCorner();
    EXPECT_GT(nw.latitude, kWangjing.latitude);
    EXPECT_LT(se.latitude, kWangjing.latitude);
    EXPECT_LT(nw.longitude, kWangjing.longitude);
    EXPECT_GT(se.longitude, kWangjing.longitude);
    // 375 points at zoom 16: 375 / (256 × 2^16) of 360 degrees.
    EXPECT_NEAR(se.longitude - nw.longitude, 375.0 / (256 * 65536) * 360, 1e-9);
    map->setZoomLevel(17, false);
    // One zoom step up halves the span, so the zoom-17 span doubled must equal the zoom-16 span.
    EXPECT_NEAR((map->southEastCorner().longitude - map->northWestCorner().longitude) * 2, se.longitude - nw.longitude,
                1e-9);
    // The fixed-scale plane keeps straight lines of longitude vertical.
    EXPECT_DOUBLE_EQ(MapView::mapPointForCoordinate({39, 116}).x, MapView::mapPointForCoordinate({40, 116}).x);
    // The plane's y grows southward: latitude 39 lies below latitude 40, so it gets the larger y.
    EXPECT_GT(MapView::mapPointForCoordinate({39, 116}).y, MapView::mapPointForCoordinate({40, 116}).y);
    // Zoom stays within 3 to 19.
    map->setZoomLevel(25, false);
    // 25 is clamped down to the upper limit of 19, and the next step shows 1 raised to the lower
    // limit of 3.
    EXPECT_EQ(map->zoomLevel(), 19);
    map->setZoomLevel(1, false);
    EXPECT_EQ(map->zoomLevel(), 3);
}

// Region reports are queued and delivered on a later run-loop turn, one per actual change.
// Animated changes wait for the animation's length.
TEST_F(MapViewTest, EveryChangeIsReportedOnceAndNeverInsideTheCall) {
    map->setCenterCoordinate({39.9, 116.4}, false);
    // The report is not delivered inside setCenterCoordinate itself; it arrives only once the run
    // loop turns.
    EXPECT_TRUE(delegate->reports.empty());
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_FALSE(delegate->reports[0].animated);

    // Animated: after the animation, with the final state set at once.
    map->setZoomLevel(17, true);
    // The zoom reads 17 straight away even though the change is animated; only the report is
    // delayed.
    EXPECT_EQ(map->zoomLevel(), 17);
    harness.runLoop().runUntilIdle();
    // An idle run loop is not enough for the animated report; it needs the harness clock to pass
    // kAnimationSeconds.
    EXPECT_EQ(delegate->reports.size(), 1u);
    harness.advance(MapView::kAnimationSeconds);
    ASSERT_EQ(delegate->reports.size(), 2u);
    EXPECT_TRUE(delegate->reports[1].animated);

    // Two changes in one turn are two reports; setting what is already there is none.
    map->setCenterCoordinate(kWangjing, false);
    map->setZoomLevel(14, false);
    map->setZoomLevel(14, false);
    harness.runLoop().runUntilIdle();
    // Worked: the centre change and the zoom change from 17 to 14 add two reports to the earlier
    // two, giving 4. The repeated zoom of 14 adds nothing.
    EXPECT_EQ(delegate->reports.size(), 4u);

    // A drag moves the map at every step and is reported once, when it ends.
    const Coordinate before = map->centerCoordinate();
    // The drag goes 100 points left and 20 down in window coordinates, and its intermediate steps
    // produce no reports.
    ASSERT_TRUE(user::drag({{200, 300}, {180, 300}, {150, 310}, {100, 320}}));
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(delegate->reports.size(), 5u);
    EXPECT_GT(map->centerCoordinate().longitude, before.longitude);  // dragged left: the map shows what lies east
    EXPECT_GT(map->centerCoordinate().latitude, before.latitude);    // dragged down: what lies north

    // A map gone before its report reports nothing.
    map->setZoomLevel(12, false);
    map->removeFromSuperview();
    map.reset();
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(delegate->reports.size(), 5u);
}

TEST_F(MapViewTest, ViewsAreAskedForPinsInSightAndReusedWhenTheyLeaveIt) {
    std::vector<std::shared_ptr<Annotation>> pins;
    // Five pins step 0.001 degrees east of the centre. At zoom 15 the map spans about 375 / (256 ×
    // 32768) × 360 ≈ 0.016 degrees, so even the farthest pin (0.004 degrees) lies within the
    // half-width of 0.008 and is in sight.
    for (int i = 0; i < 5; ++i) {
        auto pin = std::make_shared<PointAnnotation>(Coordinate{kWangjing.latitude, kWangjing.longitude + i * 0.001},
                                                     "own");
        pin->index = std::to_string(i);
        pins.push_back(pin);
    }
    // The Shanghai pin is far off screen, so it gets no view and does not count toward viewsMade.
    auto far = std::make_shared<PointAnnotation>(Coordinate{31.23, 121.47}, "own");
    pins.push_back(far);
    map->addAnnotations(pins);
    EXPECT_EQ(delegate->viewsMade, 5);
    EXPECT_EQ(map->viewForAnnotation(*far), nullptr);
    // Each view stands centred on its pin's point.
    auto first = map->viewForAnnotation(*pins[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->center(), map->convertCoordinateToPoint(kWangjing, map.get()));

    // Moving to Shanghai puts the five aside and hands one out again for the far pin.
    first->setTag(77);
    // Recentring on Shanghai takes the five views off the map and into the reuse queue. The far
    // pin then receives one of them, which is why viewsMade stays at 5.
    map->setCenterCoordinate(far->coordinate(), false);
    EXPECT_EQ(delegate->viewsMade, 5);
    ASSERT_TRUE(map->viewForAnnotation(*far));
    EXPECT_EQ(map->viewForAnnotation(*far)->annotation(), far);
    EXPECT_EQ(map->viewForAnnotation(*pins[0]), nullptr);
    // A view the delegate does not give is the map's standard pin, with the map's own callout.
    auto plain = std::make_shared<PointAnnotation>(Coordinate{31.231, 121.471}, "人民广场");
    map->addAnnotation(plain);
    auto standard = map->viewForAnnotation(*plain);
    ASSERT_TRUE(standard);
    EXPECT_TRUE(standard->showsStandardPin());
    EXPECT_TRUE(standard->canShowCallout());

    // Removing them all, by the map's own list, puts every shown view aside.
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(standard->superview());
    EXPECT_TRUE(map->dequeueReusableAnnotationViewWithIdentifier("own"));
}

TEST_F(MapViewTest, ATapSelectsAPinATapOnTheGroundDeselectsItAndADisabledPinIsGround) {
    auto pin = std::make_shared<PointAnnotation>(kWangjing, "望京SOHO");
    auto other = std::make_shared<PointAnnotation>(Coordinate{kWangjing.latitude + 0.003, kWangjing.longitude},
                                                   "北边");
    map->addAnnotations({pin, other});
    auto view = map->viewForAnnotation(*pin);
    // A user tap on the pin's view selects its annotation and shows the standard callout with the
    // pin's title.
    ASSERT_TRUE(user::tap(view));
    EXPECT_EQ(map->selectedAnnotation(), pin);
    EXPECT_TRUE(view->isSelected());
    EXPECT_TRUE(user::viewToTap("望京SOHO")) << "the standard callout shows the title";

    // Selecting the other pin from code deselects the first: only one annotation is selected at a
    // time.
    ASSERT_TRUE(map->tapAnnotation(other));
    EXPECT_FALSE(view->isSelected());
    EXPECT_EQ(map->selectedAnnotation(), other);

    // (20, 440) in the window is inside the map (y 64 to 464), near its lower-left corner and away
    // from both pins, so the tap lands on the ground and clears the selection.
    ASSERT_TRUE(user::tapPoint({20, 440}));
    EXPECT_EQ(map->selectedAnnotation(), nullptr);

    map->selectAnnotation(pin, false);
    // With the view disabled, the tap passes through to the map beneath it, which treats it as a
    // ground tap and deselects.
    view->setEnabled(false);
    ASSERT_TRUE(user::tapPoint(user::frameOnScreen(*view).center()));  // reaches the map under it
    EXPECT_EQ(map->selectedAnnotation(), nullptr);
    EXPECT_FALSE(view->isSelected());
}

TEST_F(MapViewTest, FittingPutsEveryPinAtLeastTwentyPointsInside) {
    std::vector<std::shared_ptr<Annotation>> pins;
    // A 7 × 3 grid: latitudes 39.85 to 40.03 in 0.03 steps, and longitudes 116.30, 116.42 and
    // 116.54.
    for (int i = 0; i < 21; ++i) {
        pins.push_back(std::make_shared<PointAnnotation>(
            Coordinate{39.85 + (i % 7) * 0.03, 116.30 + (i / 7) * 0.12}, "car " + std::to_string(i)));
    }
    map->addAnnotations(pins);
    map->showAnnotations(pins, false);
    bool touchesMargin = false;
    for (const auto& pin : pins) {
        const Point p = map->convertCoordinateToPoint(pin->coordinate(), map.get());
        // The 20-point margin inside the 375×400 map leaves x in 20..355 and y in 20..380, with
        // 1e-6 of slack for rounding.
        EXPECT_GE(p.x, 20 - 1e-6);
        EXPECT_LE(p.x, 355 + 1e-6);
        EXPECT_GE(p.y, 20 - 1e-6);
        EXPECT_LE(p.y, 380 + 1e-6);
        // At least one pin must sit exactly on the left or top margin. Otherwise a tighter zoom
        // would still fit every pin.
        touchesMargin = touchesMargin || std::abs(p.x - 20) < 1e-6 || std::abs(p.y - 20) < 1e-6;
        EXPECT_TRUE(map->viewForAnnotation(*pin));
    }
    EXPECT_TRUE(touchesMargin) << "the tightest zoom is chosen";
    harness.runLoop().runUntilIdle();
    // Fitting moves both centre and zoom in one call, yet it is reported only once.
    EXPECT_EQ(delegate->reports.size(), 1u);
}

TEST_F(MapViewTest, TheUserPositionIsFollowedAndAFailureReported) {
    auto& location = platform::SimulatedLocationService::installed();
    location.setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
    location.position = Coordinate{39.99, 116.48};
    // Location is authorised and a position is set before tracking is switched on. The first fix
    // reaches the delegate on the next run-loop turn.
    map->setShowsUserLocation(true);
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(delegate->fixes.size(), 1u);
    ASSERT_TRUE(map->userLocation());
    // The failure is expected at the delegate straight after fail(), with no run-loop turn in
    // between.
    location.fail({platform::LocationError::Network, "no network"});
    ASSERT_EQ(delegate->failures.size(), 1u);
    EXPECT_EQ(delegate->failures[0], platform::LocationError::Network);
    // Turning tracking off clears the map's user location.
    map->setShowsUserLocation(false);
    EXPECT_FALSE(map->userLocation());
}

TEST_F(MapViewTest, TheOutlineAndPictureShowCentreZoomPositionPolygonsAndPins) {
    auto& location = platform::SimulatedLocationService::installed();
    location.setAuthorizationStatus(platform::AuthorizationStatus::AuthorizedWhenInUse);
    location.position = Coordinate{39.995, 116.479};
    map->setShowsUserLocation(true);
    harness.runLoop().runUntilIdle();
    // A diamond of four corners around Wangjing, drawn with the delegate's polygon style.
    map->addOverlay({{{39.99, 116.47}, {40.0, 116.48}, {39.99, 116.49}, {39.98, 116.48}}});
    auto pin = std::make_shared<PointAnnotation>(kWangjing, "望京SOHO");
    pin->index = "0";
    map->addAnnotation(pin);

    const std::string text = outline(*map);
    // The outline line carries the frame in window coordinates, the centre to six decimals, the
    // zoom, the user's position and the overlay count.
    EXPECT_NE(text.find("MapView (0, 64, 375, 400) centre=39.996794,116.480881 zoom=15 you=39.995000,116.479000 "
                        "overlays=1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("PinAnnotationView"), std::string::npos) << text;
    EXPECT_NE(text.find("index=0 \"望京SOHO\""), std::string::npos) << text;

    const std::string svg = svgPicture(*window);
    EXPECT_NE(svg.find("fill=\"#434d4c\" fill-opacity=\"0.4\""), std::string::npos) << "the polygon's fill";
    EXPECT_NE(svg.find("stroke=\"#2574ec\" stroke-width=\"2\""), std::string::npos) << "its outline";
    // The user's position dot is drawn in its own fixed blue, separate from the delegate's
    // colours.
    EXPECT_NE(svg.find("fill=\"#007aff\""), std::string::npos) << "the user's dot";
}

TEST_F(MapViewTest, TheGroundIsATownPlanThatMovesWithTheMapAndCarriesNoText) {
    // The left edges of the blocks drawn, within one block's step (80 points) of the plan's phase.
    const auto blockPhases = [&] {
        const std::string svg = svgPicture(*window);
        std::set<long> phases;
        // Matches the starting x of each block path filled with the ground colour. The double fmod
        // maps negative positions into 0..79 too; for example, -30 → -30 → 50 → 50.
        const std::regex block(R"re(<path d="M([-0-9.]+) [-0-9.]+ [^"]*" fill="#ece8df")re");
        for (std::sregex_iterator it(svg.begin(), svg.end(), block), end; it != end; ++it) {
            phases.insert(std::lround(std::fmod(std::fmod(std::stod((*it)[1]), 80) + 80, 80)));
        }
        return phases;
    };
    const std::string svg = svgPicture(*window);
    EXPECT_EQ(svg.find("<text"), std::string::npos) << "no text on the ground";
    const auto before = blockPhases();
    // Exactly two phases show up in the drawing: one for blocks that follow an ordinary street and
    // one for blocks that follow a main road.
    ASSERT_EQ(before.size(), 2u) << "blocks after a street and after a main road";
    EXPECT_NE(svg.find("fill=\"#fcecb2\""), std::string::npos) << "the main roads";

    // Dragged 30 points to the left, the blocks go with it.
    ASSERT_TRUE(test::drag({{200, 300}, {190, 300}, {170, 300}}));
    std::set<long> expected;
    // Each phase shifts left by 30 modulo 80; for example, a phase of 10 becomes (10 − 30 + 80) %
    // 80 = 60.
    for (long phase : before) expected.insert((phase - 30 + 80) % 80);
    EXPECT_EQ(blockPhases(), expected);
}

}  // namespace
}  // namespace mulan::ui
