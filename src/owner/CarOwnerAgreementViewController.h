#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// The car listing declaration: the page the opener gives (titleStr, urlStr) with a bottom button "我同意此声明书"
// that runs agreementCompletion and closes the page; leaving by the back button runs nothing.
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
