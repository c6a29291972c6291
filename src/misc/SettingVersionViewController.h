#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

class BlockButton;

// The client's logo and version, with "检查更新" when the server publishes a newer version.
class SettingVersionViewController : public AbsViewController {
public:
    SettingVersionViewController() { setTitle("版本信息"); }
    std::string className() const override { return "SettingVersionViewController"; }

    void viewDidLoad() override;
    // Asks the server for its latest version; the button shows only for a newer one.
    void checkVersion();
    // The button: the equal-version tip, else the update popup.
    void onCheckVersionAction();
    void showVersionUpdateMenu();
    void versionUpdateMenuDidClickCancelButton();
    void versionUpdateMenuDidClickUpdateButton();

    std::string versionStr;
    std::optional<AppVersionModel> versionModel;
    std::shared_ptr<ui::Label> versionLabel;
    std::shared_ptr<BlockButton> checkButton;
};

}  // namespace mulan
