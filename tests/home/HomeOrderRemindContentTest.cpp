/*
 * Checks the pure function that turns a home order reminder into card content: titles, a row of
 * icon buttons, wide buttons and an optional notes part. The helper builds a model from a login
 * role, an order state and an OBD code, with a fixed car and a fixed return time. One table checks
 * how role, state and OBD code pick the parts. The other checks how the time left before the
 * return picks the countdown titles and the wide button, under three process time zones.
 */
#include <gtest/gtest.h>

#include "Utils/DatePattern.h"
#include "home/HomeOrderRemindContent.h"
#include "support/ScopedTimeZone.h"

namespace mulan::home {
namespace {

using B = RemindButton;

// A reminder of the role and state; the return at 2026-12-15 18:30:20 Beijing time.
HomeOrderRemindModel remind(const char* role, const char* state, const char* obd = "") {
    RemindCarModel car;
    car.carName = "丰田 卡罗拉";
    car.plateNum = "京B·8M063";
    car.obdCode = obd;
    RemindOrderModel order;
    order.id = "30003";
    order.orderState = state;
    // The return is 20 seconds after 18:30 Beijing time, while returnMinute gives 18:30 itself.
    // The -1 case below expects overdue at 18:30:01, so those 20 seconds are cut off before
    // comparing.
    order.backCarTime = std::to_string(*dates::parse("2026-12-15 18:30", dates::kMinutePattern, dates::Zone::Beijing) + 20);
    order.car = car;
    HomeOrderRemindModel model;
    model.loginType = role;
    model.order = order;
    return model;
}
double returnMinute() { return static_cast<double>(*dates::parse("2026-12-15 18:30", dates::kMinutePattern, dates::Zone::Beijing)); }

TEST(HomeOrderRemindContentTest, RoleAndStateChooseTitlesAndButtons) {
    struct Case {
        const char* role;
        const char* state;
        const char* obd;
        std::vector<std::string> titles;
        std::vector<B> icons;
        std::vector<B> wide;
        bool notes;
    };
    const std::vector<Case> cases{
        {"0", "3", "", {"待取车", "丰田 卡罗拉", "京B·8M063"}, {B::ByBackNotice, B::ByCarAddress, B::ContactOwner},
         {B::ConfirmToTakeCar}, false},
        {"1", "3", "", {"等待租客取车"}, {}, {}, true},
        {"1", "4", "JXB2004", {"租客用车中"}, {B::CarJXbotMap, B::CarCheck, B::ContactRent}, {}, false},
        {"1", "4", "", {"租客用车中"}, {B::ContactRent}, {}, false},
        {"1", "5", "JXB2004", {"租客已还车", "丰田 卡罗拉", "京B·8M063"}, {B::CarJXbotMap, B::CarCheck, B::ContactRent},
         {B::ConfirmBackCar}, false},
        {"1", "5", "", {"租客已还车", "丰田 卡罗拉", "京B·8M063"}, {B::ContactRent}, {B::ConfirmBackCar}, false},
        {"0", "5", "", {}, {}, {}, false},
        {"1", "6", "", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        // Now is passed as 0, and none of these expectations include a countdown title.
        const auto content = remindContent(remind(c.role, c.state, c.obd), 0);
        EXPECT_EQ(content.titles, c.titles) << c.role << c.state << c.obd;
        EXPECT_EQ(content.icons, c.icons) << c.role << c.state << c.obd;
        EXPECT_EQ(content.wide, c.wide) << c.role << c.state << c.obd;
        // Only the presence of notes is compared; among these cases only role "1" in state "3"
        // expects them.
        EXPECT_EQ(content.notes.has_value(), c.notes) << c.role << c.state;
    }
}

TEST(HomeOrderRemindContentTest, TheRemainingTimeCountsToTheReturnCutToTheMinuteInBeijingTime) {
    struct Case {
        double secondsBefore;
        std::vector<std::string> titles;
        B wide;
    };
    const std::vector<Case> cases{
        {3601, {"还车倒计时", "0天1时0分"}, B::ReletCar},
        {3600, {"还车倒计时", "0天1时0分"}, B::ConfirmToBackCar},
        {0, {"还车倒计时", "0天0时0分"}, B::ConfirmToBackCar},
        {-1, {"还车已超时", "原定还车时间", "2026-12-15 18:30"}, B::ConfirmToBackCar},
        {86400 + 3600 + 61, {"还车倒计时", "1天1时1分"}, B::ReletCar},
        {59, {"还车倒计时", "0天0时0分"}, B::ConfirmToBackCar},
    };
    // Every zone must give the same titles, so the countdown and the overdue time do not depend on
    // the process zone. For example, 86400 + 3600 + 61 seconds before gives 1 day 1 hour 1 minute,
    // with the last second dropped. 3601 still reads 1 hour 0 minutes but expects the relet
    // button, while exactly 3600 switches to the return button.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        test::ScopedTimeZone scoped(zone);
        for (const auto& c : cases) {
            const auto content = remindContent(remind("0", "4"), returnMinute() - c.secondsBefore);
            EXPECT_EQ(content.titles, c.titles) << zone << " " << c.secondsBefore;
            EXPECT_EQ(content.wide, std::vector<B>{c.wide}) << zone << " " << c.secondsBefore;
        }
    }
}

}  // namespace
}  // namespace mulan::home
