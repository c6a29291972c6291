/*
 * Reads and writes date texts through a small pattern language. elementsOf splits a pattern into
 * field runs and literal text. parse walks those elements over the text to fill calendar fields,
 * then turns the fields into seconds. format turns seconds into fields and writes each element.
 * Beijing time uses fixed-offset arithmetic (daysFromCivil in, gmtime_r on a shifted moment out),
 * while the local zone goes through mktime and localtime_r.
 */
#include "Utils/DatePattern.h"

#include <cerrno>
#include <ctime>
#include <algorithm>
#include <limits>
#include <vector>

#include "Utils/TextRules.h"

namespace mulan::dates {

namespace {

// One element of a pattern: a run of one field letter, or literal text.
struct Element {
    // The field's letter, or 0 for literal text; count is how many times the letter repeats
    // ("yyyy" is 'y', 4).
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

// Whether an element is read as digits; parse uses this to tell whether the next field abuts the
// current one.
bool isNumeric(const Element& e) { return e.letter != 0 && e.letter != 'a'; }

std::optional<std::vector<Element>> elementsOf(std::string_view pattern) {
    std::vector<Element> elements;
    // Returns the literal at the end, making a new one only when the last element is a field, so
    // "-" followed by quoted text forms a single literal element.
    auto literal = [&elements]() -> std::string& {
        if (elements.empty() || elements.back().letter != 0) elements.emplace_back();
        return elements.back().literal;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text; '' stands for a quote, inside quotes or out.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal() += '\'';
                i += 2;
                continue;
            }
            std::string& text = literal();
            for (++i;; ++i) {
                if (i >= pattern.size()) return std::nullopt;  // never closed
                if (pattern[i] != '\'') {
                    text += pattern[i];
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    text += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
        } else if (textRules::isAsciiLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            const int count = static_cast<int>(end - i);
            const bool known = std::string_view("yMdHhmsSa").find(c) != std::string_view::npos;
            // Letters outside the set, and MMM or longer, reject the pattern, so parse and format
            // both give no result.
            if (!known || (c == 'M' && count > 2)) return std::nullopt;
            elements.push_back(Element{c, count, {}});
            i = end;
        } else {
            literal() += c;
            ++i;
        }
    }
    return elements;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Counting years from March puts 29 February at the end of the year. 1970-01-01 traces as year
    // 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080; then 4 × 146097 + 135080 −
    // 719468 = 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 is a leap year and 1900 is not; month must be 1 to 12 to index the
    // table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string padded(std::int64_t value, int width) {
    // The sign goes before the zeros: -5 at width 3 gives "-005".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::optional<std::int64_t> parse(std::string_view text, std::string_view pattern, Zone zone) {
    const auto elements = elementsOf(pattern);
    if (!elements) return std::nullopt;
    // Defaults for fields absent from the pattern; hour12 stays -1 unless an 'h' field was read.
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int hour12 = -1;
    bool afternoon = false;
    std::size_t at = 0;
    for (std::size_t e = 0; e < elements->size(); ++e) {
        const Element& element = (*elements)[e];
        if (element.letter == 0) {
            if (text.substr(at, element.literal.size()) != element.literal) return std::nullopt;
            at += element.literal.size();
            continue;
        }
        if (element.letter == 'a') {
            const std::string_view marker = text.substr(at, 2);
            if (marker != "AM" && marker != "PM") return std::nullopt;
            afternoon = marker == "PM";
            at += 2;
            continue;
        }
        // A number: exactly as many digits as letters when the next field follows without a separator.
        const bool abutting = e + 1 < elements->size() && isNumeric((*elements)[e + 1]);
        // The most digits a field may take: "yy" takes 2, longer years at least 4, fractions up to
        // 9, and other fields at least 2. In "yyyy-M-d", "M" reads "3" from "2024-3-5" and stops
        // at '-'. Abutting fields in "yyyyMMdd" take exactly 4, 2 and 2 digits of "20240305".
        std::size_t most = element.letter == 'y' ? (element.count == 2 ? 2 : std::max(element.count, 4))
                         : element.letter == 'S' ? 9
                                                 : std::max(element.count, 2);
        if (abutting) most = static_cast<std::size_t>(element.count);
        // Nine digits at most keeps the value within int, so the cast below cannot overflow.
        most = std::min<std::size_t>(most, 9);
        std::size_t digits = 0;
        std::int64_t value = 0;
        while (digits < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || (abutting && digits != most)) return std::nullopt;
        const int number = static_cast<int>(value);
        switch (element.letter) {
            case 'y': year = element.count == 2 ? 2000 + number : number; break;
            case 'M': month = number; break;
            case 'd': day = number; break;
            case 'H': hour = number; break;
            case 'h': hour12 = number; break;
            case 'm': minute = number; break;
            case 's': second = number; break;
            default: break;  // the fraction of a second is read and dropped
        }
    }
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // 12 AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13; without an 'a' field the hour
        // counts as morning.
        hour = hour12 % 12 + (afternoon ? 12 : 0);
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    if (zone == Zone::Beijing) {
        // Beijing has no daylight saving, so the fields map to seconds by arithmetic alone: days
        // times 86400, plus the time of day, less eight hours.
        return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - kBeijingOffset;
    }
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // -1 lets the C library decide whether daylight saving applies to that local time.
    fields.tm_isdst = -1;
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    // -1 is also a valid moment (one second before 1970 UTC), so it is rejected only when errno
    // was set during the call; errno was cleared just before for this reason.
    if (seconds == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::optional<std::string> format(std::int64_t seconds, std::string_view pattern, Zone zone) {
    const auto elements = elementsOf(pattern);
    if (!elements) return std::nullopt;
    std::tm fields{};
    if (zone == Zone::Beijing) {
        if (seconds > std::numeric_limits<std::int64_t>::max() - kBeijingOffset) return std::nullopt;
        const std::time_t shifted = static_cast<std::time_t>(seconds + kBeijingOffset);
        if (!gmtime_r(&shifted, &fields)) return std::nullopt;
    } else {
        const std::time_t moment = static_cast<std::time_t>(seconds);
        if (!localtime_r(&moment, &fields)) return std::nullopt;
    }
    const std::int64_t year = std::int64_t{fields.tm_year} + 1900;
    std::string out;
    for (const Element& element : *elements) {
        switch (element.letter) {
            case 0: out += element.literal; break;
            // The double modulo keeps the two-digit year non-negative for years before 0: -5 gives
            // 95.
            case 'y': out += element.count == 2 ? padded((year % 100 + 100) % 100, 2) : padded(year, element.count); break;
            case 'M': out += padded(fields.tm_mon + 1, element.count); break;
            case 'd': out += padded(fields.tm_mday, element.count); break;
            case 'H': out += padded(fields.tm_hour, element.count); break;
            case 'h': out += padded(fields.tm_hour % 12 == 0 ? 12 : fields.tm_hour % 12, element.count); break;
            case 'm': out += padded(fields.tm_min, element.count); break;
            case 's': out += padded(fields.tm_sec, element.count); break;
            // The moment holds whole seconds only, so every fraction digit is 0.
            case 'S': out += std::string(static_cast<std::size_t>(element.count), '0'); break;
            case 'a': out += fields.tm_hour < 12 ? "AM" : "PM"; break;
            default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace mulan::dates
