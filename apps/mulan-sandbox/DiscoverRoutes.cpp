// Favourites, discovery, campaign car lists, invitations and passwords. The demo data comes from discover.json
// (favourites and invite records keyed by phone) and the cars' catalogue; the favourites never change here.

#include "mulan-sandbox/DiscoverRoutes.h"

#include <algorithm>
#include <map>
#include <set>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/FavouriteCars.h"
#include "platform/base/Utf16.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Without a page size of its own, the discover lists page by what `call.page` gives; this constant
// is not read by any handler here.
constexpr std::size_t kDiscoverPageSize = 10;
// Passed as `largestSize` to `call.page` by the favourite and activity lists; when `call.page`
// gives no page, those handlers answer kBadParameter with "参数错误" instead of an empty list.
constexpr std::size_t kLargestDiscoverPage = 100;
// Shared by the verification-code and password-reset routes, both answering it with
// code::kNotRegistered once the phone's format has passed.
constexpr const char* kNotRegistered = "您输入的手机号码尚未注册";
// Base of both the invitation link (with the user's share code as `inviteCode`) and the invitation
// explanation page.
constexpr const char* kSiteAddress = "https://m.mulanzuche.example";

// The length is what `utf16::length` gives, not the byte count of the UTF-8 string, and both
// bounds are inclusive: six characters pass, seventeen fail.
bool isPasswordLength(const std::string& password) {
    const std::size_t length = utf16::length(password);
    return length >= 6 && length <= 16;
}

// A page of cars with each one's distance from the position sent (empty without one), as the other lists give it.
json pageOfCars(const std::vector<const CarCatalogue::Entry*>& cars, const Page& page, const std::string& latitude,
                const std::string& longitude) {
    json list = json::array();
    // Starts at `page.first()` and stops after `page.size` records or at the end of `cars`. With
    // first 10, size 10 and 25 cars, indices 10 to 19 are returned; a page past the end gives an
    // empty array.
    for (std::size_t i = page.first(); i < cars.size() && list.size() < page.size; ++i) {
        json record = CarCatalogue::listRecord(*cars[i]);
        record["distance"] = distanceFrom(*cars[i], latitude, longitude);
        list.push_back(std::move(record));
    }
    return list;
}

// Keeps the catalogue's order. The pointers point into `catalogue.cars()`, so they hold only while
// the catalogue keeps those entries.
std::vector<const CarCatalogue::Entry*> listedCarsOf(const CarCatalogue& catalogue, const std::string& city) {
    std::vector<const CarCatalogue::Entry*> found;
    for (const auto& car : catalogue.cars()) {
        if (car.isListed() && car.city == city) found.push_back(&car);
    }
    return found;
}

// The phone is the key for the signed-in side here: it must match the phone sent to change a
// password, and it selects the user's invite records.
std::string phoneOf(const Accounts& accounts, const std::string& userId) {
    return catalogueText(accounts.userRecord(userId), "phone");
}

