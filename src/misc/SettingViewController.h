#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The settings list.
class SettingViewController : public AbsViewController {
public:
    SettingViewController() { setTitle("设置"); }
    std::string className() const override { return "SettingViewController"; }
};

}  // namespace mulan
