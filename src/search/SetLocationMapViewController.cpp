/*
 * Lets the user pick a place on a map for the mode in typeFlag, then passes that place to
 * locationCompletion and leaves the screen. MapPickerScreenParts gets the map, place-search, list,
 * search-bar and history callbacks and forwards each one to the screen through a weak pointer.
 * Moving the map starts a nearby search unless isSelectedCell is set; that flag is set when the
 * code moves the map itself, and the next region change clears it. The confirm button gives its
 * inputs to mapPicker::confirm, which returns a tip, an alert, a direct delivery or a server save
 * that delivers once it succeeds. cleanUp detaches the delegates after each delivery and whenever
 * the screen disappears.
 */
#include "search/SetLocationMapViewController.h"

#include <algorithm>

#include "Services/Database/PositionSearchSQL.h"
#include "Services/Models/CityModel.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "search/LocatingAlert.h"
#include "search/MapListCell.h"
#include "search/MapPickerRules.h"
#include "search/PositionTableViewController.h"

namespace mulan {

namespace {

// Height of the band under the map that holds either the result list or the delivery-area text;
// the map, the locate button and the area label are all placed relative to it.
constexpr double kListHeight = 250;
constexpr const char* kListCell = "identifier";

}  // namespace

// What the picker's map, search object, list, search bar and history list report, passed on to the screen while
// it lives.
class MapPickerScreenParts : public ui::MapViewDelegate,
                             public platform::PlaceSearchDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::SearchBarDelegate,
                             public PositionTableViewDelegate {
public:
    // Holds the screen weakly, so the screen owns this object and not the other way round. Each
    // callback does nothing once the screen is gone.
    explicit MapPickerScreenParts(std::weak_ptr<SetLocationMapViewController> screen) : screen_(std::move(screen)) {}

    // Map.
    void mapViewRegionDidChangeAnimated(ui::MapView&, bool) override {
        if (auto s = screen_.lock()) s->regionChanged();
    }
    void mapViewDidFailToLocateUserWithError(ui::MapView&, const platform::LocationError&) override {
        if (auto s = screen_.lock()) s->failedToLocate();
    }
    std::optional<ui::PolygonStyle> mapViewStyleForPolygon(ui::MapView&, const ui::Polygon&) override {
        return ui::PolygonStyle{style::areaLine(), style::areaFill(), 2, ui::LineJoin::Miter};
    }

    // Place search.
    void onPOISearchDone(platform::PlaceSearch&, const platform::PlaceSearchResponse& response) override {
        if (auto s = screen_.lock()) s->placesFound(response.pois);
    }

    // List.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        auto s = screen_.lock();
        // Reports no rows when the screen is gone, so the table never asks for a cell from an
        // empty list.
        return s ? static_cast<long>(s->dataArray.size()) : 0;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) override {
        // The cast assumes the registered factory built the cell, which buildSearchParts does for
        // this identifier.
        auto cell = std::dynamic_pointer_cast<MapListCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kListCell, path));
        auto s = screen_.lock();
        const auto row = static_cast<std::size_t>(path.row);
        // Returns the cell unfilled when the screen is gone or the row is past the data, for
        // example while a new search is under way.
        if (!s || row >= s->dataArray.size()) return cell;
        const auto& place = s->dataArray[row];
        cell->updateContentViewsWithName(place.name.value_or(""), place.address.value_or(""));
        // The check mark shows only when chooseArray has an entry for this row and that entry is
        // true, so a shorter chooseArray just leaves the mark hidden.
        cell->chooseImageView->setHidden(!(row < s->chooseArray.size() && s->chooseArray[row]));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        table.deselectRowAtIndexPath(path, true);
        if (auto s = screen_.lock()) s->choosePlace(static_cast<std::size_t>(path.row));
    }

    // Search bar.
    void searchBarTextDidBeginEditing(ui::SearchBar&) override {
        if (auto s = screen_.lock()) s->showHistory();
    }
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override {
        auto s = screen_.lock();
        if (!s) return;
        // Closes the keyboard first, then searches with the city the user was located in;
        // searchKeywords falls back to the selected city when that city name is empty.
        bar.resignFirstResponder();
        const auto& global = *s->globalModel;
        s->searchKeywords(bar.text(), global.locationCityName.value_or(""));
        s->hideHistory();
    }

    // History list.
    void positionTableViewControllerDidScroll(PositionTableViewController&) override {
        // Scrolling the history list closes the keyboard.
        if (auto s = screen_.lock()) s->searchBar->resignFirstResponder();
    }
    void positionTableViewController(PositionTableViewController&, const std::string& name, const std::string& address,
                                     const std::string& latitude, const std::string& longitude,
                                     const std::string& city) override {
        if (auto s = screen_.lock()) s->historyChosen(name, address, latitude, longitude, city);
    }