void registerPasswordRoutes(Api& api, Accounts& accounts) {
    // Sends no code. It only checks the phone's format, then that it is registered, and answers
    // success. The reset route below checks the sandbox's single demo code.
    api.handle(clientPath("NWUserInfo", "validateCodeForgetPasswordService:"), [&accounts](const ApiCall& call) {
        const std::string phone = call.param("phone");
        if (!isMobile(phone)) return envelope::failure(envelope::kBadParameter, "请输入正确的手机号");
        if (!accounts.isKnownPhone(phone)) return envelope::failure(code::kNotRegistered, kNotRegistered);
        return envelope::success(json::object(), "验证码已发送，请注意查收");
    }, Api::Access::Public);

    api.handle(clientPath("NWUserInfo", "resetPasswordService:"), [&accounts](const ApiCall& call) {
        const std::string phone = call.param("phone"), password = call.param("password");
        if (!isMobile(phone)) return envelope::failure(envelope::kBadParameter, "请输入正确的手机号");
        if (!accounts.isKnownPhone(phone)) return envelope::failure(code::kNotRegistered, kNotRegistered);
        // With no demo code set, every reset fails with code::kWrongCode. Otherwise `authCode`
        // must equal the demo code exactly, whichever phone is named.
        if (accounts.demoCode().empty() || call.param("authCode") != accounts.demoCode()) {
            return envelope::failure(code::kWrongCode, "验证码错误或已失效");
        }
        // The new password's length is checked only after the code, so a wrong code is reported
        // before a short password.
        if (!isPasswordLength(password)) return envelope::failure(envelope::kBadParameter, "请输入6-16位密码");
        if (!accounts.setPassword(phone, password)) return envelope::failure(code::kServerFailure, "重置密码失败");
        return envelope::success(json::object(), "重置密码成功");
    }, Api::Access::Public);

    api.handle(clientPath("NWUserInfo", "updatePasswordRequest:"), [&accounts](const ApiCall& call) {
        // `notSignedIn` is told whether a token was sent at all, so a missing token and a rejected
        // one can be answered apart.
        if (!call.userId) return envelope::notSignedIn(!call.param("token").empty());
        const std::string phone = call.param("phone"), password = call.param("password");
        // The phone sent must be the signed-in user's own, so one account cannot change another's
        // password.
        if (phone != phoneOf(accounts, *call.userId)) {
            return envelope::failure(envelope::kBadParameter, "手机号与登录账号不一致");
        }
        // The old password must check out to this same user; a wrong password, or one that
        // resolves to another account, fails.
        if (accounts.checkPassword(phone, call.param("oldPassword")) != call.userId) {
            return envelope::failure(code::kWrongPassword, "原密码错误");
        }
        if (!isPasswordLength(password)) return envelope::failure(envelope::kBadParameter, "请输入6-16位新密码");
        if (!accounts.setPassword(phone, password)) return envelope::failure(code::kServerFailure, "修改密码失败");
        return envelope::success(json::object(), "修改密码成功");
    });
}

// The favourite cars, the discover scenes and the campaign car lists: each a named handler of one operation.
struct DiscoverLists {
    // Held by reference: the catalogue must outlive the registered handlers, which keep
    // `DiscoverLists` alive through their shared pointer.
    const CarCatalogue& catalogue;
    std::shared_ptr<FavouriteCars> favourites;
    // The favourites' records as the fixed answer has them (distances included); other cars from the catalogue.
    std::map<std::string, json> favouriteRecords;
    // The discover scenes and topics of the cities that have them: the fixed answer with the further scenes.
    json features = json::object();
    // A city not in this set gets empty `tIndexScenes` and `featureList` arrays instead of
    // `features`.
    std::set<std::string> featureCities;
    // The car lists of activity subjects, checked by their code.
    json activities = json::object();

    json favouriteCars(const ApiCall& call) const {
        if (!call.userId) return envelope::notSignedIn(!call.param("token").empty());
        // The `userId` parameter must name the signed-in user; it is only compared, and
        // `favourites` is always read for the signed-in user.
        if (call.param("userId") != *call.userId) return envelope::failure(envelope::kBadParameter, "用户信息不一致");
        auto page = call.page({.largestSize = kLargestDiscoverPage});
        if (!page) return envelope::failure(envelope::kBadParameter, "参数错误");
        json list = json::array();
        const auto ids = favourites->of(*call.userId);
        // The distance is measured from the position sent, whatever the stored record says.
        const std::string latitude = call.param("userLatitude"), longitude = call.param("userLongitude");
        // Ids found neither among the fixed records nor in the catalogue are skipped without
        // filling a slot. With first 0 and size 10, an unknown third id makes the page take ids 0
        // to 10.
        for (std::size_t i = page->first(); i < ids.size() && list.size() < page->size; ++i) {
            const auto* car = catalogue.find(ids[i]);
            json listed;
            if (auto record = favouriteRecords.find(ids[i]); record != favouriteRecords.end()) {
                listed = record->second;
            } else if (car) {
                listed = CarCatalogue::listRecord(*car);
            } else {
                continue;
            }
            // A car known only from the fixed records gets an empty distance, since there is no
            // catalogue entry to measure from.
            listed["distance"] = car ? distanceFrom(*car, latitude, longitude) : std::string();
            list.push_back(std::move(listed));
        }
        return envelope::success({{"carList", std::move(list)}});
    }

