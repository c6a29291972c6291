#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The daily-rent order submission. The opener sets the car, the entry type (0 a new order), the two lists of
// dates not for rent and the proposed pick-up time before pushing it; an extension of an order (entry type 1)
// gets the order, its car and its current return time instead.
class OrderCommitViewController : public AbsViewController {
public:
    OrderCommitViewController() { setTitle("提交订单"); }
    std::string className() const override { return "OrderCommitViewController"; }

    std::optional<CarDetailModel> carDetailModel;
    int orderCommitEnterType = 0;
    std::vector<double> allDayNotRentDates;
    std::vector<double> partTimeNotRentDates;
    std::optional<std::string> preBackCarTime;  // "yyyy-MM-dd HH:mm": the new order's pick-up time
    mapping::Text txCarId;                      // an extension's car
    mapping::Text orderId;                      // the order an extension extends
};

}  // namespace mulan