private:
    std::weak_ptr<SetLocationMapViewController> screen_;
};

// Uses mode 0's title here; viewDidLoad replaces it once typeFlag is known.
SetLocationMapViewController::SetLocationMapViewController() { setTitle(mapPicker::title(0)); }

SetLocationMapViewController::~SetLocationMapViewController() = default;

void SetLocationMapViewController::viewDidLoad() {
    // Sets the title again because typeFlag is assigned after construction and before the view
    // loads.
    setTitle(mapPicker::title(typeFlag));
    AbsViewController::viewDidLoad();
    // The screen must already be owned by a shared_ptr at this point, because the forwarder needs
    // a weak pointer to it.
    parts_ = std::make_shared<MapPickerScreenParts>(
        weakOf(*this).lock());
    view()->setBackgroundColor(style::paper());
    // Only modes with a history table get a history store; for the other modes positionSearchSQL
    // stays null and nothing is written to history.
    if (auto table = mapPicker::historyTable(typeFlag)) {
        positionSearchSQL = std::make_shared<PositionSearchSQL>(static_cast<std::uint64_t>(*table));
    }
    buildMap();
    if (typeFlag == mapPicker::DeliveryArea) {
        const double top = view()->bounds().height() - kListHeight;
        const double width = view()->bounds().width() - 30;
        // In DeliveryArea mode the band under the map shows an explanation of the area and no
        // search parts are built, so searchBar, search and tableView stay null.
        areaLabel = std::make_shared<ui::Label>(ui::Rect{15, top + 15, width, kListHeight - 30});
        areaLabel->setNumberOfLines(0);
        areaLabel->setFont(style::bodyFont());
        areaLabel->setTextColor(style::grey());
        if (limitAreaModel && limitAreaModel->areaDesc && !limitAreaModel->areaDesc->empty()) {
            areaLabel->setText("送车上门的区域为：\n\n" + *limitAreaModel->areaDesc);
            // The text starts at the top of the area below the map.
            const double height = std::min(kListHeight - 30, areaLabel->sizeThatFits({width, kListHeight}).height + 1);
            areaLabel->setFrame({15, top + 15, width, height});
        }
        view()->addSubview(areaLabel);
    } else {
        buildSearchParts();
    }
    // The delivery area, in every mode.
    ui::Polygon polygon;
    // Draws the area's outline in every mode; a missing limit model is replaced by a default-built
    // one before the corners are read.
    for (const auto& corner : mapPicker::areaCorners(limitAreaModel.value_or(OrderCarDoorLimitAreaModel{}))) {
        polygon.coordinates.push_back(corner);
    }
    mapView->addOverlay(polygon);
}

void SetLocationMapViewController::buildMap() {
    const ui::Rect b = view()->bounds();
    // The map starts below the navigation bar, and also below the search bar except in
    // DeliveryArea mode, which has no search bar.
    const double top = AbsNavigationBar::kHeight + (typeFlag == mapPicker::DeliveryArea ? 0 : ui::SearchBar::kHeight);
    // Fills the space down to the list band. For example, a view 800 tall with a top of 108 gives
    // a map 442 tall.
    mapView = std::make_shared<ui::MapView>(ui::Rect{0, top, b.width(), b.height() - kListHeight - top});
    mapView->setDelegate(parts_);
    mapView->setShowsUserLocation(true);
    mapView->setZoomEnabled(true);
    mapView->setShowsScale(false);
    view()->insertSubviewBelow(mapView, *mCustomBar());
    const auto first = mapPicker::firstCentre(carDetailModel, centerPoint, globalModel->currentLocation,
                                              globalModel->selectedCity);
    // If the first centre is a one-shot position, the region change that setting it causes does
    // not start a nearby search.
    isSelectedCell = first.oneShot;
    mapView->setCenterCoordinate(first.centre, false);

    // A 44-point button at the left edge, 10 points above the list band.
    locationButton = std::make_shared<ui::Button>(ui::Rect{15, b.height() - kListHeight - 44 - 10, 44, 44});
    locationButton->setImage(ui::imageNamed("map_location"));
    locationButton->addAction(ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](SetLocationMapViewController& s, ui::Control&) { s.locationBtnClick(); }));
    view()->addSubview(locationButton);
}