    json featureList(const ApiCall& call) const {
        // A listed city gets the whole `features` object, including the extra scenes added at
        // start.
        if (featureCities.count(call.param("city"))) return envelope::success(features);
        return envelope::success({{"tIndexScenes", json::array()}, {"featureList", json::array()}});
    }

    json activityCars(const ApiCall& call) const {
        // The check is the MD5 hex of page, pageSize, longitude, latitude and subjectId joined
        // with no separator, in that order. For page "1", pageSize "10", longitude "a", latitude
        // "b" and subjectId "s", it is md5Hex("110abs").
        const std::string expected = platform::crypto::md5Hex(call.param("page") + call.param("pageSize") +
                                                              call.param("longitude") + call.param("latitude") +
                                                              call.param("subjectId"));
        if (call.param("valicode") != expected) return envelope::failure(envelope::kBadParameter, "校验码错误");
        auto page = call.page({.largestSize = kLargestDiscoverPage});
        if (!page) return envelope::failure(envelope::kBadParameter, "参数错误");
        // An unknown or malformed subject is not a failure: it answers success with no cars and an
        // empty subject name.
        auto subject = activities.find(call.param("subjectId"));
        if (subject == activities.end() || !subject->is_object()) {
            return envelope::success({{"listcar", json::array()}, {"subjectName", ""}});
        }
        // A subject only chooses a city; its cars are all the listed catalogue cars of that city,
        // paged.
        const auto cars = listedCarsOf(catalogue, catalogueText(*subject, "city"));
        return envelope::success({{"listcar", pageOfCars(cars, *page, call.param("latitude"), call.param("longitude"))},
                                  {"subjectName", catalogueText(*subject, "subjectName")}});
    }
};

// Favourites by phone, in the order of the demo data, then the favourites the user's messages tell of
// ("messageFavourites": a price notice "您收藏的…" is about one); the car detail's favourite switch changes them.
void startFavourites(Accounts& accounts, const json& data, FavouriteCars& favourites) {
    // Merges both keys per phone and drops repeated ids, keeping the first. The demo favourites
    // come first, then the message favourites not already among them.
    std::map<std::string, std::vector<std::string>> byPhone;
    for (const char* key : {"favourites", "messageFavourites"}) {
        auto it = data.find(key);
        if (it == data.end() || !it->is_object()) continue;
        for (const auto& [phone, ids] : it->items()) {
            if (!ids.is_array()) continue;
            auto& cars = byPhone[phone];
            for (const auto& id : ids) {
                if (id.is_string() && std::ranges::find(cars, id.get<std::string>()) == cars.end()) {
                    cars.push_back(id.get<std::string>());
                }
            }
        }
    }
    for (auto& [phone, cars] : byPhone) {
        // Phones without an account are skipped; each known user's list is handed over once
        // through `start`.
        if (auto userId = accounts.userIdForPhone(phone)) favourites.start(*userId, std::move(cars));
    }
}

