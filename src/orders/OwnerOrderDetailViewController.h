#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "orders/OrderDetailScreen.h"
#include "orders/OrderOwnerDetailRefuseView.h"
#include "orders/OwnerOrderHeaderCell.h"

namespace mulan {

// The owner's view of one order: the header with the car, the renter and the income, the order's web page for
// owners, the bar of the state's actions (accept or refuse the order or its renewal, confirm the return, comment),
// the cancel button, the call to the renter and the share offer. It loads the order when it opens, on a pull, on
// "ReloadOrder" and "ReloadOrderOwnerDetail", and after each action, which also reloads the owner's list.
class OwnerOrderDetailViewController : public OrderDetailScreen,
                                       public OwnerOrderHeaderCellDelegate,
                                       public OrderOwnerDetailRefuseViewDelegate {
public:
    OwnerOrderDetailViewController() : OrderDetailScreen(orderstate::Role::Owner) {}
    std::string className() const override { return "OwnerOrderDetailViewController"; }

    mapping::Text userId;  // the renter's
    std::shared_ptr<OrderOwnerDetailRefuseView> refuseView;

    void performAction(orderstate::Action action) override;
    void acceptOrderClicked();
    void refuseOrderClicked();
    void acceptReletOrderClicked();
    void refuseReletOrderClicked();
    void confirmBackCarClicked();

    void gotoCarDetailClick(OwnerOrderHeaderCell&) override;
    void contactRentClick(OwnerOrderHeaderCell&) override;
    void gotoRenterInfoPage() override;

    const std::vector<std::string>& pageCommands() const override;
    void byCarAddressWithCarId(const std::string&) override { openOrderMap(); }
    void carCheckViewWithCarId(const std::string&) override;

    void OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) override;
    void OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) override;

protected:
    void registerHeaderCell(ui::TableView& table) override;
    std::shared_ptr<ui::TableViewCell> headerCell(ui::TableView& table, const ui::IndexPath& path) override;
    double headerHeight() const override;

private:
    // Answers the order or its renewal as its owner; accepting and refusing the order itself are also counted.
    void handle(const char* action, const char* target, const std::string& successTip, const std::string& comment = "",
                const std::string& choice = "");
};

}  // namespace mulan
