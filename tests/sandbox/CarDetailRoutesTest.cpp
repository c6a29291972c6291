/*
 * Tests the sandbox's car detail, comment, statistics, favourite and like routes against its demo
 * data, with SetUp starting a fresh sandbox for each test. Each helper builds the parameters for
 * one route and returns the answer envelope. In that envelope "code" is "200" on success, "1003"
 * on refused input and "401" without a token. The favourites test depends on its call order inside
 * one sandbox: each collect, uncollect or like changes counts that later detail and list calls
 * read back.
 */
#include <string>
#include <vector>

#include "mulan-sandbox/CarCatalogue.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class CarDetailRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    // The token is added only when given, so an anonymous call sends none and isCollect then reads
    // "0". longRent is passed through as the isLongRent flag.
    json detail(const std::string& carId, const std::string& token = "", const std::string& longRent = "0") {
        httplib::Params params{{"carId", carId}, {"isLongRent", longRent}};
        if (!token.empty()) params.emplace("token", token);
        return envelope({"POST", "jxapi/carapi/carDetail.do", params});
    }
    // Page and size go out as raw strings so the test can also send invalid ones such as "0" or
    // "x".
    json comments(const std::string& carId, const std::string& page, const std::string& size) {
        return envelope({"POST", "jxapi/carapi/carComment.do", {{"id", carId}, {"page", page}, {"pageSize", size}}});
    }
    json collect(const std::string& token, const std::string& userId, const std::string& carId, const std::string& type) {
        return envelope({"GET", "jxapi/carapi/collectCar.do",
                         {{"token", token}, {"userId", userId}, {"carId", carId}, {"type", type}}});
    }
    // Always asks for user 10001, page 1 and 10 rows, and returns the ids in the answer's order.
    std::vector<std::string> favouriteIds(const std::string& token) {
        std::vector<std::string> ids;
        const json answer = envelope({"POST", "jxapi/carapi/collectCarList.do",
                                      {{"token", token}, {"userId", "10001"}, {"page", "1"}, {"pageSize", "10"}}});
        // A missing carList falls back to an empty array, so the result is then an empty vector,
        // not an exception.
        for (const auto& car : answer["data"].value("carList", json::array())) ids.push_back(car.value("id", ""));
        return ids;
    }
};

TEST_F(CarDetailRoutesTest, TheCarWithItsOwnerDaysAndTerms) {
    auto answer = detail("20002");
    ASSERT_EQ(answer.value("code", ""), "200");
    const json& car = answer["data"]["car"];
    EXPECT_EQ(car.value("plateNum", ""), "京B·8M063");
    EXPECT_EQ(car.value("praiseTimes", ""), "21");
    EXPECT_EQ(car.value("collectTimes", ""), "40");
    EXPECT_EQ(car["baseUser"].value("phone", ""), "13800000002");  // compared by the client, never shown
    EXPECT_EQ(car.value("isCollect", ""), "0");
    EXPECT_TRUE(answer["data"].contains("byCarPeriod"));
    EXPECT_TRUE(answer["data"].contains("shareInfo"));

    auto first = detail("20001");
    EXPECT_EQ(first["data"]["car"]["notRentDate"], json::array({"2025-12-12"}));  // today + 6, Beijing
    EXPECT_EQ(first["data"]["car"]["occupyTime"][0].value("date", ""), "2025-12-08");
    EXPECT_EQ(detail("20001", "", "1")["data"]["car"].value("isLongRent", ""), "1");

    // Cars that were never listed still answer 200, so the detail route finds a car whether or not
    // it is listed.
    for (const char* listedNever : {"20013", "20014"}) EXPECT_EQ(detail(listedNever).value("code", ""), "200");
    // An unknown id is not an HTTP failure: it is an envelope with code 1003 and a message.
    auto unknown = detail("99999");
    EXPECT_EQ(unknown.value("code", ""), "1003");
    EXPECT_EQ(unknown.value("msg", ""), "车辆不存在");

    auto terms = envelope({"POST", "jxapi/carapi/getAutoConnectConfig.do", {{"id", "20001"}}});
    // Terms are in seconds. 86400 is one day, and 1728000 is 20 × 86400, so a car's 30-day limit
    // comes back capped at 20 days.
    EXPECT_EQ(terms["data"]["car"].value("shortestRentalTime", ""), "86400");
    EXPECT_EQ(terms["data"]["car"].value("longestRentalTime", ""), "1728000") << "30 days held to the 20 allowed";
    EXPECT_EQ(terms["data"]["car"].value("orderLimitTime", ""), "0");
    EXPECT_EQ(terms["data"]["car"].size(), 3u) << "the listed terms only";
}

