#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "owner/RentPauseControl.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarManageNoRentCell;

// The owner's "租期设置" of one car from the car list: the pause switch and, while the car is rentable, its
// not-rentable days and its pick-up and return hours. The opener fills a fresh car record from the listed car.
class OwnerRentConditionController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    OwnerRentConditionController() { setTitle("租期设置"); }
    std::string className() const override { return "OwnerRentConditionController"; }
    void viewDidLoad() override;

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::shared_ptr<RentPauseControl> pauseControl;
    std::shared_ptr<CarManageNoRentCell> switchCell;
    std::shared_ptr<ui::TableView> tableViewOfCondition;

    bool isRentOn() const { return pauseControl && pauseControl->isRentOn(); }

    long numberOfSectionsInTableView(ui::TableView&) override { return pauseControl->sectionCount(); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override { return section == 0 ? 20 : 10; }
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
