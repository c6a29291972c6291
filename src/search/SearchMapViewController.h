#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Network/RequestSlot.h"
#include "platform/outside/Maps.h"
#include "screen/AbsViewController.h"
#include "search/SceneMapRules.h"

namespace mulan {

class ApiAnswer;
class SearchMapParts;
namespace ui {
class Button;
class MapView;
class SearchBar;
class TableView;
}  // namespace ui

// The cars of one home scene as pins on a map, loaded again for every region the user looks at. A search bar finds
// places; a list of them rises from the bottom, and a chosen place moves the map there. A car pin's callout opens
// the car. An opener sets the inputs and pushes it; going back flips the stack over.
class SearchMapViewController : public AbsViewController {
public:
    static constexpr double kZoomLevel = 13;
    static constexpr double kPanelHeight = 200;
    static constexpr double kButtonSize = 44;
    static constexpr double kButtonMargin = 15;
    static constexpr const char* kPlaceCell = "identifier";

    SearchMapViewController();
    ~SearchMapViewController() override;
    std::string className() const override { return "SearchMapViewController"; }

    // Inputs.
    std::optional<std::string> titleStr;
    std::optional<std::string> sceneId;
    std::shared_ptr<CustomSearchModel> searchModel;  // optional: its position, when it has one

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void onLeftButtonPress() override;

    void getCarList();
    void resetLocation();
    void toCarDetailView(int index);
    // A row of the place list chosen.
    void choosePlace(std::size_t row);
    // The search key: the pins and the list go, and the keyword search is sent.
    void searchPlaces(const std::string& keywords);

    std::vector<CarModel> carList;
    sceneMap::Region region;  // of the last car request
    std::vector<platform::SearchPlace> dataArray;
    std::optional<platform::SearchPlace> selectedPoint;

    std::shared_ptr<ui::MapView> mapView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::Button> locationButton;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<platform::PlaceSearch> search;

private:
    friend class SearchMapParts;
    void buildMap();
    void didLoadCars(const ApiAnswer& answer);
    void addAnnotations();
    void removePins();
    void placesFound(const std::vector<platform::SearchPlace>& places);
    // The place list shown (risen) or put away, with the position button and the map's height following.
    void showPanel(bool shown);
    void failedToLocate();

    std::shared_ptr<SearchMapParts> parts_;
    RequestSlot carRequests_;
};

}  // namespace mulan
