#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The order's map: the pick-up place and the position the car's in-car device reports. The opener sets the car and
// an order whose car gives the pick-up place (latitude, longitude, address) before pushing it.
class OrderMapViewController : public AbsViewController {
public:
    OrderMapViewController() { setTitle("交车地点"); }
    std::string className() const override { return "OrderMapViewController"; }

    mapping::Text carId;
    std::optional<OrderDetailModel> detailModel;
};

}  // namespace mulan
