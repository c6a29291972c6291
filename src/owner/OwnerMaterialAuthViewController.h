#pragma once

#include <optional>
#include <string>

#include "account/MaterialAuthBaseViewController.h"

namespace mulan {

// The owner's documents for one car. The caller sets userModel, materialType (1 or 2) and carId before pushing it.
class OwnerMaterialAuthViewController : public MaterialAuthBaseViewController {
public:
    OwnerMaterialAuthViewController() { setTitle("车主认证"); }
    std::string className() const override { return "OwnerMaterialAuthViewController"; }

    std::optional<std::string> carId;
};

}  // namespace mulan
