/*
 * Creates a DatePickerViewActionSheet just below the parent's bottom edge and sets its title and
 * picker from the wheel. It then wires the confirm and dismiss callbacks and shows the sheet in
 * the parent, returning it to the caller.
 */
#include "controls/RentTimeSheet.h"

#include "Utils/ZRCalendarLogic.h"
#include "controls/DatePickerViewActionSheet.h"

namespace mulan {

namespace {
constexpr int kBeijingOffsetRentTimeSheet = 8 * 3600;
}

std::shared_ptr<DatePickerViewActionSheet> showRentTimeSheet(const std::shared_ptr<ui::View>& parent, bool pickUp,
                                                            const RentTimeRule::Wheel& wheel,
                                                            std::function<void(double date)> chosen,
                                                            std::function<void()> gone) {
    const ui::Rect bounds = parent->bounds();
    auto sheet = std::make_shared<DatePickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    sheet->customView(nullptr, pickUp ? "选择取车时间" : "选择还车时间", std::nullopt, false, std::nullopt);
    // The offset is in seconds: eight hours.
    sheet->datePicker->setTimeZoneOffset(kBeijingOffsetRentTimeSheet);
    sheet->datePicker->setMinuteInterval(RentTimeRule::kMinuteStep);
    sheet->datePicker->setMinimumDate(wheel.minimum);
    sheet->datePicker->setDate(wheel.start);
    // The picker's text is parsed back with ZRCalendarLogic::dateFromString; text that does not
    // parse never reaches `chosen`. The second argument is ignored.
    sheet->finishPicker = [chosen = std::move(chosen)](const std::string& text, double) {
        if (auto date = ZRCalendarLogic::dateFromString(text)) chosen(*date);
    };
    // touchView carries `gone`.
    sheet->touchView = std::move(gone);
    sheet->showInView(parent);
    return sheet;
}

}  // namespace mulan
