#include "orders/OrderMapViewController.h"

#include <cstdlib>
#include <vector>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWJXBot.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/MapPins.h"
#include "controls/Style.h"
#include "device/DevicePositionMap.h"
#include "device/JXBotMapViewController.h"
#include "orders/OrderMapRules.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/MapsApplication.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "search/LocatingAlert.h"

namespace mulan {

namespace {

constexpr double kPanelFixed = 65, kNaviHeight = 44;

std::string mapKept(const std::map<std::string, std::string>& kept, const char* key) {
    auto it = kept.find(key);
    return it == kept.end() ? std::string() : it->second;
}

double mapNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

OrderMapViewController::~OrderMapViewController() { clearMapView(); }

void OrderMapViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("交车地点");
    mCustomBar()->leftButton->setImage(ui::imageNamed("common_return"));
    mCustomBar()->rightButton->setImage(ui::imageNamed("common_refresh"));
    mCustomBar()->rightButton->setTitle("");
    mCustomBar()->rightButton->setHidden(false);

    const ui::Rect bounds = view()->bounds();
    const double W = bounds.width(), H = bounds.height();
    const std::string address = handOverAddress();
    addressHeight = calculateTextHeight(address, W - 30, 15);
    const double panelTop = H - kPanelFixed - addressHeight - kNaviHeight;
    bottomView = std::make_shared<ui::View>(ui::Rect{0, panelTop, W, addressHeight + kPanelFixed});
    bottomView->setBackgroundColor(style::paper());
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 16, 20});
    icon->setImage(ui::imageNamed("map_order_address"));
    bottomView->addSubview(icon);
    auto heading = std::make_shared<ui::Label>(ui::Rect{45, 15, 100, 20});
    heading->setText("交车地点");
    heading->setFont(style::headingFont());
    heading->setTextColor(style::ink());
    bottomView->addSubview(heading);
    addressLabel = std::make_shared<ui::Label>(ui::Rect{15, 40, W - 30, addressHeight});
    addressLabel->setText(address);
    addressLabel->setFont(style::bodyFont());
    addressLabel->setTextColor(style::grey());
    addressLabel->setNumberOfLines(0);
    bottomView->addSubview(addressLabel);
    view()->addSubview(bottomView);

    mapView = std::make_shared<ui::MapView>(
        ui::Rect{0, AbsNavigationBar::kHeight, W, std::max(0.0, panelTop - AbsNavigationBar::kHeight)});
    mapView->setDelegate(weakOf(*this));
    mapView->setShowsUserLocation(true);
    mapView->setShowsScale(false);
    mapView->setZoomLevel(kZoom, false);
    view()->insertSubviewBelow(mapView, *mCustomBar());

    const ui::Image locateImage = ui::imageNamed("map_location");
    locationButton = std::make_shared<ui::Button>(
        ui::Rect{15, H - 170 - (locateImage ? locateImage->height() : 0), 44, 44});
    locationButton->setImage(locateImage);
    locationButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &OrderMapViewController::resetLocation));
    view()->addSubview(locationButton);

    naviButton = std::make_shared<ui::Button>(ui::Rect{0, H - kNaviHeight, W, kNaviHeight});
    naviButton->setTitle("导航到取车位置");
    naviButton->setTitleColor(ui::Color::whiteColor());
    naviButton->setBackgroundColor(style::brand());
    naviButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &OrderMapViewController::onNaviButtonClick));
    // Without a hand-over place there is nowhere to navigate to.
    naviButton->setEnabled(ordermap::handOverPlace(detailModel).has_value());
    view()->addSubview(naviButton);

    resetLocation();
    refreshCoordinate();
}

void OrderMapViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    clearMapView();
}

void OrderMapViewController::onLeftButtonPress() {
    clearMapView();
    AbsViewController::onLeftButtonPress();
}

std::string OrderMapViewController::handOverAddress() const {
    return detailModel && detailModel->car ? detailModel->car->address.value_or("") : std::string();
}

void OrderMapViewController::resetLocation() {
    using platform::LocationManager;
    if (!LocationManager::locationServicesEnabled() ||
        LocationManager::authorizationStatus() == platform::AuthorizationStatus::Denied) {
        return showLocatingAlert(bindWeak(*this, &OrderMapViewController::onLeftButtonPress));
    }
    if (!mapView) return;
    mapView->setZoomLevel(kZoom, false);
    const auto devicePosition = devicemap::requestPosition(mapView->userLocation(),
                                                           mapKept(globalModel->currentLocation, "latitude"),
                                                           mapKept(globalModel->currentLocation, "longitude"), "", "");
    latitude = devicePosition.latitude;
    longitude = devicePosition.longitude;
    centreOnUserOrLastPosition(*mapView, globalModel->currentLocation);
}

