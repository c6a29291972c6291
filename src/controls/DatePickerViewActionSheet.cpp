/*
 * Builds a tool bar over a date-and-time wheel. On done, it turns the wheel's date into minute
 * text for finishPicker before the base closes the sheet. The text uses the wheel's fixed offset
 * when it has one; otherwise it uses the phone's zone through the dates helpers, which
 * getTimeStamp and confirmDate also use.
 */
#include "controls/DatePickerViewActionSheet.h"

#include <cmath>
#include <ctime>

#include "Utils/DatePattern.h"
#include "platform/base/WeakBind.h"

namespace mulan {

namespace {

// "yyyy-MM-dd HH:mm" of the wall clock at a fixed offset from UTC.
std::string textAtOffset(std::int64_t seconds, int offset) {
    // Adding the offset and reading the result as UTC gives that zone's wall clock: 0 seconds at
    // offset 3600 reads "1970-01-01 01:00".
    const std::time_t shifted = static_cast<std::time_t>(seconds + offset);
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

}  // namespace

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
        // floor rounds fractions toward earlier times, so -0.5 becomes -1, not 0.
        const auto seconds = static_cast<std::int64_t>(std::floor(date));
        finishPicker(datePicker->timeZoneOffset() ? textAtOffset(seconds, *datePicker->timeZoneOffset())
                                                  : confirmDate(seconds),
                     date);
    }
    CustomActionSheetBase::done(sender);
}

void DatePickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    // The base runs first, so pickerDimissed and touchView both run before cancelPicker.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

std::int64_t DatePickerViewActionSheet::getTimeStamp(const std::string& text) {
    // A text that does not parse reads as 0, which cannot be told apart from the 1970 epoch
    // itself.
    return dates::parse(text, dates::kMinutePattern, dates::Zone::Local).value_or(0);
}

std::string DatePickerViewActionSheet::confirmDate(std::int64_t seconds) {
    return dates::format(seconds, dates::kMinutePattern, dates::Zone::Local).value_or("");
}

}  // namespace mulan
