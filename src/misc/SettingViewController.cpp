#include "misc/SettingViewController.h"

#include "account/JXUpdatePasswordViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void SettingViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(246 / 255.0));
    const double width = view()->bounds().width();
    updateRow = std::make_shared<ui::View>(ui::Rect{0, 64 + 10, width, 44});
    updateRow->setBackgroundColor(ui::Color::white(1));
    auto title = std::make_shared<ui::Label>(ui::Rect{15, 0, width / 2 - 15, 44});
    title->setText("修改密码");
    title->setFont(ui::Font::system(15));
    title->setTextColor(ui::Color::rgb(0x33, 0x33, 0x33));
    title->setUserInteractionEnabled(false);
    updateRow->addSubview(title);
    auto line = std::make_shared<ui::View>(ui::Rect{15, 43, width - 15, 1});
    line->setBackgroundColor(ui::Color::white(0.8));
    line->setAlpha(0.2);
    updateRow->addSubview(line);
    updateRow->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(bindWeak(*this, &SettingViewController::updateAction)));
    view()->addSubview(updateRow);
}

void SettingViewController::updateAction() {
    platform::AnalyticsService::shared().event("PersonalCenter_ChangePassword");
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<JXUpdatePasswordViewController>(), true);
    }
}

}  // namespace mulan