TEST_F(CarDetailRoutesTest, CommentsNewestFirstInPages) {
    auto page1 = comments("20001", "1", "20");
    ASSERT_EQ(page1.value("code", ""), "200");
    // With 23 comments and 20 per page, page 1 is full and page 2 holds 23 − 20 = 3.
    EXPECT_EQ(page1["data"].value("commentCount", ""), "23");
    EXPECT_EQ(page1["data"].value("comprehensiveScoreAvg", ""), "4.8");
    const auto& list = page1["data"]["listComment"];
    ASSERT_EQ(list.size(), 20u);
    // createTime strings of equal width compare in time order, so a greater first entry means
    // newest first.
    EXPECT_GT(list[0].value("createTime", ""), list[1].value("createTime", ""));
    EXPECT_EQ(comments("20001", "2", "20")["data"]["listComment"].size(), 3u);

    auto second = comments("20002", "1", "3");
    EXPECT_EQ(second["data"].value("commentCount", ""), "5");
    EXPECT_EQ(second["data"].value("comprehensiveScoreAvg", ""), "4.6");
    // A car with no comments gets an empty list, not an error.
    EXPECT_EQ(comments("20003", "1", "3")["data"]["listComment"].size(), 0u);

    // Page 0, a non-numeric page and a page size of 51 are each refused with 1003.
    for (const auto& [page, size] : std::vector<std::pair<std::string, std::string>>{{"0", "3"}, {"x", "3"}, {"1", "51"}}) {
        EXPECT_EQ(comments("20001", page, size).value("code", ""), "1003") << page << " " << size;
    }

    // An empty userId is refused, and a known one is counted.
    EXPECT_EQ(envelope({"POST", "jxapi/statisticsapi/clickCarDetail.do", {{"carId", "20001"}, {"userId", ""}}})
                  .value("code", ""), "1003");
    EXPECT_EQ(envelope({"POST", "jxapi/statisticsapi/clickCarDetail.do", {{"carId", "20001"}, {"userId", "10001"}}})
                  .value("code", ""), "200");
}

TEST_F(CarDetailRoutesTest, FavouritesAndLikesAreTheCallersAndCountForEveryone) {
    const std::string renter = signIn("13800000001");
    ASSERT_FALSE(renter.empty());
    EXPECT_EQ(detail("20001", renter)["data"]["car"].value("isCollect", ""), "1");  // a favourite from the start
    EXPECT_EQ(detail("20003", renter)["data"]["car"].value("isCollect", ""), "0");
    // His newest message tells of 丰田 卡罗拉 as his favourite: its heart is full too.
    EXPECT_EQ(detail("20002", renter)["data"]["car"].value("isCollect", ""), "1");

    EXPECT_EQ(collect(renter, "10002", "20003", "0").value("code", ""), "1003");  // not the token's user
    // Type "0" adds a favourite and type "1" (below) removes it. Both calls must match the token's
    // own user.
    ASSERT_EQ(collect(renter, "10001", "20003", "0").value("code", ""), "200");
    ASSERT_EQ(collect(renter, "10001", "20003", "0").value("code", ""), "200");  // again: no second count
    auto car = detail("20003", renter)["data"]["car"];
    EXPECT_EQ(car.value("isCollect", ""), "1");
    // The count went up once although collect succeeded twice, and anonymous readers see the same
    // count.
    EXPECT_EQ(car.value("collectTimes", ""), "20");
    EXPECT_EQ(detail("20003")["data"]["car"].value("collectTimes", ""), "20");  // everyone sees the count
    EXPECT_EQ(detail("20003")["data"]["car"].value("isCollect", ""), "0");

    // The new favourite comes ahead of the seeded ones, which keep their order.
    EXPECT_EQ(favouriteIds(renter), (std::vector<std::string>{"20003", "20001", "20006", "20002"}))
        << "the favourites list shows the new favourite first";

    ASSERT_EQ(collect(renter, "10001", "20003", "1").value("code", ""), "200");
    // Removing the favourite takes the count back from 20 to 19.
    EXPECT_EQ(detail("20003", renter)["data"]["car"].value("collectTimes", ""), "19");
    ASSERT_EQ(collect(renter, "10001", "20001", "1").value("code", ""), "200");
    EXPECT_EQ(favouriteIds(renter), (std::vector<std::string>{"20006", "20002"}));
    EXPECT_EQ(detail("20001", renter)["data"]["car"].value("isCollect", ""), "0");

    auto like = [&](const std::string& token) {
        return envelope({"GET", "jxapi/carapi/carPraise.do", {{"token", token}, {"carId", "20002"}, {"userId", "10001"}}});
    };
    // The first like succeeds with 1, and a second like by the same user gets 0. A call without a
    // token is refused with 401.
    EXPECT_EQ(like(renter)["success"], 1);
    EXPECT_EQ(like(renter)["success"], 0);
    EXPECT_EQ(like("").value("code", ""), "401");
    car = detail("20002", renter)["data"]["car"];
    // Only the one accepted like counts: 21 becomes 22.
    EXPECT_EQ(car.value("praiseTimes", ""), "22");
    EXPECT_EQ(car.value("isPraise", ""), "1");
}

}  // namespace
}  // namespace mulan::test
