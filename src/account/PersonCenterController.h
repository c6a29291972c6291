#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The personal centre: the user's head picture, nickname and personal data.
class PersonCenterController : public AbsViewController {
public:
    PersonCenterController() { setTitle("个人中心"); }
    std::string className() const override { return "PersonCenterController"; }
};

}  // namespace mulan