std::shared_ptr<const DiscoverLists> discoverListsOf(const Fixtures& fixtures, const CarCatalogue& catalogue,
                                                     const json& data, std::shared_ptr<FavouriteCars> favourites) {
    // Shares the same `FavouriteCars` that `startFavourites` filled, so the favourite list shows
    // what the favourite switch changes later.
    auto lists = std::make_shared<DiscoverLists>(DiscoverLists{catalogue, std::move(favourites)});
    if (auto it = fixtures.find(clientPath("NWCarComment", "collectCarListRequestWithUserId:")); it != fixtures.end()) {
        // The fixed answer's `data.carList` records are kept by id; a repeated id keeps the later
        // record.
        for (const auto& car : it->second["data"].value("carList", json::array())) {
            if (car.is_object()) lists->favouriteRecords[catalogueText(car, "id")] = car;
        }
    }
    if (auto it = fixtures.find(clientPath("NWHomeService", "getFeatureListRequest:")); it != fixtures.end()) {
        lists->features = it->second.value("data", json::object());
    }
    // The extra scenes are appended after the fixed ones. If no fixed answer exists,
    // `tIndexScenes` is created as an array by the first `push_back`.
    if (auto extra = data.find("extraDiscoverScenes"); extra != data.end() && extra->is_array()) {
        for (const auto& scene : *extra) lists->features["tIndexScenes"].push_back(scene);
    }
    for (const auto& city : data.value("featureCities", json::array())) {
        if (city.is_string()) lists->featureCities.insert(city.get<std::string>());
    }
    lists->activities = data.value("activities", json::object());
    return lists;
}

void registerListRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, const CarCatalogue& catalogue,
                        const json& data, const std::shared_ptr<FavouriteCars>& favourites) {
    // Seeding must come before the handlers are registered, so the first favourite list already
    // has the demo favourites.
    startFavourites(accounts, data, *favourites);
    const auto lists = discoverListsOf(fixtures, catalogue, data, favourites);
    using enum Api::Access;
    // The favourite list is registered without `Public`, unlike the feature and activity lists.
    api.handle({
        {clientPath("NWCarComment", "collectCarListRequestWithUserId:"),
         handlerOf(lists, &DiscoverLists::favouriteCars)},
        {clientPath("NWHomeService", "getFeatureListRequest:"), handlerOf(lists, &DiscoverLists::featureList), Public},
        {clientPath("NWHomeService", "activityServiceWithLongitude:"), handlerOf(lists, &DiscoverLists::activityCars),
         Public},
    });
}

void registerInviteRoutes(Api& api, Accounts& accounts, const json& data) {
    // Copied into the handlers by value, so `data` need not outlive registration.
    const json invite = data.value("invite", json::object());
    api.handle(clientPath("NWPersonCenter", "getUserInviteCodeWithToken"), [&accounts, invite](const ApiCall& call) {
        if (!call.userId) return envelope::notSignedIn(!call.param("token").empty());
        const std::string code = catalogueText(accounts.userRecord(*call.userId), "shareCode");
        return envelope::success({{"inviteCode", code},
                                  {"url", std::string(kSiteAddress) + "/app/d.html?inviteCode=" + code},
                                  {"title", catalogueText(invite, "title")},
                                  {"desc", catalogueText(invite, "desc")},
                                  {"messageContent", catalogueText(invite, "messageContent")},
                                  {"icon", catalogueText(invite, "icon")},
                                  {"explainUrl", std::string(kSiteAddress) + "/agreement/new/inviteExplain.html"}});
    });
    // Keyed by phone; the signed-in user's phone selects their list.
    const json records = invite.value("records", json::object());
    api.handle(clientPath("NWPersonCenter", "getUserInviteInfoWithToken"), [&accounts, records](const ApiCall& call) {
        if (!call.userId) return envelope::notSignedIn(!call.param("token").empty());
        json list = records.value(phoneOf(accounts, *call.userId), json::array());
        // A missing phone gives an empty list, and so does an entry that is not an array.
        return envelope::success({{"userInviteInfoList", list.is_array() ? list : json::array()}});
    });
}

}  // namespace

void registerDiscoverRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, const CarCatalogue& cars,
                            const RouteSettings& settings, const std::shared_ptr<FavouriteCars>& favourites) {
    // discover.json is read once, here; the handlers keep copies of what they need, so later edits
    // to the file are not seen.
    const json data = catalogueObject(settings.dataDir / "discover.json");
    registerPasswordRoutes(api, accounts);
    registerListRoutes(api, fixtures, accounts, cars, data, favourites);
    registerInviteRoutes(api, accounts, data);
}

}  // namespace mulan::sandbox
