#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// How the rent-plan editor reports a saved plan to its opener.
class RentPlanningViewControllerDelegate {
public:
    virtual ~RentPlanningViewControllerDelegate() = default;
    // The answer's "data" of the save.
    virtual void rentPlanningVCChangeCarDetail(const nlohmann::json& data) = 0;
    virtual void saveRentPlanningSuccess() {}
};

// The rent-plan editor. The caller sets formType: 1 from a web page command, 2 from a car's settings (with the car
// and itself as delegate).
class RentPlanningViewController : public AbsViewController {
public:
    RentPlanningViewController() { setTitle("计划出租"); }
    std::string className() const override { return "RentPlanningViewController"; }

    int formType = 0;
    CarDetailModel carDetailModel;
    std::weak_ptr<RentPlanningViewControllerDelegate> delegate;
};

}  // namespace mulan
