#include "controls/DatePickerViewActionSheet.h"

#include <cmath>

#include "Utils/DatePattern.h"
#include "platform/base/WeakBind.h"

namespace mulan {

DatePickerViewActionSheet::DatePickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}

void DatePickerViewActionSheet::customView(const std::shared_ptr<ui::View>&, const std::string& withPickerTitle,
                                           std::optional<double>, bool, std::optional<double>) {
    toolsBarWithTitleItem(withPickerTitle);
    datePicker = std::make_shared<ui::DatePicker>(ui::Rect{0, kToolbarHeight, screenWidth(), kWheelHeight});
    datePicker->setDatePickerMode(ui::DatePickerMode::DateAndTime);
    datePicker->setBackgroundColor(ui::Color::whiteColor());
    datePicker->addTarget(this, "dateChanged", ui::ControlEvent::ValueChanged,
                          bindWeak(*this, [](DatePickerViewActionSheet& sheet) { sheet.isPan = true; }));
    addSubview(datePicker);
}

void DatePickerViewActionSheet::done(ui::BarButtonItem* sender) {
    if (finishPicker && datePicker) {
        const double date = datePicker->date();
        finishPicker(confirmDate(static_cast<std::int64_t>(std::floor(date))), date);
    }
    CustomActionSheetBase::done(sender);
}

void DatePickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

std::int64_t DatePickerViewActionSheet::getTimeStamp(const std::string& text) {
    return dates::parse(text, dates::kMinutePattern, dates::Zone::Local).value_or(0);
}

std::string DatePickerViewActionSheet::confirmDate(std::int64_t seconds) {
    return dates::format(seconds, dates::kMinutePattern, dates::Zone::Local).value_or("");
}

}  // namespace mulan
