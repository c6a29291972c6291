#pragma once

#include <cstdint>
#include <string>

// Date texts in Beijing time, whatever the phone's zone, as the server writes its times. Milliseconds since 1970
// are cut to whole seconds.
namespace mulan::dateTexts {

// A countdown "mm:ss" whose minutes may pass 59 (3,725,000 gives "62:05"); a negative count shows "00:00".
std::string confromTime(std::int32_t milliseconds);
std::string confromDate(std::int64_t milliseconds);             // "yyyy-MM-dd HH:mm"
std::string confromOnlyMonthAndDay(std::int64_t milliseconds);  // "MM月dd日 HH:mm"
// Dates are seconds since 1970, as the platform clock gives them.
std::string confromOnlyDate(double date);  // "yyyy-MM-dd"
std::string confromOnlyMD(double date);    // "MM-dd"
std::string formatWeekDate(double date);   // "MM月dd日 EEEE HH:mm", the weekday as 星期一 … 星期日

}  // namespace mulan::dateTexts
