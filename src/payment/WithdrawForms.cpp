/*
 * Builds the shared pieces of the withdrawal forms: captioned white rows, the text field or
 * fixed-value label placed right of a row's caption, the default-account check box and the
 * full-width main button. Every width is read from the screen bounds at the moment of the call,
 * and the fixed caption column of kCaptionWidth splits each row between caption and content.
 * formField and formValue add their view into a row that formRow returned. The main button's
 * colour should be changed only through setMainButtonEnabled, so that its background follows its
 * enabled state.
 */
#include "payment/WithdrawForms.h"

#include "controls/Style.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mulan::withdrawforms {

namespace {
// Caption column width: the caption runs from x 15 to 100, and fields start at x 100.
constexpr double kCaptionWidth = 100;
double formWidth() { return ui::Application::shared().screenBounds().width(); }
}  // namespace

std::shared_ptr<ui::View> formRow(double y, const std::string& caption) {
    auto row = std::make_shared<ui::View>(ui::Rect{0, y, formWidth(), style::kRowHeight});
    row->setBackgroundColor(ui::Color::whiteColor());
    // Width is kCaptionWidth minus the 15-point left inset, so the caption ends exactly where the
    // field begins.
    auto label = std::make_shared<ui::Label>(ui::Rect{15, 0, kCaptionWidth - 15, style::kRowHeight});
    label->setText(caption);
    label->setFont(style::bodyFont());
    label->setTextColor(style::ink());
    row->addSubview(label);
    // One-point separator on the row's bottom edge, inset 15 on the left so it lines up with the
    // caption.
    auto line = std::make_shared<ui::View>(ui::Rect{15, style::kRowHeight - 1, formWidth() - 15, 1});
    line->setBackgroundColor(style::sheetLine());
    row->addSubview(line);
    return row;
}

std::shared_ptr<ui::TextField> formField(ui::View& row, const std::string& placeholder) {
    // On a 375-point screen the field spans x 100 to 360, leaving the same 15-point right margin
    // as the separator.
    auto field = std::make_shared<ui::TextField>(ui::Rect{kCaptionWidth, 0, formWidth() - kCaptionWidth - 15, style::kRowHeight});
    field->setPlaceholder(placeholder);
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    row.addSubview(field);
    return field;
}

std::shared_ptr<ui::Label> formValue(ui::View& row) {
    // Ends 60 points before the right edge (at 315 on a 375-point screen), unlike formField's
    // 15-point margin.
    auto label = std::make_shared<ui::Label>(ui::Rect{kCaptionWidth, 0, formWidth() - kCaptionWidth - 60, style::kRowHeight});
    label->setFont(style::bodyFont());
    label->setTextColor(style::ink());
    row.addSubview(label);
    return label;
}

std::shared_ptr<ui::Button> defaultSwitch(double y) {
    auto button = std::make_shared<ui::Button>(ui::Rect{15, y, 200, 30});
    button->setImage(ui::imageNamed("checkbox_unselected"));
    // The caller toggles the button's selected state; the image follows it with no further code.
    button->setImage(ui::imageNamed("checkbox_selected"), ui::ControlState::Selected);
    button->setTitle("设为默认提现账户");
    button->titleLabel()->setFont(style::detailFont());
    button->setTitleColor(style::secondaryText());
    button->setContentHorizontalAlignment(ui::ContentAlignment::Left);
    // Moves the title 8 points right of the check box image.
    button->setTitleEdgeInsets({0, 8, 0, 0});
    return button;
}

std::shared_ptr<ui::Button> mainButton(double y, const std::string& title) {
    auto button = std::make_shared<ui::Button>(ui::Rect{15, y, formWidth() - 30, style::kRowHeight});
    button->setTitle(title);
    button->titleLabel()->setFont(style::standardFont());
    button->setTitleColor(ui::Color::whiteColor());
    button->setCornerRadius(4);
    // Sets the initial enabled state and its brand background through the same path used for later
    // toggles.
    setMainButtonEnabled(*button, true);
    return button;
}

void setMainButtonEnabled(ui::Button& button, bool enabled) {
    button.setEnabled(enabled);
    button.setBackgroundColor(enabled ? style::brand() : style::disabledButton());
}

}  // namespace mulan::withdrawforms
