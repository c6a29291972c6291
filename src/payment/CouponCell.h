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

// A coupon on its ticket picture: the name, the validity and the description, with the check mark of a picked
// coupon. The ticket grows with a description over 40 points.
class CouponCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CouponCell";
    explicit CouponCell(const std::string& reuseIdentifier);
    std::string className() const override { return "CouponCell"; }

    std::shared_ptr<ui::ImageView> cellBgImv;
    std::shared_ptr<ui::ImageView> selectImage;
    std::shared_ptr<ui::Label> moneyLabel;
    std::shared_ptr<ui::Label> validityTimeLabel;
    std::shared_ptr<ui::Label> des1Label;

    void configWithModel(const OrderCouponModel& coupon);
    // Sizes the description and the ticket for a description `descriptionHeight` high.
    void fitDescription(double descriptionHeight);
    static void setTheOriginalLabel(ui::Label& label, const ui::Font& font, ui::TextAlignment textAlignment,
                                    const ui::Color& textColor);
};

}  // namespace mulan
