#pragma once

#include <optional>
#include <string>

namespace mulan {

// Where the scanner was opened from; it decides how a text that is not a link is read.
enum QrCodeEnterType { QrCodeEnterTypeHome = 0, QrCodeEnterTypeCoupon = 1, QrCodeEnterTypeJXBot = 2 };

namespace qrcode {

// What a scanned, photographed or typed text leads to.
enum class QrAction {
    OpenLink,        // a service page: opened at once
    AskLink,         // any other link: "是否打开外部页面地址:%@" first
    BindDevice,      // bind `code` to `carId`
    AskBindDevice,   // from the home entry: "是否绑定JXBot设备%@？" first, then bind
    ShortCode,       // a device code under 11 characters: "JXBot绑定失败", nothing sent, scanning goes on
    NoCar,           // a device code from the home entry with no owner car known: "JXBot绑定失败", scanning stays off
    ActivateCoupon,  // activate the whole text as a coupon code
};

struct QrDecision {
    QrAction action = QrAction::ActivateCoupon;
    std::string carId;  // the car a device is bound to
    std::string code;   // the device code (the first 11 characters) or the coupon code
};

inline constexpr std::size_t kDeviceCodeLength = 11;

// A link: the text holds "http", or "www" directly followed by a full stop.
bool isLink(const std::string& text);

// What to do with `text` scanned on a scanner opened as `enterType`: `screenCarId` is the car the device
// application gave, `ownerCarId` the owner car the side menu knows (may be absent), and `isServicePage` whether a
// link is one of the service's own pages (https with a service host).
QrDecision decide(const std::string& text, int enterType, const std::optional<std::string>& screenCarId,
                  const std::optional<std::string>& ownerCarId, bool isServicePage);

}  // namespace qrcode
}  // namespace mulan
