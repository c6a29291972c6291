#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"

namespace mulan {

// The process-wide tip facility: two-second text tips and the loading HUD over a view, on the toolkit's progress
// HUD. Main thread only.
class JXProgressHUD {
public:
    static constexpr double kTipDuration = 2.0;

    // The one instance, made on the first call.
    static std::shared_ptr<JXProgressHUD> getProgressHUDInstance();

    // withParentView: a text tip in the middle of the view that goes by itself after two seconds and lets
    // touches through to the views under it. A new tip replaces the one showing (over this view or another), so
    // that two tips never lie over each other. An absent text shows nothing.
    void showMessageTip(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& parentView);
    // withParentView: the loading HUD (large white indicator and the text) over the whole view, taking its
    // touches until the view goes or hideLoadingHUD; nothing when the view already has a HUD (a tip included).
    void showLoadingHUD(const std::optional<std::string>& text, const std::shared_ptr<ui::View>& parentView);
    // Hides every HUD among the view's direct subviews.
    void hideLoadingHUD(const std::shared_ptr<ui::View>& parentView);

private:
    std::weak_ptr<ui::ProgressHUD> lastTip_;  // the latest text tip, while its view keeps it
};

}  // namespace mulan
