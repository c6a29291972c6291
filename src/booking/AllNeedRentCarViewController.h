#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "booking/AllNeedRentCarTableViewCell.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
class RefreshFooter;
}  // namespace ui

// "租车需求": the car needs renters have published in the selected city, ten a page, as owners see them. An owner
// recommends one of his cars for a need through the car picker; the row then counts the recommendation. A renter
// reaches his own needs ("我的发布") and the publishing form (the floating button). Opened with nothing set.
class AllNeedRentCarViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public AllNeedRentCarTableViewCellDelegate {
public:
    AllNeedRentCarViewController() { setTitle("租车需求"); }
    std::string className() const override { return "AllNeedRentCarViewController"; }

    void viewDidLoad() override;

    std::vector<NeedRentCarModel> myDataSource;
    int currentPage = 1;
    int total = 0;
    long willRecommendRow = 0;
    std::vector<CarModel> carPickerDataSource;
    std::string recommendCarID;
    std::shared_ptr<ui::TableView> myTableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<ui::Button> publishButton;

    void getNeedRentCarPlanningList();
    void headerRereshing();
    void footerRereshing();
    // "我的发布".
    void onRightButtonPress() override;
    // The floating publish button.
    void newNeedRentCarPlanAction();

    void allNeedRentCarLstRecommendCarAction(long row) override;
    void byCarLocationBtnClick(long row) override;
    void goRenterInfoPageCtrClick(const std::string& userId) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void didLoadPage(const ApiAnswer& answer);
    void didLoadCars(const ApiAnswer& answer);
    void showCarPicker();
    void recommend(const CarModel& car);
};

}  // namespace mulan
