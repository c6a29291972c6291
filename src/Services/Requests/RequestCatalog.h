/*
 * Describes the server requests of the request classes as constant data and declares the functions
 * that act on it. A request class method calls find() with its owner and keyword name while
 * compiling, receives a reference to one Operation in kCatalogue, and passes it with its argument
 * values to run(). Each Operation pairs a Method and a path with a Keys list and a mask of Flag
 * bits. Every Key carries a Missing rule for an absent value. The flags decide the token, overlay,
 * tip, query placement and whether the request may be repeated. Keys uses a fixed-size array so
 * the whole table stays a constant expression.
 */
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "Services/Requests/RequestTypes.h"

namespace mulan {
// Only declared here, since this header passes BaseNetwork by reference. The full class is needed
// only where run() touches its members.
class BaseNetwork;
}

// The table of every server operation of the request classes: its method, its path, the keys it sends in the order
// of its arguments (each with what a missing argument becomes) and its flags. Each operation of a request class is
// a typed member function that looks up its row here at compile time and hands its argument values, in key order,
// to request::run().
namespace mulan::request {

// run() tests only for Get; a row with Post starts through startPost(). Post is also Operation's
// default. The rows write both names bare through the using enum Method that follows Operation.
enum class Method { Post = 1, Get = 2 };  // the values BaseNetwork::sendRequest takes

// What becomes of a key whose argument is missing (absent).
enum class Missing : unsigned char {
    // A bare string in a row, such as "phone", gets this rule through Key's constructor. A value
    // that is present but empty is still sent as an empty string; only an absent one is dropped,
    // and the request goes out anyway. In searchListtRequestWithLongitude the city is the one
    // Required key, so an absent city sends seventeen keys and no city.
    Required,    // the caller must give it; missing leaves the key out, with a developer warning
    // The key is sent whenever a value slot exists for it. For example,
    // searchNearByListRequestWithLongitude carries all eight of its keys even when called with
    // nothing but absent values. A given value, empty or not, passes through unchanged.
    OrEmpty,     // missing is sent as ""
    // Used for counts and switches: isReUpload in the picture upload and loginType in
    // homeSceneRequesWithCity both go out as "0" when absent. A given "" stays "", unlike OrOne.
    OrZero,      // missing is sent as "0"
    // A given "0" is sent as "0"; only absence or "" is replaced. homeGetRecommendedVehicle called
    // with no position therefore sends latitude=1 and longitude=1.
    OrOne,       // missing or "" is sent as "1" (coordinates)
    // A given empty string is still sent, which is where this differs from IfNotEmpty.
    // userBillListRequestWithBillType sends selectType="" for an empty bill type, but no
    // selectType at all for an absent one.
    IfGiven,     // missing leaves the key out
    // getCarConfigListRequest uses it for "token", and saveCarAddresstRequestWithCarId for "id",
    // so a blank id is never sent as id="".
    IfNotEmpty,  // missing or "" leaves the key out
    // resolve() returns at this key, dropping every later key whatever its rule. In
    // collectCarListRequestWithUserId the OrEmpty coordinates follow the List userId, so an absent
    // userId sends no keys at all. In resetPasswordService an absent authCode still sends phone
    // and password.
    List,        // missing leaves this key and every later key out
};
using enum Missing;

// One key of a row: the name sent to the server and the rule for an absent value. Its constructors
// are constexpr so rows can be written inside the constant table.
struct Key {
    // Built from the const char* the row gives, so in the table it views a string literal that
    // lasts for the whole program. resolve() copies it into a std::string entry.
    std::string_view name;
    // The default makes a bare string in a row Required.
    Missing missing = Required;
    // Fills the unused slots of Keys::items with an empty name and Required. resolve() never
    // reaches them because Keys::end() stops at count.
    constexpr Key() = default;
    // Not explicit, so a row's brace list may mix "page" with {"city", OrEmpty}, and both convert
    // to Key.
    constexpr Key(const char* keyName, Missing rule = Required) : name(keyName), missing(rule) {}
};

// Request flags. The "ByArgument" ones follow the operation's boolean argument instead of a fixed setting.
enum Flag : unsigned {
    // run() sets request.flag to BaseNetwork::kNoTokenFlag for such rows and never clears it. A
    // row without this bit leaves flag as the request already had it. Login, registration,
    // code-sending and start-up rows carry it.
    NoToken = 1u << 0,            // flag 101: the session token is not sent
    // run() applies this before OverlayByArgument, so where both are set the argument decides.
    // Without either bit, showLoading keeps the request's own value.
    NoOverlay = 1u << 1,          // showLoading off
    // Applied before TipByArgument in run(), so the argument would override it. Without either
    // bit, showAlert keeps the request's own value.
    NoTip = 1u << 2,              // showAlert off
    // getVoiceCodeServiceWithPhone passes actionType == "3" as the argument. "3" keeps the token,
    // while any other or absent type leads run() to set kNoTokenFlag. Calls that rely on the
    // default argument true get the token unless NoToken is set.
    TokenByArgument = 1u << 3,    // token sent only when the argument holds
    // loginService hands its showLoading parameter through run()'s boolean. That same boolean
    // feeds TokenByArgument and TipByArgument. So jxbotGpsRequestWithCarId, whose row sets both
    // this and TipByArgument, turns the overlay and tip on or off together.
    OverlayByArgument = 1u << 4,  // showLoading = the argument
    // Set after NoTip in run(), so it overrides a fixed tip setting on the same row.
    TipByArgument = 1u << 5,      // showAlert = the argument
    // pathWithQuery joins the resolved, percent-encoded entries after "?" and "&". With page "2"
    // and pageSize "10", listTKitingApplyRequestForApplyList requests
    // "jxapi/userapi/listTKitingApply.do?page=2&pageSize=10", and request.params is not written.
    // The bit is not tied to GET: startRequestToSaveIFA is a POST with it. With no entries the
    // path stays bare.
    QueryInPath = 1u << 6,        // the keys travel as a query written into the path, not as parameters
    // run() does not read this bit. The class method fills BaseNetwork's files itself before
    // calling run(): uploadUserImgRequestWithUserImg always does, and registerService does only
    // for head-picture type "1".
    Files = 1u << 7,              // the operation attaches upload files
    // run() copies this bit to request.repeatable, and the method plays no part in it.
    // setRentMoneyRequestWithCarId and collectCarRequestWithCarId are GETs without Read, so
    // neither is repeated after a lost answer.
    Read = 1u << 8,               // the operation only reads: it changes nothing on the service, so a request of
                                  // it that lost its connection before the answer may go out again. Every other
                                  // operation is a write (orders, payments, accounts, codes, settings, statistics
                                  // …) and goes out at most once: a lost answer is told, never sent again
};

// Equal to the longest row, searchListtRequestWithLongitude, which lists exactly 18 keys. A row
// with more would index past Keys::items while the constexpr table is built, which is not a
// constant expression, so the table fails to compile. Raise this value before adding such a row.
inline constexpr std::size_t kMaxKeys = 18;

// The key list of one row, kept in a fixed-capacity array rather than an allocating container so
// that an Operation can be built in a constexpr table. It behaves as a range over its first count
// items, which is all resolve() and run() use.
struct Keys {
    // Slots past count hold default Keys and are never read.
    std::array<Key, kMaxKeys> items{};
    // The number of keys the row gives. run() tests it against zero to decide whether to write
    // params; resolve() compares it with the number of argument values.
    std::size_t count = 0;
    constexpr Keys() = default;
    // Copies the keys in the row's order, which must be the order in which the request class
    // passes its argument values. resolve() pairs the n-th value with the n-th key by position,
    // not by name.
    constexpr Keys(std::initializer_list<Key> list) {
        // count serves as the write index and the running total; after the loop it equals the
        // list's length.
        for (const Key& key : list) items[count++] = key;
    }
    constexpr const Key* begin() const { return items.data(); }
    // Points just past the last given key, not the array's end. An empty row therefore has begin()
    // == end(), and resolve() produces no entries for it.
    constexpr const Key* end() const { return items.data() + count; }
    // For {"page", "pageSize"} this is 2, while items.size() stays 18.
    constexpr std::size_t size() const { return count; }
};

// One row of the table. Every field is a view or a literal-type value, so rows live in constant
// storage, and find() can return references to them that stay valid for the whole program.
struct Operation {
    // Compared by find() together with name, and printed in resolve()'s log lines.
    std::string_view owner;  // the request class
    // Has one colon per argument and none for an operation without arguments, as in
    // "getHotBrandList". It must match the string the class passes to find() exactly.
    std::string_view name;   // the operation's keyword name
    // Post unless the row says otherwise; run() chooses startGet() only for Get.
    Method method = Method::Post;
    // Copied into request.path unchanged, or with a query appended. Most rows have no leading
    // slash, some have one, and run() adds none.
    std::string_view path;
    // May be empty, and then run() leaves request.params untouched instead of writing an empty
    // set.
    Keys keys;
    // An OR of Flag bits. A value of 0 sends the token, keeps showLoading and showAlert as the
    // request had them, writes params, and marks the request not repeatable.
    unsigned flags = 0;
};

using enum Method;

// clang-format off
inline constexpr Operation kCatalogue[] = {
    // NWCarManage
    {"NWCarManage", "ownerCarListRequestWithPage:withPageSize:", Post, "jxapi/carapi/listUserCar.do", {"page", "pageSize"}, Read},
    {"NWCarManage", "carDetaiRequestWithCarId:withIsLongRent:", Post, "jxapi/carapi/carDetail.do", {"carId", "isLongRent"}, Read},
    {"NWCarManage", "carManageDetaiRequestWithCarId:", Post, "jxapi/carapi/carManageDetail.do", {"carId"}, Read},
    {"NWCarManage", "getHolidays", Post, "jxapi/carapi/getHolidays.do", {}, NoOverlay | Read},
    {"NWCarManage", "carIllegalRequestWithId:withPlateNum:withType:withPage:withPageSize:", Post, "jxapi/carapi/listCarIllegal.do", {"id", "plateNum", "type", "page", "pageSize"}, Read},
    {"NWCarManage", "confirmAuditWithCarId:", Post, "jxapi/carapi/updateCarStateById.do", {"id"}},
    {"NWCarManage", "setNotRentTimeWithCarId:withNotRentTime:", Post, "jxapi/carapi/saveCarNotLeasedTime.do", {"id", "notRentTime"}},
    {"NWCarManage", "getCarConfigListRequest", Post, "jxapi/carapi/carConfigList.do", {{"token", IfNotEmpty}}, Read},
    {"NWCarManage", "isAutoReceivedRequestWithCarId:carId:shortestRentalTime:longestRentalTime:orderIntervalTime:orderLimitTime:", Post, "jxapi/carapi/saveAutoReceived.do", {"isAutoReceived", "carId", "shortestRentalTime", "longestRentalTime", "orderIntervalTime", "orderLimitTime"}},
    {"NWCarManage", "getAutoConnectConfig:", Post, "jxapi/carapi/getAutoConnectConfig.do", {"id"}, Read},
    {"NWCarManage", "setRentMoneyRequestWithCarId:withMoney:withHolidayMoney:", Get, "jxapi/carapi/saveMoneys.do", {"carId", "money", "holidayMoney"}, QueryInPath | NoTip},
    {"NWCarManage", "getPlateNumRequest:", Post, "jxapi/carapi/getPlateNum.do", {"plateNum"}, NoOverlay | Read},
    {"NWCarManage", "saveTakeCarPeriodWithCarID:withIsSetTakeCarPeriod:withByCarPeriod:withBackCarPeriod:", Post, "jxapi/carapi/saveTakeCarPeriod.do", {"id", "isSetTakeCarPeriod", "byCarPeriod", "backCarPeriod"}, NoOverlay | NoTip},
    {"NWCarManage", "saveCarTemporarilyNotRentWithCarID:withState:", Post, "jxapi/carapi/setCarState.do", {"id", "state"}, NoTip},
    {"NWCarManage", "statisticalClickCarDetail:withCarId:withClickSource:withClickType:", Post, "jxapi/statisticsapi/clickCarDetail.do", {"userId", "carId", {"clickSource", OrEmpty}, "clickType"}, NoOverlay},
    {"NWCarManage", "saveConfig:withcarConfig:", Post, "jxapi/carapi/saveConfig.do", {"id", "carConfig"}, NoOverlay | NoTip},
    {"NWCarManage", "saveDesc:withcarConfig:", Post, "jxapi/carapi/saveDesc.do", {"id", "carDesc"}, NoOverlay | NoTip},
    {"NWCarManage", "saveCarDoorConfig:withIsCarDoor:", Post, "jxapi/carapi/saveCarDoorConfig.do", {"id", "isCarDoor"}, NoTip},
    {"NWCarManage", "saveJXBotLocationWithCarId:withJXBotLocation:withJXBotUserName:withJXBotPhone:", Post, "jxapi/carapi/saveObdLocation.do", {"id", "jxbotLocation", "jxbotUserName", "jxbotPhone"}, NoTip},
    {"NWCarManage", "carBindJXBot:withJXBotCode:", Post, "jxapi/carapi/carBindObd.do", {"id", "obdCode"}, NoTip},
    {"NWCarManage", "addCarRequestWithCarInfo:", Post, "jxapi/carapi/addCarBaseInfo.do", {"id", "plateNum", "categoryId", "transmission", "year", "carEmissions"}},
    {"NWCarManage", "carSearchImages:", Post, "jxapi/carapi/getCarImg.do", {"carId"}, Read},
    {"NWCarManage", "saveRentPlanningWithCarId:startTime:endTime:rentPlanId:actionType:", Post, "jxapi/carapi/setCarRentPlan.do", {"carId", "startTime", "endTime", {"rentPlanId", IfGiven}, "actionType"}, NoTip},
    {"NWCarManage", "getMyCarRentPlanningListRequestWithPage:pageSize:carId:", Post, "jxapi/carapi/searchCarRentPlan.do", {"page", "pageSize", "id"}, Read},
    {"NWCarManage", "deleteMyCarRentPlanningWithRentPlanningId:", Post, "jxapi/carapi/delCarRentPlan.do", {"id"}},
    {"NWCarManage", "saveVoiceRemindWithCarId:startTime:endTime:type:", Post, "jxapi/carapi/setVoiceToOrder.do", {"id", "voiceStartTime", "voiceEndTime", "type"}, NoOverlay},
    {"NWCarManage", "setCarDiscount:withDiscount3:withDiscount5:withDiscount7:withDiscount15:", Post, "jxapi/carapi/setCarDiscount.do", {"id", {"discount3", OrEmpty}, {"discount5", OrEmpty}, {"discount7", OrEmpty}, {"discount15", OrEmpty}}},
    {"NWCarManage", "getCarDiscount:", Post, "jxapi/carapi/getCarDiscount.do", {"id"}, Read},
    {"NWCarManage", "checkIsCarRentPlan:", Post, "jxapi/carapi/isCarRentPlan.do", {"id"}, Read},
    {"NWCarManage", "updateGasolineNumById:withGasolineNum:", Post, "jxapi/carapi/updateGasolineNumById.do", {"id", "gasolineNum"}},
    {"NWCarManage", "setCarOwnerById:withCarOwner:", Post, "jxapi/carapi/setCarOwnerById.do", {"id", "carOwner"}},
    {"NWCarManage", "setLongRentMoney:withLongRentPrice:withLongRentState:", Post, "jxapi/carapi/setLongRentMoneyAndState.do", {"id", "longRentPrice", "longRentState"}},
    {"NWCarManage", "saveCarDescRequestWithDesc:withCarConfig:withCarId:", Post, "jxapi/carapi/saveCarDesc.do", {"carDesc", "carConfig", "id"}},
    {"NWCarManage", "startRequestWithDesc:carId:", Post, "jxapi/carapi/saveCarDesc.do", {"carDesc", {"id", IfNotEmpty}}},
    {"NWCarManage", "searchCarInfoWithCarId:", Post, "jxapi/carapi/carInfo.do", {"id"}, Read},
    {"NWCarManage", "saveIntroRequestWithIntro:withCarId:", Post, "jxapi/carapi/saveByCarInfo.do", {"byCarInfo", {"id", IfNotEmpty}}},
    {"NWCarManage", "carEasyInfo:", Post, "jxapi/carapi/carEasyInfo.do", {"carId"}, Read},

    // NWUserInfo
    {"NWUserInfo", "loginService:password:deviceToken:withAppType:withShowLoading:withVersion:", Post, "jxapi/userapi/login.do", {"phone", "password", "deviceNum", "appType", "version"}, NoToken | NoTip | OverlayByArgument},
    {"NWUserInfo", "validateCodeService:", Get, "jxapi/userapi/sendMessage.do", {"phone"}, QueryInPath | NoToken | NoTip},
    {"NWUserInfo", "listCarWithoutGasolineNum", Get, "jxapi/carapi/listCarWithoutGasolineNum.do", {}, Read},
    {"NWUserInfo", "saveGasolineNumRequestWithList:", Post, "jxapi/carapi/saveGasolineNum.do", {"gasolineNums"}},
    {"NWUserInfo", "resetPasswordService:password:authCode:", Post, "jxapi/userapi/forGetPwd.do", {{"phone", List}, {"password", List}, {"authCode", List}}},
    {"NWUserInfo", "updatePasswordRequest:oldPwd:newPwd:", Post, "jxapi/userapi/updatePwd.do", {{"phone", List}, {"oldPassword", List}, {"password", List}}},
    {"NWUserInfo", "validateCodeForgetPasswordService:", Post, "jxapi/userapi/changePwdSendMsg.do", {{"phone", List}}},
    {"NWUserInfo", "getVoiceCodeServiceWithPhone:withActionType:", Post, "jxapi/userapi/outCall.do", {"phone", "key", "actionType"}, NoOverlay | TokenByArgument},
    {"NWUserInfo", "userDetailRequest", Post, "jxapi/userapi/getUserDetail.do", {}, NoOverlay | Read},
    {"NWUserInfo", "uploadUserImgRequestWithUserImg:", Post, "jxapi/userapi/uploadUserImg.do", {}, Files},
    {"NWUserInfo", "searchUserInfo", Post, "/jxapi/userapi/searchUserInfo.do", {}, Read},
    {"NWUserInfo", "saveUserInfoWithNickName:withSex:withIdiograph:", Post, "/jxapi/userapi/saveUserInfo.do", {{"nickname", List}, {"sex", List}, {"idiograph", List}}},
    {"NWUserInfo", "getEmergentPhoneValidateCode:", Post, "jxapi/userapi/getEmergentPhoneValidateCode.do", {"emergentPhone"}, NoOverlay},
    {"NWUserInfo", "saveEmergentPhone:validateCode:", Post, "jxapi/userapi/saveEmergentPhone.do", {"emergentPhone", "validateCode"}, NoOverlay},
    {"NWUserInfo", "updateRedDotState:validateCode:", Post, "jxapi/userapi/updateRedDotState.do", {"userId", "promptType"}, NoOverlay},
    {"NWUserInfo", "securityCodeLoginOrRegisterWithPhone:withAutoCode:withAppType:withDeviceNum:withInvitecode:withChannel:withVersion:", Post, "jxapi/userapi/loginOrRegister.do", {"phone", "authCode", "appType", "deviceNum", "inviteCode", "channel", "version"}, NoToken | NoTip},
    {"NWUserInfo", "getSecurityCodeForBindWechat:", Post, "jxapi/userapi/wxSendMessage.do", {"phone"}, NoToken | NoTip},
    {"NWUserInfo", "bindPhoneNumberForWechatWithPhone:withAuthCode:withAppType:withDeviceNum:withOpenid:withChannel:withHeadimgurl:withSex:withNickname:", Post, "jxapi/userapi/wxLoginBind.do", {"phone", "authCode", "appType", "deviceNum", "openid", "channel", "headimgurl", "sex", "nickname"}, NoToken},
    {"NWUserInfo", "loginForWechatWithOpenid:withAppType:withDeviceNum:", Post, "jxapi/userapi/isWxBind.do", {"openid", "appType", "deviceNum"}, NoToken | NoTip},
    {"NWUserInfo", "bindOrUnbindWechatWithOpenid:withHeadimgurl:withSex:withNickname:withActionType:", Post, "jxapi/userapi/wxBindOrUnbind.do", {"openid", "headimgurl", "sex", "nickname", "actionType"}},
    {"NWUserInfo", "registerService:withPassword:withAutoCode:withChannel:withAppType:withDeviceNum:withInvitecode:withHeadpicType:withDefaultPicId:withHeadPic:", Post, "jxapi/userapi/userRegister.do", {"phone", "password", "autoCode", "channel", "appType", "deviceNum", "inviteCode", "headpicType", "defaultPicId"}, NoToken | Files},
    {"NWUserInfo", "getActiveImageAndContentForRegisterPage", Post, "jxapi/userapi/getRegisterPageInfo.do", {}, NoOverlay | Read},

    // NWPersonCenter
    {"NWPersonCenter", "pushMessageListRequestForPushMessageListWithPage:pageSize:", Post, "jxapi/userapi/pushMessageList.do", {"page", "pageSize"}, Read},
    {"NWPersonCenter", "listTKitingApplyRequestForApplyList:pageSize:", Get, "jxapi/userapi/listTKitingApply.do", {"page", "pageSize"}, QueryInPath | Read},
    {"NWPersonCenter", "getUserMoneyRequestWithToken", Post, "jxapi/userapi/getUserMoney.do", {}, Read},
    {"NWPersonCenter", "userBillListRequestWithBillType:page:pageSize:", Post, "jxapi/userapi/getUserBillList.do", {{"selectType", IfGiven}, {"page", List}, {"pageSize", List}}, Read},
    {"NWPersonCenter", "listTKitingApplyRequestForDrawCashWithCashMoney:withCardId:isDefault:", Post, "jxapi/userapi/saveTKitingApply.do", {"money", "id", "isDefault"}},
    {"NWPersonCenter", "getUserInviteCodeWithToken", Post, "/jxapi/userapi/getUserInviteCode.do", {}, NoTip | Read},
    {"NWPersonCenter", "getUserInviteInfoWithToken", Post, "/jxapi/userapi/getUserInviteInfo.do", {}, NoTip | Read},
    {"NWPersonCenter", "userAuthenUpdateTenantTypeWithIdcardPic1:andDriverLicensePic:andDriverLicensePicBack:", Post, "jxapi/userapi/updateTenantType.do", {{"idcardPic1", OrEmpty}, {"driverLicensePic", OrEmpty}, {"driverLicensePicBack", OrEmpty}}},
    {"NWPersonCenter", "userGetTenantPicturesInfo", Post, "jxapi/userapi/tenantPictures.do", {}, Read},
    {"NWPersonCenter", "userAuthenUploadPictureWithImages:andType:andCarId:isReUpload:", Post, "jxapi/userapi/uploadPicture.do", {{"type", OrEmpty}, {"carId", OrEmpty}, {"isReUpload", OrZero}}, Files},
    {"NWPersonCenter", "getZmxyParamsAndSign", Post, "jxapi/zmxyapi/getZmxyParamsAndSign.do", {}, NoTip | Read},
    {"NWPersonCenter", "parseParams:", Post, "jxapi/zmxyapi/parseParams.do", {{"params", OrEmpty}}, NoTip},
    {"NWPersonCenter", "updateCarownerType:", Post, "jxapi/userapi/updateCarownerType.do", {{"carId", OrEmpty}}, NoTip},
    {"NWPersonCenter", "carAuthPictures:", Post, "jxapi/carapi/getCarCertificatePic.do", {{"carId", OrEmpty}}, Read},
    {"NWPersonCenter", "getShareLinkRequestWithIdentity:andChannel:andPhone:andValicode:", Post, "jxapi/couponapi/getShareLink.do", {{"identity", List}, {"channel", List}, {"phone", List}, {"valicode", List}}},
    {"NWPersonCenter", "uploadImageRequestWithFiles:carId:withUsertype:", Post, "jxapi/carapi/uploadImgOtherSide.do", {{"id", List}, {"userType", List}}, Files},
    {"NWPersonCenter", "carownerPictures", Post, "jxapi/userapi/carownerPictures.do", {}, Read},

    // NWBankCard
    {"NWBankCard", "unBindCreditCardRequestWithUserId:", Post, "jxapi/userapi/unBindCreditCard.do", {"id"}, NoOverlay},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNum:userName:city:accountBranch:isDefault:cardType:", Post, "jxapi/userapi/bindCreditCard.do", {"bankId", "bankName", "cardNum", "userName", "city", "accountBranch", "isDefault", "cardType"}},
    {"NWBankCard", "bindAlipayRequestWithUserName:cardNum:isDefault:cardType:", Post, "jxapi/userapi/bindCreditCard.do", {"userName", "cardNum", "isDefault", "cardType"}},
    {"NWBankCard", "getBankListRequestBankList", Post, "jxapi/userapi/getBankList.do", {}, Read},
    {"NWBankCard", "getPresentHistoryAccountRequestListWithUserId:", Post, "jxapi/userapi/getPresentHistoryAccount.do", {"userId"}, Read},
    {"NWBankCard", "bindCreditCardRequestBindCreditCardWithBankId:bankName:cardNumber:ValidDate:CVN2:PhoneNumber:", Post, "jxapi/userapi/bindCreditCard.do", {"bankId", "bankName", "cardNum", "year", "month", "cvn2", "phone", "cardType"}},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNumber:userName:certificateType:certificateNum:PhoneNumber:", Post, "jxapi/userapi/bindCreditCard.do", {"bankId", "bankName", "cardNum", "userName", "certificateType", "certificateNum", "phone", "cardType"}},
    {"NWBankCard", "startRequestWithCardType:", Get, "jxapi/userapi/creditCardList.do", {"cardType"}, QueryInPath | Read},

    // NWSearch
    {"NWSearch", "carCategoryRequestWithCategoryId:", Get, "jxapi/dicapi/getCarCategory.do", {"pid"}, QueryInPath | Read},
    {"NWSearch", "carCategoryDetailRequestWithCategoryId:withIsLongRent:", Get, "jxapi/dicapi/getCarCategoryByCarId.do", {{"id", OrEmpty}, "isLongRent"}, Read},
    {"NWSearch", "searchListtRequestWithLongitude:lat:orderType:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:page:pagesize:carType:address:city:categoryId:conditionValue:subCategoryId:carConfig:", Post, "jxapi/carapi/searchCar.do",
        {{"userLongitude", OrEmpty}, {"userLatitude", OrEmpty}, {"orderType", OrEmpty}, {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"minMoney", OrEmpty}, {"maxMoney", OrEmpty}, {"transmission", OrEmpty}, {"number", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}, {"carType", OrEmpty}, {"address", OrEmpty}, "city", {"categoryId", OrEmpty}, {"conditionValue", OrEmpty}, {"subCategoryId", OrEmpty}, {"carConfig", OrEmpty}}, NoTip | Read},
    {"NWSearch", "searchNearByListRequestWithLongitude:lat:orderType:byCarTime:backCarTime:page:pagesize:city:", Post, "jxapi/carapi/searchCar.do",
        {{"userLongitude", OrEmpty}, {"userLatitude", OrEmpty}, {"orderType", OrEmpty}, {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}, {"city", OrEmpty}}, NoTip | Read},
    {"NWSearch", "saveCarAddresstRequestWithCarId:longitude:latitude:address:cityName:", Post, "jxapi/carapi/saveCarAddress.do", {{"id", IfNotEmpty}, "longitude", "latitude", "address", {"city", OrEmpty}}},
    {"NWSearch", "getHotBrandList", Post, "jxapi/appindexapi/getHotBrand.do", {}, Read},
    {"NWSearch", "getListCarByMapService:userLatitude:beginLng:endLng:beginLat:endLat:withCityName:", Post, "jxapi/carapi/listCarByMap.do", {"userLongitude", "userLatitude", "beginLng", "endLng", "beginLat", "endLat", {"cityName", OrEmpty}}, Read},
    {"NWSearch", "getBrandByCondition:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:", Post, "jxapi/carapi/getBrandByCondition.do",
        {{"conditionValue", OrEmpty}, {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"minMoney", OrEmpty}, {"maxMoney", OrEmpty}, {"transmission", OrEmpty}, {"number", OrEmpty}, {"carType", OrEmpty}, "city"}, NoOverlay | NoTip | Read},
    {"NWSearch", "getConditionByBrand:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:", Post, "jxapi/carapi/getConditionByBrand.do",
        {"categoryId", {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"minMoney", OrEmpty}, {"maxMoney", OrEmpty}, {"transmission", OrEmpty}, {"number", OrEmpty}, {"carType", OrEmpty}, "city"}, NoOverlay | NoTip | Read},

    // NWHomeService
    {"NWHomeService", "startRequestGetCityInfo", Get, "jxapi/dicapi/getCity.do", {}, Read},
    {"NWHomeService", "startRequestWithAreaCode:", Get, "jxapi/carapi/getAdvertInfo.do", {"areaCode"}, QueryInPath | NoOverlay | Read},
    {"NWHomeService", "activityServiceWithLongitude:lat:dis:city:page:pagesize:subjectId:valicode:", Post, "jxapi/carapi/listCarByActivity.do", {{"longitude", OrOne}, {"latitude", OrOne}, {"page", OrEmpty}, {"pageSize", OrEmpty}, {"subjectId", OrEmpty}, {"valicode", OrEmpty}}, Read},
    {"NWHomeService", "homeSceneRequesWithCity:withLatitude:withLongitude:withLoginType:withShowLoading:", Post, "jxapi/appindexapi/getScene.do", {{"city", OrEmpty}, {"latitude", OrOne}, {"longitude", OrOne}, {"loginType", OrZero}}, OverlayByArgument | Read},
    {"NWHomeService", "homeGetRecommendedVehicle:withLongitude:", Post, "jxapi/appindexapi/getRecommendedVehicle.do", {{"latitude", OrOne}, {"longitude", OrOne}}, Read},
    {"NWHomeService", "homeGetBrowsingHistory:withLongitude:", Post, "jxapi/appindexapi/getBrowsingHistory.do", {{"latitude", OrOne}, {"longitude", OrOne}}, Read},
    {"NWHomeService", "getFeatureListRequest:", Post, "jxapi/appindexapi/getFeatureList.do", {{"city", OrEmpty}}, Read},
    {"NWHomeService", "getCarListByScene:withLatitude:withLongitude:withCity:withPage:withPageSize:withViewType:withBeginLon:withEndLon:withBeginLat:withEndLat:withMapType:", Post, "jxapi/appindexapi/getCarListByScene.do",
        {"sceneId", {"latitude", OrOne}, {"longitude", OrOne}, {"city", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}, {"viewType", OrEmpty}, "minLon", "maxLon", "minLat", "maxLat", "isMap"}, Read},
    {"NWHomeService", "getHotBrandCarListWithSceneId:withLatitude:withLongitude:withCity:withCategoryId:withOrderType:withPage:withPageSize:", Post, "jxapi/appindexapi/getHotBrandCarList.do",
        {"sceneId", "latitude", "longitude", {"city", OrEmpty}, {"categoryId", OrEmpty}, {"orderType", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}}, Read},
    {"NWHomeService", "getCarListSceneImgWithSceneId:withLatitude:withLongitude:withCity:withOrderType:withPage:withPageSize:", Post, "jxapi/appindexapi/getCarListSceneImg.do",
        {"sceneId", "latitude", "longitude", {"city", OrEmpty}, {"orderType", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}}, Read},
    {"NWHomeService", "getHomeOrderRemindInfo", Post, "jxapi/orderapi/orderRemind.do", {}, Read},
    {"NWHomeService", "startRequestWithLongitude:lat:dis:city:page:pagesize:orderType:", Post, "jxapi/carapi/listByCar.do",
        {{"userLongitude", OrOne}, {"userLatitude", OrOne}, "distance", {"city", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}, {"orderType", OrEmpty}}, Read},

    // NWCarComment
    {"NWCarComment", "startRequestWithCarId:page:pageSize:", Post, "jxapi/carapi/carComment.do", {{"id", List}, {"page", List}, {"pageSize", List}}, Read},
    {"NWCarComment", "collectCarListRequestWithUserId:longitude:lat:page:pageSize:", Post, "jxapi/carapi/collectCarList.do", {{"userId", List}, {"userLongitude", OrEmpty}, {"userLatitude", OrEmpty}, {"page", List}, {"pageSize", List}}, Read},
    {"NWCarComment", "collectCarRequestWithCarId:withUserId:withType:", Get, "jxapi/carapi/collectCar.do", {{"carId", List}, {"userId", List}, {"type", List}}},
    {"NWCarComment", "praiseCarRequestWithCarId:withUserId:", Get, "/jxapi/carapi/carPraise.do", {{"carId", List}, {"userId", List}}},

    // The small classes of search, home and start-up
    {"NWGetCoreSpotlightDatas", "getCoreSpotlightDatas", Post, "jxapi/carapi/coreSpotlightDatas.do", {}, NoOverlay | NoTip | Read},
    {"NWGetCarTags", "getCarTags", Post, "jxapi/carapi/getCarLabel.do", {}, NoToken | NoOverlay | NoTip | Read},
    {"NWNewguide", "startRequestGetlistBootPageWithCity:", Post, "jxapi/otherapi/listBootPage.do", {"city"}, NoToken | NoOverlay | Read},
    {"NWCheckVersion", "checkVersionRequest", Post, "jxapi/userapi/checkVersion.do", {"iosVersion"}, NoToken | NoOverlay | Read},
    {"NWCheckVersion", "startRequestToSaveIFA:", Post, "jxapi/otherapi/saveIFA.do", {{"idfa", OrEmpty}}, QueryInPath | NoToken | NoOverlay},
    {"NWRenterHonest", "startRequestRenterHonestWithCarId:page:pageSize:", Post, "jxapi/carapi/rentComment.do", {{"carId", List}, {"page", List}, {"pageSize", List}}, NoToken | Read},

    // NWOrder
    {"NWOrder", "orderListRequest:plateNum:page:pageSize:withLoginType:", Post, "jxapi/orderapi/listOrder.do", {"orderState", "plateNum", "page", "pageSize", "loginType"}, Read},
    {"NWOrder", "getOrderDetailWithOrderId:", Post, "jxapi/orderapi/orderDetailApp.do", {{"orderId", OrEmpty}}, Read},
    {"NWOrder", "handleOrderRequestWithOrderId:withOrderState:withLoginType:withOrderType:withOrderComment:withChoiceComment:", Post, "jxapi/orderapi/userHandleOrder.do", {"orderId", "orderState", "loginType", "orderType", "orderComment", "choiceComment"}},
    {"NWOrder", "confirmTakeCarRequestWithOrderId:", Post, "jxapi/orderapi/confirmByCar.do", {"orderId"}},
    {"NWOrder", "confirmBackCarRequestWithOrderId:withLoginType:", Post, "jxapi/orderapi/confirmBackCar.do", {"orderId", "loginType"}},
    {"NWOrder", "getOrderPlateNumRequest", Post, "jxapi/orderapi/getCheckedPlateNum.do", {}, Read},
    {"NWOrder", "orderPayInfoRequestWithOrderId:withOrderType:", Post, "jxapi/orderapi/getPayInfo.do", {"orderId", "orderType"}, Read},
    {"NWOrder", "commentRequestWithOrderId:withComprehensiveScore:withCarScore:withUserScore:withContentComprehensive:withContentCar:withLoginType:withContent:withLabels:", Post, "jxapi/orderapi/userComment.do",
        {"orderId", "comprehensiveScore", "carScore", "userScore", "contentComprehensive", "contentCar", "loginType", "content", "labels"}},
    {"NWOrder", "getOrderCommentInfoWithOrderId:andType:", Post, "/jxapi/orderapi/commentOrderInfo.do", {"id", "type"}, Read},
    {"NWOrder", "orderDetailRequestWithOrderId:", Post, "jxapi/orderapi/orderDetail.do", {{"orderId", OrEmpty}}, Read},

    // NWAddOrder
    {"NWAddOrder", "getMoneyRequestWithCarId:withTakeCarTime:withBackCarTime:withOrderType:withIsCarDoor:", Post, "jxapi/orderapi/orderInfo.do", {{"carId", OrEmpty}, {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, "orderType", "isCarDoor"}, NoTip | Read},
    {"NWAddOrder", "getLongRentOrderInfo:withTakeCarTime:withLongRentPeriod:withIsCarDoor:", Post, "jxapi/orderapi/longRentOrderInfo.do", {{"carId", OrEmpty}, {"byCarTime", OrEmpty}, {"longRentPeriod", OrEmpty}, "isCarDoor"}, NoTip | Read},
    {"NWAddOrder", "addOrderRequestWithCarId:cityId:withTakeCarTime:withBackCarTime:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:", Post, "jxapi/orderapi/addOrder.do",
        {"carId", "cityId", "byCarTime", "backCarTime", "leaveMessage", "latitude", "longitude", "isCarDoor", "carDoorAddress", "carDoorLatitude", "carDoorLongitude"}, NoTip},
    {"NWAddOrder", "addLongRentOrderRequestWithCarId:cityId:withTakeCarTime:withLongRentPeriod:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:", Post, "jxapi/orderapi/addLongRentOrder.do",
        {"carId", "cityId", "byCarTime", "longRentPeriod", "leaveMessage", "latitude", "longitude", "isCarDoor", "carDoorAddress", "carDoorLatitude", "carDoorLongitude"}, NoTip},
    {"NWAddOrder", "getPreReletOrderRequestWithOrderId:withEndTime:", Post, "jxapi/xorderapi/getPreXOrder.do", {{"xParentId", OrEmpty}, {"xEndTime", OrEmpty}}, NoTip | Read},
    {"NWAddOrder", "orderSaveTxOrderRequestWithOrderId:endTime:", Post, "jxapi/xorderapi/saveXOrder.do", {{"xParentId", OrEmpty}, {"xEndTime", OrEmpty}}},
    {"NWAddOrder", "getCarDoorMoneyLimitAreaWithCarId:", Post, "jxapi/carapi/getCarDoorMoneyLimitArea.do", {{"id", OrEmpty}}, NoTip | Read},

    // NWAKeyRent
    {"NWAKeyRent", "aKeyRentClickSmartRentCarRequest:withLatitude:", Post, "jxapi/smartCarApi/clickSmartRentCar.do", {{"longitude", OrOne}, {"latitude", OrOne}}},
    {"NWAKeyRent", "aKeyRentSearchCarRequest:withBackCarTime:withLatitude:withLongitude:withTransmission:withSeatNum:withRequestNum:withBatchId:withRequestId:withCity:", Post, "jxapi/smartCarApi/smartSearchCar.do",
        {{"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"latitude", OrEmpty}, {"longitude", OrEmpty}, {"transmission", OrEmpty}, {"seatNum", OrEmpty}, {"requestNum", OrEmpty}, {"batchId", OrEmpty}, {"requestId", OrEmpty}, {"city", OrEmpty}}, NoOverlay | NoTip},
    {"NWAKeyRent", "aKeyRentCarRequest:withByCarTime:withbackCarTime:withCarId:withCityId:withBatchId:", Post, "jxapi/smartCarApi/rentCar.do",
        {{"transitId", OrEmpty}, {"byCarTime", OrEmpty}, {"backCarTime", OrEmpty}, {"carId", OrEmpty}, {"cityId", OrEmpty}, {"batchId", OrEmpty}}, NoTip},
    {"NWAKeyRent", "aKeyCancelRequest:", Post, "jxapi/smartCarApi/cancelSmartCar.do", {{"batchId", OrEmpty}}},
    {"NWAKeyRent", "aKeyRentResponseListRequest:withPage:withPageSize:", Post, "jxapi/smartCarApi/carRentalRequestList.do", {{"userId", OrEmpty}, {"page", OrEmpty}, {"pageSize", OrEmpty}}, Read},
    {"NWAKeyRent", "aKeyRentCarRentalRequest:", Post, "jxapi/smartCarApi/carRentalRequest.do", {{"transitId", OrEmpty}}, Read},
    {"NWAKeyRent", "aKeyRentOwnerResponseRequest:", Post, "jxapi/smartCarApi/responseRentCar.do", {{"transitId", OrEmpty}}},
    {"NWAKeyRent", "aKeyGiveUpRequest:", Post, "jxapi/smartCarApi/giveUpResponse.do", {{"transitId", OrEmpty}}},

    // NWNeedRentCar
    {"NWNeedRentCar", "postNeedRentCarWithStartTime:endTime:peopleNumber:transmission:content:city:isFloatTime:categoryIds:address:latitude:longitude:", Post, "jxapi/carapi/releaseNeedCarPlan.do",
        {"startTime", "endTime", "number", "transmission", "content", "city", "isFloatTime", "categoryIds", "address", "latitude", "longitude"}},
    {"NWNeedRentCar", "getNeedRentCarPlanningListWith:page:pageSize:city:", Post, "jxapi/carapi/needCarPlanList.do", {"type", "page", "pageSize", {"city", IfGiven}}, Read},
    {"NWNeedRentCar", "deleteMyNeedRentCarPlan:", Post, "jxapi/carapi/delNeedCarPlan.do", {"id"}},
    {"NWNeedRentCar", "recommendMyCarToRentPlan:carId:state:", Post, "jxapi/carapi/recommendCar.do", {"planId", "carId", "state"}},
    {"NWNeedRentCar", "getMyCarListForRecommend:", Post, "jxapi/carapi/getCarListByPlanId.do", {"planId"}, NoTip | Read},
    {"NWNeedRentCar", "cancelRecommendCarRed:", Post, "jxapi/carapi/cancelRecommendCarRed.do", {"recommendId"}, NoOverlay | NoTip},

    // NWPay
    {"NWPay", "applePayPurchaseRequestWithOrderId:withType:withIsBalance:", Post, "jxapi/applePayApi/getPayNumByOrderId.do", {{"orderId", List}, {"type", List}, {"isBalance", List}}},
    {"NWPay", "purchaseRequestWithOrderId:withType:withIsBalance:", Post, "jxapi/upmpapi/getPayNumByOrderId.do", {{"orderId", List}, {"type", List}, {"isBalance", List}}},
    {"NWPay", "aliayAliExpiredTimeWithOrderNum:withOrderType:", Post, "jxapi/alipayapi/getOrderExpiredTime.do", {"orderNum", "orderType"}},
    {"NWPay", "getWxPayInfo:withType:withIsBalance:", Post, "jxapi/wxPayApi/getWxPayInfo.do", {"orderId", "type", "isBalance"}},
    {"NWPay", "getWxOrderInfo:", Post, "jxapi/wxPayApi/getWxOrderInfo.do", {"orderNum"}, Read},
    {"NWPay", "balancePayWithOrderId:withType:", Post, "jxapi/orderapi/balancePay.do", {{"orderId", OrEmpty}, {"type", OrEmpty}}},
    {"NWPay", "payReturnUserMoney:withType:", Post, "jxapi/orderapi/returnUserMoney.do", {{"orderNum", OrEmpty}, {"orderType", OrEmpty}}, NoOverlay},
    {"NWPay", "bestPayWithOrderId:verify:orderType:bankAcct:", Post, "jxapi/bestpayapi/purchase.do", {"orderId", "verify", "orderType", "bankAcct"}},
    {"NWPay", "signBestpayWithBankAcct:accName:bankInfo:bankArea:bankCode:cardFlag:certCode:certNo:contactPhone:contactAddr:", Post, "jxapi/bestpayapi/signing.do",
        {{"bankAcct", OrEmpty}, {"accName", OrEmpty}, {"bankInfo", OrEmpty}, {"bankArea", OrEmpty}, {"bankCode", OrEmpty}, {"cardFlag", OrEmpty}, {"certCode", OrEmpty}, {"certNo", OrEmpty}, {"contactPhone", OrEmpty}, {"contactAddr", OrEmpty}}},
    {"NWPay", "unBindBestPayRequestWithCardId:", Post, "jxapi/bestpayapi/unBind.do", {"bankAcct"}},
    {"NWPay", "isBankAcctBindWithBankAcct:", Post, "jxapi/bestpayapi/isBankAcctBind.do", {"bankAcct"}, Read},
    {"NWPay", "getBestpayCardList", Post, "jxapi/bestpayapi/bestpayCardList.do", {}, Read},
    {"NWPay", "bestPayCardInfo:", Get, "jxapi/bestpayapi/bestPayDic.do", {"dicType"}, Read},

    // NWCoupon
    {"NWCoupon", "couponListRequestWithPage:withPageSize:", Post, "jxapi/couponapi/getCoupon.do", {"page", "pageSize"}, Read},
    {"NWCoupon", "getOrderCouponListRequestWithPage:withPageSize:withOrderId:", Post, "jxapi/couponapi/getCouponByOrderId.do", {"page", "pageSize", "orderId"}, Read},
    {"NWCoupon", "activateCouponRequestWithCouponCode:", Post, "jxapi/couponapi/activateCoupon.do", {"couponCode"}, NoTip},
    {"NWCoupon", "couponBindOrUnbindWithOrderId:withCouponId:withActionType:", Post, "jxapi/couponapi/bindOrUnbindCoupon.do", {{"orderId", OrEmpty}, {"couponId", OrEmpty}, {"actionType", OrEmpty}}},

    // NWJXBot
    {"NWJXBot", "jxbotForMonthRequestWithCarId:year:month:", Get, "jxapi/obdapi/statistics.do", {"carId", "year", "month"}, QueryInPath | Read},
    {"NWJXBot", "jxbotGpsRequestWithCarId:longtitude:latitude:withShowLoading:", Get, "jxapi/obdapi/location.do", {"carId", "longtitude", "latitude"}, QueryInPath | OverlayByArgument | TipByArgument | Read},
    {"NWJXBot", "jxbotRentDriverScoresRequestWithUserId:", Post, "jxapi/obdapi/rentDriveScores.do", {"userId"}, Read},
    {"NWJXBot", "jxbotRentDriverDataRequestWithUserId:page:pageSize:type:", Post, "jxapi/obdapi/rentDriveData.do", {"userId", "page", "pageSize", "type"}, Read},
    {"NWJXBot", "jxbotGetcarDetectionWithCarId:", Get, "/jxapi/obdapi/carDetection.do", {{"carId", List}}, Read},
    {"NWJXBot", "jxbotGetCarFaultsWithCarId:withIsPre:withPage:withPageSize:", Get, "/jxapi/obdapi/getCarFaults.do", {{"carId", List}, {"isPre", List}, {"page", List}, {"pageSize", List}}, Read},
};
// clang-format on

// Every operation of the request classes.
inline std::span<const Operation> catalogue() { return kCatalogue; }

// The row of `owner`'s operation `name`; a name that is not in the table does not compile.
consteval const Operation& find(std::string_view owner, std::string_view name) {
    // A linear scan carried out by the compiler, since find() is consteval, so it costs nothing at
    // run time. The first row whose owner and name both match is returned.
    for (const Operation& operation : kCatalogue) {
        // Both fields must match, so two classes may use the same keyword name without clashing.
        if (operation.owner == owner && operation.name == name) return operation;
    }
    // Reaching a throw makes the consteval call fail to be a constant expression, so a misspelt
    // name stops the build at the calling line.
    throw "no such request operation";
}

// A whole number as the decimal text that the server receives.
RequestText number(long long value);

// Fills `request` from the row and the argument values (one per key, in key order) and starts it: path (with the
// query written into it for QueryInPath rows), parameters, the flags of the row, then startPost() or startGet().
// `argument` is the operation's boolean argument for the "ByArgument" flags.
void run(BaseNetwork& request, const Operation& operation, std::span<const RequestText> values,
         bool argument = true);
// Lets a class pass a brace list such as {carId, page}. The list's backing array lives until the
// end of the caller's full expression, so the span built from it stays valid for the whole run()
// call, which only reads it.
inline void run(BaseNetwork& request, const Operation& operation, std::initializer_list<RequestText> values,
                bool argument = true) {
    // Forwards the argument unchanged, so the default true also applies to brace-list calls.
    run(request, operation, std::span<const RequestText>(values.begin(), values.size()), argument);
}

// Percent-encodes a value written into a path as a query component: everything but letters, digits and "-._~".
std::string encodeQueryValue(std::string_view value);

}  // namespace mulan::request
