// What the server receives when one argument of an operation is missing or empty, for every key of every
// operation, and whether the developer is warned of it. The rule of each key is written out below, apart from the operation table, so that a rule changed
// in the table shows up as a difference on the wire.

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestCatalog.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/base/Log.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan {
namespace {

// Each key with its rule for a missing argument:
//   key        missing: left out; empty: sent empty
//   key=""     missing: sent empty
//   key=0      missing: sent "0"
//   key=1      missing or empty: sent "1"
//   key?       missing: left out; empty: sent empty (no warning: the argument is optional)
//   key??      missing or empty: left out
//   key...     missing: this key and every later key left out
struct RuleRow {
    const char* owner;
    const char* name;
    const char* keys;
};

// clang-format off
const RuleRow kRules[] = {
    {"NWCarManage", "ownerCarListRequestWithPage:withPageSize:",
     R"(page pageSize)"},
    {"NWCarManage", "carDetaiRequestWithCarId:withIsLongRent:",
     R"(carId isLongRent)"},
    {"NWCarManage", "carManageDetaiRequestWithCarId:",
     R"(carId)"},
    {"NWCarManage", "getHolidays",
     R"()"},
    {"NWCarManage", "carIllegalRequestWithId:withPlateNum:withType:withPage:withPageSize:",
     R"(id plateNum type page pageSize)"},
    {"NWCarManage", "confirmAuditWithCarId:",
     R"(id)"},
    {"NWCarManage", "setNotRentTimeWithCarId:withNotRentTime:",
     R"(id notRentTime)"},
    {"NWCarManage", "getCarConfigListRequest",
     R"(token??)"},
    {"NWCarManage", "isAutoReceivedRequestWithCarId:carId:shortestRentalTime:longestRentalTime:orderIntervalTime:orderLimitTime:",
     R"(isAutoReceived carId shortestRentalTime longestRentalTime orderIntervalTime orderLimitTime)"},
    {"NWCarManage", "getAutoConnectConfig:",
     R"(id)"},
    {"NWCarManage", "setRentMoneyRequestWithCarId:withMoney:withHolidayMoney:",
     R"(carId money holidayMoney)"},
    {"NWCarManage", "getPlateNumRequest:",
     R"(plateNum)"},
    {"NWCarManage", "saveTakeCarPeriodWithCarID:withIsSetTakeCarPeriod:withByCarPeriod:withBackCarPeriod:",
     R"(id isSetTakeCarPeriod byCarPeriod backCarPeriod)"},
    {"NWCarManage", "saveCarTemporarilyNotRentWithCarID:withState:",
     R"(id state)"},
    {"NWCarManage", "statisticalClickCarDetail:withCarId:withClickSource:withClickType:",
     R"(userId carId clickSource="" clickType)"},
    {"NWCarManage", "saveConfig:withcarConfig:",
     R"(id carConfig)"},
    {"NWCarManage", "saveDesc:withcarConfig:",
     R"(id carDesc)"},
    {"NWCarManage", "saveCarDoorConfig:withIsCarDoor:",
     R"(id isCarDoor)"},
    {"NWCarManage", "saveJXBotLocationWithCarId:withJXBotLocation:withJXBotUserName:withJXBotPhone:",
     R"(id jxbotLocation jxbotUserName jxbotPhone)"},
    {"NWCarManage", "carBindJXBot:withJXBotCode:",
     R"(id obdCode)"},
    {"NWCarManage", "addCarRequestWithCarInfo:",
     R"(id plateNum categoryId transmission year carEmissions)"},
    {"NWCarManage", "carSearchImages:",
     R"(carId)"},
    {"NWCarManage", "saveRentPlanningWithCarId:startTime:endTime:rentPlanId:actionType:",
     R"(carId startTime endTime rentPlanId? actionType)"},
    {"NWCarManage", "getMyCarRentPlanningListRequestWithPage:pageSize:carId:",
     R"(page pageSize id)"},
    {"NWCarManage", "deleteMyCarRentPlanningWithRentPlanningId:",
     R"(id)"},
    {"NWCarManage", "saveVoiceRemindWithCarId:startTime:endTime:type:",
     R"(id voiceStartTime voiceEndTime type)"},
    {"NWCarManage", "setCarDiscount:withDiscount3:withDiscount5:withDiscount7:withDiscount15:",
     R"(id discount3="" discount5="" discount7="" discount15="")"},
    {"NWCarManage", "getCarDiscount:",
     R"(id)"},
    {"NWCarManage", "checkIsCarRentPlan:",
     R"(id)"},
    {"NWCarManage", "updateGasolineNumById:withGasolineNum:",
     R"(id gasolineNum)"},
    {"NWCarManage", "setCarOwnerById:withCarOwner:",
     R"(id carOwner)"},
    {"NWCarManage", "setLongRentMoney:withLongRentPrice:withLongRentState:",
     R"(id longRentPrice longRentState)"},
    {"NWCarManage", "saveCarDescRequestWithDesc:withCarConfig:withCarId:",
     R"(carDesc carConfig id)"},
    {"NWCarManage", "startRequestWithDesc:carId:",
     R"(carDesc id??)"},
    {"NWCarManage", "searchCarInfoWithCarId:",
     R"(id)"},
    {"NWCarManage", "saveIntroRequestWithIntro:withCarId:",
     R"(byCarInfo id??)"},
    {"NWCarManage", "carEasyInfo:",
     R"(carId)"},
    {"NWUserInfo", "loginService:password:deviceToken:withAppType:withShowLoading:withVersion:",
     R"(phone password deviceNum appType version)"},
    {"NWUserInfo", "validateCodeService:",
     R"(phone)"},
    {"NWUserInfo", "listCarWithoutGasolineNum",
     R"()"},
    {"NWUserInfo", "saveGasolineNumRequestWithList:",
     R"(gasolineNums)"},
    {"NWUserInfo", "resetPasswordService:password:authCode:",
     R"(phone... password... authCode...)"},
    {"NWUserInfo", "updatePasswordRequest:oldPwd:newPwd:",
     R"(phone... oldPassword... password...)"},
    {"NWUserInfo", "validateCodeForgetPasswordService:",
     R"(phone...)"},
    {"NWUserInfo", "getVoiceCodeServiceWithPhone:withActionType:",
     R"(phone key actionType)"},
    {"NWUserInfo", "userDetailRequest",
     R"()"},
    {"NWUserInfo", "uploadUserImgRequestWithUserImg:",
     R"()"},
    {"NWUserInfo", "searchUserInfo",
     R"()"},
    {"NWUserInfo", "saveUserInfoWithNickName:withSex:withIdiograph:",
     R"(nickname... sex... idiograph...)"},
    {"NWUserInfo", "getEmergentPhoneValidateCode:",
     R"(emergentPhone)"},
    {"NWUserInfo", "saveEmergentPhone:validateCode:",
     R"(emergentPhone validateCode)"},
    {"NWUserInfo", "updateRedDotState:validateCode:",
     R"(userId promptType)"},
    {"NWUserInfo", "securityCodeLoginOrRegisterWithPhone:withAutoCode:withAppType:withDeviceNum:withInvitecode:withChannel:withVersion:",
     R"(phone authCode appType deviceNum inviteCode channel version)"},
    {"NWUserInfo", "getSecurityCodeForBindWechat:",
     R"(phone)"},
    {"NWUserInfo", "bindPhoneNumberForWechatWithPhone:withAuthCode:withAppType:withDeviceNum:withOpenid:withChannel:withHeadimgurl:withSex:withNickname:",
     R"(phone authCode appType deviceNum openid channel headimgurl sex nickname)"},
    {"NWUserInfo", "loginForWechatWithOpenid:withAppType:withDeviceNum:",
     R"(openid appType deviceNum)"},
    {"NWUserInfo", "bindOrUnbindWechatWithOpenid:withHeadimgurl:withSex:withNickname:withActionType:",
     R"(openid headimgurl sex nickname actionType)"},
    {"NWUserInfo", "registerService:withPassword:withAutoCode:withChannel:withAppType:withDeviceNum:withInvitecode:withHeadpicType:withDefaultPicId:withHeadPic:",
     R"(phone password autoCode channel appType deviceNum inviteCode headpicType defaultPicId)"},
    {"NWUserInfo", "getActiveImageAndContentForRegisterPage",
     R"()"},
    {"NWPersonCenter", "pushMessageListRequestForPushMessageListWithPage:pageSize:",
     R"(page pageSize)"},
    {"NWPersonCenter", "listTKitingApplyRequestForApplyList:pageSize:",
     R"(page pageSize)"},
    {"NWPersonCenter", "getUserMoneyRequestWithToken",
     R"()"},
    {"NWPersonCenter", "userBillListRequestWithBillType:page:pageSize:",
     R"(selectType? page... pageSize...)"},
    {"NWPersonCenter", "listTKitingApplyRequestForDrawCashWithCashMoney:withCardId:isDefault:",
     R"(money id isDefault)"},
    {"NWPersonCenter", "getUserInviteCodeWithToken",
     R"()"},
    {"NWPersonCenter", "getUserInviteInfoWithToken",
     R"()"},
    {"NWPersonCenter", "userAuthenUpdateTenantTypeWithIdcardPic1:andDriverLicensePic:andDriverLicensePicBack:",
     R"(idcardPic1="" driverLicensePic="" driverLicensePicBack="")"},
    {"NWPersonCenter", "userGetTenantPicturesInfo",
     R"()"},
    {"NWPersonCenter", "userAuthenUploadPictureWithImages:andType:andCarId:isReUpload:",
     R"(type="" carId="" isReUpload=0)"},
    {"NWPersonCenter", "getZmxyParamsAndSign",
     R"()"},
    {"NWPersonCenter", "parseParams:",
     R"(params="")"},
    {"NWPersonCenter", "updateCarownerType:",
     R"(carId="")"},
    {"NWPersonCenter", "carAuthPictures:",
     R"(carId="")"},
    {"NWPersonCenter", "getShareLinkRequestWithIdentity:andChannel:andPhone:andValicode:",
     R"(identity... channel... phone... valicode...)"},
    {"NWPersonCenter", "uploadImageRequestWithFiles:carId:withUsertype:",
     R"(id... userType...)"},
    {"NWPersonCenter", "carownerPictures",
     R"()"},
    {"NWBankCard", "unBindCreditCardRequestWithUserId:",
     R"(id)"},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNum:userName:city:accountBranch:isDefault:cardType:",
     R"(bankId bankName cardNum userName city accountBranch isDefault cardType)"},
    {"NWBankCard", "bindAlipayRequestWithUserName:cardNum:isDefault:cardType:",
     R"(userName cardNum isDefault cardType)"},
    {"NWBankCard", "getBankListRequestBankList",
     R"()"},
    {"NWBankCard", "getPresentHistoryAccountRequestListWithUserId:",
     R"(userId)"},
    {"NWBankCard", "bindCreditCardRequestBindCreditCardWithBankId:bankName:cardNumber:ValidDate:CVN2:PhoneNumber:",
     R"(bankId bankName cardNum year month cvn2 phone cardType)"},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNumber:userName:certificateType:certificateNum:PhoneNumber:",
     R"(bankId bankName cardNum userName certificateType certificateNum phone cardType)"},
    {"NWBankCard", "startRequestWithCardType:",
     R"(cardType)"},
    {"NWSearch", "carCategoryRequestWithCategoryId:",
     R"(pid)"},
    {"NWSearch", "carCategoryDetailRequestWithCategoryId:withIsLongRent:",
     R"(id="" isLongRent)"},
    {"NWSearch", "searchListtRequestWithLongitude:lat:orderType:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:page:pagesize:carType:address:city:categoryId:conditionValue:subCategoryId:carConfig:",
     R"(userLongitude="" userLatitude="" orderType="" byCarTime="" backCarTime="" minMoney="" maxMoney="" transmission="" number="" page="" pageSize="" carType="" address="" city categoryId="" conditionValue="" subCategoryId="" carConfig="")"},
    {"NWSearch", "searchNearByListRequestWithLongitude:lat:orderType:byCarTime:backCarTime:page:pagesize:city:",
     R"(userLongitude="" userLatitude="" orderType="" byCarTime="" backCarTime="" page="" pageSize="" city="")"},
    {"NWSearch", "saveCarAddresstRequestWithCarId:longitude:latitude:address:cityName:",
     R"(id?? longitude latitude address city="")"},
    {"NWSearch", "getHotBrandList",
     R"()"},
    {"NWSearch", "getListCarByMapService:userLatitude:beginLng:endLng:beginLat:endLat:withCityName:",
     R"(userLongitude userLatitude beginLng endLng beginLat endLat cityName="")"},
    {"NWSearch", "getBrandByCondition:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:",
     R"(conditionValue="" byCarTime="" backCarTime="" minMoney="" maxMoney="" transmission="" number="" carType="" city)"},
    {"NWSearch", "getConditionByBrand:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:",
     R"(categoryId byCarTime="" backCarTime="" minMoney="" maxMoney="" transmission="" number="" carType="" city)"},
    {"NWHomeService", "startRequestGetCityInfo",
     R"()"},
    {"NWHomeService", "startRequestWithAreaCode:",
     R"(areaCode)"},
    {"NWHomeService", "activityServiceWithLongitude:lat:dis:city:page:pagesize:subjectId:valicode:",
     R"(longitude=1 latitude=1 page="" pageSize="" subjectId="" valicode="")"},
    {"NWHomeService", "homeSceneRequesWithCity:withLatitude:withLongitude:withLoginType:withShowLoading:",
     R"(city="" latitude=1 longitude=1 loginType=0)"},
    {"NWHomeService", "homeGetRecommendedVehicle:withLongitude:",
     R"(latitude=1 longitude=1)"},
    {"NWHomeService", "homeGetBrowsingHistory:withLongitude:",
     R"(latitude=1 longitude=1)"},
    {"NWHomeService", "getFeatureListRequest:",
     R"(city="")"},
    {"NWHomeService", "getCarListByScene:withLatitude:withLongitude:withCity:withPage:withPageSize:withViewType:withBeginLon:withEndLon:withBeginLat:withEndLat:withMapType:",
     R"(sceneId latitude=1 longitude=1 city="" page="" pageSize="" viewType="" minLon maxLon minLat maxLat isMap)"},
    {"NWHomeService", "getHotBrandCarListWithSceneId:withLatitude:withLongitude:withCity:withCategoryId:withOrderType:withPage:withPageSize:",
     R"(sceneId latitude longitude city="" categoryId="" orderType="" page="" pageSize="")"},
    {"NWHomeService", "getCarListSceneImgWithSceneId:withLatitude:withLongitude:withCity:withOrderType:withPage:withPageSize:",
     R"(sceneId latitude longitude city="" orderType="" page="" pageSize="")"},
    {"NWHomeService", "getHomeOrderRemindInfo",
     R"()"},
    {"NWHomeService", "startRequestWithLongitude:lat:dis:city:page:pagesize:orderType:",
     R"(userLongitude=1 userLatitude=1 distance city="" page="" pageSize="" orderType="")"},
    {"NWCarComment", "startRequestWithCarId:page:pageSize:",
     R"(id... page... pageSize...)"},
    {"NWCarComment", "collectCarListRequestWithUserId:longitude:lat:page:pageSize:",
     R"(userId... userLongitude="" userLatitude="" page... pageSize...)"},
    {"NWCarComment", "collectCarRequestWithCarId:withUserId:withType:",
     R"(carId... userId... type...)"},
    {"NWCarComment", "praiseCarRequestWithCarId:withUserId:",
     R"(carId... userId...)"},
    {"NWGetCoreSpotlightDatas", "getCoreSpotlightDatas",
     R"()"},
    {"NWGetCarTags", "getCarTags",
     R"()"},
    {"NWNewguide", "startRequestGetlistBootPageWithCity:",
     R"(city)"},
    {"NWCheckVersion", "checkVersionRequest",
     R"(iosVersion)"},
    {"NWCheckVersion", "startRequestToSaveIFA:",
     R"(idfa="")"},
    {"NWRenterHonest", "startRequestRenterHonestWithCarId:page:pageSize:",
     R"(carId... page... pageSize...)"},
    {"NWOrder", "orderListRequest:plateNum:page:pageSize:withLoginType:",
     R"(orderState plateNum page pageSize loginType)"},
    {"NWOrder", "getOrderDetailWithOrderId:",
     R"(orderId="")"},
    {"NWOrder", "handleOrderRequestWithOrderId:withOrderState:withLoginType:withOrderType:withOrderComment:withChoiceComment:",
     R"(orderId orderState loginType orderType orderComment choiceComment)"},
    {"NWOrder", "confirmTakeCarRequestWithOrderId:",
     R"(orderId)"},
    {"NWOrder", "confirmBackCarRequestWithOrderId:withLoginType:",
     R"(orderId loginType)"},
    {"NWOrder", "getOrderPlateNumRequest",
     R"()"},
    {"NWOrder", "orderPayInfoRequestWithOrderId:withOrderType:",
     R"(orderId orderType)"},
    {"NWOrder", "commentRequestWithOrderId:withComprehensiveScore:withCarScore:withUserScore:withContentComprehensive:withContentCar:withLoginType:withContent:withLabels:",
     R"(orderId comprehensiveScore carScore userScore contentComprehensive contentCar loginType content labels)"},
    {"NWOrder", "getOrderCommentInfoWithOrderId:andType:",
     R"(id type)"},
    {"NWOrder", "orderDetailRequestWithOrderId:",
     R"(orderId="")"},
    {"NWAddOrder", "getMoneyRequestWithCarId:withTakeCarTime:withBackCarTime:withOrderType:withIsCarDoor:",
     R"(carId="" byCarTime="" backCarTime="" orderType isCarDoor)"},
    {"NWAddOrder", "getLongRentOrderInfo:withTakeCarTime:withLongRentPeriod:withIsCarDoor:",
     R"(carId="" byCarTime="" longRentPeriod="" isCarDoor)"},
    {"NWAddOrder", "addOrderRequestWithCarId:cityId:withTakeCarTime:withBackCarTime:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:",
     R"(carId cityId byCarTime backCarTime leaveMessage latitude longitude isCarDoor carDoorAddress carDoorLatitude carDoorLongitude)"},
    {"NWAddOrder", "addLongRentOrderRequestWithCarId:cityId:withTakeCarTime:withLongRentPeriod:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:",
     R"(carId cityId byCarTime longRentPeriod leaveMessage latitude longitude isCarDoor carDoorAddress carDoorLatitude carDoorLongitude)"},
    {"NWAddOrder", "getPreReletOrderRequestWithOrderId:withEndTime:",
     R"(xParentId="" xEndTime="")"},
    {"NWAddOrder", "orderSaveTxOrderRequestWithOrderId:endTime:",
     R"(xParentId="" xEndTime="")"},
    {"NWAddOrder", "getCarDoorMoneyLimitAreaWithCarId:",
     R"(id="")"},
    {"NWAKeyRent", "aKeyRentClickSmartRentCarRequest:withLatitude:",
     R"(longitude=1 latitude=1)"},
    {"NWAKeyRent", "aKeyRentSearchCarRequest:withBackCarTime:withLatitude:withLongitude:withTransmission:withSeatNum:withRequestNum:withBatchId:withRequestId:withCity:",
     R"(byCarTime="" backCarTime="" latitude="" longitude="" transmission="" seatNum="" requestNum="" batchId="" requestId="" city="")"},
    {"NWAKeyRent", "aKeyRentCarRequest:withByCarTime:withbackCarTime:withCarId:withCityId:withBatchId:",
     R"(transitId="" byCarTime="" backCarTime="" carId="" cityId="" batchId="")"},
    {"NWAKeyRent", "aKeyCancelRequest:",
     R"(batchId="")"},
    {"NWAKeyRent", "aKeyRentResponseListRequest:withPage:withPageSize:",
     R"(userId="" page="" pageSize="")"},
    {"NWAKeyRent", "aKeyRentCarRentalRequest:",
     R"(transitId="")"},
    {"NWAKeyRent", "aKeyRentOwnerResponseRequest:",
     R"(transitId="")"},
    {"NWAKeyRent", "aKeyGiveUpRequest:",
     R"(transitId="")"},
    {"NWNeedRentCar", "postNeedRentCarWithStartTime:endTime:peopleNumber:transmission:content:city:isFloatTime:categoryIds:address:latitude:longitude:",
     R"(startTime endTime number transmission content city isFloatTime categoryIds address latitude longitude)"},
    {"NWNeedRentCar", "getNeedRentCarPlanningListWith:page:pageSize:city:",
     R"(type page pageSize city?)"},
    {"NWNeedRentCar", "deleteMyNeedRentCarPlan:",
     R"(id)"},
    {"NWNeedRentCar", "recommendMyCarToRentPlan:carId:state:",
     R"(planId carId state)"},
    {"NWNeedRentCar", "getMyCarListForRecommend:",
     R"(planId)"},
    {"NWNeedRentCar", "cancelRecommendCarRed:",
     R"(recommendId)"},
    {"NWPay", "applePayPurchaseRequestWithOrderId:withType:withIsBalance:",
     R"(orderId... type... isBalance...)"},
    {"NWPay", "purchaseRequestWithOrderId:withType:withIsBalance:",
     R"(orderId... type... isBalance...)"},
    {"NWPay", "aliayAliExpiredTimeWithOrderNum:withOrderType:",
     R"(orderNum orderType)"},
    {"NWPay", "getWxPayInfo:withType:withIsBalance:",
     R"(orderId type isBalance)"},
    {"NWPay", "getWxOrderInfo:",
     R"(orderNum)"},
    {"NWPay", "balancePayWithOrderId:withType:",
     R"(orderId="" type="")"},
    {"NWPay", "payReturnUserMoney:withType:",
     R"(orderNum="" orderType="")"},
    {"NWPay", "bestPayWithOrderId:verify:orderType:bankAcct:",
     R"(orderId verify orderType bankAcct)"},
    {"NWPay", "signBestpayWithBankAcct:accName:bankInfo:bankArea:bankCode:cardFlag:certCode:certNo:contactPhone:contactAddr:",
     R"(bankAcct="" accName="" bankInfo="" bankArea="" bankCode="" cardFlag="" certCode="" certNo="" contactPhone="" contactAddr="")"},
    {"NWPay", "unBindBestPayRequestWithCardId:",
     R"(bankAcct)"},
    {"NWPay", "isBankAcctBindWithBankAcct:",
     R"(bankAcct)"},
    {"NWPay", "getBestpayCardList",
     R"()"},
    {"NWPay", "bestPayCardInfo:",
     R"(dicType)"},
    {"NWCoupon", "couponListRequestWithPage:withPageSize:",
     R"(page pageSize)"},
    {"NWCoupon", "getOrderCouponListRequestWithPage:withPageSize:withOrderId:",
     R"(page pageSize orderId)"},
    {"NWCoupon", "activateCouponRequestWithCouponCode:",
     R"(couponCode)"},
    {"NWCoupon", "couponBindOrUnbindWithOrderId:withCouponId:withActionType:",
     R"(orderId="" couponId="" actionType="")"},
    {"NWJXBot", "jxbotForMonthRequestWithCarId:year:month:",
     R"(carId year month)"},
    {"NWJXBot", "jxbotGpsRequestWithCarId:longtitude:latitude:withShowLoading:",
     R"(carId longtitude latitude)"},
    {"NWJXBot", "jxbotRentDriverScoresRequestWithUserId:",
     R"(userId)"},
    {"NWJXBot", "jxbotRentDriverDataRequestWithUserId:page:pageSize:type:",
     R"(userId page pageSize type)"},
    {"NWJXBot", "jxbotGetcarDetectionWithCarId:",
     R"(carId...)"},
    {"NWJXBot", "jxbotGetCarFaultsWithCarId:withIsPre:withPage:withPageSize:",
     R"(carId... isPre... page... pageSize...)"},
};
// clang-format on

