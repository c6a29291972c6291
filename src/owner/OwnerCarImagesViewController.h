#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The photos of one of the owner's cars.
class OwnerCarImagesViewController : public AbsViewController {
public:
    OwnerCarImagesViewController() { setTitle("车辆照片"); }
    std::string className() const override { return "OwnerCarImagesViewController"; }

    std::optional<std::string> carId;
};

}  // namespace mulan
