/*
 * Drives the one-key rent routes of the sandbox server. The renter opens a request, and each
 * fitting free car of another owner gets a copy in its owner's request list. Owners answer or give
 * up within time limits, and later search rounds with the batch id report the answers. The renter
 * then rents one answer into an order or cancels the request. The fixture signs in three users and
 * sets the clock 45 minutes after kStart. Tests move now to cross the limits, and read state
 * through the owners' request lists.
 */
#include <set>
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server's clock starts at 2025-12-06 13:46:40 Beijing time, and moves on to 14:31: the accepted renewal of
// 比亚迪 秦 (30110, to tomorrow 16:00, to be paid by 14:30) lapses unpaid and the car is free tomorrow. The renter asks from 望京 for
// tomorrow; 李建国 (13800000002) and 13800000003 own the Beijing cars.
class AKeyRentRoutesTest : public SandboxTest {
protected:
    // Pickup and return fall on the morning and the evening of the day after the sandbox's start.
    static constexpr const char* kTomorrowMorning = "2025-12-07 10:00";
    static constexpr const char* kTomorrowEvening = "2025-12-07 18:00";

    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        otherOwner = signIn("13800000003");
        ASSERT_FALSE(renter.empty());
        ASSERT_FALSE(owner.empty());
        ASSERT_FALSE(otherOwner.empty());
        // Tests that need the earlier clock set now back to kStart themselves.
        now = kStart + 45 * 60;
    }

    // Adds the caller's token to the form and posts it through envelope, so each helper below
    // returns the whole JSON answer.
    json call(const char* path, const std::string& token, httplib::Params params) {
        params.emplace("token", token);
        return envelope({"POST", path, params});
    }
    // An empty token means the renter asks; the gearbox and seats defaults, both "1", fit the
    // widest set of cars.
    json search(const std::string& round, const std::string& batchId = "", const std::string& gearbox = "1",
                const std::string& seats = "1", const char* latitude = "39.99", const char* longitude = "116.48",
                const std::string& token = "", const char* from = kTomorrowMorning, const char* to = kTomorrowEvening) {
        // An empty batchId on round 1 opens a new request; later rounds pass the returned batchId.
        return call("jxapi/smartCarApi/smartSearchCar.do", token.empty() ? renter : token,
                    {{"byCarTime", from}, {"backCarTime", to}, {"latitude", latitude}, {"longitude", longitude},
                     {"transmission", gearbox}, {"seatNum", seats}, {"requestNum", round}, {"batchId", batchId},
                     {"requestId", ""}, {"city", "北京"}});
    }
    // Only the first page of ten rows is read, so the lookups below see no further rows.
    json requests(const std::string& token, int page = 1) {
        return call("jxapi/smartCarApi/carRentalRequestList.do", token,
                    {{"userId", ""}, {"page", std::to_string(page)}, {"pageSize", "10"}})["data"]["listCar"];
    }
    // The owner's request for the car, newest first.
    std::string transitOf(const std::string& token, const std::string& carId) {
        // Returns the first match in list order, or an empty string when the car has no row.
        for (const auto& row : requests(token)) {
            if (row.value("carId", "") == carId) return row.value("transitId", "");
        }
        return {};
    }
    std::string stateOf(const std::string& token, const std::string& transitId) {
        // Returns an empty string when the list has no such transit.
        for (const auto& row : requests(token)) {
            if (row.value("transitId", "") == transitId) return row.value("state", "");
        }
        return {};
    }
    // A set drops order and duplicates, so comparisons check only which cars were reached.
    static std::set<std::string> carIds(const json& list) {
        std::set<std::string> ids;
        for (const auto& row : list) ids.insert(row.value("carId", ""));
        return ids;
    }
    std::string code(const char* path, const std::string& token, const std::string& transitId) {
        return call(path, token, {{"transitId", transitId}}).value("code", "");
    }

    std::string renter, owner, otherOwner;
};

