#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace mulan {

// The save button of the owner's setting screens: full width, 44 high at the bottom of `view`, a white title on
// the picture "home_bottom_bg"; added to `view`.
std::shared_ptr<ui::Button> addOwnerSaveButton(ui::View& view, const std::string& title = "保存");

}  // namespace mulan
