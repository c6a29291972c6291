/*
 * Sends the car requests of NWCarManage: each method resolves its row under "NWCarManage" at
 * compile time and hands this network object, the row and an ordered value list to request::run.
 * Most methods pass their arguments unchanged. The exceptions convert integers with
 * request::number, read the session token from the JXSingleton shared state, map the click type to
 * "1" or "2", or run values through text::dealString. The methods keep no state of their own.
 */
#include "Services/Requests/NWCarManage.h"

#include "Services/Models/CarModels.h"
#include "Services/Requests/RequestCatalog.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/DealString.h"

namespace mulan {

namespace {
// consteval forbids a lookup at run time, so every row name below must be a compile-time constant.
consteval const request::Operation& row(std::string_view name) { return request::find("NWCarManage", name); }
using request::number;
using request::run;
}  // namespace

void NWCarManage::ownerCarListRequestWithPage(const RequestText& page, const RequestText& pageSize) {
    run(*this, row("ownerCarListRequestWithPage:withPageSize:"), {page, pageSize});
}

void NWCarManage::carDetaiRequestWithCarId(const RequestText& carId, const RequestText& isLongRent) {
    run(*this, row("carDetaiRequestWithCarId:withIsLongRent:"), {carId, isLongRent});
}

void NWCarManage::carManageDetaiRequestWithCarId(const RequestText& carId) {
    run(*this, row("carManageDetaiRequestWithCarId:"), {carId});
}

// No values are passed; the caller supplies nothing for the holiday list.
void NWCarManage::getHolidays() { run(*this, row("getHolidays"), {}); }

void NWCarManage::carIllegalRequestWithId(const RequestText& carId, const RequestText& plateNum,
                                          const RequestText& type, int page, int pageSize) {
    // page and pageSize are ints here, unlike the text paging of ownerCarListRequestWithPage, so
    // they go through number before joining the list.
    run(*this, row("carIllegalRequestWithId:withPlateNum:withType:withPage:withPageSize:"),
        {carId, plateNum, type, number(page), number(pageSize)});
}

void NWCarManage::confirmAuditWithCarId(const RequestText& carId) {
    run(*this, row("confirmAuditWithCarId:"), {carId});
}

void NWCarManage::setNotRentTimeWithCarId(const RequestText& carId, const RequestText& notRentTime) {
    run(*this, row("setNotRentTimeWithCarId:withNotRentTime:"), {carId, notRentTime});
}

void NWCarManage::getCarConfigListRequest() {
    // The token is read from the shared user model when this method runs, so a call made before
    // the model holds a token sends whatever the model holds at that moment.
    run(*this, row("getCarConfigListRequest"), {JXSingleton::shareInstance().global.userModel.token});
}

void NWCarManage::isAutoReceivedRequestWithCarId(const RequestText& isAutoReceived, const RequestText& carId,
                                                 int shortestRentalTime, int longestRentalTime,
                                                 int orderIntervalTime, int orderLimitTime) {
    // The four integer limits are converted with number and follow isAutoReceived and carId, in
    // the order of the row string.
    run(*this,
        row("isAutoReceivedRequestWithCarId:carId:shortestRentalTime:longestRentalTime:orderIntervalTime:"
            "orderLimitTime:"),
        {isAutoReceived, carId, number(shortestRentalTime), number(longestRentalTime), number(orderIntervalTime),
         number(orderLimitTime)});
}

void NWCarManage::getAutoConnectConfig(const RequestText& carId) {
    run(*this, row("getAutoConnectConfig:"), {carId});
}

void NWCarManage::setRentMoneyRequestWithCarId(const RequestText& carId, const RequestText& money,
                                               const RequestText& holidayMoney) {
    run(*this, row("setRentMoneyRequestWithCarId:withMoney:withHolidayMoney:"), {carId, money, holidayMoney});
}

void NWCarManage::getPlateNumRequest(const RequestText& plateNum) {
    run(*this, row("getPlateNumRequest:"), {plateNum});
}

void NWCarManage::saveTakeCarPeriodWithCarID(const RequestText& carId, const RequestText& isSetTakeCarPeriod,
                                             const RequestText& byCarPeriod, const RequestText& backCarPeriod) {
    run(*this, row("saveTakeCarPeriodWithCarID:withIsSetTakeCarPeriod:withByCarPeriod:withBackCarPeriod:"),
        {carId, isSetTakeCarPeriod, byCarPeriod, backCarPeriod});
}

void NWCarManage::saveCarTemporarilyNotRentWithCarID(const RequestText& carId, const RequestText& state) {
    run(*this, row("saveCarTemporarilyNotRentWithCarID:withState:"), {carId, state});
}

void NWCarManage::statisticalClickCarDetail(const RequestText& userId, const RequestText& carId,
                                            const RequestText& clickSource, int clickType) {
    // The conditional yields string literals, so the integer itself never reaches run; 1 becomes
    // "1", and 0, 2 or 7 all become "2".
    run(*this, row("statisticalClickCarDetail:withCarId:withClickSource:withClickType:"),
        {userId, carId, clickSource, clickType == 1 ? "1" : "2"});
}

void NWCarManage::saveConfig(const RequestText& carId, const RequestText& carConfig) {
    run(*this, row("saveConfig:withcarConfig:"), {carId, carConfig});
}

void NWCarManage::saveDesc(const RequestText& carId, const RequestText& carDesc) {
    run(*this, row("saveDesc:withcarConfig:"), {carId, carDesc});
}

void NWCarManage::saveCarDoorConfig(const RequestText& carId, const RequestText& isCarDoor) {
    run(*this, row("saveCarDoorConfig:withIsCarDoor:"), {carId, isCarDoor});
}

void NWCarManage::saveJXBotLocationWithCarId(const RequestText& carId, const RequestText& jxbotLocation,
                                             const RequestText& jxbotUserName, const RequestText& jxbotPhone) {
    run(*this, row("saveJXBotLocationWithCarId:withJXBotLocation:withJXBotUserName:withJXBotPhone:"),
        {carId, jxbotLocation, jxbotUserName, jxbotPhone});
}

void NWCarManage::carBindJXBot(const RequestText& carId, const RequestText& jxbotCode) {
    run(*this, row("carBindJXBot:withJXBotCode:"), {carId, jxbotCode});
}

void NWCarManage::addCarRequestWithCarInfo(const CarDetailModel& carInfo) {
    // deal wraps the result of text::dealString back into RequestText, so all six entries of the
    // list share one type.
    const auto deal = [](const RequestText& value) { return RequestText(text::dealString(value)); };
    // A car with no category gets a default RequestText instead of reading through a missing
    // tCarCategory; that empty value then goes through deal like the other values.
    const RequestText categoryId = carInfo.tCarCategory ? carInfo.tCarCategory->id : RequestText();
    // Six values in the order id, plate number, category id, transmission, year and emissions; no
    // other field of carInfo is sent.
    run(*this, row("addCarRequestWithCarInfo:"),
        {deal(carInfo.id), deal(carInfo.plateNum), deal(categoryId), deal(carInfo.transmission), deal(carInfo.year),
         deal(carInfo.carEmissions)});
}

void NWCarManage::carSearchImages(const RequestText& carId) { run(*this, row("carSearchImages:"), {carId}); }

void NWCarManage::saveRentPlanningWithCarId(const RequestText& carId, const RequestText& startTime,
                                            const RequestText& endTime, const RequestText& rentPlanId,
                                            const RequestText& actionType) {
    // rentPlanId is passed even when it is empty; the header's rule that the request then has no
    // "rentPlanId" is applied by the row or run, not by this method.
    run(*this, row("saveRentPlanningWithCarId:startTime:endTime:rentPlanId:actionType:"),
        {carId, startTime, endTime, rentPlanId, actionType});
}

void NWCarManage::getMyCarRentPlanningListRequestWithPage(const RequestText& page, const RequestText& pageSize,
                                                          const RequestText& carId) {
    run(*this, row("getMyCarRentPlanningListRequestWithPage:pageSize:carId:"), {page, pageSize, carId});
}

void NWCarManage::deleteMyCarRentPlanningWithRentPlanningId(const RequestText& rentPlanningId) {
    run(*this, row("deleteMyCarRentPlanningWithRentPlanningId:"), {rentPlanningId});
}

void NWCarManage::saveVoiceRemindWithCarId(const RequestText& carId, const RequestText& startTime,
                                           const RequestText& endTime, const RequestText& type) {
    run(*this, row("saveVoiceRemindWithCarId:startTime:endTime:type:"), {carId, startTime, endTime, type});
}

void NWCarManage::setCarDiscount(const RequestText& carId, const RequestText& discount3, const RequestText& discount5,
                                 const RequestText& discount7, const RequestText& discount15) {
    // The four discounts follow carId in the fixed order 3, 5, 7, 15, so swapping two arguments
    // would send each value in the other's slot.
    run(*this, row("setCarDiscount:withDiscount3:withDiscount5:withDiscount7:withDiscount15:"),
        {carId, discount3, discount5, discount7, discount15});
}

void NWCarManage::getCarDiscount(const RequestText& carId) { run(*this, row("getCarDiscount:"), {carId}); }

void NWCarManage::checkIsCarRentPlan(const RequestText& carId) { run(*this, row("checkIsCarRentPlan:"), {carId}); }

void NWCarManage::updateGasolineNumById(const RequestText& carId, const RequestText& gasolineNum) {
    run(*this, row("updateGasolineNumById:withGasolineNum:"), {carId, gasolineNum});
}

void NWCarManage::setCarOwnerById(const RequestText& carId, const RequestText& carOwner) {
    run(*this, row("setCarOwnerById:withCarOwner:"), {carId, carOwner});
}

void NWCarManage::setLongRentMoney(const RequestText& carId, const RequestText& longRentPrice,
                                   const RequestText& longRentState) {
    run(*this, row("setLongRentMoney:withLongRentPrice:withLongRentState:"), {carId, longRentPrice, longRentState});
}

void NWCarManage::saveCarDescRequestWithDesc(const RequestText& desc, const RequestText& carConfig,
                                             const RequestText& carId) {
    // desc comes first here and carId last, the reverse of the id-first order most methods use;
    // startRequestWithDesc and saveIntroRequestWithIntro follow the same order.
    run(*this, row("saveCarDescRequestWithDesc:withCarConfig:withCarId:"), {desc, carConfig, carId});
}

void NWCarManage::startRequestWithDesc(const RequestText& desc, const RequestText& carId) {
    run(*this, row("startRequestWithDesc:carId:"), {desc, carId});
}

void NWCarManage::searchCarInfoWithCarId(const RequestText& carId) {
    // Of the requests that take only a car id, this is the one that runs the id through
    // text::dealString; the others pass the id unchanged.
    run(*this, row("searchCarInfoWithCarId:"), {text::dealString(carId)});
}

void NWCarManage::saveIntroRequestWithIntro(const RequestText& intro, const RequestText& carId) {
    run(*this, row("saveIntroRequestWithIntro:withCarId:"), {intro, carId});
}

void NWCarManage::carEasyInfo(const RequestText& carId) { run(*this, row("carEasyInfo:"), {carId}); }

}  // namespace mulan
