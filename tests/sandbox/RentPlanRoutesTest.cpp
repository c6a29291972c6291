/*
 * Exercises the owner's rent-plan routes of a running sandbox: listing, publishing with its
 * warnings and confirmations, deleting, the pre-publish check and the list of the owner's checked
 * cars. SetUp signs in both the owner and a renter, and every call goes through post, which adds
 * the chosen token. A first publish sends actionType "1". A warned publish is repeated with "2" to
 * confirm it, and the plan list is read back to see what was stored.
 */
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time. 20001 大众 朗逸 has the plan 70001 (12-26 to 12-28) and the
// not-rentable day 12-12; 20002 丰田 卡罗拉 the not-rentable days 12-09 and 12-10 and the live order 30101 (12-12 10:00
// to 12-14 10:00); 20006 宝马 3系 nothing but its orders.
class RentPlanRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        renter = signIn("13800000001");
        ASSERT_FALSE(owner.empty());
        ASSERT_FALSE(renter.empty());
    }
    // Paths are given below the jxapi prefix, which this helper adds in front.
    json post(const std::string& path, httplib::Params params, const std::string& token) {
        params.emplace("token", token);
        return envelope({"POST", "jxapi/" + path, params});
    }
    // Both days are sent as midnight, so a date that already carries its own time of day becomes
    // malformed and is refused.
    json publish(const std::string& carId, const std::string& first, const std::string& last,
                 const std::string& action = "1") {
        return post("carapi/setCarRentPlan.do",
                    {{"carId", carId}, {"startTime", first + " 00:00:00"}, {"endTime", last + " 00:00:00"},
                     {"actionType", action}},
                    owner);
    }
    json plans(const std::string& carId, const std::string& page = "1", const std::string& size = "10") {
        return post("carapi/searchCarRentPlan.do", {{"id", carId}, {"page", page}, {"pageSize", size}}, owner);
    }
    // Reads only page 1 of size 10, so it holds every plan only while a car has ten or fewer.
    std::vector<std::string> planIds(const std::string& carId) {
        std::vector<std::string> ids;
        const json answer = plans(carId);
        for (const auto& plan : answer["data"]["list"]) ids.push_back(plan.value("id", ""));
        return ids;
    }
    std::string owner, renter;
};

TEST_F(RentPlanRoutesTest, TheDemoPlanInMillisecondsAtBeijingMidnight) {
    auto answer = plans("20001");
    ASSERT_EQ(answer.value("code", ""), "200");
    ASSERT_EQ(answer["data"]["list"].size(), 1u);
    const json plan = answer["data"]["list"][0];
    EXPECT_EQ(plan.value("id", ""), "70001");
    // Times come back as epoch milliseconds at Beijing midnight. The end is 172,800,000 ms (two
    // days) after the start, and days counts both ends, giving 3.
    EXPECT_EQ(plan.value("startTime", ""), "1766678400000");  // 2025-12-26 00:00 Beijing
    EXPECT_EQ(plan.value("endTime", ""), "1766851200000");    // 2025-12-28 00:00 Beijing
    EXPECT_EQ(plan.value("publishTime", ""), "1764900000000");  // 2025-12-05 10:00 Beijing
    EXPECT_EQ(plan.value("days", ""), "3");
    EXPECT_EQ(plan.value("carIntentionCount", ""), "12");
    EXPECT_TRUE(plans("20002")["data"]["list"].empty());
    // Page 2 of size 10 is empty because the car has a single plan.
    EXPECT_TRUE(plans("20001", "2")["data"]["list"].empty());
    // The renter is refused the owner's car's plans.
    EXPECT_EQ(post("carapi/searchCarRentPlan.do", {{"id", "20001"}}, renter).value("msg", ""), "无权修改该车辆");
}

