#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/SearchModels.h"
#include "owner/RentPlanningViewController.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
class RefreshFooter;
}  // namespace ui

// "我的发布": the rent plans of one of the owner's cars, newest first, ten a page; a plan is deleted by a swipe.
// formType 1 (the home screen's entry) loads the owner's cars first: none sends him back, one is taken at once,
// several are offered in the car picker and in the car bar; "发布计划" opens the editor once the server allows a
// new plan. formType 2 (the editor of a car's settings) lists the plans of `carId`.
class MyRentPlanningViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public RentPlanningViewControllerDelegate {
public:
    static constexpr double kCarBarHeight = 50, kButtonHeight = 44;

    MyRentPlanningViewController() { setTitle("我的发布"); }
    std::string className() const override { return "MyRentPlanningViewController"; }

    // Set by the opener.
    std::string carId;
    int formType = 0;

    std::vector<RentPlanningModel> myDataSource;
    std::vector<CarModel> carPickerDataSource;
    int currentPage = 1;
    int pageFlag = 0;
    long selectDeleteTag = -1;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<ui::View> carBar;
    std::shared_ptr<ui::Button> selectRentCarBtn;
    std::shared_ptr<ui::Button> publishButton;

    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void getRentPlanningListMethod();
    void selectRentCatAction();
    void addMyCarPickerView();
    void newRentPlanningAction();

    void rentPlanningVCChangeCarDetail(const nlohmann::json&) override {}
    void saveRentPlanningSuccess() override { headerRereshing(); }

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(myDataSource.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 10; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    void tableViewCommitDeleteForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void carsLoaded(const ApiAnswer& answer);
    void carChosen(const CarModel& car);
    void pageLoaded(const std::string& forCar, const ApiAnswer& answer);
    void deletePlan(long row);
    void showNoDataView(bool show);
    void leave();
};

}  // namespace mulan
