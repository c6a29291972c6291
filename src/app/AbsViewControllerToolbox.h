#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mulan {

// The class operations of the base screen that need no screen: text rules, input patterns, date texts, the MD5
// digest and the DES cipher of account numbers, remote image addresses, text measurement and the screen-size class.
// AbsViewController derives from it, so screens write AbsViewController::md5(...).
class AbsViewControllerToolbox {
public:
    // --- Texts ---

    // Removes white space (tab and the Unicode space separators, not line breaks) from both ends.
    static std::string getStringByTrimming(std::string_view text);
    static std::string stringByTrimmingCharactersInSet(std::string_view text);
    // True for texts of 20 or more characters.
    static bool isValidateSearchStr(std::string_view text);
    // Absent, "" and "(null)" become ""; other texts (and, for JSON values, non-texts) come back unchanged.
    static std::string dealString(const std::optional<std::string>& value);
    static nlohmann::json dealString(const nlohmann::json& value);
    // Characters 4 to 7 replaced by "****"; texts of fewer than 8 characters come back unchanged.
    static std::string stringHiddenPhoneCenterNum(std::string_view phone);
    // Drops the last three characters ("yyyy-MM-dd HH:mm:ss" becomes "yyyy-MM-dd HH:mm"). Absent stays absent; a
    // text shorter than three characters comes back unchanged.
    static std::optional<std::string> deleteSecond(const std::optional<std::string>& dateTime);

    // --- Input patterns (whole-text matches) ---

    static bool validateMobile(std::string_view text);        // ^1\d{10}$
    static bool validateEmail(std::string_view text);         // [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}
    static bool validateIdentityCard(std::string_view text);  // ^(\d{14}|\d{17})(\d|[xX])$
    // The Luhn check digit test; a non-digit counts as 0, the empty text passes.
    static bool creditCardIsValidWithNumber(std::string_view number);

    // --- Dates, in the phone's time zone. Milliseconds since 1970 are cut to whole seconds. ---

    // A countdown "mm:ss" whose minutes may pass 59 (3,725,000 gives "62:05"); a negative count shows "00:00".
    static std::string confromTime(std::int32_t milliseconds);
    static std::string confromDate(std::int64_t milliseconds);             // "yyyy-MM-dd HH:mm"
    static std::string confromOnlyMonthAndDay(std::int64_t milliseconds);  // "MM月dd日 HH:mm"
    // Dates are seconds since 1970, as the platform clock gives them.
    static std::string confromOnlyDate(double date);  // "yyyy-MM-dd"
    static std::string confromOnlyMD(double date);    // "MM-dd"
    static std::string formatWeekDate(double date);   // "MM月dd日 EEEE HH:mm", the weekday as 星期一 … 星期日

    // --- Digest and cipher ---

    // MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string md5(std::string_view text);
    // DES-CBC with PKCS#7 padding; the key is the first 8 bytes of `key`, the initial value the configured "desIv".
    // Absent for bad Base64, a failed decryption (wrong key, bad padding), a cipher text over 1024 bytes or a
    // result that is not UTF-8 text.
    static std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key);
    // The inverse: UTF-8 bytes in, standard Base64 out; absent when the cipher text would pass 1024 bytes.
    static std::optional<std::string> encryptUseDES(std::string_view plain, std::string_view key);

    // --- Remote images on the web host ---

    // The address of a server image path ("/upload/car/12.jpg"): the web host's base address, then the path, with
    // "_<size>" before the extension for a size variant. Absent for an absent or empty path.
    static std::optional<std::string> imageURLWithPath(const std::optional<std::string>& path,
                                                       std::optional<unsigned long> size = std::nullopt);
    // The size variant for an image view `width` points wide: the first of 64, 128, 256 and 512 that is at least
    // twice the whole width, else 512.
    static unsigned long imageSizeForWidth(double width);
};

}  // namespace mulan
