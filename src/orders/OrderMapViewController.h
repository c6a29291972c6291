#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/DeviceModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "platform/outside/Location.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/MapView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

// The order's map: the hand-over place (the order's car position, with its address in the panel below), the
// position the car's in-car device last reported and the user's own; "导航到取车位置" hands driving directions to the
// phone's maps or an installed navigation app. The opener sets the car and the order (at least its car's latitude,
// longitude and address) before pushing it.
class OrderMapViewController : public AbsViewController,
                               public ui::MapViewDelegate,
                               public ui::ActionSheetDelegate {
public:
    static constexpr double kZoom = 17.2;

    OrderMapViewController() { setTitle("交车地点"); }
    ~OrderMapViewController() override;
    std::string className() const override { return "OrderMapViewController"; }

    mapping::Text carId;
    std::optional<OrderDetailModel> detailModel;

    // State.
    std::shared_ptr<ui::MapView> mapView;
    std::string latitude, longitude;  // the user's position sent with the device request
    std::optional<DevicePosition> obd;  // the last reported position
    platform::Coordinate OBDPoint;    // (0, 0) until a device position arrives
    double addressHeight = 0;
    bool appleMap = true, baiduMap = false, gaodeMap = false, googleMap = false;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> addressLabel;
    std::shared_ptr<ui::Button> locationButton;
    std::shared_ptr<ui::Button> naviButton;
    std::shared_ptr<ui::ActionSheet> naviSheet;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void onLeftButtonPress() override;
    void onRightButtonPress() override { refreshMap(); }

    void resetLocation();
    void refreshCoordinate();
    void refreshMap();
    void onNaviButtonClick();
    void clearMapView();

    std::shared_ptr<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& map,
                                                                 const std::shared_ptr<ui::Annotation>& annotation) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

private:
    void drawPins();
    void openAppleMaps();
    // The origin handed to the outside apps: the map's fix, else the last located position, else the city's.
    platform::Coordinate navigationOrigin() const;
    std::string handOverAddress() const;
};

}  // namespace mulan
