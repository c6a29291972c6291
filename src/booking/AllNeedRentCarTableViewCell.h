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

// What a row of the owners' need list tells its screen.
class AllNeedRentCarTableViewCellDelegate {
public:
    virtual ~AllNeedRentCarTableViewCellDelegate() = default;
    virtual void allNeedRentCarLstRecommendCarAction(long row) = 0;
    virtual void byCarLocationBtnClick(long row) = 0;
    virtual void goRenterInfoPageCtrClick(const std::string& userId) = 0;
};

// One renter's need as owners see it: the renter's header (a tap opens the renter's page), the purpose, the times,
// the place (a tap opens its map), the car demand and preferred models, the state badge and the recommend button.
class AllNeedRentCarTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";

    explicit AllNeedRentCarTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "AllNeedRentCarTableViewCell"; }

    // The one cell of the process that measures rows.
    static AllNeedRentCarTableViewCell& instance();
    // The row height of the need for the signed-in user.
    double getCellheight(const NeedRentCarModel& need) const;
    void loadData(const NeedRentCarModel& need, long andRow);

    NeedRentCarModel model;
    long row = 0;
    std::weak_ptr<AllNeedRentCarTableViewCellDelegate> delegate;

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::ImageView> headImage;
    std::shared_ptr<ui::Label> nameLabel, publishTimeLabel, cityLabel, countsLabel;
    std::shared_ptr<ui::Button> headerControl;
    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::ImageView> topLine, bottomLine, badge;
    std::shared_ptr<ui::Label> timeLabel, daysLabel, placeTitle, demandLabel, modelsLabel;
    std::shared_ptr<ui::Button> placeButton, recommendButton;
};

}  // namespace mulan
