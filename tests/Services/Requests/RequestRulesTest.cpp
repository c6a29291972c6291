// The rules of the request operations beyond the plain rows: what a missing or empty argument becomes, lists of
// keys that stop at the first missing argument, the values the operations compute, values written into a path,
// and the flags that follow an argument.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Models/CarModels.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Services/Requests/NWAddOrder.h"
#include "Services/Requests/NWBankCard.h"
#include "Services/Requests/NWCarComment.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWCheckVersion.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Requests/NWJXBot.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Services/Requests/NWPay.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Requests/NWSearch.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Requests/RequestTestSupport.h"
#include "platform/crypto/Crypto.h"

namespace mulan {
namespace {

using test::capture;
using P = RequestParams;
using RequestRules = test::RequestFixture;

// Shorthand for a missing argument. The tables below set it against "", because a missing value
// and an empty one follow different rules.
constexpr auto none = std::nullopt;

// The parameters sent, without the session token.
P paramsOf(const test::SendCall& call) {
    // Runs the operation with passOn false, so the request stops where it leaves the base. EXPECT
    // rather than ASSERT lets a call that sent nothing still return an empty map, and the table
    // comparison then fails under the case's label.
    const auto sent = call();
    EXPECT_TRUE(sent.has_value());
    // A request whose parameter map is absent is treated like one with an empty map, so cases that
    // expect {} also cover requests that carry no map at all.
    P params = sent ? sent->params.value_or(P{}) : P{};
    // The fixture's session token would otherwise show up in nearly every row. Removing it keeps
    // the expected maps to the operation's own keys; tests that care about the token read the sent
    // parameters directly.
    params.erase("token");
    return params;
}

// One table row: the label printed on failure, the captured call, and the exact map expected once
// the token is removed. The comparison is whole-map equality, so an extra key fails the row just
// as a missing one does.
struct ParamsCase {
    const char* what;
    test::SendCall call;
    P expected;
};

// Each group of rows pins one rule for how an argument that is missing (none) or empty ("") turns
// into a key. The rules differ from key to key, so the cases are spelled out one by one.
TEST_F(RequestRules, MissingAndEmptyArgumentsFollowTheirKeysRule) {
    const ParamsCase cases[] = {
        // Required: a missing value leaves its key out; an empty one is sent.
        {"required, missing", capture<NWCarManage>([](auto& r) { r.ownerCarListRequestWithPage(none, "10"); }),
         {{"pageSize", "10"}}},
        {"required, empty", capture<NWCarManage>([](auto& r) { r.ownerCarListRequestWithPage("", "10"); }),
         {{"page", ""}, {"pageSize", "10"}}},
        // (or empty)
        {"or empty, missing", capture<NWCarManage>([](auto& r) { r.setCarDiscount("7", "0.9", none, none, none); }),
         {{"id", "7"}, {"discount3", "0.9"}, {"discount5", ""}, {"discount7", ""}, {"discount15", ""}}},
        {"or empty, empty", capture<NWAddOrder>([](auto& r) { r.getPreReletOrderRequestWithOrderId("", none); }),
         {{"xParentId", ""}, {"xEndTime", ""}}},
        {"or empty in the search", capture<NWSearch>([](auto& r) {
             // byCarTime and backCarTime are passed as none, yet both keys are still sent with ""
             // values. The other arguments appear as given, including the non-ASCII city.
             r.searchNearByListRequestWithLongitude("116.4", "39.9", "1", none, none, "1", "10", "北京");
         }),
         {{"userLongitude", "116.4"}, {"userLatitude", "39.9"}, {"orderType", "1"}, {"byCarTime", ""},
          {"backCarTime", ""}, {"page", "1"}, {"pageSize", "10"}, {"city", "北京"}}},
        // (or "0")
        {"or 0, missing", capture<NWPersonCenter>([](auto& r) { r.userAuthenUploadPictureWithImages({}, "1", none, none); }),
         {{"type", "1"}, {"carId", ""}, {"isReUpload", "0"}}},
        {"or 0, empty", capture<NWPersonCenter>([](auto& r) { r.userAuthenUploadPictureWithImages({}, "1", "", ""); }),
         {{"type", "1"}, {"carId", ""}, {"isReUpload", ""}}},
        {"or 0, home scene", capture<NWHomeService>([](auto& r) { r.homeSceneRequesWithCity(none, none, "", none, true); }),
         {{"city", ""}, {"latitude", "1"}, {"longitude", "1"}, {"loginType", "0"}}},
        // (or "1"): missing and empty alike
        {"or 1", capture<NWHomeService>([](auto& r) { r.homeGetRecommendedVehicle("", none); }),
         {{"latitude", "1"}, {"longitude", "1"}}},
        {"or 1, one-key rent", capture<NWAKeyRent>([](auto& r) { r.aKeyRentClickSmartRentCarRequest("", ""); }),
         {{"longitude", "1"}, {"latitude", "1"}}},
        {"or 1, activity", capture<NWHomeService>([](auto& r) {
             // Longitude is missing and becomes "1", while the given latitude passes through. The
             // four trailing missing values are sent as "". The "5000" and "北京" arguments produce
             // no key, and the whole-map comparison would catch it if they did.
             r.activityServiceWithLongitude(none, "39.9", "5000", "北京", none, none, none, none);
         }),
         {{"longitude", "1"}, {"latitude", "39.9"}, {"page", ""}, {"pageSize", ""}, {"subjectId", ""}, {"valicode", ""}}},
        // (only when given): missing leaves the key out, empty is sent
        {"rent plan id, missing",
         capture<NWCarManage>([](auto& r) { r.saveRentPlanningWithCarId("7", "2016-05-01", "2016-05-03", none, "1"); }),
         {{"carId", "7"}, {"startTime", "2016-05-01"}, {"endTime", "2016-05-03"}, {"actionType", "1"}}},
        {"rent plan id, empty",
         capture<NWCarManage>([](auto& r) { r.saveRentPlanningWithCarId("7", "2016-05-01", "2016-05-03", "", "1"); }),
         {{"carId", "7"}, {"startTime", "2016-05-01"}, {"endTime", "2016-05-03"}, {"rentPlanId", ""}, {"actionType", "1"}}},
        {"bill type, missing", capture<NWPersonCenter>([](auto& r) { r.userBillListRequestWithBillType(none, "1", "10"); }),
         {{"page", "1"}, {"pageSize", "10"}}},
        {"bill type, empty", capture<NWPersonCenter>([](auto& r) { r.userBillListRequestWithBillType("", "1", "10"); }),
         {{"selectType", ""}, {"page", "1"}, {"pageSize", "10"}}},
        {"need list city, missing", capture<NWNeedRentCar>([](auto& r) { r.getNeedRentCarPlanningListWith("1", "1", "10", none); }),
         {{"type", "1"}, {"page", "1"}, {"pageSize", "10"}}},
        {"need list city, empty", capture<NWNeedRentCar>([](auto& r) { r.getNeedRentCarPlanningListWith("1", "1", "10", ""); }),
         {{"type", "1"}, {"page", "1"}, {"pageSize", "10"}, {"city", ""}}},
        // (only when given) where empty counts as not given
        {"car address id, missing",
         capture<NWSearch>([](auto& r) { r.saveCarAddresstRequestWithCarId(none, "116.4", "39.9", "朝阳路1号", none); }),
         {{"longitude", "116.4"}, {"latitude", "39.9"}, {"address", "朝阳路1号"}, {"city", ""}}},
        {"car address id, empty",
         capture<NWSearch>([](auto& r) { r.saveCarAddresstRequestWithCarId("", "116.4", "39.9", "朝阳路1号", "北京"); }),
         {{"longitude", "116.4"}, {"latitude", "39.9"}, {"address", "朝阳路1号"}, {"city", "北京"}}},
        {"description car id, empty", capture<NWCarManage>([](auto& r) { r.startRequestWithDesc("干净整洁", ""); }),
         {{"carDesc", "干净整洁"}}},
        {"intro car id, missing", capture<NWCarManage>([](auto& r) { r.saveIntroRequestWithIntro("车况好", none); }),
         {{"byCarInfo", "车况好"}}},
    };
    // capture builds a new request object on each run, so no row sees state left behind by an
    // earlier one.
    for (const ParamsCase& c : cases) EXPECT_EQ(paramsOf(c.call), c.expected) << c.what;
}

// In these operations a missing argument ends the parameter list: it and every key after it are
// dropped, while an empty string is sent and the list carries on.
TEST_F(RequestRules, ListsStopAtTheFirstMissingArgument) {
    // resetPasswordService shows the rule directly. A missing second argument keeps only phone,
    // and a missing first argument sends nothing at all, even though the later values are given.
    const ParamsCase cases[] = {
        {"second missing", capture<NWUserInfo>([](auto& r) { r.resetPasswordService("13800000000", none, "1234"); }),
         {{"phone", "13800000000"}}},
        {"first missing", capture<NWUserInfo>([](auto& r) { r.resetPasswordService(none, "secret", "1234"); }), {}},
        {"empty does not stop", capture<NWUserInfo>([](auto& r) { r.resetPasswordService("13800000000", "", "1234"); }),
         {{"phone", "13800000000"}, {"password", ""}, {"authCode", "1234"}}},
        {"last missing", capture<NWUserInfo>([](auto& r) { r.saveUserInfoWithNickName("小明", "1", none); }),
         {{"nickname", "小明"}, {"sex", "1"}}},
        {"payment type missing", capture<NWPay>([](auto& r) { r.applePayPurchaseRequestWithOrderId("88", none, "1"); }),
         {{"orderId", "88"}}},
        // Keys with a rule of their own inside a list do not stop it, and are left out once it has stopped.
        {"user missing", capture<NWCarComment>([](auto& r) { r.collectCarListRequestWithUserId(none, none, "39.9", "1", "10"); }),
         {}},
        {"coordinates missing", capture<NWCarComment>([](auto& r) { r.collectCarListRequestWithUserId("5", none, none, "1", "10"); }),
         {{"userId", "5"}, {"userLongitude", ""}, {"userLatitude", ""}, {"page", "1"}, {"pageSize", "10"}}},
        {"upload side", capture<NWPersonCenter>([](auto& r) { r.uploadImageRequestWithFiles({}, none, "1"); }), {}},
    };
    // Only the token is removed before comparing, so the "first missing" and "user missing" rows
    // pass only if the map is otherwise empty.
    for (const ParamsCase& c : cases) EXPECT_EQ(paramsOf(c.call), c.expected) << c.what;

    // A GET list sends what it kept, with the token, in its parameters (the runner writes them into the query).
    const auto faults = capture<NWJXBot>([](auto& r) { r.jxbotGetCarFaultsWithCarId("12", none, "1", "10"); })();
    ASSERT_TRUE(faults.has_value());
    // This operation's path starts with "/", unlike the paths that have values written into them
    // in the test below.
    EXPECT_EQ(faults->path, "/jxapi/obdapi/getCarFaults.do");
    // The token is kept here: with a leading missing argument, the list is left with carId plus
    // the session token.
    EXPECT_EQ(faults->params, (P{{"carId", "12"}, {"token", kToken}}));
    // This is the same stop as above: the missing second argument drops the trailing "1".
    const auto collect = capture<NWCarComment>([](auto& r) { r.collectCarRequestWithCarId("12", none, "1"); })();
    ASSERT_TRUE(collect.has_value());
    EXPECT_EQ(collect->params, (P{{"carId", "12"}, {"token", kToken}}));
}

TEST_F(RequestRules, ClickTypeAndClickSource) {
    // Only type 1 gives clickType "1"; every other type tried (0, 2, 7) gives "2". The source is
    // sent as given, and both a missing and an empty source give clickSource "".
    const struct {
        int type;
        RequestText source;
        P expected;
    } cases[] = {
        {1, "home", {{"userId", "3"}, {"carId", "9"}, {"clickSource", "home"}, {"clickType", "1"}}},
        {0, none, {{"userId", "3"}, {"carId", "9"}, {"clickSource", ""}, {"clickType", "2"}}},
        {2, "", {{"userId", "3"}, {"carId", "9"}, {"clickSource", ""}, {"clickType", "2"}}},
        {7, "list", {{"userId", "3"}, {"carId", "9"}, {"clickSource", "list"}, {"clickType", "2"}}},
    };
    for (const auto& c : cases) {
        // The lambda holds a reference to the current row. That is sound because paramsOf runs the
        // call within the same iteration.
        const auto call = capture<NWCarManage>([&c](auto& r) { r.statisticalClickCarDetail("3", "9", c.source, c.type); });
        EXPECT_EQ(paramsOf(call), c.expected) << c.type;
    }
}

// This covers every action type from "1" to "5" for one phone: whether the token is sent, the
// request flag, the loading overlay, and the computed key.
TEST_F(RequestRules, VoiceCodeKeyAndToken) {
    std::vector<std::string> keys;
    for (const char* actionType : {"1", "2", "3", "4", "5"}) {
        const auto sent = capture<NWUserInfo>([actionType](auto& r) {
            r.getVoiceCodeServiceWithPhone("13800000000", actionType);
        })();
        ASSERT_TRUE(sent.has_value());
        // Of the five action types, only "3" is sent as a logged-in request.
        const bool withToken = std::string(actionType) == "3";
        // With the token the flag stays 0; all other action types carry the no-token flag.
        EXPECT_EQ(sent->flag, withToken ? 0 : BaseNetwork::kNoTokenFlag) << actionType;
        EXPECT_EQ(sent->params->count("token"), withToken ? 1u : 0u) << actionType;
        // The voice-code request never shows the loading overlay, whatever the action type.
        EXPECT_FALSE(sent->showLoading);
        // The key from each action type is kept, so the checks below can show it does not depend
        // on the action type.
        keys.push_back(sent->params->at("key"));
    }
    // The key is the MD5 of the voice-code constant (not the signing constant) followed by the phone.
    EXPECT_EQ(keys[0], platform::crypto::md5Hex(std::string(kVoiceConstant) + "13800000000"));
    // An MD5 digest is 16 bytes, which is 32 hex characters. This check and the next pin the
    // lowercase hex form.
    EXPECT_EQ(keys[0].size(), 32u);
    EXPECT_EQ(keys[0].find_first_not_of("0123456789abcdef"), std::string::npos);
    // All five keys match the first, so actionType takes no part in the hash.
    for (const std::string& key : keys) EXPECT_EQ(key, keys[0]);
    const auto other = capture<NWUserInfo>([](auto& r) { r.getVoiceCodeServiceWithPhone("13900000000", "1"); })();
    // Changing only the phone changes the key, which shows the phone is part of the hashed text.
    EXPECT_NE(other->params->at("key"), keys[0]);
}

// The car model's fields pass through one normalisation. The literal text "(null)" is sent as "",
// empty stays empty, unset fields such as year are sent as "", and categoryId comes from the
// nested category when there is one.
TEST_F(RequestRules, AddCarValuesPassThroughDealString) {
    CarDetailModel car;
    car.id = "15";
    car.plateNum = "(null)";
    car.transmission = "";
    car.carEmissions = "1.6L";
    // The lambdas capture car by value, so each call sees the model as it stood when captured.
    // withCategory therefore sees the category set below.
    const auto withoutCategory = capture<NWCarManage>([car](auto& r) { r.addCarRequestWithCarInfo(car); });
    EXPECT_EQ(paramsOf(withoutCategory), (P{{"id", "15"}, {"plateNum", ""}, {"categoryId", ""}, {"transmission", ""},
                                            {"year", ""}, {"carEmissions", "1.6L"}}));
    // The category is optional. Without it, categoryId above was sent as ""; with it, the nested
    // id is used.
    car.tCarCategory = CarCategoryModel{};
    car.tCarCategory->id = "301";
    const auto withCategory = capture<NWCarManage>([car](auto& r) { r.addCarRequestWithCarInfo(car); });
    EXPECT_EQ(paramsOf(withCategory).at("categoryId"), "301");

    // searchCarInfoWithCarId treats "(null)" and a missing id alike: both keep the id key with "".
    EXPECT_EQ(paramsOf(capture<NWCarManage>([](auto& r) { r.searchCarInfoWithCarId("(null)"); })), (P{{"id", ""}}));
    EXPECT_EQ(paramsOf(capture<NWCarManage>([](auto& r) { r.searchCarInfoWithCarId(none); })), (P{{"id", ""}}));
}

// Values are percent-encoded before they are written into the query. Reserved characters therefore
// stay data, for example "200&holidayMoney=1" becomes "200%26holidayMoney%3D1", and cannot start a
// new key such as a second token.
TEST_F(RequestRules, ValuesWrittenIntoAPathCannotAddParameters) {
    const struct {
        const char* what;
        test::SendCall call;
        std::string path;
    } cases[] = {
        {"prices", capture<NWCarManage>([](auto& r) { r.setRentMoneyRequestWithCarId("12", "200&holidayMoney=1", "260#x"); }),
         "jxapi/carapi/saveMoneys.do?carId=12&money=200%26holidayMoney%3D1&holidayMoney=260%23x&token=tok-9"},
        {"phone", capture<NWUserInfo>([](auto& r) { r.validateCodeService("138+1?token=x"); }),
         "jxapi/userapi/sendMessage.do?phone=138%2B1%3Ftoken%3Dx"},
        {"category", capture<NWSearch>([](auto& r) { r.carCategoryRequestWithCategoryId("中 型"); }),
         "jxapi/dicapi/getCarCategory.do?pid=%E4%B8%AD%20%E5%9E%8B&token=tok-9"},
        {"area", capture<NWHomeService>([](auto& r) { r.startRequestWithAreaCode("1101&x=%41"); }),
         "jxapi/carapi/getAdvertInfo.do?areaCode=1101%26x%3D%2541&token=tok-9"},
        {"position", capture<NWJXBot>([](auto& r) { r.jxbotGpsRequestWithCarId("12", "-116.4", "39.9&carId=13", true); }),
         "jxapi/obdapi/location.do?carId=12&longtitude=-116.4&latitude=39.9%26carId%3D13&token=tok-9"},
        {"no identifier", capture<NWCheckVersion>([](auto& r) { r.startRequestToSaveIFA(none); }), "jxapi/otherapi/saveIFA.do?idfa="},
        {"empty identifier", capture<NWCheckVersion>([](auto& r) { r.startRequestToSaveIFA(""); }), "jxapi/otherapi/saveIFA.do?idfa="},
        {"missing car", capture<NWCarManage>([](auto& r) { r.setRentMoneyRequestWithCarId(none, "200", "260"); }),
         "jxapi/carapi/saveMoneys.do?money=200&holidayMoney=260&token=tok-9"},
        {"month", capture<NWJXBot>([](auto& r) { r.jxbotForMonthRequestWithCarId("12", 2016, 3); }),
         "jxapi/obdapi/statistics.do?carId=12&year=2016&month=3&token=tok-9"},
    };
    // Each row checks the exact path, then checks that escaping the whole path again changes
    // nothing.
    for (const auto& c : cases) {
        const auto sent = c.call();
        // ASSERT stops at the first row that sent nothing, since the lines after it dereference
        // sent.
        ASSERT_TRUE(sent.has_value()) << c.what;
        EXPECT_EQ(sent->path, c.path) << c.what;
        // The base's escaping of the whole path leaves what the operation encoded as it is.
        EXPECT_EQ(BaseNetwork::escapePath(sent->path), sent->path) << c.what;
    }
}

// One boolean argument decides the loading overlay and, for some operations, the error alert. The
// table pins which of the two each operation ties to it.
TEST_F(RequestRules, FlagsThatFollowAnArgument) {
    const struct {
        const char* what;
        test::SendCall call;
        bool overlay;
        bool tip;
    } cases[] = {
        {"login on", capture<NWUserInfo>([](auto& r) { r.loginService("1", "2", "3", "4", true, "6"); }), true, false},
        {"login off", capture<NWUserInfo>([](auto& r) { r.loginService("1", "2", "3", "4", false, "6"); }), false, false},
        {"scene off", capture<NWHomeService>([](auto& r) { r.homeSceneRequesWithCity("北京", "1", "1", "1", false); }), false, true},
        {"device map on", capture<NWJXBot>([](auto& r) { r.jxbotGpsRequestWithCarId("12", "1", "1", true); }), true, true},
        {"order map off", capture<NWJXBot>([](auto& r) { r.jxbotGpsRequestWithCarId("12", "1", "1", false); }), false, false},
    };
    for (const auto& c : cases) {
        const auto sent = c.call();
        ASSERT_TRUE(sent.has_value()) << c.what;
        EXPECT_EQ(sent->showLoading, c.overlay) << c.what;
        EXPECT_EQ(sent->showAlert, c.tip) << c.what;
    }
}

// Only registration type "1" attaches the head picture as an upload file; type "2" sends no files,
// even though the same bitmap is passed.
TEST_F(RequestRules, RegistrationUploadsTheHeadPictureOnlyForItsType) {
    // A small 4x4 bitmap is enough, since only the number of attached files is checked.
    const auto picture = std::make_shared<const platform::Bitmap>(4, 4);
    for (const char* type : {"1", "2"}) {
        const auto sent = capture<NWUserInfo>([&](auto& r) {
            r.registerService("138", "p", "1234", "app", "2", "dev", "", type, "3", picture);
        })();
        ASSERT_TRUE(sent.has_value());
        // Counts are checked rather than contents, so a second attached file would also fail.
        EXPECT_EQ(sent->files.size(), std::string(type) == "1" ? 1u : 0u) << type;
    }
}

// Without a session the config list request still carries a parameter map, now empty, and no
// warning is logged for the absent token.
TEST_F(RequestRules, ConfigListSendsTheSessionTokenOnlyWhenThereIsOne) {
    test::LogCapture log;
    const auto loggedIn = capture<NWCarManage>([](auto& r) { r.getCarConfigListRequest(); })();
    EXPECT_EQ(loggedIn->params, (P{{"token", kToken}}));
    // This clears the token the fixture constructor set, making the next request a logged-out one.
    JXSingleton::shareInstance().global.userModel.token.reset();
    const auto loggedOut = capture<NWCarManage>([](auto& r) { r.getCarConfigListRequest(); })();
    // The comparison with P{} holds only if params is present and empty, not absent.
    EXPECT_EQ(loggedOut->params, P{});
    EXPECT_TRUE(log.messages.empty()) << log.all();
}

// A missing required argument (phone) drops only its own key; the later keys are still sent. One
// log line names the key and the class but none of the values.
TEST_F(RequestRules, AMissingRequiredArgumentIsWarnedAboutWithoutValues) {
    test::LogCapture log;
    const auto sent = capture<NWBankCard>([](auto& r) {
        r.bindCreditCardRequestBindCreditCardWithBankId("3", "招商银行", "6225880137000000", "2020-10", "731", none);
    })();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->params->count("phone"), 0u);
    // cvn2 is still sent. Unlike the lists above, a missing required key does not stop the keys
    // that follow it.
    EXPECT_EQ(sent->params->at("cvn2"), "731");
    // Exactly one message is logged, so the warning appears once per missing key and nothing else
    // is written.
    ASSERT_EQ(log.messages.size(), 1u) << log.all();
    EXPECT_NE(log.messages[0].find("\"phone\""), std::string::npos) << log.all();
    EXPECT_NE(log.messages[0].find("NWBankCard"), std::string::npos) << log.all();
    // The search runs over the whole log, not just the warning: the card number, expiry, cvn2 and
    // session token must appear nowhere.
    for (const char* secret : {"731", "6225880137000000", "2020-10", kToken}) {
        EXPECT_EQ(log.all().find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace mulan
