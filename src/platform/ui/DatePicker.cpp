/*
 * Shows a date as wheel columns, by mode: a day column, hour and minute columns, or all three. It
 * keeps date_, in seconds since 1970, in step with the wheel. Columns serves as the wheel's data
 * source and delegate and reads the owner's mode, limits, zone offset and minute interval. Setters
 * clamp and snap the date through limited() and move the wheel with showDate(). A turn of the
 * wheel goes to wheelChanged(), which rebuilds the date from the selected rows, snaps it again,
 * moves the wheel and sends ValueChanged. Day rows count days from firstDay() in the calendar of
 * the chosen zone.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/Services.h"

namespace mulan::ui {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long daysFromCivil(long y, long m, long d) {
    // January and February count as the end of the previous year, so a leap day falls last in its
    // year. For example, 1970-01-01 gives 0.
    y -= m <= 2;
    // Floor division, so negative years land in the era before, not after.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::tm civilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    std::tm tm{};
    tm.tm_mday = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    tm.tm_mon = static_cast<int>(mp < 10 ? mp + 2 : mp - 10);
    tm.tm_year = static_cast<int>(yoe + era * 400 + (tm.tm_mon <= 1 ? 1 : 0) - 1900);
    // Adding 11 keeps a negative remainder from going below zero: day -1 gives (-1 + 11) % 7 = 3,
    // a Wednesday.
    tm.tm_wday = static_cast<int>(((days - 719468) % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    return tm;
}

// The wall clock of the date in the phone's zone, or at a fixed offset from UTC (seconds east) when one is given.
std::tm localTime(double date, std::optional<int> offset) {
    // floor rather than truncation, so a fraction of a second before 1970 rounds down into the
    // earlier second.
    const auto seconds = static_cast<std::time_t>(std::floor(date));
    std::tm tm{};
    if (!offset) {
        localtime_r(&seconds, &tm);
        return tm;
    }
    // Shifting by the fixed offset and reading the result as UTC gives the wall clock with no
    // daylight saving.
    const std::time_t shifted = seconds + *offset;
    gmtime_r(&shifted, &tm);
    return tm;
}

long localDay(double date, std::optional<int> offset) {
    const std::tm tm = localTime(date, offset);
    return daysFromCivil(tm.tm_year + 1900L, tm.tm_mon + 1L, tm.tm_mday);
}

double fromLocal(long day, int hour, int minute, std::optional<int> offset) {
    // With a fixed offset this is plain arithmetic: day 0 at 08:00 with offset 28800 gives 0.
    if (offset) return static_cast<double>(day * 86400L + hour * 3600L + minute * 60L - *offset);
    std::tm tm = civilFromDays(day);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    // -1 leaves daylight saving to mktime, which also settles wall times that are skipped or
    // repeated.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

std::string twoDigits(long value) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02ld", value);
    return buffer.data();
}

// Without limits the day column spans these days (1970 to the end of 2099).
constexpr long kFirstDay = 0;
constexpr long kLastDay = 47481;

}  // namespace

// The wheel's data source and delegate: the columns of the mode.
class DatePicker::Columns : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Columns(DatePicker& owner) : owner_(owner) {}

    long firstDay() const { return owner_.minimum_ ? localDay(*owner_.minimum_, owner_.zoneOffset_) : kFirstDay; }
    long lastDay() const {
        // max keeps at least one day row when the maximum falls on a day before the minimum.
        return std::max(firstDay(), owner_.maximum_ ? localDay(*owner_.maximum_, owner_.zoneOffset_) : kLastDay);
    }
    bool hasDays() const { return owner_.mode_ != DatePickerMode::Time; }
    bool hasTime() const { return owner_.mode_ != DatePickerMode::Date; }
    long hourComponent() const { return hasDays() ? 1 : 0; }

    long numberOfComponentsInPickerView(PickerView&) override { return (hasDays() ? 1 : 0) + (hasTime() ? 2 : 0); }
    long numberOfRowsInComponent(PickerView&, long component) override {
        if (hasDays() && component == 0) return lastDay() - firstDay() + 1;
        // Minute rows step by the interval: an interval of 15 gives 4 rows, titled 00, 15, 30 and
        // 45.
        return component == hourComponent() ? 24 : 60 / owner_.minuteInterval_;
    }
    double widthForComponent(PickerView& picker, long component) override {
        const double width = picker.bounds().width();
        // Returns 0 when only days or only time are shown. Otherwise the day column takes 45% of
        // the width and each time column 20%.
        if (!hasDays() || !hasTime()) return 0;
        return component == 0 ? width * 0.45 : width * 0.2;
    }
    std::optional<std::string> titleForRow(PickerView&, long row, long component) override {
        if (hasDays() && component == 0) return dayTitle(firstDay() + row);
        if (component == hourComponent()) return twoDigits(row);
        return twoDigits(row * owner_.minuteInterval_);
    }
    void didSelectRow(PickerView&, long, long) override { owner_.wheelChanged(); }

    std::string dayTitle(long day) const {
        static const std::array<const char*, 7> weekdays{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
        // The "today" label is used only when services are installed and the day matches the
        // clock's day in the same zone.
        if (platform::Services::isInstalled() &&
            day == localDay(platform::Services::current().clock().now(), owner_.zoneOffset_)) {
            return "今天";
        }
        const std::tm tm = civilFromDays(day);
        return std::to_string(tm.tm_mon + 1) + "月" + std::to_string(tm.tm_mday) + "日 " +
               weekdays[static_cast<std::size_t>(tm.tm_wday)];
    }

private:
    DatePicker& owner_;
};

DatePicker::DatePicker(const Rect& frame)
    : Control(frame), columns_(std::make_shared<Columns>(*this)), wheel_(std::make_shared<PickerView>(bounds())) {
    // Starts at the clock's current time in whole seconds.
    if (platform::Services::isInstalled()) date_ = std::floor(platform::Services::current().clock().now());
    addSubview(wheel_);
    wheel_->setDelegate(columns_);
    wheel_->setDataSource(columns_);
    showDate();
}

DatePicker::~DatePicker() = default;

std::string DatePicker::outlineDescription() const {
    const std::tm tm = localTime(date_, zoneOffset_);
    std::array<char, 32> buffer{};
    std::strftime(buffer.data(), buffer.size(), "%Y-%m-%d %H:%M", &tm);
    return buffer.data();
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    // Reloaded because the mode changes how many columns there are and what they hold.
    wheel_->reloadAllComponents();
    showDate();
}

double DatePicker::limited(double date) const {
    if (minimum_ && date < *minimum_) date = *minimum_;
    if (maximum_ && date > *maximum_) date = *maximum_;
    if (minuteInterval_ <= 1) return date;
    const double step = 60.0 * minuteInterval_;
    // Whole minutes of the local clock: zones are whole minutes away from UTC, so steps of the interval line up
    // with the local minute once the local offset is taken into account.
    const std::tm tm = localTime(date, zoneOffset_);
    // For example, 10:37:20 with an interval of 15 drops 20 seconds and 7 minutes, giving
    // 10:30:00.
    const double start = std::floor(date) - tm.tm_sec - (tm.tm_min % minuteInterval_) * 60.0;
    // When snapping down drops below the minimum, the date moves one step forward: a minimum of
    // 10:32 gives 10:30, which is too early, so the result is 10:45.
    if (minimum_ && start < *minimum_) return start + step;
    return start;
}

void DatePicker::setDate(double date, bool) {
    date_ = limited(date);
    showDate();
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    minimum_ = date;
    wheel_->reloadAllComponents();
    // Re-clamps the current date to the new limits and moves the wheel to match.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    maximum_ = date;
    wheel_->reloadAllComponents();
    setDate(date_);
}

void DatePicker::setTimeZoneOffset(std::optional<int> secondsEastOfUtc) {
    zoneOffset_ = secondsEastOfUtc;
    wheel_->reloadAllComponents();
    setDate(date_);
}

void DatePicker::setMinuteInterval(int interval) {
    // Only intervals that divide 60 are kept (1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30); any other
    // value is ignored.
    if (interval < 1 || interval > 30 || 60 % interval != 0) return;
    minuteInterval_ = interval;
    wheel_->reloadAllComponents();
    // Only the wheel moves here; date_ is not snapped to the new interval until the next setDate
    // or wheel change.
    showDate();
}

void DatePicker::showDate() {
    const std::tm tm = localTime(date_, zoneOffset_);
    if (columns_->hasDays()) wheel_->selectRow(localDay(date_, zoneOffset_) - columns_->firstDay(), 0, false);
    if (!columns_->hasTime()) return;
    wheel_->selectRow(tm.tm_hour, columns_->hourComponent(), false);
    // The minute row rounds down: minute 37 with an interval of 15 selects row 2, shown as 30.
    wheel_->selectRow(tm.tm_min / minuteInterval_, columns_->hourComponent() + 1, false);
}

void DatePicker::wheelChanged() {
    const long hourColumn = columns_->hourComponent();
    // In time-only mode the date keeps its current local day.
    const long day = columns_->hasDays() ? columns_->firstDay() + wheel_->selectedRowInComponent(0)
                                         : localDay(date_, zoneOffset_);
    const std::tm shown = localTime(date_, zoneOffset_);
    const auto hour = columns_->hasTime() ? static_cast<int>(wheel_->selectedRowInComponent(hourColumn)) : shown.tm_hour;
    const auto minute = columns_->hasTime()
                            ? static_cast<int>(wheel_->selectedRowInComponent(hourColumn + 1) * minuteInterval_)
                            : shown.tm_min;
    // Clamped again because rows at the ends of the range can form a time outside the limits.
    date_ = limited(fromLocal(day, hour, minute, zoneOffset_));
    showDate();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::layoutSubviews() { wheel_->setFrame(bounds()); }

}  // namespace mulan::ui
