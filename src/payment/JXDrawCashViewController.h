#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/PaymentModels.h"
#include "payment/WithdrawRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The withdrawal accounts: the user's accounts under "最近使用", each leading to its amount screen and deleted by
// a swipe after a question; the rows that bind a bank card or (where allowed) a payment account; the records
// behind "提现记录". The opener hands over the accounts it fetched.
class JXDrawCashViewController : public AbsViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    JXDrawCashViewController() { setTitle("提现"); }
    std::string className() const override { return "JXDrawCashViewController"; }

    // Set by the opener.
    std::vector<PresentHistoryAccountModel> drawCashCardArray;
    mapping::Text isDisplayAlipay;

    std::vector<withdrawrules::AddRow> dataList;
    std::shared_ptr<ui::TableView> drawCashCardTableView;

    void viewDidLoad() override;
    // Asks before deleting the account at `row`.
    void deleteAccountAt(long row);
    // A newly bound account: on top of the list.
    void accountBound(const PresentHistoryAccountModel& account);

    long numberOfSectionsInTableView(ui::TableView&) override { return drawCashCardArray.empty() ? 1 : 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        return showsAccounts(indexPath.section) ? 60 : 44;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override {
        return showsAccounts(section) ? 21 : 0;
    }
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override {
        return showsAccounts(section) ? 31 : 0;
    }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        return showsAccounts(indexPath.section);
    }
    void tableViewCommitDeleteForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        deleteAccountAt(indexPath.row);
    }

private:
    bool showsAccounts(long section) const { return section == 0 && !drawCashCardArray.empty(); }
};

}  // namespace mulan
