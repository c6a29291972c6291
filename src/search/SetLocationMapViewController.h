#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/outside/Maps.h"
#include "screen/AbsViewController.h"

namespace mulan {

using platform::SearchPlace;

class PositionSearchSQL;
class PositionTableViewController;
class MapPickerScreenParts;
namespace ui {
class ImageView;
class Label;
class MapView;
class SearchBar;
class TableView;
}  // namespace ui

// The map place picker. A fixed pin marks the map's centre; each move of the map makes the centre the candidate and
// lists the places around it; the user may pick a listed place, search by keyword or reuse a place of the history,
// and confirms with "完成". By `typeFlag`: 0 a renter's pick-up place, 1 an owner's hand-over place (saved on the
// server), 2 a delivery address inside the delivery area, 3 the delivery area shown. The block receives the place
// and its longitude and latitude texts: in mode 0 the place itself; in modes 1 and 2 a place carrying only the text
// handed back (the saved address, or "name(address)") as its name. The picker closes itself after reporting.
class SetLocationMapViewController : public AbsViewController {
public:
    using Completion =
        std::function<void(const SearchPlace& place, const std::string& longitude, const std::string& latitude)>;

    SetLocationMapViewController();
    ~SetLocationMapViewController() override;
    std::string className() const override { return "SetLocationMapViewController"; }

    // Inputs.
    int typeFlag = 0;
    std::optional<CarDetailModel> carDetailModel;
    std::optional<platform::Coordinate> centerPoint;
    std::optional<std::string> centerName;
    std::optional<OrderCarDoorLimitAreaModel> limitAreaModel;
    Completion locationCompletion;

    // State.
    std::optional<SearchPlace> selectedPoint;
    std::vector<SearchPlace> dataArray;
    std::vector<bool> chooseArray;
    bool isSelectedCell = false;
    bool isSearchType = false;

    // Views.
    std::shared_ptr<ui::MapView> mapView;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> centerPinImage;
    std::shared_ptr<ui::Button> locationButton;
    std::shared_ptr<ui::Label> areaLabel;
    std::shared_ptr<PositionTableViewController> positionController;
    std::shared_ptr<PositionSearchSQL> positionSearchSQL;
    std::shared_ptr<platform::PlaceSearch> search;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void onRightButtonPress() override { onRightButtonAction(); }

    void onRightButtonAction();
    // The locate button, and the appearance in modes 2 and 3.
    void locationBtnClick();
    // A row of the list chosen.
    void choosePlace(std::size_t row);
    // Sends a keyword search of the text in the city (the selected city's name when none is given).
    void searchKeywords(const std::string& keywords, const std::string& city);
    void searchAround(const platform::Coordinate& coordinate);
    // Whether a coordinate lies in the delivery area.
    bool isInsideArea(const platform::Coordinate& coordinate) const;

private:
    friend class MapPickerScreenParts;
    void buildMap();
    void buildSearchParts();
    void regionChanged();
    void placesFound(std::vector<SearchPlace> places);
    void failedToLocate();
    void historyChosen(const std::string& name, const std::string& address, const std::string& latitude,
                       const std::string& longitude, const std::string& city);
    void showHistory();
    void hideHistory();
    void save(const std::string& latitude, const std::string& longitude, const std::string& address,
              const std::string& city);
    void deliver(const SearchPlace& place, const std::string& longitude, const std::string& latitude);
    void cleanUp();
    void alertLocationServicesOff();

    std::shared_ptr<MapPickerScreenParts> parts_;
};

}  // namespace mulan
