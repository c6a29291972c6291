#pragma once

#include <memory>
#include <string>

#include "Services/Models/OrderModels.h"
#include "orders/OrderListCell.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// One order of the owner's list: the answer countdown strip, then a white card with the car and plate, the state,
// the renter (with "租客资料" on the first tab), the rent income, the rent span, the renter's message of an order
// that waits for an answer, and up to two action buttons.
class OrderOwnerListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OwnerCarListCellIdentifier";

    explicit OrderOwnerListCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "OrderOwnerListCell"; }

    // Fills the row from the order and its descriptors; the buttons run `perform` with the action of the same place
    // in `actions`.
    void setOrderListModel(const OrderListModel& model, long row, const std::string& stateText,
                           const std::vector<orderstate::Action>& actions, const OrderListCell::Perform& perform);
    static std::string formatTime(long long seconds) { return OrderListCell::formatTime(seconds); }

    std::shared_ptr<ui::View> timeView;
    std::shared_ptr<ui::Label> timeTitleLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::Label> carName;
    std::shared_ptr<ui::Label> orderStateLabel;
    std::shared_ptr<ui::Label> rentNameLabel;
    std::shared_ptr<ui::Label> orderLabel1;  // rent income
    std::shared_ptr<ui::Label> orderLabel2;  // rent span
    std::shared_ptr<ui::Button> discountButton;
    std::shared_ptr<ui::ImageView> messageLine;
    std::shared_ptr<ui::Label> leaveMessageLabel;
    std::shared_ptr<ui::Label> checkRentInfoTitle;
    std::shared_ptr<ui::ImageView> pushLogo;
    std::shared_ptr<ui::Control> goUserInfoPageCtr;
    std::shared_ptr<ui::ImageView> buttonLine;
    std::shared_ptr<ui::Button> cellButton;
    std::shared_ptr<ui::Button> cellButton1;
};

}  // namespace mulan
