/*
 * Runs the nearby-cars entry screen, which lets the renter pick the pick-up place from a map under
 * a fixed centre pin and set the pick-up and return times. Map and place-search callbacks reach
 * the screen through a NearbyEntryParts object that holds only a weak pointer to it. The first
 * location fix, or a failure to locate, centres the map once and sets firstLocate. After that,
 * every region change reverse-geocodes the map centre into searchModel and the place button. A
 * keyword search pushes a search screen and sets hasSearchPosition, so the next geocode keeps the
 * searched name. Confirm checks the times, saves them, records an analytics event and pushes the
 * detail screen with the shared searchModel.
 */
#include "search/NearbyViewController.h"

#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/ZRCalendarLogic.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/RentTimePair.h"
#include "controls/RentTimeSheet.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "search/LocatingAlert.h"
#include "search/MapPickerRules.h"
#include "search/NearByDetailController.h"
#include "search/NearBySearchPositionController.h"
#include "search/NearbyRules.h"
#include "search/SearchFormRules.h"

namespace mulan {

namespace {

// Sent as the second field of every reverse-geocode request in searchPlaceByLocation.
constexpr double kReGeocodeRadius = 10000;
// Drawn in grey ahead of every title by LocationButton::setTitle.
constexpr const char* kPlacePrefix = "取车位置：";

}  // namespace

// --- The position button ---

LocationButton::LocationButton(const ui::Rect& frame) : ui::Button(frame) {
    setBackgroundImage(ui::imageNamed("newSearch_location"));
    placeLabel = std::make_shared<ui::Label>();
    placeLabel->setNumberOfLines(1);
    placeLabel->setLineBreakMode(ui::LineBreak::TruncateTail);
    placeLabel->setUserInteractionEnabled(false);
    addSubview(placeLabel);
    icon = std::make_shared<ui::ImageView>(ui::imageNamed("location_icon"));
    icon->setUserInteractionEnabled(false);
    addSubview(icon);
    // Calls this class's own setTitle, so the new button shows the grey prefix alone until a place
    // name is known.
    setTitle("");
}

void LocationButton::setTitle(const std::string& title) {
    const ui::Font font = style::bodyFont();
    // Two runs in one font: the grey prefix, then the place text with no colour of its own.
    placeLabel->setAttributedText({{kPlacePrefix, font, style::grey()}, {title, font, std::nullopt}});
}

void LocationButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const ui::Rect b = bounds();
    // The label leaves 40 points on the right for the icon; for a 355×44 button the label is
    // 10..315 wide and the icon sits at x 325, y 12.
    placeLabel->setFrame({10, 0, b.width() - 10 - 40, b.height()});
    icon->setFrame({b.width() - 10 - 20, (b.height() - 20) / 2, 20, 20});
}

// What the entry's map and place search report, passed on to the screen while it lives.
class NearbyEntryParts : public ui::MapViewDelegate, public platform::PlaceSearchDelegate {
public:
    // Holds the screen weakly, so the map and place search, which keep this object as their
    // delegate, do not keep the screen alive; each callback is dropped once the screen is gone.
    explicit NearbyEntryParts(std::weak_ptr<NearbyViewController> screen) : screen_(std::move(screen)) {}

    void mapViewDidUpdateUserLocation(ui::MapView&, const platform::Location& fix) override {
        if (auto s = screen_.lock()) s->located(fix.coordinate);
    }
    void mapViewDidFailToLocateUserWithError(ui::MapView&, const platform::LocationError&) override {
        if (auto s = screen_.lock()) s->failedToLocate();
    }
    void mapViewRegionDidChangeAnimated(ui::MapView&, bool) override {
        if (auto s = screen_.lock()) s->regionChanged();
    }
    void onReGeocodeSearchDone(platform::PlaceSearch&, const platform::ReGeocodeRequest&,
                               const platform::ReGeocode& answer) override {
        if (auto s = screen_.lock()) s->reGeocoded(answer);
    }

private:
    std::weak_ptr<NearbyViewController> screen_;
};

// --- The screen ---