void SetLocationMapViewController::buildSearchParts() {
    const ui::Rect b = view()->bounds();
    mCustomBar()->rightButton->setTitle("完成");
    mCustomBar()->rightButton->setHidden(false);

    searchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, AbsNavigationBar::kHeight, b.width(), ui::SearchBar::kHeight});
    searchBar->setPlaceholder("请输入关键字");
    searchBar->setDelegate(parts_);
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, b.width(), 35});
    toolbar->setItems({ui::BarButtonItem::flexibleSpace(),
                       ui::BarButtonItem::withTitle("完成", ui::BarButtonItem::Style::Done,
                                                    bindWeak(*this, [](SetLocationMapViewController& s,
                                                                       ui::BarButtonItem&) {
                                                        s.searchBar->resignFirstResponder();
                                                    }))});
    searchBar->textField()->setInputAccessoryView(toolbar);
    view()->addSubview(searchBar);

    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(parts_);

    tableView = std::make_shared<ui::TableView>(ui::Rect{0, b.height() - kListHeight, b.width(), kListHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->registerCellFactory(kListCell, [](const std::string& identifier) {
        return std::make_shared<MapListCell>(identifier);
    });
    tableView->setDataSource(parts_);
    tableView->setTableDelegate(parts_);
    view()->addSubview(tableView);

    const ui::Rect map = mapView->frame();
    centerPinImage = std::make_shared<ui::ImageView>(ui::imageNamed("map_current_location"));
    // The pin is 30 by 38 and placed so that its bottom edge sits on the map's centre, which
    // regionChanged reads as the candidate.
    centerPinImage->setFrame({map.midX() - 15, map.midY() - 38, 30, 38});
    // Touches pass through the pin to the map.
    centerPinImage->setUserInteractionEnabled(false);
    view()->insertSubviewAbove(centerPinImage, *mapView);
}

void SetLocationMapViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    if (!mapView) return;
    // DeliveryArea zooms out to 11 so the whole area shows; the other modes zoom in to 17 for
    // picking a street place.
    mapView->setZoomLevel(typeFlag == mapPicker::DeliveryArea ? 11 : 17, true);
    // Only the two delivery modes move to the user's position each time the screen appears.
    if (typeFlag == mapPicker::Delivery || typeFlag == mapPicker::DeliveryArea) locationBtnClick();
}

void SetLocationMapViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Detaches the map and search delegates each time the screen disappears.
    cleanUp();
}

void SetLocationMapViewController::cleanUp() {
    if (mapView) {
        mapView->setShowsUserLocation(false);
        mapView->removeAnnotations(mapView->annotations());
        mapView->removeOverlays();
        // Clears the delegates last, so no late callback reaches the screen after it is torn down.
        mapView->setDelegate({});
    }
    if (search) search->setDelegate({});
}

// --- Following the map ---

void SetLocationMapViewController::regionChanged() {
    // Skips exactly one region change: the one caused by a code-driven move after a list pick, a
    // keyword answer or a one-shot first centre.
    if (isSelectedCell) {
        isSelectedCell = false;
        return;
    }
    const auto centre = mapView->centerCoordinate();
    // A bare map centre, with no name or address, becomes the candidate until the search results
    // arrive.
    selectedPoint = SearchPlace{std::nullopt, std::nullopt, centre, std::nullopt};
    searchAround(centre);
}

void SetLocationMapViewController::searchAround(const platform::Coordinate& coordinate) {
    if (!search) return;
    // Empties the list before searching, so old rows never show next to the new answer.
    dataArray.clear();
    chooseArray.clear();
    if (tableView) tableView->reloadData();
    // Marks the next answer as a nearby search, so placesFound neither picks a place from it nor
    // moves the map.
    isSearchType = false;
    search->aroundSearch({coordinate, 3000, 1, true});
}

void SetLocationMapViewController::searchKeywords(const std::string& keywords, const std::string& city) {
    if (!search) return;
    dataArray.clear();
    chooseArray.clear();
    if (tableView) tableView->reloadData();
    isSearchType = true;
    std::string where = city;
    // When no city is given, falls back to the selected city's name, or an empty string if that
    // city has no name.
    if (where.empty() && globalModel->selectedCity) where = globalModel->selectedCity->dicName.value_or("");
    search->keywordsSearch({keywords, where, 1, true});
}

void SetLocationMapViewController::placesFound(std::vector<SearchPlace> places) {
    // Reorders the results using centerName before they are listed.
    mapPicker::moveCenterNameFirst(places, centerName);
    dataArray = std::move(places);
    chooseArray.assign(dataArray.size(), false);
    // The first row of any non-empty answer is shown as chosen.
    if (!chooseArray.empty()) chooseArray[0] = true;
    if (!dataArray.empty() && isSearchType) {
        // A keyword answer makes its first place the candidate, and the map's move to it starts no search.
        selectedPoint = dataArray.front();
        if (dataArray.front().location) {
            isSelectedCell = true;
            // Sets isSelectedCell before moving the map, so this move does not start a nearby
            // search that would replace the keyword results.
            mapView->setCenterCoordinate(*dataArray.front().location, false);
        }
    }
    tableView->reloadData();
}

