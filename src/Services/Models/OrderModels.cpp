/*
 * Defines the field tables of the order records declared in the header, and the coupon state
 * lookup. Each MULAN_RECORD expands to the record's fields() function, which builds one
 * function-local static FieldTable on its first call and returns that same table afterwards.
 * fromJson, listFromJson and toJson all go through that table. The table sorts its fields by key,
 * so the order they are listed in here has no effect on building or writing. Nested records and
 * typed lists are read through their own tables.
 */
#include "Services/Models/OrderModels.h"

namespace mulan {

// The type name given here is the record name in dropped-record warnings. In OrderCarModel,
// tCarImages is a required typed list, so the whole car is dropped when it is missing, null, not
// an array, or has any element that does not build. Where that car sits inside an order, the order
// still stands with car left empty. A failing xOrders or coupons list, by contrast, drops the
// whole OrderDetailModel.
MULAN_RECORD(OrderCarImage,
             MULAN_FIELD(imagePic), MULAN_FIELD(top))

MULAN_RECORD(OrderCarModel,
             MULAN_FIELD(id), MULAN_FIELD(carName), MULAN_FIELD(plateNum), MULAN_FIELD(address),
             MULAN_FIELD(latitude), MULAN_FIELD(longitude), MULAN_FIELD(obdCode), MULAN_FIELD(ownerAvatar),
             MULAN_FIELD(userName), MULAN_FIELD(userPhone), MULAN_FIELD_REQUIRED(tCarImages))

MULAN_RECORD(OrderUserModel,
             MULAN_FIELD(id), MULAN_FIELD(headPic), MULAN_FIELD(phone), MULAN_FIELD(userName),
             MULAN_FIELD(drivingScore), MULAN_FIELD(occupationState), MULAN_FIELD(rentalCount),
             MULAN_FIELD(isZmxyUser), MULAN_FIELD(isOccupationUser), MULAN_FIELD(isRealNameUser))

MULAN_RECORD(OrderXOrderModel,
             MULAN_FIELD(id), MULAN_FIELD(xParentId), MULAN_FIELD(xOrderNum), MULAN_FIELD(xOrderStatus),
             MULAN_FIELD(xStartTime), MULAN_FIELD(xEndTime), MULAN_FIELD(backCarTime), MULAN_FIELD(xExpirationDate),
             MULAN_FIELD(xPayType), MULAN_FIELD(xRentCost), MULAN_FIELD(xInsuranceCost), MULAN_FIELD(xTotalCost),
             MULAN_FIELD(createTime))

MULAN_RECORD(OrderCouponModel,
             MULAN_FIELD(id), MULAN_FIELD(name), MULAN_FIELD(money), MULAN_FIELD(couponState),
             MULAN_FIELD(expiredTime), MULAN_FIELD_KEY(descriptions, "description"), MULAN_FIELD(userId),
             MULAN_FIELD(orderId), MULAN_FIELD(couponNum))

MULAN_RECORD(RedEnvelopeShareModel,
             MULAN_FIELD(wapUrl), MULAN_FIELD(shareTitle), MULAN_FIELD(shareContent), MULAN_FIELD(shareImageUrl),
             MULAN_FIELD(shareButtonImg), MULAN_FIELD(shareButtonTitle))

MULAN_RECORD(OrderListModel,
             MULAN_FIELD(id), MULAN_FIELD(orderNum), MULAN_FIELD(orderState), MULAN_FIELD(byCarTime),
             MULAN_FIELD(backCarTime), MULAN_FIELD(rent), MULAN_FIELD(depositeMoney),
             MULAN_FIELD(beforeDepositeMoney), MULAN_FIELD(rentCommentType), MULAN_FIELD(carCommentType),
             MULAN_FIELD(state), MULAN_FIELD(expirationTime), MULAN_FIELD(car), MULAN_FIELD(rentInfo),
             MULAN_FIELD(leaveMessage), MULAN_FIELD(carDoorMoney), MULAN_FIELD(carDiscountDesc),
             MULAN_FIELD(orderType), MULAN_FIELD(bottomButtonArray), MULAN_FIELD(lessDepositDic))

MULAN_RECORD(OrderDetailModel,
             MULAN_FIELD(car), MULAN_FIELD(rentInfo), MULAN_FIELD(xOrders), MULAN_FIELD(coupons),
             MULAN_FIELD(shareInfo), MULAN_FIELD(rent), MULAN_FIELD(totalMoney), MULAN_FIELD(rentTotalMoney),
             MULAN_FIELD(ownerTotalMoney), MULAN_FIELD(firstOrderTotalMoney), MULAN_FIELD(orderState),
             MULAN_FIELD(userRate), MULAN_FIELD(useLongTime), MULAN_FIELD(orderNum), MULAN_FIELD(createTime),
             MULAN_FIELD(byCarTime), MULAN_FIELD(backCarTime), MULAN_FIELD(depositeMoney),
             MULAN_FIELD(insuranceMoney), MULAN_FIELD(rentCommentType), MULAN_FIELD(carCommentType),
             MULAN_FIELD(beforeDepositeMoney), MULAN_FIELD(discountDepositeMoney), MULAN_FIELD(state),
             MULAN_FIELD(orderType))

MULAN_RECORD(OrderPayInfoModel,
             MULAN_FIELD(id), MULAN_FIELD(orderNum), MULAN_FIELD(rent), MULAN_FIELD(insuranceMoney),
             MULAN_FIELD(carDoorMoney), MULAN_FIELD(depositMoney), MULAN_FIELD(totalMoney), MULAN_FIELD(coupon),
             MULAN_FIELD(payType), MULAN_FIELD(userBalance), MULAN_FIELD(expirationTime), MULAN_FIELD(isBalance))

MULAN_RECORD(PositionModel,
             MULAN_FIELD(company), MULAN_FIELD(validTime), MULAN_FIELD_KEY(descriptions, "description"),
             MULAN_FIELD(stateDesc))

MULAN_RECORD(ZhimaInfoModel,
             MULAN_FIELD(isAuthorized), MULAN_FIELD(zmScore), MULAN_FIELD(success), MULAN_FIELD(openId),
             MULAN_FIELD(stateDesc), MULAN_FIELD(isReduced), MULAN_FIELD(scoreInterval))

MULAN_RECORD(PointModel,
             MULAN_FIELD(isPrompt), MULAN_FIELD(carId), MULAN_FIELD(carState), MULAN_FIELD(promptTypes),
             MULAN_FIELD(buttomPic), MULAN_FIELD(user), MULAN_FIELD(userOccupation), MULAN_FIELD(zhimaInfo))

OrderCouponModel::State OrderCouponModel::state() const {
    // couponState is an optional text, so an empty field compares unequal to every literal and
    // falls through to Other. Because a number arrives as decimal text, a server value of 1 or 1.0
    // reads as "1" and gives Unused, and a boolean true also reads as "1".
    if (couponState == "1") return State::Unused;
    // Two distinct codes share Used, so a caller cannot tell them apart through state() alone.
    if (couponState == "2" || couponState == "3") return State::Used;
    if (couponState == "4") return State::Expired;
    // Any other text, such as "0" or "5", and an empty field end here.
    return State::Other;
}

}  // namespace mulan