enum class Rule { Required, OrEmpty, OrZero, OrOne, IfGiven, IfNotEmpty, List };

std::vector<std::pair<std::string, Rule>> parseKeys(const std::string& text) {
    static const std::vector<std::pair<std::string, Rule>> kSuffixes{
        {"=\"\"", Rule::OrEmpty}, {"=0", Rule::OrZero}, {"=1", Rule::OrOne},
        {"...", Rule::List},      {"??", Rule::IfNotEmpty}, {"?", Rule::IfGiven}};
    std::vector<std::pair<std::string, Rule>> keys;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        Rule rule = Rule::Required;
        for (const auto& [suffix, meaning] : kSuffixes) {
            if (word.size() > suffix.size() && word.ends_with(suffix)) {
                word.resize(word.size() - suffix.size());
                rule = meaning;
                break;
            }
        }
        keys.emplace_back(word, rule);
    }
    return keys;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// What the server should receive with argument `at` given as `value` and every other argument "aN".
Pairs expectedPairs(const std::vector<std::pair<std::string, Rule>>& keys, std::size_t at,
                    const std::optional<std::string>& value) {
    Pairs pairs;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [key, rule] = keys[i];
        if (i != at) {
            pairs.emplace_back(key, "a" + std::to_string(i));
            continue;
        }
        const bool missing = !value.has_value();
        switch (rule) {
            case Rule::Required:
            case Rule::IfGiven:
                if (!missing) pairs.emplace_back(key, "");
                break;
            case Rule::OrEmpty:
                pairs.emplace_back(key, "");
                break;
            case Rule::OrZero:
                pairs.emplace_back(key, missing ? "0" : "");
                break;
            case Rule::OrOne:
                pairs.emplace_back(key, "1");
                break;
            case Rule::IfNotEmpty:
                break;
            case Rule::List:
                if (missing) return pairs;
                pairs.emplace_back(key, "");
                break;
        }
    }
    return pairs;
}

