/*
 * Checks the sandbox's order routes against the seeded orders of four signed-in users. It covers
 * listing by role, tab and plate, the order detail, the state changes for pick-up, return,
 * confirmation, accepting, refusing and cancelling, expiry driven by the fixture's clock, and the
 * order, bill and renter web pages. Each route is a POST through call, which always adds the
 * caller's token. ids reduces a list answer to its order ids in the order given, and handle keeps
 * only a user action's code. Tests that move orders through states make later expectations depend
 * on the earlier steps.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time: the demo orders' "N" is 14:00 that day.
class OrderRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        otherRenter = signIn("13800000003");
    }

    json call(const char* path, const std::string& token, httplib::Params params) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    // role is the loginType, which these tests send as 0 for the renter's view and 1 for the
    // owner's; tab is the list's orderState. Lists are read ten to a page, so page 2 is empty
    // while a tab holds ten or fewer orders.
    std::vector<std::string> ids(const std::string& token, const char* role, const char* tab, const char* plate = "",
                                 const char* page = "1") {
        const json answer = call("jxapi/orderapi/listOrder.do", token,
                                 {{"orderState", tab}, {"plateNum", plate}, {"page", page}, {"pageSize", "10"},
                                  {"loginType", role}});
        std::vector<std::string> found;
        for (const auto& order : answer["data"]["listOrder"]) found.push_back(order.value("id", ""));
        return found;
    }
    json order(const std::string& token, const char* id) {
        return call("jxapi/orderapi/orderDetailApp.do", token, {{"orderId", id}});
    }
    // Sends the action with empty comment fields. target chooses between the order itself and its
    // renewal, as the steps table marks.
    std::string handle(const std::string& token, const char* id, const char* action, const char* role,
                       const char* target) {
        return call("jxapi/orderapi/userHandleOrder.do", token,
                    {{"orderId", id}, {"orderState", action}, {"loginType", role}, {"orderType", target},
                     {"orderComment", ""}, {"choiceComment", ""}})
            .value("code", "");
    }
    std::string code(const char* path, const std::string& token, httplib::Params params) {
        return call(path, token, std::move(params)).value("code", "");
    }

    std::string renter, owner, otherRenter;
};

TEST_F(OrderRoutesTest, ListsByRoleTabAndPlateLatestPickUpFirst) {
    // The renter's returned 30004 reads "待评价" as the confirmed 30105 does, and sits with it; the owner's 30107 is
    // returned too, but he has still to confirm it.
    EXPECT_EQ(ids(renter, "0", "0"), (std::vector<std::string>{"30101", "30102", "30109", "30103", "30110"}));
    EXPECT_EQ(ids(renter, "0", "1"), (std::vector<std::string>{"30004", "30105"}));
    EXPECT_EQ(ids(renter, "0", "2"), std::vector<std::string>{"30104"});
    EXPECT_EQ(ids(owner, "1", "0"),
              (std::vector<std::string>{"30106", "30101", "30102", "30003", "30103", "30110", "30108", "30107"}));
    EXPECT_EQ(ids(owner, "1", "0", "沪C·5R8T2"), (std::vector<std::string>{"30102", "30108", "30107"}));
    // The owner has no orders as a renter, and the renter's five tab 0 orders all fit on page 1.
    EXPECT_TRUE(ids(owner, "0", "0").empty());
    EXPECT_TRUE(ids(renter, "0", "0", "", "2").empty());

    // Without page or pageSize the list still answers, and its first row is 30101, as in the tab
    // above.
    const json row = call("jxapi/orderapi/listOrder.do", renter, {{"orderState", "0"}, {"loginType", "0"}})["data"]["listOrder"][0];
    EXPECT_EQ(row["byCarTime"], "2025-12-12 10:00:00");
    EXPECT_EQ(row["backCarTime"], "2025-12-14 10:00:00");
    EXPECT_EQ(row["expirationTime"], "2600");  // to 14:30
    EXPECT_EQ(row["rent"], "376.00");          // 丰田 卡罗拉, 188 a day for two days
    EXPECT_EQ(row["car"]["plateNum"], "京B·8M063");
    EXPECT_EQ(row["car"]["userName"], "李建国");
    // One car, one picture: the order's only picture is the car's own, as its list row and its detail show it.
    EXPECT_EQ(row["car"]["tCarImages"], json::parse(R"([{"imagePic": "/upload/car/car-2.png", "top": "1"}])"));
    // Only tabs 0 to 2 exist; 3 is refused with 1003.
    EXPECT_EQ(call("jxapi/orderapi/listOrder.do", renter, {{"orderState", "3"}}).value("code", ""), "1003");
}

// Every demo order, whichever list shows it, is a whole record: its times, its amounts and a car on its owner's list.
TEST_F(OrderRoutesTest, EveryListedOrderHasItsTimesAmountsAndACarOfItsOwnersList) {
    const std::string fourth = signIn("13800000004");
    // For every user and both views, each row must carry both times and a nonzero rent. In the
    // owner view, the row's car must also be one the user lists as his own.
    for (const std::string& token : {renter, owner, otherRenter, fourth}) {
        std::vector<std::string> ownCars;
        const json cars = call("jxapi/carapi/listUserCar.do", token, {{"page", "1"}, {"pageSize", "50"}});
        for (const auto& car : cars["data"]["listcar"]) ownCars.push_back(car.value("carId", ""));
        for (const char* role : {"0", "1"}) {
            for (const char* tab : {"0", "1", "2"}) {
                const json rows = call("jxapi/orderapi/listOrder.do", token,
                                       {{"orderState", tab}, {"loginType", role}, {"pageSize", "50"}})["data"]["listOrder"];
                for (const auto& row : rows) {
                    SCOPED_TRACE(row.value("id", "") + " as " + role);
                    EXPECT_FALSE(row.value("byCarTime", "").empty());
                    EXPECT_FALSE(row.value("backCarTime", "").empty());
                    EXPECT_NE(row.value("rent", ""), "0.00");
                    const std::string carId = row["car"].value("id", "");
                    if (std::string(role) == "1") {
                        EXPECT_NE(std::find(ownCars.begin(), ownCars.end(), carId), ownCars.end()) << carId;
                    }
                }
            }
        }
    }
    // The reminded order of 13800000003 is waiting for her to pick the car up, in two hours, for 188 a day.
    const json reminded = order(otherRenter, "30003")["data"];
    EXPECT_EQ(reminded["byCarTime"], "2025-12-06 16:00:00");
    EXPECT_EQ(reminded["backCarTime"], "2025-12-06 23:30:00");
    EXPECT_EQ(reminded["rent"], "188.00");
}

// A renter's count of rentals is the one of his orders whose car he returned, on the owner's list, the detail and the
// renter page.
TEST_F(OrderRoutesTest, TheRentersCountIsHisReturnedOrdersWhereverItIsShown) {
    // Maps each renter's name to the rentalCount on his rows in the owner's tab 0. Later rows
    // overwrite earlier ones, so all rows of one renter must agree.
    auto countsOnTheList = [&](const std::string& token) {
        std::map<std::string, std::string> counts;
        const json rows = call("jxapi/orderapi/listOrder.do", token,
                               {{"orderState", "0"}, {"loginType", "1"}, {"pageSize", "50"}})["data"]["listOrder"];
        for (const auto& row : rows) counts[row["rentInfo"].value("userName", "")] = row["rentInfo"].value("rentalCount", "");
        return counts;
    };
    // Finds the renter's id through the order detail, then fetches the renter page. A failed
    // request gives an empty body, so the find checks that follow fail.
    auto page = [&](const std::string& token, const std::string& orderId) {
        const std::string renterId = order(token, orderId.c_str())["data"]["rentInfo"].value("id", "");
        auto shown = client->Get("/activities/tenantInfo/index.html?userId=" + renterId + "&orderId=" + orderId +
                                 "&token=" + token);
        return shown ? shown->body : std::string();
    };
    // 王晓明 has 30105 confirmed and 30004 returned; 陈思雨 has returned 30107, his other three are not over.
    EXPECT_EQ(countsOnTheList(owner), (std::map<std::string, std::string>{{"王晓明", "2"}, {"陈思雨", "1"}}));
    EXPECT_EQ(order(owner, "30101")["data"]["rentInfo"].value("rentalCount", ""), "2");
    EXPECT_NE(page(owner, "30101").find("租车2次"), std::string::npos);
    EXPECT_NE(page(owner, "30106").find("租车1次"), std::string::npos);

    // The owner of 30004 confirms 王晓明's return: the same rental, counted once.
    const std::string fourth = signIn("13800000004");
    ASSERT_EQ(code("jxapi/orderapi/confirmBackCar.do", fourth, {{"orderId", "30004"}, {"loginType", "1"}}), "200");
    EXPECT_EQ(countsOnTheList(owner)["王晓明"], "2");
    // He returns 大众 朗逸 (30103): a third rental, counted everywhere.
    ASSERT_EQ(code("jxapi/orderapi/confirmBackCar.do", renter, {{"orderId", "30103"}, {"loginType", "0"}}), "200");
    EXPECT_NE(page(owner, "30101").find("租车3次"), std::string::npos);
}

TEST_F(OrderRoutesTest, AnOrderNotAnsweredOrPaidInTimeExpires) {
    EXPECT_EQ(order(owner, "30106")["data"]["orderState"], "0");
    // now drives the sandbox clock. Moving it past 30106's answer deadline changes the order's
    // state, and accepting it is then refused with 1008.
    now = kStart + 2000;  // 14:20, the owner's deadline
    EXPECT_EQ(order(owner, "30106")["data"]["orderState"], "7");
    EXPECT_EQ(handle(owner, "30106", "0", "1", "0"), "1008");
    // 30106 belongs to another renter, so this renter's tab 0 still starts with 30101.
    EXPECT_EQ(ids(renter, "0", "0").front(), "30101");
    // 2600 seconds is the expirationTime that 30101's list row gave, so 30101 now expires and
    // moves to tab 2 beside 30104.
    now = kStart + 2600;
    EXPECT_EQ(ids(renter, "0", "2"), (std::vector<std::string>{"30101", "30104"}));
}

TEST_F(OrderRoutesTest, PickUpReturnAndTheOwnersConfirmationFollowTheStateTable) {
    // Before pick-up, a return is refused with 1008, and a pick-up by someone who is not party to
    // the order gets 1007. Once the order is in use, a second pick-up is refused.
    EXPECT_EQ(code("jxapi/orderapi/confirmBackCar.do", renter, {{"orderId", "30102"}, {"loginType", "0"}}), "1008");
    EXPECT_EQ(code("jxapi/orderapi/confirmByCar.do", otherRenter, {{"orderId", "30102"}}), "1007");
    EXPECT_EQ(code("jxapi/orderapi/confirmByCar.do", renter, {{"orderId", "30102"}}), "200");
    EXPECT_EQ(code("jxapi/orderapi/confirmByCar.do", renter, {{"orderId", "30102"}}), "1008");
    const json inUse = order(renter, "30102")["data"];
    EXPECT_EQ(inUse["orderState"], "4");
    EXPECT_EQ(inUse["backCarTime"], "2025-12-09 18:00:00");  // pick-up keeps the booked return

    // The owner cannot confirm before the renter returns the car. Once it is returned, the order
    // is done in the renter's tab 1 but stays in the owner's tab 0 until he confirms, and the
    // renter claiming the owner role is refused.
    EXPECT_EQ(code("jxapi/orderapi/confirmBackCar.do", owner, {{"orderId", "30102"}, {"loginType", "1"}}), "1008");
    EXPECT_EQ(code("jxapi/orderapi/confirmBackCar.do", renter, {{"orderId", "30102"}, {"loginType", "0"}}), "200");
    EXPECT_EQ(ids(renter, "0", "1"), (std::vector<std::string>{"30102", "30004", "30105"})) << "returned: done for him";
    EXPECT_EQ(ids(owner, "1", "0", "沪C·5R8T2"), (std::vector<std::string>{"30102", "30108", "30107"}))
        << "not yet for its owner";
    EXPECT_EQ(code("jxapi/orderapi/confirmBackCar.do", renter, {{"orderId", "30102"}, {"loginType", "1"}}), "1007");
    EXPECT_EQ(code("jxapi/orderapi/confirmBackCar.do", owner, {{"orderId", "30102"}, {"loginType", "1"}}), "200");
    // After the owner confirms, both sides read the new state and the renter's tab 1 is unchanged.
    EXPECT_EQ(order(renter, "30102")["data"]["orderState"], "6");
    EXPECT_EQ(ids(renter, "0", "1"), (std::vector<std::string>{"30102", "30004", "30105"}));
}

TEST_F(OrderRoutesTest, AcceptRefuseAndCancelOnlyWhereTheTableOffersThem) {
    // Each step acts as one party and then reads the state from the owner's detail, so each step
    // sees the effects of those before it. 30101 is cancelled once and a second cancel fails. The
    // renewal of 30108 is refused when answered as the order, then accepted, and finally dropped
    // by its renter.
    const struct {
        const std::string* token;
        const char* id;
        const char* action;  // "0" accept, "1" cancel, "2" refuse
        const char* role;
        const char* target;  // "1": the renewal
        const char* code;
        const char* state;   // afterwards
    } steps[] = {
        {&otherRenter, "30101", "1", "0", "0", "1007", "1"},  // not the caller's order
        {&renter, "30101", "1", "0", "1", "1008", "1"},       // no renewal to cancel
        {&renter, "30101", "0", "0", "0", "1008", "1"},       // a renter does not accept
        {&renter, "30101", "1", "0", "0", "200", "8"},
        {&renter, "30101", "1", "0", "0", "1008", "8"},
        {&owner, "30106", "2", "1", "0", "200", "8"},         // refused
        {&owner, "30108", "0", "1", "0", "1008", "-2"},       // the renewal is answered as a renewal
        {&owner, "30108", "0", "1", "1", "200", "-1"},
        {&otherRenter, "30108", "1", "0", "1", "200", "4"},   // the renewal dropped, the order goes on
        {&owner, "30103", "1", "1", "0", "1008", "4"},        // in use: nobody cancels
        {&owner, "30102", "1", "1", "0", "200", "8"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.id) + " " + s.action);
        EXPECT_EQ(handle(*s.token, s.id, s.action, s.role, s.target), s.code);
        EXPECT_EQ(order(owner, s.id)["data"]["orderState"], s.state);
    }
    // Action 3 is outside accept, cancel and refuse, so it gets 1003. A user who is not party to
    // 30101 cannot read its detail.
    EXPECT_EQ(handle(owner, "30106", "3", "1", "0"), "1003");
    EXPECT_EQ(order(otherRenter, "30101").value("code", ""), "1007");
}

TEST_F(OrderRoutesTest, TheOrderPageAndBillAreForTheOrdersPartiesOnly) {
    // Fetches the order page; a failed request yields an empty body.
    auto get = [&](const std::string& query) {
        auto result = client->Get("/wap/app/order/index.html" + query);
        return result ? result->body : std::string();
    };
    // The renter's page of a finished order offers the comment, violation search and document
    // links, but not the owner's car check.
    const std::string page = get("?token=" + renter + "&orderId=30105&type=0");
    EXPECT_NE(page.find("待评价"), std::string::npos);
    EXPECT_NE(page.find("ios://commentOrderWithOrderId?orderId=30105"), std::string::npos);
    EXPECT_NE(page.find("ios://searchHitchWithOrderId?orderId=30105"), std::string::npos);
    EXPECT_NE(page.find("ios://pushH5HtmlDocuments?htmlUrl=https://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(page.find("carCheckViewWithCarId"), std::string::npos);

    // Violations are looked up on every order whose car is back (returned 30004 as confirmed 30105), never on one
    // whose car is still out or not yet picked up.
    for (const auto& [id, offered] : {std::pair{"30004", true}, {"30105", true}, {"30103", false}, {"30101", false}}) {
        const std::string shown = get("?token=" + renter + "&orderId=" + id + "&type=0");
        EXPECT_EQ(shown.find("ios://searchHitchWithOrderId") != std::string::npos, offered) << id;
    }

    // type must match the caller's side. The owner page of 30102 offers the car check, while a
    // user who is not party to the order, or the owner asking with the renter type, gets the
    // not-found page.
    const std::string ownerPage = get("?token=" + owner + "&orderId=30102&type=1");
    EXPECT_NE(ownerPage.find("ios://carCheckViewWithCarId?carId=20006"), std::string::npos);
    EXPECT_NE(get("?token=" + otherRenter + "&orderId=30105&type=0").find("订单不存在"), std::string::npos);
    EXPECT_NE(get("?token=" + owner + "&orderId=30105&type=0").find("订单不存在"), std::string::npos);
    EXPECT_NE(get("").find("订单的租金、押金与取还车信息"), std::string::npos);  // the general page

    // The bill shows the same 376.00 rent as 30101's list row.
    auto bill = client->Get("/wap/app/bill/index.html?token=" + renter + "&orderId=30101&type=0");
    ASSERT_TRUE(bill);
    EXPECT_NE(bill->body.find("376.00元"), std::string::npos);
}

TEST_F(OrderRoutesTest, AMessageOnThePageIsText) {
    // The booking's leaveMessage holds markup, and the page must show it escaped rather than as a
    // live tag.
    const json booked = call("jxapi/orderapi/addOrder.do", renter,
                             {{"carId", "20003"}, {"cityId", "110100"}, {"byCarTime", "2025-12-08 10:00"},
                              {"backCarTime", "2025-12-09 10:00"}, {"leaveMessage", "<script>x</script>"},
                              {"isCarDoor", "0"}});
    ASSERT_EQ(booked.value("code", ""), "200") << booked.dump();
    const std::string id = booked["data"].value("orderId", "");
    auto page = client->Get("/wap/app/order/index.html?token=" + renter + "&orderId=" + id + "&type=0");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("<script>x"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;x"), std::string::npos);
    // The new order picks up earlier than 30101, so with the latest pick-up first it does not lead
    // the renter's tab 0; it starts in state 0.
    EXPECT_EQ(ids(renter, "0", "0").front(), "30101");
    EXPECT_EQ(order(renter, id.c_str())["data"]["orderState"], "0");
}

}  // namespace
}  // namespace mulan::test
