/*
 * Shows the cars of one scene as pins on a map and lets the user search for a place to move the
 * map to. SearchMapParts receives every callback from the map, the place search, the place list
 * and the search bar. It holds the screen weakly and passes each callback on to the screen's
 * private methods, which it can reach as a friend. viewDidLoad builds the parts, the place search
 * and the hidden place list. The first viewWillAppear builds the search bar, the map and the
 * position button. viewDidAppear centres the map, then either shows the cached cars or requests
 * them. Each change of the map's region sends a new car request through carRequests_; its answer
 * replaces carList and rebuilds the pins. A place search clears the pins and fills dataArray,
 * which raises the panel; choosing a row leaves one place pin.
 */
#include "search/SearchMapViewController.h"

#include "Services/Models/CityModel.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/MapPins.h"
#include "controls/NavigationAnimation.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "search/LocatingAlert.h"
#include "search/MapListCell.h"
#include "search/MapPickerRules.h"
#include "search/NearbyRules.h"

namespace mulan {

// What the scene map's map, place search, place list and search bar report, passed on to the screen while it lives.
class SearchMapParts : public ui::MapViewDelegate,
                       public platform::PlaceSearchDelegate,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ui::SearchBarDelegate {
public:
    // The screen owns the parts through parts_, so the parts keep only a weak pointer back to it.
    // Each callback locks that pointer first and does nothing, or returns null or zero, once the
    // screen is gone.
    explicit SearchMapParts(std::weak_ptr<SearchMapViewController> screen) : screen_(std::move(screen)) {}

    // Map.
    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                                 const std::shared_ptr<ui::Annotation>& pin) override {
        auto s = screen_.lock();
        auto point = std::dynamic_pointer_cast<ui::PointAnnotation>(pin);
        // Returning null lets the map draw its default view. That happens when the screen is gone,
        // when the pin is not a point pin, or when the pin carries no car index.
        if (!s || !point || !point->index) return nullptr;  // a place: the map's standard pin
        // The index is the decimal text addAnnotations gave the pin, its position in carList: "3"
        // selects carList[3]. The range check that follows skips any pin whose index no longer
        // fits carList.
        const int index = std::atoi(point->index->c_str());
        if (index < 0 || index >= static_cast<int>(s->carList.size())) return nullptr;
        auto view = std::dynamic_pointer_cast<CarDetailAnnotationView>(
            map.dequeueReusableAnnotationViewWithIdentifier(kMapPinReuseIdentifier));
        // A reused view is taken if the map has one; otherwise a new one is made. Either way,
        // setAnnotation binds it to this pin.
        if (!view) view = std::make_shared<CarDetailAnnotationView>(pin, kMapPinReuseIdentifier);
        view->setAnnotation(pin);
        // The callout's action hands back an int that toCarDetailView treats as a carList index.
        // It goes through bindWeak instead of holding the screen.
        fillCarPin(*view, s->carList[static_cast<std::size_t>(index)], index, *s->globalModel,
                   bindWeak(*s, [](SearchMapViewController& screen, int tag) { screen.toCarDetailView(tag); }));
        return view;
    }
    void mapViewRegionDidChangeAnimated(ui::MapView&, bool) override {
        // Every pan or zoom that settles sends a fresh car request for the newly visible area.
        if (auto s = screen_.lock()) s->getCarList();
    }
    void mapViewDidFailToLocateUserWithError(ui::MapView&, const platform::LocationError&) override {
        // A failure to locate only leads to a message, and only when locating is not permitted.
        if (auto s = screen_.lock()) s->failedToLocate();
    }

    // Place search.
    void onPOISearchDone(platform::PlaceSearch&, const platform::PlaceSearchResponse& response) override {
        if (auto s = screen_.lock()) s->placesFound(response.pois);
    }

