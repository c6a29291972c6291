#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// An agreement page of the service: type 99 the member agreement, 101 the renter certification agreement.
class AgreementViewController : public AbsViewController {
public:
    AgreementViewController() { setTitle("用户协议"); }
    std::string className() const override { return "AgreementViewController"; }

    int type = 0;
};

}  // namespace mulan
