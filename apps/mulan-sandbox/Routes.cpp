/*
 * Builds the sandbox's whole set of answers. Every demo fixture is installed as a fixed answer for
 * the paths that no handler serves. Its access comes from kPublicDemoAnswers: listed paths are
 * public and every other one needs a signed-in token. The stateful stores (credit, garage,
 * devices, orders, favourites, wallets, payment provider, deposits) are each made once in
 * registerRoutes and handed to every group of routes that reads or changes them. A store must
 * therefore exist before the first registration that takes it. AccountDesk serves sign-in, codes
 * and fuel grades, sharing one counter of wrong passwords that is kept in the sandbox state.
 */
#include "mulan-sandbox/DeviceRoutes.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/Routes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "mulan-sandbox/AKeyRentRoutes.h"
#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BestPayRoutes.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarDetailRoutes.h"
#include "mulan-sandbox/CarSettingRoutes.h"
#include "mulan-sandbox/CreditRoutes.h"
#include "mulan-sandbox/DiscoverRoutes.h"
#include "mulan-sandbox/FavouriteCars.h"
#include "mulan-sandbox/HomeActionRoutes.h"
#include "mulan-sandbox/HomeRoutes.h"
#include "mulan-sandbox/MapRoutes.h"
#include "mulan-sandbox/NeedRoutes.h"
#include "mulan-sandbox/OrderRoutes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/OwnerGarage.h"
#include "mulan-sandbox/OwnerOrderRoutes.h"
#include "mulan-sandbox/OwnerPictureRoutes.h"
#include "mulan-sandbox/OwnerRoutes.h"
#include "mulan-sandbox/PayRoutes.h"
#include "mulan-sandbox/PaymentProvider.h"
#include "mulan-sandbox/PriceRoutes.h"
#include "mulan-sandbox/RenewalRoutes.h"
#include "mulan-sandbox/RentPlanRoutes.h"
#include "mulan-sandbox/SceneRoutes.h"
#include "mulan-sandbox/SearchRoutes.h"
#include "mulan-sandbox/SettingsRoutes.h"
#include "mulan-sandbox/WalletBook.h"
#include "mulan-sandbox/WalletRoutes.h"
#include "mulan-sandbox/WithdrawRoutes.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// The demo answers open to anyone (start-up, discovery, search and registration answers that no handler serves);
// every other demo answer acts for a user and needs the token of a signed-in one. A route says itself who may
// call it.
constexpr std::array<std::string_view, 13> kPublicDemoAnswers{
    // start-up
    clientPath("NWGetCarTags", "getCarTags"),
    clientPath("NWNewguide", "startRequestGetlistBootPageWithCity:"),
    clientPath("NWCheckVersion", "startRequestToSaveIFA:"),
    clientPath("NWHomeService", "startRequestGetCityInfo"),
    // home and discovery
    clientPath("NWCarManage", "getHolidays"),
    clientPath("NWGetCoreSpotlightDatas", "getCoreSpotlightDatas"),
    // search and car detail
    clientPath("NWSearch", "getListCarByMapService:"),
    clientPath("NWHomeService", "startRequestWithLongitude:"),
    clientPath("NWSearch", "getBrandByCondition:"),
    clientPath("NWSearch", "getConditionByBrand:"),
    clientPath("NWRenterHonest", "startRequestRenterHonestWithCarId:"),
    // registration
    clientPath("NWUserInfo", "registerService:"),
    clientPath("NWUserInfo", "getActiveImageAndContentForRegisterPage"),
};

// A linear search of the thirteen entries by exact text, so a path must equal its clientPath
// string; any fixture path not in the list needs sign-in.
Api::Access demoAnswerAccess(std::string_view path) {
    return std::ranges::find(kPublicDemoAnswers, path) != kPublicDemoAnswers.end() ? Api::Access::Public
                                                                                    : Api::Access::SignedIn;
}

constexpr const char* kTooManyWrongPasswords = "密码错误次数过多，请15分钟后再试或使用验证码登录";

// The one answer of code sign-in, sendCode and voiceCode whenever isMobile rejects the phone.
json wrongPhone() { return envelope::failure(envelope::kBadParameter, "请输入正确的手机号"); }

// Sign-in, codes and fuel grades: each a named handler of one operation.
struct AccountDesk {
    // Held by reference, so the Accounts object must outlive every handler made from the desk.
    Accounts& accounts;
    // Shared with the sandbox state under "passwordAttempts" (see registerAccountRoutes), so the
    // counts are kept in the state.
    std::shared_ptr<PasswordAttempts> attempts;
    // Seconds given to every token this desk issues.
    double lifetime = 0;
    // The prefix hashed with the phone into the voice-code request's expected "key".
    std::string voiceConstant;

