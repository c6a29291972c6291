#pragma once

// Records of orders and of what hangs on them, and the side menu's answer about the user.

#include <optional>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/UserModels.h"

namespace mulan {

// One picture of an order's car.
struct OrderCarImage : mapping::Record<OrderCarImage> {
    mapping::Text imagePic;
    mapping::Text top;
    MULAN_FIELDS(OrderCarImage);
};

// The car of an order; not built without its picture list.
struct OrderCarModel : mapping::Record<OrderCarModel> {
    mapping::Text id;
    mapping::Text carName;
    mapping::Text plateNum;
    mapping::Text address;
    mapping::Text latitude;
    mapping::Text longitude;
    mapping::Text obdCode;
    mapping::Text ownerAvatar;
    mapping::Text userName;
    mapping::Text userPhone;
    std::optional<std::vector<OrderCarImage>> tCarImages;  // required
    MULAN_FIELDS(OrderCarModel);
};

// The renter of an order as the owner sees them.
struct OrderUserModel : mapping::Record<OrderUserModel> {
    mapping::Text id;
    mapping::Text headPic;
    mapping::Text phone;
    mapping::Text userName;
    mapping::Text drivingScore;
    mapping::Text occupationState;
    mapping::Text rentalCount;
    mapping::Text isZmxyUser;
    mapping::Text isOccupationUser;
    mapping::Text isRealNameUser;
    MULAN_FIELDS(OrderUserModel);
};

// One renewal order of an order.
struct OrderXOrderModel : mapping::Record<OrderXOrderModel> {
    mapping::Text id;
    mapping::Text xParentId;
    mapping::Text xOrderNum;
    mapping::Text xOrderStatus;
    mapping::Text xStartTime;
    mapping::Text xEndTime;
    mapping::Text backCarTime;
    mapping::Text xExpirationDate;
    mapping::Text xPayType;
    mapping::Text xRentCost;
    mapping::Text xInsuranceCost;
    mapping::Text xTotalCost;
    mapping::Text createTime;
    MULAN_FIELDS(OrderXOrderModel);
};

// A coupon as the coupon list and the payment screen show it.
struct OrderCouponModel : mapping::Record<OrderCouponModel> {
    mapping::Text id;
    mapping::Text name;
    mapping::Text money;
    mapping::Text couponState;
    mapping::Text expiredTime;
    mapping::Text descriptions;  // JSON key "description"
    mapping::Text userId;
    mapping::Text orderId;
    mapping::Text couponNum;
    MULAN_FIELDS(OrderCouponModel);

    enum class State { Unused, Used, Expired, Other };
    // "1" unused, "2" or "3" used, "4" expired.
    State state() const;
};

// The share offer of an order.
struct RedEnvelopeShareModel : mapping::Record<RedEnvelopeShareModel> {
    mapping::Text wapUrl;
    mapping::Text shareTitle;
    mapping::Text shareContent;
    mapping::Text shareImageUrl;
    mapping::Text shareButtonImg;
    mapping::Text shareButtonTitle;
    MULAN_FIELDS(RedEnvelopeShareModel);
};

// One order of the renter's or the owner's order list.
struct OrderListModel : mapping::Record<OrderListModel> {
    mapping::Text id;
    mapping::Text orderNum;
    mapping::Text orderState;
    mapping::Text byCarTime;
    mapping::Text backCarTime;
    mapping::Text rent;
    mapping::Text depositeMoney;
    mapping::Text beforeDepositeMoney;
    mapping::Text rentCommentType;
    mapping::Text carCommentType;
    mapping::Text state;
    mapping::Text expirationTime;
    std::optional<OrderCarModel> car;
    std::optional<OrderUserModel> rentInfo;
    mapping::Text leaveMessage;
    mapping::Text carDoorMoney;
    mapping::Text carDiscountDesc;
    mapping::Text orderType;
    std::optional<mapping::List> bottomButtonArray;
    std::optional<mapping::Map> lessDepositDic;
    MULAN_FIELDS(OrderListModel);
};

// One order in full.
struct OrderDetailModel : mapping::Record<OrderDetailModel> {
    std::optional<OrderCarModel> car;
    std::optional<OrderUserModel> rentInfo;
    std::optional<std::vector<OrderXOrderModel>> xOrders;
    std::optional<std::vector<OrderCouponModel>> coupons;
    std::optional<RedEnvelopeShareModel> shareInfo;
    mapping::Text rent;
    mapping::Text totalMoney;
    mapping::Text rentTotalMoney;
    mapping::Text ownerTotalMoney;
    mapping::Text firstOrderTotalMoney;
    mapping::Text orderState;
    mapping::Text userRate;
    mapping::Text useLongTime;
    mapping::Text orderNum;
    mapping::Text createTime;
    mapping::Text byCarTime;
    mapping::Text backCarTime;
    mapping::Text depositeMoney;
    mapping::Text insuranceMoney;
    mapping::Text rentCommentType;
    mapping::Text carCommentType;
    mapping::Text beforeDepositeMoney;
    mapping::Text discountDepositeMoney;
    mapping::Text state;
    mapping::Text orderType;
    MULAN_FIELDS(OrderDetailModel);
};

// What the payment screen needs to pay an order.
struct OrderPayInfoModel : mapping::Record<OrderPayInfoModel> {
    mapping::Text id;
    mapping::Text orderNum;
    // The amounts to pay: a key sent with no readable text makes the payment unreadable.
    std::optional<mapping::SentText> rent;
    std::optional<mapping::SentText> insuranceMoney;
    std::optional<mapping::SentText> carDoorMoney;
    mapping::Text depositMoney;
    std::optional<mapping::SentText> totalMoney;
    std::optional<OrderCouponModel> coupon;
    mapping::Text payType;
    std::optional<UserMoneyModel> userBalance;
    mapping::Text expirationTime;
    mapping::Text isBalance;
    MULAN_FIELDS(OrderPayInfoModel);
};

// The user's employment certification.
struct PositionModel : mapping::Record<PositionModel> {
    mapping::Text company;
    mapping::Text validTime;
    mapping::Text descriptions;  // JSON key "description"
    mapping::Text stateDesc;
    MULAN_FIELDS(PositionModel);
};

// The user's credit-score authorisation.
struct ZhimaInfoModel : mapping::Record<ZhimaInfoModel> {
    mapping::Text isAuthorized;
    mapping::Text zmScore;
    mapping::Text success;
    mapping::Text openId;
    mapping::Text stateDesc;
    mapping::Text isReduced;
    mapping::Text scoreInterval;
    MULAN_FIELDS(ZhimaInfoModel);
};

// The side menu's answer about the user.
struct PointModel : mapping::Record<PointModel> {
    mapping::Text isPrompt;
    mapping::Text carId;
    mapping::Text carState;
    std::optional<mapping::List> promptTypes;
    mapping::Text buttomPic;
    std::optional<UserModel> user;
    std::optional<PositionModel> userOccupation;
    std::optional<ZhimaInfoModel> zhimaInfo;
    MULAN_FIELDS(PointModel);
};

}  // namespace mulan
