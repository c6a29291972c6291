#include "app/AppFrameHooks.h"

#include <memory>
#include <optional>

#include "Services/AppHooks.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/GuideViewController.h"
#include "controls/BlockAlert.h"
#include "controls/JXProgressHUD.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {

void showTip(const std::string& text) {
    if (auto window = ui::Application::shared().keyWindow()) {
        JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, window);
    }
}

void showAlert(const AppHooks::Alert& shown, const AppHooks::AlertCompletion& completion) {
    std::optional<std::string> cancel;
    if (!shown.cancelButton.empty()) cancel = shown.cancelButton;
    auto alert = std::make_shared<ui::AlertView>(shown.title, shown.message, std::weak_ptr<ui::AlertViewDelegate>{},
                                                 cancel, shown.otherButtons);
    AlertView::CompletionBlock block;
    if (completion) block = [completion](long index) { completion(static_cast<int>(index)); };
    AlertView::showWithCompletionHandler(alert, std::move(block));
}

void showLoginRoot() {
    auto& delegate = AppDelegate::shared();
    if (!delegate.window) {
        delegate.window = std::make_shared<ui::Window>(ui::Application::shared().screenBounds());
        delegate.window->makeKeyAndVisible();
    }
    delegate.window->setRootViewController(
        std::make_shared<AbsNavigationController>(std::make_shared<LoginViewController>()));
}

// Closes the coach mark when its button is tapped.
class ClosingCoachMark : public JXPushGuideViewDelegate {
public:
    void pushGuideView(JXPushGuideView&, ui::Button&) override { JXPushGuideView::close(); }
};

void showCoachMark(const std::string& image, const std::string& nextImage, double nextBottom) {
    static const auto closer = std::make_shared<ClosingCoachMark>();
    auto overlay = JXPushGuideView::show();
    overlay->delegate = closer;
    overlay->updateBGImage(image, nextImage, nextBottom);
}

}  // namespace

void installAppFrameHooks() {
    AppHooks hooks;
    hooks.showTip = showTip;
    hooks.showAlert = showAlert;
    hooks.showLoginRoot = showLoginRoot;
    hooks.showCoachMark = showCoachMark;
    hooks.applicationWindow = [] { return AppDelegate::shared().window; };
    AppHooks::install(std::move(hooks));
}

}  // namespace mulan
