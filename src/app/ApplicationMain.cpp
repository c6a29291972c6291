#include "app/ApplicationMain.h"

#include "Services/AppHooks.h"
#include "account/LoginViewController.h"
#include "app/AbsNavigationController.h"
#include "app/AppDelegate.h"
#include "controls/BlockAlert.h"
#include "controls/JXProgressHUD.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

std::shared_ptr<ui::Window> applicationWindow() { return AppDelegate::shared().window; }

}  // namespace

void installAppHooks() {
    AppHooks hooks;
    hooks.showTip = [](const std::string& text) {
        std::shared_ptr<ui::View> parent = ui::Application::shared().keyWindow();
        if (!parent) parent = applicationWindow();
        if (parent) JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, parent);
    };
    hooks.showAlert = [](const AppHooks::Alert& alert, AppHooks::AlertCompletion completion) {
        std::optional<std::string> cancel;
        if (!alert.cancelButton.empty()) cancel = alert.cancelButton;
        auto view = std::make_shared<ui::AlertView>(alert.title, alert.message, std::weak_ptr<ui::AlertViewDelegate>{},
                                                    cancel, alert.otherButtons);
        AlertView::showWithCompletionHandler(view, [completion = std::move(completion)](long index) {
            if (completion) completion(static_cast<int>(index));
        });
    };
    hooks.showLoginRoot = [] {
        if (auto window = applicationWindow()) {
            window->setRootViewController(
                std::make_shared<AbsNavigationController>(std::make_shared<LoginViewController>()));
        }
    };
    hooks.applicationWindow = [] { return applicationWindow(); };
    AppHooks::install(std::move(hooks));
}

bool applicationMain(const nlohmann::json& launchOptions) {
    ui::installImageLoaders();
    installAppHooks();
    return AppDelegate::shared().didFinishLaunchingWithOptions(launchOptions);
}

}  // namespace mulan
