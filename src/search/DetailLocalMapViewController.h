#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

class LocalMapParts;
class CusAnnotationView;
namespace platform {
class Geocoder;
class PlaceSearch;
}  // namespace platform
namespace ui {
class Label;
class MapView;
class PointAnnotation;
}  // namespace ui

// The rules of the one-place map, apart from its views.
namespace localMap {
// The callout's use button by the car's platform and listing states: its title and whether it leads anywhere.
struct UseButton {
    std::string title;
    bool active = false;
};
UseButton useButton(const std::optional<std::string>& paltformState, const std::optional<std::string>& state);
// The place's name line from the geocoder's first place mark: the name without its first two characters (the
// country), or the place's address when the name has fewer than three characters.
std::string placeName(const std::string& placemarkName, const std::string& address);
}  // namespace localMap

// One place on a map with the user's own position, named in a panel at the bottom: a car's hand-over place (its pin's
// callout shows the car and a use button that leaves the map into renting it), or the pick-up place of a car need.
class DetailLocalMapViewController : public AbsViewController {
public:
    explicit DetailLocalMapViewController(std::optional<CarDetailModel> car_ = std::nullopt);
    ~DetailLocalMapViewController() override;
    std::string className() const override { return "DetailLocalMapViewController"; }

    // Inputs: a car, its list picture and the block run after the use button; or a car need's place.
    std::optional<CarDetailModel> car;
    std::optional<std::string> carImgStr;
    std::function<void()> useCompletion;
    bool isFromNeedRentPlan = false;
    std::optional<std::string> address;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;

    // State and views.
    std::shared_ptr<ui::PointAnnotation> carCoordinate;
    bool hasGetLocationInfo = false;
    std::shared_ptr<ui::MapView> mapView;
    std::shared_ptr<ui::Button> locationButton;
    std::shared_ptr<ui::Label> carAddressLabel;
    std::shared_ptr<ui::Label> carAddressDetailLabel;
    std::shared_ptr<ui::Label> myCurrentAddr;
    std::shared_ptr<ui::Label> myCurrentAddrDetail;
    std::shared_ptr<platform::PlaceSearch> search;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void useClicked();
    void resetLocation();
    // Names the place at the coordinate texts in the panel's second line.
    void reverseGeocodeWithlongitude(const std::string& placeLongitude, const std::string& andLatitude);

private:
    friend class LocalMapParts;
    std::string placeAddress() const;
    std::shared_ptr<CusAnnotationView> placePin(ui::MapView& map);
    void userLocated(double latitude_, double longitude_);
    void userAddress(const std::string& street, const std::string& formattedAddress);
    void failedToLocate();

    std::shared_ptr<LocalMapParts> parts_;
    std::shared_ptr<platform::Geocoder> geocoder_;
};

}  // namespace mulan
