#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fixed date texts that the calendar, the search and the order screens exchange. Dates are seconds since 1970,
// as the platform clock gives them; the texts are read and written in Beijing time, as the server's, whatever the
// phone's zone.
namespace mulan::ZRCalendarLogic {

// "yyyy-MM-dd HH:mm".
std::string stringFromDate(double date);
// A "yyyy-MM-dd HH:mm" text as a date; nothing when the text does not fit.
std::optional<double> dateFromString(std::string_view text);
// A "yyyy-MM-dd" text as the start of that day; nothing when the text does not fit.
std::optional<double> stringToNsDateWithString(std::string_view text);
// A date as "yyyy-MM-dd".
std::string dateToStringWithDate(double date);

// The year, the month 1 to 12 and the day of the month of the date.
int year(double date);
int month(double date);
int day(double date);

}  // namespace mulan::ZRCalendarLogic
