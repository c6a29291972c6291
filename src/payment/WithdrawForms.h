#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mulan::ui {
class Button;
class Label;
class TextField;
}  // namespace mulan::ui

namespace mulan {

// The pieces the withdrawal forms share.
namespace withdrawforms {

// A white row 44 points high across the screen at `y`, with its caption at the left.
std::shared_ptr<ui::View> formRow(double y, const std::string& caption);
// The field of a form row, right of its caption.
std::shared_ptr<ui::TextField> formField(ui::View& row, const std::string& placeholder);
// The label of a form row that shows a fixed value, right of its caption.
std::shared_ptr<ui::Label> formValue(ui::View& row);
// The switch "设为默认提现账户": a check box that is selected while on.
std::shared_ptr<ui::Button> defaultSwitch(double y);
// The form's main button: white on blue, grey while disabled.
std::shared_ptr<ui::Button> mainButton(double y, const std::string& title);
void setMainButtonEnabled(ui::Button& button, bool enabled);

}  // namespace withdrawforms
}  // namespace mulan