// While 比亚迪 秦's accepted renewal waits for payment, the car is not free over it.
TEST_F(AKeyRentRoutesTest, ACarIsNotFreeOverItsAcceptedRenewal) {
    // At kStart the accepted renewal still waits for payment, so car 20009 is missing from the set
    // the next test expects.
    now = kStart;
    ASSERT_EQ(search("1").value("code", ""), "200");
    EXPECT_EQ(carIds(requests(owner)), (std::set<std::string>{"20001", "20012", "20016", "20019"}));
}

TEST_F(AKeyRentRoutesTest, ARequestReachesTheNearFreeFittingCarsOfOtherOwners) {
    auto opened = search("1");
    ASSERT_EQ(opened.value("code", ""), "200") << opened.dump();
    // Round 1 returns the new ids but no cars, since no owner has answered yet.
    EXPECT_FALSE(opened["data"].value("batchId", "").empty());
    EXPECT_FALSE(opened["data"].value("requestId", "").empty());
    EXPECT_TRUE(opened["data"]["listCar"].empty());
    // 李建国's listed Beijing cars free tomorrow: not 卡罗拉 (taken 10:00–16:00), not Model 3 (not for rent), not
    // the paused 轩逸 nor the Shanghai 宝马.
    EXPECT_EQ(carIds(requests(owner)), (std::set<std::string>{"20001", "20009", "20012", "20016", "20019"}));

    struct Case {
        const char* name;
        const char* gearbox;
        const char* seats;
        const char* latitude;
        const char* longitude;
        std::set<std::string> ownerCars, otherOwnerCars;
    };
    const std::vector<Case> cases{
        // 陈思雨's manual 大众 朗逸 (20011) is taken tomorrow by 30109, waiting for its deposit.
        {"manual", "3", "1", "39.99", "116.48", {"20016"}, {"20015"}},
        {"six seats or more", "1", "3", "39.99", "116.48", {}, {"20010", "20017", "20020"}},
        {"far from Beijing", "1", "1", "30.65", "104.08", {}, {}},
    };
    for (const auto& c : cases) {
        // Each case restarts the sandbox and signs in again, so requests from earlier cases cannot
        // linger in the lists.
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        otherOwner = signIn("13800000003");
        ASSERT_EQ(search("1", "", c.gearbox, c.seats, c.latitude, c.longitude).value("code", ""), "200") << c.name;
        EXPECT_EQ(carIds(requests(owner)), c.ownerCars) << c.name;
        EXPECT_EQ(carIds(requests(otherOwner)), c.otherOwnerCars) << c.name;
    }

    // An owner asking reaches no car of his own.
    startSandbox();
    // After this restart only the owner is signed in, and the search passes his token instead of
    // the renter's.
    owner = signIn("13800000002");
    ASSERT_EQ(search("1", "", "1", "1", "39.99", "116.48", owner).value("code", ""), "200");
    EXPECT_TRUE(requests(owner).empty());
}

TEST_F(AKeyRentRoutesTest, UnreadableReversedOrPastTimesAreRefused) {
    const std::vector<std::pair<const char*, const char*>> spans{
        {"明天上午", kTomorrowEvening}, {kTomorrowEvening, kTomorrowMorning}, {"2025-12-06 12:00", kTomorrowEvening}};
    for (const auto& [from, to] : spans) {
        auto refused = search("1", "", "1", "1", "39.99", "116.48", "", from, to);
        EXPECT_EQ(refused.value("code", ""), "1003") << from << " " << to;
    }
    // Refused searches send no copy to any owner.
    EXPECT_TRUE(requests(owner).empty());
}

