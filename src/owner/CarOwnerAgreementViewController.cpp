#include "owner/CarOwnerAgreementViewController.h"

#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void CarOwnerAgreementViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(246 / 255.0));
    const ui::Rect bounds = view()->bounds();
    agreeButton = std::make_shared<ui::Button>(ui::Rect{0, bounds.height() - 44, bounds.width(), 44});
    agreeButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    agreeButton->setTitle("我同意此声明书");
    agreeButton->setTitleColor(ui::Color::white(1));
    agreeButton->addTarget(this, "agreeAction:", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, &CarOwnerAgreementViewController::agreeAction));
    view()->addSubview(agreeButton);
}

void CarOwnerAgreementViewController::agreeAction() {
    if (agreementCompletion) agreementCompletion();
    if (auto* stack = navigationController()) stack->popViewControllerAnimated(true);
}

}  // namespace mulan
