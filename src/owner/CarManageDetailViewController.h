#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The owner's management screen of one car: the opener sets both records (the same car) before pushing it.
class CarManageDetailViewController : public AbsViewController {
public:
    CarManageDetailViewController() { setTitle("车辆管理"); }
    std::string className() const override { return "CarManageDetailViewController"; }

    CarManageModel carManageModel;  // carId set
    CarDetailModel carDetailModel;  // id set
};

}  // namespace mulan
