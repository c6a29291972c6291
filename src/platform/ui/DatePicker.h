#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"

namespace mulan::ui {

enum class DatePickerMode { Time, DateAndTime, Date };

// The platform's date wheel in the phone's time zone (the process's local zone) unless a fixed zone is set, 24-hour
// clock. Dates are seconds
// since 1970, as the platform clock gives them.
//  - Time mode: an hour column (00–23) and a minute column.
//  - Date-and-time mode: a day column ("3月8日 周二", "今天" for the present day), an hour and a minute column.
//  - Date mode: the day column alone; turning it keeps the date's time of day.
// The minute column offers the multiples of minuteInterval. A date set from code is limited to the minimum and
// maximum; with an interval above 1 it is then snapped to what the wheel can show (whole minutes, rounded down to
// the interval, or up to the next step when rounding down would fall below the minimum), so that the date always
// reads as the wheel shows it. When the user turns a column the date becomes what the wheel shows, is limited to
// the minimum and maximum (the wheel springs back), and the control sends ValueChanged. Main thread only.
class DatePicker : public Control {
public:
    explicit DatePicker(const Rect& frame = {});
    ~DatePicker() override;
    std::string className() const override { return "DatePicker"; }
    std::string outlineDescription() const override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    double date() const { return date_; }
    void setDate(double date, bool animated = false);
    const std::optional<double>& minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<double> date);
    const std::optional<double>& maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<double> date);
    int minuteInterval() const { return minuteInterval_; }
    // 1 to 30 and a divisor of 60; other values are ignored, as on the phone.
    void setMinuteInterval(int interval);
    // The zone the wheel shows its days and times in, as seconds east of UTC; nothing for the phone's own zone.
    const std::optional<int>& timeZoneOffset() const { return zoneOffset_; }
    void setTimeZoneOffset(std::optional<int> secondsEastOfUtc);
    const std::string& locale() const { return locale_; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }

    // The wheel inside, for reading what it shows and for turning its columns as a user does.
    const std::shared_ptr<PickerView>& wheel() const { return wheel_; }

    void layoutSubviews() override;

private:
    class Columns;
    friend class Columns;
    double limited(double date) const;
    void showDate();
    void wheelChanged();

    std::shared_ptr<Columns> columns_;
    std::shared_ptr<PickerView> wheel_;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    double date_ = 0;
    std::optional<double> minimum_;
    std::optional<double> maximum_;
    int minuteInterval_ = 1;
    std::optional<int> zoneOffset_;
    std::string locale_;
};

}  // namespace mulan::ui
