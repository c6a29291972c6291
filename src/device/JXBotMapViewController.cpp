/*
 * Shows where the car's in-car device is on a map. viewDidLoad builds the map, a place search and
 * a locate button, centres on the user, then calls refreshCoordinate to ask NWJXBot for the
 * device's position. A reported position is stored in obd and OBDPoint, pinned, and reverse
 * geocoded. The geocode result chooses the address panel (initBottomView) or the no-information
 * panel (initBottomView1); removePanels keeps only one. JXBotMapParts receives the map and search
 * reports and forwards them only while the screen lives. clearMapView releases the map and
 * detaches the search; the handlers return when mapView is empty.
 */
#include "device/JXBotMapViewController.h"

#include <cstdlib>

#include "Services/Requests/NWJXBot.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/BlockAlert.h"
#include "controls/MapPins.h"
#include "controls/Style.h"
#include "device/DevicePositionMap.h"
#include "device/JXBotPanels.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "search/MapPickerRules.h"

namespace mulan {

namespace {

// A missing key gives an empty string rather than inserting into the map.
std::string keptText(const std::map<std::string, std::string>& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

}  // namespace

// The map's and the place search's reports, passed on to the screen while it lives.
class JXBotMapParts : public ui::MapViewDelegate, public platform::PlaceSearchDelegate {
public:
    // Only a weak pointer is held, so every report arriving after the screen is gone is dropped.
    explicit JXBotMapParts(std::weak_ptr<JXBotMapViewController> screen) : screen_(std::move(screen)) {}

    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                                 const std::shared_ptr<ui::Annotation>& annotation) override {
        auto screen = screen_.lock();
        // With no screen, no pin view is supplied.
        return screen ? screen->pinView(map, annotation) : nullptr;
    }
    void onReGeocodeSearchDone(platform::PlaceSearch&, const platform::ReGeocodeRequest&,
                               const platform::ReGeocode& response) override {
        // An empty address is turned into the no-information panel by reGeocodeDone.
        if (auto screen = screen_.lock()) screen->reGeocodeDone(response.formattedAddress);
    }
    void didFailWithError(platform::PlaceSearch&, const platform::SearchError&) override {
        // A failed search is shown just like an empty address.
        if (auto screen = screen_.lock()) screen->reGeocodeEmpty();
    }

private:
    std::weak_ptr<JXBotMapViewController> screen_;
};

JXBotMapViewController::JXBotMapViewController() { setTitle("车辆定位"); }

JXBotMapViewController::~JXBotMapViewController() { clearMapView(); }

void JXBotMapViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆定位");
    mCustomBar()->leftButton->setImage(ui::imageNamed("common_return"));
    mCustomBar()->rightButton->setImage(ui::imageNamed("common_refresh"));
    mCustomBar()->rightButton->setTitle("");
    mCustomBar()->rightButton->setHidden(false);

    const ui::Rect bounds = view()->bounds();
    // parts_ is owned by the screen and becomes the delegate of both the map and the search.
    parts_ = std::make_shared<JXBotMapParts>(
        std::static_pointer_cast<JXBotMapViewController>(weakOf<ui::ViewController>(*this).lock()));
    mapView = std::make_shared<ui::MapView>(
        ui::Rect{0, AbsNavigationBar::kHeight, bounds.width(), bounds.height() - AbsNavigationBar::kHeight - 125});
    mapView->setDelegate(parts_);
    mapView->setShowsUserLocation(true);
    mapView->setShowsScale(false);
    mapView->setZoomLevel(kZoom, false);
    // Inserted below the custom bar so the bar stays drawn above the map.
    view()->insertSubviewBelow(mapView, *mCustomBar());
    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(parts_);
    const ui::Image locateImage = ui::imageNamed("map_location");
    auto locate = std::make_shared<ui::Button>(
        ui::Rect{15, mapView->frame().maxY() - 89 - (locateImage ? locateImage->height() : 0), 44, 44});
    locate->setImage(locateImage);
    locate->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &JXBotMapViewController::resetLocation));
    view()->addSubview(locate);

    // resetLocation runs first so latitude and longitude hold the user's fix or stored location
    // before refreshCoordinate sends them.
    resetLocation();
    refreshCoordinate();
}

void JXBotMapViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    clearMapView();
}

void JXBotMapViewController::onLeftButtonPress() {
    clearMapView();
    AbsViewController::onLeftButtonPress();
}

