/*
 * Declares the withdrawal record screen: a table cell for one withdrawal application, and a
 * controller that is both data source and delegate of its own table. recordListArray holds the
 * records of type TKitingModel, and dataArray holds month groups of the same type, the shape
 * walletrules::groupByMonth builds. The number of sections is read straight from dataArray, so
 * dataArray must be rebuilt before the table reloads.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/PaymentModels.h"
#include "payment/WalletRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Label;
}

namespace mulan {

class ApiAnswer;

// A withdrawal application: its state, time and amount.
class ShowCashCell : public ui::TableViewCell {
public:
    // Equal to the text className returns for this cell.
    static constexpr const char* kReuseIdentifier = "ShowCashCell";
    explicit ShowCashCell(const std::string& reuseIdentifier);
    std::string className() const override { return "ShowCashCell"; }

    std::shared_ptr<ui::Label> stateLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> moneyLabel;

    void configWithModel(const TKitingModel& record);
};

// The user's withdrawal applications by month, as the service sends them; a month's header folds its rows.
class ShowCashRecordViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    ShowCashRecordViewController() { setTitle("提现记录"); }
    std::string className() const override { return "ShowCashRecordViewController"; }

    std::vector<TKitingModel> recordListArray;
    // Each group is one section, and a section index is a position in this vector; each group's
    // expanded flag is the state a month header's tap flips.
    std::vector<walletrules::MonthGroup<TKitingModel>> dataArray;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void configureTableView();
    void getCashRecordList();
    void buttonAction(long section);
    void showNoDataView(bool show);

    // An empty dataArray gives a table with no sections.
    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(dataArray.size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Fixed sizes: every row is 62 points high and every month header 30, whatever the record
    // holds.
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 62; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 30; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
};

}  // namespace mulan
