#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"
#include "search/CarPickerRules.h"

namespace mulan {

class ApiAnswer;
class CarSelectionStrip;
class CarTypeViewController;

// The opener of the multiple-choice mode, told about the selection.
class CarBrandViewControllerDelegate {
public:
    virtual ~CarBrandViewControllerDelegate() = default;
    virtual void selectedCarBrandDone(const std::vector<std::string>& names, const std::vector<std::string>& ids,
                                      const std::vector<std::string>& parentIds) = 0;
    // No brand restriction is wanted; always sent before an empty selection is reported.
    virtual void nolimitSelected() = 0;
};

// The brands of the service under an alphabetical index, filtered by a search text; a tapped brand is reported or
// opens its models. Single choice (the precise search), multiple choice of up to three brands or models (the car-need
// form), or a model only (the add-car step).
class CarBrandViewController : public AbsViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SearchBarDelegate {
public:
    static constexpr const char* kReuseIdentifier = "brandCell";

    CarBrandViewController();
    std::string className() const override { return "CarBrandViewController"; }

    // The brand tapped, or nothing for "不限品牌". Set only by the precise search.
    std::function<void(const std::optional<CarBrandModel>&)> brandCompletion;
    std::shared_ptr<CarTypeViewController> typeViewController;
    bool isFromNeedRentCarPlan = false;
    CarPickerRules::Selection selection;
    std::weak_ptr<CarBrandViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void onNoLimitAction();
    void onRightButtonPress() override;
    void onBrandCarTypeClick(std::size_t index);

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    long tableViewSectionForSectionIndexTitle(ui::TableView&, const std::string& title, long index) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    std::vector<CarBrandModel> carArray;
    std::vector<CarBrandModel> tempData;
    CarPickerRules::Grouping grouping;  // sortedCarBrandListArray, sectionIndexTitleArray
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarSelectionStrip> selectedView;
    std::shared_ptr<ui::View> noLimitView;

private:
    void getCarBrandData();
    void didLoadBrands(const ApiAnswer& answer);
    // Redraws the strip and reports the selection (an empty one after "no limit").
    void loadSelectedView();
};

}  // namespace mulan
