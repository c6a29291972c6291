#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/CommentModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class RefreshFooter;
class Button;
}  // namespace ui

// Every comment of a car, twenty a page, each with its whole text, over a price bar with its own rent button.
// The opener sets the car, the two lists of dates not for rent, the chosen pick-up time and the monthly view.
class MoreCommentViewController : public AbsViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr unsigned kPageSize = 20;

    MoreCommentViewController() { setTitle("查看更多评价"); }
    std::string className() const override { return "MoreCommentViewController"; }

    CarDetailModel carDetailModel;
    std::vector<double> allDayNotRentDates, partTimeNotRentDates;
    std::optional<std::string> preBackCarTime;
    bool isLongRent = false;

    void viewDidLoad() override;
    void headerRereshing();
    void footerRereshing();
    void rentNowBtnClicked();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::vector<CarCommentModel> commentValueArray;
    unsigned currentPage = 1;  // the next page to ask for
    unsigned total = 0;
    std::shared_ptr<ui::TableView> commentTableView;
    std::shared_ptr<ui::Button> rentNow;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

private:
    void getCommentWithIsHeaderRefresh(bool headerRefresh);
    void didLoadComments(bool headerRefresh, const ApiAnswer& answer);
    void configureRentNow();
};

}  // namespace mulan
