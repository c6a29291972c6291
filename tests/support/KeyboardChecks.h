#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/View.h"

namespace mulan::test {

// Whether the picture of the screen shows the keyboard up for `field` and the field wholly above it (and above the
// field's own bar, where it has one): its box between the screen's top and the keyboard, and `typed`, the text
// being typed, drawn inside that box. The failure says where each lies.
::testing::AssertionResult editedAboveTheKeyboard(const ui::View& field, const std::string& typed);

// Whether the picture draws `text` wholly above the keyboard (the keyboard hides what lies under it).
::testing::AssertionResult drawnAboveTheKeyboard(const std::string& text);

}  // namespace mulan::test
