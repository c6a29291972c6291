/*
 * Implements the toolbox behind the base screen. It covers byte-level input checks, date texts
 * built from localtime_r fields, MD5 and DES through the platform crypto layer, image addresses on
 * the configured web host, and text measurement and the screen class through the toolkit. The
 * functions keep no state of their own. The DES initial value and the web host are read from the
 * platform configuration at each call, and getUserAuthenID reads the global user from JXSingleton.
 * The setImageWithURL overloads all end in two that call the image view, and only one of those two
 * can ask for a size variant.
 */
#include "app/AbsViewControllerToolbox.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "Services/Singleton/JXSingleton.h"
#include "Utils/DealString.h"
#include "Utils/Extensions.h"
#include "Utils/Utf16.h"
#include "platform/Services.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"

namespace mulan {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

template <class Predicate>
bool allOf(std::string_view text, Predicate predicate) {
    for (const char c : text) {
        if (!predicate(c)) return false;
    }
    return true;
}

// Only a 0xFFFD result that covers a single byte counts as bad input. A genuine U+FFFD in the text
// takes three UTF-8 bytes and passes.
bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        if (utf16::decode(text, i, &n) == 0xFFFD && n == 1) return false;
    }
    return true;
}

// The local (phone's zone) calendar fields of a moment given in whole seconds since 1970.
std::optional<std::tm> localTime(long long seconds) {
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // localtime_r fills the fields in the device's zone. When it cannot convert a moment the
    // result is absent, and every date formatter below then returns an empty text.
    if (!localtime_r(&moment, &fields)) return std::nullopt;
    return fields;
}

// Flooring rather than truncating keeps a negative fractional date in its own second: -0.5 becomes
// -1, not 0.
long long wholeSeconds(double date) { return static_cast<long long>(std::floor(date)); }

std::string twoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string yearMonthDay(const std::tm& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buffer;
}
std::string monthDayChinese(const std::tm& t) { return twoDigits(t.tm_mon + 1) + "月" + twoDigits(t.tm_mday) + "日"; }
std::string hourMinute(const std::tm& t) { return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min); }

// The first 8 bytes of a key text; a shorter text is filled up with zero bytes.
std::string eightBytes(std::string_view text) {
    // A longer key is cut ("abcdefghij" gives "abcdefgh"), and a 5-byte key gets three zero bytes
    // appended.
    std::string bytes(text.substr(0, 8));
    bytes.resize(8, '\0');
    return bytes;
}

std::string desIv() { return eightBytes(platform::Services::current().config().string("desIv")); }

constexpr std::size_t kDesBufferSize = 1024;
constexpr const char* kDefaultCarImage = "default-carImage";

}  // namespace

// --- Texts ---

std::string AbsViewControllerToolbox::getStringByTrimming(std::string_view text) {
    return std::string(Extensions::trimmingWhiteSpace(text));
}

std::string AbsViewControllerToolbox::stringByTrimmingCharactersInSet(std::string_view text) {
    return getStringByTrimming(text);
}

bool AbsViewControllerToolbox::isValidateSearchStr(std::string_view text) { return utf16::length(text) > 19; }

std::string AbsViewControllerToolbox::dealString(const std::optional<std::string>& value) {
    return text::dealString(value);
}

nlohmann::json AbsViewControllerToolbox::dealString(const nlohmann::json& value) { return text::dealString(value); }

std::string AbsViewControllerToolbox::stringHiddenPhoneCenterNum(std::string_view phone) {
    // Worked: "13812345678" keeps "138", gets "****", and keeps everything from the eighth
    // character on, "5678", giving "138****5678".
    if (utf16::length(phone) < 8) return std::string(phone);
    return utf16::prefix(phone, 3) + "****" + utf16::substring(phone, 7);
}

std::optional<std::string> AbsViewControllerToolbox::deleteSecond(const std::optional<std::string>& dateTime) {
    if (!dateTime) return std::nullopt;
    const std::size_t length = utf16::length(*dateTime);
    if (length < 3) return dateTime;
    return utf16::prefix(*dateTime, length - 3);
}

// --- Input patterns ---

bool AbsViewControllerToolbox::validateMobile(std::string_view text) {
    // Checks bytes, so only ASCII digits pass; any other byte, or a length other than 11, fails.
    return text.size() == 11 && text[0] == '1' && allOf(text, isDigit);
}

bool AbsViewControllerToolbox::validateEmail(std::string_view text) {
    // The domain may hold dots itself, so the top-level part is what follows the last dot.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const auto localChar = [](char c) {
        return isDigit(c) || isLetter(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
    };
    if (!allOf(text.substr(0, at), localChar)) return false;
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    // dot == 0 rejects a domain that begins with its last dot, such as "a@.com", which would leave
    // no name before the top level.
    if (dot == std::string_view::npos || dot == 0) return false;
    const auto domainChar = [](char c) { return isDigit(c) || isLetter(c) || c == '.' || c == '-'; };
    const std::string_view top = domain.substr(dot + 1);
    return allOf(domain.substr(0, dot), domainChar) && top.size() >= 2 && top.size() <= 4 && allOf(top, isLetter);
}

