#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarManageNoRentCell;

// Delivery of a car to the renter's door: the owner switches it on or off; while on, the screen shows the fee per
// order and opens the read-only map of the delivery area, both set by the service. The opener sets the car and a
// block told "1" or "0" once the server has accepted a change.
class SendCarViewController : public AbsViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    SendCarViewController() { setTitle("送车上门"); }
    std::string className() const override { return "SendCarViewController"; }

    // The car record shared with car management: a save changes it in place.
    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
    std::function<void(const std::string& isCarDoor)> carDoorblock;

    bool isRentOn = false;
    // The switch as the server last accepted it.
    bool savedRentOn = false;
    std::optional<std::string> carDoorMoney;
    std::optional<OrderCarDoorLimitAreaModel> limitAreaModel;
    std::string moneyStr;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<CarManageNoRentCell> switchCell;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The switch's change: saves it; a refused or unanswered save puts the switch back.
    void changeRentSwitch(bool on);
    // Loads the fee and the area.
    void getCarDoorMoneyLimitArea();
    void openRangeMap();

    long numberOfSectionsInTableView(ui::TableView&) override { return isRentOn ? 3 : 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0; }
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::Label> noteLabel(double width) const;
};

}  // namespace mulan
