// The home screen's city: the list of the service's cities, the panel that chooses one, the location check that
// names the located city and offers to switch to it.
#include <algorithm>
#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "controls/BlockAlert.h"
#include "home/CityCollectionViewCell.h"
#include "home/HomeRules.h"
#include "home/HomeViewController.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

namespace {

// The city state (selectedCity, currentLocation, locationCityName) lives in the singleton's shared
// model rather than on the controller, so each read below sees the latest write made by any of
// these methods.
GlobalModel& homeViewControllerCityGlobal() { return JXSingleton::shareInstance().global; }
// The platform's key-value store; every write through it in this file is followed by
// synchronize().
platform::Defaults& defaults() { return platform::Services::current().defaults(); }
// Height given to each row of three when the grid does not scroll: changeCity sizes the grid to
// rows × 64, so four rows make a 256-point grid.
constexpr double kGridRowHeight = 64;

// Empty both when no city is chosen and when the chosen city has no name; getCity treats empty as
// "nothing chosen yet" and picks the first city.
std::string homeViewControllerCitySelectedName() { return homeViewControllerCityGlobal().selectedCity ? homeViewControllerCityGlobal().selectedCity->dicName.value_or("") : ""; }

// The cities in rows of three.
std::vector<std::vector<CityModel>> gridRows(const std::vector<CityModel>& cities) {
    auto rows = home::convertArray(cities, 3);
    // An empty list comes back as one empty row. Clearing it makes cityArray.empty() the single
    // test for "no cities", and keeps cityArray[0][0] in getCity and addFirstCity from reaching
    // into an empty row.
    if (rows.size() == 1 && rows[0].empty()) rows.clear();
    return rows;
}

}  // namespace

// The city grid's data source and delegate: one section per row of three cities.
class HomeViewController::CityGrid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    explicit CityGrid(HomeViewController& home) : home_(home) {}

    // One section per row of cityArray, so the grid's section is the row and its item is the
    // position inside that row.
    long numberOfSectionsInCollectionView(ui::CollectionView&) override {
        return static_cast<long>(home_.cityArray.size());
    }
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) override {
        // Unchecked index: it relies on the grid asking only for sections it was told about by the
        // count above.
        return static_cast<long>(home_.cityArray[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                 const ui::IndexPath& path) override {
        auto cell = std::static_pointer_cast<CityCollectionViewCell>(
            grid.dequeueReusableCellWithReuseIdentifier(CityCollectionViewCell::kReuseIdentifier, path));
        const auto section = static_cast<std::size_t>(path.section), item = static_cast<std::size_t>(path.row);
        cell->cityButton->setTitle(home_.cityArray[section][item].dicName.value_or(""));
        // colorArray is checked separately because it can lag behind cityArray. addFirstCity
        // replaces cityArray and rebuilds the colours only after its alert is answered, and until
        // then an unmatched cell just shows unselected.
        const bool marked = section < home_.colorArray.size() && item < home_.colorArray[section].size() &&
                            home_.colorArray[section][item];
        cell->cityButton->setSelected(marked);
        // Cells are reused, so the action added for an earlier path is taken off first; otherwise
        // one tap on a reused button would run btnClicked for every path it ever showed.
        cell->cityButton->removeTarget(nullptr);
        cell->cityButton->addAction(ui::ControlEvent::TouchUpInside,
                                    bindWeak(home_, [path](HomeViewController& home, ui::Control&) { home.btnClicked(path); }));
        return cell;
    }
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& grid, const ui::IndexPath& path) override {
        // Only colours the cell; choosing a city goes through the button's action, not through
        // this selection.
        if (auto cell = grid.cellForItemAtIndexPath(path)) cell->setBackgroundColor(ui::Color::whiteColor());
    }

private:
    HomeViewController& home_;  // owns this object
};

