#pragma once

#include <string>

#include "account/MaterialAuthBaseViewController.h"

namespace mulan {

// The renter's documents. The caller sets userModel and materialType 0 before pushing it.
class RenterMaterialAuthViewController : public MaterialAuthBaseViewController {
public:
    RenterMaterialAuthViewController() { setTitle("租客认证"); }
    std::string className() const override { return "RenterMaterialAuthViewController"; }
};

}  // namespace mulan
