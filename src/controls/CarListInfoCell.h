#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The large photo row of a car list: the photo across the row with name, price and a line of place, distance and
// likes over its lower part, and the service tags as pictures in its upper left corner. Lists register it under
// "carlistcell"; its height is the screen width / 1.5625.
class CarListInfoCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "carlistcell";
    static constexpr int kFirstTagView = 50;

    explicit CarListInfoCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "CarListInfoCell"; }

    static double rowHeight();

    // Keeps the car, puts its tag pictures in place of the old ones, then fills the photo and the texts.
    void setCarListModel(const CarModel& car);
    void layoutSubviews() override;

    CarModel carListModel;
    std::shared_ptr<ui::ImageView> imagePic;
    std::shared_ptr<ui::Label> carNameLabel, addressLabel, distanceLabel, praiseTimesLabel, priceLabel, suffixLabel;
    std::shared_ptr<ui::ImageView> pricePrefix;
    std::shared_ptr<ui::View> bgUnableRentView;
    std::shared_ptr<ui::Label> unableRentLabel;

private:
    void clearTagImage();
    std::vector<std::string> getTagPics() const;
    void createLabels(const std::vector<std::string>& pictures);

    std::shared_ptr<ui::ImageView> shadow_, locationIcon_, distanceIcon_, likeIcon_;
    std::shared_ptr<ui::View> bottomLine_;
};

}  // namespace mulan
