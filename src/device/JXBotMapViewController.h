#pragma once

#include <memory>
#include <string>

#include "Services/Models/DeviceModels.h"
#include "Services/Models/Mapping.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXBotMapParts;

// Where a car's in-car device last reported the car: a pin on the map, the street address of that point and the
// distance from the user; refresh asks again. The opener sets the car.
class JXBotMapViewController : public AbsViewController {
public:
    static constexpr double kZoom = 17.2;

    JXBotMapViewController();
    ~JXBotMapViewController() override;
    std::string className() const override { return "JXBotMapViewController"; }

    mapping::Text carId;
    std::string latitude, longitude;  // the user's position sent
    std::optional<DevicePosition> obd;  // the last reported position
    platform::Coordinate OBDPoint;    // longitude 0: no position known
    std::shared_ptr<ui::MapView> mapView;
    std::shared_ptr<platform::PlaceSearch> search;
    std::shared_ptr<ui::PointAnnotation> devicePin;
    std::shared_ptr<ui::Label> jxBotAddressLabel;
    std::shared_ptr<ui::Label> distanceLabel;
    std::shared_ptr<ui::View> bottomeView;   // the position panel
    std::shared_ptr<ui::View> bottomeView1;  // the no-position panel

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void onLeftButtonPress() override;
    void onRightButtonPress() override { refreshMap(); }

    void resetLocation();
    void refreshCoordinate();
    void refreshMap();
    void clearMapView();
    void tipsToSkipSetting();

    // Reports of the map and the place search (through the parts object).
    void reGeocodeDone(const std::string& formattedAddress);
    void reGeocodeEmpty();
    std::shared_ptr<ui::AnnotationView> pinView(ui::MapView& map, const std::shared_ptr<ui::Annotation>& annotation);

private:
    void addAnnotations();
    void initBottomView(const std::string& address);
    void initBottomView1();
    void removePanels();
    std::shared_ptr<JXBotMapParts> parts_;
};

}  // namespace mulan
