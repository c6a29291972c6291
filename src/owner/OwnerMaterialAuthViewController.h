#pragma once

#include <functional>
#include <string>

#include "Services/Models/CarModels.h"
#include "Services/Models/UserModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The owner's documents of a car.
class OwnerMaterialAuthViewController : public AbsViewController {
public:
    OwnerMaterialAuthViewController() { setTitle("证件资料"); }
    std::string className() const override { return "OwnerMaterialAuthViewController"; }

    UserModel userModel;
    int materialType = 0;
    mapping::Text carId;
    std::function<void()> finishCommit;  // run after the documents were submitted
};

}  // namespace mulan
