#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "controls/ButtonTabView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CommonNoDataView;
class JXRefreshHeader;

// One fault code a device reported ("data"."faults").
struct ErrorCodeCheckModel : mapping::Record<ErrorCodeCheckModel> {
    mapping::Text faultCode;
    mapping::Text define;
    mapping::Text genTime;
    MULAN_FIELDS(ErrorCodeCheckModel);
};

// The kept state of a row: its laid-out height and whether its description is shown whole.
struct ErrorCodeRowState {
    double height = 120;
    bool isOpen = false;
};

// A fault code row: the code, its time and its description on a white card.
class ErrorCodeCell : public ui::TableViewCell {
public:
    ErrorCodeCell(const std::string& reuseIdentifier);
    std::string className() const override { return "ErrorCodeCell"; }

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> errorCode;
    std::shared_ptr<ui::Label> time;
    std::shared_ptr<ui::Label> errorDes;

    // Lays the record out, collapsed to three lines (at most 60 points) unless open; the row's height.
    double show(const ErrorCodeCheckModel& record, bool open);
};

namespace faultcodes {
// The description's height: its full height, or at most 60 points while collapsed.
double descriptionHeight(double fullHeight, bool open);
// A row opens on a tap only on the current page and when it is at least 60 points high.
bool opensOnTap(bool currentPage, double rowHeight);
}  // namespace faultcodes

// The fault codes of a car's in-car device on two pages, the current faults (one page of four) and their history
// (pages of four with pull-to-refresh and load-more), switched by the tab bar or by swiping. The opener sets the
// car.
class ErrorCodeCheckViewController : public AbsViewController,
                                     public TabViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr int kPageSize = 4;

    ErrorCodeCheckViewController() { setTitle("错误码检测"); }
    std::string className() const override { return "ErrorCodeCheckViewController"; }

    mapping::Text carId;
    std::vector<ErrorCodeCheckModel> arrOfCurrentTableData;
    std::vector<ErrorCodeCheckModel> arrOfHistoryTableData;
    std::vector<ErrorCodeRowState> arrCurrentCellHeight;
    std::vector<ErrorCodeRowState> arrHistoryCellHeight;
    int historyPageCount = 1;

    std::shared_ptr<ButtonTabView> tabView;
    std::shared_ptr<ui::ScrollView> containScrollView;
    std::shared_ptr<ui::TableView> currentTableView;
    std::shared_ptr<ui::TableView> historyTableView;
    std::shared_ptr<JXRefreshHeader> historyHeader;
    std::shared_ptr<ui::RefreshFooter> historyFooter;

    void viewDidLoad() override;
    void getCurrentFaultCodeData();
    void tableviewHistoryHeaderReresh();
    void tableViewHistoryFooterRefresh();
    void noHistorySearchTipsWithView(ui::TableView& table, bool show, const std::string& failure = "",
                                     bool history = false);

    void tabClicked(unsigned long index) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 0.1; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::shared_ptr<ui::TableView> makeTable(double x);
    void requestFaults(bool history, int page);
    std::vector<ErrorCodeRowState>& statesOf(const ui::TableView& table);
    std::vector<ErrorCodeCheckModel>& recordsOf(const ui::TableView& table);
};

}  // namespace mulan
