#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The home screen: city, banners, scenes, recommended and recent cars. Made with plain creation as the root of a
// new stack when a session is stored.
class HomeViewController : public AbsViewController {
public:
    HomeViewController() { setTitle("沐岚租车"); }
    std::string className() const override { return "HomeViewController"; }
};

}  // namespace mulan