// Builds the panel once, hidden. changeCity later sizes the grid and shows or hides the panel, so
// this must run before changeCity or onHideCityView touches cityBgImageView or cityCollectionView.
void HomeViewController::addCityPanel() {
    const double w = deviceScreenFrame.width(), h = deviceScreenFrame.height();
    // The backdrop starts 64 points down, below the bar, and fills the rest of the screen.
    cityBgImageView = std::make_shared<ui::ImageView>(ui::Rect{0, 64, w, h - 64});
    cityBgImageView->setImage(ui::imageNamed("common_bg_black"));
    cityBgImageView->setUserInteractionEnabled(true);
    cityBgImageView->setHidden(true);
    // A tap on the backdrop beside the grid closes the panel; the grid's buttons take their own taps.
    cityBgImageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](HomeViewController& home, ui::GestureRecognizer&) { home.onHideCityView(); })));
    ui::CollectionViewFlowLayout layout;
    // Three items share the width after the 15-point left and right insets and 30 more points: on
    // a 375-point screen each item is (375 − 60) / 3 = 105 wide.
    layout.itemSize = {(w - 60) / 3, 44};
    layout.sectionInset = {15, 15, 0, 15};
    // Zero height until changeCity sets the frame from the current number of rows.
    cityCollectionView = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, w, 0}, layout);
    cityCollectionView->setBackgroundColor(ui::Color::whiteColor());
    cityCollectionView->registerCellFactory(
        CityCollectionViewCell::kReuseIdentifier,
        [](const std::string& id) { return std::make_shared<CityCollectionViewCell>(id); });
    // The grid object is held by the controller as cityGrid_, and it serves as both data source
    // and delegate.
    cityGrid_ = std::make_shared<CityGrid>(*this);
    cityCollectionView->setDataSource(cityGrid_);
    cityCollectionView->setCollectionDelegate(cityGrid_);
    cityBgImageView->addSubview(cityCollectionView);
    view()->addSubview(cityBgImageView);
}

// False before addCityPanel has created the backdrop, as well as while it is hidden.
bool HomeViewController::isCityPanelOpen() const { return cityBgImageView && !cityBgImageView->isHidden(); }

// ---- The city list ----

void HomeViewController::getCity() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        std::vector<CityModel> cities;
        // A failed answer is treated like an answer without a city record: both leave listed empty
        // and fall back to the stored list.
        auto listed = answer.ok() ? answer.records<CityModel>("city") : std::nullopt;
        if (listed) {
            cities = std::move(*listed);
            // The suffix is stripped before the list is stored, so stored names and grid titles
            // match the names compared in colorWithSelectCity and onReGeocodeSearchDone.
            for (auto& city : cities) city.dicName = home::withoutCitySuffix(city.dicName.value_or(""));
            // One transaction for the whole list: a long list never holds the main loop a file open per city.
            CityModel::replaceAll(cities);
        } else {
            // Fallback to the list stored by an earlier successful load.
            cities = CityModel::getCity();
        }
        // The retry is offered only when both sources fail. A successful answer with an empty list
        // sets listed, so it offers no retry and leaves the grid empty.
        const bool noCities = !listed && cities.empty();
        // Reset before colorWithSelectCity recomputes it; if the selected city is not in the new
        // list, it stays {0, 0}.
        home.lastIndexPath = {0, 0};
        home.cityArray = gridRows(cities);
        // The first city becomes the default only when nothing is selected yet. cityArray being
        // non-empty guarantees cityArray[0][0] exists because gridRows drops the lone empty row.
        if (homeViewControllerCitySelectedName().empty() && !home.cityArray.empty()) {
            homeViewControllerCityGlobal().selectedCity = home.cityArray[0][0];
            home.saveSelectCityModel(home.cityArray[0][0]);
            home.calculateTitleWidth();
        }
        // Runs after the default is chosen, so the default city is already marked when the panel
        // opens.
        home.colorWithSelectCity();
        // Every list load restarts the location check. haveLocationed still limits the reverse
        // geocoding to the first fix.
        home.getUserPositionMethod();
        home.headerRereshing();
        // Without the server's list and without one saved from an earlier start there is no city to show: the
        // home says so and offers to ask again, rather than standing on the default title with nothing under it.
        if (noCities) home.offerCityRetry(answer);
    }));
    request->startRequestGetCityInfo();
}