    json passwordSignIn(const ApiCall& call) const {
        const std::string phone = call.param("phone"), password = call.param("password");
        if (phone.empty() || password.empty()) {
            return envelope::failure(envelope::kBadParameter, "请输入手机号和密码");
        }
        // The lock is checked before the password, so a locked phone is refused even with the
        // right password, and that try does not count as another failure.
        if (!attempts->allows(phone, call.now)) return envelope::failure(code::kPasswordLocked, kTooManyWrongPasswords);
        auto userId = accounts.checkPassword(phone, password);
        if (!userId) {
            // Only a wrong password counts; an empty phone or password returns earlier and is
            // never counted.
            attempts->failed(phone, call.now);
            return envelope::failure(code::kWrongPassword, "手机号或密码错误");
        }
        attempts->succeeded(phone);
        return signedIn(accounts, call, *userId, lifetime);
    }

    json codeSignIn(const ApiCall& call) const {
        const std::string phone = call.param("phone");
        if (!isMobile(phone)) return wrongPhone();
        // With no demo code configured, every code is refused, so code sign-in cannot succeed.
        if (accounts.demoCode().empty() || call.param("authCode") != accounts.demoCode()) {
            return envelope::failure(code::kWrongCode, "验证码错误或已失效");
        }
        // Checked only after the code matched, so a wrong code is reported first even when the
        // invite code is also unknown.
        if (!accounts.isInviteCode(call.param("inviteCode"))) {
            return envelope::failure(code::kNoSuchInviteCode, "邀请码不存在");
        }
        return signedIn(accounts, call, accounts.userForCodeSignIn(phone), lifetime);
    }

    // No phone check here: the openid alone picks the user, and an unbound one gets
    // kWechatNotBound.
    json socialSignInCheck(const ApiCall& call) const {
        auto userId = accounts.userForOpenid(call.param("openid"));
        if (!userId) return envelope::failure(code::kWechatNotBound, "该微信账号尚未绑定手机号，请先绑定");
        return signedIn(accounts, call, *userId, lifetime);
    }

    // Sends nothing and answers success for any mobile number; the same method serves both the
    // sign-in code and the WeChat-binding code routes.
    json sendCode(const ApiCall& call) const {
        if (!isMobile(call.param("phone"))) return wrongPhone();
        return envelope::success(json::object(), "验证码已发送，请注意查收");
    }

    // Open to anyone; the emergency-contact kind ("actionType" "3") checks the token itself.
    json voiceCode(const ApiCall& call) const {
        const std::string phone = call.param("phone"), actionType = call.param("actionType");
        if (!isMobile(phone)) return wrongPhone();
        // The expected key is the MD5 hex of the constant followed by the phone; with a constant
        // "k" and phone "13800000000" it is the hash of "k13800000000".
        if (call.param("key") != platform::crypto::md5Hex(voiceConstant + phone)) {
            return envelope::failure(envelope::kBadSign, "语音验证码请求校验失败");
        }
        // Exactly one character from '1' to '5': "12", "0" and "" are all refused.
        if (actionType.size() != 1 || actionType[0] < '1' || actionType[0] > '5') {
            return envelope::failure(envelope::kBadParameter, "参数错误");
        }
        // The emergency contact's code is asked for by a signed-in user for another number.
        if (actionType == "3" && !call.userId) return envelope::notSignedIn(!call.param("token").empty());
        return envelope::success(json::object(), "我们将拨打您的手机告知验证码，请注意接听");
    }

    json carsWithoutFuelGrade(const ApiCall&, const std::string& user) const {
        return envelope::success({{"list", accounts.carsWithoutFuelGrade(user)}});
    }

    json saveFuelGrades(const ApiCall& call, const std::string& user) const {
        // Parsed with exceptions off: malformed JSON comes back discarded and gets the same
        // failure as a list that saveFuelGrades refuses.
        auto choices = json::parse(call.param("gasolineNums"), nullptr, false);
        if (choices.is_discarded() || !accounts.saveFuelGrades(user, choices)) {
            return envelope::failure(envelope::kBadParameter, "燃油标号信息有误");
        }
        return envelope::success(json::object(), "保存成功");
    }
};

