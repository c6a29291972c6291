/*
 * Exercises the sandbox's order store. add books an order only when its car has no clashing live
 * order and none of the booked Beijing days is kept off. askRenewal extends a live order over free
 * time, and only once. A renewal raced against a booking lets exactly one of them through. The
 * table test builds a fresh store per case so that an accepted booking cannot block the next case.
 */
#include "mulan-sandbox/OrderStore.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace mulan::test {
namespace {

using sandbox::OrderStore;
using sandbox::StoredOrder;

// Seconds in a day; every time in these tests is kNow plus whole or fractional days.
constexpr double kDay = 86400;
constexpr double kNow = 1'765'000'000.0;  // 2025-12-06 13:46:40 Beijing time, day 20428

// Shifts to UTC+8 before the integer division so days break at Beijing midnight: kNow gives
// (1,765,000,000 + 28,800) / 86,400 ≈ 20428.6, truncated to day 20428.
long long beijingDayOf(double seconds) { return static_cast<long long>((seconds + 8 * 3600) / kDay); }

StoredOrder orderOf(const char* carId, int state, double start, double end, double renewalEnd = 0) {
    StoredOrder order;
    order.carId = carId;
    order.renterId = "1";
    order.state = state;
    order.start = start;
    order.end = end;
    order.renewalEnd = renewalEnd;
    return order;
}

// A car in use from now for two days, whose renewal to day 4 was accepted and waits for payment; its catalogue keeps
// day 8 off.
TEST(OrderStoreTest, ABookingMeetsNoLiveOrderUpToItsRenewalNorADayNotForRent) {
    OrderStore store;
    StoredOrder renewed = orderOf("c1", -1, kNow, kNow + 2 * kDay, kNow + 4 * kDay);
    // A deadline one day out: the last add below runs at kNow + kDay, where the unpaid renewal no
    // longer holds days 2 to 4.
    renewed.deadline = kNow + kDay;
    ASSERT_TRUE(store.add(renewed, kNow, {}));
    ASSERT_TRUE(store.add(orderOf("c1", 7, kNow + 10 * kDay, kNow + 11 * kDay), kNow, {}));  // cancelled: frees nothing
    // Day numbers, as beijingDayOf gives them, that the car's catalogue keeps off: here the day
    // eight days from now.
    const std::vector<long long> catalogue{beijingDayOf(kNow + 8 * kDay)};

    struct Case {
        const char* what;
        double from, to;  // days from now
        bool taken;
    } cases[] = {
        {"inside the renewal", 3, 3.5, true},
        {"over the first return", 1.5, 2.5, true},
        {"after the renewal", 5, 6, false},
        {"over a day not for rent", 7.5, 8.2, true},
        {"over a cancelled order", 10, 11, false},
    };
    for (const auto& c : cases) {
        auto copy = std::make_unique<OrderStore>();
        copy->add(renewed, kNow, {});
        // add yields an id only on success, so a refused booking reads as taken; the case from 7.5
        // to 8.2 days reaches into the day kept off.
        EXPECT_EQ(!copy->add(orderOf("c1", 0, kNow + c.from * kDay, kNow + c.to * kDay), kNow, catalogue), c.taken)
            << c.what;
        // The same times on car c2 always pass: clashes and days off are counted per car.
        EXPECT_TRUE(copy->add(orderOf("c2", 0, kNow + c.from * kDay, kNow + c.to * kDay), kNow, {})) << "another car";
    }

    // The owner's saved days replace the catalogue's.
    store.saveDays("c1", {});
    // With an empty saved list no day is off, so the booking over day 8 that the catalogue refused
    // now goes through.
    EXPECT_TRUE(store.add(orderOf("c1", 0, kNow + 7.5 * kDay, kNow + 8.2 * kDay), kNow, catalogue));
    // The renewal lapses unpaid: the order keeps only its first return, the days after it are free again.
    EXPECT_TRUE(store.add(orderOf("c1", 0, kNow + 3 * kDay, kNow + 3.5 * kDay), kNow + kDay, catalogue));
}

TEST(OrderStoreTest, ARenewalIsAskedOnlyOverFreeTimeAndOnlyOnce) {
    OrderStore store;
    const auto id = store.add(orderOf("c1", 4, kNow, kNow + 2 * kDay), kNow, {});
    ASSERT_TRUE(id);
    const std::vector<long long> catalogue{beijingDayOf(kNow + 6 * kDay)};
    // Refused: the stretch to day 7 crosses day 6, which the catalogue keeps off.
    EXPECT_FALSE(store.askRenewal(*id, kNow + 2 * kDay, kNow + 7 * kDay, kNow + kDay, kNow, catalogue));
    EXPECT_FALSE(store.askRenewal(*id, kNow + 1 * kDay, kNow + 3 * kDay, kNow + kDay, kNow, catalogue))
        << "its return moved meanwhile";
    // The second argument matches the current return, so the request goes through and the order
    // waits in state -2 with its asked end.
    EXPECT_TRUE(store.askRenewal(*id, kNow + 2 * kDay, kNow + 3 * kDay, kNow + kDay, kNow, catalogue));
    EXPECT_EQ(store.find(*id, kNow)->state, -2);
    EXPECT_EQ(store.find(*id, kNow)->renewalEnd, kNow + 3 * kDay);
    // A second ask for the same order is refused while one is pending.
    EXPECT_FALSE(store.askRenewal(*id, kNow + 2 * kDay, kNow + 3 * kDay, kNow + kDay, kNow, catalogue));
}

// A renewal and a booking of the same days raced: never both.
TEST(OrderStoreTest, ARenewalRacedAgainstABookingTakesTheTimeOnce) {
    // Two hundred rounds vary the thread interleaving; each round starts from a fresh store
    // holding the order in use until day 2.
    for (int round = 0; round < 200; ++round) {
        OrderStore store;
        const auto id = store.add(orderOf("c1", 4, kNow, kNow + 2 * kDay), kNow, {});
        ASSERT_TRUE(id);
        std::atomic<bool> go{false};
        bool renewed = false, booked = false;
        std::thread renewal([&] {
            while (!go) std::this_thread::yield();
            renewed = store.askRenewal(*id, kNow + 2 * kDay, kNow + 4 * kDay, kNow + kDay, kNow, {});
        });
        std::thread booking([&] {
            while (!go) std::this_thread::yield();
            booked = store.add(orderOf("c1", 0, kNow + 3 * kDay, kNow + 5 * kDay), kNow, {}).has_value();
        });
        // Both threads spin on go, so releasing it makes the two calls overlap as often as the
        // scheduler allows.
        go = true;
        renewal.join();
        booking.join();
        // The renewal to day 4 and the booking of days 3 to 5 overlap, so exactly one of them may
        // succeed.
        ASSERT_TRUE(renewed != booked) << "round " << round;
    }
}

}  // namespace
}  // namespace mulan::test