void HomeViewController::offerCityRetry(const ApiAnswer& answer) {
    // With no answer at all, the "not loaded" text is used. An answer that came uses the "not
    // served" text followed by the failure tip, or by the generic bad-answer tip when the answer
    // was a success or its tip is empty.
    std::string text = kCitiesNotLoaded;
    if (answer.answerCame()) {
        // An answer without a readable list (a success that holds none) is the service's fault too.
        const std::string why = answer.ok() ? std::string() : answer.failureTip();
        text = std::string(kCitiesNotServed) + (why.empty() ? ApiAnswer::kBadAnswerTip : why);
    }
    auto alert = AlertView::make("提示", text, "取消", {"重试"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](HomeViewController& home, long index) {
        // Index 0 is "取消". "重试" (index 1) runs getCity again, which offers this alert again if it
        // fails again.
        if (index == 1) home.getCity();
    }));
}

void HomeViewController::colorWithSelectCity() {
    // Rebuilt from scratch with the same shape as cityArray, so the bounds checks in the grid and
    // in replaceArrayWithIndexPath hold after each rebuild.
    colorArray.clear();
    const std::string name = homeViewControllerCitySelectedName();
    for (std::size_t row = 0; row < cityArray.size(); ++row) {
        colorArray.emplace_back();
        for (std::size_t item = 0; item < cityArray[row].size(); ++item) {
            // Matches by name. With duplicate names every match is marked and lastIndexPath ends
            // on the last one; an empty selected name marks each city whose name is missing or
            // empty.
            const bool marked = cityArray[row][item].dicName.value_or("") == name;
            colorArray.back().push_back(marked);
            if (marked) lastIndexPath = {static_cast<long>(item), static_cast<long>(row)};
        }
    }
}

void HomeViewController::replaceArrayWithIndexPath(const ui::IndexPath& position) {
    // lastIndexPath and grid positions are {position in the row, row}.
    const auto row = static_cast<std::size_t>(position.row), item = static_cast<std::size_t>(position.section);
    // Toggles rather than sets, and ignores positions outside the array. In btnClicked, calling it
    // with the old then the new position unmarks one and marks the other, and tapping the city
    // already marked toggles the same cell twice, so it stays marked.
    if (row < colorArray.size() && item < colorArray[row].size()) colorArray[row][item] = !colorArray[row][item];
}

// Missing fields are stored as empty strings, so an earlier value under the same key is
// overwritten rather than kept.
void HomeViewController::saveSelectCityModel(const CityModel& city) {
    auto& store = defaults();
    store.setString("cityId", city.id.value_or(""));
    store.setString("cityName", city.dicName.value_or(""));
    store.setString("longitude", city.longitude.value_or(""));
    store.setString("latitude", city.latitude.value_or(""));
    store.synchronize();
}

// ---- The panel ----

void HomeViewController::setBarColours(bool panelOpen) {
    auto& bar = *mCustomBar();
    if (panelOpen) {
        barBackground_->setBackgroundColor(ui::Color::whiteColor());
        bar.leftButton->setImage(ui::imageNamed("home_navigation_black"));
        // The right button's image also depends on isShowFoundPage, so both states pick between
        // two images.
        bar.rightButton->setImage(ui::imageNamed(isShowFoundPage ? "common_add_black" : "home_scanning_black"));
        titleLabel->setTextColor(ui::Color::black());
        arrowImg->setImage(ui::imageNamed("home_drop_up"));
    } else {
        barBackground_->setBackgroundColor(ui::Color::clear());
        bar.leftButton->setImage(ui::imageNamed("home_navigation"));
        bar.rightButton->setImage(ui::imageNamed(isShowFoundPage ? "common_add_white" : "home_scanning"));
        titleLabel->setTextColor(ui::Color::whiteColor());
        arrowImg->setImage(ui::imageNamed("home_drop_down"));
    }
    // The list's fade takes over again from where the list stands.
    if (!panelOpen) scrollViewDidScroll(*homeTableView);
}

