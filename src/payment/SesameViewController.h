#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "controls/JXActiveView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The deposit reduction: the credit-score authorisation and the employment certification as two rows, the rules
// page, and the authorisation itself (the server's parameters, the credit service's own pages, the server's
// reading of its answer). An opener may set authorizationAction, run once after an authorisation that reduced the
// deposit, when the result screen has been pushed.
class SesameViewController : public AbsViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public JXActiveViewDelegate {
public:
    SesameViewController() { setTitle("押金减免"); }
    std::string className() const override { return "SesameViewController"; }

    std::function<void()> authorizationAction;

    std::string params;
    bool isShowSDK = false;
    std::shared_ptr<JXActiveView> activeView;
    std::shared_ptr<ui::TableView> currentTableView;
    std::shared_ptr<ui::Label> footerLabel;
    std::shared_ptr<ui::Button> rulesButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 2; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::View> headerViewForActiveView(JXActiveView& sheet) override;
    void activeViewDidClickCancelButton(JXActiveView& sheet) override;

    // The credit service's answer.
    void result(const std::map<std::string, std::string>& dictionary);

private:
    void startCreditAuthorization();
    void closeActiveView();
    void showRules();
};

// The rules page of the deposit reduction, opened from both credit screens.
std::shared_ptr<AbsViewController> depositRulesPage();

}  // namespace mulan
