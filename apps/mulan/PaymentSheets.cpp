#include "mulan/PaymentSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "mulan-sandbox/PaymentProvider.h"
#include "mulan/ShellSheet.h"
#include "platform/Services.h"
#include "platform/net/HttpEngine.h"
#include "platform/outside/Payment.h"
#include "platform/ui/View.h"

namespace mulan::shell {

namespace {

constexpr double kPanelHeight = 280;

// The three answers of a sheet, and what the provider's app tells the provider of the user's choice.
struct SheetAnswers {
    std::string title;
    std::vector<std::string> lines;
    std::string network;        // the provider's paths: "provider/<network>/pay" and ".../close"
    platform::HttpPairs trade;  // what names the payment to the provider
    std::function<void()> paid, failed, cancelled;
};

std::string apiUrl(const std::string& path) {
    return "https://" + platform::Services::current().config().string("apiHost") + path;
}

// The provider's app asks the provider (which lives with the service) to take the payment or to close it, and
// answers the client once the provider has answered: a payment counts only when the provider took it.
void askProvider(const std::shared_ptr<SheetAnswers>& answers, const char* action, std::function<void(bool)> then) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = apiUrl("/provider/" + answers->network + "/" + action);
    request.fields = answers->trade;
    platform::HttpEngine::shared().send(std::move(request), [then = std::move(then)](platform::HttpResponse response) {
        const auto body = nlohmann::json::parse(response.body, nullptr, false);
        then(response.status == 200 && body.is_object() && body.value("code", "") == "200");
    });
}

void confirm(const std::shared_ptr<SheetAnswers>& answers) {
    askProvider(answers, "pay", [answers](bool taken) { taken ? answers->paid() : answers->failed(); });
}

// The user leaves without paying: the provider closes the trade first, so that the service knows it is dead.
void leave(const std::shared_ptr<SheetAnswers>& answers, const std::function<void()>& answer) {
    askProvider(answers, "close", [answer](bool) { answer(); });
}

void showSheet(const std::shared_ptr<SheetAnswers>& answers) {
    // The payment screen that asked for the sheet is gone: the user can pay here no more, and the provider closes
    // the trade, telling the client nothing (an answer already on its way is still told).
    auto panel = openSheet(kPanelHeight, answers->title, [answers] { leave(answers, [] {}); });
    const double width = panel->frame().width();
    double y = 44;
    for (const auto& line : answers->lines) {
        panel->addSubview(sheetLabel({0, y, width, 22}, line, 15, ui::Color::rgb(102, 102, 102)));
        y += 24;
    }
    addSheetButtons(*panel, 12,
                    {{"确认支付", [answers] { confirm(answers); }, true},
                     {"支付失败", [answers] { leave(answers, answers->failed); }},
                     {"取消支付", [answers] { leave(answers, answers->cancelled); }}},
                    ui::Color::rgb(0, 105, 183));
}

// The order-string app answers through the client's return URL.
void returnFromPaymentApp(const std::string& status) {
    platform::SimulatedPaymentAppService::installed().result = {{"resultStatus", status}};
    AppDelegate::shared().openURL(std::string(AppDelegateInterface::kURLScheme) + "://safepay/?resultStatus=" + status);
}

void returnFromChatPay(int code) {
    platform::SimulatedChatPayPlatform::installed().responseInUrls =
        platform::ChatPayResponse{platform::ChatPayResponse::Kind::Payment, code, ""};
    const std::string appId = platform::Services::current().config().string("chatPayAppId");
    AppDelegate::shared().openURL(appId + "://pay/?returnKey=&ret=" + std::to_string(code));
}

}  // namespace

void installPaymentSheets() {
    platform::SimulatedPaymentAppService::installed().onPay = [](const platform::SimulatedPaymentAppService::Payment& payment) {
        auto answers = std::make_shared<SheetAnswers>();
        answers->title = "支付宝";
        if (const auto order = sandbox::readSignedOrder(payment.orderString)) {
            answers->lines = {order->field("subject"), "¥" + order->field("total_fee")};
        }
        answers->network = "alipay";
        answers->trade = {{"order_string", payment.orderString}};
        answers->paid = [] { returnFromPaymentApp("9000"); };
        answers->failed = [] { returnFromPaymentApp("4000"); };
        answers->cancelled = [] { returnFromPaymentApp("6001"); };
        showSheet(answers);
    };
    platform::SimulatedCardPayControl::installed().onStart = [](const platform::SimulatedCardPayControl::Start& start) {
        auto answers = std::make_shared<SheetAnswers>();
        answers->title = start.applePay ? "Apple Pay" : "银联在线";
        answers->lines = {"交易流水号 " + start.tradeNumber};
        answers->network = "unionpay";
        answers->trade = {{"tn", start.tradeNumber}};
        if (start.applePay) {
            answers->paid = [] { platform::SimulatedCardPayControl::installed().answerApplePay(0); };
            answers->failed = [] { platform::SimulatedCardPayControl::installed().answerApplePay(1, "银行卡余额不足"); };
            answers->cancelled = [] { platform::SimulatedCardPayControl::installed().answerApplePay(2); };
        } else {
            answers->paid = [] { platform::SimulatedCardPayControl::installed().answerUnionPay("success"); };
            answers->failed = [] { platform::SimulatedCardPayControl::installed().answerUnionPay("fail"); };
            answers->cancelled = [] { platform::SimulatedCardPayControl::installed().answerUnionPay("cancel"); };
        }
        showSheet(answers);
    };
    platform::SimulatedChatPayPlatform::installed().onSend = [](const platform::ChatPayRequest& request) {
        auto answers = std::make_shared<SheetAnswers>();
        answers->title = "微信支付";
        answers->lines = {"预支付交易单 " + request.prepayId};
        answers->network = "wxpay";
        answers->trade = {{"prepayId", request.prepayId}};
        answers->paid = [] { returnFromChatPay(0); };
        answers->failed = [] { returnFromChatPay(-1); };
        answers->cancelled = [] { returnFromChatPay(-2); };
        showSheet(answers);
    };
}

}  // namespace mulan::shell
