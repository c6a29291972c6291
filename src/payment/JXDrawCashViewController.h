#pragma once

#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/PaymentModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The withdrawal accounts. The wallet hands over the accounts it was given and whether payment accounts may be
// added.
class JXDrawCashViewController : public AbsViewController {
public:
    JXDrawCashViewController() { setTitle("提现"); }
    std::string className() const override { return "JXDrawCashViewController"; }

    std::vector<PresentHistoryAccountModel> drawCashCardArray;
    mapping::Text isDisplayAlipay;
};

}  // namespace mulan