bool AbsViewControllerToolbox::validateIdentityCard(std::string_view text) {
    // Only the length and the character classes are tested, with no checksum or date check;
    // eighteen characters means seventeen digits and then a digit, 'x' or 'X'.
    if (text.size() != 15 && text.size() != 18) return false;
    const char last = text.back();
    return allOf(text.substr(0, text.size() - 1), isDigit) && (isDigit(last) || last == 'x' || last == 'X');
}

bool AbsViewControllerToolbox::creditCardIsValidWithNumber(std::string_view number) {
    const std::u16string units = utf16::toUtf16(number);
    int sum = 0;
    bool doubled = false;
    // Walking from the right, every second digit is doubled, and 9 is taken off any result over 9.
    // Worked: "59" gives 9 + (10 − 9) = 10 and passes, while "79" gives 9 + (14 − 9) = 14 and
    // fails.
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

// --- Dates ---

std::string AbsViewControllerToolbox::confromTime(std::int32_t milliseconds) {
    // Negatives are clamped before dividing, so the text never carries a minus sign. The largest
    // int32 still gives 35,791 minutes, printed with all their digits.
    if (milliseconds < 0) milliseconds = 0;
    const int minutes = milliseconds / 60000;
    // Seconds are what remains after the whole minutes, and the sub-second part is dropped.
    // Worked: 59,999 gives 0 minutes and 59 seconds, "00:59".
    const int seconds = milliseconds / 1000 - minutes * 60;
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::string AbsViewControllerToolbox::confromDate(std::int64_t milliseconds) {
    // Integer division truncates toward zero, so -1500 ms lands on -1 second, unlike the floor
    // used for the double dates below.
    const auto t = localTime(milliseconds / 1000);
    return t ? yearMonthDay(*t) + " " + hourMinute(*t) : std::string();
}

std::string AbsViewControllerToolbox::confromOnlyMonthAndDay(std::int64_t milliseconds) {
    const auto t = localTime(milliseconds / 1000);
    return t ? monthDayChinese(*t) + " " + hourMinute(*t) : std::string();
}

std::string AbsViewControllerToolbox::confromOnlyDate(double date) {
    const auto t = localTime(wholeSeconds(date));
    return t ? yearMonthDay(*t) : std::string();
}

std::string AbsViewControllerToolbox::confromOnlyMD(double date) {
    const auto t = localTime(wholeSeconds(date));
    return t ? twoDigits(t->tm_mon + 1) + "-" + twoDigits(t->tm_mday) : std::string();
}

std::string AbsViewControllerToolbox::formatWeekDate(double date) {
    static const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const auto t = localTime(wholeSeconds(date));
    if (!t) return std::string();
    // tm_wday runs from 0 for Sunday, which is the order of the table.
    return monthDayChinese(*t) + " " + kWeekdays[t->tm_wday] + " " + hourMinute(*t);
}

// --- Digest and cipher ---

std::string AbsViewControllerToolbox::md5(std::string_view text) { return platform::crypto::md5Hex(text); }

std::optional<std::string> AbsViewControllerToolbox::decryptUseDES(std::string_view base64, std::string_view key) {
    const auto cipher = platform::crypto::base64Decode(base64);
    // The 1024-byte limit is checked on the decoded cipher before decrypting here, and on the
    // produced cipher after encrypting below, so both directions refuse the same sizes.
    if (!cipher || cipher->size() > kDesBufferSize) return std::nullopt;
    auto plain = platform::crypto::desCbcDecrypt(*cipher, eightBytes(key), desIv());
    // Decrypted bytes that are not valid UTF-8 come back absent rather than as raw bytes.
    if (!plain || !isValidUtf8(*plain)) return std::nullopt;
    return plain;
}

std::optional<std::string> AbsViewControllerToolbox::encryptUseDES(std::string_view plain, std::string_view key) {
    const auto cipher = platform::crypto::desCbcEncrypt(plain, eightBytes(key), desIv());
    if (!cipher || cipher->size() > kDesBufferSize) return std::nullopt;
    return platform::crypto::base64Encode(*cipher);
}

// --- Remote images ---

std::optional<std::string> AbsViewControllerToolbox::imageURLWithPath(const std::optional<std::string>& path,
                                                                      std::optional<unsigned long> size) {
    if (!path || path->empty()) return std::nullopt;
    // A path that does not begin with "/" would otherwise run into the host name.
    std::string relative = path->front() == '/' ? *path : "/" + *path;
    std::string extension;
    const std::size_t slash = relative.rfind('/');
    const std::size_t dot = relative.rfind('.');
    // An extension is split off only when the last dot is in the last path segment and is not its
    // first character. Worked: "upload/car/12.jpg" with size 128 becomes "/upload/car/12" + "_128"
    // + ".jpg". "/a.b/c" and "/.x" keep their whole path, and any size goes at the end.
    if (dot != std::string::npos && dot > slash + 1) {
        extension = relative.substr(dot);
        relative.resize(dot);
    }
    // The host is read from the configuration's "webHost" on every call and follows a fixed https
    // scheme.
    std::string url = "https://" + platform::Services::current().config().string("webHost") + relative;
    if (size) url += "_" + std::to_string(*size);
    return url + extension;
}

unsigned long AbsViewControllerToolbox::imageSizeForWidth(double width) {
    // Worked: width 40.7 is cut to 40 and doubled to 80, which gives 128. Width 200 needs 400,
    // more than 256, so it gets 512.
    const double twice = 2.0 * std::trunc(width);
    for (const unsigned long size : {64ul, 128ul, 256ul}) {
        if (static_cast<double>(size) >= twice) return size;
    }
    return 512;
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder) {
    setImageWithURL(path, imageView, placeholder, true);
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder, bool autoSize) {
    setImageWithURL(path, imageView, placeholder, autoSize, nullptr);
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const std::string& placeholder, bool /*autoSize*/,
                                               ImageCompletion completed) {
    // The named-placeholder overloads all end here and never pass a size. An absent or empty path
    // passes an empty address.
    imageView.setImageWithURL(imageURLWithPath(path).value_or(""), ui::imageNamed(placeholder), std::move(completed));
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               const platform::Image& placeholderImage, bool autoSize,
                                               ImageCompletion completed) {
    std::optional<unsigned long> size;
    // Only this overload asks for a size, taken from the view's frame width at the moment of the
    // call, so the frame has to be set first for the size to fit.
    if (autoSize) size = imageSizeForWidth(imageView.frame().width());
    imageView.setImageWithURL(imageURLWithPath(path, size).value_or(""), placeholderImage, std::move(completed));
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView) {
    setImageWithURL(path, imageView, kDefaultCarImage);
}

void AbsViewControllerToolbox::setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView,
                                               ui::ContentMode contentMode) {
    // Content mode and clipping are set before the load starts, so the placeholder already shows
    // with them.
    imageView.setContentMode(contentMode);
    imageView.setClipsToBounds(true);
    setImageWithURL(path, imageView);
}

std::shared_ptr<ui::ImageView> AbsViewControllerToolbox::loadImageViewWithURL(const std::optional<std::string>& path,
                                                                             const ui::Rect& imageViewFrame,
                                                                             ui::View& superView) {
    return loadImageViewWithURL(path, imageViewFrame, superView, ui::ContentMode::AspectFill);
}

std::shared_ptr<ui::ImageView> AbsViewControllerToolbox::loadImageViewWithURL(const std::optional<std::string>& path,
                                                                             const ui::Rect& imageViewFrame,
                                                                             ui::View& superView,
                                                                             ui::ContentMode contentMode) {
    auto imageView = std::make_shared<ui::ImageView>(imageViewFrame);
    setImageWithURL(path, *imageView, contentMode);
    superView.addSubview(imageView);
    return imageView;
}

// --- Layout ---

float AbsViewControllerToolbox::calculateTextHeight(std::string_view text, double width, double fontSize) {
    // 100,000 points stands in for unbounded height, so only the width limits wrapping.
    return static_cast<float>(ui::text::measure(text, ui::Font::system(fontSize), {width, 100000}).height);
}

float AbsViewControllerToolbox::calculateTextWidth(std::string_view text, double fontSize, std::int32_t height) {
    const ui::Size bounds{std::numeric_limits<float>::max(), static_cast<double>(height)};
    return static_cast<float>(ui::text::measure(text, ui::Font::system(fontSize), bounds).width);
}

unsigned AbsViewControllerToolbox::currentResolution() {
    const ui::Screen& screen = ui::Application::shared().screen();
    // A device that is not a phone, or a scale of zero or less, gets 3 without measuring.
    if (!screen.isPhone || screen.scale <= 0) return 3;
    // Pixels are points times scale: 480 × 2 = 960 gives 1, 568 × 2 = 1136 gives 2, 667 × 2 = 1334
    // gives 3 and 736 × 3 = 2208 gives 4. Heights between 960 and 1136, or between 1136 and 1344,
    // also give 3.
    const double pixels = screen.size.height * screen.scale;
    if (pixels <= 960) return 1;
    if (pixels == 1136) return 2;
    if (pixels > 1344) return 4;
    return 3;
}

bool AbsViewControllerToolbox::isRunningOniPhone4() { return currentResolution() == 1; }

// --- The logged-in user ---

std::string AbsViewControllerToolbox::getUserAuthenID() {
    const UserModel& user = JXSingleton::shareInstance().global.userModel;
    // Both states are compared with the text "4", and any other value, empty included, counts as
    // unverified. The combined case is tested first, so a single match cannot end the test early.
    const bool renter = user.tenantType == "4";
    const bool owner = user.carownerType == "4";
    if (renter && owner) return "认证租客及车主";
    if (owner) return "认证车主";
    if (renter) return "认证租客";
    return "注册未认证用户";
}

}  // namespace mulan
