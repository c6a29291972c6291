#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The favourite cars.
class MyCollectionViewController : public AbsViewController {
public:
    MyCollectionViewController() { setTitle("我的收藏"); }
    std::string className() const override { return "MyCollectionViewController"; }
};

}  // namespace mulan
