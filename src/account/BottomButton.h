#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace mulan {

// The wide button of the profile screens: 44 high, 10 points from the left, right and bottom edges of `view`, a white
// title in font 16 over a background picture (and another for the pressed or selected state); added to `view`.
std::shared_ptr<ui::Button> addBottomButton(ui::View& view, const std::string& title, const std::string& background,
                                            const std::string& pressedBackground, unsigned pressedState);

// The blue button of the password forms: 44 high, white title, corner radius 5.
std::shared_ptr<ui::Button> makeFormButton(const ui::Rect& frame, const std::string& title);

}  // namespace mulan
