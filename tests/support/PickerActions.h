#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/PickerView.h"

namespace mulan::test {

// Turns a column of a picker wheel to a row as a user does: a drag up or down over the column by the rows'
// distance, through hit-testing (so a covered or hidden wheel cannot be turned).
::testing::AssertionResult spin(const std::shared_ptr<ui::PickerView>& picker, long component, long row);
// The text a row of a column shows now (its label's text), if the row is among the visible ones.
std::string rowText(const ui::PickerView& picker, long row, long component);

}  // namespace mulan::test
