#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

// What a row of the renter's own needs tells its screen.
class MyNeedRentCarTableViewCellDelegate {
public:
    virtual ~MyNeedRentCarTableViewCellDelegate() = default;
    virtual void myNeedRentCarDeleteSuccess(long row) = 0;
    virtual void recommendCarDidSelect(long row, long catTag) = 0;
    virtual void byCarLocationBtnClick(long row) = 0;
};

// One of the renter's needs: the purpose, the times, the place (a tap opens its map), the car demand and models,
// the publishing time with the delete button (asks, then deletes on the server), and a block per car that owners
// recommended, "NEW" until the renter opened it; a tap on a block opens the car.
class MyNeedRentCarTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr int kNewMarkTag = 1000;

    explicit MyNeedRentCarTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MyNeedRentCarTableViewCell"; }

    // The one cell of the process that measures rows.
    static MyNeedRentCarTableViewCell& instance();
    double getCellheight(const NeedRentCarModel& need) const;
    void loadData(const NeedRentCarModel& need, long andRow);
    void carDidSelectAction(long index);
    void deleteAction();

    NeedRentCarModel models;
    long atRow = 0;
    std::weak_ptr<MyNeedRentCarTableViewCellDelegate> delegate;

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> demandTextView;
    std::shared_ptr<ui::View> centerView;
    std::shared_ptr<ui::Label> byAndBackCarTimeLabel, allRentTimeLabel, placeTitle, carDemandLabel, carBrandTextView;
    std::shared_ptr<ui::Button> byCarLocationBtn;
    std::shared_ptr<ui::View> publishTimeView;
    std::shared_ptr<ui::Label> publishTime;
    std::shared_ptr<ui::Button> deleteButton;
    std::shared_ptr<ui::View> recommendCarView;
    std::vector<std::shared_ptr<ui::Button>> carBlocks;

private:
    std::shared_ptr<ui::Button> carBlock(const CarModel& car, std::size_t index, bool last, double width);
};

}  // namespace mulan