    // Place list.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        auto s = screen_.lock();
        // The list has as many rows as dataArray, and none once the screen is gone.
        return s ? static_cast<long>(s->dataArray.size()) : 0;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) override {
        // viewDidLoad registers a factory under kPlaceCell, so the cast yields a MapListCell.
        auto cell = std::dynamic_pointer_cast<MapListCell>(
            table.dequeueReusableCellWithIdentifierForIndexPath(SearchMapViewController::kPlaceCell, path));
        auto s = screen_.lock();
        const auto row = static_cast<std::size_t>(path.row);
        if (s && row < s->dataArray.size()) {
            const auto& place = s->dataArray[row];
            // A place with no name or no address shows an empty text in that position.
            cell->updateContentViewsWithName(place.name.value_or(""), place.address.value_or(""));
        }
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        // The row is deselected before the place is chosen so it does not stay highlighted.
        // choosePlace checks the row against dataArray again.
        table.deselectRowAtIndexPath(path, true);
        if (auto s = screen_.lock()) s->choosePlace(static_cast<std::size_t>(path.row));
    }

    // Search bar.
    bool searchBarShouldChangeTextInRange(ui::SearchBar& bar, ui::Range range, const std::string& text) override {
        // Whether an edit may go through is decided from the current text, the length of the
        // replaced range and the new text.
        return sceneMap::searchTextChangeAllowed(bar.text(), range.length, text);
    }
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override {
        // The cancel button is shown and restyled each time editing begins.
        bar.setShowsCancelButton(true);
        bar.cancelButton()->setTitle("取消");
        bar.cancelButton()->titleLabel()->setFont(style::bodyFont());
        bar.cancelButton()->setTitleColor(style::brand());
    }
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override {
        // Cancel only dismisses the keyboard and hides the button. The text, the list and the pins
        // stay as they are.
        bar.resignFirstResponder();
        bar.setShowsCancelButton(false);
    }
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override {
        bar.resignFirstResponder();
        // The whole text of the bar becomes the keywords.
        if (auto s = screen_.lock()) s->searchPlaces(bar.text());
    }

private:
    std::weak_ptr<SearchMapViewController> screen_;
};

SearchMapViewController::SearchMapViewController() { setTitle("地图找车"); }

SearchMapViewController::~SearchMapViewController() {
    if (mapView) {
        // The map's delegate is cleared before the map is taken down, so the map stops calling
        // into the parts once the screen is going away.
        mapView->setDelegate({});
        mapView->removeFromSuperview();
    }
}

void SearchMapViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // parts_ must exist before the place search, table, map and search bar are given it as their
    // delegate.
    parts_ = std::make_shared<SearchMapParts>(weakOf(*this).lock());
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    dataArray.clear();
    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(parts_);

    // The place list waits below the screen until it has rows.
    const ui::Rect b = view()->bounds();
    // Placing y at the view's height puts the panel just under the bottom edge. With a height of
    // 667 it sits at 667–867 until showPanel lifts it to 467.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, b.height(), b.width(), kPanelHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setSeparatorInset({});
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->registerCellFactory(kPlaceCell, [](const std::string& id) { return std::make_shared<MapListCell>(id); });
    tableView->setDataSource(parts_);
    tableView->setTableDelegate(parts_);
    view()->addSubview(tableView);
}

void SearchMapViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->view()->setBackgroundColor(ui::Color::whiteColor());
    // The map, search bar and position button are built only on the first appearance. Later
    // appearances reuse them.
    if (!mapView) buildMap();
}

