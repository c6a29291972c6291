#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/PeccancyListModel.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXPeccancyNoDataView;

// A car's or an order's traffic violations: one card per violation from a single request, or a message when there
// is none. The opener sets the bar title and either the order (an order's list) or the car's plate. An order's
// list (`carOrderFlag`) shows a notice on the renter's duty over its cards until the first drag.
class PeccancyListViewController : public AbsViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 184;
    static constexpr double kNoticeHeight = 90;

    PeccancyListViewController() = default;
    std::string className() const override { return "PeccancyListViewController"; }
    void viewDidLoad() override;

    std::optional<std::string> titleName;
    std::optional<std::string> plateNum;
    std::optional<std::string> orderId;
    bool carOrderFlag = false;
    bool isCarOrder() const { return carOrderFlag; }

    std::vector<PeccancyListModel> dataArray;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXPeccancyNoDataView> peccancyNoDataView;
    std::shared_ptr<ui::View> promptView;

    void configureTableView();
    void getList();
    // Shows (or removes) the empty view with the list kind's message; `failed` shows the neutral one.
    void showNoDataView(bool show, bool failed = false);
    void setupPromptMessage();

    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(dataArray.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
