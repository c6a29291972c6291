/*
 * Exercises the sandbox's need routes, where a renter publishes a need for a car over a span and
 * owners recommend their cars to it, and the credit score routes. Each test signs in a seeded
 * renter and owner. post wraps every route as a POST under jxapi and adds the token only when one
 * is given, so an empty token calls the route signed out. The other helpers read per-car states,
 * list needs, and publish a valid need form with chosen fields replaced.
 */
#include <map>
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server starts at 2025-12-06 13:46:40 Beijing time: the seed need 50001 runs 12-12 09:00 to 12-13 18:00.
class NeedRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        ASSERT_FALSE(renter.empty());
        ASSERT_FALSE(owner.empty());
    }
    json post(const std::string& path, httplib::Params params, const std::string& token) {
        if (!token.empty()) params.emplace("token", token);
        return envelope({"POST", "jxapi/" + path, params});
    }
    // Maps each car id to its state towards the plan; a non-200 answer is recorded as a failure
    // and yields an empty map, so the caller's comparison fails too.
    std::map<std::string, std::string> carStates(const std::string& token, const std::string& planId = "50001") {
        std::map<std::string, std::string> states;
        const auto answer = post("carapi/getCarListByPlanId.do", {{"planId", planId}}, token);
        if (answer.value("code", "") != "200") ADD_FAILURE() << answer;
        for (const auto& car : answer["data"]["list"]) {
            states[car.value("id", "")] = car.value("state", "");
        }
        return states;
    }
    json list(const std::string& type, const std::string& token, httplib::Params extra = {}) {
        extra.emplace("type", type);
        extra.emplace("page", "1");
        extra.emplace("pageSize", "10");
        return post("carapi/needCarPlanList.do", extra, token);
    }
    json publish(httplib::Params changes) {
        httplib::Params params{{"startTime", "2025-12-20 09:00:00"}, {"endTime", "2025-12-21 18:00:00"},
                               {"number", "3"}, {"transmission", "2"}, {"content", "春节回老家"}, {"city", "北京"},
                               {"isFloatTime", "0"}, {"categoryIds", "10401,10501"},
                               {"address", "国贸-北京市朝阳区建国门外大街1号"}, {"latitude", "39.908"},
                               {"longitude", "116.459"}};
        // Params is a multimap, so each changed key is erased before its new value goes in;
        // emplace alone would leave two values for that field.
        for (const auto& [key, value] : changes) {
            params.erase(key);
            params.emplace(key, value);
        }
        return post("carapi/releaseNeedCarPlan.do", params, renter);
    }
    std::string renter, owner;
};

TEST_F(NeedRoutesTest, TheOwnersCarsStandTowardsTheNeedsSpan) {
    // 20001 has a not-rentable day on S+6 (cars.json), 20002 the order 30101, 20006 and 20009 nothing in the span.
    EXPECT_EQ(carStates(owner), (std::map<std::string, std::string>{
                                    {"20001", "4"}, {"20002", "2"}, {"20006", "0"}, {"20009", "0"}}));
    const auto notOwner = post("carapi/getCarListByPlanId.do", {{"planId", "50001"}}, renter);
    EXPECT_NE(notOwner.value("code", ""), "200");
    EXPECT_EQ(notOwner["data"].value("codeState", ""), "201");
    EXPECT_EQ(notOwner.value("msg", ""), "您还不是认证车主，不能推荐车辆");

    const auto needs = list("0", "", {{"city", "北京"}})["data"]["list"];
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_EQ(needs[0].value("userName", ""), "王晓明");
    EXPECT_EQ(needs[0].value("days", ""), "2");
    // Expected start in milliseconds: the server's start second floored to a UTC midnight is
    // 1764979200; adding six days (518400) and one hour (3600) gives 1765501200, which is 09:00
    // Beijing time, and multiplying by 1000 gives milliseconds.
    EXPECT_EQ(needs[0].value("startTime", ""), std::to_string((1765000000LL / 86400 * 86400 + 6 * 86400 + 3600) * 1000));
    EXPECT_EQ(needs[0]["categoryList"][0].value("cateName", ""), "大众 朗逸");
    EXPECT_TRUE(list("0", "", {{"city", "上海"}})["data"]["list"].empty());
}

