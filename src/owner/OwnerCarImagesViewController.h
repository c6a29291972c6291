#pragma once

#include <functional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car's photos.
class OwnerCarImagesViewController : public AbsViewController {
public:
    OwnerCarImagesViewController() { setTitle("车辆图片"); }
    std::string className() const override { return "OwnerCarImagesViewController"; }

    mapping::Text carId;
    std::function<void(const std::string& carHeadPicState)> settingImgCompletion;
};

}  // namespace mulan
