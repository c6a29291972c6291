#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The car needs the renter has published.
class MyNeedRentCarViewController : public AbsViewController {
public:
    MyNeedRentCarViewController() { setTitle("我的发布"); }
    std::string className() const override { return "MyNeedRentCarViewController"; }

    // 1: opened from the home screen or a push message; 2: from the list of all car needs.
    int fromType = 0;
};

}  // namespace mulan