// Toggles the panel. The grid is resized on every call because cityArray may have changed since
// the last opening.
void HomeViewController::changeCity() {
    platform::AnalyticsService::shared().event("ChooseCars_Menu");
    const double w = deviceScreenFrame.width(), h = deviceScreenFrame.height();
    const auto rows = cityArray.size();
    // When the rows do not fit, the grid takes the whole backdrop (h − 64) and bounces; otherwise
    // it is exactly rows × kGridRowHeight tall.
    const bool scrolls = home::cityGridScrolls(rows, h);
    cityCollectionView->setFrame({0, 0, w, scrolls ? h - 64 : static_cast<double>(rows) * kGridRowHeight});
    cityCollectionView->setAlwaysBounceVertical(scrolls);
    // Read before the backdrop's hidden flag changes, so it is the state being switched to.
    const bool open = !isCityPanelOpen();
    cityBgImageView->setHidden(!open);
    // The bar is forced visible only on opening; closing leaves its visibility as it was.
    if (open) mCustomBar()->setHidden(false);
    setBarColours(open);
    // Reloads so that the cells pick up the current colorArray marks.
    cityCollectionView->reloadData();
}

void HomeViewController::onHideCityView() {
    cityBgImageView->setHidden(true);
    setBarColours(false);
}

void HomeViewController::btnClicked(const ui::IndexPath& path) {
    // The grid's path: section is the row of cityArray, row is the position in it.
    const auto row = static_cast<std::size_t>(path.section), item = static_cast<std::size_t>(path.row);
    // The path was captured when the cell was set up, and cityArray may have been replaced since
    // by getCity or addFirstCity; a stale path does nothing.
    if (row >= cityArray.size() || item >= cityArray[row].size()) return;
    const CityModel city = cityArray[row][item];
    const std::string selectedId = homeViewControllerCityGlobal().selectedCity ? homeViewControllerCityGlobal().selectedCity->id.value_or("") : "";
    // Only a different city with a non-empty id changes the selection and reloads the home.
    // Tapping the current city, or one without an id, just closes the panel and saves it again.
    if (city.id.value_or("") != selectedId && !Extensions::isEmpty(city.id)) {
        getDataOfSelectCityWithSelectIndex(city);
    }
    replaceArrayWithIndexPath(lastIndexPath);
    const ui::IndexPath tapped{static_cast<long>(item), static_cast<long>(row)};
    replaceArrayWithIndexPath(tapped);
    cityCollectionView->reloadData();
    onHideCityView();
    // Stored in the {item, row} order that replaceArrayWithIndexPath reads, so the next tap can
    // unmark this cell.
    lastIndexPath = tapped;
    // Saved even when the selection did not change and even for a city without an id, overwriting
    // the stored id, name and coordinates.
    saveSelectCityModel(city);
}

void HomeViewController::getDataOfSelectCityWithSelectIndex(const CityModel& city) {
    CityModel chosen = city;
    // Strips the suffix again before the city becomes the global selection, so the title and the
    // name comparisons use the short name.
    chosen.dicName = home::withoutCitySuffix(chosen.dicName.value_or(""));
    homeViewControllerCityGlobal().selectedCity = chosen;
    calculateTitleWidth();
    headerRereshing();
}

// ---- Location ----

void HomeViewController::getUserPositionMethod() {
    // The earlier manager is stopped before it is replaced, so only one manager delivers fixes to
    // this screen.
    if (locationManager) locationManager->stopUpdatingLocation();
    locationManager = std::make_shared<platform::LocationManager>();
    // The delegate callbacks are didUpdateToLocation and the location didFailWithError below.
    locationManager->setDelegate(self());
    locationManager->desiredAccuracy = platform::LocationManager::kAccuracyBest;
    locationManager->distanceFilter = 1000;
    locationManager->requestWhenInUseAuthorization();
    // With location services off nothing starts, and neither the loading overlay nor the reverse
    // geocode happens.
    if (platform::LocationManager::locationServicesEnabled()) locationManager->startUpdatingLocation();
}