TEST_F(NeedRoutesTest, RecommendingFollowsTheCarsStates) {
    // Each state sent matches the car's state from carStates. A renter is refused outright, 20003
    // is not among the owner's cars for this need, and 20002, which has an order in the span, is
    // refused. 20001, with only a not-rentable day, is accepted, and sending it again as
    // recommended is refused.
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20001"}, {"state", "0"}}, renter)
                  .value("code", ""), "1061");
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20003"}, {"state", "0"}}, owner)
                  .value("code", ""), "1003");
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20002"}, {"state", "2"}}, owner)
                  .value("code", ""), "1063");
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20001"}, {"state", "4"}}, owner)
                  .value("code", ""), "200");
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20001"}, {"state", "1"}}, owner)
                  .value("code", ""), "1062");
    EXPECT_EQ(carStates(owner)["20001"], "1");
    // Recommending it in the span made its not-rentable day rentable again: the car detail shows no such day.
    const auto detail = envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", "20001"}, {"isLongRent", "0"}}});
    EXPECT_TRUE(detail["data"]["car"]["notRentDate"].empty()) << detail["data"];

    const auto seen = list("0", owner)["data"]["list"][0];
    EXPECT_EQ(seen.value("counts", ""), "1");
    EXPECT_EQ(seen.value("isRecommend", ""), "1");
    EXPECT_EQ(seen.value("isRecommendAgain", ""), "1");  // 20006 is still free

    // The renter sees the recommendation on his own needs, flagged isRed until he clears it. The
    // owner may not clear the flag, and the type 1 list needs a token.
    const auto mine = list("1", renter)["data"]["list"][0]["recommendCarList"];
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].value("carOwnerName", ""), "李建国");
    EXPECT_EQ(mine[0].value("isRed", ""), "1");
    const std::string recommendId = mine[0].value("recommendId", "");
    EXPECT_EQ(post("carapi/cancelRecommendCarRed.do", {{"recommendId", recommendId}}, owner).value("code", ""), "1003");
    EXPECT_EQ(post("carapi/cancelRecommendCarRed.do", {{"recommendId", recommendId}}, renter).value("code", ""), "200");
    EXPECT_EQ(list("1", renter)["data"]["list"][0]["recommendCarList"][0].value("isRed", ""), "0");
    EXPECT_EQ(list("1", "").value("code", ""), "401");
}

TEST_F(NeedRoutesTest, PublishingRefusesWhatTheFormWouldNotSend) {
    // Each case changes one field of publish's valid form, and the failure message names that
    // field. A start a quarter hour before the earliest one accepted below gets 1064, and a start
    // without seconds gets 1003. Content over 200 characters or made only of blanks gets 1067.
    const struct {
        httplib::Params changes;
        const char* code;
    } cases[] = {
        {{{"startTime", "2025-12-07 23:45:00"}}, "1064"},
        {{{"endTime", "2026-06-11 10:00:00"}}, "1065"},
        {{{"endTime", "2025-12-20 09:30:00"}}, "1066"},
        {{{"startTime", "2025-12-20 09:00"}}, "1003"},
        {{{"content", std::string(201, 'a')}}, "1067"},
        {{{"content", "   "}}, "1067"},
        {{{"address", ""}}, "1068"},
        {{{"categoryIds", "10401,99999"}}, "1003"},
        {{{"transmission", "4"}}, "1003"},
    };
    for (const auto& c : cases) EXPECT_EQ(publish(c.changes).value("code", ""), c.code) << c.changes.begin()->first;

    // Both boundaries pass: the earliest accepted start, and content of exactly 200 characters.
    const auto answer = publish({{"startTime", "2025-12-08 00:00:00"}, {"content", std::string(200, 'a')}});
    ASSERT_EQ(answer.value("code", ""), "200");
    EXPECT_EQ(answer["data"], (json{{"isPrompt", true}, {"isHaveHeadPic", true}, {"isZmxyUser", true},
                                   {"isOccupationUser", false}}));
    const auto mine = list("1", renter)["data"]["list"];
    ASSERT_EQ(mine.size(), 2u);  // the new one first
    EXPECT_EQ(mine[0]["categoryList"].size(), 2u);
    EXPECT_EQ(mine[0].value("transmission", ""), "2");
}

TEST_F(NeedRoutesTest, OnlyTheRenterDeletesHisNeed) {
    const std::string other = signIn("13800000003");
    // Another renter cannot delete the need. After its renter does, it leaves his list and takes
    // no more recommendations.
    EXPECT_EQ(post("carapi/delNeedCarPlan.do", {{"id", "50001"}}, other).value("code", ""), "1003");
    EXPECT_EQ(post("carapi/delNeedCarPlan.do", {{"id", "50001"}}, renter).value("code", ""), "200");
    EXPECT_TRUE(list("1", renter)["data"]["list"].empty());
    EXPECT_EQ(post("carapi/recommendCar.do", {{"planId", "50001"}, {"carId", "20006"}, {"state", "0"}}, owner)
                  .value("code", ""), "1003");
}

TEST_F(NeedRoutesTest, CreditScoreParametersAndResult) {
    // parseParams accepts the signed parameters back only behind the authorized: prefix. It
    // reports success 0 for an empty value or for the prefix followed by anything else.
    const auto sign = post("zmxyapi/getZmxyParamsAndSign.do", {}, renter)["data"];
    EXPECT_FALSE(sign.value("sign", "").empty());
    EXPECT_FALSE(sign.value("params", "").empty());
    // The credit service hands the parameters back behind its mark of consent.
    const auto result =
        post("zmxyapi/parseParams.do", {{"params", "authorized:" + sign.value("params", "")}}, renter)["data"];
    EXPECT_EQ(result.value("success", ""), "1");
    EXPECT_EQ(result.value("isAuthorized", ""), "1");
    EXPECT_EQ(result.value("depositReducedWay", ""), "1");
    EXPECT_EQ(result.value("discountDeposit", ""), "500");
    for (const char* params : {"", "authorized:x"}) {
        EXPECT_EQ(post("zmxyapi/parseParams.do", {{"params", params}}, renter)["data"].value("success", ""), "0")
            << params;
    }
}

}  // namespace
}  // namespace mulan::test
