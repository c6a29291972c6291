/*
 * A time-only sheet. customView builds the toolbar and a Beijing-time wheel stepping by
 * kMinuteStep. done hands the picker's time as "HH:mm" to finishTimePicker and then closes the
 * sheet through the base. cancel closes first and then calls cancelPicker. Any wheel movement sets
 * isPan.
 */
#include "controls/TimePickerViewActionSheet.h"

#include <cmath>
#include <cstdint>

#include "Utils/DatePattern.h"
#include "platform/base/WeakBind.h"

namespace mulan {

TimePickerViewActionSheet::TimePickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}

// Only the title is used; the view, the two dates and the flag are ignored.
void TimePickerViewActionSheet::customView(const std::shared_ptr<ui::View>&, const std::string& withPickerTitle,
                                           std::optional<double>, bool, std::optional<double>) {
    toolsBarWithTitleItem(withPickerTitle);
    timePicker = std::make_shared<ui::DatePicker>(ui::Rect{0, kToolbarHeight, screenWidth(), kWheelHeight});
    timePicker->setDatePickerMode(ui::DatePickerMode::Time);
    timePicker->setMinuteInterval(kMinuteStep);
    timePicker->setTimeZoneOffset(kBeijingOffset);
    timePicker->setBackgroundColor(ui::Color::whiteColor());
    // isPan is set through bindWeak on the sheet rather than a raw capture.
    timePicker->addTarget(this, "timeChanged", ui::ControlEvent::ValueChanged,
                          bindWeak(*this, [](TimePickerViewActionSheet& sheet) { sheet.isPan = true; }));
    addSubview(timePicker);
}

void TimePickerViewActionSheet::done(ui::BarButtonItem* sender) {
    if (finishTimePicker && timePicker) {
        // The time is floored to whole seconds before formatting, so 3600.7 formats as 3600. A
        // failed format passes an empty string.
        const auto seconds = static_cast<std::int64_t>(std::floor(timePicker->date()));
        finishTimePicker(dates::format(seconds, "HH:mm", dates::Zone::Beijing).value_or(""));
    }
    // The base's done runs even when there is no callback or picker.
    CustomActionSheetBase::done(sender);
}

void TimePickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    // The order is the reverse of done: the base cancel runs before the callback.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