void SearchMapViewController::buildMap() {
    const ui::Rect b = view()->bounds();
    if (!searchBar) {
        searchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, style::kBarHeight, b.width(), ui::SearchBar::kHeight});
        searchBar->setPlaceholder("请输入取车位置");
        searchBar->setDelegate(parts_);
        view()->addSubview(searchBar);
    }
    // The map fills everything below the navigation bar and the search bar.
    const double top = style::kBarHeight + ui::SearchBar::kHeight;
    mapView = std::make_shared<ui::MapView>(ui::Rect{0, top, b.width(), b.height() - top});
    mapView->setDelegate(parts_);
    mapView->setShowsScale(false);
    mapView->setZoomLevel(kZoomLevel, false);
    mapView->setShowsUserLocation(true);
    // The map goes below tableView so that the rising panel covers the map.
    view()->insertSubviewBelow(mapView, *tableView);

    locationButton = std::make_shared<ui::Button>(
        ui::Rect{kButtonMargin, b.height() - kButtonMargin - kButtonSize, kButtonSize, kButtonSize});
    locationButton->setImage(ui::imageNamed("map_location"));
    locationButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &SearchMapViewController::resetLocation));
    view()->insertSubviewBelow(locationButton, *tableView);
}

void SearchMapViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    const auto& city = globalModel->selectedCity;
    const std::string selected = city ? city->dicName.value_or("") : "";
    // When the located city is the selected city, the map centres on the user. Otherwise it moves
    // to the selected city's stored coordinates. If no listed city matches, the map is left where
    // it was.
    if (city && globalModel->locationCityName == city->dicName) {
        resetLocation();
    } else {
        for (const auto& known : CityModel::getCity()) {
            if (known.dicName.value_or("") != selected) continue;
            mapView->setCenterCoordinate(mapPicker::singlePrecision(known.latitude.value_or(""), known.longitude.value_or("")),
                                         false);
            break;
        }
    }
    // Cars already loaded are pinned again without a request, for example when coming back from a
    // car's detail. Otherwise a request is sent.
    if (!carList.empty()) return addAnnotations();
    getCarList();
}

void SearchMapViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    // Any loading indicator still showing is stopped when the screen leaves.
    JXSingleton::shareInstance().stopLoading();
}

void SearchMapViewController::onLeftButtonPress() {
    if (auto* navigation = navigationController()) Animation::flipPopNavigationAnimation(*navigation);
}

// --- Cars ---

void SearchMapViewController::getCarList() {
    // Before the first viewWillAppear there is no map and no region, so nothing is sent.
    if (!mapView) return;
    // The visible corners become region, and region bounds the cars requested.
    region = sceneMap::regionFromCorners(mapView->northWestCorner(), mapView->southEastCorner());
    const auto position = sceneMap::carRequestPosition(*globalModel, searchModel.get());
    const auto& city = globalModel->selectedCity;
    auto service = std::make_shared<NWHomeService>();
    // The answer goes to didLoadCars through bindWeak, not through a strong capture of the screen.
    service->setCompletion(bindWeak(*this, &SearchMapViewController::didLoadCars));
    // Only the answer for the region shown now is applied: an older region's, arriving late, would place its pins
    // over a map that has moved on.
    carRequests_.send(service, [&](NWHomeService& cars) {
        // The bounds are written with six decimals: south-west to north-east longitude, then
        // south-west to north-east latitude.
        cars.getCarListByScene(sceneId, position.latitude, position.longitude, city ? city->dicName : std::nullopt,
                               "", "", "1", mapPicker::sixDecimals(region.southWest.longitude),
                               mapPicker::sixDecimals(region.northEast.longitude),
                               mapPicker::sixDecimals(region.southWest.latitude),
                               mapPicker::sixDecimals(region.northEast.latitude), "1");
    });
}

void SearchMapViewController::didLoadCars(const ApiAnswer& answer) {
    // A failed answer leaves the current pins untouched.
    if (!answer.ok()) return;
    auto cars = answer.records<CarModel>("listcar").value_or(std::vector<CarModel>{});
    // An empty list keeps the previous cars, and their pins are rebuilt below.
    if (!cars.empty()) carList = std::move(cars);
    addAnnotations();
}

void SearchMapViewController::removePins() {
    // The map's annotation list is copied first, so the list being removed is not the one changing
    // underneath.
    if (mapView) mapView->removeAnnotations(std::vector(mapView->annotations()));
}