void registerAccountRoutes(Api& api, Accounts& accounts, SandboxState& state, const RouteSettings& settings) {
    // Made fresh at each registration and then tied to the state key, so its counts are kept in
    // the state.
    auto attempts = std::make_shared<PasswordAttempts>();
    attempts->keepIn(state, "passwordAttempts");
    // One const desk shared by every handler below; the handlers only read its fields.
    const auto desk = std::make_shared<const AccountDesk>(
        AccountDesk{accounts, std::move(attempts), settings.tokenLifetime, settings.voiceCodeConstant});
    using enum Api::Access;
    // The last two routes give no access and go through forUser, which hands the method the
    // caller's user id.
    api.handle({
        {clientPath("NWUserInfo", "loginService:"), handlerOf(desk, &AccountDesk::passwordSignIn), Public},
        {clientPath("NWUserInfo", "securityCodeLoginOrRegisterWithPhone:"), handlerOf(desk, &AccountDesk::codeSignIn),
         Public},
        {clientPath("NWUserInfo", "loginForWechatWithOpenid:"), handlerOf(desk, &AccountDesk::socialSignInCheck),
         Public},
        {clientPath("NWUserInfo", "validateCodeService:"), handlerOf(desk, &AccountDesk::sendCode), Public},
        {clientPath("NWUserInfo", "getSecurityCodeForBindWechat:"), handlerOf(desk, &AccountDesk::sendCode), Public},
        {clientPath("NWUserInfo", "getVoiceCodeServiceWithPhone:"), handlerOf(desk, &AccountDesk::voiceCode), Public},
        {clientPath("NWUserInfo", "listCarWithoutGasolineNum"), forUser(desk, &AccountDesk::carsWithoutFuelGrade)},
        {clientPath("NWUserInfo", "saveGasolineNumRequestWithList:"), forUser(desk, &AccountDesk::saveFuelGrades)},
    });
}

// An empty object when the path has no fixture, the fixture has no "data", or its "data" is not an
// object.
json dataOf(const Fixtures& fixtures, std::string_view path) {
    auto it = fixtures.find(path);
    if (it == fixtures.end()) return json::object();
    auto data = it->second.find("data");
    return data != it->second.end() && data->is_object() ? *data : json::object();
}

void registerStartupRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts,
                           const std::shared_ptr<CreditStore>& credit, const RouteSettings& settings) {
    // The version check reports the client's own version (no update) unless an update is forced.
    const json ios = dataOf(fixtures, clientPath("NWCheckVersion", "checkVersionRequest")).value("ios", json::object());
    // The fixture's "ios" object is read once at registration; each call works on its own copy.
    api.handle(clientPath("NWCheckVersion", "checkVersionRequest"), [ios, forced = settings.forceUpdate,
                                                  offered = settings.offerUpdate](const ApiCall& call) {
        json answer = ios.is_object() ? ios : json::object();
        std::string version = call.param("iosVersion");
        // A client that sends no version gets the fixture's version back, or "" when that has none
        // too.
        if (version.empty()) version = answer.value("iosVersion", "");
        // Neither flag set echoes the client's own version, so nothing is newer; with either flag,
        // "3.1.9" is reported as "3.1.10".
        answer["iosVersion"] = forced || offered ? newerVersion(version) : version;
        // Only a forced update is compulsory; an offered one shows the newer version and its
        // explanation but leaves "iosIsUpdate" false.
        answer["iosIsUpdate"] = forced ? "true" : "false";
        if (offered && !forced) answer["iosVersionExplain"] = "1. 新增驾驶评分::2. 修复了一些已知问题";
        return envelope::success({{"ios", std::move(answer)}});
    }, Api::Access::Public);

    // The side menu's user detail: the demo prompts and credit records with the caller's own user record and
    // credit authorisation.
    const json detail = dataOf(fixtures, clientPath("NWUserInfo", "userDetailRequest"));
    api.handle(clientPath("NWUserInfo", "userDetailRequest"),
               forUser([detail, &accounts, credit](const ApiCall& call, const std::string& user) {
                   // Copied per call, so one user's record never stays in the shared fixture.
                   json data = detail;
                   data["user"] = accounts.userRecord(user);
                   // Echoes the token the caller sent rather than issuing a new one.
                   data["user"]["token"] = call.param("token");
                   // Only when an authorisation is found is the fixture's "zhimaInfo" replaced;
                   // otherwise the demo one stays.
                   if (auto authorised = creditAuthorisationOf(*credit, user, data["user"])) {
                       data["zhimaInfo"] = *authorised;
                   }
                   return envelope::success(std::move(data));
               }));
}

}  // namespace

