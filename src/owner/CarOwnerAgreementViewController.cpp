/*
 * Adds a full-width agree button to the bottom of the web page. Tapping it runs the agreement
 * block and then leaves the screen.
 */
#include "owner/CarOwnerAgreementViewController.h"

#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void CarOwnerAgreementViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    const ui::Rect bounds = view()->bounds();
    // The button is 44 points high and spans the bottom edge of the view, over the web content.
    agreeButton = std::make_shared<ui::Button>(ui::Rect{0, bounds.height() - 44, bounds.width(), 44});
    agreeButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    agreeButton->setBackgroundColor(style::brand());
    agreeButton->setTitle("我同意此声明书");
    agreeButton->setTitleColor(style::white());
    agreeButton->addAction(ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, &CarOwnerAgreementViewController::agreeAction));
    view()->addSubview(agreeButton);
}

void CarOwnerAgreementViewController::agreeAction() {
    // The block may replace what the opener shows: run it on a copy, then leave.
    if (auto completion = agreementCompletion) completion();
    // The screen leaves only when it sits in a navigation controller; otherwise the block still
    // runs and the screen stays.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