NearbyViewController::NearbyViewController() { setTitle("选择条件"); }

// Clears the delegates on the map and the search before they outlive this screen, so they no
// longer call into NearbyEntryParts.
NearbyViewController::~NearbyViewController() {
    // The map takes its own location manager with it; only its ties to this screen are cut here.
    if (locateMapView) {
        locateMapView->setDelegate({});
        locateMapView->removeFromSuperview();
    }
    if (searchAPI) searchAPI->setDelegate({});
}

void NearbyViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // Made first because searchAPI and the map take it as their delegate. weakOf(*this).lock()
    // requires this screen to be owned by a shared_ptr already.
    parts_ = std::make_shared<NearbyEntryParts>(weakOf(*this).lock());
    // Runs before addTakeCarAndBackCarTimeView, which hands the searchModel made here to
    // RentTimePair.
    toSetupData();
    searchAPI = std::make_shared<platform::PlaceSearch>();  // initSearch
    searchAPI->setDelegate(parts_);
    addMapView();
    addLocationViews();
    addTakeCarAndBackCarTimeView();
}

void NearbyViewController::toSetupData() {
    searchModel = std::make_shared<CustomSearchModel>(CustomSearchModel::forNearbyMap());
    mCustomBar()->addNavigationBarTitle("选择条件");
    firstLocate = false;
    hasSearchPosition = false;
    const auto& city = globalModel->selectedCity;
    // An empty string when no city is selected or it has no name; reverse geocoding or a keyword
    // search replaces it later.
    curentCityName = city ? city->dicName.value_or("") : "";
}

void NearbyViewController::addMapView() {
    const ui::Rect b = view()->bounds();
    locateMapView = std::make_shared<ui::MapView>(ui::Rect{0, style::kBarHeight, b.width(), b.height() - style::kBarHeight});
    locateMapView->setDelegate(parts_);
    locateMapView->setShowsScale(false);
    locateMapView->setShowsCompass(false);
    locateMapView->setZoomLevel(kZoomLevel, false);
    // Before any fix, the map starts at nearby::entryFirstCentre when that gives a point;
    // otherwise it keeps its default centre.
    if (auto first = nearby::entryFirstCentre(*globalModel)) locateMapView->setCenterCoordinate(*first, false);
    locateMapView->setShowsUserLocation(true);
    // Placed below the custom bar so the bar stays on top of the map.
    view()->insertSubviewBelow(locateMapView, *mCustomBar());

    // The centre pin: its lower tip marks the map's centre.
    const ui::Rect map = locateMapView->frame();
    centerPin = std::make_shared<ui::ImageView>(ui::imageNamed("map_current_location"));
    // The 30×38 pin ends exactly at the map centre: with midY 400 the frame spans y 362..400.
    centerPin->setFrame({map.midX() - 15, map.midY() - 38, 30, 38});
    centerPin->setUserInteractionEnabled(false);
    view()->insertSubviewAbove(centerPin, *locateMapView);
}

void NearbyViewController::addLocationViews() {
    const ui::Rect b = view()->bounds();
    // Stacked up from the bottom edge; for a view 667 tall, confirm is at 613, the place button at
    // 559 and the locate button at 504.
    const double confirmTop = b.height() - 10 - 44, placeTop = confirmTop - 10 - 44, locateTop = placeTop - 15 - 40;

    showsUserLocationButton = std::make_shared<ui::Button>(ui::Rect{15, locateTop, 40, 40});
    showsUserLocationButton->setImage(ui::imageNamed("map_location"));
    showsUserLocationButton->setImage(ui::imageNamed("map_location_click"), ui::ControlState::Highlighted);
    showsUserLocationButton->addAction(ui::ControlEvent::TouchUpInside,
                                       bindWeak(*this, &NearbyViewController::clickTheShowsUserLocationButton));
    view()->addSubview(showsUserLocationButton);

    locationButton = std::make_shared<LocationButton>(ui::Rect{10, placeTop, b.width() - 20, 44});
    locationButton->addAction(ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &NearbyViewController::clickTheNearbyLocationButton));
    view()->addSubview(locationButton);

    searchNearByButton = std::make_shared<ui::Button>(ui::Rect{10, confirmTop, b.width() - 20, 44});
    searchNearByButton->setTitle("确定");
    searchNearByButton->setTitleColor(ui::Color::whiteColor());
    searchNearByButton->setBackgroundImage(ui::imageNamed("search_button"));
    searchNearByButton->setBackgroundImage(ui::imageNamed("person_finish_bg_click"), ui::ControlState::Highlighted);
    searchNearByButton->addAction(ui::ControlEvent::TouchUpInside,
                                  bindWeak(*this, &NearbyViewController::searchNearByButtonAction));
    view()->addSubview(searchNearByButton);
}

