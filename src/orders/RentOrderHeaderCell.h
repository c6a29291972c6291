#pragma once

#include <memory>
#include <string>

#include "Services/Models/OrderModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

class RentOrderHeaderCell;

// What the header's controls ask of the renter's order detail; every operation is optional.
class RentOrderHeaderCellDelegate {
public:
    virtual ~RentOrderHeaderCellDelegate() = default;
    virtual void gotoCarDetailClick(RentOrderHeaderCell&) {}
    virtual void byCarAddressClick(RentOrderHeaderCell&) {}
    virtual void contactOwnerClick(RentOrderHeaderCell&) {}
    virtual void billDetailClick(RentOrderHeaderCell&) {}
    virtual void byBackNoticeClick(RentOrderHeaderCell&) {}
    virtual void guideClick(RentOrderHeaderCell&) {}
    virtual void helpClick(RentOrderHeaderCell&) {}
};

// The head of the renter's order detail: the car's picture, name and plate, the pick-up and return times, the
// pick-up place and the owner's phone, and a row of four entries (bill, hand-over notes, guide, help).
class RentOrderHeaderCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RentOrderHeaderCell";

    explicit RentOrderHeaderCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "RentOrderHeaderCell"; }

    // Fills and lays out the header for the order; its height is then the bottom of buttonLine.
    void setOrderDetail(const OrderDetailModel& order);
    double height() const;
    void setDelegate(std::weak_ptr<RentOrderHeaderCellDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<ui::Label> carNamePlateLabel;
    std::shared_ptr<ui::Label> byCarTimeLabel;
    std::shared_ptr<ui::Label> backCarTimeLabel;
    std::shared_ptr<ui::Button> byCarAddressButton;
    std::shared_ptr<ui::Button> contactOwnerButton;
    std::shared_ptr<ui::ImageView> toolBalLine;
    std::shared_ptr<ui::Button> billButton;
    std::shared_ptr<ui::Button> noticeButton;
    std::shared_ptr<ui::Button> guideButton;
    std::shared_ptr<ui::Button> helpButton;
    std::shared_ptr<ui::ImageView> buttonLine;

private:
    std::weak_ptr<RentOrderHeaderCellDelegate> delegate_;
    void layoutHeader();
    void call(void (RentOrderHeaderCellDelegate::*operation)(RentOrderHeaderCell&));
};

}  // namespace mulan