void JXBotMapViewController::resetLocation() {
    using platform::LocationManager;
    // With location services off or denied, the alert shows and the map is neither zoomed nor
    // recentred.
    if (!LocationManager::locationServicesEnabled() ||
        LocationManager::authorizationStatus() == platform::AuthorizationStatus::Denied) {
        return tipsToSkipSetting();
    }
    if (!mapView) return;
    mapView->setZoomLevel(kZoom, false);
    // A live fix wins: the map centres on it and the coordinates are kept as six-decimal text.
    if (const auto& fix = mapView->userLocation()) {
        mapView->setCenterCoordinate(fix->coordinate, false);
        latitude = mapPicker::sixDecimals(fix->coordinate.latitude);
        longitude = mapPicker::sixDecimals(fix->coordinate.longitude);
        return;
    }
    // Without a fix, the coordinates fall back to the "latitude" and "longitude" entries of the
    // stored current location.
    latitude = keptText(globalModel->currentLocation, "latitude");
    longitude = keptText(globalModel->currentLocation, "longitude");
    mapView->setCenterCoordinate({static_cast<float>(std::strtod(latitude.c_str(), nullptr)),
                                  static_cast<float>(std::strtod(longitude.c_str(), nullptr))},
                                 false);
}

void JXBotMapViewController::tipsToSkipSetting() {
    // "设置" is the cancel slot, at index 0, and "取消" is index 1. Only index 0 opens the location
    // settings and then leaves the screen.
    auto alert = AlertView::make("打开“定位服务”来允许“沐岚租车”确定您的位置", "", "设置", {"取消"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](JXBotMapViewController& screen, long index) {
        if (index != 0) return;
        platform::UrlOpener::shared().openURL("prefs:root=LOCATION_SERVICES");
        screen.onLeftButtonPress();
    }));
}

void JXBotMapViewController::refreshCoordinate() {
    const auto& city = globalModel->selectedCity;
    // devicemap::requestPosition chooses the coordinates to send from the user's fix, the kept
    // text and the selected city's coordinates. Its result replaces the kept text.
    const auto position = devicemap::requestPosition(
        mapView ? mapView->userLocation() : std::nullopt, latitude, longitude,
        city ? city->latitude.value_or("") : std::string(), city ? city->longitude.value_or("") : std::string());
    latitude = position.latitude;
    longitude = position.longitude;
    auto request = std::make_shared<NWJXBot>();
    request->setCompletion(bindWeak(*this, [](JXBotMapViewController& screen, const ApiAnswer& answer) {
        if (!screen.mapView) return;  // the map was cleared: nothing visible changes
        // A reported position replaces obd and OBDPoint and starts a reverse geocode, whose answer
        // builds the bottom panel.
        if (auto reported = devicemap::reportedPosition(answer)) {
            screen.obd = std::move(reported);
            screen.OBDPoint = devicemap::coordinate(*screen.obd);
            screen.search->reGeocodeSearch({screen.OBDPoint, 1000, true});
        } else {
            // With no position, the no-information panel shows. A failed answer stops before the
            // pin step. A successful one still re-places the pin at the previous OBDPoint, if
            // there is one.
            screen.initBottomView1();
            if (!answer.ok()) return;
        }
        screen.addAnnotations();
    }));
    request->jxbotGpsRequestWithCarId(carId.value_or(""), longitude, latitude, true);
}

void JXBotMapViewController::refreshMap() {
    // A longitude of 0 is taken to mean no device point yet, so nothing is requested.
    if (OBDPoint.longitude == 0) return showMessage("无ODB位置信息，请重试");
    refreshCoordinate();
}

void JXBotMapViewController::addAnnotations() {
    if (!mapView) return;
    // The old pin is always removed, so the map holds at most one device pin.
    if (devicePin) mapView->removeAnnotation(devicePin);
    devicePin.reset();
    if (OBDPoint.longitude == 0) return;
    devicePin = std::make_shared<ui::PointAnnotation>(OBDPoint);
    devicePin->index = "0";
    mapView->addAnnotation(devicePin);
    mapView->setCenterCoordinate(OBDPoint, false);
}

std::shared_ptr<ui::AnnotationView> JXBotMapViewController::pinView(ui::MapView& map,
                                                                  const std::shared_ptr<ui::Annotation>& annotation) {
    // Every pin uses the "OBD_mark_icon" image through devicemap::pinView.
    return devicemap::pinView(map, annotation, "OBD_mark_icon");
}