void NearbyViewController::addTakeCarAndBackCarTimeView() {
    const RentTimePair::Metrics metrics{{-0.5, 12, 1, 50}, {10, 23.5, 27, 27}, 45, 50, 22, 30, 4, 66};
    timePair = std::make_shared<RentTimePair>(ui::Rect{15, style::kBarHeight + 15, view()->bounds().width() - 30, 74},
                                              metrics, searchModel, view());
    timePair->byTimeButton->setTag(100);
    timePair->backTimeButton->setTag(101);
    view()->addSubview(timePair);
    // The pick-up sheet opens by itself when the phone may locate (a refusal brings the settings alert instead).
    if (nearby::locatingPermitted()) timePair->timeBtnClick(true);
}

// Reattaches what clearMap cut in viewDidDisappear, so location updates and geocode answers resume
// when the screen shows again.
void NearbyViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    if (locateMapView) {
        locateMapView->setDelegate(parts_);
        locateMapView->setShowsUserLocation(true);
    }
    if (searchAPI) searchAPI->setDelegate(parts_);
}

void NearbyViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    clearMap();
}

void NearbyViewController::clearMap() {
    if (locateMapView) {
        locateMapView->setShowsUserLocation(false);
        locateMapView->setDelegate({});
        locateMapView->removeAnnotations(locateMapView->annotations());
        locateMapView->removeOverlays();
    }
    if (searchAPI) searchAPI->setDelegate({});
}

// --- Locating ---

void NearbyViewController::located(const platform::Coordinate& fix) {
    // Only the first usable fix counts. A latitude of exactly 0 is treated as no fix, and fixes
    // are ignored while locating is not permitted.
    if (firstLocate || fix.latitude == 0 || !nearby::locatingPermitted()) return;
    firstLocate = true;
    locateMapView->setZoomLevel(kZoomLevel, false);
    locaCoordinate2D = fix;
    // The map centre comes from nearby::firstFixCentre and may differ from the fix;
    // locaCoordinate2D keeps the raw fix for the own-position button.
    const auto where = nearby::firstFixCentre(*globalModel, fix);
    locateMapView->setCenterCoordinate(where, false);
    searchPlaceByLocation(where);
}

void NearbyViewController::failedToLocate() {
    // Handled once, and only when locating is not permitted; a failure while permitted is ignored
    // and the screen keeps waiting for a fix.
    if (firstLocate || nearby::locatingPermitted()) return;
    firstLocate = true;
    tipsToSkipSetting();
    const auto& city = globalModel->selectedCity;
    locateMapView->setZoomLevel(kZoomLevel, true);
    // Falls back to the selected city's coordinates, read through mapPicker::number. Setting
    // firstLocate above makes later fixes ignored.
    locateMapView->setCenterCoordinate({mapPicker::number(city ? city->latitude : std::nullopt),
                                        mapPicker::number(city ? city->longitude : std::nullopt)},
                                       true);
    // The model takes the city's coordinates so that confirm still has a position to search
    // around.
    searchModel->userLatitude = city ? city->latitude : std::nullopt;
    searchModel->userLongitude = city ? city->longitude : std::nullopt;
    curentCityName = city ? city->dicName.value_or("") : "";
}

