/*
 * Runs the renter's document screen: viewDidLoad places the slot view under the bar and registers
 * the screen as its delegate, with submission disabled. When the view reports a submittable record
 * the screen keeps that record and enables submission; commitBtnClicked sends the three paths and,
 * on success, didCommit runs finishCommit and replaces the screen with the renter's state page.
 */
#include "account/RenterMaterialAuthViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "account/MaterialAuthRules.h"
#include "misc/AgreementViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"

namespace mulan {

void RenterMaterialAuthViewController::viewDidLoad() {
    MaterialAuthBaseViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("租客认证");
    const ui::Rect screen = view()->bounds();
    // The slot view starts 64 points down and stops 44 points short of the bottom.
    slotView = RenterMaterialAuthScrollView::make({0, 64, screen.width(), screen.height() - 108});
    slotView->authDelegeta = std::weak_ptr<RenterMaterialAuthScrollViewDelegate>(
        std::static_pointer_cast<RenterMaterialAuthViewController>(shared_from_this()));
    // Must come before the pictures' answer lays out the slots, because each slot copies the
    // screen reference then.
    slotView->setNavigationVC(this);
    scrollView = slotView;
    view()->addSubview(slotView);
    setCommitEnabled(false);
}

void RenterMaterialAuthViewController::renterMaterialAuthScrollView(
    RenterMaterialAuthScrollView&, const std::shared_ptr<UserRentAuthCustomModel>& record, bool isCanCommit) {
    if (!isCanCommit) return;  // a button once enabled stays enabled
    // The record is shared with the slot view, so later uploads change it in place and the
    // submission reads the latest paths.
    authCustomModel = record;
    setCommitEnabled(true);
}

void RenterMaterialAuthViewController::jumpToAgreementViewController() {
    auto agreement = std::make_shared<AgreementViewController>();
    agreement->type = 101;
    push(agreement);
}

void RenterMaterialAuthViewController::commitBtnClicked() {
    // Without a record, empty strings are sent for all three paths.
    const UserRentAuthCustomModel record = authCustomModel ? *authCustomModel : UserRentAuthCustomModel{};
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](RenterMaterialAuthViewController& screen, const ApiAnswer& answer) {
        // A failed submission leaves the screen as it is.
        if (answer.ok()) screen.didCommit();
    }));
    request->userAuthenUpdateTenantTypeWithIdcardPic1(record.idcardPic1.value_or(""),
                                                      record.driverLicensePic.value_or(""),
                                                      record.driverLicensePicBack.value_or(""));
}

void RenterMaterialAuthViewController::didCommit() {
    if (finishCommit) finishCommit();
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 0;
    page->typeAuth = 0;
    page->urlStr = renterStatePage(webHostAddress(),
                                                 JXSingleton::shareInstance().global.userModel.id);
    replaceWithStatePage(page);
}

}  // namespace mulan
