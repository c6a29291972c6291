// The client against the sandbox through a forwarder that, for one path, lets the sandbox carry the request out and
// then resets the client's connection instead of passing the answer on, as a mobile network that drops an answer
// does. The write reaches the sandbox once, and the person is told that its answer was lost, not a refusal.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/Network/ApiAnswer.h"
#include "Services/Network/OperationNetworkService.h"
#include "mulan-sandbox/SandboxServer.h"
#include "mulan/Client.h"
#include "mulan/Interpreter.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan::shell {
namespace {

namespace fs = std::filesystem;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A connection of its own to the sandbox, trusting its CA.
std::unique_ptr<httplib::SSLClient> sandboxClient(const sandbox::SandboxServer& sandbox) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", sandbox.port());
    client->set_ca_cert_path(sandbox.caFile().string());
    client->enable_server_certificate_verification(true);
    client->set_url_encode(false);  // the target goes on as the client wrote it
    return client;
}

// Passes a request the forwarder received on to the sandbox as it came (signed headers, form or parts) and hands
// the sandbox's answer back.
test::RouteHandler forwardTo(const sandbox::SandboxServer& sandbox) {
    return [&sandbox](const test::ReceivedRequest& request) {
        auto client = sandboxClient(sandbox);
        httplib::Headers headers;
        for (const auto& [name, value] : request.headers) {
            const bool ofTheConnection = sameName(name, "Host") || sameName(name, "Content-Length") ||
                                         sameName(name, "Content-Type") || sameName(name, "Connection");
            if (!ofTheConnection) headers.emplace(name, value);
        }
        auto send = [&]() -> httplib::Result {
            if (request.method == "GET") return client->Get(request.target, headers);
            if (!request.parts.empty()) {
                httplib::MultipartFormDataItems items;
                for (const auto& part : request.parts) {
                    items.push_back({part.name, part.data, part.fileName, part.contentType});
                }
                return client->Post(request.target, headers, items);
            }
            return client->Post(request.target, headers, request.body,
                                request.header("Content-Type").value_or("application/x-www-form-urlencoded"));
        };
        const httplib::Result result = send();
        if (!result) return test::Reply::text("", 502);
        return test::Reply{result->status, result->body, result->get_header_value("Content-Type"), {}};
    };
}

// The shell's waits stretched as for the end-to-end scripts on a loaded machine (a wait ends when its event comes,
// so a passing run takes no longer), unless the environment already says how much.
class StretchedWaits {
public:
    StretchedWaits() : set_(std::getenv("MULAN_WAIT_SCALE") == nullptr) {
        if (set_) ::setenv("MULAN_WAIT_SCALE", "4", 0);
    }
    ~StretchedWaits() {
        if (set_) ::unsetenv("MULAN_WAIT_SCALE");
    }

private:
    bool set_;
};

class LostAnswerTest : public ::testing::Test {
protected:
    LostAnswerTest() {
        EXPECT_TRUE(sandbox.start());
        forwarder.routeOthers(forwardTo(sandbox));
        options.home = home.path() / "mulan";
        options.apiHost = forwarder.host();
        options.webHost = forwarder.host();
        options.caFile = forwarder.caFile();
        client = std::make_unique<Client>(options);
        EXPECT_EQ(client->start(), "");
    }
    ~LostAnswerTest() override {
        client->stop();
        sandbox.stop();
    }

    // Runs the lines as a script does; stops at the first that fails.
    void run(std::initializer_list<std::string_view> lines) {
        for (const std::string_view line : lines) {
            const auto reply = shell.execute(line);
            ASSERT_EQ(reply.error, "") << line << "\n" << reply.hint;
        }
    }
    // The first launch's pre-prompt and guide, then the renter signed in on the home screen.
    void signIn(const std::string& phone) {
        run({"expect 需要您的授权", "alert 我知道了", "swipe left", "swipe left", "swipe left", "tap 立即体验"});
        const auto reply = shell.execute("sign-in " + phone + " mulan123");
        ASSERT_EQ(reply.error, "");
        run({"restart", "wait 4.5", "expect 为您推荐"});
    }
    std::size_t received(const std::string& path) const {
        const auto seen = forwarder.requests();
        return std::count_if(seen.begin(), seen.end(), [&](const auto& r) { return r.path == path; });
    }
    // The envelope of a signed call made straight to the sandbox, with the session of `phone`: a POST, or a GET
    // whose path carries its query.
    nlohmann::json askSandbox(const std::string& path, const std::string& phone, httplib::Params params = {}) {
        auto client = sandboxClient(sandbox);
        httplib::Headers headers;
        for (const auto& [name, value] : OperationNetworkService::signedHeaders()) headers.emplace(name, value);
        const auto login = client->Post("/jxapi/userapi/login.do", headers,
                                       httplib::Params{{"phone", phone}, {"password", "mulan123"}});
        if (!login) return {};
        const auto session = nlohmann::json::parse(login->body, nullptr, false);
        if (!session.is_object()) return {};
        const std::string token = session["data"]["user"].value("token", "");
        const auto answer = path.find('?') != std::string::npos ? client->Get(path + "&token=" + token, headers)
                                                                : client->Post(path, headers, [&] {
                                                                      params.emplace("token", token);
                                                                      return params;
                                                                  }());
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }

