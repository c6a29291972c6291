#pragma once

#include <functional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// Delivery of a car to the renter's door; the opener sets the car and a block that receives the new "isCarDoor".
class SendCarViewController : public AbsViewController {
public:
    SendCarViewController() { setTitle("送车上门"); }
    std::string className() const override { return "SendCarViewController"; }

    CarDetailModel carDetailModel;
    std::function<void(const std::string& isCarDoor)> carDoorblock;
};

}  // namespace mulan
