#pragma once

#include <string>

#include "Services/Models/Mapping.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The in-car device's application and delivery address for a car; the opener sets the car and what it knows of
// the device.
class JXBotBindViewController : public AbsViewController {
public:
    JXBotBindViewController() { setTitle("激活JXBot"); }
    std::string className() const override { return "JXBotBindViewController"; }

    mapping::Text carId;
    mapping::Text jxbotLocation;
    mapping::Text obdState;
};

}  // namespace mulan
