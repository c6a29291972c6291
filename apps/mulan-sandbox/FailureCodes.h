#pragma once

#include <string_view>

// The failure codes the sandbox answers with ("code" of the envelope), by what each means. Areas that gave one number
// two meanings have a name for each.
namespace mulan::sandbox::code {

inline constexpr std::string_view kWechatNotBound = "300";
inline constexpr std::string_view kNoSuchOperation = "404";
inline constexpr std::string_view kServerFailure = "500";

// Accounts and sign-in.
inline constexpr std::string_view kWrongPassword = "1004";
inline constexpr std::string_view kWrongCode = "1005";
inline constexpr std::string_view kNoSuchInviteCode = "1006";
inline constexpr std::string_view kNotRegistered = "1006";
inline constexpr std::string_view kDocumentsIncomplete = "1009";
inline constexpr std::string_view kPhoneBoundToOtherWechat = "1010";
inline constexpr std::string_view kOwnPhoneAsContact = "1011";
inline constexpr std::string_view kPasswordLocked = "1012";
inline constexpr std::string_view kWechatBoundElsewhere = "1608";

// Orders.
inline constexpr std::string_view kNoSuchOrder = "1007";
inline constexpr std::string_view kOrderStateRefuses = "1008";  // the order's state does not allow it (now)
inline constexpr std::string_view kAlreadyCommented = "1011";

// Payments, wallets and withdrawals.
inline constexpr std::string_view kBalanceTooLow = "1020";
inline constexpr std::string_view kNotPaid = "1021";
inline constexpr std::string_view kNoSuchTrade = "1022";
inline constexpr std::string_view kNoticeRejected = "1023";
inline constexpr std::string_view kCouponUnusable = "1024";
inline constexpr std::string_view kVerifyFailed = "1025";
inline constexpr std::string_view kCardNotSigned = "1026";
inline constexpr std::string_view kProviderRefused = "1030";
inline constexpr std::string_view kNotOwnAccount = "1030";
inline constexpr std::string_view kAccountBound = "1031";
inline constexpr std::string_view kBadAccountNumber = "1031";
inline constexpr std::string_view kBelowWithdrawalMinimum = "1032";
inline constexpr std::string_view kWithdrawalOverBalance = "1033";
inline constexpr std::string_view kBadCouponCode = "1601";
inline constexpr std::string_view kCouponRedeemed = "1602";

// Owners' cars, prices and plans.
inline constexpr std::string_view kBadPlate = "1040";
inline constexpr std::string_view kPlateTaken = "1041";
inline constexpr std::string_view kBadModel = "1042";
inline constexpr std::string_view kCarLocked = "1043";  // in review or online: its base information stays
inline constexpr std::string_view kNoLongRent = "1050";
inline constexpr std::string_view kLongRentPriceOutOfRange = "1051";
inline constexpr std::string_view kBadDiscount = "1052";
inline constexpr std::string_view kBadDeviceCode = "1603";
inline constexpr std::string_view kDeviceOfOtherCar = "1604";
inline constexpr std::string_view kCarHasLiveOrder = "1605";
inline constexpr std::string_view kPriceOutOfRange = "1606";
inline constexpr std::string_view kCarPaused = "1607";
inline constexpr std::string_view kPlanRefused = "1608";  // a span the owner has to change or confirm

// Car needs and recommendations.
inline constexpr std::string_view kNotAnOwner = "1060";
inline constexpr std::string_view kOwnNeed = "1061";
inline constexpr std::string_view kCarRecommended = "1062";
inline constexpr std::string_view kCarBusy = "1063";
inline constexpr std::string_view kNeedTooSoon = "1064";
inline constexpr std::string_view kNeedTooFarAhead = "1065";
inline constexpr std::string_view kNeedTooShort = "1066";
inline constexpr std::string_view kNeedTextLength = "1067";
inline constexpr std::string_view kNeedWithoutPlace = "1068";

}  // namespace mulan::sandbox::code