void NearbyViewController::tipsToSkipSetting() {
    // If the screen still exists and sits in a navigation controller, the alert's callback pops
    // it.
    showLocatingAlert(bindWeak(*this, [](NearbyViewController& screen) {
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
}

void NearbyViewController::clickTheShowsUserLocationButton() {
    // Without permission this shows the settings alert instead of moving the map.
    if (!nearby::locatingPermitted()) return tipsToSkipSetting();
    // Clearing the flag lets the geocoded name of the returned centre replace a name chosen by
    // keyword search.
    hasSearchPosition = false;
    // Before the first fix there is no own position to go back to (not the point 0, 0).
    if (locaCoordinate2D == platform::Coordinate{}) return;
    locateMapView->setCenterCoordinate(locaCoordinate2D, true);
}

// --- The place ---

void NearbyViewController::regionChanged() {
    // Region changes before the first fix or failure are ignored unless a searched position is
    // pending.
    if (firstLocate || hasSearchPosition) searchPlaceByLocation(locateMapView->centerCoordinate());
}

void NearbyViewController::searchPlaceByLocation(const platform::Coordinate& coordinate) {
    searchAPI->reGeocodeSearch({coordinate, kReGeocodeRadius, true});
}

void NearbyViewController::reGeocoded(const platform::ReGeocode& answer) {
    // Answers without a place are dropped; the coordinates are overwritten only when the answer
    // has them.
    const auto place = nearby::placeOfAnswer(answer);
    if (!place) return;
    if (place->latitude) searchModel->userLatitude = place->latitude;
    if (place->longitude) searchModel->userLongitude = place->longitude;
    curentCityName = place->city;
    // The answer that follows a keyword search still updates the coordinates and city but keeps
    // the searched name. Clearing the flag lets the next drag of the map rename the place.
    if (hasSearchPosition) {
        hasSearchPosition = false;  // the searched name stays
        return;
    }
    locationButton->setTitle(place->name);
    searchModel->address = place->name;
}

void NearbyViewController::clickTheNearbyLocationButton() {
    auto search = std::make_shared<NearBySearchPositionController>();
    // Bound weakly, so the search screen's callback does nothing once this screen is gone.
    search->finishSearchPosition = bindWeak(
        *this, [](NearbyViewController& screen, const std::string& name, const std::string& city,
                  const platform::Coordinate& at) { screen.searchedPosition(name, city, at); });
    push(search);
}

void NearbyViewController::searchedPosition(const std::string& name, const std::string& city,
                                            const platform::Coordinate& at) {
    locationButton->setTitle(name);
    searchModel->address = name;
    // Coordinates pass through nearby::sixDigits before they reach the model.
    searchModel->userLatitude = nearby::sixDigits(at.latitude);
    searchModel->userLongitude = nearby::sixDigits(at.longitude);
    // Set before moving the map, so the region change this causes keeps the searched name in
    // reGeocoded.
    hasSearchPosition = true;
    curentCityName = city;
    locateMapView->setCenterCoordinate(at, true);
}

// --- Confirm ---

void NearbyViewController::searchNearByButtonAction() {
    // Both time strings must be non-empty; then both dates must exist and the return must come
    // strictly after the pick-up, so equal times are rejected.
    if (searchModel->byCarTime.value_or("").empty()) return alertViewWithTitle("提示", "请选择取车时间");
    if (searchModel->backCarTime.value_or("").empty()) return alertViewWithTitle("提示", "请选择还车时间");
    const auto& by = timePair->byCarDate;
    const auto& back = timePair->backCarDate;
    if (!by || !back || *back - *by <= 0) {
        return alertViewWithTitle("提示", "还车时间必须大于取车时间");
    }
    // The times are saved only after every check has passed.
    userDefaults->saveOrderCarDateWithByCarDate(searchModel->byCarTime.value_or(""),
                                                searchModel->backCarTime.value_or(""));
    platform::AnalyticsService::shared().event("SearchVC_search", SearchFormRules::recordAttributes(*searchModel));
    auto detail = std::make_shared<NearByDetailController>();
    // The detail screen shares this searchModel rather than getting a copy of it.
    detail->setSearchModel(searchModel);
    detail->setCity(curentCityName);
    push(detail);
}

}  // namespace mulan
