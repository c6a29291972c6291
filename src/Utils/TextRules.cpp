/*
 * Text checks for the screens: trimming, masking and shortening measured in UTF-16 units, and
 * whole-text input patterns. The patterns are tested character by character with the local isDigit
 * and allOf helpers, not with regular expressions.
 */
#include "Utils/TextRules.h"

#include "Utils/Extensions.h"
#include "Utils/Utf16.h"

namespace mulan::textRules {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Predicate>
bool allOf(std::string_view text, Predicate predicate) {
    // Stops at the first failing character. An empty text passes, so the callers check the length
    // first where that matters.
    for (const char c : text) {
        if (!predicate(c)) return false;
    }
    return true;
}

}  // namespace

std::string getStringByTrimming(std::string_view text) {
    return std::string(Extensions::trimmingWhiteSpace(text));
}

bool isValidateSearchStr(std::string_view text) { return utf16::length(text) > 19; }

std::string stringHiddenPhoneCenterNum(std::string_view phone) {
    if (utf16::length(phone) < 8) return std::string(phone);
    // An 11-unit phone "13812345678" keeps units 0 to 2 and 7 to 10, giving "138" + "****" +
    // "5678".
    return utf16::prefix(phone, 3) + "****" + utf16::substring(phone, 7);
}

std::optional<std::string> deleteSecond(const std::optional<std::string>& dateTime) {
    if (!dateTime) return std::nullopt;
    const std::size_t length = utf16::length(*dateTime);
    if (length < 3) return dateTime;
    // A 19-unit text keeps its first 16 units.
    return utf16::prefix(*dateTime, length - 3);
}

// --- Input patterns ---

bool validateMobile(std::string_view text) {
    // The size is counted in bytes. It equals the character count only because every byte must
    // then be an ASCII digit.
    return text.size() == 11 && text[0] == '1' && allOf(text, isDigit);
}

bool validateEmail(std::string_view text) {
    // The domain may hold dots itself, so the top-level part is what follows the last dot.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const auto localChar = [](char c) {
        return isDigit(c) || isAsciiLetter(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
    };
    if (!allOf(text.substr(0, at), localChar)) return false;
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    // A dot at index 0, as in "a@.com", would leave the domain part before the top-level part
    // empty, so the text fails.
    if (dot == std::string_view::npos || dot == 0) return false;
    const auto domainChar = [](char c) { return isDigit(c) || isAsciiLetter(c) || c == '.' || c == '-'; };
    const std::string_view top = domain.substr(dot + 1);
    return allOf(domain.substr(0, dot), domainChar) && top.size() >= 2 && top.size() <= 4 && allOf(top, isAsciiLetter);
}

bool validateIdentityCard(std::string_view text) {
    if (text.size() != 15 && text.size() != 18) return false;
    const char last = text.back();
    return allOf(text.substr(0, text.size() - 1), isDigit) && (isDigit(last) || last == 'x' || last == 'X');
}

// Walking from the last unit, every second digit is doubled, and 9 is taken off any result above
// 9. For example, "79927398713" sums to 70 and passes.
bool creditCardIsValidWithNumber(std::string_view number) {
    const std::u16string units = utf16::toUtf16(number);
    int sum = 0;
    bool doubled = false;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        int digit = (*it >= u'0' && *it <= u'9') ? *it - u'0' : 0;
        if (doubled) {
            digit *= 2;
            if (digit > 9) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

}  // namespace mulan::textRules
