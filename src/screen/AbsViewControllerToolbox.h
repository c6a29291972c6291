#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Utils/Cipher.h"
#include "Utils/DateTexts.h"
#include "Utils/RemoteImage.h"
#include "Utils/TextLayout.h"
#include "Utils/TextRules.h"

namespace mulan::ui {
class TableView;
}  // namespace mulan::ui

namespace mulan {

// The class operations of the base screen. AbsViewController derives from it, so screens write
// AbsViewController::md5(...). None of them needs a screen: each forwards to the helper in src/Utils that does the
// work (text rules, date texts, cipher, remote images, text layout), where code below the screens calls it directly.
class AbsViewControllerToolbox {
public:
    // --- Texts (Utils/TextRules.h, Utils/DealString.h) ---

    static std::string getStringByTrimming(std::string_view text) { return textRules::getStringByTrimming(text); }
    static std::string stringByTrimmingCharactersInSet(std::string_view text) {
        return textRules::getStringByTrimming(text);
    }
    static bool isValidateSearchStr(std::string_view text) { return textRules::isValidateSearchStr(text); }
    // Absent, "" and "(null)" become ""; other texts (and, for JSON values, non-texts) come back unchanged.
    static std::string dealString(const std::optional<std::string>& value);
    static nlohmann::json dealString(const nlohmann::json& value);
    static std::string stringHiddenPhoneCenterNum(std::string_view phone) {
        return textRules::stringHiddenPhoneCenterNum(phone);
    }
    static std::optional<std::string> deleteSecond(const std::optional<std::string>& dateTime) {
        return textRules::deleteSecond(dateTime);
    }

    // --- Input patterns ---

    static bool validateMobile(std::string_view text) { return textRules::validateMobile(text); }
    static bool validateEmail(std::string_view text) { return textRules::validateEmail(text); }
    static bool validateIdentityCard(std::string_view text) { return textRules::validateIdentityCard(text); }
    static bool creditCardIsValidWithNumber(std::string_view number) {
        return textRules::creditCardIsValidWithNumber(number);
    }

    // --- Dates (Utils/DateTexts.h) ---

    static std::string confromTime(std::int32_t milliseconds) { return dateTexts::confromTime(milliseconds); }
    static std::string confromDate(std::int64_t milliseconds) { return dateTexts::confromDate(milliseconds); }
    static std::string confromOnlyMonthAndDay(std::int64_t milliseconds) {
        return dateTexts::confromOnlyMonthAndDay(milliseconds);
    }
    static std::string confromOnlyDate(double date) { return dateTexts::confromOnlyDate(date); }
    static std::string confromOnlyMD(double date) { return dateTexts::confromOnlyMD(date); }
    static std::string formatWeekDate(double date) { return dateTexts::formatWeekDate(date); }

    // --- Digest and cipher (Utils/Cipher.h) ---

    static std::string md5(std::string_view text) { return cipher::md5(text); }
    static std::optional<std::string> decryptUseDES(std::string_view base64, std::string_view key) {
        return cipher::decryptUseDES(base64, key);
    }
    static std::optional<std::string> encryptUseDES(std::string_view plain, std::string_view key) {
        return cipher::encryptUseDES(plain, key);
    }

    // --- Remote images on the web host (Utils/RemoteImage.h) ---

    static std::optional<std::string> imageURLWithPath(const std::optional<std::string>& path,
                                                       std::optional<unsigned long> size = std::nullopt) {
        return remoteImage::imageURLWithPath(path, size);
    }
    static unsigned long imageSizeForWidth(double width) { return remoteImage::imageSizeForWidth(width); }
    using ImageCompletion = remoteImage::ImageCompletion;
    template <class... Args>
    static void setImageWithURL(const std::optional<std::string>& path, ui::ImageView& imageView, Args&&... args) {
        remoteImage::setImageWithURL(path, imageView, std::forward<Args>(args)...);
    }
    template <class... Args>
    static std::shared_ptr<ui::ImageView> loadImageViewWithURL(const std::optional<std::string>& path,
                                                               const ui::Rect& imageViewFrame, ui::View& superView,
                                                               Args&&... args) {
        return remoteImage::loadImageViewWithURL(path, imageViewFrame, superView, std::forward<Args>(args)...);
    }

    // --- Layout (Utils/TextLayout.h) ---

    static float calculateTextHeight(std::string_view text, double width, double fontSize) {
        return textLayout::calculateTextHeight(text, width, fontSize);
    }
    static float calculateTextWidth(std::string_view text, double fontSize, std::int32_t height) {
        return textLayout::calculateTextWidth(text, fontSize, height);
    }
    static unsigned currentResolution() { return textLayout::currentResolution(); }
    static bool isRunningOniPhone4() { return textLayout::isRunningOniPhone4(); }
    // Gives the table an empty footer view with a clear background, so that no separator lines are drawn below its
    // last row.
    static void setExtraCellLineHidden(ui::TableView& tableView);

    // --- The logged-in user ---

    // "认证租客及车主", "认证车主", "认证租客" or "注册未认证用户" from the renter and owner states.
    static std::string getUserAuthenID();
};

}  // namespace mulan
