#pragma once

#include <memory>
#include <string>

#include "Services/Models/OrderModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

class OwnerOrderHeaderCell;

// What the owner detail's header asks of its screen; every operation is optional.
class OwnerOrderHeaderCellDelegate {
public:
    virtual ~OwnerOrderHeaderCellDelegate() = default;
    virtual void gotoCarDetailClick(OwnerOrderHeaderCell&) {}
    virtual void contactRentClick(OwnerOrderHeaderCell&) {}
    virtual void gotoRenterInfoPage() {}
};

// The head of the owner's order detail: the car's picture, the renter, the pick-up and return times to the minute,
// the rent income, and the call button for the renter; the renter's area opens the renter's page.
class OwnerOrderHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "headerIdentifier";

    explicit OwnerOrderHeaderCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "OwnerOrderHeaderCell"; }

    // Fills and lays out the header; cellHeigh is then the bottom of its line.
    void setOrderDetail(const OrderDetailModel& order);
    double cellHeigh() const;
    void setDelegate(std::weak_ptr<OwnerOrderHeaderCellDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<ui::Label> rentLabel;
    std::shared_ptr<ui::Label> byCarTimeLabel;
    std::shared_ptr<ui::Label> backCarTimeLabel;
    std::shared_ptr<ui::Label> totalMoneyLabel;
    std::shared_ptr<ui::Button> contactRentButton;
    std::shared_ptr<ui::ImageView> buttonLine;
    std::shared_ptr<ui::Control> goRentInfoPageCtr;

private:
    std::weak_ptr<OwnerOrderHeaderCellDelegate> delegate_;
};

}  // namespace mulan
