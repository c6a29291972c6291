#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/CustomActionSheetBase.h"
#include "platform/ui/DatePicker.h"

namespace mulan {

// The sheet of an hour and a minute in steps of kMinuteStep, in Beijing time whatever the phone's zone: "完成" hands
// the wheel's time as "HH:mm".
class TimePickerViewActionSheet : public CustomActionSheetBase {
public:
    static constexpr int kMinuteStep = 15;
    static constexpr int kBeijingOffset = 8 * 3600;

    explicit TimePickerViewActionSheet(const ui::Rect& frame);
    std::string className() const override { return "TimePickerViewActionSheet"; }

    // customView:withPickerTitle:validateDate:isMaxDate:maxDate: — the tool bar and a time wheel in Beijing time;
    // the custom view and the date arguments have no effect.
    void customView(const std::shared_ptr<ui::View>& customView, const std::string& withPickerTitle,
                    std::optional<double> validateDate, bool isMaxDate, std::optional<double> maxDate);
    void cancel(ui::BarButtonItem* sender) override;
    void done(ui::BarButtonItem* sender) override;
    void setIsPan(bool pan) { isPan = pan; }

    std::function<void(const std::string& text)> finishTimePicker;
    std::function<void()> cancelPicker;
    std::shared_ptr<ui::DatePicker> timePicker;
    bool isPan = false;
};

}  // namespace mulan
