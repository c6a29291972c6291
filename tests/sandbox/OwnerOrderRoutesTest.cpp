/*
 * Drives the sandbox server over HTTP from the owner's side of orders: the plate list, refusing a
 * booking, the comment page and its tags, posting comments, the comment reminder and the page
 * showing a renter. The fixture signs in three users and keeps their tokens. Every call goes
 * through envelope with the token added to the POST parameters, and results are read from the
 * code, msg and data fields of the answer. Tests that move the clock assign the fixture's now, and
 * the calls after it see the new time.
 */
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The owner 13800000002 and the demo orders of orders.json; the server starts at 2025-12-06 13:46:40 Beijing time.
class OwnerOrderRoutesTest : public SandboxTest {
protected:
    // The three users are the renter of 30103 and 30105, the owner of their cars, and the renter
    // of 30106.
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        otherRenter = signIn("13800000003");
    }

    // Params is taken by value so the token is added to a copy, not to the caller's list.
    json call(const char* path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    // Reads the state through the owner's view of the order; an absent state comes back as an
    // empty string.
    std::string state(const char* id) {
        return call("jxapi/orderapi/orderDetailApp.do", owner, {{"orderId", id}})["data"].value("orderState", "");
    }
    // Posts a comment and returns only the server's message. role is the loginType, 0 for a renter
    // and 1 for an owner as the tests use them, and stars is the overall score.
    std::string comment(const std::string& token, const char* id, const char* role, const char* stars = "5",
                        const std::string& content = "很好") {
        return call("jxapi/orderapi/userComment.do", token,
                    {{"orderId", id}, {"comprehensiveScore", stars}, {"carScore", ""}, {"userScore", ""},
                     {"contentComprehensive", ""}, {"contentCar", ""}, {"loginType", role}, {"content", content},
                     {"labels", "12,13,"}})
            .value("msg", "");
    }
    // Returns the data part of the reminder answer, which holds isComment only while a comment is
    // being asked for.
    json reminder(const std::string& token) { return call("jxapi/orderapi/orderRemind.do", token)["data"]; }

    std::string renter, owner, otherRenter;
};

TEST_F(OwnerOrderRoutesTest, PlatesAreTheOwnersApprovedCarsWithOrders) {
    // Plates come in the server's order; a user who owns no car gets an empty array.
    EXPECT_EQ(call("jxapi/orderapi/getCheckedPlateNum.do", owner)["data"]["plateNumList"],
              json({"京A·3K721", "京B·8M063", "沪C·5R8T2", "京AD·10958"}));
    EXPECT_EQ(call("jxapi/orderapi/getCheckedPlateNum.do", renter)["data"]["plateNumList"], json::array());
}

TEST_F(OwnerOrderRoutesTest, ARefusalKeepsTheOwnersReason) {
    // Order state 2 sent by the owner refuses the booking; both the free text and the chosen
    // reason are sent.
    const json refused = call("jxapi/orderapi/userHandleOrder.do", owner,
                              {{"orderId", "30106"}, {"orderState", "2"}, {"loginType", "1"}, {"orderType", "0"},
                               {"orderComment", "车辆使用中，下周再约"}, {"choiceComment", "车辆使用中"}});
    ASSERT_EQ(refused.value("code", ""), "200");
    // Read back through the order's renter, so the other party sees both reasons, and the order
    // now shows state 8.
    const json order = call("jxapi/orderapi/orderDetailApp.do", otherRenter, {{"orderId", "30106"}})["data"];
    EXPECT_EQ(order["orderState"], "8");
    EXPECT_EQ(order["orderComment"], "车辆使用中，下周再约");
    EXPECT_EQ(order["choiceComment"], "车辆使用中");
}

TEST_F(OwnerOrderRoutesTest, TheCommentPageCarriesNamesTimesAndTagsPerLevel) {
    // This path starts with a slash and the later ones do not; both reach the same route.
    const json byOwner = call("/jxapi/orderapi/commentOrderInfo.do", owner, {{"id", "30105"}, {"type", "1"}});
    ASSERT_EQ(byOwner.value("code", ""), "200") << byOwner.dump();
    const json info = byOwner["data"]["commentInfo"];
    EXPECT_EQ(info["carName"], "大众 朗逸");
    EXPECT_EQ(info["rentUserName"], "王晓明");
    EXPECT_EQ(info["carUserName"], "李建国");
    EXPECT_EQ(info["byCarTime"], "2025-11-16 10:00:00");
    EXPECT_FALSE(info.contains("level2"));
    // The owner rates the renter: the tags speak of the renter, never of the car or of the owner.
    EXPECT_EQ(info["level5"][0]["content"], "爱惜车辆");
    EXPECT_EQ(info["level5"][0]["level"], "5");
    // Scans every level present for tags that speak of the car or the owner.
    for (const char* level : {"level1", "level3", "level4", "level5"}) {
        for (const json& tag : info[level]) {
            EXPECT_NE(tag["content"], "车主热情") << level;
            EXPECT_NE(tag["content"], "准时交车") << level;
            EXPECT_NE(tag["content"], "车况很好") << level;
        }
    }
    // The renter, rating with type 0, gets the car and owner tags instead, the second level-5 tag
    // being 车主热情.
    const json byRenter = call("jxapi/orderapi/commentOrderInfo.do", renter, {{"id", "30105"}, {"type", "0"}});
    EXPECT_EQ(byRenter["data"]["commentInfo"]["level5"][1]["content"], "车主热情") << byRenter.dump();
    // Each party sees its own role only.
    EXPECT_EQ(call("jxapi/orderapi/commentOrderInfo.do", renter, {{"id", "30105"}, {"type", "1"}}).value("code", ""),
              "1007");
    EXPECT_EQ(call("jxapi/orderapi/commentOrderInfo.do", otherRenter, {{"id", "30105"}, {"type", "0"}})
                  .value("code", ""),
              "1007");
}

