/*
 * Turns one scanned, photographed or typed text into a single decision. A link wins first; outside
 * the device entry any text is a coupon code unless it looks like a device text. A device code
 * also needs a car and at least eleven UTF-16 units.
 */
#include "rules/QrCodeRules.h"

#include "platform/base/Utf16.h"

namespace mulan::qrcode {

bool isLink(const std::string& text) {
    return text.find("http") != std::string::npos || text.find("www.") != std::string::npos;
}

QrDecision decide(const std::string& text, int enterType, const std::optional<std::string>& screenCarId,
                  const std::optional<std::string>& ownerCarId, bool isServicePage) {
    if (isLink(text)) return {isServicePage ? QrAction::OpenLink : QrAction::AskLink, {}, text};
    // A device text holds both "997" and "&=" somewhere; the coupon entry treats even such a text
    // as a coupon.
    const bool isDeviceText = text.find("997") != std::string::npos && text.find("&=") != std::string::npos;
    const bool fromDevice = enterType == QrCodeEnterTypeJXBot;
    if (!fromDevice && (enterType == QrCodeEnterTypeCoupon || !isDeviceText)) {
        return {QrAction::ActivateCoupon, {}, text};
    }
    // The device entry uses the car its screen gave, and goes on even when that is absent; the
    // home entry uses the side menu's owner car.
    const std::optional<std::string>& car = fromDevice ? screenCarId : ownerCarId;
    if (!fromDevice && (!car || car->empty())) return {QrAction::NoCar, {}, {}};
    // Length is counted in UTF-16 units, so a ten-unit code gets ShortCode with the car still
    // filled in.
    if (utf16::length(text) < kDeviceCodeLength) return {QrAction::ShortCode, car.value_or(""), text};
    return {fromDevice ? QrAction::BindDevice : QrAction::AskBindDevice, car.value_or(""),
            utf16::prefix(text, kDeviceCodeLength)};
}

}  // namespace mulan::qrcode
