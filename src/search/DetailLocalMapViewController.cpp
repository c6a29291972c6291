/*
 * Shows one place on a map beside the user's position, with a four-line panel naming both.
 * LocalMapParts receives the map's and the place search's callbacks and forwards them to the
 * controller while it lives. viewDidLoad builds the map, pin, location button and panel, then
 * reverse-geocodes the place for the panel's second line. The first user location starts a search
 * for the user's own address, shown in the panel's last two lines. placePin fills the pin's
 * callout for a car, useClicked leaves the screen before running useCompletion, and
 * viewDidDisappear tears the map down.
 */
#include "search/DetailLocalMapViewController.h"

#include <cstdio>

#include "Services/Singleton/GlobalModel.h"
#include "controls/MapPins.h"
#include "controls/Style.h"
#include "platform/base/Utf16.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Maps.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ToastCenter.h"
#include "search/LocatingAlert.h"
#include "search/MapPickerRules.h"

namespace mulan {

namespace localMap {

UseButton useButton(const std::optional<std::string>& paltformState, const std::optional<std::string>& state) {
    // A missing or unknown platform state gives an inactive button; only platform state "1" with a
    // listing state other than "1" gives an active one.
    if (paltformState == "0") return {"平台下线", false};
    if (paltformState == "1") return state == "1" ? UseButton{"暂不出租", false} : UseButton{"立即租用", true};
    return {"立即租用", false};
}

std::string placeName(const std::string& placemarkName, const std::string& address) {
    // Lengths count UTF-16 units, not bytes: a five-unit name keeps its last three units, while a
    // two-unit name gives way to the address.
    if (utf16::length(placemarkName) < 3) return address;
    return utf16::substring(placemarkName, 2);
}

}  // namespace localMap

namespace {

constexpr double kPanelHeight = 120;
constexpr double kZoom = 14;
constexpr const char* kNoLocation = "您还未开启定位功能";

std::shared_ptr<ui::Label> panelLine(double y, double width, double fontSize, const ui::Color& color) {
    // Inset 15 on each side and 30 high, so rows at y 0, 30, 60 and 90 fill the 120-point panel.
    auto label = std::make_shared<ui::Label>(ui::Rect{15, y, width - 30, 30});
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(color);
    return label;
}

}  // namespace

// The map's and the place search's reports, passed on to the screen while it lives.
class LocalMapParts : public ui::MapViewDelegate, public platform::PlaceSearchDelegate {
public:
    explicit LocalMapParts(std::weak_ptr<DetailLocalMapViewController> screen) : screen_(std::move(screen)) {}

    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                                 const std::shared_ptr<ui::Annotation>& annotation) override {
        auto s = screen_.lock();
        // Only point annotations get the car pin; any other annotation gets null.
        if (!s || !std::dynamic_pointer_cast<ui::PointAnnotation>(annotation)) return nullptr;
        return s->placePin(map);
    }
    void mapViewDidUpdateUserLocation(ui::MapView&, const platform::Location& location) override {
        if (auto s = screen_.lock()) s->userLocated(location.coordinate.latitude, location.coordinate.longitude);
    }
    void mapViewDidFailToLocateUserWithError(ui::MapView&, const platform::LocationError&) override {
        if (auto s = screen_.lock()) s->failedToLocate();
    }
    void onReGeocodeSearchDone(platform::PlaceSearch&, const platform::ReGeocodeRequest&,
                               const platform::ReGeocode& response) override {
        if (auto s = screen_.lock()) s->userAddress(response.addressComponent.streetNumber.street, response.formattedAddress);
    }

private:
    std::weak_ptr<DetailLocalMapViewController> screen_;
};

DetailLocalMapViewController::DetailLocalMapViewController(std::optional<CarDetailModel> car_) : car(std::move(car_)) {
    setTitle("交车地点");
    if (car) {
        // The coordinate texts are turned into numbers by mapPicker::number; with no car,
        // carCoordinate stays null until viewDidLoad.
        carCoordinate = std::make_shared<ui::PointAnnotation>(
            platform::Coordinate{mapPicker::number(car->latitude), mapPicker::number(car->longitude)});
    }
}

DetailLocalMapViewController::~DetailLocalMapViewController() = default;

