/*
 * String checks and conversions: emptiness tests that treat "<null>", "(null)" and whitespace-only
 * text as empty, Unicode-aware trimming, plate-number masking, and clamped integer reading with
 * the comparisons built on it. It also covers emoji detection over UTF-16 composed sequences,
 * moving a date text between two patterns in the phone's zone, and an eleven-digit phone check.
 */
#include "Utils/Extensions.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "Utils/DatePattern.h"
#include "Utils/Utf16.h"

namespace mulan::Extensions {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Tab and the Unicode space separators (general category Zs).
bool isWhiteSpace(char32_t c) {
    // Line feed and the other control characters are not in this set, so a text holding only "\n"
    // is not blank.
    return c == U'\t' || c == U' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isEmptyText(std::string_view text) {
    if (text == "<null>" || text.empty() || text == "(null)") return true;
    return trimmingWhiteSpace(text).empty();
}

// Takes one composed sequence and judges it by its first unit. A surrogate pair is read back as a
// code point; otherwise a second unit of U+20E3 marks a keycap.
bool isEmojiSequence(std::u16string_view sequence) {
    const char16_t hs = sequence[0];
    if (hs >= 0xD800 && hs <= 0xDBFF) {
        if (sequence.size() < 2) return false;
        const char16_t ls = sequence[1];
        // D83D DE00 gives 0x3D × 0x400 + 0x200 + 0x10000 = U+1F600, which falls inside the range.
        const char32_t codePoint = ((hs - 0xD800) * 0x400) + (ls - 0xDC00) + 0x10000;
        return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
    }
    if (sequence.size() >= 2) return sequence[1] == 0x20E3;  // a keycap
    const auto within = [hs](char16_t first, char16_t last) { return hs >= first && hs <= last; };
    if (within(0x2100, 0x27FF) || within(0x2B05, 0x2B07) || within(0x2934, 0x2935) || within(0x3297, 0x3299)) {
        return true;
    }
    for (char16_t single : {0x00A9, 0x00AE, 0x303D, 0x3030, 0x2B55, 0x2B1C, 0x2B1B, 0x2B50}) {
        if (hs == single) return true;
    }
    return false;
}

}  // namespace

std::string_view trimmingWhiteSpace(std::string_view text) {
    std::size_t first = text.size();
    std::size_t end = 0;
    // Walks code points, noting where the first non-space starts and where the last one ends, so
    // inner spaces stay; a text of only spaces gives an empty view.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        if (isWhiteSpace(utf16::decode(text, i, &n))) continue;
        if (first == text.size()) first = i;
        end = i + n;
    }
    if (first == text.size()) return {};
    return text.substr(first, end - first);
}

bool isEmpty(const std::optional<std::string>& text) { return !text || isEmptyText(*text); }
bool isEmpty(const std::string& text) { return isEmptyText(text); }
bool isEmpty(const char* text) { return text == nullptr || isEmptyText(text); }
bool isEmpty(const nlohmann::json& value) {
    return !value.is_string() || isEmptyText(value.get_ref<const std::string&>());
}

std::string platenumStringWithHideCenter(std::string_view text) {
    const std::size_t units = utf16::length(text);
    // Counts UTF-16 units: "粤B12345" (7 units) keeps "粤B", shows four '*' and keeps the final "5".
    // A text under 4 units comes back as it is.
    if (units < 4) return std::string(text);
    // Cuts keep whole characters: a pair across the second unit stays out, a pair at the end stays in.
    return utf16::prefix(text, 2) + std::string(units - 3, '*') + utf16::substring(text, units - 1);
}

std::int32_t intValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    bool negative = false;
    // Reads blanks, one optional sign, then digits; anything after the digits is ignored, so "
    // +42abc" gives 42.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamping at 2^31 while reading keeps the int64 from overflowing on long digit runs and
        // lets a negative reach INT32_MIN: "-99999999999" gives -2147483648 and "99999999999"
        // gives 2147483647.
        value = std::min(value * 10 + (text[at] - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

bool isStringValueBiggerOrEqualString(std::string_view text, std::string_view other) {
    return intValue(text) >= intValue(other);
}

bool isStringValueSmallerOrEqualString(std::string_view text, std::string_view other) {
    return intValue(text) <= intValue(other);
}

// An inclusive range check: "5" lies within "1" and "5".
bool isStringValueBiggerOrEqualString(std::string_view text, std::string_view lower, std::string_view upper) {
    return isStringValueBiggerOrEqualString(text, lower) && isStringValueSmallerOrEqualString(text, upper);
}

bool stringContainsEmoji(std::string_view text) {
    const std::u16string units = utf16::toUtf16(text);
    const auto sequences = utf16::composedSequences(units);
    return std::any_of(sequences.begin(), sequences.end(), isEmojiSequence);
}

std::optional<std::string> changeTimeFormatterMethodWithInitialFormat(std::string_view text,
                                                                      std::string_view initialFormat,
                                                                      std::string_view newFormat) {
    // Parsing and formatting both use the phone's zone, so the clock time is carried over
    // unshifted; a text that does not fit initialFormat gives no result.
    const auto moment = dates::parse(text, initialFormat, dates::Zone::Local);
    if (!moment) return std::nullopt;
    return dates::format(*moment, newFormat, dates::Zone::Local);
}

bool isValidatePhoneNumber(std::string_view text, std::string_view) {
    // Counts bytes, not characters, and ignores the second argument.
    return text.size() == 11 && text[0] == '1' &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace mulan::Extensions
