#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text rules and input patterns of the screens. Lengths and positions count UTF-16 units.
namespace mulan::textRules {

// Removes white space (tab and the Unicode space separators, not line breaks) from both ends.
std::string getStringByTrimming(std::string_view text);
// True for texts of 20 or more characters.
bool isValidateSearchStr(std::string_view text);
// Characters 4 to 7 replaced by "****"; texts of fewer than 8 characters come back unchanged.
std::string stringHiddenPhoneCenterNum(std::string_view phone);
// Drops the last three characters ("yyyy-MM-dd HH:mm:ss" becomes "yyyy-MM-dd HH:mm"). Absent stays absent; a
// text shorter than three characters comes back unchanged.
std::optional<std::string> deleteSecond(const std::optional<std::string>& dateTime);

// An ASCII letter, A-Z or a-z.
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// --- Input patterns (whole-text matches) ---

bool validateMobile(std::string_view text);        // ^1\d{10}$
bool validateEmail(std::string_view text);         // [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}
bool validateIdentityCard(std::string_view text);  // ^(\d{14}|\d{17})(\d|[xX])$
// The Luhn check digit test; a non-digit counts as 0, the empty text passes.
bool creditCardIsValidWithNumber(std::string_view number);

}  // namespace mulan::textRules
