// Every operation of the request classes, called with test values and sent to the loopback server: what the server
// received (method, exact path, exact query and form parameters, where the session token went, the uploaded files)
// is checked against the rows below, written out by hand; the overlay and tip settings are read where the request
// leaves the base.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Models/CarModels.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Services/Requests/NWAddOrder.h"
#include "Services/Requests/NWBankCard.h"
#include "Services/Requests/NWCarComment.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWCheckVersion.h"
#include "Services/Requests/NWCoupon.h"
#include "Services/Requests/NWGetCarTags.h"
#include "Services/Requests/NWGetCoreSpotlightDatas.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Requests/NWJXBot.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Services/Requests/NWNewguide.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Requests/NWPay.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Requests/NWRenterHonest.h"
#include "Services/Requests/NWSearch.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Requests/RequestCatalog.h"
#include "Services/Requests/RequestTestSupport.h"
#include "platform/crypto/Crypto.h"
#include "support/Answers.h"
#include "support/TestServer.h"

namespace mulan {
namespace {

using test::capture;
using test::SentRequest;
using P = RequestParams;

// The token the fixture stores in the session. Rows that expect the token in the path spell it out
// as tok-9, and their expected query is read from that literal. Those rows therefore pass only
// while this constant and the literal agree. Rows that expect it among the parameters take this
// constant directly.
constexpr const char* kToken = test::RequestFixture::kToken;
// These are the method codes as the request base defines them. Each row stores one of them, and
// the test compares it with what the server saw through methodName, which names GET and treats
// every other code as POST.
constexpr int POST = BaseNetwork::kMethodPost;
// GET rows expect their parameters in the query, and POST rows expect them in the body (form or
// multipart), as expectReceived checks.
constexpr int GET = BaseNetwork::kMethodGet;

// Where the session token is expected: among the parameters, written into the path (a GET without parameters,
// spelled out in the row's path), or nowhere (flag 101).
enum class Token { InParams, InPath, None };
using enum Token;

// One operation and everything the test expects from it. Rows are aggregate-initialised by
// position, so the trailing members must be given in declaration order, and any left off take the
// defaults below. A row ending at its params expects the token among the parameters, the overlay
// and the failure tip both on, and no files. For example, "InParams, true, false" keeps the
// overlay but expects no tip, and "None, true, true, 1" expects no token, both settings on, and
// one uploaded file.
struct Row {
    // The class name and the operation selector. isRead and the last test match both exactly
    // against the catalogue's owner and name, and a failing row's trace shows them joined. They
    // view string literals, which live for the whole program.
    std::string_view owner;
    std::string_view name;
    // Built by capture around a lambda that makes one call. sendToServer runs that call and
    // reports how the operation asked to be sent.
    test::SendCall call;
    // Compared through methodName with the received method. It also decides whether params are
    // expected in the query or in the body.
    int method;
    // The path under the API root, with or without a leading slash; the test normalises both forms
    // to one slash. Anything after '?' is a query the operation writes into the URL itself, and it
    // is compared pair by pair with what the server received, including the token for InPath rows.
    std::string path;
    // This is the exact expected set. For a GET it joins the query, and for a POST it must equal
    // the body. An argument the operation does not send is simply left out here, and any extra key
    // the operation sends fails the row.
    P params;  // without the token
    // Decides both the flag checked on the captured request (the no-token flag only for None) and
    // whether expectReceived adds a token parameter. InPath and None add nothing, because the path
    // already carries the token or it must be absent.
    Token token = InParams;
    // The expected showLoading of the captured request.
    bool overlay = true;
    // The expected showAlert of the captured request, reported as the failure tip.
    bool tip = true;
    // The number of multipart parts that carry a file name. Each of them must be named file and
    // hold data.
    std::size_t files = 0;
};

// A 4 by 4 bitmap shared as an immutable image, used for every upload argument. expectReceived
// rejects a file part with no data, so whatever this picture becomes on the wire must not be
// empty.
platform::Image picture() { return std::make_shared<const platform::Bitmap>(4, 4); }

// A car whose fields each hold their own marker, v1 to v6, so the addCarBaseInfo row can tell
// which field went to which parameter. For example, id goes to id, plateNum to plateNum, and the
// category's id to categoryId.
CarDetailModel carInfo() {
    CarDetailModel car;
    car.id = "v1";
    car.plateNum = "v2";
    // The category has to exist before its id is written through it on the next line.
    car.tCarCategory = CarCategoryModel{};
    car.tCarCategory->id = "v3";
    car.transmission = "v4";
    car.year = "v5";
    car.carEmissions = "v6";
    return car;
}

// The key the voice-code request should send: an MD5 hex digest of the fixture's voice constant
// followed by the phone. The same constant reaches the app through the harness setting
// voiceCodeConstant, so the expected key is computed here apart from the request code.
std::string voiceKey(const std::string& phone) {
    return platform::crypto::md5Hex(test::RequestFixture::kVoiceConstant + phone);
}

// clang-format off
std::vector<Row> catalogueRows() {
    // There are 169 rows, one per catalogue operation; the first test asserts this count and the
    // last checks it against the catalogue. Arguments are markers v1, v2 and so on in call order,
    // so a swapped or misnamed parameter shows up as a wrong pair. Integer arguments appear as
    // their decimal text: carIllegalRequestWithId(…, 4, 5) expects page=4 and pageSize=5. GET rows
    // that build their own URL give the whole query in the path, token included, and no params.
    return {
    // NWCarManage
    {"NWCarManage", "ownerCarListRequestWithPage:withPageSize:", capture<NWCarManage>([](auto& r) { r.ownerCarListRequestWithPage("v1", "v2"); }),
        POST, "jxapi/carapi/listUserCar.do", {{"page", "v1"}, {"pageSize", "v2"}}},
    {"NWCarManage", "carDetaiRequestWithCarId:withIsLongRent:", capture<NWCarManage>([](auto& r) { r.carDetaiRequestWithCarId("v1", "v2"); }),
        POST, "jxapi/carapi/carDetail.do", {{"carId", "v1"}, {"isLongRent", "v2"}}},
    {"NWCarManage", "carManageDetaiRequestWithCarId:", capture<NWCarManage>([](auto& r) { r.carManageDetaiRequestWithCarId("v1"); }),
        POST, "jxapi/carapi/carManageDetail.do", {{"carId", "v1"}}},
    {"NWCarManage", "getHolidays", capture<NWCarManage>([](auto& r) { r.getHolidays(); }),
        POST, "jxapi/carapi/getHolidays.do", {}, InParams, false},
    {"NWCarManage", "carIllegalRequestWithId:withPlateNum:withType:withPage:withPageSize:", capture<NWCarManage>([](auto& r) { r.carIllegalRequestWithId("v1", "v2", "v3", 4, 5); }),
        POST, "jxapi/carapi/listCarIllegal.do", {{"id", "v1"}, {"plateNum", "v2"}, {"type", "v3"}, {"page", "4"}, {"pageSize", "5"}}},
    {"NWCarManage", "confirmAuditWithCarId:", capture<NWCarManage>([](auto& r) { r.confirmAuditWithCarId("v1"); }),
        POST, "jxapi/carapi/updateCarStateById.do", {{"id", "v1"}}},
    {"NWCarManage", "setNotRentTimeWithCarId:withNotRentTime:", capture<NWCarManage>([](auto& r) { r.setNotRentTimeWithCarId("v1", "v2"); }),
        POST, "jxapi/carapi/saveCarNotLeasedTime.do", {{"id", "v1"}, {"notRentTime", "v2"}}},
    {"NWCarManage", "getCarConfigListRequest", capture<NWCarManage>([](auto& r) { r.getCarConfigListRequest(); }),
        POST, "jxapi/carapi/carConfigList.do", {}},
    {"NWCarManage", "isAutoReceivedRequestWithCarId:carId:shortestRentalTime:longestRentalTime:orderIntervalTime:orderLimitTime:", capture<NWCarManage>([](auto& r) { r.isAutoReceivedRequestWithCarId("v1", "v2", 3, 4, 5, 6); }),
        POST, "jxapi/carapi/saveAutoReceived.do", {{"isAutoReceived", "v1"}, {"carId", "v2"}, {"shortestRentalTime", "3"}, {"longestRentalTime", "4"}, {"orderIntervalTime", "5"}, {"orderLimitTime", "6"}}},
    {"NWCarManage", "getAutoConnectConfig:", capture<NWCarManage>([](auto& r) { r.getAutoConnectConfig("v1"); }),
        POST, "jxapi/carapi/getAutoConnectConfig.do", {{"id", "v1"}}},
    {"NWCarManage", "setRentMoneyRequestWithCarId:withMoney:withHolidayMoney:", capture<NWCarManage>([](auto& r) { r.setRentMoneyRequestWithCarId("12", "200", "260"); }),
        GET, "jxapi/carapi/saveMoneys.do?carId=12&money=200&holidayMoney=260&token=tok-9", {}, InPath, true, false},
    {"NWCarManage", "getPlateNumRequest:", capture<NWCarManage>([](auto& r) { r.getPlateNumRequest("v1"); }),
        POST, "jxapi/carapi/getPlateNum.do", {{"plateNum", "v1"}}, InParams, false},
    {"NWCarManage", "saveTakeCarPeriodWithCarID:withIsSetTakeCarPeriod:withByCarPeriod:withBackCarPeriod:", capture<NWCarManage>([](auto& r) { r.saveTakeCarPeriodWithCarID("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/carapi/saveTakeCarPeriod.do", {{"id", "v1"}, {"isSetTakeCarPeriod", "v2"}, {"byCarPeriod", "v3"}, {"backCarPeriod", "v4"}}, InParams, false, false},
    {"NWCarManage", "saveCarTemporarilyNotRentWithCarID:withState:", capture<NWCarManage>([](auto& r) { r.saveCarTemporarilyNotRentWithCarID("v1", "v2"); }),
        POST, "jxapi/carapi/setCarState.do", {{"id", "v1"}, {"state", "v2"}}, InParams, true, false},
    {"NWCarManage", "statisticalClickCarDetail:withCarId:withClickSource:withClickType:", capture<NWCarManage>([](auto& r) { r.statisticalClickCarDetail("v1", "v2", "v3", 1); }),
        POST, "jxapi/statisticsapi/clickCarDetail.do", {{"userId", "v1"}, {"carId", "v2"}, {"clickSource", "v3"}, {"clickType", "1"}}, InParams, false},
    {"NWCarManage", "saveConfig:withcarConfig:", capture<NWCarManage>([](auto& r) { r.saveConfig("v1", "v2"); }),
        POST, "jxapi/carapi/saveConfig.do", {{"id", "v1"}, {"carConfig", "v2"}}, InParams, false, false},
    {"NWCarManage", "saveDesc:withcarConfig:", capture<NWCarManage>([](auto& r) { r.saveDesc("v1", "v2"); }),
        POST, "jxapi/carapi/saveDesc.do", {{"id", "v1"}, {"carDesc", "v2"}}, InParams, false, false},
    {"NWCarManage", "saveCarDoorConfig:withIsCarDoor:", capture<NWCarManage>([](auto& r) { r.saveCarDoorConfig("v1", "v2"); }),
        POST, "jxapi/carapi/saveCarDoorConfig.do", {{"id", "v1"}, {"isCarDoor", "v2"}}, InParams, true, false},
    {"NWCarManage", "saveJXBotLocationWithCarId:withJXBotLocation:withJXBotUserName:withJXBotPhone:", capture<NWCarManage>([](auto& r) { r.saveJXBotLocationWithCarId("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/carapi/saveObdLocation.do", {{"id", "v1"}, {"jxbotLocation", "v2"}, {"jxbotUserName", "v3"}, {"jxbotPhone", "v4"}}, InParams, true, false},
    {"NWCarManage", "carBindJXBot:withJXBotCode:", capture<NWCarManage>([](auto& r) { r.carBindJXBot("v1", "v2"); }),
        POST, "jxapi/carapi/carBindObd.do", {{"id", "v1"}, {"obdCode", "v2"}}, InParams, true, false},
    {"NWCarManage", "addCarRequestWithCarInfo:", capture<NWCarManage>([](auto& r) { r.addCarRequestWithCarInfo(carInfo()); }),
        POST, "jxapi/carapi/addCarBaseInfo.do", {{"id", "v1"}, {"plateNum", "v2"}, {"categoryId", "v3"}, {"transmission", "v4"}, {"year", "v5"}, {"carEmissions", "v6"}}},
    {"NWCarManage", "carSearchImages:", capture<NWCarManage>([](auto& r) { r.carSearchImages("v1"); }),
        POST, "jxapi/carapi/getCarImg.do", {{"carId", "v1"}}},
    {"NWCarManage", "saveRentPlanningWithCarId:startTime:endTime:rentPlanId:actionType:", capture<NWCarManage>([](auto& r) { r.saveRentPlanningWithCarId("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/carapi/setCarRentPlan.do", {{"carId", "v1"}, {"startTime", "v2"}, {"endTime", "v3"}, {"rentPlanId", "v4"}, {"actionType", "v5"}}, InParams, true, false},
    {"NWCarManage", "getMyCarRentPlanningListRequestWithPage:pageSize:carId:", capture<NWCarManage>([](auto& r) { r.getMyCarRentPlanningListRequestWithPage("v1", "v2", "v3"); }),
        POST, "jxapi/carapi/searchCarRentPlan.do", {{"page", "v1"}, {"pageSize", "v2"}, {"id", "v3"}}},
    {"NWCarManage", "deleteMyCarRentPlanningWithRentPlanningId:", capture<NWCarManage>([](auto& r) { r.deleteMyCarRentPlanningWithRentPlanningId("v1"); }),
        POST, "jxapi/carapi/delCarRentPlan.do", {{"id", "v1"}}},
    {"NWCarManage", "saveVoiceRemindWithCarId:startTime:endTime:type:", capture<NWCarManage>([](auto& r) { r.saveVoiceRemindWithCarId("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/carapi/setVoiceToOrder.do", {{"id", "v1"}, {"voiceStartTime", "v2"}, {"voiceEndTime", "v3"}, {"type", "v4"}}, InParams, false},
    {"NWCarManage", "setCarDiscount:withDiscount3:withDiscount5:withDiscount7:withDiscount15:", capture<NWCarManage>([](auto& r) { r.setCarDiscount("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/carapi/setCarDiscount.do", {{"id", "v1"}, {"discount3", "v2"}, {"discount5", "v3"}, {"discount7", "v4"}, {"discount15", "v5"}}},
    {"NWCarManage", "getCarDiscount:", capture<NWCarManage>([](auto& r) { r.getCarDiscount("v1"); }),
        POST, "jxapi/carapi/getCarDiscount.do", {{"id", "v1"}}},
    {"NWCarManage", "checkIsCarRentPlan:", capture<NWCarManage>([](auto& r) { r.checkIsCarRentPlan("v1"); }),
        POST, "jxapi/carapi/isCarRentPlan.do", {{"id", "v1"}}},
    {"NWCarManage", "updateGasolineNumById:withGasolineNum:", capture<NWCarManage>([](auto& r) { r.updateGasolineNumById("v1", "v2"); }),
        POST, "jxapi/carapi/updateGasolineNumById.do", {{"id", "v1"}, {"gasolineNum", "v2"}}},
    {"NWCarManage", "setCarOwnerById:withCarOwner:", capture<NWCarManage>([](auto& r) { r.setCarOwnerById("v1", "v2"); }),
        POST, "jxapi/carapi/setCarOwnerById.do", {{"id", "v1"}, {"carOwner", "v2"}}},
    {"NWCarManage", "setLongRentMoney:withLongRentPrice:withLongRentState:", capture<NWCarManage>([](auto& r) { r.setLongRentMoney("v1", "v2", "v3"); }),
        POST, "jxapi/carapi/setLongRentMoneyAndState.do", {{"id", "v1"}, {"longRentPrice", "v2"}, {"longRentState", "v3"}}},
    {"NWCarManage", "saveCarDescRequestWithDesc:withCarConfig:withCarId:", capture<NWCarManage>([](auto& r) { r.saveCarDescRequestWithDesc("v1", "v2", "v3"); }),
        POST, "jxapi/carapi/saveCarDesc.do", {{"carDesc", "v1"}, {"carConfig", "v2"}, {"id", "v3"}}},
    {"NWCarManage", "startRequestWithDesc:carId:", capture<NWCarManage>([](auto& r) { r.startRequestWithDesc("v1", "v2"); }),
        POST, "jxapi/carapi/saveCarDesc.do", {{"carDesc", "v1"}, {"id", "v2"}}},
    {"NWCarManage", "searchCarInfoWithCarId:", capture<NWCarManage>([](auto& r) { r.searchCarInfoWithCarId("v1"); }),
        POST, "jxapi/carapi/carInfo.do", {{"id", "v1"}}},
    {"NWCarManage", "saveIntroRequestWithIntro:withCarId:", capture<NWCarManage>([](auto& r) { r.saveIntroRequestWithIntro("v1", "v2"); }),
        POST, "jxapi/carapi/saveByCarInfo.do", {{"byCarInfo", "v1"}, {"id", "v2"}}},
    {"NWCarManage", "carEasyInfo:", capture<NWCarManage>([](auto& r) { r.carEasyInfo("v1"); }),
        POST, "jxapi/carapi/carEasyInfo.do", {{"carId", "v1"}}},

    // NWUserInfo
    {"NWUserInfo", "loginService:password:deviceToken:withAppType:withShowLoading:withVersion:", capture<NWUserInfo>([](auto& r) { r.loginService("v1", "v2", "v3", "v4", true, "v6"); }),
        POST, "jxapi/userapi/login.do", {{"phone", "v1"}, {"password", "v2"}, {"deviceNum", "v3"}, {"appType", "v4"}, {"version", "v6"}}, None, true, false},
    {"NWUserInfo", "validateCodeService:", capture<NWUserInfo>([](auto& r) { r.validateCodeService("13800000000"); }),
        GET, "jxapi/userapi/sendMessage.do?phone=13800000000", {}, None, true, false},
    {"NWUserInfo", "listCarWithoutGasolineNum", capture<NWUserInfo>([](auto& r) { r.listCarWithoutGasolineNum(); }),
        GET, "jxapi/carapi/listCarWithoutGasolineNum.do?token=tok-9", {}, InPath},
    {"NWUserInfo", "saveGasolineNumRequestWithList:", capture<NWUserInfo>([](auto& r) { r.saveGasolineNumRequestWithList("[{\"id\":\"1\"}]"); }),
        POST, "jxapi/carapi/saveGasolineNum.do", {{"gasolineNums", "[{\"id\":\"1\"}]"}}},
    {"NWUserInfo", "resetPasswordService:password:authCode:", capture<NWUserInfo>([](auto& r) { r.resetPasswordService("v1", "v2", "v3"); }),
        POST, "jxapi/userapi/forGetPwd.do", {{"phone", "v1"}, {"password", "v2"}, {"authCode", "v3"}}},
    {"NWUserInfo", "updatePasswordRequest:oldPwd:newPwd:", capture<NWUserInfo>([](auto& r) { r.updatePasswordRequest("v1", "v2", "v3"); }),
        POST, "jxapi/userapi/updatePwd.do", {{"phone", "v1"}, {"oldPassword", "v2"}, {"password", "v3"}}},
    {"NWUserInfo", "validateCodeForgetPasswordService:", capture<NWUserInfo>([](auto& r) { r.validateCodeForgetPasswordService("v1"); }),
        POST, "jxapi/userapi/changePwdSendMsg.do", {{"phone", "v1"}}},
    {"NWUserInfo", "getVoiceCodeServiceWithPhone:withActionType:", capture<NWUserInfo>([](auto& r) { r.getVoiceCodeServiceWithPhone("13800000000", "1"); }),
        POST, "jxapi/userapi/outCall.do", {{"phone", "13800000000"}, {"key", voiceKey("13800000000")}, {"actionType", "1"}}, None, false},
    {"NWUserInfo", "userDetailRequest", capture<NWUserInfo>([](auto& r) { r.userDetailRequest(); }),
        POST, "jxapi/userapi/getUserDetail.do", {}, InParams, false},
    {"NWUserInfo", "uploadUserImgRequestWithUserImg:", capture<NWUserInfo>([](auto& r) { r.uploadUserImgRequestWithUserImg(picture()); }),
        POST, "jxapi/userapi/uploadUserImg.do", {}, InParams, true, true, 1},
    {"NWUserInfo", "searchUserInfo", capture<NWUserInfo>([](auto& r) { r.searchUserInfo(); }),
        POST, "/jxapi/userapi/searchUserInfo.do", {}},
    {"NWUserInfo", "saveUserInfoWithNickName:withSex:withIdiograph:", capture<NWUserInfo>([](auto& r) { r.saveUserInfoWithNickName("v1", "v2", "v3"); }),
        POST, "/jxapi/userapi/saveUserInfo.do", {{"nickname", "v1"}, {"sex", "v2"}, {"idiograph", "v3"}}},
    {"NWUserInfo", "getEmergentPhoneValidateCode:", capture<NWUserInfo>([](auto& r) { r.getEmergentPhoneValidateCode("v1"); }),
        POST, "jxapi/userapi/getEmergentPhoneValidateCode.do", {{"emergentPhone", "v1"}}, InParams, false},
    {"NWUserInfo", "saveEmergentPhone:validateCode:", capture<NWUserInfo>([](auto& r) { r.saveEmergentPhone("v1", "v2"); }),
        POST, "jxapi/userapi/saveEmergentPhone.do", {{"emergentPhone", "v1"}, {"validateCode", "v2"}}, InParams, false},
    {"NWUserInfo", "updateRedDotState:validateCode:", capture<NWUserInfo>([](auto& r) { r.updateRedDotState("v1", "v2"); }),
        POST, "jxapi/userapi/updateRedDotState.do", {{"userId", "v1"}, {"promptType", "v2"}}, InParams, false},
    {"NWUserInfo", "securityCodeLoginOrRegisterWithPhone:withAutoCode:withAppType:withDeviceNum:withInvitecode:withChannel:withVersion:", capture<NWUserInfo>([](auto& r) { r.securityCodeLoginOrRegisterWithPhone("v1", "v2", "v3", "v4", "v5", "v6", "v7"); }),
        POST, "jxapi/userapi/loginOrRegister.do", {{"phone", "v1"}, {"authCode", "v2"}, {"appType", "v3"}, {"deviceNum", "v4"}, {"inviteCode", "v5"}, {"channel", "v6"}, {"version", "v7"}}, None, true, false},
    {"NWUserInfo", "getSecurityCodeForBindWechat:", capture<NWUserInfo>([](auto& r) { r.getSecurityCodeForBindWechat("v1"); }),
        POST, "jxapi/userapi/wxSendMessage.do", {{"phone", "v1"}}, None, true, false},
    {"NWUserInfo", "bindPhoneNumberForWechatWithPhone:withAuthCode:withAppType:withDeviceNum:withOpenid:withChannel:withHeadimgurl:withSex:withNickname:", capture<NWUserInfo>([](auto& r) { r.bindPhoneNumberForWechatWithPhone("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"); }),
        POST, "jxapi/userapi/wxLoginBind.do", {{"phone", "v1"}, {"authCode", "v2"}, {"appType", "v3"}, {"deviceNum", "v4"}, {"openid", "v5"}, {"channel", "v6"}, {"headimgurl", "v7"}, {"sex", "v8"}, {"nickname", "v9"}}, None},
    {"NWUserInfo", "loginForWechatWithOpenid:withAppType:withDeviceNum:", capture<NWUserInfo>([](auto& r) { r.loginForWechatWithOpenid("v1", "v2", "v3"); }),
        POST, "jxapi/userapi/isWxBind.do", {{"openid", "v1"}, {"appType", "v2"}, {"deviceNum", "v3"}}, None, true, false},
    {"NWUserInfo", "bindOrUnbindWechatWithOpenid:withHeadimgurl:withSex:withNickname:withActionType:", capture<NWUserInfo>([](auto& r) { r.bindOrUnbindWechatWithOpenid("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/userapi/wxBindOrUnbind.do", {{"openid", "v1"}, {"headimgurl", "v2"}, {"sex", "v3"}, {"nickname", "v4"}, {"actionType", "v5"}}},
    {"NWUserInfo", "registerService:withPassword:withAutoCode:withChannel:withAppType:withDeviceNum:withInvitecode:withHeadpicType:withDefaultPicId:withHeadPic:", capture<NWUserInfo>([](auto& r) { r.registerService("v1", "v2", "v3", "v4", "v5", "v6", "v7", "1", "v9", picture()); }),
        POST, "jxapi/userapi/userRegister.do", {{"phone", "v1"}, {"password", "v2"}, {"autoCode", "v3"}, {"channel", "v4"}, {"appType", "v5"}, {"deviceNum", "v6"}, {"inviteCode", "v7"}, {"headpicType", "1"}, {"defaultPicId", "v9"}}, None, true, true, 1},
    {"NWUserInfo", "getActiveImageAndContentForRegisterPage", capture<NWUserInfo>([](auto& r) { r.getActiveImageAndContentForRegisterPage(); }),
        POST, "jxapi/userapi/getRegisterPageInfo.do", {}, InParams, false},

    // NWPersonCenter
    {"NWPersonCenter", "pushMessageListRequestForPushMessageListWithPage:pageSize:", capture<NWPersonCenter>([](auto& r) { r.pushMessageListRequestForPushMessageListWithPage(1, 10); }),
        POST, "jxapi/userapi/pushMessageList.do", {{"page", "1"}, {"pageSize", "10"}}},
    {"NWPersonCenter", "listTKitingApplyRequestForApplyList:pageSize:", capture<NWPersonCenter>([](auto& r) { r.listTKitingApplyRequestForApplyList(2, 10); }),
        GET, "jxapi/userapi/listTKitingApply.do?page=2&pageSize=10&token=tok-9", {}, InPath},
    {"NWPersonCenter", "getUserMoneyRequestWithToken", capture<NWPersonCenter>([](auto& r) { r.getUserMoneyRequestWithToken(); }),
        POST, "jxapi/userapi/getUserMoney.do", {}},
    {"NWPersonCenter", "userBillListRequestWithBillType:page:pageSize:", capture<NWPersonCenter>([](auto& r) { r.userBillListRequestWithBillType("v1", "v2", "v3"); }),
        POST, "jxapi/userapi/getUserBillList.do", {{"selectType", "v1"}, {"page", "v2"}, {"pageSize", "v3"}}},
    {"NWPersonCenter", "listTKitingApplyRequestForDrawCashWithCashMoney:withCardId:isDefault:", capture<NWPersonCenter>([](auto& r) { r.listTKitingApplyRequestForDrawCashWithCashMoney("v1", "v2", 1); }),
        POST, "jxapi/userapi/saveTKitingApply.do", {{"money", "v1"}, {"id", "v2"}, {"isDefault", "1"}}},
    {"NWPersonCenter", "getUserInviteCodeWithToken", capture<NWPersonCenter>([](auto& r) { r.getUserInviteCodeWithToken(); }),
        POST, "/jxapi/userapi/getUserInviteCode.do", {}, InParams, true, false},
    {"NWPersonCenter", "getUserInviteInfoWithToken", capture<NWPersonCenter>([](auto& r) { r.getUserInviteInfoWithToken(); }),
        POST, "/jxapi/userapi/getUserInviteInfo.do", {}, InParams, true, false},
    {"NWPersonCenter", "userAuthenUpdateTenantTypeWithIdcardPic1:andDriverLicensePic:andDriverLicensePicBack:", capture<NWPersonCenter>([](auto& r) { r.userAuthenUpdateTenantTypeWithIdcardPic1("v1", "v2", "v3"); }),
        POST, "jxapi/userapi/updateTenantType.do", {{"idcardPic1", "v1"}, {"driverLicensePic", "v2"}, {"driverLicensePicBack", "v3"}}},
    {"NWPersonCenter", "userGetTenantPicturesInfo", capture<NWPersonCenter>([](auto& r) { r.userGetTenantPicturesInfo(); }),
        POST, "jxapi/userapi/tenantPictures.do", {}},
    {"NWPersonCenter", "userAuthenUploadPictureWithImages:andType:andCarId:isReUpload:", capture<NWPersonCenter>([](auto& r) { r.userAuthenUploadPictureWithImages({picture(), picture()}, "v2", "v3", "v4"); }),
        POST, "jxapi/userapi/uploadPicture.do", {{"type", "v2"}, {"carId", "v3"}, {"isReUpload", "v4"}}, InParams, true, true, 2},
    {"NWPersonCenter", "getZmxyParamsAndSign", capture<NWPersonCenter>([](auto& r) { r.getZmxyParamsAndSign(); }),
        POST, "jxapi/zmxyapi/getZmxyParamsAndSign.do", {}, InParams, true, false},
    {"NWPersonCenter", "parseParams:", capture<NWPersonCenter>([](auto& r) { r.parseParams("v1"); }),
        POST, "jxapi/zmxyapi/parseParams.do", {{"params", "v1"}}, InParams, true, false},
    {"NWPersonCenter", "updateCarownerType:", capture<NWPersonCenter>([](auto& r) { r.updateCarownerType("v1"); }),
        POST, "jxapi/userapi/updateCarownerType.do", {{"carId", "v1"}}, InParams, true, false},
    {"NWPersonCenter", "carAuthPictures:", capture<NWPersonCenter>([](auto& r) { r.carAuthPictures("v1"); }),
        POST, "jxapi/carapi/getCarCertificatePic.do", {{"carId", "v1"}}},
    {"NWPersonCenter", "getShareLinkRequestWithIdentity:andChannel:andPhone:andValicode:", capture<NWPersonCenter>([](auto& r) { r.getShareLinkRequestWithIdentity("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/couponapi/getShareLink.do", {{"identity", "v1"}, {"channel", "v2"}, {"phone", "v3"}, {"valicode", "v4"}}},
    {"NWPersonCenter", "uploadImageRequestWithFiles:carId:withUsertype:", capture<NWPersonCenter>([](auto& r) { r.uploadImageRequestWithFiles({picture(), picture()}, "v2", "v3"); }),
        POST, "jxapi/carapi/uploadImgOtherSide.do", {{"id", "v2"}, {"userType", "v3"}}, InParams, true, true, 2},
    {"NWPersonCenter", "carownerPictures", capture<NWPersonCenter>([](auto& r) { r.carownerPictures(); }),
        POST, "jxapi/userapi/carownerPictures.do", {}},

    // NWBankCard
    {"NWBankCard", "unBindCreditCardRequestWithUserId:", capture<NWBankCard>([](auto& r) { r.unBindCreditCardRequestWithUserId("v1"); }),
        POST, "jxapi/userapi/unBindCreditCard.do", {{"id", "v1"}}, InParams, false},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNum:userName:city:accountBranch:isDefault:cardType:", capture<NWBankCard>([](auto& r) { r.bindDepositCardRequestWithBankId("v1", "v2", "v3", "v4", "v5", "v6", 1, "v8"); }),
        POST, "jxapi/userapi/bindCreditCard.do", {{"bankId", "v1"}, {"bankName", "v2"}, {"cardNum", "v3"}, {"userName", "v4"}, {"city", "v5"}, {"accountBranch", "v6"}, {"isDefault", "1"}, {"cardType", "v8"}}},
    {"NWBankCard", "bindAlipayRequestWithUserName:cardNum:isDefault:cardType:", capture<NWBankCard>([](auto& r) { r.bindAlipayRequestWithUserName("v1", "v2", 0, "v4"); }),
        POST, "jxapi/userapi/bindCreditCard.do", {{"userName", "v1"}, {"cardNum", "v2"}, {"isDefault", "0"}, {"cardType", "v4"}}},
    {"NWBankCard", "getBankListRequestBankList", capture<NWBankCard>([](auto& r) { r.getBankListRequestBankList(); }),
        POST, "jxapi/userapi/getBankList.do", {}},
    {"NWBankCard", "getPresentHistoryAccountRequestListWithUserId:", capture<NWBankCard>([](auto& r) { r.getPresentHistoryAccountRequestListWithUserId("v1"); }),
        POST, "jxapi/userapi/getPresentHistoryAccount.do", {{"userId", "v1"}}},
    {"NWBankCard", "bindCreditCardRequestBindCreditCardWithBankId:bankName:cardNumber:ValidDate:CVN2:PhoneNumber:", capture<NWBankCard>([](auto& r) { r.bindCreditCardRequestBindCreditCardWithBankId("v1", "v2", "v3", "v4", "v5", "v6"); }),
        POST, "jxapi/userapi/bindCreditCard.do", {{"bankId", "v1"}, {"bankName", "v2"}, {"cardNum", "v3"}, {"year", "v4"}, {"month", "v4"}, {"cvn2", "v5"}, {"phone", "v6"}, {"cardType", "1"}}},
    {"NWBankCard", "bindDepositCardRequestWithBankId:bankName:cardNumber:userName:certificateType:certificateNum:PhoneNumber:", capture<NWBankCard>([](auto& r) { r.bindDepositCardRequestWithBankId("v1", "v2", "v3", "v4", "v5", "v6", "v7"); }),
        POST, "jxapi/userapi/bindCreditCard.do", {{"bankId", "v1"}, {"bankName", "v2"}, {"cardNum", "v3"}, {"userName", "v4"}, {"certificateType", "v5"}, {"certificateNum", "v6"}, {"phone", "v7"}, {"cardType", "2"}}},
    {"NWBankCard", "startRequestWithCardType:", capture<NWBankCard>([](auto& r) { r.startRequestWithCardType(2); }),
        GET, "jxapi/userapi/creditCardList.do?cardType=2&token=tok-9", {}, InPath},

    // NWSearch
    {"NWSearch", "carCategoryRequestWithCategoryId:", capture<NWSearch>([](auto& r) { r.carCategoryRequestWithCategoryId("7"); }),
        GET, "jxapi/dicapi/getCarCategory.do?pid=7&token=tok-9", {}, InPath},
    {"NWSearch", "carCategoryDetailRequestWithCategoryId:withIsLongRent:", capture<NWSearch>([](auto& r) { r.carCategoryDetailRequestWithCategoryId("v1", "v2"); }),
        GET, "jxapi/dicapi/getCarCategoryByCarId.do", {{"id", "v1"}, {"isLongRent", "v2"}}},
    {"NWSearch", "searchListtRequestWithLongitude:lat:orderType:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:page:pagesize:carType:address:city:categoryId:conditionValue:subCategoryId:carConfig:",
        capture<NWSearch>([](auto& r) { r.searchListtRequestWithLongitude("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12", "v13", "v14", "v15", "v16", "v17", "v18"); }),
        POST, "jxapi/carapi/searchCar.do", {{"userLongitude", "v1"}, {"userLatitude", "v2"}, {"orderType", "v3"}, {"byCarTime", "v4"}, {"backCarTime", "v5"}, {"minMoney", "v6"}, {"maxMoney", "v7"}, {"transmission", "v8"}, {"number", "v9"},
            {"page", "v10"}, {"pageSize", "v11"}, {"carType", "v12"}, {"address", "v13"}, {"city", "v14"}, {"categoryId", "v15"}, {"conditionValue", "v16"}, {"subCategoryId", "v17"}, {"carConfig", "v18"}}, InParams, true, false},
    {"NWSearch", "searchNearByListRequestWithLongitude:lat:orderType:byCarTime:backCarTime:page:pagesize:city:", capture<NWSearch>([](auto& r) { r.searchNearByListRequestWithLongitude("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"); }),
        POST, "jxapi/carapi/searchCar.do", {{"userLongitude", "v1"}, {"userLatitude", "v2"}, {"orderType", "v3"}, {"byCarTime", "v4"}, {"backCarTime", "v5"}, {"page", "v6"}, {"pageSize", "v7"}, {"city", "v8"}}, InParams, true, false},
    {"NWSearch", "saveCarAddresstRequestWithCarId:longitude:latitude:address:cityName:", capture<NWSearch>([](auto& r) { r.saveCarAddresstRequestWithCarId("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/carapi/saveCarAddress.do", {{"id", "v1"}, {"longitude", "v2"}, {"latitude", "v3"}, {"address", "v4"}, {"city", "v5"}}},
    {"NWSearch", "getHotBrandList", capture<NWSearch>([](auto& r) { r.getHotBrandList(); }),
        POST, "jxapi/appindexapi/getHotBrand.do", {}},
    {"NWSearch", "getListCarByMapService:userLatitude:beginLng:endLng:beginLat:endLat:withCityName:", capture<NWSearch>([](auto& r) { r.getListCarByMapService("v1", "v2", "v3", "v4", "v5", "v6", "v7"); }),
        POST, "jxapi/carapi/listCarByMap.do", {{"userLongitude", "v1"}, {"userLatitude", "v2"}, {"beginLng", "v3"}, {"endLng", "v4"}, {"beginLat", "v5"}, {"endLat", "v6"}, {"cityName", "v7"}}},
    {"NWSearch", "getBrandByCondition:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:", capture<NWSearch>([](auto& r) { r.getBrandByCondition("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"); }),
        POST, "jxapi/carapi/getBrandByCondition.do", {{"conditionValue", "v1"}, {"byCarTime", "v2"}, {"backCarTime", "v3"}, {"minMoney", "v4"}, {"maxMoney", "v5"}, {"transmission", "v6"}, {"number", "v7"}, {"carType", "v8"}, {"city", "v9"}}, InParams, false, false},
    {"NWSearch", "getConditionByBrand:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:", capture<NWSearch>([](auto& r) { r.getConditionByBrand("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"); }),
        POST, "jxapi/carapi/getConditionByBrand.do", {{"categoryId", "v1"}, {"byCarTime", "v2"}, {"backCarTime", "v3"}, {"minMoney", "v4"}, {"maxMoney", "v5"}, {"transmission", "v6"}, {"number", "v7"}, {"carType", "v8"}, {"city", "v9"}}, InParams, false, false},

    // NWHomeService
    {"NWHomeService", "startRequestGetCityInfo", capture<NWHomeService>([](auto& r) { r.startRequestGetCityInfo(); }),
        GET, "jxapi/dicapi/getCity.do?token=tok-9", {}, InPath},
    {"NWHomeService", "startRequestWithAreaCode:", capture<NWHomeService>([](auto& r) { r.startRequestWithAreaCode("110100"); }),
        GET, "jxapi/carapi/getAdvertInfo.do?areaCode=110100&token=tok-9", {}, InPath, false},
    {"NWHomeService", "activityServiceWithLongitude:lat:dis:city:page:pagesize:subjectId:valicode:", capture<NWHomeService>([](auto& r) { r.activityServiceWithLongitude("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"); }),
        POST, "jxapi/carapi/listCarByActivity.do", {{"longitude", "v1"}, {"latitude", "v2"}, {"page", "v5"}, {"pageSize", "v6"}, {"subjectId", "v7"}, {"valicode", "v8"}}},
    {"NWHomeService", "homeSceneRequesWithCity:withLatitude:withLongitude:withLoginType:withShowLoading:", capture<NWHomeService>([](auto& r) { r.homeSceneRequesWithCity("v1", "v2", "v3", "v4", true); }),
        POST, "jxapi/appindexapi/getScene.do", {{"city", "v1"}, {"latitude", "v2"}, {"longitude", "v3"}, {"loginType", "v4"}}},
    {"NWHomeService", "homeGetRecommendedVehicle:withLongitude:", capture<NWHomeService>([](auto& r) { r.homeGetRecommendedVehicle("v1", "v2"); }),
        POST, "jxapi/appindexapi/getRecommendedVehicle.do", {{"latitude", "v1"}, {"longitude", "v2"}}},
    {"NWHomeService", "homeGetBrowsingHistory:withLongitude:", capture<NWHomeService>([](auto& r) { r.homeGetBrowsingHistory("v1", "v2"); }),
        POST, "jxapi/appindexapi/getBrowsingHistory.do", {{"latitude", "v1"}, {"longitude", "v2"}}},
    {"NWHomeService", "getFeatureListRequest:", capture<NWHomeService>([](auto& r) { r.getFeatureListRequest("v1"); }),
        POST, "jxapi/appindexapi/getFeatureList.do", {{"city", "v1"}}},
    {"NWHomeService", "getCarListByScene:withLatitude:withLongitude:withCity:withPage:withPageSize:withViewType:withBeginLon:withEndLon:withBeginLat:withEndLat:withMapType:",
        capture<NWHomeService>([](auto& r) { r.getCarListByScene("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12"); }),
        POST, "jxapi/appindexapi/getCarListByScene.do", {{"sceneId", "v1"}, {"latitude", "v2"}, {"longitude", "v3"}, {"city", "v4"}, {"page", "v5"}, {"pageSize", "v6"}, {"viewType", "v7"},
            {"minLon", "v8"}, {"maxLon", "v9"}, {"minLat", "v10"}, {"maxLat", "v11"}, {"isMap", "v12"}}},
    {"NWHomeService", "getHotBrandCarListWithSceneId:withLatitude:withLongitude:withCity:withCategoryId:withOrderType:withPage:withPageSize:", capture<NWHomeService>([](auto& r) { r.getHotBrandCarListWithSceneId("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8"); }),
        POST, "jxapi/appindexapi/getHotBrandCarList.do", {{"sceneId", "v1"}, {"latitude", "v2"}, {"longitude", "v3"}, {"city", "v4"}, {"categoryId", "v5"}, {"orderType", "v6"}, {"page", "v7"}, {"pageSize", "v8"}}},
    {"NWHomeService", "getCarListSceneImgWithSceneId:withLatitude:withLongitude:withCity:withOrderType:withPage:withPageSize:", capture<NWHomeService>([](auto& r) { r.getCarListSceneImgWithSceneId("v1", "v2", "v3", "v4", "v5", "v6", "v7"); }),
        POST, "jxapi/appindexapi/getCarListSceneImg.do", {{"sceneId", "v1"}, {"latitude", "v2"}, {"longitude", "v3"}, {"city", "v4"}, {"orderType", "v5"}, {"page", "v6"}, {"pageSize", "v7"}}},
    {"NWHomeService", "getHomeOrderRemindInfo", capture<NWHomeService>([](auto& r) { r.getHomeOrderRemindInfo(); }),
        POST, "jxapi/orderapi/orderRemind.do", {}},
    {"NWHomeService", "startRequestWithLongitude:lat:dis:city:page:pagesize:orderType:", capture<NWHomeService>([](auto& r) { r.startRequestWithLongitude("v1", "v2", "v3", "v4", "v5", "v6", "v7"); }),
        POST, "jxapi/carapi/listByCar.do", {{"userLongitude", "v1"}, {"userLatitude", "v2"}, {"distance", "v3"}, {"city", "v4"}, {"page", "v5"}, {"pageSize", "v6"}, {"orderType", "v7"}}},

    // NWCarComment
    {"NWCarComment", "startRequestWithCarId:page:pageSize:", capture<NWCarComment>([](auto& r) { r.startRequestWithCarId("v1", "v2", "v3"); }),
        POST, "jxapi/carapi/carComment.do", {{"id", "v1"}, {"page", "v2"}, {"pageSize", "v3"}}},
    {"NWCarComment", "collectCarListRequestWithUserId:longitude:lat:page:pageSize:", capture<NWCarComment>([](auto& r) { r.collectCarListRequestWithUserId("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/carapi/collectCarList.do", {{"userId", "v1"}, {"userLongitude", "v2"}, {"userLatitude", "v3"}, {"page", "v4"}, {"pageSize", "v5"}}},
    {"NWCarComment", "collectCarRequestWithCarId:withUserId:withType:", capture<NWCarComment>([](auto& r) { r.collectCarRequestWithCarId("v1", "v2", "v3"); }),
        GET, "jxapi/carapi/collectCar.do", {{"carId", "v1"}, {"userId", "v2"}, {"type", "v3"}}},
    {"NWCarComment", "praiseCarRequestWithCarId:withUserId:", capture<NWCarComment>([](auto& r) { r.praiseCarRequestWithCarId("v1", "v2"); }),
        GET, "/jxapi/carapi/carPraise.do", {{"carId", "v1"}, {"userId", "v2"}}},

    // The small classes
    {"NWGetCoreSpotlightDatas", "getCoreSpotlightDatas", capture<NWGetCoreSpotlightDatas>([](auto& r) { r.getCoreSpotlightDatas(); }),
        POST, "jxapi/carapi/coreSpotlightDatas.do", {}, InParams, false, false},
    {"NWGetCarTags", "getCarTags", capture<NWGetCarTags>([](auto& r) { r.getCarTags(); }),
        POST, "jxapi/carapi/getCarLabel.do", {}, None, false, false},
    {"NWNewguide", "startRequestGetlistBootPageWithCity:", capture<NWNewguide>([](auto& r) { r.startRequestGetlistBootPageWithCity("v1"); }),
        POST, "jxapi/otherapi/listBootPage.do", {{"city", "v1"}}, None, false},
    {"NWCheckVersion", "checkVersionRequest", capture<NWCheckVersion>([](auto& r) { r.checkVersionRequest(); }),
        POST, "jxapi/userapi/checkVersion.do", {{"iosVersion", test::RequestFixture::kVersion}}, None, false},
    {"NWCheckVersion", "startRequestToSaveIFA:", capture<NWCheckVersion>([](auto& r) { r.startRequestToSaveIFA("6D92078A-8246-4BA4-AE5B-76104861E7DC"); }),
        POST, "jxapi/otherapi/saveIFA.do?idfa=6D92078A-8246-4BA4-AE5B-76104861E7DC", {}, None, false},
    {"NWRenterHonest", "startRequestRenterHonestWithCarId:page:pageSize:", capture<NWRenterHonest>([](auto& r) { r.startRequestRenterHonestWithCarId("v1", 2, 3); }),
        POST, "jxapi/carapi/rentComment.do", {{"carId", "v1"}, {"page", "2"}, {"pageSize", "3"}}, None},

    // NWOrder
    {"NWOrder", "orderListRequest:plateNum:page:pageSize:withLoginType:", capture<NWOrder>([](auto& r) { r.orderListRequest("v1", "v2", 1, 10, "v5"); }),
        POST, "jxapi/orderapi/listOrder.do", {{"orderState", "v1"}, {"plateNum", "v2"}, {"page", "1"}, {"pageSize", "10"}, {"loginType", "v5"}}},
    {"NWOrder", "getOrderDetailWithOrderId:", capture<NWOrder>([](auto& r) { r.getOrderDetailWithOrderId("v1"); }),
        POST, "jxapi/orderapi/orderDetailApp.do", {{"orderId", "v1"}}},
    {"NWOrder", "handleOrderRequestWithOrderId:withOrderState:withLoginType:withOrderType:withOrderComment:withChoiceComment:", capture<NWOrder>([](auto& r) { r.handleOrderRequestWithOrderId("v1", "v2", "v3", "v4", "v5", "v6"); }),
        POST, "jxapi/orderapi/userHandleOrder.do", {{"orderId", "v1"}, {"orderState", "v2"}, {"loginType", "v3"}, {"orderType", "v4"}, {"orderComment", "v5"}, {"choiceComment", "v6"}}},
    {"NWOrder", "confirmTakeCarRequestWithOrderId:", capture<NWOrder>([](auto& r) { r.confirmTakeCarRequestWithOrderId("v1"); }),
        POST, "jxapi/orderapi/confirmByCar.do", {{"orderId", "v1"}}},
    {"NWOrder", "confirmBackCarRequestWithOrderId:withLoginType:", capture<NWOrder>([](auto& r) { r.confirmBackCarRequestWithOrderId("v1", "v2"); }),
        POST, "jxapi/orderapi/confirmBackCar.do", {{"orderId", "v1"}, {"loginType", "v2"}}},
    {"NWOrder", "getOrderPlateNumRequest", capture<NWOrder>([](auto& r) { r.getOrderPlateNumRequest(); }),
        POST, "jxapi/orderapi/getCheckedPlateNum.do", {}},
    {"NWOrder", "orderPayInfoRequestWithOrderId:withOrderType:", capture<NWOrder>([](auto& r) { r.orderPayInfoRequestWithOrderId("v1", "v2"); }),
        POST, "jxapi/orderapi/getPayInfo.do", {{"orderId", "v1"}, {"orderType", "v2"}}},
    {"NWOrder", "commentRequestWithOrderId:withComprehensiveScore:withCarScore:withUserScore:withContentComprehensive:withContentCar:withLoginType:withContent:withLabels:",
        capture<NWOrder>([](auto& r) { r.commentRequestWithOrderId("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"); }),
        POST, "jxapi/orderapi/userComment.do", {{"orderId", "v1"}, {"comprehensiveScore", "v2"}, {"carScore", "v3"}, {"userScore", "v4"}, {"contentComprehensive", "v5"}, {"contentCar", "v6"}, {"loginType", "v7"}, {"content", "v8"}, {"labels", "v9"}}},
    {"NWOrder", "getOrderCommentInfoWithOrderId:andType:", capture<NWOrder>([](auto& r) { r.getOrderCommentInfoWithOrderId("v1", "v2"); }),
        POST, "/jxapi/orderapi/commentOrderInfo.do", {{"id", "v1"}, {"type", "v2"}}},
    {"NWOrder", "orderDetailRequestWithOrderId:", capture<NWOrder>([](auto& r) { r.orderDetailRequestWithOrderId("v1"); }),
        POST, "jxapi/orderapi/orderDetail.do", {{"orderId", "v1"}}},

    // NWAddOrder
    {"NWAddOrder", "getMoneyRequestWithCarId:withTakeCarTime:withBackCarTime:withOrderType:withIsCarDoor:", capture<NWAddOrder>([](auto& r) { r.getMoneyRequestWithCarId("v1", "v2", "v3", "v4", "v5"); }),
        POST, "jxapi/orderapi/orderInfo.do", {{"carId", "v1"}, {"byCarTime", "v2"}, {"backCarTime", "v3"}, {"orderType", "v4"}, {"isCarDoor", "v5"}}, InParams, true, false},
    {"NWAddOrder", "getLongRentOrderInfo:withTakeCarTime:withLongRentPeriod:withIsCarDoor:", capture<NWAddOrder>([](auto& r) { r.getLongRentOrderInfo("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/orderapi/longRentOrderInfo.do", {{"carId", "v1"}, {"byCarTime", "v2"}, {"longRentPeriod", "v3"}, {"isCarDoor", "v4"}}, InParams, true, false},
    {"NWAddOrder", "addOrderRequestWithCarId:cityId:withTakeCarTime:withBackCarTime:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:",
        capture<NWAddOrder>([](auto& r) { r.addOrderRequestWithCarId("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11"); }),
        POST, "jxapi/orderapi/addOrder.do", {{"carId", "v1"}, {"cityId", "v2"}, {"byCarTime", "v3"}, {"backCarTime", "v4"}, {"leaveMessage", "v5"}, {"latitude", "v6"}, {"longitude", "v7"}, {"isCarDoor", "v8"},
            {"carDoorAddress", "v9"}, {"carDoorLatitude", "v10"}, {"carDoorLongitude", "v11"}}, InParams, true, false},
    {"NWAddOrder", "addLongRentOrderRequestWithCarId:cityId:withTakeCarTime:withLongRentPeriod:withLeaveMessage:withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:",
        capture<NWAddOrder>([](auto& r) { r.addLongRentOrderRequestWithCarId("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11"); }),
        POST, "jxapi/orderapi/addLongRentOrder.do", {{"carId", "v1"}, {"cityId", "v2"}, {"byCarTime", "v3"}, {"longRentPeriod", "v4"}, {"leaveMessage", "v5"}, {"latitude", "v6"}, {"longitude", "v7"}, {"isCarDoor", "v8"},
            {"carDoorAddress", "v9"}, {"carDoorLatitude", "v10"}, {"carDoorLongitude", "v11"}}, InParams, true, false},
    {"NWAddOrder", "getPreReletOrderRequestWithOrderId:withEndTime:", capture<NWAddOrder>([](auto& r) { r.getPreReletOrderRequestWithOrderId("v1", "v2"); }),
        POST, "jxapi/xorderapi/getPreXOrder.do", {{"xParentId", "v1"}, {"xEndTime", "v2"}}, InParams, true, false},
    {"NWAddOrder", "orderSaveTxOrderRequestWithOrderId:endTime:", capture<NWAddOrder>([](auto& r) { r.orderSaveTxOrderRequestWithOrderId("v1", "v2"); }),
        POST, "jxapi/xorderapi/saveXOrder.do", {{"xParentId", "v1"}, {"xEndTime", "v2"}}},
    {"NWAddOrder", "getCarDoorMoneyLimitAreaWithCarId:", capture<NWAddOrder>([](auto& r) { r.getCarDoorMoneyLimitAreaWithCarId("v1"); }),
        POST, "jxapi/carapi/getCarDoorMoneyLimitArea.do", {{"id", "v1"}}, InParams, true, false},

    // NWAKeyRent
    {"NWAKeyRent", "aKeyRentClickSmartRentCarRequest:withLatitude:", capture<NWAKeyRent>([](auto& r) { r.aKeyRentClickSmartRentCarRequest("v1", "v2"); }),
        POST, "jxapi/smartCarApi/clickSmartRentCar.do", {{"longitude", "v1"}, {"latitude", "v2"}}},
    {"NWAKeyRent", "aKeyRentSearchCarRequest:withBackCarTime:withLatitude:withLongitude:withTransmission:withSeatNum:withRequestNum:withBatchId:withRequestId:withCity:",
        capture<NWAKeyRent>([](auto& r) { r.aKeyRentSearchCarRequest("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10"); }),
        POST, "jxapi/smartCarApi/smartSearchCar.do", {{"byCarTime", "v1"}, {"backCarTime", "v2"}, {"latitude", "v3"}, {"longitude", "v4"}, {"transmission", "v5"}, {"seatNum", "v6"}, {"requestNum", "v7"}, {"batchId", "v8"}, {"requestId", "v9"}, {"city", "v10"}},
        InParams, false, false},
    {"NWAKeyRent", "aKeyRentCarRequest:withByCarTime:withbackCarTime:withCarId:withCityId:withBatchId:", capture<NWAKeyRent>([](auto& r) { r.aKeyRentCarRequest("v1", "v2", "v3", "v4", "v5", "v6"); }),
        POST, "jxapi/smartCarApi/rentCar.do", {{"transitId", "v1"}, {"byCarTime", "v2"}, {"backCarTime", "v3"}, {"carId", "v4"}, {"cityId", "v5"}, {"batchId", "v6"}}, InParams, true, false},
    {"NWAKeyRent", "aKeyCancelRequest:", capture<NWAKeyRent>([](auto& r) { r.aKeyCancelRequest("v1"); }),
        POST, "jxapi/smartCarApi/cancelSmartCar.do", {{"batchId", "v1"}}},
    {"NWAKeyRent", "aKeyRentResponseListRequest:withPage:withPageSize:", capture<NWAKeyRent>([](auto& r) { r.aKeyRentResponseListRequest("v1", "v2", "v3"); }),
        POST, "jxapi/smartCarApi/carRentalRequestList.do", {{"userId", "v1"}, {"page", "v2"}, {"pageSize", "v3"}}},
    {"NWAKeyRent", "aKeyRentCarRentalRequest:", capture<NWAKeyRent>([](auto& r) { r.aKeyRentCarRentalRequest("v1"); }),
        POST, "jxapi/smartCarApi/carRentalRequest.do", {{"transitId", "v1"}}},
    {"NWAKeyRent", "aKeyRentOwnerResponseRequest:", capture<NWAKeyRent>([](auto& r) { r.aKeyRentOwnerResponseRequest("v1"); }),
        POST, "jxapi/smartCarApi/responseRentCar.do", {{"transitId", "v1"}}},
    {"NWAKeyRent", "aKeyGiveUpRequest:", capture<NWAKeyRent>([](auto& r) { r.aKeyGiveUpRequest("v1"); }),
        POST, "jxapi/smartCarApi/giveUpResponse.do", {{"transitId", "v1"}}},

    // NWNeedRentCar
    {"NWNeedRentCar", "postNeedRentCarWithStartTime:endTime:peopleNumber:transmission:content:city:isFloatTime:categoryIds:address:latitude:longitude:",
        capture<NWNeedRentCar>([](auto& r) { r.postNeedRentCarWithStartTime("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11"); }),
        POST, "jxapi/carapi/releaseNeedCarPlan.do", {{"startTime", "v1"}, {"endTime", "v2"}, {"number", "v3"}, {"transmission", "v4"}, {"content", "v5"}, {"city", "v6"}, {"isFloatTime", "v7"}, {"categoryIds", "v8"}, {"address", "v9"},
            {"latitude", "v10"}, {"longitude", "v11"}}},
    {"NWNeedRentCar", "getNeedRentCarPlanningListWith:page:pageSize:city:", capture<NWNeedRentCar>([](auto& r) { r.getNeedRentCarPlanningListWith("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/carapi/needCarPlanList.do", {{"type", "v1"}, {"page", "v2"}, {"pageSize", "v3"}, {"city", "v4"}}},
    {"NWNeedRentCar", "deleteMyNeedRentCarPlan:", capture<NWNeedRentCar>([](auto& r) { r.deleteMyNeedRentCarPlan("v1"); }),
        POST, "jxapi/carapi/delNeedCarPlan.do", {{"id", "v1"}}},
    {"NWNeedRentCar", "recommendMyCarToRentPlan:carId:state:", capture<NWNeedRentCar>([](auto& r) { r.recommendMyCarToRentPlan("v1", "v2", "v3"); }),
        POST, "jxapi/carapi/recommendCar.do", {{"planId", "v1"}, {"carId", "v2"}, {"state", "v3"}}},
    {"NWNeedRentCar", "getMyCarListForRecommend:", capture<NWNeedRentCar>([](auto& r) { r.getMyCarListForRecommend("v1"); }),
        POST, "jxapi/carapi/getCarListByPlanId.do", {{"planId", "v1"}}, InParams, true, false},
    {"NWNeedRentCar", "cancelRecommendCarRed:", capture<NWNeedRentCar>([](auto& r) { r.cancelRecommendCarRed("v1"); }),
        POST, "jxapi/carapi/cancelRecommendCarRed.do", {{"recommendId", "v1"}}, InParams, false, false},

    // NWPay
    {"NWPay", "applePayPurchaseRequestWithOrderId:withType:withIsBalance:", capture<NWPay>([](auto& r) { r.applePayPurchaseRequestWithOrderId("v1", "v2", "v3"); }),
        POST, "jxapi/applePayApi/getPayNumByOrderId.do", {{"orderId", "v1"}, {"type", "v2"}, {"isBalance", "v3"}}},
    {"NWPay", "purchaseRequestWithOrderId:withType:withIsBalance:", capture<NWPay>([](auto& r) { r.purchaseRequestWithOrderId("v1", "v2", "v3"); }),
        POST, "jxapi/upmpapi/getPayNumByOrderId.do", {{"orderId", "v1"}, {"type", "v2"}, {"isBalance", "v3"}}},
    {"NWPay", "aliayAliExpiredTimeWithOrderNum:withOrderType:", capture<NWPay>([](auto& r) { r.aliayAliExpiredTimeWithOrderNum("v1", "v2"); }),
        POST, "jxapi/alipayapi/getOrderExpiredTime.do", {{"orderNum", "v1"}, {"orderType", "v2"}}},
    {"NWPay", "getWxPayInfo:withType:withIsBalance:", capture<NWPay>([](auto& r) { r.getWxPayInfo("v1", "v2", "v3"); }),
        POST, "jxapi/wxPayApi/getWxPayInfo.do", {{"orderId", "v1"}, {"type", "v2"}, {"isBalance", "v3"}}},
    {"NWPay", "getWxOrderInfo:", capture<NWPay>([](auto& r) { r.getWxOrderInfo("v1"); }),
        POST, "jxapi/wxPayApi/getWxOrderInfo.do", {{"orderNum", "v1"}}},
    {"NWPay", "balancePayWithOrderId:withType:", capture<NWPay>([](auto& r) { r.balancePayWithOrderId("v1", "v2"); }),
        POST, "jxapi/orderapi/balancePay.do", {{"orderId", "v1"}, {"type", "v2"}}},
    {"NWPay", "payReturnUserMoney:withType:", capture<NWPay>([](auto& r) { r.payReturnUserMoney("v1", "v2"); }),
        POST, "jxapi/orderapi/returnUserMoney.do", {{"orderNum", "v1"}, {"orderType", "v2"}}, InParams, false},
    {"NWPay", "bestPayWithOrderId:verify:orderType:bankAcct:", capture<NWPay>([](auto& r) { r.bestPayWithOrderId("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/bestpayapi/purchase.do", {{"orderId", "v1"}, {"verify", "v2"}, {"orderType", "v3"}, {"bankAcct", "v4"}}},
    {"NWPay", "signBestpayWithBankAcct:accName:bankInfo:bankArea:bankCode:cardFlag:certCode:certNo:contactPhone:contactAddr:",
        capture<NWPay>([](auto& r) { r.signBestpayWithBankAcct("v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10"); }),
        POST, "jxapi/bestpayapi/signing.do", {{"bankAcct", "v1"}, {"accName", "v2"}, {"bankInfo", "v3"}, {"bankArea", "v4"}, {"bankCode", "v5"}, {"cardFlag", "v6"}, {"certCode", "v7"}, {"certNo", "v8"}, {"contactPhone", "v9"}, {"contactAddr", "v10"}}},
    {"NWPay", "unBindBestPayRequestWithCardId:", capture<NWPay>([](auto& r) { r.unBindBestPayRequestWithCardId("v1"); }),
        POST, "jxapi/bestpayapi/unBind.do", {{"bankAcct", "v1"}}},
    {"NWPay", "isBankAcctBindWithBankAcct:", capture<NWPay>([](auto& r) { r.isBankAcctBindWithBankAcct("v1"); }),
        POST, "jxapi/bestpayapi/isBankAcctBind.do", {{"bankAcct", "v1"}}},
    {"NWPay", "getBestpayCardList", capture<NWPay>([](auto& r) { r.getBestpayCardList(); }),
        POST, "jxapi/bestpayapi/bestpayCardList.do", {}},
    {"NWPay", "bestPayCardInfo:", capture<NWPay>([](auto& r) { r.bestPayCardInfo("v1"); }),
        GET, "jxapi/bestpayapi/bestPayDic.do", {{"dicType", "v1"}}},

    // NWCoupon
    {"NWCoupon", "couponListRequestWithPage:withPageSize:", capture<NWCoupon>([](auto& r) { r.couponListRequestWithPage("v1", "v2"); }),
        POST, "jxapi/couponapi/getCoupon.do", {{"page", "v1"}, {"pageSize", "v2"}}},
    {"NWCoupon", "getOrderCouponListRequestWithPage:withPageSize:withOrderId:", capture<NWCoupon>([](auto& r) { r.getOrderCouponListRequestWithPage("v1", "v2", "v3"); }),
        POST, "jxapi/couponapi/getCouponByOrderId.do", {{"page", "v1"}, {"pageSize", "v2"}, {"orderId", "v3"}}},
    {"NWCoupon", "activateCouponRequestWithCouponCode:", capture<NWCoupon>([](auto& r) { r.activateCouponRequestWithCouponCode("v1"); }),
        POST, "jxapi/couponapi/activateCoupon.do", {{"couponCode", "v1"}}, InParams, true, false},
    {"NWCoupon", "couponBindOrUnbindWithOrderId:withCouponId:withActionType:", capture<NWCoupon>([](auto& r) { r.couponBindOrUnbindWithOrderId("v1", "v2", "v3"); }),
        POST, "jxapi/couponapi/bindOrUnbindCoupon.do", {{"orderId", "v1"}, {"couponId", "v2"}, {"actionType", "v3"}}},

    // NWJXBot
    {"NWJXBot", "jxbotForMonthRequestWithCarId:year:month:", capture<NWJXBot>([](auto& r) { r.jxbotForMonthRequestWithCarId("12", 2016, 3); }),
        GET, "jxapi/obdapi/statistics.do?carId=12&year=2016&month=3&token=tok-9", {}, InPath},
    {"NWJXBot", "jxbotGpsRequestWithCarId:longtitude:latitude:withShowLoading:", capture<NWJXBot>([](auto& r) { r.jxbotGpsRequestWithCarId("12", "116.397128", "39.916527", true); }),
        GET, "jxapi/obdapi/location.do?carId=12&longtitude=116.397128&latitude=39.916527&token=tok-9", {}, InPath},
    {"NWJXBot", "jxbotRentDriverScoresRequestWithUserId:", capture<NWJXBot>([](auto& r) { r.jxbotRentDriverScoresRequestWithUserId("v1"); }),
        POST, "jxapi/obdapi/rentDriveScores.do", {{"userId", "v1"}}},
    {"NWJXBot", "jxbotRentDriverDataRequestWithUserId:page:pageSize:type:", capture<NWJXBot>([](auto& r) { r.jxbotRentDriverDataRequestWithUserId("v1", "v2", "v3", "v4"); }),
        POST, "jxapi/obdapi/rentDriveData.do", {{"userId", "v1"}, {"page", "v2"}, {"pageSize", "v3"}, {"type", "v4"}}},
    {"NWJXBot", "jxbotGetcarDetectionWithCarId:", capture<NWJXBot>([](auto& r) { r.jxbotGetcarDetectionWithCarId("v1"); }),
        GET, "/jxapi/obdapi/carDetection.do", {{"carId", "v1"}}},
    {"NWJXBot", "jxbotGetCarFaultsWithCarId:withIsPre:withPage:withPageSize:", capture<NWJXBot>([](auto& r) { r.jxbotGetCarFaultsWithCarId("v1", "v2", "v3", "v4"); }),
        GET, "/jxapi/obdapi/getCarFaults.do", {{"carId", "v1"}, {"isPre", "v2"}, {"page", "v3"}, {"pageSize", "v4"}}},
    };
}
// clang-format on

// A logged-in session whose requests go to the loopback server, which answers every row's path with success.
class RequestCatalogTest : public ::testing::Test {
protected:
    // Stores the token in the global session the request objects read. This body runs after server
    // and harness are built and before any test sends, so each request that adds a token picks up
    // kToken.
    RequestCatalogTest() { JXSingleton::shareInstance().global.userModel.token = kToken; }

    // The loopback server. Each row registers its route and clears the log before sending, and the
    // logged requests are read back after the harness settles.
    test::TestServer server;
    // Built from the server, so it must be declared after it, because members are constructed in
    // declaration order. Its settings give the app the voice constant that voiceKey also uses and
    // the version the checkVersion row expects as iosVersion.
    test::AppHarness harness{test::AppHarness::against(
        server, {{"voiceCodeConstant", test::RequestFixture::kVoiceConstant},
                 {"version", test::RequestFixture::kVersion}})};
};

// Any code other than GET is named POST; these are the only two methods the rows use.
const char* methodName(int method) { return method == GET ? "GET" : "POST"; }

// "a=1&b=2" as a map; a key given twice fails the test.
P pairsOf(std::string_view query) {
    // Splits on '&', then on the first '='. Values are taken as they stand, with no percent
    // decoding, so rows must write them exactly as sent.
    P out;
    while (!query.empty()) {
        // find returns npos when no '&' is left, and substr then takes the rest, so the last pair
        // needs no terminator.
        const std::string_view item = query.substr(0, query.find('&'));
        // Drops the item and its '&', and min keeps the last item from stepping past the end. With
        // "a=1&b", the item "a=1" removes 4 characters and leaves "b". Then "b" removes min(1, 2)
        // = 1 character and the loop ends.
        query.remove_prefix(std::min(query.size(), item.size() + 1));
        // A pair with no '=' becomes a key with an empty value, so "b" gives key "b" and value "".
        const auto equals = item.find('=');
        // With equals at npos, substr keeps the whole item as the key.
        const std::string key(item.substr(0, equals));
        // emplace keeps the first value for a repeated key and returns false, which fails the test
        // with that key named.
        EXPECT_TRUE(out.emplace(key, equals == std::string_view::npos ? "" : item.substr(equals + 1)).second)
            << "sent twice: " << key;
    }
    return out;
}

// The same rule applies to pairs that are already split, such as form fields and multipart parts.
// The result is keyed by name, and a name given twice fails.
P pairsOf(const test::Pairs& pairs) {
    P out;
    for (const auto& [key, value] : pairs) EXPECT_TRUE(out.emplace(key, value).second) << "sent twice: " << key;
    return out;
}

// The row as the server must see it: the row's path under the API root (a query written into the path stays in
// the query), the parameters in the query of a GET or the body of a POST, and the token where the row says.
void expectReceived(const Row& row, const test::ReceivedRequest& got) {
    // Rows may give the path with or without a leading slash. "jxapi/carapi/carDetail.do" becomes
    // "/jxapi/carapi/carDetail.do", and a path already starting with '/' is kept as it is.
    const std::string target = row.path.starts_with('/') ? row.path : "/" + row.path;
    // npos when the row writes no query into its path.
    const auto mark = target.find('?');
    EXPECT_EQ(got.method, methodName(row.method));
    // Only the part before '?' must match the received path; with no '?', substr takes all of it.
    EXPECT_EQ(got.path, target.substr(0, mark));

    // Copied so the token can be added without changing the row.
    P params = row.params;
    // Only InParams rows expect the token as a parameter. InPath rows already carry token=… in the
    // written query, and None rows must send none, which the exact comparisons below enforce.
    if (row.token == InParams) params["token"] = kToken;
    // The expected query starts from what the row wrote after '?'. For saveMoneys.do that is
    // carId, money, holidayMoney and token.
    P query = mark == std::string::npos ? P{} : pairsOf(std::string_view(target).substr(mark + 1));
    // Starts empty, so a POST row with no params (and no token) expects no body fields at all.
    P body;
    for (const auto& [key, value] : params) {
        // A GET's parameters join the query, and a POST's join the body. A key that the row both
        // wrote into its path and lists as a GET parameter fails here. A POST may still carry a
        // query: the saveIFA row expects idfa in the query and an empty body.
        EXPECT_TRUE((row.method == GET ? query : body).emplace(key, value).second) << "in the path too: " << key;
    }
    // Exact equality, so a missing, extra or differently spelled query pair fails; this is why the
    // row's params leave the token out.
    EXPECT_EQ(pairsOf(got.query), query);

    // Body fields come from the url-encoded form plus the multipart parts that carry no file name,
    // so either encoding meets the same row.
    test::Pairs fields = got.form;
    std::size_t files = 0;
    for (const test::ReceivedPart& part : got.parts) {
        // A part without a file name is an ordinary field and is compared with the params.
        if (part.fileName.empty()) {
            fields.emplace_back(part.name, part.data);
        } else {
            // Every uploaded picture is expected under the part name file and with some bytes.
            EXPECT_EQ(part.name, "file");
            EXPECT_FALSE(part.data.empty());
            ++files;
        }
    }
    // Exact equality, so a POST row must list every field the operation sends. A field name sent
    // twice already fails inside pairsOf.
    EXPECT_EQ(pairsOf(fields), body);
    // Compares with the row's file count, which is 0 for rows without uploads. An upload sent with
    // no file, or with an extra one, fails here.
    EXPECT_EQ(files, row.files);
}

// Whether the catalogue marks this operation as a read.
bool isRead(std::string_view owner, std::string_view name) {
    // Scans the catalogue and answers from the first entry whose owner and name both match, by
    // testing the Read bit of its flags.
    for (const request::Operation& operation : request::catalogue()) {
        if (operation.owner == owner && operation.name == name) return (operation.flags & request::Read) != 0;
    }
    // An unknown operation is recorded as a failure and counted as not a read, so the caller's own
    // expectation still runs.
    ADD_FAILURE() << "no such operation: " << name;
    return false;
}

// For each row, the test routes its path, sends the operation, and checks the request as captured.
// It then lets the app finish and checks the single request the server logged.
TEST_F(RequestCatalogTest, EveryOperationSendsWhatItsRowSays) {
    const std::vector<Row> rows = catalogueRows();
    // ASSERT stops the test here when a row is added or removed without updating this count, which
    // the last test repeats for the catalogue.
    ASSERT_EQ(rows.size(), 169u);
    // The same success answer serves every route.
    const nlohmann::json ok = test::okAnswer();
    for (const Row& row : rows) {
        // Names the row in every failure reported below.
        SCOPED_TRACE(std::string(row.owner) + " " + std::string(row.name));
        // Routing is by path alone, so the written query is cut off, and the slash is added as in
        // expectReceived. "jxapi/carapi/saveMoneys.do?carId=12&…" is routed as
        // "/jxapi/carapi/saveMoneys.do".
        const std::string path = (row.path.starts_with('/') ? "" : "/") + row.path.substr(0, row.path.find('?'));
        server.route(methodName(row.method), path, ok);
        // Clearing before each send leaves only this row's request in the log.
        server.clearRequests();

        // An empty result means the operation never sent anything, and the row stops at the next
        // assertion.
        const std::optional<SentRequest> sent = row.call.sendToServer();
        ASSERT_TRUE(sent.has_value()) << "nothing was sent";
        // The no-token flag is expected exactly for rows whose token is None; every other row
        // expects flag 0.
        EXPECT_EQ(sent->flag, row.token == None ? BaseNetwork::kNoTokenFlag : 0);
        EXPECT_EQ(sent->showLoading, row.overlay) << "overlay";
        EXPECT_EQ(sent->showAlert, row.tip) << "failure tip";
        // A request must be repeatable exactly when the catalogue marks its operation as a read,
        // so the catalogue alone decides which requests may be sent again.
        EXPECT_EQ(sent->repeatable, isRead(row.owner, row.name)) << "read";

        // Lets the app finish the exchange before the server log is read. If settle returns false,
        // the row stops here.
        ASSERT_TRUE(harness.settle());
        const std::vector<test::ReceivedRequest> received = server.requests();
        // Each operation must send exactly one request: none means it never arrived, and two means
        // it was sent twice.
        ASSERT_EQ(received.size(), 1u);
        expectReceived(row, received[0]);
    }
}

// Which operations are reads is said once, in the catalogue; a write marked as a read would be sent again when its
// answer is lost. No row whose path names a change is a read, and the writes whose names sound like reads (a payment
// trade made by a "get", a code sent by a "get", a search that calls owners, a click counted) are writes.
TEST_F(RequestCatalogTest, NoOperationThatChangesSomethingIsARead) {
    // Words that mark a path as changing something, matched case-sensitively as substrings of the
    // last path segment. The capital in Register and Handle matches them inside userRegister.do
    // and userHandleOrder.do. The .do ending lets collectCar.do and rentCar.do match those
    // endpoints without matching collectCarList.do or clickSmartRentCar.do.
    const std::string_view changes[] = {"save", "add", "del", "update", "set", "bind", "unBind", "upload", "confirm",
                                        "cancel", "release", "recommend", "activate", "send", "login", "Register",
                                        "forGetPwd", "balancePay", "returnUserMoney", "purchase", "signing", "Handle", "userComment", "Praise",
                                        "collectCar.do", "response", "giveUp", "rentCar.do", "outCall", "apply"};
    // Counts the reads, so the check after the loop can see that the rule was applied to many
    // operations.
    int reads = 0;
    for (const request::Operation& operation : request::catalogue()) {
        if ((operation.flags & request::Read) == 0) continue;
        ++reads;
        const std::string_view path = operation.path;
        // Takes the last segment, after the final '/'. rfind yields npos for a path without one,
        // and npos + 1 wraps to 0, which keeps the whole path.
        const std::string_view last = path.substr(path.rfind('/') + 1);
        for (std::string_view word : changes) {
            const bool named = last.find(word) != std::string_view::npos;
            // A segment starting with get, list or search is accepted even when it contains a word
            // above. getRegisterPageInfo.do contains Register, yet because it starts with get, a
            // read there would pass.
            const bool aListOrRecord = last.starts_with("get") || last.starts_with("list") || last.starts_with("search");
            // Fails once for each change word found in a read's segment that does not start with
            // one of those prefixes.
            EXPECT_TRUE(!named || aListOrRecord) << operation.name << " reads, yet its path " << path << " says " << word;
        }
    }
    // Guards against the rule passing only because few or no operations are marked as reads.
    EXPECT_GT(reads, 60);
    // Writes that the prefix rule cannot catch, because most start with get or sound like lookups,
    // are named here one by one. Each must be in the catalogue and must not be marked a read. The
    // AKeyRent name is split over two adjacent literals, which the compiler joins into one
    // selector.
    const std::pair<std::string_view, std::string_view> writesThatSoundLikeReads[] = {
        {"NWPay", "applePayPurchaseRequestWithOrderId:withType:withIsBalance:"},
        {"NWPay", "purchaseRequestWithOrderId:withType:withIsBalance:"},
        {"NWPay", "getWxPayInfo:withType:withIsBalance:"},
        {"NWPay", "aliayAliExpiredTimeWithOrderNum:withOrderType:"},
        {"NWUserInfo", "getEmergentPhoneValidateCode:"},
        {"NWUserInfo", "getVoiceCodeServiceWithPhone:withActionType:"},
        {"NWUserInfo", "loginForWechatWithOpenid:withAppType:withDeviceNum:"},
        {"NWAKeyRent", "aKeyRentSearchCarRequest:withBackCarTime:withLatitude:withLongitude:withTransmission:"
                       "withSeatNum:withRequestNum:withBatchId:withRequestId:withCity:"},
        {"NWAKeyRent", "aKeyRentClickSmartRentCarRequest:withLatitude:"},
        {"NWCarManage", "statisticalClickCarDetail:withCarId:withClickSource:withClickType:"},
        {"NWPersonCenter", "parseParams:"},
        {"NWPersonCenter", "getShareLinkRequestWithIdentity:andChannel:andPhone:andValicode:"},
    };
    // isRead also fails the test when a name here is missing from the catalogue, so a renamed
    // operation cannot leave this list silently checking nothing.
    for (const auto& [owner, name] : writesThatSoundLikeReads) {
        EXPECT_FALSE(isRead(owner, name)) << name;
    }
}

// Ties the rows to the catalogue. It checks that no operation is tested twice, that the rows and
// the catalogue name the same owner and name pairs, and that those pairs number 169 across 19
// classes.
TEST_F(RequestCatalogTest, TheTestRowsAndTheOperationTableNameTheSameOperations) {
    std::set<std::pair<std::string, std::string>> tested;
    for (const Row& row : catalogueRows()) {
        // emplace returns false for a pair already seen, so a row copied under the same owner and
        // name fails.
        EXPECT_TRUE(tested.emplace(row.owner, row.name).second) << "tested twice: " << row.name;
    }
    std::set<std::pair<std::string, std::string>> listed;
    // The set drops repeats, so the count below is of distinct operations.
    for (const request::Operation& operation : request::catalogue()) listed.emplace(operation.owner, operation.name);
    EXPECT_EQ(listed.size(), 169u);
    // Set equality catches both an operation without a row and a row without an operation.
    EXPECT_EQ(tested, listed);
    std::set<std::string> classes;
    for (const auto& [owner, name] : listed) classes.insert(owner);
    // Counted from the catalogue. Because the two sets are equal, the rows' owners are the same 19
    // classes.
    EXPECT_EQ(classes.size(), 19u);
}

}  // namespace
}  // namespace mulan