class MissingArgumentsTest : public ::testing::Test {
protected:
    static constexpr const char* kToken = "tok-session-1";

    MissingArgumentsTest() {
        JXSingleton::shareInstance().global.userModel.token = kToken;
        // Each missing required argument is warned about on purpose here; the warnings are kept to be checked.
        previousSink_ = platform::log::setSink([this](platform::log::Level level, std::string_view message) {
            std::lock_guard lock(warningsMutex);  // the engine's thread may log too
            if (level == platform::log::Level::Warn) warnings.emplace_back(message);
        });
    }
    ~MissingArgumentsTest() override { platform::log::setSink(previousSink_); }

    // Sends the operation with these arguments and returns the parameters the server received (query, then form),
    // without the session token.
    Pairs received(const request::Operation& operation, const std::vector<RequestText>& arguments) {
        const std::size_t before = server.requestCount();
        auto request = std::make_shared<BaseNetwork>();
        request::run(*request, operation, arguments);
        if (!app.waitFor([&] { return server.requestCount() > before; })) {
            ADD_FAILURE() << operation.name << ": nothing arrived";
            return {};
        }
        app.runLoop().runUntilIdle();
        const auto arrived = server.lastRequest();
        std::string_view path = operation.path;
        while (path.starts_with('/')) path.remove_prefix(1);
        EXPECT_EQ(arrived->path, "/" + std::string(path)) << operation.name;
        Pairs pairs;
        for (const auto& list : {arrived->query, arrived->form}) {
            for (const auto& pair : list) {
                if (pair.first != "token" || pair.second != kToken) pairs.push_back(pair);
            }
        }
        return pairs;
    }

