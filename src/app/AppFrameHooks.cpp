/*
 * Fills three hook tables with concrete screen code and installs each one. HomeFrame gets the
 * side-menu builder, the Spotlight writer and access to the push held by the application delegate.
 * SettingsFrame gets the update popup's show and hide, and AppHooks gets tips, alerts, the login
 * root, coach marks and the application window. installAppFrameHooks installs the two frames
 * before AppHooks. Each hook reaches the application through singletons (the delegate, the
 * application, the progress HUD) when it is called, not when it is installed.
 */
#include "app/AppFrameHooks.h"

#include <memory>
#include <optional>

#include "Services/AppHooks.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/CoreSpotlightDataSource.h"
#include "app/GuideViewController.h"
#include "app/LeftViewController.h"
#include "controls/BlockAlert.h"
#include "controls/JXProgressHUD.h"
#include "home/HomeFrame.h"
#include "home/HomeViewController.h"
#include "app/JXVersionUpdateMenu.h"
#include "controls/JXCoverWindow.h"
#include "misc/SettingsFrame.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {

void showTip(const std::string& text) {
    // Without a key window the tip is dropped; nothing is queued for later.
    if (auto window = ui::Application::shared().keyWindow()) {
        JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, window);
    }
}

void showAlert(const AppHooks::Alert& shown, const AppHooks::AlertCompletion& completion) {
    std::optional<std::string> cancel;
    // An empty cancel title means no cancel button, so it stays an empty optional rather than
    // becoming a button with an empty title.
    if (!shown.cancelButton.empty()) cancel = shown.cancelButton;
    auto alert = AlertView::make(shown.title, shown.message, cancel, shown.otherButtons);
    AlertView::CompletionBlock block;
    // The platform reports the pressed index as long and the wrapper narrows it to int; with no
    // completion the block stays empty and the alert is shown without a handler.
    if (completion) block = [completion](long index) { completion(static_cast<int>(index)); };
    AlertView::showWithCompletionHandler(alert, std::move(block));
}

void showLoginRoot() {
    auto& delegate = AppDelegate::shared();
    // The window is created only on first use, sized to the screen and made key and visible; later
    // calls reuse it and only replace its root, dropping whatever stack was there before.
    if (!delegate.window) {
        delegate.window = std::make_shared<ui::Window>(ui::Application::shared().screenBounds());
        delegate.window->makeKeyAndVisible();
    }
    delegate.window->setRootViewController(
        std::make_shared<AbsNavigationController>(std::make_shared<LoginViewController>()));
}

// The side menu of a home screen, tinted, pushing on the home's stack.
HomeSideMenu makeSideMenu(const std::shared_ptr<HomeViewController>& home) {
    auto menu = std::make_shared<LeftViewController>();
    menu->setBgRGB(HomeViewController::kSideMenuTint);
    menu->setHomeVC(home);
    // A home not yet inside a navigation controller leaves the menu without one, and the cast
    // gives null when its controller is not an AbsNavigationController.
    if (auto* navigation = home->navigationController()) {
        menu->setNavigationVC(std::dynamic_pointer_cast<AbsNavigationController>(navigation->shared_from_this()));
    }
    // The menu itself goes first, followed by the show/hide toggle and the pan handler, both made
    // with bindWeak on this same menu.
    return {menu, bindWeak(menu, &LeftViewController::showHideSidebar),
            bindWeak(menu, [](LeftViewController& sidebar, ui::PanGestureRecognizer& pan) {
                sidebar.panDetected(pan);
            })};
}

void installHomeFrame() {
    HomeFrame frame;
    frame.makeSideMenu = makeSideMenu;
    frame.saveHotBrands = [](const std::vector<CoreSpotlightModel>& brands) {
        // A fresh data source on each call: whether the brands were saved is kept in the defaults
        // store, not in the object.
        CoreSpotlightDataSource().saveHotBrandWithModels(brands);
    };
    frame.actOnPendingPush = [] { AppDelegate::shared().actOnPendingPush(); };
    frame.lastPushMessage = [] {
        const auto& delegate = AppDelegate::shared();
        // The user info is rebuilt from the delegate's stored action type and parameter, passing
        // no banner.
        return AppDelegate::PendingPush{delegate.actionType, delegate.paramId, std::nullopt}.userInfo();
    };
    HomeFrame::install(std::move(frame));
}

// Closes the coach mark when its button is tapped.
class ClosingCoachMark : public JXPushGuideViewDelegate {
public:
    // Closes the overlay remembered at the time of the tap, which is the one shown most recently.
    void pushGuideView(JXPushGuideView&, ui::Button&) override { JXPushGuideView::close(); }
};

bool showCoachMark(const std::string& image, const std::string& nextImage, double nextBottom) {
    // One delegate is made once and shared by every overlay; overlays hold their delegate through
    // a weak_ptr, so this static is what keeps it alive.
    static const auto closer = std::make_shared<ClosingCoachMark>();
    auto overlay = JXPushGuideView::show();
    overlay->delegate = closer;
    overlay->updateBGImage(image, nextImage, nextBottom);
    // With neither an application window nor a key window, the overlay is built but never
    // attached, and false is returned.
    return overlay->window() != nullptr;
}

}  // namespace

namespace {

// The version screen's choices as the update popup's delegate; the popup holds it weakly, so the delegate is kept
// with the popup shown last.
class SettingsUpdateChoices : public JXVersionUpdateMenuDelegate {
public:
    explicit SettingsUpdateChoices(SettingsFrame::UpdateChoices choices) : choices_(std::move(choices)) {}
    void versionUpdateMenuDidClickCancelButton(JXVersionUpdateMenu&) override {
        if (choices_.cancel) choices_.cancel();
    }
    void versionUpdateMenuDidClickUpdateButton(JXVersionUpdateMenu&) override {
        if (choices_.update) choices_.update();
    }

private:
    SettingsFrame::UpdateChoices choices_;
};

void installSettingsFrame() {
    SettingsFrame frame;
    frame.showVersionUpdateMenu = [](const AppVersionModel& version, SettingsFrame::UpdateChoices choices) {
        static std::shared_ptr<SettingsUpdateChoices> shownChoices;
        // Assigned before the popup is shown, so the delegate already exists when the popup is
        // wired to it.
        shownChoices = std::make_shared<SettingsUpdateChoices>(std::move(choices));
        // The cover goes up before the popup; hiding reverses the order and removes the cover only
        // in the popup's hide completion.
        JXCover::show();
        auto menu = JXVersionUpdateMenu::show();
        menu->delegate = shownChoices;
        menu->setAppVersionModel(version);
    };
    frame.hideVersionUpdateMenu = [] { JXVersionUpdateMenu::hideWithCompletionHandler([] { JXCover::hide(); }); };
    SettingsFrame::install(std::move(frame));
}

}  // namespace

void installAppFrameHooks() {
    installHomeFrame();
    installSettingsFrame();
    AppHooks hooks;
    hooks.showTip = showTip;
    hooks.showAlert = showAlert;
    hooks.showLoginRoot = showLoginRoot;
    hooks.showCoachMark = showCoachMark;
    // Reads the delegate's window at call time, so this gives null until showLoginRoot or the
    // delegate has made one.
    hooks.applicationWindow = [] { return AppDelegate::shared().window; };
    AppHooks::install(std::move(hooks));
}

}  // namespace mulan