void SetLocationMapViewController::choosePlace(std::size_t row) {
    if (row >= dataArray.size()) return;
    selectedPoint = dataArray[row];
    // The map's move to the chosen row must not start a new search, or the list the user just
    // tapped would be replaced.
    isSelectedCell = true;
    if (dataArray[row].location) mapView->setCenterCoordinate(*dataArray[row].location, false);
    searchBar->setText(dataArray[row].name.value_or(""));
    chooseArray.assign(dataArray.size(), false);
    // This is in range because of the bound check at the top.
    chooseArray[row] = true;
    tableView->reloadData();
}

// --- History ---

void SetLocationMapViewController::showHistory() {
    // Builds the history list only once while it is open, and only for modes that have a history
    // table.
    if (positionController || !mapPicker::historyTable(typeFlag)) return;
    positionController = std::make_shared<PositionTableViewController>(ui::TableViewStyle::Grouped);
    positionController->positionFrom = static_cast<std::uint64_t>(*mapPicker::historyTable(typeFlag));
    positionController->delegate = parts_;
    const double top = searchBar->frame().maxY();
    const ui::Rect b = view()->bounds();
    // Its view loads on this first use and reads the history then, once.
    positionController->view()->setFrame({0, top, b.width(), b.height() - top});
    view()->addSubview(positionController->view());
    // The right button's title also records that the history list is open; onRightButtonAction
    // checks it.
    mCustomBar()->rightButton->setTitle("地图");
}

void SetLocationMapViewController::hideHistory() {
    // Restores "完成" even when no history list was open.
    mCustomBar()->rightButton->setTitle("完成");
    if (!positionController) return;
    positionController->view()->removeFromSuperview();
    positionController.reset();
}

void SetLocationMapViewController::historyChosen(const std::string& name, const std::string& address,
                                                 const std::string& latitude, const std::string& longitude,
                                                 const std::string& city) {
    searchBar->resignFirstResponder();
    // Without a completion, choosing from history only closes the keyboard.
    if (!locationCompletion) return;
    // A place from the history was served when it was first chosen: it is saved without a city check.
    if (typeFlag == mapPicker::HandOver) return save(latitude, longitude, name, city);
    // Only PickUp delivers a history entry directly; any other mode ignores the choice.
    if (typeFlag != mapPicker::PickUp) return;
    SearchPlace place{name, address, mapPicker::singlePrecision(latitude, longitude), city};
    deliver(place, longitude, latitude);
}

// --- Confirm ---

bool SetLocationMapViewController::isInsideArea(const platform::Coordinate& coordinate) const {
    // Projects the area corners and the point onto flat map points, then tests the point against
    // that polygon.
    std::vector<mapPicker::PlanePoint> corners;
    for (const auto& corner : mapPicker::areaCorners(limitAreaModel.value_or(OrderCarDoorLimitAreaModel{}))) {
        const auto p = ui::MapView::mapPointForCoordinate(corner);
        corners.push_back({p.x, p.y});
    }
    const auto p = ui::MapView::mapPointForCoordinate(coordinate);
    return mapPicker::insideArea(corners, {p.x, p.y});
}