    // Whether the developer was warned that this key's required argument is missing.
    bool warnedAbout(const std::string& key) {
        std::lock_guard lock(warningsMutex);
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& message) {
            return message.find("required \"" + key + "\"") != std::string::npos;
        });
    }

    std::mutex warningsMutex;
    std::vector<std::string> warnings;
    platform::log::Sink previousSink_;
    test::TestServer server;
    test::AppHarness app{[this] {
        test::AppHarness::Options options;
        options.config = server.clientConfig();
        options.config["clientCertificate"] = "";
        return options;
    }()};
};

TEST_F(MissingArgumentsTest, EveryKeyOfEveryOperationFollowsItsRuleOnTheWire) {
    std::map<std::pair<std::string, std::string>, std::string> rules;
    for (const RuleRow& row : kRules) rules[{row.owner, row.name}] = row.keys;
    ASSERT_EQ(rules.size(), request::catalogue().size());

    for (const request::Operation& operation : request::catalogue()) {
        const std::string name = std::string(operation.owner) + "::" + std::string(operation.name);
        SCOPED_TRACE(name);
        const auto found = rules.find({std::string(operation.owner), std::string(operation.name)});
        ASSERT_NE(found, rules.end()) << "no rules written for it";
        const auto keys = parseKeys(found->second);
        std::vector<std::string> names;
        for (const auto& [key, rule] : keys) names.push_back(key);
        std::vector<std::string> tableNames;
        for (const request::Key& key : operation.keys) tableNames.emplace_back(key.name);
        ASSERT_EQ(tableNames, names);

        for (std::size_t at = 0; at < keys.size(); ++at) {
            for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
                std::vector<RequestText> arguments;
                for (std::size_t i = 0; i < keys.size(); ++i) arguments.emplace_back("a" + std::to_string(i));
                arguments[at] = value;
                {
                    std::lock_guard lock(warningsMutex);
                    warnings.clear();
                }
                auto got = received(operation, arguments);
                // Only a required argument that is missing is warned about; the wire cannot tell it from "if given".
                EXPECT_EQ(warnedAbout(keys[at].first), keys[at].second == Rule::Required && !value)
                    << keys[at].first << (value ? " empty" : " missing");
                auto expected = expectedPairs(keys, at, value);
                std::sort(got.begin(), got.end());
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(got, expected)
                    << keys[at].first << (value ? " empty" : " missing");
            }
        }
    }
}

}  // namespace
}  // namespace mulan
