#pragma once

// Records of car needs, one-key rent answers, and the coupon and wallet holders.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"

namespace mulan {

// One car need published by a renter.
struct NeedRentCarModel : mapping::Record<NeedRentCarModel> {
    mapping::Text planId;
    mapping::Text userId;
    mapping::Text userName;
    mapping::Text headpic;
    mapping::Text city;
    mapping::Text address;
    mapping::Text longitude;
    mapping::Text latitude;
    mapping::Text startTime;
    mapping::Text endTime;
    mapping::Text days;
    mapping::Text isFloatTime;
    mapping::Text transmission;
    mapping::Text number;
    std::optional<mapping::List> categoryList;
    mapping::Text content;
    mapping::Text publishTime;
    mapping::Text isExpired;
    mapping::Text counts;
    mapping::Text isRecommend;
    mapping::Text isRecommendAgain;
    mapping::Text isMatching;
    std::optional<mapping::List> recommendCars;
    mapping::Text carId;
    MULAN_FIELDS(NeedRentCarModel);

    // A new need as the publishing screen starts it: any seats, any gearbox.
    static NeedRentCarModel newNeed();
};

// One owner's answer with a car to a one-key rent request, or one request as the owner sees it.
struct AKeyRentSearchCarModel : mapping::Record<AKeyRentSearchCarModel> {
    mapping::Text carId;
    mapping::Text carName;
    mapping::Text plateNum;
    mapping::Text carState;
    mapping::Text imagePic;
    mapping::Text address;
    mapping::Text longitude;
    mapping::Text latitude;
    mapping::Text distance;
    mapping::Text money;
    mapping::Text transmission;
    mapping::Text praiseTimes;
    mapping::Text wantToRentCount;
    mapping::Text surplusTime;
    mapping::Text state;
    mapping::Text byCarTime;
    mapping::Text backCarTime;
    mapping::Text useLongTime;
    mapping::Text transitId;
    mapping::Text userId;
    mapping::Text renterName;
    mapping::Text renterPhone;
    mapping::Text renterHead;
    mapping::Text renterDesc;
    mapping::Text isAutoReceived;
    mapping::Text isCarDoor;
    mapping::Text isConvenient;
    mapping::Text isResponse;
    mapping::Text isZeroBrokerage;
    mapping::Text isDeductible;
    mapping::Text isCarPromotion;
    MULAN_FIELDS(AKeyRentSearchCarModel);

    // The keys of the car tag map whose tags the row shows, one per service flag that is "1", in the row's order
    // "1", "2", "3", "4", "6", "5", "7".
    std::vector<std::string> tagKeys() const;
};

// One batch of answers to a one-key rent request.
struct AKeyRentSearchCarListModel : mapping::Record<AKeyRentSearchCarListModel> {
    mapping::Text requestId;
    mapping::Text batchId;
    std::optional<std::vector<AKeyRentSearchCarModel>> listCar;
    MULAN_FIELDS(AKeyRentSearchCarListModel);
};

// A coupon record that no screen uses (they use OrderCouponModel).
struct CouponModel : mapping::Record<CouponModel> {
    mapping::Text id;
    mapping::Text name;
    mapping::Text money;
    mapping::Text couponState;
    mapping::Text expiredTime;
    mapping::Text descriptions;  // JSON key "description"
    mapping::Text payMoney;
    mapping::Text couponMoney;
    mapping::Text userId;
    mapping::Text orderId;
    mapping::Text couponNum;
    MULAN_FIELDS(CouponModel);
};

// A plain holder of a one-key rent order; nothing uses it.
struct AKeyRentModel {
    mapping::Text id;
    mapping::Text insuranceMoney;
    mapping::Text rent;
    mapping::Text orderNum;
    mapping::Text totalMoney;
};

// A node of the cash statement tree; nothing uses it.
struct ShowCashTreeNode {
    std::int64_t nodeLevel = 0;
    bool isExpanded = false;
    mapping::Text nodeDate;
    mapping::Text nodeMoney;
    mapping::Text nodeState;
    std::vector<ShowCashTreeNode> nodeChildren;
};

// The price quote of an order being submitted; amounts are yuan texts.
struct OrderInfoModel : mapping::Record<OrderInfoModel> {
    mapping::Text beforeDeposit;
    mapping::Text discountDeposit;
    mapping::Text deposit;
    mapping::Text isCarDoor;
    mapping::Text carDoorMoney;
    std::optional<OrderCarDoorLimitAreaModel> limitArea;
    mapping::Text insuranceMoney;
    mapping::Text insuranceCompany;
    mapping::Text isActivity;
    mapping::Text rentMoney;
    mapping::Text totalMoney;
    mapping::Text carDiscountInfo;
    mapping::Text carDiscountDesc;
    mapping::Text days;
    mapping::Text backCarTime;
    MULAN_FIELDS(OrderInfoModel);
};

// One span in which a car is taken: "yyyy-MM-dd HH:mm" texts.
struct OnRentTimeModel : mapping::Record<OnRentTimeModel> {
    mapping::Text byCarTime;
    mapping::Text backCarTime;
    MULAN_FIELDS(OnRentTimeModel);
};

// A named holiday of the calendar: its name and its day "yyyy-MM-dd".
struct HolidayModel : mapping::Record<HolidayModel> {
    mapping::Text holidayName;
    mapping::Text vacation;
    MULAN_FIELDS(HolidayModel);
};

}  // namespace mulan