std::string DetailLocalMapViewController::placeAddress() const {
    return isFromNeedRentPlan ? address.value_or("") : (car ? car->address.value_or("") : "");
}

void DetailLocalMapViewController::viewDidLoad() {
    // The title is set again because isFromNeedRentPlan is set after construction; a need plan
    // also replaces the pin's coordinate with its own latitude and longitude.
    setTitle(isFromNeedRentPlan ? "取车地点" : "交车地点");
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // The controller owns the forwarder that the map and the search get as delegate, while the
    // forwarder holds the controller only weakly.
    parts_ = std::make_shared<LocalMapParts>(
        weakOf(*this).lock());
    if (isFromNeedRentPlan) {
        carCoordinate = std::make_shared<ui::PointAnnotation>(
            platform::Coordinate{mapPicker::number(latitude), mapPicker::number(longitude)});
    }
    const ui::Rect b = view()->bounds();
    const double top = AbsNavigationBar::kHeight;

    mapView = std::make_shared<ui::MapView>(ui::Rect{0, top, b.width(), b.height() - top});
    mapView->setDelegate(parts_);
    mapView->setShowsUserLocation(true);
    mapView->setShowsScale(false);
    mapView->setShowsCompass(false);
    // Placed below the custom bar, so the bar stays drawn over the map.
    view()->insertSubviewBelow(mapView, *mCustomBar());
    search = std::make_shared<platform::PlaceSearch>();
    search->setDelegate(parts_);
    mapView->setZoomLevel(kZoom, true);
    // Sits 15 points above the 120-point panel: on an 812-point view its top is at y 633.
    locationButton = std::make_shared<ui::Button>(ui::Rect{15, b.height() - kPanelHeight - 15 - 44, 44, 44});
    locationButton->setImage(ui::imageNamed("map_location"));
    locationButton->addAction(ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](DetailLocalMapViewController& s, ui::Control&) { s.resetLocation(); }));
    view()->addSubview(locationButton);

    if (carCoordinate) {
        carCoordinate->titleText = placeAddress();
        mapView->addAnnotation(carCoordinate);
        mapView->setCenterCoordinate(carCoordinate->coordinate(), false);
    }

    auto panel = std::make_shared<ui::View>(ui::Rect{0, b.height() - kPanelHeight, b.width(), kPanelHeight});
    panel->setBackgroundColor(style::paper());
    const ui::Color grey = style::addressText();
    carAddressLabel = panelLine(0, b.width(), 16, ui::Color::black());
    carAddressLabel->setText((isFromNeedRentPlan ? "取车地点：" : "交车地点：") + placeAddress());
    carAddressDetailLabel = panelLine(30, b.width(), 13, grey);
    myCurrentAddr = panelLine(60, b.width(), 16, ui::Color::black());
    myCurrentAddr->setText("我的位置：");
    myCurrentAddrDetail = panelLine(90, b.width(), 13, grey);
    for (const auto& line : {carAddressLabel, carAddressDetailLabel, myCurrentAddr, myCurrentAddrDetail}) {
        panel->addSubview(line);
    }
    view()->addSubview(panel);

    // Geocodes the car's coordinates unless this is a need plan or there is no car; in those cases
    // it uses the need's own coordinate texts.
    const bool fromCar = !isFromNeedRentPlan && car;
    reverseGeocodeWithlongitude(fromCar ? car->longitude.value_or("") : longitude.value_or(""),
                                fromCar ? car->latitude.value_or("") : latitude.value_or(""));
}

