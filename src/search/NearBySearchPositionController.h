#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CommonNoDataView;
class NearBySearchParts;
class PositionSearchSQL;
class PositionTableViewController;
namespace platform {
class PlaceSearch;
}  // namespace platform
namespace ui {
class TextField;
}  // namespace ui

// The keyword position search: the user types a keyword and picks a place found in the located city, or a place of
// the history of earlier searches; the place goes back through `finishSearchPosition` and the screen closes.
class NearBySearchPositionController : public AbsViewController {
public:
    // The place's name, its city text, and its coordinate (latitude and longitude read at single precision).
    using FinishSearchPosition =
        std::function<void(const std::string& name, const std::string& city, const platform::Coordinate& coordinate)>;

    NearBySearchPositionController();
    ~NearBySearchPositionController() override;
    std::string className() const override { return "NearBySearchPositionController"; }

    FinishSearchPosition finishSearchPosition;

    std::shared_ptr<ui::TextField> positionTextField;
    std::shared_ptr<PositionTableViewController> positionController;
    std::shared_ptr<PositionSearchSQL> positionSearchSQL;
    std::shared_ptr<CommonNoDataView> noDataView;
    std::shared_ptr<platform::PlaceSearch> search;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    friend class NearBySearchParts;
    void editingEnded();
    void placesFound(const std::vector<platform::SearchPlace>& places);
    void chosen(const std::string& name, const std::string& city, const std::string& latitude,
                const std::string& longitude);

    std::shared_ptr<NearBySearchParts> parts_;
    bool focused_ = false;
};

}  // namespace mulan