void HomeViewController::didUpdateToLocation(platform::LocationManager& manager, const platform::Location& fix,
                                             const std::optional<platform::Location>&) {
    // One fix per start: updates stop at the first fix and restart only when getUserPositionMethod
    // runs again.
    manager.stopUpdatingLocation();
    char latitude[32], longitude[32];
    // "%f" writes six decimals, so a latitude of 39.9042 is stored as "39.904200".
    std::snprintf(latitude, sizeof latitude, "%f", fix.coordinate.latitude);
    std::snprintf(longitude, sizeof longitude, "%f", fix.coordinate.longitude);
    homeViewControllerCityGlobal().currentLocation["latitude"] = latitude;
    homeViewControllerCityGlobal().currentLocation["longitude"] = longitude;
    // The coordinates are refreshed on each fix, but the city lookup runs once per controller,
    // because haveLocationed is never cleared in this file.
    if (haveLocationed) return;
    // This overlay is stopped by onReGeocodeSearchDone or by the place search's failure callback.
    JXSingleton::shareInstance().startLoading();
    loactionPlaceSearch->reGeocodeSearch({fix.coordinate, 1000, false});
    haveLocationed = true;
}

void HomeViewController::didFailWithError(platform::LocationManager&, const platform::LocationError&) {
    // Stops the overlay even though it only starts after a fix, so a failure before any fix stops
    // nothing that was started here.
    JXSingleton::shareInstance().stopLoading();
}

void HomeViewController::didFailWithError(platform::PlaceSearch&, const platform::SearchError&) {
    JXSingleton::shareInstance().stopLoading();
}

void HomeViewController::onReGeocodeSearchDone(platform::PlaceSearch&, const platform::ReGeocodeRequest&,
                                               const platform::ReGeocode& response) {
    JXSingleton::shareInstance().stopLoading();
    const std::string name =
        home::locatedCityName(response.addressComponent.city, response.addressComponent.province);
    // Stored even when empty, so an unlocatable city replaces the earlier located name in memory
    // and in the defaults.
    homeViewControllerCityGlobal().locationCityName = name;
    defaults().setString("locationCityName", name);
    defaults().synchronize();
    // No located name and no matching city are handled alike: both fall back to addFirstCity.
    if (name.empty()) {
        addFirstCity();
        return;
    }
    const auto found = CityModel::searchCityWithCityName(name);
    if (found.empty()) {
        addFirstCity();
        return;
    }
    // Only the first match is offered when the search returns several.
    const CityModel city = found.front();
    // The switch is offered only when the located city differs by name from the current selection.
    if (city.dicName.value_or("") != homeViewControllerCitySelectedName()) {
        auto alert = AlertView::make("提示", "检测到您当前的城市是" + city.dicName.value_or("") + "，是否切换？",
                                     "不切换", {"切换"});
        AlertView::showWithCompletionHandler(alert, bindWeak(*this, [city](HomeViewController& home, long index) {
            // Index 1 is "切换"; "不切换" keeps the current city.
            if (index != 1) return;
            homeViewControllerCityGlobal().selectedCity = city;
            home.saveSelectCityModel(city);
            home.calculateTitleWidth();
            home.headerRereshing();
            home.colorWithSelectCity();
        }));
    }
    // Runs right away, before the alert is answered. The completion recolours again after a
    // switch.
    colorWithSelectCity();
}

void HomeViewController::addFirstCity() {
    // The defaults keep the earlier choice; the overlay of the check is already stopped ("确定" stops nothing).
    if (cityArray.empty()) return;
    // Re-read from the stored list, so the grid shows the same cities that getCity stored.
    cityArray = gridRows(CityModel::getCity());
    if (cityArray.empty()) return;
    const CityModel first = cityArray[0][0];
    // The selection changes right away. The title and header are refreshed only when the alert is
    // dismissed, through getDataOfSelectCityWithSelectIndex.
    homeViewControllerCityGlobal().selectedCity = first;
    std::string name = first.dicName.value_or("");
    // The fallback name is used only in the message; the selected city keeps its empty name.
    if (name.empty()) name = kDefaultCityName;
    auto alert = AlertView::make("提示", "您当前所在的城市不在可选城市列表，将为您切换到" + name, std::nullopt, {"确定"});
    // The index is ignored because "确定" is the only button.
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [first](HomeViewController& home, long) {
        home.getDataOfSelectCityWithSelectIndex(first);
        home.colorWithSelectCity();
    }));
}

}  // namespace mulan
