/*
 * Base of the client's screens: it hides the platform bar, adds the client's own bar, handles its
 * back press, and offers alerts, message tips, phone calls and store links. The constructor caches
 * pointers to the shared app delegate, progress HUD, global model and user-defaults cache for
 * screens to use. The bar exists only after viewDidLoad. The bar's link back to the screen works
 * only when the screen is held by a shared pointer.
 */
#include "screen/AbsViewController.h"

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/BlockAlert.h"
#include "controls/JXProgressHUD.h"
#include "platform/Services.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebDocument.h"
#include "screen/AppDelegateInterface.h"

namespace mulan {

namespace {

void showPlainAlert(const std::string& title, const std::string& message) {
    auto alert = AlertView::make(title, message, "确定");
    alert->show();
}

}  // namespace

AbsViewController::AbsViewController()
    : appDelegate(&AppDelegateInterface::current()),
      progressHUD(JXProgressHUD::getProgressHUDInstance()),
      globalModel(&JXSingleton::shareInstance().global),
      userDefaults(&PUserDefaultsCache::getUserDefaultsCacheInstance()) {}

void AbsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Screens draw their own bar, so the platform's bar is hidden on every load.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    deviceScreenFrame = ui::Application::shared().screenBounds();
    addNavigationBar();
}

void AbsViewController::addNavigationBar() {
    // Each call makes a new bar, and its title is read once, from the screen's title at that
    // moment.
    mCustomBar_ = std::make_shared<AbsNavigationBar>();
    mCustomBar_->titleLabel->setText(title());
    // The bar holds its delegate weakly, so a press after the screen has gone does nothing.
    if (auto self = weak_from_this().lock()) {
        mCustomBar_->delegate = std::dynamic_pointer_cast<AbsNavigationBarDelegate>(self);
    }
    view()->addSubview(mCustomBar_);
}

void AbsViewController::onLeftButtonPress() {
    auto* navigation = navigationController();
    // The screen is popped only when another lies beneath it; on a stack's root the back press
    // does nothing.
    if (navigation == nullptr || navigation->viewControllers().size() < 2) return;
    JXSingleton::shareInstance().stopLoading();
    navigation->popViewControllerAnimated(true);
}

void AbsViewController::push(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, animated);
}

void AbsViewController::showMessage(const std::optional<std::string>& text) {
    progressHUD->showMessageTip(text, view());
}

void AbsViewController::alertViewDefault(const std::string& message) { showPlainAlert("", message); }

void AbsViewController::alertViewWithTitle(const std::string& title, const std::string& withMessageStr) {
    showPlainAlert(title, withMessageStr);
}

std::optional<std::string> AbsViewController::telephoneURL(const std::optional<std::string>& phone) {
    if (!phone) return std::nullopt;
    std::string number;
    for (char c : *phone) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '-') number += c;
    }
    if (number.empty()) return std::nullopt;
    return "tel://" + number;
}

void AbsViewController::callTelephoneWithPhone(const std::optional<std::string>& phone,
                                               AbsViewController* /*atViewController*/) {
    if (!phone || phone->empty()) return;
    auto& opener = platform::UrlOpener::shared();
    // Only a device whose model reads exactly "iPhone" dials; any other device gets the alert
    // instead.
    if (opener.deviceModel() != "iPhone") {
        alertViewDefault("该设备不支持通讯功能");
        return;
    }
    // The system asks the user to confirm the call and comes back to the client afterwards.
    if (auto url = telephoneURL(phone)) opener.openURL(*url, true);
}

void AbsViewController::makingACall() {
    // The hotline comes from the configuration; a value without digits opens nothing.
    if (auto url = telephoneURL(platform::Services::current().config().string("hotline"))) {
        platform::UrlOpener::shared().openURL(*url);
    }
}

void AbsViewController::callRentOrOwnerWithName(const std::string& name, const std::optional<std::string>& phone) {
    auto alert = AlertView::make("", name + " : " + phone.value_or(""), "取消", {"呼叫"});
    AlertView::showWithCompletionHandler(alert, [phone](long buttonIndex) {
        // Index 0 is "取消" and index 1 is "呼叫". The handler holds its own copy of the phone, so it
        // dials the number that was shown.
        if (buttonIndex != 1) return;
        if (auto url = telephoneURL(phone)) platform::UrlOpener::shared().openURL(*url);
    });
}

bool AbsViewController::isStoreAddress(const std::string& url) {
    const std::string origin = ui::originOf(url);
    return origin.rfind("https://", 0) == 0 && origin.size() > std::string_view("https://").size();
}

void AbsViewController::jumpToAppStore(const std::string& url) {
    if (isStoreAddress(url)) platform::UrlOpener::shared().openURL(url);
}

}  // namespace mulan