TEST_F(AKeyRentRoutesTest, OwnersSeeTheRequestAndEachAnswerIsReportedOnceNewestFirst) {
    const std::string batchId = search("1")["data"].value("batchId", "");
    const auto rows = requests(owner);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].value("renterName", ""), "王晓明");
    EXPECT_EQ(rows[0].value("renterDesc", ""), "已租车2次，驾龄5年");  // 30105 and 30004, returned
    EXPECT_EQ(rows[0].value("useLongTime", ""), "1天");
    EXPECT_EQ(rows[0].value("state", ""), "1");
    // byCarTime is reported as milliseconds since the epoch, as a string.
    EXPECT_EQ(rows[0].value("byCarTime", ""), "1765072800000");  // 2025-12-07 10:00 Beijing

    const std::string langyi = transitOf(owner, "20001"), qin = transitOf(owner, "20009");
    auto detail = call("jxapi/smartCarApi/carRentalRequest.do", owner, {{"transitId", langyi}})["data"]["listCar"];
    EXPECT_EQ(detail.value("carName", ""), "大众 朗逸");
    // surplusTime is in milliseconds: 1800000 is the 30 minutes left to answer.
    EXPECT_EQ(detail.value("surplusTime", ""), "1800000");
    EXPECT_EQ(detail.value("money", ""), "158.00");
    EXPECT_EQ(detail.value("renterPhone", ""), "138****0001");
    EXPECT_EQ(code("jxapi/smartCarApi/carRentalRequest.do", otherOwner, langyi), "1003") << "not his request";

    // The second answer is given a minute after the first, so the two show different time left in
    // round 2.
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, qin), "200");
    now = now + 60;
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, langyi), "200");
    auto second = search("2", batchId)["data"];
    EXPECT_EQ(second.value("batchId", ""), batchId);
    ASSERT_EQ(second["listCar"].size(), 2u);
    EXPECT_EQ(second["listCar"][0].value("carId", ""), "20001");
    // The newest answer comes first with 600000 ms (ten minutes) left, and the earlier one with
    // 540000 ms.
    EXPECT_EQ(second["listCar"][0].value("surplusTime", ""), "600000");
    EXPECT_EQ(second["listCar"][1].value("surplusTime", ""), "540000");
    EXPECT_EQ(second["listCar"][0].value("backCarTime", ""), "1765101600000");
    // Round 3 is empty because each answer is reported once.
    EXPECT_TRUE(search("3", batchId)["data"]["listCar"].empty()) << "each answer once";
    // State "2" marks an answered copy, "1" an awaiting one; "5" (given up), "4" (rented) and "3"
    // (closed) follow below.
    EXPECT_EQ(stateOf(owner, langyi), "2");
    EXPECT_EQ(search("2", "B999").value("code", ""), "1003");
}

TEST_F(AKeyRentRoutesTest, AnswersMoveOnlyFromAwaitingAndWithinTheirTime) {
    search("1");
    const std::string langyi = transitOf(owner, "20001"), qin = transitOf(owner, "20009"),
                      passat = transitOf(owner, "20019");
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, langyi), "200");
    // A copy moves only out of "1": a second answer and a give-up after answering are both
    // refused.
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, langyi), "1003") << "answered already";
    EXPECT_EQ(code("jxapi/smartCarApi/giveUpResponse.do", owner, langyi), "1003");
    EXPECT_EQ(code("jxapi/smartCarApi/giveUpResponse.do", owner, qin), "200");
    EXPECT_EQ(stateOf(owner, qin), "5");
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, qin), "1003");
    EXPECT_EQ(code("jxapi/smartCarApi/responseRentCar.do", otherOwner, passat), "1003") << "not his request";

    // Thirty minutes exhaust the 1800000 ms answer time, so the answer is refused with the expiry
    // message.
    now = now + 30 * 60;
    auto late = call("jxapi/smartCarApi/responseRentCar.do", owner, {{"transitId", passat}});
    EXPECT_EQ(late.value("msg", ""), "该请求已失效");
    // Expiry does not rewrite the state; the copy still reads "1".
    EXPECT_EQ(stateOf(owner, passat), "1");
}

