#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Button.h"
#include "screen/AbsViewController.h"

namespace mulan {

class NearbyEntryParts;
class RentTimePair;
namespace ui {
class ImageView;
class Label;
class MapView;
}  // namespace ui

// The position button of the nearby entry: "取车位置：" in grey, then the chosen place.
class LocationButton : public ui::Button {
public:
    explicit LocationButton(const ui::Rect& frame);
    std::string className() const override { return "LocationButton"; }
    // Shows "取车位置：" followed by the text (in place of the button's own title, in every state).
    void setTitle(const std::string& title);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> placeLabel;
    std::shared_ptr<ui::ImageView> icon;
};

// The first screen of the cars nearby: a map under a fixed centre pin, where the renter chooses the pick-up place
// (by moving the map, by keyword or back at the own position) and the pick-up and return times; "确定" opens the
// cars near that place.
class NearbyViewController : public AbsViewController {
public:
    static constexpr double kZoomLevel = 17.2;

    NearbyViewController();
    ~NearbyViewController() override;
    std::string className() const override { return "NearbyViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void clickTheNearbyLocationButton();
    void clickTheShowsUserLocationButton();
    void searchNearByButtonAction();
    // Starts a reverse geocoding of the point.
    void searchPlaceByLocation(const platform::Coordinate& coordinate);
    void tipsToSkipSetting();
    void clearMap();

    std::shared_ptr<CustomSearchModel> searchModel;
    platform::Coordinate locaCoordinate2D;  // the first fix; 0, 0 until then
    std::string curentCityName;
    bool firstLocate = false;
    bool hasSearchPosition = false;

    std::shared_ptr<ui::MapView> locateMapView;
    std::shared_ptr<platform::PlaceSearch> searchAPI;
    std::shared_ptr<LocationButton> locationButton;
    std::shared_ptr<ui::Button> searchNearByButton;
    std::shared_ptr<ui::Button> showsUserLocationButton;
    std::shared_ptr<ui::ImageView> centerPin;
    std::shared_ptr<RentTimePair> timePair;

private:
    friend class NearbyEntryParts;
    void toSetupData();
    void addMapView();
    void addLocationViews();
    void addTakeCarAndBackCarTimeView();
    void located(const platform::Coordinate& fix);
    void failedToLocate();
    void regionChanged();
    void reGeocoded(const platform::ReGeocode& answer);
    void searchedPosition(const std::string& name, const std::string& city, const platform::Coordinate& at);

    std::shared_ptr<NearbyEntryParts> parts_;
};

}  // namespace mulan