    StretchedWaits waits;
    sandbox::SandboxServer sandbox;
    test::TestServer forwarder{test::TestServer::Options{.keepAliveSeconds = 5}};
    test::TempDir home;
    Options options;
    std::unique_ptr<Client> client;
    Interpreter shell{Interpreter::Hooks{.restart = [this] { return client->restart(); },
                                         .sandboxStart = [this] { return std::optional(sandbox.startedAt()); }}};
};

// The owner withdraws 300 of his 2160.00; the answer is lost. The sandbox keeps one application, the wallet he is
// shown again holds 2060.00, and he was told the answer did not come.
TEST_F(LostAnswerTest, AWithdrawalWhoseAnswerIsLostIsKeptOnceAndTold) {
    signIn("13800000002");
    const std::string path = "/jxapi/userapi/saveTKitingApply.do";
    forwarder.loseAnswers("POST", path);
    run({R"(push {"aps": {"alert": "您的钱包余额有变动"}, "actionType": 300, "paramId": ""})", "alert 查看",
         "expect 2360.00", "tap \"  提现\"", "expect 可提现金额：2160.00元，最低提现金额100元。",
         "type 请输入提现金额 300", "tap 确认提现"});
    run({std::string("expect ") + ApiAnswer::kLostAnswerTip});
    EXPECT_EQ(forwarder.lostAnswers(), 1);
    EXPECT_EQ(received(path), 1u);
    run({"expect-not 提现申请已提交*"});

    const auto applications =
        askSandbox("/jxapi/userapi/listTKitingApply.do?page=1&pageSize=20", "13800000002");
    ASSERT_TRUE(applications.is_object());
    int ofThreeHundred = 0;
    for (const auto& item : applications["data"].value("listTKitingApply", nlohmann::json::array())) {
        if (item.value("money", 0.0) == 300.0) ++ofThreeHundred;
    }
    EXPECT_EQ(ofThreeHundred, 1) << applications.dump();
    const auto money = askSandbox("/jxapi/userapi/getUserMoney.do", "13800000002");
    EXPECT_EQ(money["data"]["userBalance"].value("userMoney", ""), "2060.00") << money.dump();
}

// The renter books 大众 朗逸 from his favourites for tomorrow; the answer is lost. The order is made once, and he is
// told the answer did not come, never that the car is taken (by his own order).
TEST_F(LostAnswerTest, ABookingWhoseAnswerIsLostIsMadeOnceAndNotRefusedAsOverlapping) {
    signIn("13800000001");
    const httplib::Params inProgress{{"orderState", "0"}, {"plateNum", ""}, {"page", "1"}, {"pageSize", "50"},
                                     {"loginType", "0"}};
    auto orderCount = [&] {
        const auto orders = askSandbox("/jxapi/orderapi/listOrder.do", "13800000001", inProgress);
        EXPECT_EQ(orders.value("code", ""), "200") << orders.dump();
        const auto& data = orders["data"];
        return data.is_object() ? data.value("listOrder", nlohmann::json::array()).size() : 0u;
    };
    const std::size_t before = orderCount();
    const std::string path = "/jxapi/orderapi/addOrder.do";
    forwarder.loseAnswers("POST", path);
    run({"tap @30,40", "tap 我的收藏", "tap 大众 朗逸", "expect 立即租用", "wait 2", "tap 立即租用",
         "expect 提交订单", "wait 1", "tap 取车时间", "expect 部分时间可租", "wait 1", "tap $DAY+1", "expect 完成",
         "wait 1", "pick 10 00", "tap 完成", "tap 还车时间", "expect 选择日期", "wait 1", "tap $DAY+1",
         "expect 完成", "wait 1", "pick 14 00", "tap 完成", "expect 0天4时0分", "wait 1", "tap 提交"});
    run({std::string("expect ") + ApiAnswer::kLostAnswerTip});
    run({"expect-not 该时段车辆已被预订", "expect-not 订单提交成功*"});
    EXPECT_EQ(forwarder.lostAnswers(), 1);
    EXPECT_EQ(received(path), 1u);

    EXPECT_EQ(orderCount(), before + 1);
}

// The renter pays the renewal of 比亚迪 秦 (30110) from his wallet; the answer is lost. The renewal is paid once (a
// copy would be refused as "订单状态已变化，请刷新", which is all he would hear of a payment made), he is told that
// the answer did not come, and he is back on his orders, where the renewal no longer asks to be paid.
TEST_F(LostAnswerTest, ARenewalPaidFromTheWalletWhoseAnswerIsLostIsPaidOnceAndTold) {
    signIn("13800000001");
    const std::string path = "/jxapi/orderapi/balancePay.do";
    forwarder.loseAnswers("POST", path);
    run({R"(push {"aps": {"alert": "您的续租车主已同意，请尽快支付"}, "actionType": 200, "paramId": "30110"})",
         "alert 查看", "expect 租车订单", "swipe up", "expect 比亚迪 秦", "tap 支付续租租金",
         "expect 钱包余额(可用128.50元)", "expect 128.00元", "tap 提交",
         "expect 该订单需支付租金128.00，将从您的钱包余额中扣除。", "alert 确定"});
    run({std::string("expect ") + ApiAnswer::kLostAnswerTip, "expect 租车订单", "expect-not 支付续租租金"});
    EXPECT_EQ(forwarder.lostAnswers(), 1);
    EXPECT_EQ(received(path), 1u);
    const auto money = askSandbox("/jxapi/userapi/getUserMoney.do", "13800000001");
    EXPECT_EQ(money["data"]["userBalance"].value("availableMoney", ""), "0.50") << money.dump();
}

}  // namespace
}  // namespace mulan::shell
