#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "owner/OwnerCarRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXRefreshHeader;
namespace ui {
class RefreshFooter;
}

// The owner's cars, page after page: a row continues an unfinished listing in the add-car wizard or opens the
// car's management; the row buttons lead to the base information, rent periods and the in-car device; the bar's
// menu adds a car or opens the cost calculator. "RefreshCarInfo" reloads from the first page.
class OwnerViewController : public AbsViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "carlistcell";
    static constexpr const char* kCoachMarkKey = "pushGuide_calculator";

    OwnerViewController() { setTitle("车辆管理"); }
    std::string className() const override { return "OwnerViewController"; }

    std::vector<CarManageModel> carListArray;
    ownercars::CarListPaging paging;  // currentPage and total
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<ui::ImageView> bgImageView;  // the empty-list view
    std::shared_ptr<ui::Button> emptyAddButton;

    void viewDidLoad() override;
    void onRightButtonPress() override { showMenuFromNavigationBarItem(); }

    void pullDownAction();
    void loadMoreAction();
    void showMenuFromNavigationBarItem();

    // Row buttons, by the row number in their tag.
    void baseDataAction(long row);
    void notRentDateAction(long row);
    void bindJXBotAction(long row);
    void qtaAction(long row);
    void addCarAction();
    void calculatorAction();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        return static_cast<long>(carListArray.size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void buildEmptyView();
    void loadPage();
    const CarManageModel* carAt(long row) const;
};

}  // namespace mulan
