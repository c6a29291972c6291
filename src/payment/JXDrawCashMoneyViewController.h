#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "Services/Models/PaymentModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The amount of a withdrawal to one account. The opener hands over the account, whether payment accounts may be
// added, and whether the wallet opened it directly.
class JXDrawCashMoneyViewController : public AbsViewController {
public:
    JXDrawCashMoneyViewController() { setTitle("提现"); }
    std::string className() const override { return "JXDrawCashMoneyViewController"; }

    mapping::Text isDisplayAlipay;
    std::optional<PresentHistoryAccountModel> presentHistoryAccountModel;
    bool myWalletPageIntoFlag = false;
};

}  // namespace mulan
