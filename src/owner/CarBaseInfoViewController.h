#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

class AddCarBaseInfoView;

// "车辆信息": the car's base information shown and edited with the wizard's form in edit mode; the opener sets the
// car's id and state.
class CarBaseInfoViewController : public AbsViewController {
public:
    CarBaseInfoViewController() { setTitle("车辆信息"); }
    std::string className() const override { return "CarBaseInfoViewController"; }

    CarDetailModel carDetailModel;
    std::shared_ptr<AddCarBaseInfoView> baseInfoView;

    void viewDidLoad() override;
};

}  // namespace mulan
