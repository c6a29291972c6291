#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// The compact car row of short lists: for now the car's name and its price per day.
class NearByDetailCell : public ui::TableViewCell {
public:
    explicit NearByDetailCell(const std::string& reuseIdentifier);
    std::string className() const override { return "NearByDetailCell"; }

    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> priceLabel;  // "￥%@/天"

    void setCarModel(const CarModel& car);
    void layoutSubviews() override;
};

}  // namespace mulan
