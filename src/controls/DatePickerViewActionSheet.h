#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/CustomActionSheetBase.h"
#include "platform/ui/DatePicker.h"

namespace mulan {

// The sheet of a date and a time: "完成" hands the wheel's date as "yyyy-MM-dd HH:mm" (the phone's zone, or the
// wheel's own zone when one is set) and the date itself. The users set the wheel's limits, minute step and shown date through `datePicker`.
class DatePickerViewActionSheet : public CustomActionSheetBase {
public:
    explicit DatePickerViewActionSheet(const ui::Rect& frame);
    std::string className() const override { return "DatePickerViewActionSheet"; }

    // customView:withPickerTitle:validateDate:isMaxDate:maxDate: — the tool bar and a date-and-time wheel. The
    // custom view and the three date arguments have no effect.
    void customView(const std::shared_ptr<ui::View>& customView, const std::string& withPickerTitle,
                    std::optional<double> validateDate, bool isMaxDate, std::optional<double> maxDate);
    void cancel(ui::BarButtonItem* sender) override;
    void done(ui::BarButtonItem* sender) override;

    // "yyyy-MM-dd HH:mm" (the phone's zone) to whole seconds since 1970; 0 for a text that does not read.
    static std::int64_t getTimeStamp(const std::string& text);
    // Whole seconds since 1970 to "yyyy-MM-dd HH:mm" in the phone's zone.
    static std::string confirmDate(std::int64_t seconds);

    std::function<void(const std::string& text, double date)> finishPicker;
    std::function<void()> cancelPicker;
    std::shared_ptr<ui::DatePicker> datePicker;
    bool isPan = false;
};

}  // namespace mulan
