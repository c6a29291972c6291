/*
 * Text helpers built on the project's own utilities: text metrics rounded up, a relative "time
 * ago" label, MD5, mobile-number matching, percent escaping and its reverse, and second-precision
 * date texts in the phone's zone. intervalSinceNow reads its time through getTimeStamp, so both
 * share the one "yyyy-MM-dd HH:mm:ss" pattern.
 */
#include "Utils/Calculate.h"

#include <cmath>
#include <regex>

#include "Utils/Cipher.h"
#include "Utils/DatePattern.h"
#include "Utils/TextLayout.h"
#include "platform/Services.h"
#include "platform/net/HttpEngine.h"

namespace mulan::Calculate {

namespace {
constexpr std::string_view kSecondPattern = "yyyy-MM-dd HH:mm:ss";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

double calculateStringHeight(std::string_view text, double fontSize, double width) {
    return std::ceil(textLayout::calculateTextHeight(text, width, fontSize));
}

double calculateStringWidth(std::string_view text, double fontSize, double height) {
    // The line height is truncated to whole points before measuring, so 20.7 is measured as 20.
    return std::ceil(textLayout::calculateTextWidth(text, fontSize, static_cast<std::int32_t>(height)));
}

std::string intervalSinceNow(std::string_view time) {
    // Cutting from the first '.' lets a time with fractional seconds parse against the seconds
    // pattern; a text with no '.' is used whole.
    const auto moment = getTimeStamp(time.substr(0, time.find('.')));
    if (!moment) return {};
    const double now = platform::Services::current().clock().now();
    const auto age = static_cast<std::int64_t>(std::floor(now - static_cast<double>(*moment)));
    // A negative age, meaning a time in the future, also gives "刚刚". Each unit is cut down, not
    // rounded: 3599 seconds gives "59分前" and 7200 gives "2小时前".
    if (age < 60) return "刚刚";
    if (age < 3600) return std::to_string(age / 60) + "分前";
    if (age < 86400) return std::to_string(age / 3600) + "小时前";
    return std::to_string(age / 86400) + "天前";
}

std::string md5(std::string_view text) { return cipher::md5(text); }

bool isMobileNumber(std::string_view text) {
    // Any mobile range, then China Mobile, China Unicom and China Telecom.
    static const std::regex kRanges[] = {
        std::regex(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)"),
        std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)"),
        std::regex(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)"),
        std::regex(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)"),
    };
    const std::string number(text);
    // regex_match needs the whole text to fit a range, so surrounding spaces or a leading "+86"
    // never match.
    for (const auto& range : kRanges) {
        if (std::regex_match(number, range)) return true;
    }
    return false;
}

std::string URLEncodingUTF8String(std::string_view text) { return platform::HttpEngine::percentEscape(text); }

std::optional<std::string> URLDecodingUTF8String(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // An escape needs two more characters. "%4" at the end or "%G1" yields no result, while
        // "a%20b" gives "a b".
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::string getDate(std::int64_t seconds) {
    return dates::format(seconds, "yyyy-MM-dd hh:mm:ss", dates::Zone::Local).value_or("");
}

std::optional<std::int64_t> getTimeStamp(std::string_view time) {
    return dates::parse(time, kSecondPattern, dates::Zone::Local);
}

}  // namespace mulan::Calculate
