/*
 * Registers the mapped members of the booking and rent records with the mapping layer and adds two
 * helpers. newNeed gives the starting need. tagKeys turns a one-key rent answer's service flags
 * into tag keys. CouponModel's descriptions member is read under the JSON key "description".
 */
#include "Services/Models/BookingModels.h"

#include <array>
#include <utility>

namespace mulan {

// limitArea is listed like the text members but holds a nested record, and it stays empty when the
// answer lacks it.
MULAN_RECORD(OrderInfoModel,
             MULAN_FIELD(beforeDeposit), MULAN_FIELD(discountDeposit), MULAN_FIELD(deposit), MULAN_FIELD(isCarDoor),
             MULAN_FIELD(carDoorMoney), MULAN_FIELD(limitArea), MULAN_FIELD(insuranceMoney),
             MULAN_FIELD(insuranceCompany), MULAN_FIELD(isActivity), MULAN_FIELD(rentMoney), MULAN_FIELD(totalMoney),
             MULAN_FIELD(carDiscountInfo), MULAN_FIELD(carDiscountDesc), MULAN_FIELD(days), MULAN_FIELD(backCarTime))

MULAN_RECORD(OnRentTimeModel, MULAN_FIELD(byCarTime), MULAN_FIELD(backCarTime))

MULAN_RECORD(HolidayModel, MULAN_FIELD(holidayName), MULAN_FIELD(vacation))

MULAN_RECORD(NeedRentCarModel,
             MULAN_FIELD(planId), MULAN_FIELD(userId), MULAN_FIELD(userName), MULAN_FIELD(headpic),
             MULAN_FIELD(city), MULAN_FIELD(address), MULAN_FIELD(longitude), MULAN_FIELD(latitude),
             MULAN_FIELD(startTime), MULAN_FIELD(endTime), MULAN_FIELD(days), MULAN_FIELD(isFloatTime),
             MULAN_FIELD(transmission), MULAN_FIELD(number), MULAN_FIELD(categoryList), MULAN_FIELD(content),
             MULAN_FIELD(publishTime), MULAN_FIELD(isExpired), MULAN_FIELD(counts), MULAN_FIELD(isRecommend),
             MULAN_FIELD(isRecommendAgain), MULAN_FIELD(isMatching), MULAN_FIELD(recommendCars), MULAN_FIELD(carId))

MULAN_RECORD(AKeyRentSearchCarModel,
             MULAN_FIELD(carId), MULAN_FIELD(carName), MULAN_FIELD(plateNum), MULAN_FIELD(carState),
             MULAN_FIELD(imagePic), MULAN_FIELD(address), MULAN_FIELD(longitude), MULAN_FIELD(latitude),
             MULAN_FIELD(distance), MULAN_FIELD(money), MULAN_FIELD(transmission), MULAN_FIELD(praiseTimes),
             MULAN_FIELD(wantToRentCount), MULAN_FIELD(surplusTime), MULAN_FIELD(state), MULAN_FIELD(byCarTime),
             MULAN_FIELD(backCarTime), MULAN_FIELD(useLongTime), MULAN_FIELD(transitId), MULAN_FIELD(userId),
             MULAN_FIELD(renterName), MULAN_FIELD(renterPhone), MULAN_FIELD(renterHead), MULAN_FIELD(renterDesc),
             MULAN_FIELD(isAutoReceived), MULAN_FIELD(isCarDoor), MULAN_FIELD(isConvenient), MULAN_FIELD(isResponse),
             MULAN_FIELD(isZeroBrokerage), MULAN_FIELD(isDeductible), MULAN_FIELD(isCarPromotion))

MULAN_RECORD(AKeyRentSearchCarListModel,
             MULAN_FIELD(requestId), MULAN_FIELD(batchId), MULAN_FIELD(listCar))

MULAN_RECORD(CouponModel,
             MULAN_FIELD(id), MULAN_FIELD(name), MULAN_FIELD(money), MULAN_FIELD(couponState),
             MULAN_FIELD(expiredTime), MULAN_FIELD_KEY(descriptions, "description"), MULAN_FIELD(payMoney),
             MULAN_FIELD(couponMoney), MULAN_FIELD(userId), MULAN_FIELD(orderId), MULAN_FIELD(couponNum))

NeedRentCarModel NeedRentCarModel::newNeed() {
    NeedRentCarModel need;
    // Only these two fields start at "1"; every other field keeps its default.
    need.number = "1";
    need.transmission = "1";
    return need;
}

std::vector<std::string> AKeyRentSearchCarModel::tagKeys() const {
    // The array fixes the output order. isDeductible ("6") comes before isZeroBrokerage ("5"),
    // matching the order the row shows its tags.
    const std::array<std::pair<const mapping::Text*, const char*>, 7> flags{{{&isAutoReceived, "1"},
                                                                     {&isCarDoor, "2"},
                                                                     {&isConvenient, "3"},
                                                                     {&isResponse, "4"},
                                                                     {&isDeductible, "6"},
                                                                     {&isZeroBrokerage, "5"},
                                                                     {&isCarPromotion, "7"}}};
    // Example: isCarDoor, isDeductible and isZeroBrokerage at "1" give {"2", "6", "5"}.
    std::vector<std::string> keys;
    for (const auto& [flag, key] : flags)
        if (*flag == "1") keys.emplace_back(key);
    // With no flag set, the list is empty.
    return keys;
}

}  // namespace mulan
