#pragma once

#include <string>

#include "Services/Models/SearchModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car result list for a search model.
class SearchCarListViewController : public AbsViewController {
public:
    SearchCarListViewController() { setTitle("车辆列表"); }
    std::string className() const override { return "SearchCarListViewController"; }

    // The conditions the list shows cars for; set before the screen is pushed.
    void setSearchModel(const CustomSearchModel& model) { searchModel = model; }
    CustomSearchModel searchModel;
};

}  // namespace mulan
