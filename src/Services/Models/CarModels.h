#pragma once

// Records of cars: the full car, the listed car, the owner's managed car and what hangs on them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

using mapping::List;
using mapping::Map;
using mapping::Text;

// The owner summary shown on the car detail screen.
struct BaseUserModel : mapping::Record<BaseUserModel> {
    Text headPic;  // a path on the web host, or a built-in picture's name when it begins with "default_head"
    Text id;
    Text phone;
    Text userName;
    MULAN_FIELDS(BaseUserModel);
};

// A model category of a car.
struct CarCategoryModel : mapping::Record<CarCategoryModel> {
    Text cateName;
    Text id;
    std::optional<List> tCarCategories;
    MULAN_FIELDS(CarCategoryModel);
};

// The full car: the car detail answer, the owner's car answers, and the add-car wizard's record.
struct CarDetailModel : mapping::Record<CarDetailModel> {
    Text id;
    std::optional<BaseUserModel> baseUser;
    Text carState;
    Text transmission;
    Text carName;
    Text collectTimes;
    Text address;
    Text longitude;
    Text latitude;
    Text plateNum;
    Text carEmissions;
    Text year;
    Text number;
    Text mileage;
    Text gasolineNum;
    Text carOwner;
    Text carOwnerDesc;
    Text userrate;
    Text orderrate;
    Text carConfig;
    Text money;
    Text holidayMoney;
    Text hourlyMoney;
    Text weeklyMoney;
    Text notRentTime;
    std::optional<List> notRentTimeMapping;
    std::optional<List> notRentDate;
    std::optional<List> occupyTime;  // elements shaped as OccupyTimeModel
    Text carDesc;
    Text isCollect;
    std::optional<List> mapImages;  // elements shaped as CarImgModel
    Text successRentTimes;
    Text carIntentionCount;
    Text praiseTimes;
    Text isPraise;
    Text trusteeshipDesc;
    Text isSetTakeCarPeriod;
    Text byCarPeriod;
    Text backCarPeriod;
    Text state;
    Text isVoiceToOrder;
    Text voiceStartTime;
    Text voiceEndTime;
    Text isCarDoor;
    Text carDoorInfo;
    Text isAutoReceived;
    Text autoReceivedDesc;
    Text isDeductible;
    Text deductibleInfo;
    Text isZeroBrokerage;
    Text brokerageInfo;
    Text isCarPromotion;
    Text carPromotionDesc;
    Text isConvenient;
    Text convenientAddress;
    Text isResponse;
    Text isTrusteeship;
    Text responseInfo;
    std::optional<CarCategoryModel> tCarCategory;
    Text paltformState;
    Text paltformDistanceReason;
    Text shortestRentalTime;
    Text longestRentalTime;
    Text orderIntervalTime;
    Text orderLimitTime;
    Text jxbotLocation;
    Text finishState;
    Text carBaseInfoState;
    Text carCertificatePicState;
    Text carHeadPicState;
    Text carHeadPicDesc;
    Text carCertificateDesc;
    Text isPrompt;
    Text preAuditReasonDesc;
    Text isShowLongRent;
    Text longRentPrice;
    Text isLongRent;
    Text longRentState;
    Text vehicleLicense;
    Text insurancePic;
    Text obdCode;
    Text obdState;
    Text byCarInfo;
    Text licenseImg;
    Text licenseLocalImg;
    Text carCategoryModeName;
    Text insuranceLocalPic;
    Text vehicleLocalLicense;
    MULAN_FIELDS(CarDetailModel);

    // A copy that carries only the car's own description (identity, place, equipment, prices, photos, dates);
    // states, counts, tags and rent settings stay empty in it.
    CarDetailModel copy() const;

    // The car table of the per-user database, which is never opened: these do nothing.
    void save() const {}
    void update() const {}
    static std::optional<CarDetailModel> getCarDetailModelWithCarId(const std::string&) { return std::nullopt; }
};

// Completeness and review states of an owner's listing, copied into the CarDetailModel fields of the same names.
struct CarKindFinishModel : mapping::Record<CarKindFinishModel> {
    Text finishState;
    Text carBaseInfoState;
    Text carCertificatePicState;
    Text carHeadPicState;
    Text carHeadPicDesc;
    Text carCertificateDesc;
    MULAN_FIELDS(CarKindFinishModel);
};

