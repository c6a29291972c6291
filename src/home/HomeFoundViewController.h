#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The discover list of topics and scenes.
class HomeFoundViewController : public AbsViewController {
public:
    HomeFoundViewController() { setTitle("发现"); }
    std::string className() const override { return "HomeFoundViewController"; }
};

}  // namespace mulan
