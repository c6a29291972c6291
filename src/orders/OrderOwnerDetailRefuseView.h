#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/OrderModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"

namespace mulan::ui {
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

class OrderOwnerDetailRefuseView;

// What the sheet's two buttons ask of the screen that opened it; both are optional. The sheet neither closes
// itself nor checks the reason: the screen reads refuseReason and removes the sheet.
class OrderOwnerDetailRefuseViewDelegate {
public:
    virtual ~OrderOwnerDetailRefuseViewDelegate() = default;
    virtual void OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView&) {}
    virtual void OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView&) {}
};

// A reason's check button.
class RefuseReasonButton : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "RefuseReasonButton"; }
};

// The sheet in which an owner says why an order is refused: one of four reasons at most, and a free text of about
// 300 characters at most. It lies over the whole screen of its opener; its panel moves above the keyboard.
class OrderOwnerDetailRefuseView : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr std::size_t kLastEditStart = 300;
    // The chosen reason: "choice" the reason's text, "other" the same text, or it, "，" and the free text.
    struct Reason {
        std::string choice;
        std::string other;
    };

    // initWithFrame: with the opener's full-screen bounds; it starts observing the keyboard.
    static std::shared_ptr<OrderOwnerDetailRefuseView> create(const ui::Rect& frame);
    explicit OrderOwnerDetailRefuseView(const ui::Rect& frame);
    std::string className() const override { return "OrderOwnerDetailRefuseView"; }

    // Read from the controls each time; nothing while no reason is chosen, whatever the text.
    std::optional<Reason> refuseReason() const;

    std::weak_ptr<OrderOwnerDetailRefuseViewDelegate> delegate;
    std::optional<OrderListModel> orderModel;  // set by the owner list

    std::shared_ptr<ui::View> resuseReasonView;
    std::shared_ptr<ui::Label> resuseTitle;
    std::shared_ptr<RefuseReasonButton> carInRepairing;
    std::shared_ptr<RefuseReasonButton> carInUsing;
    std::shared_ptr<RefuseReasonButton> carReservationed;
    std::shared_ptr<RefuseReasonButton> byCarTimeImproper;
    std::shared_ptr<ui::Label> carInRepairingLabel;
    std::shared_ptr<ui::Label> carInUsingLabel;
    std::shared_ptr<ui::Label> carReservationedLabel;
    std::shared_ptr<ui::Label> byCarTimeImproperLabel;
    std::shared_ptr<ui::ImageView> dashlineImageView;
    std::shared_ptr<ui::Label> otherReasonTitle;
    std::shared_ptr<ui::TextView> otherReason;
    std::shared_ptr<ui::Button> cancleClick;
    std::shared_ptr<ui::Button> refuseClick;

    // Touching a reason: it flips, and a chosen one unchooses the other three.
    void chooseReason(RefuseReasonButton& button);
    void keyboardWillShow(double height, double duration);
    void keyboardWillHide(double duration);

    bool textView(ui::TextView& view, ui::Range range, const std::string& replacement) override;

private:
    std::array<std::shared_ptr<RefuseReasonButton>, 4> reasons() const;
    std::array<std::shared_ptr<ui::Label>, 4> reasonLabels() const;
    ui::Rect panelFrame_;
};

}  // namespace mulan
