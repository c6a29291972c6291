#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Tests, masks and conversions the screens apply to texts. Lengths and positions count UTF-16 units.
namespace mulan::Extensions {

// The text without white space at either end: tab and the Unicode space separators (" ", no-break space, the
// ideographic space "\u3000" of Chinese input, …). Line breaks are not white space and stay.
std::string_view trimmingWhiteSpace(std::string_view text);

// Whether a text counts as empty: absent, not a text at all (a JSON null or number, say), "<null>", "(null)", of
// length 0, or nothing but white space as trimmingWhiteSpace counts it. Line breaks are not white space: "\n" is
// not empty.
bool isEmpty(const std::optional<std::string>& text);
bool isEmpty(const std::string& text);
bool isEmpty(const char* text);  // a null pointer is an absent text
bool isEmpty(const nlohmann::json& value);

// A plate number with its middle hidden: the first two and the last character kept, one "*" for each unit
// between them. Texts shorter than 4 units come back unchanged.
std::string platenumStringWithHideCenter(std::string_view text);

// The integer value of a text: its leading decimal digits with an optional sign, after leading spaces and tabs,
// clamped to the 32-bit signed range; 0 when there are no digits.
std::int32_t intValue(std::string_view text);

// Comparisons of integer values; the two-bound form includes both bounds.
bool isStringValueBiggerOrEqualString(std::string_view text, std::string_view other);
bool isStringValueSmallerOrEqualString(std::string_view text, std::string_view other);
bool isStringValueBiggerOrEqualString(std::string_view text, std::string_view lower, std::string_view upper);

// Whether any composed character sequence of the text counts as an emoji, by the phone's old code-point ranges.
bool stringContainsEmoji(std::string_view text);

// The text read as a date with one pattern and written with another, both in the phone's zone; no result when the
// text does not match (patterns as in Utils/DatePattern.h).
std::optional<std::string> changeTimeFormatterMethodWithInitialFormat(std::string_view text,
                                                                      std::string_view initialFormat,
                                                                      std::string_view newFormat);

// Whether the text is a mobile number: "1" followed by exactly ten ASCII digits. The argument is not used.
bool isValidatePhoneNumber(std::string_view text, std::string_view unused = {});

}  // namespace mulan::Extensions
