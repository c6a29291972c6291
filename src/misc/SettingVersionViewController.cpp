/*
 * Shows the app's version and checks the server for a newer one. viewDidLoad builds the logo,
 * version label, hidden check button and rights line, then starts the request. The request's
 * completion keeps the returned model and shows the button only when the server's iOS version
 * compares above the running one. A tap either reports the app as current or opens the settings
 * frame's update menu, whose buttons hide the menu or go to the store.
 */
#include "misc/SettingVersionViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCheckVersion.h"
#include "Utils/AppVersion.h"
#include "controls/BlockButton.h"
#include "controls/Style.h"
#include "misc/SettingsFrame.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

void SettingVersionViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    versionStr = "V" + AppVersion::shortVersion();
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    const double width = bounds.width();

    auto logo = std::make_shared<ui::ImageView>(ui::imageNamed("setting_icon"));
    // The version label and the button are placed from the logo's bottom, so moving the logo moves
    // them too.
    logo->setFrame({(width - 124) / 2, 114, 124, 164});
    view()->addSubview(logo);

    versionLabel = std::make_shared<ui::Label>(ui::Rect{0, logo->frame().maxY() + 45, width, 20});
    versionLabel->setFont(style::titleFont());
    versionLabel->setTextAlignment(ui::TextAlignment::Center);
    versionLabel->setTextColor(style::brand());
    versionLabel->setText(versionStr);
    view()->addSubview(versionLabel);

    checkButton = std::make_shared<BlockButton>(ui::Rect{(width - 194) / 2, versionLabel->frame().maxY() + 30, 194, 44});
    checkButton->setTitle("检查更新");
    checkButton->titleLabel()->setFont(style::bodyFont());
    checkButton->setCornerRadius(2);
    checkButton->setTitleColor(style::brand());
    checkButton->setTitleColor(style::white(), ui::ControlState::Highlighted);
    checkButton->setBackgroundImage(ui::imageNamed("common_button_blueline"));
    checkButton->setBackgroundImage(ui::imageNamed("common_button_blueclick"), ui::ControlState::Highlighted);
    checkButton->setClickActionBlock(
        bindWeak(*this, [](SettingVersionViewController& screen, BlockButton&) { screen.onCheckVersionAction(); }));
    // Stays hidden until checkVersion's completion finds a newer version.
    checkButton->setHidden(true);
    view()->addSubview(checkButton);

    auto rights = std::make_shared<ui::Label>(ui::Rect{0, bounds.height() - 100, width, 20});
    rights->setFont(style::tinyFont());
    rights->setTextAlignment(ui::TextAlignment::Center);
    rights->setTextColor({0.30, 0.32, 0.35, 1, {}});
    rights->setText("沐岚租车 版权所有");
    view()->addSubview(rights);

    checkVersion();
}

void SettingVersionViewController::checkVersion() {
    auto request = std::make_shared<NWCheckVersion>();
    request->setCompletion(bindWeak(*this, [](SettingVersionViewController& screen, const ApiAnswer& answer) {
        if (answer.ok()) {
            // A failed answer or a missing "ios" record keeps the model from an earlier check, if
            // there is one.
            if (auto model = answer.record<AppVersionModel>("ios")) screen.versionModel = model;
        }
        // Only a positive comparison shows the button. With no model, the button stays hidden; a
        // model without iosVersion is compared as an empty string.
        const bool newer = screen.versionModel &&
                           AppVersion::compareVersions(screen.versionModel->iosVersion.value_or(""),
                                                       AppVersion::shortVersion()) > 0;
        screen.checkButton->setHidden(!newer);
    }));
    request->checkVersionRequest();
}

void SettingVersionViewController::onCheckVersionAction() {
    // Only an exact string match counts as current. With no model, the menu opens with a default
    // AppVersionModel.
    if (versionModel && versionModel->iosVersion.value_or("") == AppVersion::shortVersion()) {
        return showMessage("当前版本已经是最新版本");
    }
    showVersionUpdateMenu();
}

void SettingVersionViewController::showVersionUpdateMenu() {
    auto& frame = SettingsFrame::current();
    // The frame's menu hook may be unset; then the tap does nothing.
    if (!frame.showVersionUpdateMenu) return;
    frame.showVersionUpdateMenu(
        versionModel.value_or(AppVersionModel{}),
        {bindWeak(*this, &SettingVersionViewController::versionUpdateMenuDidClickCancelButton),
         bindWeak(*this, &SettingVersionViewController::versionUpdateMenuDidClickUpdateButton)});
}

void SettingVersionViewController::versionUpdateMenuDidClickCancelButton() {
    if (auto& hide = SettingsFrame::current().hideVersionUpdateMenu) hide();
}

void SettingVersionViewController::versionUpdateMenuDidClickUpdateButton() {
    // With no model, or no iosDownPath, an empty path is passed.
    jumpToAppStore(versionModel ? versionModel->iosDownPath.value_or("") : std::string());
}

}  // namespace mulan