void SearchMapViewController::addAnnotations() {
    // Each rebuild starts from a map with no pins. That also removes a chosen place's pin.
    removePins();
    std::vector<std::shared_ptr<ui::Annotation>> pins;
    for (std::size_t i = 0; i < carList.size(); ++i) {
        auto pin = std::make_shared<ui::PointAnnotation>(
            platform::Coordinate{mapPicker::number(carList[i].latitude), mapPicker::number(carList[i].longitude)});
        // This is the index text that mapViewViewForAnnotation reads back to find the car.
        pin->index = std::to_string(i);
        pins.push_back(pin);
    }
    if (pins.empty()) return;
    mapView->addAnnotations(pins);
    mapView->setShowsUserLocation(false);
    mapView->setShowsUserLocation(true);
}

void SearchMapViewController::toCarDetailView(int index) {
    // An index outside carList opens nothing.
    if (index < 0 || index >= static_cast<int>(carList.size())) return;
    auto detail = carDetailScreen(carList[static_cast<std::size_t>(index)]);
    push(detail);
}

// --- Position ---

void SearchMapViewController::resetLocation() {
    // Without permission to locate, only the message is shown and the map is left alone.
    if (!nearby::locatingPermitted()) return showMessage("您还未开启定位功能");
    mapView->setZoomLevel(kZoomLevel, false);
    centreOnUserOrLastPosition(*mapView, globalModel->currentLocation);
}

void SearchMapViewController::failedToLocate() {
    if (!nearby::locatingPermitted()) showMessage("您还未开启定位功能");
}

// --- Places ---

void SearchMapViewController::searchPlaces(const std::string& keywords) {
    // A new search first clears the pins and the list, and reloads, so the rows of the last search
    // disappear.
    removePins();
    dataArray.clear();
    tableView->reloadData();
    const auto& city = globalModel->selectedCity;
    // The search is limited to the located city. The selected city is used when no located city
    // name is known.
    std::string where = globalModel->locationCityName.value_or("");
    if (where.empty() && city) where = city->dicName.value_or("");
    search->keywordsSearch({keywords, where, 1, true});
}

void SearchMapViewController::placesFound(const std::vector<platform::SearchPlace>& places) {
    // searchPlaces has just cleared dataArray, so it holds only this search's results.
    dataArray.insert(dataArray.end(), places.begin(), places.end());
    tableView->reloadData();
    // The panel rises only when something was found. An empty result lowers it and shows a
    // message.
    showPanel(!places.empty());
    if (places.empty()) showMessage("请选择有效地点");
}

void SearchMapViewController::showPanel(bool shown) {
    const ui::Rect b = view()->bounds();
    // With a height of 667: shown gives bottom 467, so the panel sits at 467–667, the button at y
    // 408 and the map ends at 467. Hidden gives bottom 667.
    const double bottom = shown ? b.height() - kPanelHeight : b.height();
    const double mapTop = style::kBarHeight + ui::SearchBar::kHeight;
    // The panel, button and map move together in one 0.3-second animation.
    ui::animate(0.3, [&] {
        tableView->setFrame({0, bottom, b.width(), kPanelHeight});
        locationButton->setFrame({kButtonMargin, bottom - kButtonMargin - kButtonSize, kButtonSize, kButtonSize});
        mapView->setFrame({0, mapTop, b.width(), bottom - mapTop});
    });
}

void SearchMapViewController::choosePlace(std::size_t row) {
    // A row beyond dataArray is ignored.
    if (row >= dataArray.size()) return;
    showPanel(false);
    const auto place = dataArray[row];
    selectedPoint = place;
    removePins();
    // The car pins are removed and only the chosen place is pinned. The map then centres on it if
    // it has a location.
    auto pin = std::make_shared<POIAnnotation>(place);
    mapView->addAnnotation(pin);
    if (place.location) mapView->setCenterCoordinate(*place.location, true);
    // The search bar shows the chosen place's name.
    searchBar->setText(place.name.value_or(""));
}

}  // namespace mulan
