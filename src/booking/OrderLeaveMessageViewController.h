#pragma once

#include <string>

#include "account/PersonIdiographController.h"

namespace mulan {

// The message to the car's owner that goes with an order: at most 40 units, handed to finishChange by "完成" or the
// return key; back leaves the order's earlier message as it was. The order screens leave the editor empty.
class OrderLeaveMessageViewController : public PersonIdiographController {
public:
    OrderLeaveMessageViewController() {
        setTitle("留言");
        tipText = "告诉车主您的用车原因和目的地，有利于提高车主的接单率哦！";
    }
    std::string className() const override { return "OrderLeaveMessageViewController"; }
};

}  // namespace mulan
