/*
 * Shows text tips and loading HUDs through one shared instance. Only showMessageTip keeps state: a
 * weak reference to its latest tip, so that the next tip can hide it. The loading pair works per
 * view: showLoadingHUD adds a HUD only to a view that has none, and hideLoadingHUD hides all of
 * that view's HUDs.
 */
#include "controls/JXProgressHUD.h"

#include "platform/ui/ProgressHUD.h"

namespace mulan {

std::shared_ptr<JXProgressHUD> JXProgressHUD::getProgressHUDInstance() {
    // This is a function-local static, made once on the first call and kept for the rest of the
    // process.
    static const auto instance = std::make_shared<JXProgressHUD>();
    return instance;
}

void JXProgressHUD::showMessageTip(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& parentView) {
    if (!text || !parentView) return;
    // One tip at a time: a new one takes the place of the one showing, wherever that one is.
    if (auto showing = lastTip_.lock(); showing && showing->isShowing()) showing->hide(false);
    auto hud = ui::ProgressHUD::showHUDAddedTo(*parentView, true);
    lastTip_ = hud;
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->setLabelText(*text);
    hud->setMargin(10);
    hud->setYOffset(0);
    hud->setRemoveFromSuperViewOnHide(true);
    // The timed hide is set up right after the tip is shown. Together with remove-on-hide, this
    // lets the tip leave its view by itself.
    hud->hide(true, kTipDuration);
    hud->setUserInteractionEnabled(false);
}

void JXProgressHUD::showLoadingHUD(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& parentView) {
    if (!parentView || !ui::ProgressHUD::allHUDsForView(*parentView).empty()) return;
    auto hud = ui::ProgressHUD::showHUDAddedTo(*parentView, true);
    hud->setMode(ui::ProgressHUD::Mode::Indeterminate);
    // An absent text gives an empty label.
    hud->setLabelText(text.value_or(""));
}

void JXProgressHUD::hideLoadingHUD(const std::shared_ptr<ui::View>& parentView) {
    if (parentView) ui::ProgressHUD::hideAllHUDsForView(*parentView, true);
}

}  // namespace mulan