TEST_F(RentPlanRoutesTest, EachWarningAndRefusalOfAPublish) {
    // type is the warning kind the server returns in data.type; 0 marks an outright refusal, which
    // comes with code 1003.
    struct Case {
        const char* what;
        const char* car;
        const char* first;
        const char* last;
        const char* action;
        int type;  // 0: a plain refusal
        const char* msg;
    } cases[] = {
        {"a live order in the span", "20002", "2025-12-13", "2025-12-15", "2", 3, "该时段车辆已有订单，不能发布"},
        {"a not-rentable day", "20002", "2025-12-08", "2025-12-09", "1", 1, "该时段包含不可租日期，发布后将变为可租，确定发布吗？"},
        {"another plan of the car", "20001", "2025-12-28", "2025-12-30", "1", 2, "该时段已有出租计划，确定重新发布吗？"},
        {"today", "20006", "2025-12-06", "2025-12-07", "1", 0, "出租日期有误"},
        {"the last day before the first", "20006", "2025-12-20", "2025-12-19", "1", 0, "出租日期有误"},
        {"beyond 90 days", "20006", "2026-03-01", "2026-03-07", "1", 0, "出租日期有误"},
        {"a time of day", "20006", "2025-12-20 10:00", "2025-12-21", "1", 0, "出租日期有误"},
        {"an unknown action", "20006", "2025-12-20", "2025-12-21", "3", 0, "出租日期有误"},
        {"someone else's car", "20003", "2025-12-20", "2025-12-21", "1", 0, "无权修改该车辆"},
        {"a car not yet approved", "20031", "2025-12-20", "2025-12-21", "1", 0, "无权修改该车辆"},
    };
    // The live-order case is refused even with action "2", so confirming cannot override an order.
    // The not-rentable-day and overlapping-plan cases are warnings that a confirm would pass.
    // Today's date, reversed days, a span more than 90 days ahead, a time of day and an unknown
    // action all share one message.
    for (const auto& c : cases) {
        auto answer = publish(c.car, c.first, c.last, c.action);
        EXPECT_EQ(answer.value("msg", ""), c.msg) << c.what;
        if (c.type == 0) {
            EXPECT_EQ(answer.value("code", ""), "1003") << c.what;
        } else {
            EXPECT_NE(answer.value("code", ""), "200") << c.what;
            EXPECT_EQ(answer["data"].value("type", 0), c.type) << c.what;
        }
    }
    // None of the publishes stored a plan, and the demo plan is untouched.
    EXPECT_TRUE(planIds("20002").empty());
    EXPECT_EQ(planIds("20001"), std::vector<std::string>{"70001"});
}

TEST_F(RentPlanRoutesTest, AConfirmedPublishReplacesOverlapsClearsTheSpansDaysAndResumesTheCar) {
    // Pausing the car first (state 1) lets the confirmed publish be seen putting it back to
    // renting (state 0).
    ASSERT_EQ(post("carapi/setCarState.do", {{"id", "20002"}, {"state", "1"}}, owner).value("code", ""), "200");
    // Confirmed over the warned not-rentable days: the days inside the span are cleared, and only
    // the day outside it stays not rentable.
    auto answer = publish("20002", "2025-12-08", "2025-12-09", "2");
    ASSERT_EQ(answer.value("code", ""), "200") << answer;
    EXPECT_EQ(answer["data"]["notRentDate"], json::array({"2025-12-10"}));
    EXPECT_EQ(answer["data"].value("notRentTime", ""), "2025-12-10");
    // The public car detail, read without a token, shows the same single remaining day.
    auto detail = envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", "20002"}, {"isLongRent", "0"}}})["data"]["car"];
    EXPECT_EQ(detail["notRentDate"], json::array({"2025-12-10"}));
    const json rows = post("carapi/listUserCar.do", {{"page", "1"}, {"pageSize", "10"}}, owner)["data"]["listcar"];
    for (const auto& row : rows) {
        if (row.value("carId", "") != "20002") continue;
        EXPECT_EQ(row.value("state", ""), "0");  // renting again
    }

    // A plan over the first replaces it; newest first.
    ASSERT_EQ(publish("20002", "2025-12-22", "2025-12-23").value("code", ""), "200");
    // Moving the clock a minute gives the two publishes distinct publish times, which the
    // newest-first order depends on.
    now = now + 60;
    // The new span shares a day with the plan confirmed first, so it is warned as an overlap.
    EXPECT_EQ(publish("20002", "2025-12-07", "2025-12-08").value("msg", ""), "该时段已有出租计划，确定重新发布吗？");
    // The confirm replaces the overlapped plan, leaving the far plan published earlier and this
    // one: two in all.
    ASSERT_EQ(publish("20002", "2025-12-07", "2025-12-08", "2").value("code", ""), "200");
    const auto ids = planIds("20002");
    ASSERT_EQ(ids.size(), 2u);
    // 1765036800000 is midnight at the start of the new span, which counts two days with both ends
    // included.
    EXPECT_EQ(plans("20002")["data"]["list"][0].value("startTime", ""), "1765036800000");  // 12-07, the newest
    EXPECT_EQ(plans("20002")["data"]["list"][0].value("days", ""), "2");
    // Page 2 of size 1 holds exactly the second plan.
    EXPECT_EQ(plans("20002", "2", "1")["data"]["list"].size(), 1u);
}

