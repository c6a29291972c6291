#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/OrderModels.h"

namespace mulan::platform {
class CardPayReceiver;
}

namespace mulan {

class ApiAnswer;

// Starts a payment of the bank-card network's control: asks the service for a trade number for the order, then
// hands it to the control. Class operations only; shared by the order payment and the deposit screens.
class UPPayObject {
public:
    // Told whether the control was started (false after a failed request or without a usable trade number), with
    // the service's answer.
    using Started = std::function<void(bool started, const ApiAnswer& answer)>;

    // Sends "orderId", "type" ("0" rent, "1" deposit, else "2") and "isBalance" of the model (the list ends at the
    // first absent value); a usable "tradeNumer" starts the control with `mode`, else the toast
    // "获取银联交易流水号失败".
    static void startUpPayWithOrderModel(const OrderPayInfoModel& model, const std::string& mode,
                                         std::weak_ptr<platform::CardPayReceiver> delegate, bool isApplePay,
                                         Started started = {});
    static bool startUpPay(const std::string& tradeNumber, const std::string& mode,
                           std::weak_ptr<platform::CardPayReceiver> delegate);
};

// A trade number the service gave: present, not null, not empty.
bool usableTradeNumber(const std::optional<std::string>& value);

}  // namespace mulan
