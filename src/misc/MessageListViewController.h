#pragma once

#include <memory>
#include <string>

#include "misc/MessageListRules.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class RefreshFooter;
}

// The user's push messages on a time line, grouped by year with the newest first, ten a page, with pull-down
// refresh and pull-up for more. A message with a car id opens that car's detail.
class MessageListViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    MessageListViewController();
    std::string className() const override { return "MessageListViewController"; }

    void viewDidLoad() override;
    // Page 1 again; also the pull-down's action and what "RefreshMessageList" runs.
    void headerRereshing();
    // The next page, or "已加载完毕" when the last answer held less than a page.
    void footerRereshing();
    void showNoDataView(bool show);

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    MessageListRules messages;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

private:
    void refreshMessageList(const MessageListRules::Request& request);
    void didLoadPage(const MessageListRules::Request& request, const ApiAnswer& answer);
    const nlohmann::json& messageAt(const ui::IndexPath& path) const;
    void stretchLine();
};

}  // namespace mulan
