/*
 * Adds a full-width button along the bottom of an authentication state's web page and pushes the
 * next step's screen when it is tapped. viewDidLoad sets the bar title, the button's words and its
 * tag from fromIdentity. jumpToVC reads only the tag, so the two must agree.
 */
#include "account/AuthenticationTipViewController.h"

#include "Services/Singleton/JXSingleton.h"
#include "controls/Style.h"
#include "home/InviteFriendViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"

namespace mulan {

void AuthenticationTipViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect screen = view()->bounds();
    // The frame comes from the view's bounds at load time: the button spans the full width, 44
    // points above the bottom.
    jumpButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - 44, screen.width(), 44});
    jumpButton->setBackgroundColor(style::brand());
    jumpButton->setTitleColor(style::white());
    jumpButton->addTarget(this, "jumpToVC:", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, &AuthenticationTipViewController::jumpToVC));
    view()->addSubview(jumpButton);
    // Any fromIdentity other than 0 or 1 sets no bar title and no button title, but tag 0 still
    // sends a tap to the invite screen.
    if (fromIdentity == 0) {
        mCustomBar()->addNavigationBarTitle("租客认证");
        jumpButton->setTitle("去赚优惠券");
        jumpButton->setTag(0);
    } else if (fromIdentity == 1) {
        mCustomBar()->addNavigationBarTitle("车主认证");
        jumpButton->setTitle("完善车辆资料");
        jumpButton->setTag(1);
        const auto& car = JXSingleton::shareInstance().global.carId;
        // A missing or empty global car id hides the owner's button, since a tap would have no car
        // to open.
        jumpButton->setHidden(!car || car->empty());
    } else {
        jumpButton->setTag(0);
    }
}

void AuthenticationTipViewController::jumpToVC() {
    std::shared_ptr<ui::ViewController> next;
    // Any nonzero tag opens the management of the global current car, not the carId field. Both
    // models get that same id.
    if (jumpButton->tag() != 0) {
        const auto& car = JXSingleton::shareInstance().global.carId;
        auto manage = std::make_shared<CarManageDetailViewController>();
        CarManageModel model;
        model.carId = car;
        CarDetailModel detail;
        detail.id = car;
        manage->carManageModel = model;
        manage->carDetailModel = std::make_shared<CarDetailModel>(detail);
        next = manage;
    } else {
        next = std::make_shared<InviteFriendViewController>();
    }
    push(next);
}

}  // namespace mulan
