#pragma once

#include <string_view>

// Where the payment provider tells the service that an order string was paid: the "notify_url" the client writes
// into an order string, and the paths the service answers those notices at.
namespace mulan::request {

inline constexpr std::string_view kRentNotifyPath = "/jxapi/alipayapi/callBackAliPay.do";
inline constexpr std::string_view kRenewalNotifyPath = "/jxapi/alipayapi/callBackAliPayXZ.do";

}  // namespace mulan::request
