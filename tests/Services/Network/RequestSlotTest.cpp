#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Services/Network/BaseNetwork.h"
#include "Services/Network/RequestSlot.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan {
namespace {

using nlohmann::json;

json okWith(const std::string& value) { return test::okAnswer({{"n", value}}); }

// A request whose answer says which one it was; its operation posts it with that number.
std::shared_ptr<BaseNetwork> numbered(std::vector<std::string>& applied) {
    auto request = std::make_shared<BaseNetwork>();
    request->path = "jxapi/slot.do";
    request->setCompletion([&applied](const ApiAnswer& answer) {
        applied.push_back(answer.data("n").get<std::string>());
    });
    return request;
}

void postNumber(BaseNetwork& request, const std::string& n) {
    request.params = RequestParams{{"n", n}};
    request.startPost();
}

TEST(RequestSlotTest, AnEarlierAnswerArrivingLateIsDropped) {
    test::TestServer server;
    test::AppHarness app(test::AppHarness::against(server));
    std::promise<void> release;
    auto released = release.get_future().share();
    server.route("POST", "/jxapi/slot.do", [released](const test::ReceivedRequest& request) {
        const std::string n = request.formValue("n").value_or("");
        if (n == "1") released.wait_for(std::chrono::seconds(5));  // the first answer comes last
        return test::Reply::json(okWith(n));
    });

    RequestSlot slot;
    std::vector<std::string> applied;
    slot.send(numbered(applied), postNumber, "1");
    // The run loop wakes only for what is posted to it, so the server's count is polled in small steps.
    for (int step = 0; step < 500 && server.requestCount() == 0; ++step) app.waitFor([] { return false; }, 0.01);
    ASSERT_EQ(server.requestCount(), 1u);
    slot.send(numbered(applied), postNumber, "2");
    ASSERT_TRUE(app.waitFor([&] { return applied.size() == 1; }));
    release.set_value();
    ASSERT_TRUE(app.settle()) << "the first answer did not come";

    EXPECT_EQ(server.requestCount(), 2u) << "both went out";
    EXPECT_EQ(applied, (std::vector<std::string>{"2"}));
}

// A request kept back by the test, which answers it by hand in any order.
struct Held {
    std::shared_ptr<BaseNetwork> request;
    std::string name;
    void answer() const { request->completion(ApiAnswer::fromBody(okWith(name))); }
};

TEST(RequestSlotTest, AlongsideDropAndAGoneSlot) {
    std::vector<std::string> applied;
    const auto keep = [](BaseNetwork&) {};  // not sent: the test answers the completions itself
    auto held = [&](const char* name) { return Held{numbered(applied), name}; };

    auto slot = std::make_unique<RequestSlot>();
    const Held car1 = held("car 1"), comments1 = held("comments 1"), car2 = held("car 2"),
               comments2 = held("comments 2");
    slot->send(car1.request, keep);
    slot->sendAlongside(comments1.request, keep);
    slot->send(car2.request, keep);
    slot->sendAlongside(comments2.request, keep);
    for (const Held* late : {&car1, &comments1, &comments2, &car2}) late->answer();
    EXPECT_EQ(applied, (std::vector<std::string>{"comments 2", "car 2"}))
        << "what went with the first car is dropped with it; what goes with the second is not dropped by it";

    applied.clear();
    const Held dropped = held("dropped"), orphan = held("orphan");
    slot->send(dropped.request, keep);
    slot->drop();
    dropped.answer();
    slot->send(orphan.request, keep);
    slot.reset();
    orphan.answer();
    EXPECT_TRUE(applied.empty()) << "dropped, and a slot that is gone";
}

}  // namespace
}  // namespace mulan