platform::Coordinate OrderMapViewController::navigationOrigin() const {
    const auto& city = globalModel->selectedCity;
    const auto origin = devicemap::requestPosition(
        mapView ? mapView->userLocation() : std::nullopt, mapKept(globalModel->currentLocation, "latitude"),
        mapKept(globalModel->currentLocation, "longitude"), city ? city->latitude.value_or("") : std::string(),
        city ? city->longitude.value_or("") : std::string());
    return {mapNumber(origin.latitude), mapNumber(origin.longitude)};
}

void OrderMapViewController::refreshCoordinate() {
    const auto& city = globalModel->selectedCity;
    const auto position = devicemap::requestPosition(
        mapView ? mapView->userLocation() : std::nullopt, latitude, longitude,
        city ? city->latitude.value_or("") : std::string(), city ? city->longitude.value_or("") : std::string());
    latitude = position.latitude;
    longitude = position.longitude;
    // The order's own car, whatever the opener's link carried.
    const std::string ordersCar = detailModel && detailModel->car ? detailModel->car->id.value_or("") : std::string();
    auto request = std::make_shared<NWJXBot>();
    request->setCompletion(bindWeak(*this, [](OrderMapViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) screen.showMessage(answer.noEnvelopeTip());  // the request tips nothing itself
        if (auto reported = devicemap::reportedPosition(answer)) {
            screen.obd = std::move(reported);
            screen.OBDPoint = devicemap::coordinate(*screen.obd);
        }
        screen.drawPins();
    }));
    request->jxbotGpsRequestWithCarId(ordersCar.empty() ? carId.value_or("") : ordersCar, longitude, latitude, false);
}

void OrderMapViewController::refreshMap() {
    if (OBDPoint.longitude == 0) return;  // nothing to refresh before a first device position
    refreshCoordinate();
}

void OrderMapViewController::drawPins() {
    if (!mapView) return;  // the map was released: nothing visible changes
    mapView->removeAnnotations(std::vector<std::shared_ptr<ui::Annotation>>(mapView->annotations()));
    std::shared_ptr<ui::PointAnnotation> device;
    if (obd) {
        device = std::make_shared<ui::PointAnnotation>(OBDPoint);
        device->index = "0";
        mapView->addAnnotation(device);
        mapView->setCenterCoordinate(OBDPoint, false);
    }
    if (const auto place = ordermap::handOverPlace(detailModel)) {
        auto handOver = std::make_shared<ui::PointAnnotation>(*place, handOverAddress());
        handOver->index = "1";
        mapView->addAnnotation(handOver);
        // Without a device position the map is about the hand-over place, rather than staying on the user, or on no
        // place at all when the phone has no position. With one, the map stays on the device.
        if (!device) mapView->setCenterCoordinate(*place, false);
    }
}

std::shared_ptr<ui::AnnotationView> OrderMapViewController::mapViewViewForAnnotation(
    ui::MapView& map, const std::shared_ptr<ui::Annotation>& annotation) {
    const auto point = std::dynamic_pointer_cast<ui::PointAnnotation>(annotation);
    if (!point) return nullptr;
    return devicemap::pinView(map, annotation, point->index.value_or("") == "0" ? "OBD_mark_icon" : "map_takecar");
}

void OrderMapViewController::onNaviButtonClick() {
    auto& opener = platform::UrlOpener::shared();
    if (opener.canOpenURL("baidumap://")) baiduMap = true;
    if (opener.canOpenURL("iosamap://")) gaodeMap = true;
    if (!baiduMap && !gaodeMap) return openAppleMaps();
    naviSheet = std::make_shared<ui::ActionSheet>("", weakOf(*this), "取消", std::nullopt,
                                                  ordermap::sheetEntries(baiduMap, gaodeMap));
    naviSheet->showInView(*view());
}

void OrderMapViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    const std::string entry = sheet.buttonTitleAtIndex(buttonIndex);
    const auto place = ordermap::handOverPlace(detailModel);
    if (!place) return;
    if (entry == ordermap::kAppleMaps) return openAppleMaps();
    if (entry == ordermap::kBaiduMaps) {
        platform::UrlOpener::shared().openURL(ordermap::baiduDirections(navigationOrigin(), *place));
    } else if (entry == ordermap::kGaodeMaps) {
        platform::UrlOpener::shared().openURL(ordermap::gaodeNavigation(handOverAddress(), *place));
    }
}

void OrderMapViewController::openAppleMaps() {
    const auto place = ordermap::handOverPlace(detailModel);
    if (!place) return;
    platform::MapItem you;
    you.isCurrentLocation = true;
    platform::MapsApplication::shared().openMapsWithItems({you, {false, *place, handOverAddress()}},
                                                          {"driving", true});
}

void OrderMapViewController::clearMapView() { devicemap::releaseMap(mapView); }

}  // namespace mulan
