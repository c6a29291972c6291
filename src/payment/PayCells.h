#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// An amount row: the title at the left, the value at the right, and the balance switch's check box, hidden until
// resetFrame shows it (the value then moves 25 points to the left).
class MoneyCell : public ui::TableViewCell {
public:
    explicit MoneyCell(const std::string& reuseIdentifier);
    std::string className() const override { return "MoneyCell"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> moneyLabel;
    std::shared_ptr<ui::Button> checkBox;
    double labelsTop = 0;  // how far below the row's top the title and the value start

    void resetFrame();
    // Back to a plain amount row (a reused wallet row).
    void hideCheckBox();
    void layoutSubviews() override;

private:
    bool showsCheckBox_ = false;
};

// The bound coupon: "已选: " and its name in blue.
class PayCouponCell : public ui::TableViewCell {
public:
    explicit PayCouponCell(const std::string& reuseIdentifier);
    std::string className() const override { return "PayCouponCell"; }

    std::shared_ptr<ui::Label> chosenLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> separator;
    void layoutSubviews() override;
};

// A payment channel: its icon, title and description; the first channel also shows the card network's mark.
class PayStyleCell : public ui::TableViewCell {
public:
    explicit PayStyleCell(const std::string& reuseIdentifier);
    std::string className() const override { return "PayStyleCell"; }

    std::shared_ptr<ui::ImageView> payIconImv;
    std::shared_ptr<ui::Label> payTitleLabel;
    std::shared_ptr<ui::Label> payDesLabel;
    std::shared_ptr<ui::ImageView> separator;
    std::shared_ptr<ui::ImageView> uppayQuickImageView;
    void layoutSubviews() override;
};

}  // namespace mulan
