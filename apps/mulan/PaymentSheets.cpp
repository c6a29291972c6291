#include "mulan/PaymentSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "mulan-sandbox/PayRoutes.h"
#include "mulan/ShellSheet.h"
#include "platform/Services.h"
#include "platform/net/HttpEngine.h"
#include "platform/outside/Payment.h"
#include "platform/ui/View.h"

namespace mulan::shell {

namespace {

constexpr double kPanelHeight = 280;

// The three answers of a sheet, and the notice a success sends first.
struct SheetAnswers {
    std::string title;
    std::vector<std::string> lines;
    std::string noticeUrl;  // empty: no notice can be sent
    platform::HttpPairs notice;
    std::function<void()> paid, failed, cancelled;
};

// A success: the provider tells the service first and answers the client once the service has answered; a refused
// or lost notice makes the payment fail.
void confirm(const std::shared_ptr<SheetAnswers>& answers) {
    if (answers->noticeUrl.empty()) return answers->failed();
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = answers->noticeUrl;
    request.fields = answers->notice;
    platform::HttpEngine::shared().send(std::move(request), [answers](platform::HttpResponse response) {
        const auto body = nlohmann::json::parse(response.body, nullptr, false);
        const bool accepted = response.status == 200 && body.is_object() && body.value("code", "") == "200";
        accepted ? answers->paid() : answers->failed();
    });
}

void showSheet(const std::shared_ptr<SheetAnswers>& answers) {
    auto panel = openSheet(kPanelHeight, answers->title);
    const double width = panel->frame().width();
    double y = 44;
    for (const auto& line : answers->lines) {
        panel->addSubview(sheetLabel({0, y, width, 22}, line, 15, ui::Color::rgb(102, 102, 102)));
        y += 24;
    }
    addSheetButtons(*panel, 12,
                    {{"确认支付", [answers] { confirm(answers); }, true},
                     {"支付失败", [answers] { answers->failed(); }},
                     {"取消支付", [answers] { answers->cancelled(); }}},
                    ui::Color::rgb(0, 105, 183));
}

std::string apiUrl(const std::string& path) {
    return "https://" + platform::Services::current().config().string("apiHost") + path;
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
            const auto field = [&](const char* key) {
                auto it = order->fields.find(key);
                return it == order->fields.end() ? std::string() : it->second;
            };
            answers->lines = {field("subject"), "¥" + field("total_fee")};
            answers->noticeUrl = field("notify_url");
            answers->notice = {{"out_trade_no", field("out_trade_no")},
                               {"total_fee", field("total_fee")},
                               {"trade_status", "TRADE_SUCCESS"},
                               {"order_string", payment.orderString}};
        }
        answers->paid = [] { returnFromPaymentApp("9000"); };
        answers->failed = [] { returnFromPaymentApp("4000"); };
        answers->cancelled = [] { returnFromPaymentApp("6001"); };
        showSheet(answers);
    };
    platform::SimulatedCardPayControl::installed().onStart = [](const platform::SimulatedCardPayControl::Start& start) {
        auto answers = std::make_shared<SheetAnswers>();
        answers->title = start.applePay ? "Apple Pay" : "银联在线";
        answers->lines = {"交易流水号 " + start.tradeNumber};
        answers->noticeUrl = apiUrl("/provider/unionpay/notify");
        answers->notice = {{"tn", start.tradeNumber}};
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
        answers->noticeUrl = apiUrl("/provider/wxpay/notify");
        answers->notice = {{"prepayId", request.prepayId}};
        answers->paid = [] { returnFromChatPay(0); };
        answers->failed = [] { returnFromChatPay(-1); };
        answers->cancelled = [] { returnFromChatPay(-2); };
        showSheet(answers);
    };
}

}  // namespace mulan::shell
