#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/BookingModels.h"
#include "booking/MyNeedRentCarTableViewCell.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
class OptimizeInfoTipsView;
namespace ui {
class Button;
class RefreshFooter;
}  // namespace ui

// "我的发布": the car needs the renter has published, ten a page, each with the cars owners recommended (a new one
// marked "NEW" until opened). Opened from the home screen or a push message with fromType 1 (then it has the
// "发布计划" button), from the list of all needs with 2, after a publication with 0 and the prompt flags: with
// isPrompt it asks the renter to complete the profile, and may start the credit-score authorisation itself.
class MyNeedRentCarViewController : public AbsViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public MyNeedRentCarTableViewCellDelegate {
public:
    static constexpr const char* kEmptyText = "您还没发布过需求哦!";

    MyNeedRentCarViewController() { setTitle("我的发布"); }
    std::string className() const override { return "MyNeedRentCarViewController"; }

    // 1: opened from the home screen or a push message; 2: from the list of all car needs; 0: after publishing.
    int fromType = 0;
    bool isPrompt = false;
    bool isHaveHeadPic = false;
    bool isZmxyUser = false;
    bool isOccupationUser = false;
    bool isShowSDK = false;

    std::vector<NeedRentCarModel> myDataSource;
    int _currentPage = 1;
    int _total = 0;
    std::shared_ptr<ui::TableView> myTableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    std::shared_ptr<ui::Button> publishButton;
    std::shared_ptr<OptimizeInfoTipsView> tipsView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void headerRereshing();
    void footerRereshing();
    void getNeedRentCarListMethod();
    void newNeedRentCarPlanAction();
    // The profile prompt of the flags.
    void showPrompt();
    void promptChosen(const std::string& title);
    void launchSDK();
    void result(const std::map<std::string, std::string>& dictionary);

    void myNeedRentCarDeleteSuccess(long row) override;
    void recommendCarDidSelect(long row, long catTag) override;
    void byCarLocationBtnClick(long row) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void didLoadPage(const ApiAnswer& answer);
    void showNoDataView(bool show);
    void published(const nlohmann::json& data);
};

}  // namespace mulan
