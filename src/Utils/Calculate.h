#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text helpers kept together for callers that want them in one place; each stands on the project's own helper for
// the job (text metrics, the cipher, the HTTP engine's escaping, date patterns). Dates are in the phone's zone.
namespace mulan::Calculate {

// The height of the text word-wrapped within `width`, and its width on lines `height` high, in the system font of
// that size, rounded up to whole points.
double calculateStringHeight(std::string_view text, double fontSize, double width);
double calculateStringWidth(std::string_view text, double fontSize, double height);
// How long ago a "yyyy-MM-dd HH:mm:ss" time was (a fraction after "." is cut off): "刚刚" under a minute, then
// whole minutes "N分前", hours "N小时前" or days "N天前"; empty for a text that is not such a time.
std::string intervalSinceNow(std::string_view time);
// 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
std::string md5(std::string_view text);
// Whether the text is a mobile number of one of the carriers' number ranges (eleven digits).
bool isMobileNumber(std::string_view text);
// Percent-escaping of every byte but letters, digits and "-._~", and its reverse (absent for a broken escape).
std::string URLEncodingUTF8String(std::string_view text);
std::optional<std::string> URLDecodingUTF8String(std::string_view text);
// The moment as "yyyy-MM-dd hh:mm:ss" (a 12-hour clock, as written), and a "yyyy-MM-dd HH:mm:ss" text as seconds
// since 1970 (absent when it is not such a time).
std::string getDate(std::int64_t seconds);
std::optional<std::int64_t> getTimeStamp(std::string_view time);

}  // namespace mulan::Calculate
