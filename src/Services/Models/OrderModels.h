#pragma once

// Records of orders and of what hangs on them, and the side menu's answer about the user.

#include <optional>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/UserModels.h"

namespace mulan {

using mapping::List;
using mapping::Map;
using mapping::Text;

// One picture of an order's car.
struct OrderCarImage : mapping::Record<OrderCarImage> {
    Text imagePic;
    Text top;
    MULAN_FIELDS(OrderCarImage);
};

// The car of an order; not built without its picture list.
struct OrderCarModel : mapping::Record<OrderCarModel> {
    Text id;
    Text carName;
    Text plateNum;
    Text address;
    Text latitude;
    Text longitude;
    Text obdCode;
    Text ownerAvatar;
    Text userName;
    Text userPhone;
    std::optional<std::vector<OrderCarImage>> tCarImages;  // required
    MULAN_FIELDS(OrderCarModel);
};

// The renter of an order as the owner sees them.
struct OrderUserModel : mapping::Record<OrderUserModel> {
    Text id;
    Text headPic;
    Text phone;
    Text userName;
    Text drivingScore;
    Text occupationState;
    Text rentalCount;
    Text isZmxyUser;
    Text isOccupationUser;
    Text isRealNameUser;
    MULAN_FIELDS(OrderUserModel);
};

// One renewal order of an order.
struct OrderXOrderModel : mapping::Record<OrderXOrderModel> {
    Text id;
    Text xParentId;
    Text xOrderNum;
    Text xOrderStatus;
    Text xStartTime;
    Text xEndTime;
    Text backCarTime;
    Text xExpirationDate;
    Text xPayType;
    Text xRentCost;
    Text xInsuranceCost;
    Text xTotalCost;
    Text createTime;
    MULAN_FIELDS(OrderXOrderModel);
};

// A coupon as the coupon list and the payment screen show it.
struct OrderCouponModel : mapping::Record<OrderCouponModel> {
    Text id;
    Text name;
    Text money;
    Text couponState;
    Text expiredTime;
    Text descriptions;  // JSON key "description"
    Text userId;
    Text orderId;
    Text couponNum;
    MULAN_FIELDS(OrderCouponModel);

    enum class State { Unused, Used, Expired, Other };
    // "1" unused, "2" or "3" used, "4" expired.
    State state() const;
};

// The share offer of an order.
struct RedEnvelopeShareModel : mapping::Record<RedEnvelopeShareModel> {
    Text wapUrl;
    Text shareTitle;
    Text shareContent;
    Text shareImageUrl;
    Text shareButtonImg;
    Text shareButtonTitle;
    MULAN_FIELDS(RedEnvelopeShareModel);
};

// One order of the renter's or the owner's order list.
struct OrderListModel : mapping::Record<OrderListModel> {
    Text id;
    Text orderNum;
    Text orderState;
    Text byCarTime;
    Text backCarTime;
    Text rent;
    Text depositeMoney;
    Text beforeDepositeMoney;
    Text rentCommentType;
    Text carCommentType;
    Text state;
    Text expirationTime;
    std::optional<OrderCarModel> car;
    std::optional<OrderUserModel> rentInfo;
    Text leaveMessage;
    Text carDoorMoney;
    Text carDiscountDesc;
    Text orderType;
    std::optional<List> bottomButtonArray;
    std::optional<Map> lessDepositDic;
    MULAN_FIELDS(OrderListModel);
};

// One order in full.
struct OrderDetailModel : mapping::Record<OrderDetailModel> {
    std::optional<OrderCarModel> car;
    std::optional<OrderUserModel> rentInfo;
    std::optional<std::vector<OrderXOrderModel>> xOrders;
    std::optional<std::vector<OrderCouponModel>> coupons;
    std::optional<RedEnvelopeShareModel> shareInfo;
    Text rent;
    Text totalMoney;
    Text rentTotalMoney;
    Text ownerTotalMoney;
    Text firstOrderTotalMoney;
    Text orderState;
    Text userRate;
    Text useLongTime;
    Text orderNum;
    Text createTime;
    Text byCarTime;
    Text backCarTime;
    Text depositeMoney;
    Text insuranceMoney;
    Text rentCommentType;
    Text carCommentType;
    Text beforeDepositeMoney;
    Text discountDepositeMoney;
    Text state;
    Text orderType;
    MULAN_FIELDS(OrderDetailModel);
};

// What the payment screen needs to pay an order.
struct OrderPayInfoModel : mapping::Record<OrderPayInfoModel> {
    Text id;
    Text orderNum;
    Text rent;
    Text insuranceMoney;
    Text carDoorMoney;
    Text depositMoney;
    Text totalMoney;
    std::optional<OrderCouponModel> coupon;
    Text payType;
    std::optional<UserMoneyModel> userBalance;
    Text expirationTime;
    Text isBalance;
    MULAN_FIELDS(OrderPayInfoModel);
};

// The user's employment certification.
struct PositionModel : mapping::Record<PositionModel> {
    Text company;
    Text validTime;
    Text descriptions;  // JSON key "description"
    Text stateDesc;
    MULAN_FIELDS(PositionModel);
};

// The user's credit-score authorisation.
struct ZhimaInfoModel : mapping::Record<ZhimaInfoModel> {
    Text isAuthorized;
    Text zmScore;
    Text success;
    Text openId;
    Text stateDesc;
    Text isReduced;
    Text scoreInterval;
    MULAN_FIELDS(ZhimaInfoModel);
};

// The side menu's answer about the user.
struct PointModel : mapping::Record<PointModel> {
    Text isPrompt;
    Text carId;
    Text carState;
    std::optional<List> promptTypes;
    Text buttomPic;
    std::optional<UserModel> user;
    std::optional<PositionModel> userOccupation;
    std::optional<ZhimaInfoModel> zhimaInfo;
    MULAN_FIELDS(PointModel);
};

}  // namespace mulan