TEST_F(OwnerOrderRoutesTest, EachPartyCommentsOnceWhereTheStateAllowsAndBothEndTheOrder) {
    // 201 characters, one past the 200 the server allows; the accepted step below sends exactly
    // 200.
    const std::string longText(201, 'a');
    const struct {
        const std::string* token;
        const char* id;
        const char* role;
        const char* stars;
        std::string content;
        const char* message;
    } steps[] = {
        {&owner, "30107", "1", "5", "好", "当前订单状态不能评价"},  // the owner comments after confirming the return
        {&renter, "30103", "0", "5", "好", "当前订单状态不能评价"},  // still in use
        {&renter, "30105", "0", "0", "好", "请选择星级"},
        {&renter, "30105", "0", "6", "好", "请选择星级"},
        {&renter, "30105", "0", "4", longText, "评价内容不能超过200字"},
        {&renter, "30105", "1", "4", "好", "订单不存在"},  // not the owner
        {&renter, "30105", "0", "4", std::string(200, 'a'), "评价成功"},
        {&renter, "30105", "0", "4", "好", "该订单已评价"},
    };
    // Steps run in order: the failures leave 30105 uncommented, the success comes next, and only
    // then is the duplicate refused.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.id) + " " + s.message);
        EXPECT_EQ(comment(*s.token, s.id, s.role, s.stars, s.content), s.message);
    }
    // After the renter alone has commented the order is in state 6; the owner's comment then takes
    // it to state 9.
    EXPECT_EQ(state("30105"), "6");
    EXPECT_EQ(comment(owner, "30105", "1"), "评价成功");
    EXPECT_EQ(state("30105"), "9");
    // The owner, like the renter, is refused a second comment.
    EXPECT_EQ(comment(owner, "30105", "1"), "该订单已评价");
}

TEST_F(OwnerOrderRoutesTest, AReturnConfirmedInTheLastThreeDaysAsksForTheComment) {
    // No demo order qualifies; the owner's seeded return was confirmed four days ago.
    EXPECT_FALSE(reminder(renter).contains("isComment"));
    EXPECT_FALSE(reminder(owner).contains("isComment"));

    // Confirming a return opens the three-day window; the reminder then names the order and the
    // role to comment in.
    ASSERT_EQ(call("jxapi/orderapi/confirmBackCar.do", renter, {{"orderId", "30103"}, {"loginType", "0"}})
                  .value("code", ""),
              "200");
    EXPECT_EQ(reminder(renter), json({{"isComment", "1"}, {"loginType", "0"}, {"orderId", "30103"}}));
    ASSERT_EQ(call("jxapi/orderapi/confirmBackCar.do", owner, {{"orderId", "30107"}, {"loginType", "1"}})
                  .value("code", ""),
              "200");
    // The owner's reminder likewise points at the return he just confirmed.
    EXPECT_EQ(reminder(owner)["orderId"], "30107");

    now = kStart + 3 * 86400 + 1;  // three days later: put off for good
    EXPECT_FALSE(reminder(renter).contains("isComment"));
    // Back inside the window: once the renter has commented, the reminder stays away even there.
    now = kStart + 60;
    EXPECT_EQ(comment(renter, "30103", "0"), "评价成功");
    EXPECT_FALSE(reminder(renter).contains("isComment"));
}

TEST_F(OwnerOrderRoutesTest, TheRenterPageIsForAnOwnerOfOneOfTheRentersOrders) {
    // The renter's id is taken from the owner's view of 30105 rather than written out.
    const std::string renterId = call("jxapi/orderapi/orderDetailApp.do", owner, {{"orderId", "30105"}})["data"]
                                     ["rentInfo"]
                                         .value("id", "");
    ASSERT_FALSE(renterId.empty());
    // The page is a plain GET on the web path with user, order and token in the query string, not
    // a signed envelope.
    auto get = [&](const std::string& token, const std::string& orderId) {
        return client->Get("/activities/tenantInfo/index.html?userId=" + renterId + "&orderId=" + orderId +
                           "&token=" + token);
    };
    // The owner of 30105's car gets the page, and it shows the renter's name.
    auto shown = get(owner, "30105");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_NE(shown->body.find("王晓明"), std::string::npos);
    // 王晓明 himself owns none of his orders' cars (13800000003 owns the car of 30109).
    const std::string stranger = signIn("13800000001");
    // Each gets 403: the renter himself, a request without a token, and the owner asking through
    // 30106, whose renter is another user.
    for (const auto& [token, orderId] : std::vector<std::pair<std::string, std::string>>{
             {stranger, "30105"}, {"", "30105"}, {owner, "30106"}}) {
        auto refused = get(token, orderId);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403) << orderId;
    }
}

}  // namespace
}  // namespace mulan::test
