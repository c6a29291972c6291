#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"
#include "search/CarPickerRules.h"

namespace mulan {

class ApiAnswer;
class CarSelectionStrip;

// The models of one brand: pick one, or the whole brand ("不限车型"), or, in multiple-choice mode, add models and
// whole brands to a selection of at most three. Made once by its brand picker and pushed for each brand tapped.
class CarTypeViewController : public AbsViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "brandCell";

    CarTypeViewController();
    std::string className() const override { return "CarTypeViewController"; }

    std::optional<CarBrandModel> brand;
    // The model chosen, or nothing for "不限车型"; the opener returns to its own screen in it.
    std::function<void(const std::optional<CarTypeModel>&)> typeCompletion;
    bool isFromNeedRentCarPlan = false;
    CarPickerRules::Selection selection;  // selectedArr, selectedID, selectedParentID

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void onNoLimitAction();
    void onBrandCarTypeClick(std::size_t index);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<CarTypeModel> listArray;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarSelectionStrip> selectedView;
    std::shared_ptr<ui::View> noLimitView;

private:
    void getCarCategoryMethod();
    void didLoadModels(const ApiAnswer& answer);
    void chose(const std::optional<CarTypeModel>& model);
    void refused(const std::optional<std::string>& reason);
};

}  // namespace mulan
