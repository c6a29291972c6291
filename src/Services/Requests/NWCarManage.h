#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

struct CarDetailModel;

// Requests about cars: the owner's cars and their management, the car detail, prices, discounts, rent plans, rent
// periods, delivery to the door, equipment and description, the in-car device of a car, traffic violations,
// holidays and the click statistics of the car detail.
class NWCarManage : public BaseNetwork {
public:
    void ownerCarListRequestWithPage(const RequestText& page, const RequestText& pageSize);
    void carDetaiRequestWithCarId(const RequestText& carId, const RequestText& isLongRent);
    void carManageDetaiRequestWithCarId(const RequestText& carId);
    void getHolidays();
    void carIllegalRequestWithId(const RequestText& carId, const RequestText& plateNum, const RequestText& type,
                                 int page, int pageSize);
    void confirmAuditWithCarId(const RequestText& carId);
    void setNotRentTimeWithCarId(const RequestText& carId, const RequestText& notRentTime);
    // Sends the session token under "token" itself (when there is one).
    void getCarConfigListRequest();
    // The first argument goes out as "isAutoReceived", the second as "carId".
    void isAutoReceivedRequestWithCarId(const RequestText& isAutoReceived, const RequestText& carId,
                                        int shortestRentalTime, int longestRentalTime, int orderIntervalTime,
                                        int orderLimitTime);
    void getAutoConnectConfig(const RequestText& carId);
    // A GET with car id, day price and holiday price in the path's query.
    void setRentMoneyRequestWithCarId(const RequestText& carId, const RequestText& money,
                                      const RequestText& holidayMoney);
    void getPlateNumRequest(const RequestText& plateNum);
    void saveTakeCarPeriodWithCarID(const RequestText& carId, const RequestText& isSetTakeCarPeriod,
                                    const RequestText& byCarPeriod, const RequestText& backCarPeriod);
    void saveCarTemporarilyNotRentWithCarID(const RequestText& carId, const RequestText& state);
    // "clickType" is "1" for click type 1 and "2" for every other value.
    void statisticalClickCarDetail(const RequestText& userId, const RequestText& carId,
                                   const RequestText& clickSource, int clickType);
    void saveConfig(const RequestText& carId, const RequestText& carConfig);
    void saveDesc(const RequestText& carId, const RequestText& carDesc);
    void saveCarDoorConfig(const RequestText& carId, const RequestText& isCarDoor);
    void saveJXBotLocationWithCarId(const RequestText& carId, const RequestText& jxbotLocation,
                                    const RequestText& jxbotUserName, const RequestText& jxbotPhone);
    void carBindJXBot(const RequestText& carId, const RequestText& jxbotCode);
    // Every value passes through the dealString rule (Utils/DealString.h), so none of the six keys is ever missing.
    void addCarRequestWithCarInfo(const CarDetailModel& carInfo);
    void carSearchImages(const RequestText& carId);
    // Without a rent plan id the request has no "rentPlanId".
    void saveRentPlanningWithCarId(const RequestText& carId, const RequestText& startTime, const RequestText& endTime,
                                   const RequestText& rentPlanId, const RequestText& actionType);
    void getMyCarRentPlanningListRequestWithPage(const RequestText& page, const RequestText& pageSize,
                                                 const RequestText& carId);
    void deleteMyCarRentPlanningWithRentPlanningId(const RequestText& rentPlanningId);
    void saveVoiceRemindWithCarId(const RequestText& carId, const RequestText& startTime, const RequestText& endTime,
                                  const RequestText& type);
    void setCarDiscount(const RequestText& carId, const RequestText& discount3, const RequestText& discount5,
                        const RequestText& discount7, const RequestText& discount15);
    void getCarDiscount(const RequestText& carId);
    void checkIsCarRentPlan(const RequestText& carId);
    void updateGasolineNumById(const RequestText& carId, const RequestText& gasolineNum);
    void setCarOwnerById(const RequestText& carId, const RequestText& carOwner);
    void setLongRentMoney(const RequestText& carId, const RequestText& longRentPrice,
                          const RequestText& longRentState);
    void saveCarDescRequestWithDesc(const RequestText& desc, const RequestText& carConfig, const RequestText& carId);
    void startRequestWithDesc(const RequestText& desc, const RequestText& carId);
    void searchCarInfoWithCarId(const RequestText& carId);
    void saveIntroRequestWithIntro(const RequestText& intro, const RequestText& carId);
    void carEasyInfo(const RequestText& carId);
};

}  // namespace mulan
