#pragma once

#include <string>

#include "Services/Models/BookingModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The owners' answers to the renter's running one-key rent.
class ResponseListViewController : public AbsViewController {
public:
    ResponseListViewController() { setTitle("车主响应"); }
    std::string className() const override { return "ResponseListViewController"; }

    AKeyRentSearchCarListModel carArray;
};

}  // namespace mulan
