/*
 * Checks the owner's car pricing and booking-rule routes in the sandbox: model price ranges,
 * monthly rent, length discounts, delivery to the door, day and holiday prices, auto-accept terms,
 * rent plans and the management answer. SetUp starts a fresh sandbox and signs in 13800000002
 * before each test, and post adds that token and the jxapi/ prefix. Saves are read back through
 * manageRecord, the owner's view, or carDetail, the renter's tokenless view, which shows both that
 * a value was stored and where it surfaces. Cars 20001 and 20002 are used as this owner's and
 * 20007 as another owner's.
 */
#include <string>
#include <utility>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class PriceRoutesTest : public SandboxTest {
protected:
    // An ASSERT in SetUp stops the test before its body when sign-in fails, so no test body runs
    // with an empty token.
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        ASSERT_FALSE(owner.empty());
    }
    // Taking params by value lets each call add the token without altering the caller's list.
    json post(const std::string& path, httplib::Params params, const std::string& token) {
        params.emplace("token", token);
        return envelope({"POST", "jxapi/" + path, params});
    }
    json manageRecord(const std::string& carId) {
        return post("carapi/carManageDetail.do", {{"carId", carId}}, owner)["data"]["car"];
    }
    // Asks without a token and with isLongRent 0, so it returns the listed day-rent detail a
    // renter sees.
    json carDetail(const std::string& carId) {
        return envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", carId}, {"isLongRent", "0"}}})["data"]["car"];
    }
    std::string owner;
};

// Each model answers a listed rent and a min–max range per kind, 0 by day and 1 by month; for
// example, 10401 by month gives 3800 within 2995 to 4995.
TEST_F(PriceRoutesTest, ModelRangesByDayAndByMonth) {
    struct Case {
        std::string id, kind, rent, minRent, maxRent;
    } cases[] = {
        {"10401", "0", "150", "85", "350"},  {"10401", "1", "3800", "2995", "4995"},
        {"10501", "0", "180", "125", "345"}, {"10501", "1", "4200", "3500", "5000"},
    };
    for (const auto& c : cases) {
        auto answer = post("dicapi/getCarCategoryByCarId.do", {{"id", c.id}, {"isLongRent", c.kind}}, owner);
        ASSERT_EQ(answer.value("code", ""), "200") << c.id;
        EXPECT_EQ(answer["data"].value("rent", ""), c.rent);
        EXPECT_EQ(answer["data"].value("minRent", ""), c.minRent);
        EXPECT_EQ(answer["data"].value("maxRent", ""), c.maxRent);
    }
    // An empty or unknown id gets code 1003 with the parameter-error message.
    for (const std::string id : {"", "99999"}) {
        auto answer = post("dicapi/getCarCategoryByCarId.do", {{"id", id}, {"isLongRent", "0"}}, owner);
        EXPECT_EQ(answer.value("code", ""), "1003");
        EXPECT_EQ(answer.value("msg", ""), "参数错误");
    }
}

// The refused prices 2994 and 4996 sit one outside the 2995–4995 monthly range that model 10401
// answers above, and 3800.5 fails as a price that is not whole. A longRentState of 2 and another
// owner's car count as parameter errors.
TEST_F(PriceRoutesTest, MonthlyRentIsRefusedOutsideItsRulesAndFollowedByTheCarDetail) {
    struct Case {
        std::string carId, price, state, code;
    } refusals[] = {
        {"20002", "3800", "1", "1050"},  // monthly rent not open for the car ("isLongRent" "0")
        {"20001", "2994", "1", "1051"},
        {"20001", "4996", "1", "1051"},
        {"20001", "3800.5", "1", "1051"},
        {"20001", "3800", "2", "1003"},
        {"20007", "3800", "1", "1003"},  // another owner's car
    };
    for (const auto& c : refusals) {
        auto answer = post("carapi/setLongRentMoneyAndState.do",
                           {{"id", c.carId}, {"longRentPrice", c.price}, {"longRentState", c.state}}, owner);
        EXPECT_EQ(answer.value("code", ""), c.code) << c.carId << " " << c.price;
    }
    // An accepted save stores price and state together: the renter's detail shows the price and
    // the owner's record shows the state.
    auto saved = post("carapi/setLongRentMoneyAndState.do",
                      {{"id", "20001"}, {"longRentPrice", "4100"}, {"longRentState", "0"}}, owner);
    ASSERT_EQ(saved.value("code", ""), "200");
    EXPECT_EQ(carDetail("20001").value("longRentPrice", ""), "4100");
    EXPECT_EQ(manageRecord("20001").value("longRentState", ""), "0");
}

