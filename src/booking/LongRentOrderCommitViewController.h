#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The monthly-rent order submission. The opener sets the car, the two lists of dates not for rent and the proposed
// pick-up time before pushing it.
class LongRentOrderCommitViewController : public AbsViewController {
public:
    LongRentOrderCommitViewController() { setTitle("提交订单"); }
    std::string className() const override { return "LongRentOrderCommitViewController"; }

    std::optional<CarDetailModel> carDetailModel;
    std::vector<double> allDayNotRentDates;
    std::vector<double> partTimeNotRentDates;
    std::optional<std::string> preBackCarTime;
};

}  // namespace mulan