TEST_F(AKeyRentRoutesTest, RentingAnAnswerMakesAnOrderAndClosesTheRequest) {
    const std::string batchId = search("1")["data"].value("batchId", "");
    const std::string langyi = transitOf(owner, "20001"), qin = transitOf(owner, "20009"),
                      camry = transitOf(owner, "20012");
    ASSERT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, langyi), "200");
    ASSERT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, qin), "200");
    ASSERT_EQ(code("jxapi/smartCarApi/giveUpResponse.do", owner, camry), "200");

    // The open request with its timely answers, as the home screen asks for it.
    auto running = call("jxapi/smartCarApi/clickSmartRentCar.do", renter, {{"longitude", "1"}, {"latitude", "1"}})["data"];
    EXPECT_EQ(running.value("batchId", ""), batchId);
    EXPECT_EQ(carIds(running["listCar"]), (std::set<std::string>{"20001", "20009"}));

    auto rent = [&](const std::string& transit, const std::string& batch) {
        return call("jxapi/smartCarApi/rentCar.do", renter,
                    {{"transitId", transit}, {"byCarTime", kTomorrowMorning}, {"backCarTime", kTomorrowEvening},
                     {"carId", "20001"}, {"cityId", "110100"}, {"batchId", batch}});
    };
    EXPECT_EQ(rent(camry, batchId).value("code", ""), "1003") << "given up, not answered";
    EXPECT_EQ(rent(langyi, "B999").value("code", ""), "1003");
    auto made = rent(langyi, batchId);
    ASSERT_EQ(made.value("code", ""), "200") << made.dump();
    const std::string orderId = made["data"].value("orderId", "");
    auto order = call("jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", orderId}});
    ASSERT_EQ(order.value("code", ""), "200") << order.dump();
    // The answer is checked as serialised text for the order state and the pickup time.
    EXPECT_NE(order.dump().find("\"orderState\":\"1\""), std::string::npos) << order.dump();
    EXPECT_NE(order.dump().find("2025-12-07 10:00"), std::string::npos);

    // Renting closes the request: the rented copy turns "4", the other answer "3", and the
    // given-up copy keeps "5".
    EXPECT_EQ(stateOf(owner, langyi), "4");
    EXPECT_EQ(stateOf(owner, qin), "3");
    EXPECT_EQ(stateOf(owner, camry), "5");
    EXPECT_EQ(rent(qin, batchId).value("code", ""), "1003") << "the request is closed";
    EXPECT_TRUE(call("jxapi/smartCarApi/clickSmartRentCar.do", renter, {{"longitude", "1"}, {"latitude", "1"}})["data"]["listCar"].empty());
    // A late round of the ended request is still accepted, with code "200".
    EXPECT_EQ(search("2", batchId).value("code", ""), "200") << "a late round of an ended request";
    // The rented span is no longer offered.
    search("1");
    // The new request reaches 20001 no more, so its newest row is still the rented copy.
    EXPECT_EQ(transitOf(owner, "20001"), langyi);
}

TEST_F(AKeyRentRoutesTest, EndingARequestClosesItsOpenCopiesAndAnswersExpireAfterTenMinutes) {
    const std::string batchId = search("1")["data"].value("batchId", "");
    const std::string langyi = transitOf(owner, "20001"), qin = transitOf(owner, "20009");
    ASSERT_EQ(code("jxapi/smartCarApi/responseRentCar.do", owner, langyi), "200");
    // Ten minutes after answering, the answer has expired and renting it is refused.
    now = now + 10 * 60;
    auto late = call("jxapi/smartCarApi/rentCar.do", renter,
                     {{"transitId", langyi}, {"byCarTime", kTomorrowMorning}, {"backCarTime", kTomorrowEvening},
                      {"carId", "20001"}, {"cityId", "110100"}, {"batchId", batchId}});
    EXPECT_EQ(late.value("code", ""), "1003");

    // Cancelling closes both the expired answer and the awaiting copy to "3"; a second cancel of
    // the same batch is refused.
    EXPECT_EQ(call("jxapi/smartCarApi/cancelSmartCar.do", renter, {{"batchId", batchId}}).value("code", ""), "200");
    EXPECT_EQ(stateOf(owner, langyi), "3");
    EXPECT_EQ(stateOf(owner, qin), "3");
    EXPECT_EQ(call("jxapi/smartCarApi/cancelSmartCar.do", renter, {{"batchId", batchId}}).value("code", ""), "1003");
}

}  // namespace
}  // namespace mulan::test
