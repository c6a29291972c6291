/*
 * Exercises pricing, booking and car calendars against the sandbox's seeded cars, with the server
 * clock fixed so past-time and occupied-span checks give stable answers. The fixture signs in a
 * renter and the owner of car 20001. The quote and book helpers post the same car and time fields
 * to the quote and order routes, while car reads the public car detail. The tests show how days
 * are counted and money is summed, and that both routes refuse bad input with the same messages in
 * the same order. They also show that occupied hours block the search, the quote and the order
 * alike, and that stored orders and the owner's saved days change every calendar view.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The server's clock starts at 2025-12-06 13:46 Beijing time; car 20001 (李建国's, 158 a day, delivery offered) is
// not for rent on 12 December, partly taken on 8 December and in use by demo order 30103 until 17:00 today.
class BookingRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        renter = signIn("13800000001");
        owner = signIn("13800000002");
        ASSERT_FALSE(renter.empty());
        ASSERT_FALSE(owner.empty());
    }

    // The token is left out when it is empty, which lets a call go unsigned.
    json call(const char* path, const std::string& token, httplib::Params params) {
        if (!token.empty()) params.emplace("token", token);
        return envelope({"POST", path, params});
    }
    // token defaults to the renter's; pass another user's token to quote as that user.
    json quote(const std::string& carId, const std::string& from, const std::string& to, const std::string& door = "0",
               const std::string& token = "") {
        return call("jxapi/orderapi/orderInfo.do", token.empty() ? renter : token,
                    {{"carId", carId}, {"byCarTime", from}, {"backCarTime", to}, {"orderType", "0"}, {"isCarDoor", door}});
    }
    // Only the car, the times, the delivery flag and the address vary; the delivery coordinates
    // are always sent empty.
    json book(const std::string& carId, const std::string& from, const std::string& to, const std::string& door = "0",
              const std::string& address = "") {
        return call("jxapi/orderapi/addOrder.do", renter,
                    {{"carId", carId}, {"cityId", "110100"}, {"byCarTime", from}, {"backCarTime", to},
                     {"leaveMessage", "周末出游"}, {"latitude", "39.9"}, {"longitude", "116.4"}, {"isCarDoor", door},
                     {"carDoorAddress", address}, {"carDoorLatitude", ""}, {"carDoorLongitude", ""}});
    }
    // The car detail is read without a token.
    json car(const std::string& carId) {
        return envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", carId}, {"isLongRent", "0"}}})["data"]["car"];
    }

    std::string renter, owner;
};

TEST_F(BookingRoutesTest, QuoteFiguresInFenForStartedDaysDeliveryAndTheRentersDepositReduction) {
    // Worked figures for two days at 158 a day: rent is 2 × 158 = 316.00, and adding 60.00
    // insurance gives 376.00. The 2500.00 deposit is the full 3000.00 less this renter's 500
    // reduction.
    const json two = quote("20001", "2025-12-09 10:00", "2025-12-11 10:00");
    ASSERT_EQ(two.value("code", ""), "200") << two.dump();
    const json& data = two["data"];
    EXPECT_EQ(data.value("rentMoney", ""), "316.00");
    EXPECT_EQ(data.value("insuranceMoney", ""), "60.00");
    EXPECT_EQ(data.value("totalMoney", ""), "376.00");
    EXPECT_EQ(data.value("deposit", ""), "2500.00");
    EXPECT_EQ(data.value("discountDeposit", ""), "500");
    EXPECT_EQ(data.value("days", ""), "2");
    EXPECT_EQ(data.value("isActivity", ""), "0");

    // Asking for delivery adds the car's 50.00 fee: 376.00 + 50.00 = 426.00.
    const json door = quote("20001", "2025-12-09 10:00", "2025-12-11 10:00", "1")["data"];
    EXPECT_EQ(door.value("totalMoney", ""), "426.00");
    EXPECT_EQ(door.value("carDoorMoney", ""), "50.00");
    // A minute into the third day is a third day; a renter without a reduction pays the whole deposit.
    const json third = quote("20001", "2025-12-09 10:00", "2025-12-11 10:01", "0", signIn("13800000003"))["data"];
    // One minute past two full days counts as three: 3 × 158 = 474.00.
    EXPECT_EQ(third.value("rentMoney", ""), "474.00");
    EXPECT_EQ(third.value("deposit", ""), "3000.00");
    // Delivery asked of a car that has none costs nothing.
    EXPECT_EQ(quote("20002", "2025-12-15 10:00", "2025-12-16 10:00", "1")["data"].value("totalMoney", ""), "218.00");

    // The delivery-fee route answers for a car that offers delivery and refuses one that does not.
    const json fee = call("jxapi/carapi/getCarDoorMoneyLimitArea.do", renter, {{"id", "20001"}});
    EXPECT_EQ(fee["data"].value("carDoorMoney", ""), "50.00");
    EXPECT_EQ(fee["data"]["limitArea"].value("city", ""), "北京");
    EXPECT_NE(call("jxapi/carapi/getCarDoorMoneyLimitArea.do", renter, {{"id", "20002"}}).value("code", ""), "200");
}

TEST_F(BookingRoutesTest, QuoteAndOrderRefuseInTheSameOrder) {
    // Each case would fail several checks, and the expected message shows which check runs first.
    // The car must exist and must not be the caller's. Both times must parse as real calendar
    // minutes, and the return must follow the pickup. The pickup must be after the clock, the span
    // must be at most 20 days, and the span must be free.
    const struct {
        const char* carId;
        const char* from;
        const char* to;
        bool byOwner;
        const char* msg;
    } cases[] = {
        {"99999", "bad", "bad", false, "车辆不存在"},
        {"20001", "bad", "bad", true, "不能租用自己的车辆"},
        {"20001", "2025-12-07 10:0", "2025-12-08 10:00", false, "时间格式有误"},
        {"20001", "2026-02-30 10:00", "2026-03-02 10:00", false, "时间格式有误"},
        {"20001", "2025-12-05 10:00", "2025-12-05 10:00", false, "还车时间必须大于取车时间"},
        {"20001", "2025-12-06 13:30", "2025-12-07 10:00", false, "取车时间必须晚于当前时间"},
        {"20003", "2025-12-07 10:00", "2025-12-27 10:15", false, "用车时间不能超过20天"},
        {"20001", "2025-12-10 10:00", "2025-12-12 00:00", false, "该时段车辆已被预订"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        // The quote route and the order route must give the same refusal for each case.
        for (const char* path : {"jxapi/orderapi/orderInfo.do", "jxapi/orderapi/addOrder.do"}) {
            const json answer = call(path, c.byOwner ? owner : renter,
                                     {{"carId", c.carId}, {"byCarTime", c.from}, {"backCarTime", c.to}, {"isCarDoor", "0"}});
            EXPECT_NE(answer.value("code", ""), "200") << path;
            EXPECT_EQ(answer.value("msg", ""), c.msg) << path;
        }
    }
    // Exactly 20 days is accepted, where the case above went 15 minutes over; an order posted
    // without a token is refused with 401.
    EXPECT_EQ(quote("20003", "2025-12-07 10:00", "2025-12-27 10:00").value("code", ""), "200") << "exactly 20 days";
    EXPECT_EQ(envelope({"POST", "jxapi/orderapi/addOrder.do", {{"carId", "20003"}}}).value("code", ""), "401");
}

TEST_F(BookingRoutesTest, TheCalendarsOccupiedHoursRefuseTheBookingAsTheyLeaveTheCarOutOfTheSearch) {
    // The calendar of 20001 reads "该天09:00-18:00不可租用" on 8 December.
    const json calendar = car("20001")["occupyTime"];
    EXPECT_NE(std::find(calendar.begin(), calendar.end(),
                        json{{"date", "2025-12-08"}, {"time", json::array({"09:00-18:00"})}}),
              calendar.end())
        << calendar.dump();
    // Each span is tried three ways: the search must leave the car out exactly when the span
    // overlaps the blocked hours, and the quote and the order must both refuse it. Spans that only
    // touch the hours' start or end are free.
    const struct {
        const char* from;
        const char* to;
        bool taken;
    } cases[] = {
        {"2025-12-08 10:00", "2025-12-08 14:00", true},   // inside the hours
        {"2025-12-07 10:00", "2025-12-08 09:30", true},   // into their start
        {"2025-12-08 17:59", "2025-12-09 10:00", true},   // out of their end
        {"2025-12-07 10:00", "2025-12-09 10:00", true},   // over them
        {"2025-12-07 10:00", "2025-12-08 09:00", false},  // up to their start
        {"2025-12-08 18:00", "2025-12-09 10:00", false},  // from their end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " → " + c.to);
        const json found = envelope({"POST", "jxapi/carapi/searchCar.do",
                                     {{"city", "北京"}, {"byCarTime", c.from}, {"backCarTime", c.to}, {"page", "1"},
                                      {"pageSize", "50"}, {"orderType", "1"}, {"carType", "1"}}});
        bool listed = false;
        // listed becomes true once the car appears on any row of the page and stays true.
        for (const auto& each : found["data"]["carList"]) listed = listed || each.value("id", "") == "20001";
        EXPECT_EQ(listed, !c.taken) << "the search";
        const json priced = quote("20001", c.from, c.to);
        EXPECT_EQ(priced.value("code", "") == "200", !c.taken) << priced.dump();
        if (c.taken) {
            EXPECT_EQ(priced.value("msg", ""), "该时段车辆已被预订");
            EXPECT_EQ(book("20001", c.from, c.to).value("msg", ""), "该时段车辆已被预订");
        }
    }
}

TEST_F(BookingRoutesTest, AnOrderIsStoredAndItsSpanIsBookedOnTheCar) {
    // A span starting before the demo order ends is refused; delivery without an address gets its
    // own message even when the time is free.
    EXPECT_EQ(book("20001", "2025-12-06 16:00", "2025-12-07 10:00").value("msg", ""), "该时段车辆已被预订");
    EXPECT_EQ(book("20001", "2025-12-06 18:00", "2025-12-07 10:00", "1").value("msg", ""), "请选择送车地点");
    const json first = book("20001", "2025-12-09 10:00", "2025-12-11 09:00", "1", "北京市朝阳区望京街10号");
    ASSERT_EQ(first.value("code", ""), "200") << first.dump();
    EXPECT_FALSE(first["data"].value("orderId", "").empty());

    const json detail = car("20001");
    // The stored order joins the demo order in the car's not-rentable spans, after it.
    EXPECT_EQ(detail["notRentTimeMapping"],
              json::array({{{"byCarTime", "2025-12-05 10:00"}, {"backCarTime", "2025-12-06 17:00"}},
                           {{"byCarTime", "2025-12-09 10:00"}, {"backCarTime", "2025-12-11 09:00"}}}));
    std::vector<std::string> days;
    // Only the first time range of each day entry is read. occupyTime splits each span into one
    // entry per day: the first day runs from the start to 23:59, middle days are whole, and the
    // last day ends at the return time. The owner's blocked hours are listed before the spans.
    for (const auto& day : detail["occupyTime"]) days.push_back(day.value("date", "") + " " + day["time"][0].get<std::string>());
    EXPECT_EQ(days, (std::vector<std::string>{"2025-12-08 09:00-18:00", "2025-12-05 10:00-23:59",
                                              "2025-12-06 00:00-17:00", "2025-12-09 10:00-23:59",
                                              "2025-12-10 00:00-23:59", "2025-12-11 00:00-09:00"}));

    // Meeting the span at either end is refused; the quarter hour after it is free.
    EXPECT_EQ(quote("20001", "2025-12-08 10:00", "2025-12-09 10:00").value("msg", ""), "该时段车辆已被预订");
    // The new order returns at 09:00 on its last day; a pickup at that same minute is refused, and
    // one a quarter hour later is accepted.
    EXPECT_EQ(book("20001", "2025-12-11 09:00", "2025-12-11 18:00").value("msg", ""), "该时段车辆已被预订");
    EXPECT_EQ(book("20001", "2025-12-11 09:15", "2025-12-11 18:00").value("code", ""), "200");
}

TEST_F(BookingRoutesTest, OnlyTheOwnerSavesRealNotRentableDaysAndTheyReplaceTheOldOnes) {
    // The notRentTime text is posted as given, so tests can send malformed lists.
    auto save = [&](const std::string& token, const std::string& text) {
        return call("jxapi/carapi/saveCarNotLeasedTime.do", token, {{"id", "20001"}, {"notRentTime", text}});
    };
    // The renter cannot save the owner's days. An impossible date, a trailing comma, a date
    // without dashes and a non-date item are each refused, and the seeded single day stays.
    EXPECT_NE(save(renter, "2025-12-20").value("code", ""), "200");
    for (const char* bad : {"2025-02-30", "2025-12-20,", "20251220", "2025-12-20,x"}) {
        EXPECT_NE(save(owner, bad).value("code", ""), "200") << bad;
    }
    EXPECT_EQ(car("20001")["notRentDate"], json::array({"2025-12-12"}));

    // The owner's car list and car management read the days the renter's calendar reads, saved or not.
    auto ownerSides = [&] {
        // listed stays empty if the car is missing from the list and becomes "?" if its row has no
        // notRentDate field; the owner list gives the days as a comma-joined string, while car
        // management gives an array.
        std::string listed;
        const json rows = call("jxapi/carapi/listUserCar.do", owner, {{"page", "1"}, {"pageSize", "10"}})["data"]["listcar"];
        for (const auto& row : rows) {
            if (row.value("carId", "") == "20001") listed = row.value("notRentDate", "?");
        }
        const json managed = call("jxapi/carapi/carManageDetail.do", owner, {{"carId", "20001"}})["data"]["car"];
        return std::pair{listed, managed.value("notRentDate", json())};
    };
    EXPECT_EQ(ownerSides(), (std::pair{std::string("2025-12-12"), json::array({"2025-12-12"})}));

    // Saving replaces the old days rather than adding to them, and they come back sorted. A span
    // over the freed day can be quoted, while one ending at the first new day's midnight is
    // refused.
    ASSERT_EQ(save(owner, "2025-12-20,2025-12-15").value("code", ""), "200");
    EXPECT_EQ(car("20001")["notRentDate"], json::array({"2025-12-15", "2025-12-20"}));
    EXPECT_EQ(ownerSides(), (std::pair{std::string("2025-12-15,2025-12-20"), json::array({"2025-12-15", "2025-12-20"})}));
    EXPECT_EQ(quote("20001", "2025-12-11 10:00", "2025-12-13 10:00").value("code", ""), "200") << "12 December freed";
    EXPECT_EQ(quote("20001", "2025-12-14 10:00", "2025-12-15 00:00").value("msg", ""), "该时段车辆已被预订");

    // Saving an empty text clears the days in all three views.
    ASSERT_EQ(save(owner, "").value("code", ""), "200");
    EXPECT_EQ(car("20001")["notRentDate"], json::array());
    EXPECT_EQ(ownerSides(), (std::pair{std::string(), json::array()}));
}

}  // namespace
}  // namespace mulan::test
