#pragma once

#include <functional>
#include <string>

#include "Services/Models/UserModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The base of the renter and owner document screens.
class MaterialAuthBaseViewController : public AbsViewController {
public:
    MaterialAuthBaseViewController() = default;
    std::string className() const override { return "MaterialAuthBaseViewController"; }

    // The user whose documents are shown.
    UserModel userModel;
    // 0: the renter's documents; 1: the owner's.
    int materialType = 0;
    // Run after a successful submission, when set.
    std::function<void()> finishCommit;
};

}  // namespace mulan
