#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "controls/RateStarView.h"
#include "orders/CommentCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;

// The earlier comment form's table: the order's head row with three star rows, three growing text rows whose
// titles follow the user's role, and the submit row. Nothing is sent: the form in use is NewCommentViewController.
class CommentTableViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public RateViewDelegate,
                                   public CommentCellDelegate {
public:
    std::string className() const override { return "CommentTableViewController"; }
    void viewDidLoad() override;

    std::optional<std::string> orderId;
    std::optional<OrderDetailModel> orderDetail;
    std::array<std::string, 3> sectionTitles;
    std::array<std::string, 3> sectionPlaceholders;
    std::array<std::string, 3> scores;  // "" until rated
    std::map<std::string, std::string> texts;
    std::array<double, 3> rowHeights{};
    std::shared_ptr<ui::TableView> tableView;

    // Shows "请确认星级评价全部已评" until all three rows are rated; then commenOrder, which sends nothing.
    void submitClick();
    void commenOrder() {}

    void rateView(RateStarView& view, float changedToNewRate) override;
    void tableViewUpdatedText(ui::TableView& table, const std::string& text, const ui::IndexPath& path) override;
    void tableViewUpdatedHeight(ui::TableView& table, double height, const ui::IndexPath& path) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 5; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 1; }
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override { return section == 3 ? 20 : 4; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

private:
    void didLoadOrder(const ApiAnswer& answer);
};

// The earlier comment form: three star ratings and three texts. No screen of the client opens it.
class CommentViewController : public AbsViewController {
public:
    CommentViewController() { setTitle("发表评价"); }
    std::string className() const override { return "CommentViewController"; }
    void viewDidLoad() override;

    std::optional<std::string> OrderId;
    std::shared_ptr<CommentTableViewController> tableViewController;
};

}  // namespace mulan
