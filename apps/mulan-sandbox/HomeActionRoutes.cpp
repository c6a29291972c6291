#include "mulan-sandbox/HomeActionRoutes.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr double kRentDays = 2;
constexpr const char* kNoOrder = "订单不存在";
constexpr const char* kStateChanged = "订单状态已变化，请刷新";

// The reminded orders, each under the phone of the one party it reminds, with the state they have reached.
class ReminderBook {
public:
    explicit ReminderBook(json reminders) : reminders_(std::move(reminders)) {}

    // The phone's reminder while its role has something to do: a renter with a car to pick up or in use, an owner
    // whose car waits, is out or has just come back. Else nothing ({}).
    json reminderOf(const std::string& phone) const {
        std::lock_guard lock(mutex_);
        auto it = reminders_.find(phone);
        if (it == reminders_.end() || !it->is_object()) return json::object();
        const std::string role = textOf(*it, "loginType");
        const std::string state = textOf(it->value("order", json::object()), "orderState");
        const bool due = (role == "0" && (state == "3" || state == "4")) ||
                         (role == "1" && (state == "3" || state == "4" || state == "5"));
        return due ? *it : json::object();
    }

    // Moves the order from one state to the next for the caller in that role ("0" renter, "1" owner); `change`
    // may set more fields. The failure answer when the order is not the caller's or not in `from`.
    template <typename Change>
    json advance(const std::string& orderId, const std::string& callerPhone, const std::string& role,
                 const std::string& from, const std::string& to, Change change) {
        std::lock_guard lock(mutex_);
        for (auto& [phone, reminder] : reminders_.items()) {
            if (!reminder.is_object() || !reminder.contains("order")) continue;
            json& order = reminder["order"];
            if (textOf(order, "id") != orderId || orderId.empty()) continue;
            const std::string party =
                role == "0" ? textOf(order, "rentPhone") : textOf(order.value("car", json::object()), "userPhone");
            if (party != callerPhone) break;
            if (textOf(order, "orderState") != from) return envelope::failure("1008", kStateChanged);
            order["orderState"] = to;
            change(order);
            return envelope::success();
        }
        return envelope::failure("1007", kNoOrder);
    }

private:
    static std::string textOf(const json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    mutable std::mutex mutex_;
    json reminders_;
};

json readReminders(const std::filesystem::path& dataDir) {
    auto text = platform::files::read(dataDir / "home.json");
    if (!text) return json::object();
    json home = json::parse(*text, nullptr, false);
    if (!home.is_object()) {
        platform::log::warn("sandbox: home.json is not a JSON object; nobody has an order reminder");
        return json::object();
    }
    json reminders = home.value("orderReminders", json::object());
    return reminders.is_object() ? reminders : json::object();
}

// Seconds since 1970 as a decimal text.
std::string secondsText(double seconds) { return std::to_string(static_cast<long long>(seconds)); }

void registerReminderRoutes(Api& api, Accounts& accounts, const std::filesystem::path& dataDir) {
    auto book = std::make_shared<ReminderBook>(readReminders(dataDir));
    auto phoneOf = [&accounts](const std::string& user) { return accounts.userRecord(user).value("phone", ""); };

    api.handle("jxapi/orderapi/orderRemind.do", forUser([book, phoneOf](const ApiCall&, const std::string& user) {
                   return envelope::success(book->reminderOf(phoneOf(user)));
               }));

    // The renter has the car: it is in use from now, to come back two days later on a whole minute.
    api.handle("jxapi/orderapi/confirmByCar.do",
               forUser([book, phoneOf](const ApiCall& call, const std::string& user) {
                   const double back = std::floor((call.now + kRentDays * 86400) / 60) * 60;
                   return book->advance(call.param("orderId"), phoneOf(user), "0", "3", "4",
                                        [&](json& order) { order["backCarTime"] = secondsText(back); });
               }));

    // The renter brings the car back ("4" → "5"); the owner confirms it is back ("5" → "6").
    api.handle("jxapi/orderapi/confirmBackCar.do",
               forUser([book, phoneOf](const ApiCall& call, const std::string& user) {
                   const std::string role = call.param("loginType");
                   if (role != "0" && role != "1") return envelope::failure(envelope::kBadParameter, "参数错误");
                   const bool renter = role == "0";
                   return book->advance(call.param("orderId"), phoneOf(user), role, renter ? "4" : "5",
                                        renter ? "5" : "6", [](json&) {});
               }));
}

void registerBindingRoutes(Api& api, Accounts& accounts, double lifetime) {
    api.handle("jxapi/userapi/wxLoginBind.do", [&accounts, lifetime](const ApiCall& call) {
        const std::string phone = call.param("phone"), openid = call.param("openid");
        if (!isMobile(phone)) return envelope::failure(envelope::kBadParameter, "请输入正确的手机号");
        if (accounts.demoCode().empty() || call.param("authCode") != accounts.demoCode()) {
            return envelope::failure("1005", "验证码错误或已失效");
        }
        if (openid.empty()) return envelope::failure(envelope::kBadParameter, "缺少参数openid");
        auto userId = accounts.bindOpenid(phone, openid, call.param("nickname"));
        if (!userId) return envelope::failure("1010", "该手机号已绑定其他微信账号");
        return signedIn(accounts, call, *userId, lifetime);
    });
}

}  // namespace

void registerHomeActionRoutes(Api& api, Accounts& accounts, const RouteSettings& settings) {
    registerReminderRoutes(api, accounts, settings.dataDir);
    registerBindingRoutes(api, accounts, settings.tokenLifetime);
}

}  // namespace mulan::sandbox
