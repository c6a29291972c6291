#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/PaymentModels.h"
#include "payment/WalletRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;
class MenuView;

// The wallet's bills by month, newest month first as the service sends them, with a menu in the title to show
// all, only income or only expense. A month's header folds its rows; "本月" marks the current month.
class SettingPaymentDetailsViewController : public AbsViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
public:
    SettingPaymentDetailsViewController() { setTitle("收支明细"); }
    std::string className() const override { return "SettingPaymentDetailsViewController"; }

    std::vector<std::string> menuArray = walletrules::kBillFilters;
    std::vector<BillRecordModel> displayArray;
    std::vector<walletrules::BillGroup> dataArray;
    long shownFilter = 0;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> titleArrow;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> menuLayer;
    std::shared_ptr<MenuView> menuView;

    void viewDidLoad() override;

    void changeCity();
    void onHideCityView();
    void chooseFilter(long index);
    void tabClicked(long index);
    void getOrderData(long index);
    void buttonAction(long section);
    void showNoDataView(bool show);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(dataArray.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 62; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 30; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;

private:
    void showBills(long filter, const ApiAnswer& answer);
};

}  // namespace mulan
