/*
 * Screen for submitting an owner's or a car's documents. It hosts an OwnerMaterialAuthScrollView
 * in place of the base class's scroll view and acts as its delegate. The commit button stays
 * disabled until the page reports a complete set. Committing sends the car id and, on success,
 * replaces the screen with the owner's state page.
 */
#include "owner/OwnerMaterialAuthViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "misc/AgreementViewController.h"
#include "owner/OwnerMaterialAuthRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"

namespace mulan {

namespace {
constexpr int kOwnerAgreement = 100;
}

void OwnerMaterialAuthViewController::viewDidLoad() {
    MaterialAuthBaseViewController::viewDidLoad();
    // The title is taken from the opener's material type before that field is overwritten with the
    // panel kind below, so the two steps must stay in this order.
    const std::string title = ownerdocuments::title(materialType);
    setTitle(title);
    mCustomBar()->addNavigationBarTitle(title);
    const auto& user = JXSingleton::shareInstance().global.userModel;
    materialType = ownerdocuments::panelKind(user.carownerType);

    const ui::Rect screen = view()->bounds();
    // The page starts 64 points down, below the custom bar, and fills the rest of the view.
    materialView =
        OwnerMaterialAuthScrollView::make(ui::Rect{0, 64, screen.width(), screen.height() - 64}, materialType, carId);
    const auto self = std::static_pointer_cast<OwnerMaterialAuthViewController>(shared_from_this());
    materialView->authDelegeta = std::weak_ptr<OwnerMaterialAuthScrollViewDelegate>(self);
    materialView->navigationVC = self;
    materialView->parentVC = self;
    // The base class's scroll view is removed and replaced, so later base-class code acts on the
    // document page.
    if (scrollView) scrollView->removeFromSuperview();
    scrollView = materialView;
    view()->addSubview(materialView);
    // The button stays disabled until the page reports a complete set, after the load or an
    // upload.
    setCommitEnabled(false);
}

void OwnerMaterialAuthViewController::ownerMaterialAuthScrollView(OwnerMaterialAuthScrollView&,
                                                                  const UserRentAuthCustomModel& model,
                                                                  bool isCanCommit) {
    if (!isCanCommit) return;  // a button once enabled stays enabled
    // The model is stored only when the set is complete, and it is what the commit path has
    // available.
    authCustomModel = model;
    setCommitEnabled(true);
}

void OwnerMaterialAuthViewController::jumpToAgreementViewController() {
    auto agreement = std::make_shared<AgreementViewController>();
    agreement->type = kOwnerAgreement;
    push(agreement);
}

void OwnerMaterialAuthViewController::commitBtnClicked() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](OwnerMaterialAuthViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        screen.didCommit();
    }));
    // The screen's car id is sent, or the id from the latest upload when the screen's id is absent
    // or empty.
    request->updateCarownerType(
        ownerdocuments::submittedCarId(carId, JXSingleton::shareInstance().global.carId).value_or(""));
}

void OwnerMaterialAuthViewController::didCommit() {
    // The opener's callback runs first, and then the screen is replaced.
    if (finishCommit) finishCommit();
    const auto& global = JXSingleton::shareInstance().global;
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 1;
    page->typeAuth = 0;
    page->carId = global.carId;
    // The state page address is built from the global user and car state at the moment of success.
    page->urlStr = ownerdocuments::statePageAddress(webHostAddress(), global.userModel.id,
                                                    global.userModel.carownerType, global.carState);
    replaceWithStatePage(page);
}

}  // namespace mulan
