// The message list and the WeChat binding of the settings. Message times are made at each call: "daysAgo" days
// before today at "at", or "lastYear" (MM-dd HH:mm) in the year before this one, all in Beijing time.

#include "mulan-sandbox/SettingsRoutes.h"

#include <cstdio>
#include <ctime>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// This is the largest size passed to call.page. When call.page gives nothing, the handler answers
// with a bad-parameter failure.
constexpr std::size_t kLargestMessagePage = 50;
// Beijing is UTC+8. Adding this to a UTC instant and reading the result with gmtime_r gives
// Beijing wall-clock fields.
constexpr double kBeijingOffsetSeconds = 8 * 3600;

std::tm beijingDay(double now, int daysAgo) {
    // The shift and the day offset are applied before breaking the time down. With now = 0
    // (midnight UTC), daysAgo 0 gives 08:00 on the first day in Beijing, and daysAgo 1 gives the
    // day before.
    const auto seconds = static_cast<std::time_t>(now + kBeijingOffsetSeconds - daysAgo * 86400.0);
    std::tm day{};
    gmtime_r(&seconds, &day);
    return day;
}

// "yyyy-MM-dd HH:mm:00" of a demo message at the time of the call.
std::string createTimeOf(const json& message, double now) {
    // 32 bytes holds the 19 characters of "yyyy-MM-dd HH:mm:00" plus its terminator. snprintf cuts
    // off a longer "at" or "lastYear" text instead of writing past the buffer.
    char text[32] = "";
    if (message.contains("lastYear")) {
        const std::tm today = beijingDay(now, 0);
        // Only the year comes from the clock, as this year minus one. Month, day, hour and minute
        // are all taken verbatim from the "lastYear" text.
        std::snprintf(text, sizeof text, "%04d-%s:00", today.tm_year + 1900 - 1,
                      catalogueText(message, "lastYear").c_str());
    } else {
        // A message with neither field takes daysAgo 0, which is today.
        const std::tm day = beijingDay(now, message.value("daysAgo", 0));
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %s:00", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday,
                      catalogueText(message, "at").c_str());
    }
    return text;
}

}  // namespace

void registerSettingsRoutes(Api& api, Accounts& accounts, const RouteSettings& settings) {
    // The catalogue is read once and copied into the handler's lambda, so later edits to
    // messages.json are not seen by running handlers.
    const json messages = catalogueObject(settings.dataDir / "messages.json");

    api.handle(clientPath("NWPersonCenter", "pushMessageListRequestForPushMessageListWithPage:"),
               forUser([messages, &accounts](const ApiCall& call, const std::string& user) {
                   const auto page = call.page({.largestSize = kLargestMessagePage});
                   if (!page) {
                       return envelope::failure(envelope::kBadParameter, "参数错误");
                   }
                   // Messages are keyed by the user's phone. A phone with no entry gives an empty
                   // list, as does any page past the end.
                   const json all = messages.value(catalogueText(accounts.userRecord(user), "phone"), json::array());
                   json list = json::array();
                   // Entries start at page->first(), and at most page->size of them are taken.
                   for (std::size_t i = page->first(); i < all.size() && list.size() < page->size; ++i) {
                       json record = {{"message", catalogueText(all[i], "message")},
                                      {"createTime", createTimeOf(all[i], call.now)}};
                       for (const char* key : {"actionType", "paramId"}) {
                           // Optional keys are copied only when present, always as text.
                           if (all[i].contains(key)) record[key] = catalogueText(all[i], key);
                       }
                       list.push_back(std::move(record));
                   }
                   return envelope::success({{"pushMessageList", std::move(list)}});
               }));

    api.handle(clientPath("NWUserInfo", "bindOrUnbindWechatWithOpenid:"),
               forUser([&accounts](const ApiCall& call, const std::string& user) {
                   const std::string action = call.param("actionType"), openid = call.param("openid");
                   // actionType "1" binds the given openid and "2" clears it. Any other value is a
                   // bad parameter.
                   if (action == "1") {
                       if (openid.empty()) return envelope::failure(envelope::kBadParameter, "参数错误");
                       if (!accounts.setWechatOpenid(user, openid)) {
                           return envelope::failure(code::kWechatBoundElsewhere, "该微信已绑定其他账号");
                       }
                   } else if (action == "2") {
                       // Unbinding stores an empty openid, and its result is not checked.
                       accounts.setWechatOpenid(user, "");
                   } else {
                       return envelope::failure(envelope::kBadParameter, "参数错误");
                   }
                   // The user record is read after the change, so the answer's profile fields
                   // reflect the binding just made.
                   const json record = accounts.userRecord(user);
                   json data = json::object();
                   for (const char* key : {"nickname", "sex", "idiograph", "emergentPhone", "certificationStatus",
                                           "headPic", "isBindWeiXin"}) {
                       data[key] = catalogueText(record, key);
                   }
                   return envelope::success(std::move(data), action == "1" ? "绑定成功" : "解绑成功");
               }));
}

}  // namespace mulan::sandbox
