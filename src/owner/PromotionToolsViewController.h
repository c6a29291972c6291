#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class AddCarTableViewCell;
class CommonPickerViewActionSheet;

// A row of the discount example: two centred columns with a divider between them.
class DiscountTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 30;
    explicit DiscountTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "DiscountTableViewCell"; }
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;
    void layoutSubviews() override;
};

// A car's discounts by order length (from 3 days, 5 days, a week, 15 days): each row is picked from a list that
// the other values narrow, so a longer order never gets a smaller discount, and all four are saved together.
// The opener sets the car's id. Leaving with changes asks first.
class PromotionToolsViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate {
public:
    PromotionToolsViewController() { setTitle("优惠设置"); }
    std::string className() const override { return "PromotionToolsViewController"; }

    std::optional<std::string> carId;
    // The record being edited and the one as loaded; none until a load succeeded.
    std::optional<DiscountModel> discountModel;
    std::optional<DiscountModel> compareDiscountModel;
    // The rows' detail texts.
    std::array<std::string, 4> details{"请设置", "请设置", "请设置", "请设置"};
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> saveButton;
    std::shared_ptr<CommonPickerViewActionSheet> pickerSheet;

    void viewDidLoad() override;
    void onLeftButtonPress() override;
    void getCarDiscount();
    // Opens the picker of a row.
    void chooseDiscount(int row);
    void saveAction();

    long numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 55; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 8; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void alertView(ui::AlertView& alert, long buttonIndex) override;

private:
    std::shared_ptr<ui::View> makeFooter(double width);
    void pop();
};

}  // namespace mulan
