#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "controls/ButtonTabView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CarBaseInfoView;

// The owner's management of one car: loads the car, titles the bar with its plate and shows three tabs: the rent
// settings (rows that open their editors; the rent plan only after the server allows one), the rent periods and the
// car menu ("基本信息"). The opener sets both records (the same car) before
// pushing it; "RefreshCarManageDetailInfo" loads the car again.
class CarManageDetailViewController : public AbsViewController, public TabViewDelegate {
public:
    CarManageDetailViewController() { setTitle("车辆资料"); }
    std::string className() const override { return "CarManageDetailViewController"; }

    CarManageModel carManageModel;  // carId set
    CarDetailModel carDetailModel;  // id set
    std::shared_ptr<ButtonTabView> tabView;
    std::shared_ptr<ui::View> rentSettingView;
    std::shared_ptr<ui::View> rentDateView;
    std::shared_ptr<CarBaseInfoView> carBaseInfoView;
    unsigned long selectedTab = 0;

    void viewDidLoad() override;
    void tabClicked(unsigned long index) override;
    void getCarDetailInfo();

private:
    // The rent settings tab: each row shows its value and opens the screen that edits it.
    void showRentSettings();
    void openSendCar();
    void openRentPlan();
    void openPromotions();
    void openLongRent();
    void push(const std::shared_ptr<ui::ViewController>& next);
    ui::Rect contentFrame() const;
};

}  // namespace mulan