std::shared_ptr<CusAnnotationView> DetailLocalMapViewController::placePin(ui::MapView& map) {
    auto pin = std::dynamic_pointer_cast<CusAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier(kMapPinReuseIdentifier));
    if (!pin) pin = std::make_shared<CusAnnotationView>(carCoordinate, kMapPinReuseIdentifier);
    pin->setCanShowCallout(false);
    pin->setDraggable(false);
    pin->setPortrait(ui::imageNamed("map_car_location"));
    pin->setFrame({pin->frame().origin, {38, 38}});
    // A need plan or a missing car leaves the pin disabled with no car details filled in.
    if (isFromNeedRentPlan || !car) {
        pin->setEnabled(false);
        return pin;
    }
    pin->setEnabled(true);
    pin->carHeader->setContentMode(ui::ContentMode::AspectFill);
    pin->carHeader->setImageWithURL(AbsViewControllerToolbox::imageURLWithPath(carImgStr).value_or(""),
                                    ui::imageNamed("default-carImage"));
    pin->addrLabel->setText(car->carName.value_or(""));
    pin->detailAddrLabel->setText(car->address.value_or(""));
    const auto use = localMap::useButton(car->paltformState, car->state);
    pin->useItBtn->setTitle(use.title);
    // A reused pin may still carry the old action, so it is removed first, and a new one is added
    // only when the button is active.
    pin->useItBtn->removeTarget(this, "useClicked");
    if (use.active) {
        pin->useItBtn->addTarget(this, "useClicked", ui::ControlEvent::TouchUpInside,
                                 bindWeak(*this, [](DetailLocalMapViewController& s, ui::Control&) { s.useClicked(); }));
    }
    return pin;
}

void DetailLocalMapViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Stops locating, drops annotations and overlays, clears the map's and the search's delegates,
    // and leaves mapView null.
    if (mapView) {
        mapView->setShowsUserLocation(false);
        mapView->removeAnnotations(mapView->annotations());
        mapView->removeOverlays();
        mapView->setDelegate({});
        mapView->removeFromSuperview();
        mapView.reset();
    }
    if (search) search->setDelegate({});
}

void DetailLocalMapViewController::useClicked() {
    // Keeps the screen alive and copies useCompletion before popping, as popping may release the
    // screen and the block stored in it.
    auto keep = weakOf(*this).lock();
    auto completion = useCompletion;
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(false);
    if (completion) completion();
}

void DetailLocalMapViewController::reverseGeocodeWithlongitude(const std::string& placeLongitude,
                                                             const std::string& andLatitude) {
    const std::string where = placeAddress();
    // With a missing coordinate the address is shown at once, but the geocode still runs and sets
    // the line again when it answers.
    if (placeLongitude.empty() || andLatitude.empty()) carAddressDetailLabel->setText(where);
    // Created once and reused by later calls.
    if (!geocoder_) geocoder_ = std::make_shared<platform::Geocoder>();
    const platform::Coordinate at{mapPicker::number(andLatitude), mapPicker::number(placeLongitude)};
    geocoder_->reverseGeocodeLocation(
        at, bindWeak(*this, [where](DetailLocalMapViewController& s, const std::vector<platform::Placemark>& marks,
                                    const platform::SearchError* error) {
            // An error or an empty result falls back to the place's address.
            if (error || marks.empty()) return s.carAddressDetailLabel->setText(where);
            s.carAddressDetailLabel->setText(localMap::placeName(marks.front().name, where));
        }));
}

void DetailLocalMapViewController::userLocated(double latitude_, double longitude_) {
    // Only the first location update starts a search; later updates are ignored.
    if (hasGetLocationInfo) return;
    hasGetLocationInfo = true;
    search->reGeocodeSearch({{latitude_, longitude_}, 10000, true});
}

void DetailLocalMapViewController::userAddress(const std::string& street, const std::string& formattedAddress) {
    // An answer without a formatted address leaves the panel's lines as they were.
    if (formattedAddress.empty()) return;
    myCurrentAddr->setText("我的位置：" + street);
    myCurrentAddrDetail->setText(formattedAddress);
}

void DetailLocalMapViewController::resetLocation() {
    // Without permission only a toast is shown and the map stays as it is.
    if (!mapPicker::locatingAllowed()) return ui::ToastCenter::defaultCenter().postToastWithMessage(kNoLocation);
    mapView->setZoomLevel(kZoom, false);
    // Passes the global model's current location along with the map.
    centreOnUserOrLastPosition(*mapView, globalModel->currentLocation);
}

void DetailLocalMapViewController::failedToLocate() {
    // When locating is allowed the failure gets a plain error toast; otherwise the panel's line
    // also says that locating is off.
    if (mapPicker::locatingAllowed()) return ui::ToastCenter::defaultCenter().postToastWithMessage("定位出错");
    myCurrentAddr->setText(std::string("我的位置：") + kNoLocation);
    ui::ToastCenter::defaultCenter().postToastWithMessage(kNoLocation);
}

}  // namespace mulan
