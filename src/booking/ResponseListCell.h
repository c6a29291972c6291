#pragma once

#include <memory>
#include <string>

#include "Services/Models/BookingModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// The card of a car whose owner answered the renter's one-key rent: its picture with name, price, place, distance
// and likes, its service tags, how many other renters consider it, and under it the time left to rent it with
// "立即租用" (enabled only while time is left).
class ResponseListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ResponseListCell";
    static constexpr int kFirstTagView = 50;

    ResponseListCell();
    std::string className() const override { return "ResponseListCell"; }

    void setCarListModel(const AKeyRentSearchCarModel& car);
    void layoutSubviews() override;

    AKeyRentSearchCarModel carListModel;
    std::shared_ptr<ui::View> pictureBox;
    std::shared_ptr<ui::ImageView> imagePic;
    std::shared_ptr<ui::Label> carNameLabel, addressLabel, distanceLabel, praiseTimesLabel, priceLabel, suffixLabel;
    std::shared_ptr<ui::ImageView> pricePrefix;
    std::shared_ptr<ui::View> floatView;
    std::shared_ptr<ui::Label> floatLabel;
    std::shared_ptr<ui::View> timeBar;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Button> nowRentBtn;

private:
    void showTags();
    std::shared_ptr<ui::ImageView> shadow_, locationIcon_, distanceIcon_, likeIcon_;
};

}  // namespace mulan