json signedIn(Accounts& accounts, const ApiCall& call, const std::string& userId, double lifetime) {
    json user = accounts.userRecord(userId);
    // Every sign-in issues a fresh token whose lifetime runs from the call's time.
    user["token"] = accounts.issueToken(userId, call.now, lifetime);
    return envelope::success({{"user", std::move(user)}}, "登录成功");
}

std::string newerVersion(const std::string& version) {
    const auto dot = version.rfind('.');
    const std::string head = dot == std::string::npos ? std::string() : version.substr(0, dot + 1);
    std::string last = dot == std::string::npos ? version : version.substr(dot + 1);
    // A last part that is empty or not all digits gets ".1" appended: "1.0-beta" gives
    // "1.0-beta.1", and "" gives "1".
    if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos) {
        return version.empty() ? "1" : version + ".1";
    }
    // Decimal increment of the last number, however long.
    for (auto i = last.size(); i-- > 0;) {
        if (last[i] != '9') {
            ++last[i];
            return head + last;
        }
        last[i] = '0';
    }
    // Reached only when every digit was 9 and carried: "2.99" gives "2." + "1" + "00" = "2.100".
    return head + "1" + last;
}

void registerRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, CarCatalogue& cars,
                    SandboxState& state, const RouteSettings& settings) {
    // where no handler serves the path
    for (const auto& [path, answer] : fixtures) api.answerWith(path, answer, demoAnswerAccess(path));
    // Opened before the start-up routes because the side menu's user detail reads credit; the
    // credit routes at the end get the same store.
    auto credit = openCreditStore(state);
    registerStartupRoutes(api, fixtures, accounts, credit, settings);
    registerAccountRoutes(api, accounts, state, settings);
    // One garage for the person, owner, owner-picture and device routes, so an uploaded picture is
    // seen by all of them.
    auto garage = std::make_shared<Garage>(cars, state, loadCarPhotos(settings.dataDir));
    registerPersonRoutes(api, accounts, garage, settings);
    registerSearchRoutes(api, cars);
    registerHomeRoutes(api, accounts, cars, settings.dataDir);
    auto devices = openDeviceService(state, settings.dataDir);
    // One order store for every route group that books, pays, lists or changes orders, so they all
    // see the same orders.
    auto orders = std::make_shared<OrderStore>(state);
    registerOwnerRoutes(api, accounts, cars, garage, devices, orders);
    registerOwnerPictureRoutes(api, accounts, garage);
    auto favourites = std::make_shared<FavouriteCars>(state);
    registerCarDetailRoutes(api, accounts, cars, favourites, orders, state);
    registerBookingRoutes(api, accounts, cars, orders);
    registerOrderRoutes(api, accounts, cars, orders, settings.dataDir);
    // Takes the API's time once, at creation.
    auto wallets = std::make_shared<WalletBook>(accounts, state, settings.dataDir, api.now());
    auto provider = registerPaymentProvider(api, state, settings.dataDir);
    // Needs both the orders and the payment provider, so it must come after both.
    auto deposits = openDepositDesk(orders, provider, state);
    // The account payment returned here is what the best-pay routes charge through, so those
    // routes must be registered after this line.
    const auto accountPayment = registerPayRoutes(api, cars, orders, wallets, provider, deposits, state);
    registerBestPayRoutes(api, accounts, accountPayment, settings);
    registerWalletRoutes(api, orders, wallets);
    registerWithdrawRoutes(api, accounts, wallets, settings);
    registerMapRoutes(api, accounts, cars);
    registerPriceRoutes(api, accounts, cars, settings.dataDir);
    registerDiscoverRoutes(api, fixtures, accounts, cars, settings, favourites);
    registerSceneRoutes(api, cars, settings);
    registerHomeActionRoutes(api, accounts, cars, settings, orders);
    registerOwnerOrderRoutes(api, accounts, cars, orders, settings.dataDir);
    registerAKeyRentRoutes(api, accounts, cars, orders, state);
    registerSettingsRoutes(api, accounts, settings);
    registerDeviceRoutes(api, accounts, cars, devices, garage, orders, settings.dataDir);
    registerCarSettingRoutes(api, accounts, cars, orders, settings.dataDir);
    registerRenewalRoutes(api, accounts, cars, orders);
    registerNeedRoutes(api, accounts, cars, orders, state, settings.dataDir);
    registerRentPlanRoutes(api, accounts, cars, orders, state, settings.dataDir);
    registerCreditRoutes(api, accounts, credit);
}

}  // namespace mulan::sandbox
