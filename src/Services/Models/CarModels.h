#pragma once

// Records of cars: the full car, the listed car, the owner's managed car and what hangs on them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/Mapping.h"

namespace mulan {

// The owner summary shown on the car detail screen.
struct BaseUserModel : mapping::Record<BaseUserModel> {
    mapping::Text headPic;  // a path on the web host, or a built-in picture's name when it begins with "default_head"
    mapping::Text id;
    mapping::Text phone;
    mapping::Text userName;
    MULAN_FIELDS(BaseUserModel);
};

// A model category of a car.
struct CarCategoryModel : mapping::Record<CarCategoryModel> {
    mapping::Text cateName;
    mapping::Text id;
    std::optional<mapping::List> tCarCategories;
    MULAN_FIELDS(CarCategoryModel);
};

// The full car: the car detail answer, the owner's car answers, and the add-car wizard's record.
struct CarDetailModel : mapping::Record<CarDetailModel> {
    mapping::Text id;
    std::optional<BaseUserModel> baseUser;
    mapping::Text carState;
    mapping::Text transmission;
    mapping::Text carName;
    mapping::Text collectTimes;
    mapping::Text address;
    mapping::Text longitude;
    mapping::Text latitude;
    mapping::Text plateNum;
    mapping::Text carEmissions;
    mapping::Text year;
    mapping::Text number;
    mapping::Text mileage;
    mapping::Text gasolineNum;
    mapping::Text carOwner;
    mapping::Text carOwnerDesc;
    mapping::Text userrate;
    mapping::Text orderrate;
    mapping::Text carConfig;
    mapping::Text money;
    mapping::Text holidayMoney;
    mapping::Text hourlyMoney;
    mapping::Text weeklyMoney;
    mapping::Text notRentTime;
    std::optional<mapping::List> notRentTimeMapping;
    std::optional<mapping::List> notRentDate;
    std::optional<mapping::List> occupyTime;  // elements shaped as OccupyTimeModel
    mapping::Text carDesc;
    mapping::Text isCollect;
    std::optional<mapping::List> mapImages;  // elements shaped as CarImgModel
    mapping::Text successRentTimes;
    mapping::Text carIntentionCount;
    mapping::Text praiseTimes;
    mapping::Text isPraise;
    mapping::Text trusteeshipDesc;
    mapping::Text isSetTakeCarPeriod;
    mapping::Text byCarPeriod;
    mapping::Text backCarPeriod;
    mapping::Text state;
    mapping::Text isVoiceToOrder;
    mapping::Text voiceStartTime;
    mapping::Text voiceEndTime;
    mapping::Text isCarDoor;
    mapping::Text carDoorInfo;
    mapping::Text isAutoReceived;
    mapping::Text autoReceivedDesc;
    mapping::Text isDeductible;
    mapping::Text deductibleInfo;
    mapping::Text isZeroBrokerage;
    mapping::Text brokerageInfo;
    mapping::Text isCarPromotion;
    mapping::Text carPromotionDesc;
    mapping::Text isConvenient;
    mapping::Text convenientAddress;
    mapping::Text isResponse;
    mapping::Text isTrusteeship;
    mapping::Text responseInfo;
    std::optional<CarCategoryModel> tCarCategory;
    mapping::Text paltformState;
    mapping::Text paltformDistanceReason;
    mapping::Text shortestRentalTime;
    mapping::Text longestRentalTime;
    mapping::Text orderIntervalTime;
    mapping::Text orderLimitTime;
    mapping::Text jxbotLocation;
    mapping::Text finishState;
    mapping::Text carBaseInfoState;
    mapping::Text carCertificatePicState;
    mapping::Text carHeadPicState;
    mapping::Text carHeadPicDesc;
    mapping::Text carCertificateDesc;
    mapping::Text isPrompt;
    mapping::Text preAuditReasonDesc;
    mapping::Text isShowLongRent;
    mapping::Text longRentPrice;
    mapping::Text isLongRent;
    mapping::Text longRentState;
    mapping::Text vehicleLicense;
    mapping::Text insurancePic;
    mapping::Text obdCode;
    mapping::Text obdState;
    mapping::Text byCarInfo;
    mapping::Text licenseImg;
    mapping::Text licenseLocalImg;
    mapping::Text carCategoryModeName;
    mapping::Text insuranceLocalPic;
    mapping::Text vehicleLocalLicense;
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
    mapping::Text finishState;
    mapping::Text carBaseInfoState;
    mapping::Text carCertificatePicState;
    mapping::Text carHeadPicState;
    mapping::Text carHeadPicDesc;
    mapping::Text carCertificateDesc;
    MULAN_FIELDS(CarKindFinishModel);
};

// A car as the lists show it.
struct CarModel : mapping::Record<CarModel> {
    mapping::Text id;
    mapping::Text carCategoryId;
    mapping::Text address;
    mapping::Text carName;
    mapping::Text carState;
    mapping::Text distance;
    mapping::Text imagePic;
    mapping::Text latitude;
    mapping::Text longitude;
    mapping::Text money;
    mapping::Text plateNum;
    mapping::Text transmission;
    mapping::Text collectTimes;
    mapping::Text praiseTimes;
    mapping::Text isPreferred;
    mapping::Text orderRate;
    mapping::Text state;
    mapping::Text paltformState;
    mapping::Text carOwnerName;
    mapping::Text headpic;
    mapping::Text isRed;
    mapping::Text recommendId;
    mapping::Text isAutoReceived;
    mapping::Text isCarDoor;
    mapping::Text isConvenient;
    mapping::Text isResponse;
    mapping::Text isZeroBrokerage;
    mapping::Text isDeductible;
    mapping::Text isCarPromotion;
    mapping::Text carPromotionDesc;
    MULAN_FIELDS(CarModel);
};

// One car of the owner's car list.
struct CarManageModel : mapping::Record<CarManageModel> {
    mapping::Text carId;
    mapping::Text carName;
    mapping::Text obdCode;
    mapping::Text notRentDate;  // a text here, not a list
    std::optional<mapping::List> holiday;
    std::optional<mapping::List> vacations;
    mapping::Text imagePic;
    mapping::Text carState;
    mapping::Text plateNum;
    mapping::Text money;
    mapping::Text categoryId;
    mapping::Text holidayMoney;
    mapping::Text isSetTakeCarPeriod;
    mapping::Text byCarPeriod;
    mapping::Text backCarPeriod;
    mapping::Text state;
    mapping::Text paltformState;
    mapping::Text paltformDistanceReason;
    mapping::Text isAutoReceived;
    mapping::Text jxbotLocation;
    mapping::Text obdState;
    mapping::Text carCertificateDesc;
    mapping::Text insuranceOrderId;
    mapping::Text hasInsurance;
    MULAN_FIELDS(CarManageModel);
};

// One photo of a car.
struct CarImgModel : mapping::Record<CarImgModel> {
    mapping::Text id;
    mapping::Text imgPath;
    mapping::Text xh;
    MULAN_FIELDS(CarImgModel);
};

// One booked day of a car.
struct OccupyTimeModel : mapping::Record<OccupyTimeModel> {
    std::optional<mapping::List> time;  // texts "HH:mm?HH:mm": start at characters 0-4, end at characters 6-10
    mapping::Text date;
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
    mapping::Text cateName;
    mapping::Text deposit;
    mapping::Text engName;
    mapping::Text id;
    mapping::Text imagePic;
    mapping::Text parentId;
    mapping::Text rent;
    MULAN_FIELDS(CarBrandModel);

