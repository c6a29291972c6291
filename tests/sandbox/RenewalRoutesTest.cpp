/*
 * Drives the renewal, monthly-rent and device-position routes of a running sandbox as the demo
 * renter, using the fixture's adjustable clock. SetUp starts the server and signs the renter in.
 * Small helpers then add a token to each call and read the order back through detail, so
 * expectations are checked both in a route's answer and in the stored order. Moving the shared
 * clock forward between calls reaches lapses and closing windows without waiting.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server's clock starts at 2025-12-06 13:46 Beijing time. Demo order 30103 is 13800000001's rental of 20001
// (158 a day, 3800 a month, not for rent on 12 December, its hours from 09:00 to 18:00 of 8 December occupied), in
// use until 17:00 today; 30102 is waiting for pick-up.
class RenewalRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        ASSERT_FALSE(renter.empty());
    }

    // Adds the caller's token to the parameters and returns the parsed envelope; envelope records
    // a test failure when the transfer fails or the HTTP status is not 200.
    json call(const char* method, const char* path, const std::string& token, httplib::Params params) {
        params.emplace("token", token);
        return envelope({method, path, std::move(params)});
    }
    // An empty token means the renter signed in by SetUp, so only the case for another person's
    // order passes its own token.
    json renewal(const char* path, const std::string& orderId, const std::string& end,
                 const std::string& token = "") {
        return call("POST", path, token.empty() ? renter : token, {{"xParentId", orderId}, {"xEndTime", end}});
    }
    // Always car 20001 in the same city and position. Door "1" asks for delivery while the
    // delivery address stays empty: the quote accepts this, but the order refuses it.
    json monthly(const char* path, const std::string& from, const std::string& months, const std::string& door = "0") {
        return call("POST", path, renter,
                    {{"carId", "20001"}, {"cityId", "110100"}, {"byCarTime", from}, {"longRentPeriod", months},
                     {"leaveMessage", ""}, {"latitude", "39.9"}, {"longitude", "116.4"}, {"isCarDoor", door},
                     {"carDoorAddress", ""}, {"carDoorLatitude", ""}, {"carDoorLongitude", ""}});
    }
    // Returns only the data member of the order detail, so a refused call leaves nothing for the
    // field expectations to match.
    json detail(const std::string& orderId) {
        return call("POST", "jxapi/orderapi/orderDetailApp.do", renter, {{"orderId", orderId}})["data"];
    }

    std::string renter;
};

TEST_F(RenewalRoutesTest, ARenewalIsPricedFromTheCurrentReturnAndWaitsForTheOwner) {
    // From the 17:00 return to 08:00 two days later is 39 hours, charged as two days: 2 × 158 =
    // 316. Adding 60 of insurance gives 376, and a renewal carries no deposit at all.
    const json quote = renewal("jxapi/xorderapi/getPreXOrder.do", "30103", "2025-12-08 08:00");
    ASSERT_EQ(quote.value("code", ""), "200") << quote.dump();
    EXPECT_EQ(quote["data"].value("rentMoney", ""), "316.00");
    EXPECT_EQ(quote["data"].value("insuranceMoney", ""), "60.00");
    EXPECT_EQ(quote["data"].value("totalMoney", ""), "376.00");
    EXPECT_FALSE(quote["data"].contains("deposit"));
    EXPECT_FALSE(quote["data"].contains("discountDeposit"));

    const json saved = renewal("jxapi/xorderapi/saveXOrder.do", "30103", "2025-12-08 08:00");
    ASSERT_EQ(saved.value("code", ""), "200") << saved.dump();
    const json order = detail("30103");
    // Saving leaves the order waiting for the owner (state -2) with its return unchanged and one
    // pending renewal attached.
    EXPECT_EQ(order.value("orderState", ""), "-2");
    EXPECT_EQ(order.value("backCarTime", ""), "2025-12-06 17:00:00") << "the return moves once the owner accepts";
    ASSERT_EQ(order["xOrders"].size(), 1u);
    EXPECT_EQ(order["xOrders"][0].value("xEndTime", ""), "2025-12-08 08:00:00");
    EXPECT_EQ(order["xOrders"][0].value("xTotalCost", ""), "376.00");
    // A second renewal is refused while the first still waits for an answer.
    EXPECT_NE(renewal("jxapi/xorderapi/saveXOrder.do", "30103", "2025-12-09 17:00").value("code", ""), "200")
        << "one renewal at a time";

    // Unanswered for thirty minutes, the renewal lapses and the order runs on to its first return.
    now = now.load() + 31 * 60;
    // Thirty-one minutes after the save is past the thirty-minute window, so the pending renewal
    // is dropped and the order is back in state 4, in use.
    EXPECT_EQ(detail("30103").value("orderState", ""), "4");
    EXPECT_TRUE(detail("30103")["xOrders"].empty());
}

TEST_F(RenewalRoutesTest, RenewalRefusals) {
    // Each case runs against both the quote and the save route and must get the same message from
    // each.
    const struct {
        const char* orderId;
        const char* end;
        bool otherRenter;
        const char* msg;
    } cases[] = {
        {"30102", "2025-12-10 18:00", false, "当前订单不能续租"},  // not in use yet
        {"30103", "2025-12-08 17:00", true, "当前订单不能续租"},   // someone else's order
        {"30103", "2025-12-06 16:00", false, "续租时间必须晚于原还车时间"},
        {"30103", "2025-12-06 17:00", false, "续租时间必须晚于原还车时间"},
        {"30103", "2025-12-26 17:15", false, "用车时间不能超过20天"},
        {"30103", "2025-12-12 10:00", false, "该时段车辆已被预订"},  // 12 December is not for rent
        {"30103", "2025-12-08 10:00", false, "该时段车辆已被预订"},  // its calendar's occupied hours
        {"30103", "2025-12-08", false, "时间格式有误"},
    };
    // A third demo user, who is not a party to order 30103.
    const std::string other = signIn("13800000003");
    for (const auto& c : cases) {
        for (const char* path : {"jxapi/xorderapi/getPreXOrder.do", "jxapi/xorderapi/saveXOrder.do"}) {
            const json answer = renewal(path, c.orderId, c.end, c.otherRenter ? other : "");
            EXPECT_EQ(answer.value("msg", ""), c.msg) << path << " " << c.orderId << " " << c.end;
        }
    }
    // Every case was refused on save too, so the order still reads as in use.
    EXPECT_EQ(detail("30103").value("orderState", ""), "4") << "nothing was saved";

    // Within the last hour of the rental the renewal is closed.
    now = now.load() + 2 * 3600 + 20 * 60;
    // The clock now reads 16:06, inside the last hour before the 17:00 return, so even an end that
    // earlier passed the checks is refused.
    EXPECT_EQ(renewal("jxapi/xorderapi/getPreXOrder.do", "30103", "2025-12-08 17:00").value("msg", ""),
              "当前订单不能续租");
}

TEST_F(RenewalRoutesTest, AMonthlyRentIsThirtyDaysAMonthAtTheMonthlyPrice) {
    const json one = monthly("jxapi/orderapi/longRentOrderInfo.do", "2025-12-13 10:00", "1");
    ASSERT_EQ(one.value("code", ""), "200") << one.dump();
    const json& data = one["data"];
    // One month is 30 days, so the return falls 30 days later at the same hour. Rent of 3800 plus
    // insurance of 600 gives 4400, and the monthly quote also carries a 2500 deposit.
    EXPECT_EQ(data.value("backCarTime", ""), "2026-01-12 10:00");
    EXPECT_EQ(data.value("days", ""), "30");
    EXPECT_EQ(data.value("rentMoney", ""), "3800.00");
    EXPECT_EQ(data.value("insuranceMoney", ""), "600.00");
    EXPECT_EQ(data.value("totalMoney", ""), "4400.00");
    EXPECT_EQ(data.value("deposit", ""), "2500.00");
    // Three months with delivery: 3 × 3800 = 11400 rent, 3 × 600 = 1800 insurance, plus 50 for
    // delivery, 13250 in all.
    const json three = monthly("jxapi/orderapi/longRentOrderInfo.do", "2025-12-13 10:00", "3", "1")["data"];
    EXPECT_EQ(three.value("days", ""), "90");
    EXPECT_EQ(three.value("totalMoney", ""), "13250.00") << "11400 rent, 1800 insurance, 50 delivery";

    // Zero, thirteen, empty, fractional and non-numeric month counts all get the same refusal.
    for (const char* months : {"0", "13", "", "1.5", "x"}) {
        EXPECT_EQ(monthly("jxapi/orderapi/longRentOrderInfo.do", "2025-12-13 10:00", months).value("msg", ""),
                  "租用月数有误")
            << months;
    }
    // A 10:00 pick-up today is already behind the 13:46 clock.
    EXPECT_EQ(monthly("jxapi/orderapi/longRentOrderInfo.do", "2025-12-06 10:00", "1").value("msg", ""),
              "取车时间必须晚于当前时间");
    // The order also needs the car free: a month from 7 December runs over 12 December.
    EXPECT_EQ(monthly("jxapi/orderapi/longRentOrderInfo.do", "2025-12-07 10:00", "1").value("code", ""), "200");
    // Only the order checks that the car is free, which is why the quote for the same span
    // succeeded just above.
    EXPECT_EQ(monthly("jxapi/orderapi/addLongRentOrder.do", "2025-12-07 10:00", "1").value("msg", ""),
              "该时段车辆已被预订");
    // Delivery without a delivery address is refused on the order, although its quote was priced.
    EXPECT_EQ(monthly("jxapi/orderapi/addLongRentOrder.do", "2025-12-13 10:00", "1", "1").value("msg", ""),
              "请选择送车地点");

    // The stored order has state 0 and type 2, and its return and total match the quote.
    const json added = monthly("jxapi/orderapi/addLongRentOrder.do", "2025-12-13 10:00", "1");
    ASSERT_EQ(added.value("code", ""), "200") << added.dump();
    const json order = detail(added["data"].value("orderId", ""));
    EXPECT_EQ(order.value("orderState", ""), "0");
    EXPECT_EQ(order.value("orderType", ""), "2");
    EXPECT_EQ(order.value("backCarTime", ""), "2026-01-12 10:00:00");
    EXPECT_EQ(order.value("totalMoney", ""), "4400.00");
}

TEST_F(RenewalRoutesTest, TheDevicePositionIsForTheOrdersPartiesOnly) {
    // The route is a GET and takes its parameter spelled "longtitude". Both the renter and the
    // owner of a car with an order see the same device position.
    auto locate = [&](const std::string& token, const std::string& carId) {
        return call("GET", "jxapi/obdapi/location.do", token,
                    {{"carId", carId}, {"longtitude", "116.407526"}, {"latitude", "39.904030"}});
    };
    const json mine = locate(renter, "20001");
    ASSERT_EQ(mine.value("code", ""), "200") << mine.dump();
    EXPECT_EQ(mine["data"]["obdUpMain"].value("latitude", ""), "39.998100");
    EXPECT_EQ(mine["data"]["obdUpMain"].value("longitude", ""), "116.483200");
    EXPECT_EQ(locate(signIn("13800000002"), "20001")["data"]["obdUpMain"].value("latitude", ""), "39.998100")
        << "the owner";
    // 30102 is the renter's order of 20006, which has no device.
    EXPECT_EQ(locate(renter, "20006").value("msg", ""), "该车辆未安装车载设备");
    // No order of the car: not the caller's to see.
    EXPECT_NE(locate(signIn("13800000004"), "20001").value("code", ""), "200");
    // The renter has no order of 20003, so that car's position is withheld as well.
    EXPECT_NE(locate(renter, "20003").value("code", ""), "200");
}

}  // namespace
}  // namespace mulan::test
