#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

class UIButtonLeftIconAndRightTitle;

// The compact car row: a small photo on the left; on the right the name and the price per day, the service tags as
// framed words, the gearbox and likes, the place and distance. Each list makes it under its own reuse identifier;
// its height is a quarter of the screen width plus 20.
class NearByDetailCell : public ui::TableViewCell {
public:
    static constexpr int kFirstTagView = 50;

    explicit NearByDetailCell(const std::string& reuseIdentifier);
    std::string className() const override { return "NearByDetailCell"; }

    static double rowHeight();

    // Fills the photo and the texts, then puts the car's tag words in place of the old ones.
    void setCarModel(const CarModel& car);
    void layoutSubviews() override;

    CarModel carModel;
    std::shared_ptr<ui::ImageView> imageViewCarPic;
    std::shared_ptr<ui::Label> name;
    std::shared_ptr<ui::Label> dayPrice;  // "￥%@/天"
    std::shared_ptr<UIButtonLeftIconAndRightTitle> transmissionBtn, praiseBtn, positionBtn, distanceBtn;

private:
    void clearTagImage();
    void createLabels(const std::vector<std::string>& words);
};

}  // namespace mulan