void SetLocationMapViewController::onRightButtonAction() {
    // While the history list is open, the right button only closes it and confirms nothing.
    if (mCustomBar()->rightButton->currentTitle() == "地图") {
        searchBar->resignFirstResponder();
        hideHistory();
        return;
    }
    mapPicker::ConfirmInput input;
    input.mode = typeFlag;
    input.candidate = selectedPoint;
    input.listed = dataArray;
    if (typeFlag == mapPicker::HandOver) input.cities = CityModel::getCity();
    input.hasCompletion = static_cast<bool>(locationCompletion);
    input.screenTitle = title();
    // Captures this only for the mapPicker::confirm call just below; input is local and is
    // discarded when this method returns.
    input.inside = [this](const platform::Coordinate& c) { return isInsideArea(c); };
    const auto step = mapPicker::confirm(input);
    using Kind = mapPicker::ConfirmStep::Kind;
    if (step.kind == Kind::Tip) return showMessage(step.text);
    if (step.kind == Kind::Alert) return alertViewWithTitle(step.text, "");
    const SearchPlace& place = step.place;
    // A place with no location falls back to a default-built coordinate.
    const auto at = place.location.value_or(platform::Coordinate{});
    // History is written before delivering or saving, and only when the confirm step asks for it
    // and this mode has a history store.
    if (step.writeHistory && positionSearchSQL) {
        positionSearchSQL->insertHistorySearchTableWithName(
            place.name.value_or(""), place.address.value_or(""), positionHistory::coordinateText(at.latitude),
            positionHistory::coordinateText(at.longitude), place.city.value_or(""));
    }
    if (step.kind == Kind::Deliver && typeFlag == mapPicker::Delivery) {
        // Delivery mode sends the name and address joined as one text. For example, name "A" and
        // address "B" give "A(B)", with no separate address or city.
        const std::string text = place.name.value_or("") + "(" + place.address.value_or("") + ")";
        return deliver(SearchPlace{text, std::nullopt, at, std::nullopt}, mapPicker::sixDecimals(at.longitude),
                       mapPicker::sixDecimals(at.latitude));
    }
    if (step.kind == Kind::Deliver) {
        return deliver(place, mapPicker::sixDecimals(at.longitude), mapPicker::sixDecimals(at.latitude));
    }
    if (step.kind == Kind::Save) {
        char latitude[32];
        char longitude[32];
        // %f always writes six decimals. For example, a latitude of 31.2 becomes "31.200000".
        std::snprintf(latitude, sizeof latitude, "%f", at.latitude);
        std::snprintf(longitude, sizeof longitude, "%f", at.longitude);
        save(latitude, longitude, place.name.value_or(""), place.city.value_or(""));
    }
}

void SetLocationMapViewController::save(const std::string& latitude, const std::string& longitude,
                                        const std::string& address, const std::string& city) {
    auto request = std::make_shared<NWSearch>();
    // Binds weakly, so an answer that arrives after the screen is gone is dropped.
    request->setCompletion(bindWeak(*this, [latitude, longitude, address](SetLocationMapViewController& s,
                                                                          const ApiAnswer& answer) {
        if (!answer.ok() || !s.locationCompletion) return;  // the request layer told the user why
        // Rebuilds the coordinate from the same strings that were sent to the server, so the
        // caller gets the values that were saved.
        s.deliver(SearchPlace{address, std::nullopt, mapPicker::singlePrecision(latitude, longitude), std::nullopt},
                  longitude, latitude);
    }));
    // Without car details, the request is sent with an empty car id.
    const std::string carId = carDetailModel ? carDetailModel->id.value_or("") : "";
    request->saveCarAddresstRequestWithCarId(carId, longitude, latitude, address, city);
}

void SetLocationMapViewController::deliver(const SearchPlace& place, const std::string& longitude,
                                           const std::string& latitude) {
    // Holds a strong reference until the end of this method, so popping the screen cannot destroy
    // it in the middle of this call.
    auto keep = weakOf(*this).lock();
    // Calls a copy, so the call still runs if the completion reassigns locationCompletion.
    auto completion = locationCompletion;
    if (completion) completion(place, longitude, latitude);
    cleanUp();
    // Leaves the screen after each delivery, whether it came from confirm, a history choice or a
    // server save.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// --- Locating ---

void SetLocationMapViewController::alertLocationServicesOff() {
    // After the locating alert, the screen is popped without delivering anything.
    showLocatingAlert(bindWeak(*this, [](SetLocationMapViewController& s) {
        if (auto* navigation = s.navigationController()) navigation->popViewControllerAnimated(true);
    }));
}

void SetLocationMapViewController::locationBtnClick() {
    // When locating is not allowed, the alert is shown and the map does not move.
    if (!mapPicker::locatingAllowed()) return alertLocationServicesOff();
    centreOnUserOrLastPosition(*mapView, globalModel->currentLocation);
}

void SetLocationMapViewController::failedToLocate() {
    const auto& city = globalModel->selectedCity;
    // Falls back to the selected city's stored latitude and longitude; each missing value is
    // passed to mapPicker::number as nullopt.
    const platform::Coordinate centre{mapPicker::number(city ? city->latitude : std::nullopt),
                                      mapPicker::number(city ? city->longitude : std::nullopt)};
    selectedPoint = SearchPlace{std::nullopt, std::nullopt, centre, std::nullopt};
    searchAround(centre);
    // Delivery mode keeps its map where it is and only searches around the fallback point.
    if (typeFlag != mapPicker::Delivery) mapView->setCenterCoordinate(centre, true);
    // The message depends on whether locating is allowed: a permission notice when it is off, and
    // a general locating error otherwise.
    showMessage(mapPicker::locatingAllowed() ? "定位出错" : "您还未开启定位功能");
}

}  // namespace mulan
