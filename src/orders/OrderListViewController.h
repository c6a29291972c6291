#pragma once

#include <memory>
#include <string>

#include "orders/OrderListScreen.h"

namespace mulan {

namespace ui {
class Button;
}

// The renter's orders in three tabs (进行中, 已完成, 已取消), ten a page, each with its state, a payment countdown
// where one runs, and the buttons its state offers; a row opens the order's detail. It reloads on
// "ReloadOrderList", a tab change and a pull, always from the first page.
class OrderListViewController : public OrderListScreen {
public:
    OrderListViewController() : OrderListScreen(orderstate::Role::Renter) { setTitle("租车订单"); }
    std::string className() const override { return "OrderListViewController"; }

    void refreshClickMethod(unsigned long index);
    void reloadTheOrderList() override;
    // The empty text with a 去找车 button under it.
    void showNoDataView(bool show, const std::string& desc) override;

    // The buttons' operations; the button's tag is the row. An action the role does not offer does nothing.
    void performAction(orderstate::Action action, ui::Button& button);
    void againRentCarClicked(ui::Button& button);
    void againChooseCarClicked(ui::Button& button);
    void payRentOrderClicked(ui::Button& button);
    void payDepositOrderClicked(ui::Button& button);
    void confirmToTakeCarClicked(ui::Button& button);
    void confirmToBackCarClicked(ui::Button& button);
    void reletCarClicked(ui::Button& button);
    void commentOrderClicked(ui::Button& button);
    void searchHitchClicked(ui::Button& button);
    void payReletOrderClicked(ui::Button& button);
    void findCarMethod();

    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    void registerOrderCell(ui::TableView& table) override;
    void didBuildList() override;
    bool morePagesAfter(std::size_t pageRows) const override;
};

}  // namespace mulan
