#include "mulan-sandbox/HomeActionRoutes.h"

#include <cmath>
#include <memory>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/OwnerOrderRoutes.h"
#include "rules/OrderState.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// The reminded orders, each under the phone of the one party it reminds. The orders themselves live in the order
// store, where every order handler moves them; a reminder shows the state they have reached there.
class ReminderBook {
public:
    ReminderBook(json reminders, std::shared_ptr<OrderStore> store)
        : reminders_(std::move(reminders)), store_(std::move(store)) {}

    // Puts the reminded orders into the order store: the car, the renter and the state of the reminder.
    void seedOrders(const Accounts& accounts) const {
        for (const auto& [phone, reminder] : reminders_.items()) {
            if (!reminder.is_object() || !reminder.contains("order") || !reminder["order"].is_object()) continue;
            const json& order = reminder["order"];
            const auto state = orderstate::stateCode(textOf(order, "orderState"));
            StoredOrder stored;
            stored.id = textOf(order, "id");
            stored.carId = textOf(order.value("car", json::object()), "id");
            stored.renterId = accounts.userIdForPhone(textOf(order, "rentPhone")).value_or("");
            if (stored.id.empty() || !state) continue;
            stored.state = *state;
            store_->seed(std::move(stored));
        }
    }

    // The phone's reminder while its role has something to do: a renter with a car to pick up or in use, an owner
    // whose car waits, is out or has just come back. Else nothing ({}).
    json reminderOf(const std::string& phone, double now) const {
        auto it = reminders_.find(phone);
        if (it == reminders_.end() || !it->is_object() || !it->contains("order")) return json::object();
        json reminder = *it;
        json& order = reminder["order"];
        const auto stored = store_->find(textOf(order, "id"), now);
        if (!stored) return json::object();
        const std::string role = textOf(reminder, "loginType");
        const int state = stored->state;
        order["orderState"] = std::to_string(state);
        if (stored->end > 0 && textOf(order, "backCarTime").empty()) order["backCarTime"] = secondsText(stored->end);
        const bool due = (role == "0" && (state == orderstate::kAwaitingPickUp || state == orderstate::kInUse)) ||
                         (role == "1" && state >= orderstate::kAwaitingPickUp && state <= orderstate::kReturned);
        return due ? reminder : json::object();
    }

private:
    static std::string textOf(const json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // Seconds since 1970 as a decimal text.
    static std::string secondsText(double seconds) { return std::to_string(static_cast<long long>(seconds)); }

    const json reminders_;
    std::shared_ptr<OrderStore> store_;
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

void registerReminderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::filesystem::path& dataDir, const std::shared_ptr<OrderStore>& store) {
    auto book = std::make_shared<ReminderBook>(readReminders(dataDir), store);
    book->seedOrders(accounts);
    auto phoneOf = [&accounts](const std::string& user) { return accounts.userRecord(user).value("phone", ""); };

    // A comment due within three days of a return comes before the demo reminders.
    api.handle(clientPath("NWHomeService", "getHomeOrderRemindInfo"),
               forUser([book, phoneOf, store, &accounts, &catalogue](const ApiCall& call, const std::string& user) {
                   if (auto due = dueComment(*store, user, accounts, catalogue, call.now)) return envelope::success(*due);
                   return envelope::success(book->reminderOf(phoneOf(user), call.now));
               }));
}

void registerBindingRoutes(Api& api, Accounts& accounts, double lifetime) {
    api.handle(clientPath("NWUserInfo", "bindPhoneNumberForWechatWithPhone:"),
               [&accounts, lifetime](const ApiCall& call) {
        const std::string phone = call.param("phone"), openid = call.param("openid");
        if (!isMobile(phone)) return envelope::failure(envelope::kBadParameter, "请输入正确的手机号");
        if (accounts.demoCode().empty() || call.param("authCode") != accounts.demoCode()) {
            return envelope::failure(code::kWrongCode, "验证码错误或已失效");
        }
        if (openid.empty()) return envelope::failure(envelope::kBadParameter, "缺少参数openid");
        auto userId = accounts.bindOpenid(phone, openid, call.param("nickname"));
        if (!userId) return envelope::failure(code::kPhoneBoundToOtherWechat, "该手机号已绑定其他微信账号");
        return signedIn(accounts, call, *userId, lifetime);
    }, Api::Access::Public);
}

}  // namespace

void registerHomeActionRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              const RouteSettings& settings, const std::shared_ptr<OrderStore>& orders) {
    registerReminderRoutes(api, accounts, catalogue, settings.dataDir, orders);
    registerBindingRoutes(api, accounts, settings.tokenLifetime);
}

}  // namespace mulan::sandbox
