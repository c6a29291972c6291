#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

struct CarManageModel;

// A car of the owner's list: a white card with the photo, the name and plate, the daily price and the document
// review text, the two row buttons, the review badge, the insurance button and the off-line overlay. The list
// screen wires the buttons; the cell only shows the car.
class OwnerCarTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 358;
    static constexpr double kCardHeight = 333;
    static constexpr double kPhotoHeight = 188;

    explicit OwnerCarTableViewCell(const std::string& reuseIdentifier);
    std::string className() const override { return "OwnerCarTableViewCell"; }

    std::shared_ptr<ui::View> cardView;
    std::shared_ptr<ui::ImageView> carImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> plateLabel;
    std::shared_ptr<ui::ImageView> priceIcon;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::Label> certificateLabel;
    std::shared_ptr<ui::Button> leftButton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::ImageView> badgeImageView;
    std::shared_ptr<ui::View> overlayView;
    std::shared_ptr<ui::Label> overlayLabel;
    std::shared_ptr<ui::Button> insuranceButton;

    // Shows the car: texts, photo, badge, overlay, the insurance button's visibility and the buttons' titles.
    void configure(const CarManageModel& car);
};

}  // namespace mulan