    // The brand picker's index: a blank, the letters A to Z, then "#".
    static constexpr std::string_view kIndexLetters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
    // The index section the brand is filed under: the position of the upper-cased first character of `engName`
    // in kIndexLetters; nothing when the name is missing, empty or starts with another character.
    std::optional<std::size_t> indexSection() const;
};

// A model of one brand, as the model picker lists it.
struct CarTypeModel : mapping::Record<CarTypeModel> {
    mapping::Text id;
    mapping::Text imagePic;
    mapping::Text engName;
    mapping::Text rent;
    mapping::Text cateName;
    mapping::Text parentId;  // the brand's id
    MULAN_FIELDS(CarTypeModel);
};

// An insurance company of the common picker sheet.
struct InsuranceCompanyModel : mapping::Record<InsuranceCompanyModel> {
    mapping::Text id;
    mapping::Text create_time;
    mapping::Text insurance_money;
    mapping::Text company_name;
    MULAN_FIELDS(InsuranceCompanyModel);
};

struct InsurancePercentageModel : mapping::Record<InsurancePercentageModel> {
    mapping::Text insuranceMoney;
    mapping::Text insurancePercentage;
    MULAN_FIELDS(InsurancePercentageModel);
};

// The area within which a car is delivered to the door: four outline points as decimal degrees.
struct OrderCarDoorLimitAreaModel : mapping::Record<OrderCarDoorLimitAreaModel> {
    mapping::Text city;
    mapping::Text areaDesc;
    mapping::Text id;
    mapping::Text eastLongitude;
    mapping::Text eastLatitude;
    mapping::Text northLongitude;
    mapping::Text northLatitude;
    mapping::Text southLongitude;
    mapping::Text southLatitude;
    mapping::Text westLongitude;
    mapping::Text westLatitude;
    MULAN_FIELDS(OrderCarDoorLimitAreaModel);
};

// A car's discounts by order length, each a "折" value with one decimal ("9.5"), empty when not set.
struct DiscountModel : mapping::Record<DiscountModel> {
    mapping::Text discount3;
    mapping::Text discount5;
    mapping::Text discount7;
    mapping::Text discount15;
    MULAN_FIELDS(DiscountModel);
};

// A car label of the service (map pins "100", "101", "102" and the service tags).
struct CarTagsModel : mapping::Record<CarTagsModel> {
    mapping::Text pic;
    mapping::Text type;
    MULAN_FIELDS(CarTagsModel);
};

}  // namespace mulan