void JXBotMapViewController::reGeocodeDone(const std::string& formattedAddress) {
    if (!mapView) return;
    // An empty address gets the no-information panel instead of an empty address line.
    if (formattedAddress.empty()) return reGeocodeEmpty();
    initBottomView(formattedAddress);
}

void JXBotMapViewController::reGeocodeEmpty() {
    if (mapView) initBottomView1();
}

void JXBotMapViewController::removePanels() {
    // A new panel replaces whichever panel is shown.
    for (auto* panel : {&bottomeView, &bottomeView1}) {
        if (*panel) (*panel)->removeFromSuperview();
        panel->reset();
    }
}

void JXBotMapViewController::initBottomView(const std::string& address) {
    removePanels();
    const ui::Rect bounds = view()->bounds();
    const double W = bounds.width();
    const double addressHeight = calculateTextHeight(address, W - 55, 15);
    // The panel grows with the address. With a 36-point address it is 156 high and pinned to the
    // bottom; the divider sits 65 points above its lower edge and the distance section below it.
    const double height = 120 + addressHeight;
    bottomeView = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - height, W, height});
    bottomeView->setBackgroundColor(style::paper());
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 25, 15, 15});
    icon->setImage(ui::imageNamed("manager_location"));
    bottomeView->addSubview(icon);
    bottomeView->addSubview(device::label("车辆位置", {45, 15, W - 60, 22}, 18, style::ink()));
    jxBotAddressLabel = device::label(address, {45, 42, W - 55, addressHeight}, 15, style::grey());
    jxBotAddressLabel->setNumberOfLines(0);
    bottomeView->addSubview(jxBotAddressLabel);
    auto line = std::make_shared<ui::View>(ui::Rect{15, height - 65, W - 15, 0.5});
    line->setBackgroundColor(style::grey());
    bottomeView->addSubview(line);
    auto distanceIcon = std::make_shared<ui::ImageView>(ui::Rect{15, height - 65 + 18, 15, 15});
    distanceIcon->setImage(ui::imageNamed("manager_distance"));
    bottomeView->addSubview(distanceIcon);
    bottomeView->addSubview(device::label("离我距离", {45, height - 65 + 15, W - 60, 22}, 18, style::ink()));
    // The distance text comes from the last reported position and is empty if none was reported.
    distanceLabel = device::label(obd ? obd->distance.value_or("") : std::string(), {45, height - 30, W - 60, 30}, 15, style::grey());
    bottomeView->addSubview(distanceLabel);
    view()->addSubview(bottomeView);
}

void JXBotMapViewController::initBottomView1() {
    removePanels();
    const ui::Rect bounds = view()->bounds();
    const double W = bounds.width();
    // The no-information panel is 160 high and sits 44 points above the bottom edge.
    bottomeView1 = std::make_shared<ui::View>(ui::Rect{0, bounds.height() - 44 - 160, W, 160});
    bottomeView1->setBackgroundColor(style::paper());
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 25, 15, 15});
    icon->setImage(ui::imageNamed("manager_location"));
    bottomeView1->addSubview(icon);
    bottomeView1->addSubview(device::label("车辆位置", {40, 22, 80, 22}, 18, style::ink()));
    bottomeView1->addSubview(device::label("暂无信息", {40, 46, 100, 20}, 16, style::grey()));
    bottomeView1->addSubview(device::label("原因", {15, 70, 60, 22}, 18, style::ink()));
    // Each reason is wrapped to the column width and stacked 4 points under the one before,
    // starting at y 96.
    double y = 96;
    for (const char* reason : {"1.车辆行驶到信号盲区，如地库，没有信号的地区",
                               "2. 因为建筑密集、山区、桥梁、隧道等原因导致通信信号差或者中断。"}) {
        const double height = calculateTextHeight(reason, W - 60, 13);
        auto line = device::label(reason, {45, y, W - 60, height}, 13, style::grey());
        line->setNumberOfLines(0);
        bottomeView1->addSubview(line);
        y += height + 4;
    }
    view()->addSubview(bottomeView1);
}

void JXBotMapViewController::clearMapView() {
    // Back presses, disappearing and the destructor each call this, so it can run more than once.
    // Detaching the search's delegate stops further geocode reports.
    devicemap::releaseMap(mapView);
    if (search) search->setDelegate({});
}

}  // namespace mulan
