#pragma once

// Records of car needs, one-key rent answers, and the coupon and wallet holders.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

using mapping::List;
using mapping::Text;

// One car need published by a renter.
struct NeedRentCarModel : mapping::Record<NeedRentCarModel> {
    Text planId;
    Text userId;
    Text userName;
    Text headpic;
    Text city;
    Text address;
    Text longitude;
    Text latitude;
    Text startTime;
    Text endTime;
    Text days;
    Text isFloatTime;
    Text transmission;
    Text number;
    std::optional<List> categoryList;
    Text content;
    Text publishTime;
    Text isExpired;
    Text counts;
    Text isRecommend;
    Text isRecommendAgain;
    Text isMatching;
    std::optional<List> recommendCars;
    Text carId;
    MULAN_FIELDS(NeedRentCarModel);

    // A new need as the publishing screen starts it: any seats, any gearbox.
    static NeedRentCarModel newNeed();
};

// One owner's answer with a car to a one-key rent request, or one request as the owner sees it.
struct AKeyRentSearchCarModel : mapping::Record<AKeyRentSearchCarModel> {
    Text carId;
    Text carName;
    Text plateNum;
    Text carState;
    Text imagePic;
    Text address;
    Text longitude;
    Text latitude;
    Text distance;
    Text money;
    Text transmission;
    Text praiseTimes;
    Text wantToRentCount;
    Text surplusTime;
    Text state;
    Text byCarTime;
    Text backCarTime;
    Text useLongTime;
    Text transitId;
    Text userId;
    Text renterName;
    Text renterPhone;
    Text renterHead;
    Text renterDesc;
    Text isAutoReceived;
    Text isCarDoor;
    Text isConvenient;
    Text isResponse;
    Text isZeroBrokerage;
    Text isDeductible;
    Text isCarPromotion;
    MULAN_FIELDS(AKeyRentSearchCarModel);

    // The keys of the car tag map whose tags the row shows, one per service flag that is "1", in the row's order
    // "1", "2", "3", "4", "6", "5", "7".
    std::vector<std::string> tagKeys() const;
};

// One batch of answers to a one-key rent request.
struct AKeyRentSearchCarListModel : mapping::Record<AKeyRentSearchCarListModel> {
    Text requestId;
    Text batchId;
    std::optional<std::vector<AKeyRentSearchCarModel>> listCar;
    MULAN_FIELDS(AKeyRentSearchCarListModel);
};

// A coupon record that no screen uses (they use OrderCouponModel).
struct CouponModel : mapping::Record<CouponModel> {
    Text id;
    Text name;
    Text money;
    Text couponState;
    Text expiredTime;
    Text descriptions;  // JSON key "description"
    Text payMoney;
    Text couponMoney;
    Text userId;
    Text orderId;
    Text couponNum;
    MULAN_FIELDS(CouponModel);
};

// A plain holder of a one-key rent order; nothing uses it.
struct AKeyRentModel {
    Text id;
    Text insuranceMoney;
    Text rent;
    Text orderNum;
    Text totalMoney;
};

// A node of the cash statement tree; nothing uses it.
struct ShowCashTreeNode {
    std::int64_t nodeLevel = 0;
    bool isExpanded = false;
    Text nodeDate;
    Text nodeMoney;
    Text nodeState;
    std::vector<ShowCashTreeNode> nodeChildren;
};

}  // namespace mulan
