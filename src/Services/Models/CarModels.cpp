/*
 * Declares the mapped fields of every car record and implements their three helpers. Each
 * MULAN_RECORD below lists the members of one struct from CarModels.h. Nested records such as
 * baseUser and tCarCategory are records listed here themselves. Occupied times, photos and the
 * other mapping::List members stay raw lists, whose elements are read one by one, as
 * OccupyTimeModel::timeSpans does with its time list. CarDetailModel::copy makes a partial
 * duplicate, timeSpans splits booked-time texts into start and end, and
 * CarBrandModel::indexSection files a brand under the picker's index.
 */
#include "Services/Models/CarModels.h"

#include "Utils/Utf16.h"

namespace mulan {

// Each list names every member of its struct in the struct's own order, including licenseLocalImg,
// insuranceLocalPic and vehicleLocalLicense. A member added to a struct has no entry here until it
// is written in.
MULAN_RECORD(BaseUserModel,
             MULAN_FIELD(headPic), MULAN_FIELD(id), MULAN_FIELD(phone), MULAN_FIELD(userName))

MULAN_RECORD(CarCategoryModel,
             MULAN_FIELD(cateName), MULAN_FIELD(id), MULAN_FIELD(tCarCategories))

MULAN_RECORD(CarDetailModel,
             MULAN_FIELD(id), MULAN_FIELD(baseUser), MULAN_FIELD(carState), MULAN_FIELD(transmission),
             MULAN_FIELD(carName), MULAN_FIELD(collectTimes), MULAN_FIELD(address), MULAN_FIELD(longitude),
             MULAN_FIELD(latitude), MULAN_FIELD(plateNum), MULAN_FIELD(carEmissions), MULAN_FIELD(year),
             MULAN_FIELD(number), MULAN_FIELD(mileage), MULAN_FIELD(gasolineNum), MULAN_FIELD(carOwner),
             MULAN_FIELD(carOwnerDesc), MULAN_FIELD(userrate), MULAN_FIELD(orderrate), MULAN_FIELD(carConfig),
             MULAN_FIELD(money), MULAN_FIELD(holidayMoney), MULAN_FIELD(hourlyMoney), MULAN_FIELD(weeklyMoney),
             MULAN_FIELD(notRentTime), MULAN_FIELD(notRentTimeMapping), MULAN_FIELD(notRentDate),
             MULAN_FIELD(occupyTime), MULAN_FIELD(carDesc), MULAN_FIELD(isCollect), MULAN_FIELD(mapImages),
             MULAN_FIELD(successRentTimes), MULAN_FIELD(carIntentionCount), MULAN_FIELD(praiseTimes),
             MULAN_FIELD(isPraise), MULAN_FIELD(trusteeshipDesc), MULAN_FIELD(isSetTakeCarPeriod),
             MULAN_FIELD(byCarPeriod), MULAN_FIELD(backCarPeriod), MULAN_FIELD(state), MULAN_FIELD(isVoiceToOrder),
             MULAN_FIELD(voiceStartTime), MULAN_FIELD(voiceEndTime), MULAN_FIELD(isCarDoor),
             MULAN_FIELD(carDoorInfo), MULAN_FIELD(isAutoReceived), MULAN_FIELD(autoReceivedDesc),
             MULAN_FIELD(isDeductible), MULAN_FIELD(deductibleInfo), MULAN_FIELD(isZeroBrokerage),
             MULAN_FIELD(brokerageInfo), MULAN_FIELD(isCarPromotion), MULAN_FIELD(carPromotionDesc),
             MULAN_FIELD(isConvenient), MULAN_FIELD(convenientAddress), MULAN_FIELD(isResponse),
             MULAN_FIELD(isTrusteeship), MULAN_FIELD(responseInfo), MULAN_FIELD(tCarCategory),
             MULAN_FIELD(paltformState), MULAN_FIELD(paltformDistanceReason), MULAN_FIELD(shortestRentalTime),
             MULAN_FIELD(longestRentalTime), MULAN_FIELD(orderIntervalTime), MULAN_FIELD(orderLimitTime),
             MULAN_FIELD(jxbotLocation), MULAN_FIELD(finishState), MULAN_FIELD(carBaseInfoState),
             MULAN_FIELD(carCertificatePicState), MULAN_FIELD(carHeadPicState), MULAN_FIELD(carHeadPicDesc),
             MULAN_FIELD(carCertificateDesc), MULAN_FIELD(isPrompt), MULAN_FIELD(preAuditReasonDesc),
             MULAN_FIELD(isShowLongRent), MULAN_FIELD(longRentPrice), MULAN_FIELD(isLongRent),
             MULAN_FIELD(longRentState), MULAN_FIELD(vehicleLicense), MULAN_FIELD(insurancePic),
             MULAN_FIELD(obdCode), MULAN_FIELD(obdState), MULAN_FIELD(byCarInfo), MULAN_FIELD(licenseImg),
             MULAN_FIELD(licenseLocalImg), MULAN_FIELD(carCategoryModeName), MULAN_FIELD(insuranceLocalPic),
             MULAN_FIELD(vehicleLocalLicense))

MULAN_RECORD(CarKindFinishModel,
             MULAN_FIELD(finishState), MULAN_FIELD(carBaseInfoState), MULAN_FIELD(carCertificatePicState),
             MULAN_FIELD(carHeadPicState), MULAN_FIELD(carHeadPicDesc), MULAN_FIELD(carCertificateDesc))

MULAN_RECORD(CarModel,
             MULAN_FIELD(id), MULAN_FIELD(carCategoryId), MULAN_FIELD(address), MULAN_FIELD(carName),
             MULAN_FIELD(carState), MULAN_FIELD(distance), MULAN_FIELD(imagePic), MULAN_FIELD(latitude),
             MULAN_FIELD(longitude), MULAN_FIELD(money), MULAN_FIELD(plateNum), MULAN_FIELD(transmission),
             MULAN_FIELD(collectTimes), MULAN_FIELD(praiseTimes), MULAN_FIELD(isPreferred), MULAN_FIELD(orderRate),
             MULAN_FIELD(state), MULAN_FIELD(paltformState), MULAN_FIELD(carOwnerName), MULAN_FIELD(headpic),
             MULAN_FIELD(isRed), MULAN_FIELD(recommendId), MULAN_FIELD(isAutoReceived), MULAN_FIELD(isCarDoor),
             MULAN_FIELD(isConvenient), MULAN_FIELD(isResponse), MULAN_FIELD(isZeroBrokerage),
             MULAN_FIELD(isDeductible), MULAN_FIELD(isCarPromotion), MULAN_FIELD(carPromotionDesc))

MULAN_RECORD(CarManageModel,
             MULAN_FIELD(carId), MULAN_FIELD(carName), MULAN_FIELD(obdCode), MULAN_FIELD(notRentDate),
             MULAN_FIELD(holiday), MULAN_FIELD(vacations), MULAN_FIELD(imagePic), MULAN_FIELD(carState),
             MULAN_FIELD(plateNum), MULAN_FIELD(money), MULAN_FIELD(categoryId), MULAN_FIELD(holidayMoney),
             MULAN_FIELD(isSetTakeCarPeriod), MULAN_FIELD(byCarPeriod), MULAN_FIELD(backCarPeriod),
             MULAN_FIELD(state), MULAN_FIELD(paltformState), MULAN_FIELD(paltformDistanceReason),
             MULAN_FIELD(isAutoReceived), MULAN_FIELD(jxbotLocation), MULAN_FIELD(obdState),
             MULAN_FIELD(carCertificateDesc), MULAN_FIELD(insuranceOrderId), MULAN_FIELD(hasInsurance))

MULAN_RECORD(CarImgModel,
             MULAN_FIELD(id), MULAN_FIELD(imgPath), MULAN_FIELD(xh))

MULAN_RECORD(OccupyTimeModel,
             MULAN_FIELD(time), MULAN_FIELD(date))

MULAN_RECORD(CarBrandModel,
             MULAN_FIELD(cateName), MULAN_FIELD(deposit), MULAN_FIELD(engName), MULAN_FIELD(id),
             MULAN_FIELD(imagePic), MULAN_FIELD(parentId), MULAN_FIELD(rent))

MULAN_RECORD(CarTypeModel,
             MULAN_FIELD(id), MULAN_FIELD(imagePic), MULAN_FIELD(engName), MULAN_FIELD(rent), MULAN_FIELD(cateName),
             MULAN_FIELD(parentId))

MULAN_RECORD(InsuranceCompanyModel,
             MULAN_FIELD(id), MULAN_FIELD(create_time), MULAN_FIELD(insurance_money), MULAN_FIELD(company_name))

MULAN_RECORD(InsurancePercentageModel,
             MULAN_FIELD(insuranceMoney), MULAN_FIELD(insurancePercentage))

MULAN_RECORD(OrderCarDoorLimitAreaModel,
             MULAN_FIELD(city), MULAN_FIELD(areaDesc), MULAN_FIELD(id), MULAN_FIELD(eastLongitude),
             MULAN_FIELD(eastLatitude), MULAN_FIELD(northLongitude), MULAN_FIELD(northLatitude),
             MULAN_FIELD(southLongitude), MULAN_FIELD(southLatitude), MULAN_FIELD(westLongitude),
             MULAN_FIELD(westLatitude))

MULAN_RECORD(DiscountModel, MULAN_FIELD(discount3), MULAN_FIELD(discount5), MULAN_FIELD(discount7),
             MULAN_FIELD(discount15))

MULAN_RECORD(CarTagsModel,
             MULAN_FIELD(pic), MULAN_FIELD(type))

CarDetailModel CarDetailModel::copy() const {
    // Starts from a default-built record and assigns 35 chosen members one by one. Anything not
    // named below stays as a new record has it: collectTimes, praiseTimes, state, paltformState,
    // hourlyMoney, and finishState through preAuditReasonDesc, among others. The optional baseUser
    // and tCarCategory are assigned whole.
    CarDetailModel c;
    c.id = id;
    c.baseUser = baseUser;
    c.transmission = transmission;
    c.carName = carName;
    c.address = address;
    c.longitude = longitude;
    c.latitude = latitude;
    c.plateNum = plateNum;
    c.tCarCategory = tCarCategory;
    c.carCategoryModeName = carCategoryModeName;
    c.carEmissions = carEmissions;
    c.year = year;
    c.number = number;
    c.mileage = mileage;
    c.gasolineNum = gasolineNum;
    c.carConfig = carConfig;
    c.money = money;
    c.weeklyMoney = weeklyMoney;
    c.insurancePic = insurancePic;
    c.insuranceLocalPic = insuranceLocalPic;
    c.vehicleLicense = vehicleLicense;
    c.vehicleLocalLicense = vehicleLocalLicense;
    c.notRentTime = notRentTime;
    c.notRentTimeMapping = notRentTimeMapping;
    c.notRentDate = notRentDate;
    c.occupyTime = occupyTime;
    // carState and isAutoReceived are carried over, while the other state and flag members, such
    // as state, isCarDoor and isDeductible, are left out.
    c.carState = carState;
    c.carDesc = carDesc;
    c.byCarInfo = byCarInfo;
    c.licenseImg = licenseImg;
    c.licenseLocalImg = licenseLocalImg;
    c.mapImages = mapImages;
    c.holidayMoney = holidayMoney;
    c.carIntentionCount = carIntentionCount;
    c.isAutoReceived = isAutoReceived;
    return c;
}

// Walks the optional time list in order and turns each usable text into a Span. For "09:00-12:30",
// eleven UTF-16 units long, start takes the 5 units from offset 0, "09:00", and end takes the 5
// units from offset 6, "12:30". The unit at offset 5 is never checked, so any separator works.
std::vector<OccupyTimeModel::Span> OccupyTimeModel::timeSpans() const {
    std::vector<Span> spans;
    // A day without a time list yields no spans rather than an error.
    if (!time) return spans;
    for (const auto& element : *time) {
        // Numbers, nulls and nested values in the list are skipped, not converted.
        if (!element.is_string()) continue;
        const auto& span = element.get_ref<const std::string&>();
        // Texts shorter than 11 units cannot hold both times and are dropped. Longer ones are
        // accepted and everything after offset 10 is ignored, so "09:00-12:30 x" still gives 09:00
        // to 12:30. The content is not checked to be times.
        if (utf16::length(span) < 11) continue;
        spans.push_back({utf16::substring(span, 0, 5), utf16::substring(span, 6, 5)});
    }
    return spans;
}

// Takes only the first byte of engName, so a name starting with a multi-byte UTF-8 character never
// matches and gets no section. Examples: "alpha" → 'A' → 1, "zeta" → 26, " x" → 0 (the blank),
// "#1" → 27, "3x" → nothing.
std::optional<std::size_t> CarBrandModel::indexSection() const {
    if (!engName || engName->empty()) return std::nullopt;
    char first = engName->front();
    // Only ASCII lower-case letters are folded; upper-case letters, digits and symbols are looked
    // up as they are.
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    auto position = kIndexLetters.find(first);
    // A character not among the 28 index characters, such as a digit, files the brand nowhere.
    if (position == std::string_view::npos) return std::nullopt;
    return position;
}

}  // namespace mulan
