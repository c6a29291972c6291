#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// One place on a map: a car's hand-over place. The opener gives the car, its list picture and the block run after
// the use button.
class DetailLocalMapViewController : public AbsViewController {
public:
    explicit DetailLocalMapViewController(std::optional<CarDetailModel> car_ = std::nullopt) : car(std::move(car_)) {
        setTitle("交车地点");
    }
    std::string className() const override { return "DetailLocalMapViewController"; }

    std::optional<CarDetailModel> car;
    std::optional<std::string> carImgStr;
    std::function<void()> useCompletion;
};

}  // namespace mulan
