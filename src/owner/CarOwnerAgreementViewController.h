#pragma once

#include <functional>
#include <memory>
#include <string>

#include "misc/CommonWebViewController.h"
#include "platform/ui/Button.h"

namespace mulan {

// A declaration page with the button "我同意此声明书" at the bottom: agreeing runs agreementCompletion (when set)
// and closes the page. The opener sets titleStr, urlStr and agreementCompletion.
class CarOwnerAgreementViewController : public CommonWebViewController {
public:
    CarOwnerAgreementViewController() = default;
    std::string className() const override { return "CarOwnerAgreementViewController"; }

    std::function<void()> agreementCompletion;
    std::shared_ptr<ui::Button> agreeButton;

    void viewDidLoad() override;
    void agreeAction();
};

}  // namespace mulan
