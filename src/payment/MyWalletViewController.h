#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The wallet: balance, bills and withdrawal.
class MyWalletViewController : public AbsViewController {
public:
    MyWalletViewController() { setTitle("我的钱包"); }
    std::string className() const override { return "MyWalletViewController"; }
};

}  // namespace mulan