TEST_F(PriceRoutesTest, DiscountsMustBeStepsThatNeverRiseWithTheLength) {
    auto loaded = post("carapi/getCarDiscount.do", {{"id", "20001"}}, owner);
    ASSERT_EQ(loaded.value("code", ""), "200");
    // Unset discounts come back as empty strings, not missing keys, for 20001 and 20002 alike.
    EXPECT_EQ(loaded["data"], (json{{"discount3", ""}, {"discount5", "9.0"}, {"discount7", ""}, {"discount15", ""}}));
    EXPECT_EQ(post("carapi/getCarDiscount.do", {{"id", "20002"}}, owner)["data"],
              (json{{"discount3", ""}, {"discount5", ""}, {"discount7", ""}, {"discount15", ""}}));

    struct Case {
        std::string d3, d5, d7, d15, code;
    } cases[] = {
        {"9.0", "9.5", "", "", "1052"},  // rises with the length
        {"8.8", "", "", "", "1052"},     // not a step
        {"9.5", "", "9.5", "8.0", "200"},
    };
    // Cases run in order on 20002. The last passes although its 3-day and 7-day values are equal
    // and its 5-day value is empty, so blanks are skipped and equal neighbours do not count as
    // rising.
    for (const auto& c : cases) {
        auto answer = post("carapi/setCarDiscount.do",
                           {{"id", "20002"}, {"discount3", c.d3}, {"discount5", c.d5}, {"discount7", c.d7},
                            {"discount15", c.d15}},
                           owner);
        EXPECT_EQ(answer.value("code", ""), c.code) << c.d3 << c.d5;
    }
    EXPECT_EQ(post("carapi/getCarDiscount.do", {{"id", "20002"}}, owner)["data"].value("discount15", ""), "8.0");
    // Reading another owner's discounts is refused.
    EXPECT_EQ(post("carapi/getCarDiscount.do", {{"id", "20007"}}, owner).value("code", ""), "1003");
}

TEST_F(PriceRoutesTest, DeliveryToTheDoorIsStoredAndDecidesTheFeeAnswer) {
    // A value of 2 is refused, as is another owner's car even with a value of 1.
    EXPECT_EQ(post("carapi/saveCarDoorConfig.do", {{"id", "20002"}, {"isCarDoor", "2"}}, owner).value("code", ""),
              "1003");
    EXPECT_EQ(post("carapi/saveCarDoorConfig.do", {{"id", "20007"}, {"isCarDoor", "1"}}, owner).value("code", ""),
              "1003");
    ASSERT_EQ(post("carapi/saveCarDoorConfig.do", {{"id", "20002"}, {"isCarDoor", "1"}}, owner).value("code", ""),
              "200");
    // The accepted setting reaches both the renter's detail and the owner's record, and the fee
    // answer then includes limitArea.
    EXPECT_EQ(carDetail("20002").value("isCarDoor", ""), "1");
    EXPECT_EQ(manageRecord("20002").value("isCarDoor", ""), "1");
    auto fee = post("carapi/getCarDoorMoneyLimitArea.do", {{"id", "20002"}}, owner);
    EXPECT_EQ(fee.value("code", ""), "200");
    EXPECT_TRUE(fee["data"].contains("limitArea"));
}

TEST_F(PriceRoutesTest, DayAndHolidayPricesWithinTheModelsRange) {
    struct Case {
        std::string money, holiday, code;
    } cases[] = {
        {"124", "200", "1606"}, {"346", "400", "1606"}, {"180", "179", "1606"},
        {"180", "10000", "1606"}, {"18x", "200", "1606"}, {"190", "380", "200"},
    };
    // This route is sent as GET with the token among its own params rather than through post.
    // 20002's model 10501 allows 125 to 345 by day, so 124 and 346 fail. A holiday price below the
    // day price, a holiday price of 10000 or a non-number also fails, while 190 with 380 passes.
    for (const auto& c : cases) {
        auto answer = envelope({"GET", "jxapi/carapi/saveMoneys.do",
                                {{"token", owner}, {"carId", "20002"}, {"money", c.money}, {"holidayMoney", c.holiday}}});
        EXPECT_EQ(answer.value("code", ""), c.code) << c.money << " " << c.holiday;
    }
    EXPECT_EQ(carDetail("20002").value("money", ""), "190");
    EXPECT_EQ(manageRecord("20002").value("holidayMoney", ""), "380");
}