TEST_F(RentPlanRoutesTest, DeletingTheCheckAndTheOwnersCars) {
    // A renter cannot delete the owner's plan; the refusal code is 1003.
    EXPECT_EQ(post("carapi/delCarRentPlan.do", {{"id", "70001"}}, renter).value("code", ""), "1003");
    EXPECT_EQ(post("carapi/delCarRentPlan.do", {{"id", "70001"}}, owner).value("code", ""), "200");
    EXPECT_TRUE(planIds("20001").empty());
    // Deleting a plan that is already gone is refused with the same code.
    EXPECT_EQ(post("carapi/delCarRentPlan.do", {{"id", "70001"}}, owner).value("code", ""), "1003");

    // The pre-publish check passes for the owner's rentable car, refuses the renter, and answers
    // 1607 once the car is paused.
    EXPECT_EQ(post("carapi/isCarRentPlan.do", {{"id", "20002"}}, owner).value("code", ""), "200");
    EXPECT_EQ(post("carapi/isCarRentPlan.do", {{"id", "20002"}}, renter).value("msg", ""), "无权修改该车辆");
    post("carapi/setCarState.do", {{"id", "20002"}, {"state", "1"}}, owner);
    auto paused = post("carapi/isCarRentPlan.do", {{"id", "20002"}}, owner);
    EXPECT_EQ(paused.value("code", ""), "1607");
    EXPECT_EQ(paused.value("msg", ""), "车辆已暂停出租，不能发布出租计划");

    // Lists the owner's cars by id, name and plate beside the plates of the owner's orders; a
    // renter with no cars gets an empty car list.
    auto cars = post("orderapi/getCheckedPlateNum.do", {}, owner);
    ASSERT_EQ(cars.value("code", ""), "200");
    EXPECT_TRUE(cars["data"].contains("plateNumList"));  // the owner orders' plates stay
    EXPECT_EQ(cars["data"]["carList"], json::parse(R"([{"id": "20001", "carName": "大众 朗逸", "plateNum": "京A·3K721"},
        {"id": "20002", "carName": "丰田 卡罗拉", "plateNum": "京B·8M063"},
        {"id": "20006", "carName": "宝马 3系", "plateNum": "沪C·5R8T2"},
        {"id": "20009", "carName": "比亚迪 秦", "plateNum": "京AD·10958"}])"));
    EXPECT_TRUE(post("orderapi/getCheckedPlateNum.do", {}, renter)["data"]["carList"].empty());
}

}  // namespace
}  // namespace mulan::test
