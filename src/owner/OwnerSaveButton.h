#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"

namespace mulan {

// The save button of the owner's setting screens: full width, 44 high at the bottom of `view`, a white title on
// the picture "home_bottom_bg"; added to `view`.
std::shared_ptr<ui::Button> addOwnerSaveButton(ui::View& view, const std::string& title = "保存");

// A setting form whose record did not load must not offer its defaults as the car's values: `form` (the fields
// and the save button) is hidden and the failure is told in its place under the navigation bar, with "重新加载"
// calling `retry`. A null entry of `form` (a part not built yet) is skipped.
void showOwnerFormFailed(ui::View& view, const std::vector<ui::View*>& form, const std::string& tip,
                         std::function<void()> retry);
// The record loaded: the failure goes and `form` shows again.
void showOwnerFormLoaded(ui::View& view, const std::vector<ui::View*>& form);

}  // namespace mulan
