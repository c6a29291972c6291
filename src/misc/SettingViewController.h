#pragma once

#include <memory>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The settings list. Until the rest of it is built it holds the password change row.
class SettingViewController : public AbsViewController {
public:
    SettingViewController() { setTitle("设置"); }
    std::string className() const override { return "SettingViewController"; }

    std::shared_ptr<ui::View> updateRow;

    void viewDidLoad() override;
    // "修改密码": the password change.
    void updateAction();
};

}  // namespace mulan
