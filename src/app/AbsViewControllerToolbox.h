#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/image/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace mulan::ui {
class ImageView;
}

namespace mulan {

// The class operations of the base screen that need no screen: text rules, input patterns, date texts, the MD5
// digest and the DES cipher of account numbers, remote images, text measurement, the screen-size class and the
// name of the user's verification state.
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

    using ImageCompletion = std::function<void(platform::Image)>;
    // Shows the placeholder at once and loads the server image into the view. The variants with a placeholder
    // name always ask for the plain image; the one with a placeholder image asks for the size variant that fits
    // the view's width when `autoSize` holds.
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                const std::string& placeholder);
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                const std::string& placeholder, bool autoSize);
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                const std::string& placeholder, bool autoSize, ImageCompletion completed);
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                const platform::Image& placeholderImage, bool autoSize, ImageCompletion completed);
    // With the placeholder "default-carImage" (first setting the content mode, and clipping).
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView);
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                ui::ContentMode contentMode);
    // A new clipping image view with the frame (aspect-fill unless said), loaded and added to `superView`.
    static std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                               const ui::Rect& imageViewFrame, ui::View& superView);
    static std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                               const ui::Rect& imageViewFrame, ui::View& superView,
                                                               ui::ContentMode contentMode);

    // --- Layout, on the toolkit's text metrics ---

    // The height of the text word-wrapped in the system font of that size within `width` (and 100,000 points).
    static float calculateTextHeight(std::string_view text, double width, double fontSize);
    // The width of the text in the system font of that size on unbounded lines within `height`.
    static float calculateTextWidth(std::string_view text, double fontSize, std::int32_t height);
    // The screen class: 1 up to 960 pixels high, 2 at exactly 1136, 4 above 1344, 3 otherwise and for a device
    // that is not a phone or a screen without scale.
    static unsigned currentResolution();
    static bool isRunningOniPhone4();

    // --- The logged-in user ---

    // "认证租客及车主", "认证车主", "认证租客" or "注册未认证用户" from the renter and owner states ("4": verified).
    static std::string getUserAuthenID();
};

}  // namespace mulan
