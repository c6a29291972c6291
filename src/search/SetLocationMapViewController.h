#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/outside/Maps.h"
#include "screen/AbsViewController.h"

namespace mulan {

using platform::SearchPlace;

// The map place picker: the opener sets what it wants picked and the block that receives the place (with its
// longitude and latitude texts); the picker closes itself after reporting.
class SetLocationMapViewController : public AbsViewController {
public:
    SetLocationMapViewController() { setTitle("选择位置"); }
    std::string className() const override { return "SetLocationMapViewController"; }

    int typeFlag = 0;  // 0 the pick-up place of a search
    std::optional<platform::Coordinate> centerPoint;
    std::optional<std::string> centerName;
    std::function<void(const SearchPlace& place, const std::string& longitude, const std::string& latitude)>
        locationCompletion;
};

}  // namespace mulan