TEST_F(PriceRoutesTest, AutoAcceptIsTheOwnersAndChecked) {
    auto loaded = post("carapi/getAutoConnectConfig.do", {{"id", "20002"}}, owner)["data"]["car"];
    // Defaults are in seconds: 86400 is one day, 1728000 is twenty days and 3600 is one hour.
    EXPECT_EQ(loaded.value("isAutoReceived", ""), "0");
    EXPECT_EQ(loaded.value("shortestRentalTime", ""), "86400");
    EXPECT_EQ(loaded.value("longestRentalTime", ""), "1728000");
    EXPECT_EQ(loaded.value("orderIntervalTime", ""), "3600");
    EXPECT_EQ(loaded.value("orderLimitTime", ""), "0");
    EXPECT_FALSE(loaded.contains("autoReceivedDesc")) << "the owner's terms carry no description";

    // Each save sends the same 1800-second interval, and only the last accepted save is read back.
    auto save = [&](const std::string& on, const std::string& shortest, const std::string& longest,
                    const std::string& days) {
        return post("carapi/saveAutoReceived.do",
                    {{"carId", "20002"}, {"isAutoReceived", on}, {"shortestRentalTime", shortest},
                     {"longestRentalTime", longest}, {"orderIntervalTime", "1800"}, {"orderLimitTime", days}},
                    owner)
            .value("code", "");
    };
    // The refusals here are a shortest time above the longest, a day choice of 3, and a negative
    // shortest time.
    EXPECT_EQ(save("1", "172800", "86400", "0"), "1003");
    EXPECT_EQ(save("1", "0", "172800", "3"), "1003");
    EXPECT_EQ(save("1", "-1", "172800", "0"), "1003");
    // The longest rent stays within what the day choice allows: 20 days, 5 on weekdays, 2 at weekends.
    EXPECT_EQ(save("1", "86400", "2592000", "0"), "1003");
    EXPECT_EQ(save("1", "0", "518400", "1"), "1003");
    EXPECT_EQ(save("1", "0", "259200", "2"), "1003");
    // Each limit itself passes: 1728000, 432000 and 172800 seconds are 20, 5 and 2 days. A
    // shortest time of 0 is also accepted.
    EXPECT_EQ(save("1", "0", "1728000", "0"), "200");
    EXPECT_EQ(save("1", "0", "432000", "1"), "200");
    EXPECT_EQ(save("1", "0", "172800", "2"), "200");
    // The last accepted save stands, and the renter's detail shows auto-accept switched on.
    auto reloaded = post("carapi/getAutoConnectConfig.do", {{"id", "20002"}}, owner)["data"]["car"];
    EXPECT_EQ(reloaded.value("isAutoReceived", ""), "1");
    EXPECT_EQ(reloaded.value("orderIntervalTime", ""), "1800");
    EXPECT_EQ(carDetail("20002").value("isAutoReceived", ""), "1");
}

// A demo car stored with 30 days answers the 20 the screen's slider reaches, to its owner and to renters alike.
TEST_F(PriceRoutesTest, AutoAcceptTermsAreAnsweredWithinTheDayChoicesLimit) {
    const json own = post("carapi/getAutoConnectConfig.do", {{"id", "20001"}}, owner)["data"]["car"];
    EXPECT_EQ(own.value("shortestRentalTime", ""), "86400");
    EXPECT_EQ(own.value("longestRentalTime", ""), "1728000");
    EXPECT_EQ(own.value("orderLimitTime", ""), "0");
    // The empty token sends the request without a user, and the same capped value comes back.
    const json listed = post("carapi/getAutoConnectConfig.do", {{"id", "20001"}}, "")["data"]["car"];
    EXPECT_EQ(listed.value("longestRentalTime", ""), "1728000");
}

TEST_F(PriceRoutesTest, ARentPlanIsCheckedForTheOwnerOnly) {
    EXPECT_EQ(post("carapi/isCarRentPlan.do", {{"id", "20002"}}, owner).value("code", ""), "200");
    // Another owner's car is refused.
    EXPECT_EQ(post("carapi/isCarRentPlan.do", {{"id", "20007"}}, owner).value("code", ""), "1003");
}

TEST_F(PriceRoutesTest, TheManagementAnswerCarriesTheOwnersRecordAndCounts) {
    auto answer = post("carapi/carManageDetail.do", {{"carId", "20002"}}, owner);
    ASSERT_EQ(answer.value("code", ""), "200");
    const auto& data = answer["data"];
    EXPECT_EQ(data.value("carIntentionCount", ""), "128");
    // Reading with the default x makes the check fail if the key is absent, so the answer must
    // carry it as an empty string.
    EXPECT_EQ(data.value("byCarPeriod", "x"), "");  // the owner has set no hours for 20002
    const auto& car = data["car"];
    // These are the owner's stored values for 20002.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"userrate", "76"}, {"successRentTimes", "11"}, {"isPrompt", "1"}, {"holidayMoney", "282"},
             {"money", "188"}, {"isShowLongRent", "1"}, {"isLongRent", "0"}, {"carState", "3"}}) {
        EXPECT_EQ(car.value(key, ""), value) << key;
    }
    EXPECT_EQ(car["tCarCategory"].value("id", ""), "10501");
    EXPECT_TRUE(car["mapimages"].is_array());
    // The renter's detail keeps the listed values; the rental count is one, the same on both.
    EXPECT_EQ(carDetail("20002").value("userrate", ""), "92");
    EXPECT_EQ(carDetail("20002").value("successRentTimes", ""), "11");
}

}  // namespace
}  // namespace mulan::test