// A car as the lists show it.
struct CarModel : mapping::Record<CarModel> {
    Text id;
    Text carCategoryId;
    Text address;
    Text carName;
    Text carState;
    Text distance;
    Text imagePic;
    Text latitude;
    Text longitude;
    Text money;
    Text plateNum;
    Text transmission;
    Text collectTimes;
    Text praiseTimes;
    Text isPreferred;
    Text orderRate;
    Text state;
    Text paltformState;
    Text carOwnerName;
    Text headpic;
    Text isRed;
    Text recommendId;
    Text isAutoReceived;
    Text isCarDoor;
    Text isConvenient;
    Text isResponse;
    Text isZeroBrokerage;
    Text isDeductible;
    Text isCarPromotion;
    Text carPromotionDesc;
    MULAN_FIELDS(CarModel);
};

// One car of the owner's car list.
struct CarManageModel : mapping::Record<CarManageModel> {
    Text carId;
    Text carName;
    Text obdCode;
    Text notRentDate;  // a text here, not a list
    std::optional<List> holiday;
    std::optional<List> vacations;
    Text imagePic;
    Text carState;
    Text plateNum;
    Text money;
    Text categoryId;
    Text holidayMoney;
    Text isSetTakeCarPeriod;
    Text byCarPeriod;
    Text backCarPeriod;
    Text state;
    Text paltformState;
    Text paltformDistanceReason;
    Text isAutoReceived;
    Text jxbotLocation;
    Text obdState;
    Text carCertificateDesc;
    Text insuranceOrderId;
    Text hasInsurance;
    MULAN_FIELDS(CarManageModel);
};

// One photo of a car.
struct CarImgModel : mapping::Record<CarImgModel> {
    Text id;
    Text imgPath;
    Text xh;
    MULAN_FIELDS(CarImgModel);
};

// One booked day of a car.
struct OccupyTimeModel : mapping::Record<OccupyTimeModel> {
    std::optional<List> time;  // texts "HH:mm?HH:mm": start at characters 0-4, end at characters 6-10
    Text date;
    MULAN_FIELDS(OccupyTimeModel);

    struct Span {
        std::string start;
        std::string end;
    };
    // The booked spans of the day in order; an element that is no text or too short to hold both times is
    // skipped. Characters are counted in UTF-16 units.
    std::vector<Span> timeSpans() const;
};

// A brand or a model of the pickers.
struct CarBrandModel : mapping::Record<CarBrandModel> {
    Text cateName;
    Text deposit;
    Text engName;
    Text id;
    Text imagePic;
    Text parentId;
    Text rent;
    MULAN_FIELDS(CarBrandModel);

    // The brand picker's index: a blank, the letters A to Z, then "#".
    static constexpr std::string_view kIndexLetters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
    // The index section the brand is filed under: the position of the upper-cased first character of `engName`
    // in kIndexLetters; nothing when the name is missing, empty or starts with another character.
    std::optional<std::size_t> indexSection() const;
};

// An insurance company of the common picker sheet.
struct InsuranceCompanyModel : mapping::Record<InsuranceCompanyModel> {
    Text id;
    Text create_time;
    Text insurance_money;
    Text company_name;
    MULAN_FIELDS(InsuranceCompanyModel);
};

struct InsurancePercentageModel : mapping::Record<InsurancePercentageModel> {
    Text insuranceMoney;
    Text insurancePercentage;
    MULAN_FIELDS(InsurancePercentageModel);
};

// The area within which a car is delivered to the door: four outline points as decimal degrees.
struct OrderCarDoorLimitAreaModel : mapping::Record<OrderCarDoorLimitAreaModel> {
    Text city;
    Text areaDesc;
    Text id;
    Text eastLongitude;
    Text eastLatitude;
    Text northLongitude;
    Text northLatitude;
    Text southLongitude;
    Text southLatitude;
    Text westLongitude;
    Text westLatitude;
    MULAN_FIELDS(OrderCarDoorLimitAreaModel);
};

// A car label of the service (map pins "100", "101", "102" and the service tags).
struct CarTagsModel : mapping::Record<CarTagsModel> {
    Text pic;
    Text type;
    MULAN_FIELDS(CarTagsModel);
};

}  // namespace mulan
