#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orders/OrderDetailScreen.h"
#include "orders/RentOrderHeaderCell.h"

namespace mulan {

// The renter's view of one order: the header with the car, times and entries, the order's web page, the bottom
// bar of the state's action and the cancel button in the navigation bar, and a red envelope to share when the
// order offers one. It loads the order when it opens, on a pull, on "ReloadOrder" and after each action.
class RentOrderDetailViewController : public OrderDetailScreen, public RentOrderHeaderCellDelegate {
public:
    RentOrderDetailViewController() : OrderDetailScreen(orderstate::Role::Renter) {}
    std::string className() const override { return "RentOrderDetailViewController"; }

    // The bar's operations.
    void performAction(orderstate::Action action) override;
    void payRentOrderClicked();
    void payReletOrderClicked();
    void payDepositOrderClicked();
    void confirmToTakeCarClicked();
    void confirmToBackCarClicked();
    void reletCarClicked();
    void contactOrderClicked();
    void againRentCarClicked();

    // The header's entries.
    void gotoCarDetailClick(RentOrderHeaderCell&) override;
    void byCarAddressClick(RentOrderHeaderCell&) override;
    void contactOwnerClick(RentOrderHeaderCell&) override;
    void billDetailClick(RentOrderHeaderCell&) override;
    void byBackNoticeClick(RentOrderHeaderCell&) override;
    void guideClick(RentOrderHeaderCell&) override;
    void helpClick(RentOrderHeaderCell&) override;

    const std::vector<std::string>& pageCommands() const override;

protected:
    void registerHeaderCell(ui::TableView& table) override;
    std::shared_ptr<ui::TableViewCell> headerCell(ui::TableView& table, const ui::IndexPath& path) override;
    double headerHeight() const override;
};

}  // namespace mulan
