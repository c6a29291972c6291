/*
 * Runs devicemap::reportedPosition over a table of answers and checks three things: whether a
 * position comes back, its coordinate and its distance text. Most answers are built with
 * test::okAnswer and one is written out. A refused answer (code "1003") yields no position even
 * though its data holds a latitude. A lone latitude still counts, with longitude 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/Network/ApiAnswer.h"
#include "device/DevicePositionMap.h"
#include "support/Answers.h"

namespace mulan {
namespace {

using nlohmann::json;

// Both device maps read the location answer here: numbers and texts alike, nothing without a position.
TEST(DevicePositionMapTest, TheReportedPositionIsReadFromNumbersOrTexts) {
    struct Case {
        const char* name;
        json answer;
        std::optional<platform::Coordinate> point;
        std::string distance;
    };
    // An expected distance of "" covers both a missing distance and an empty one, since the check
    // reads distance.value_or("").
    const Case cases[] = {
        {"numbers", test::okAnswer({{"obdUpMain", {{"latitude", 39.9086}, {"longitude", 116.3975}, {"distance", 2.5}}}}),
         platform::Coordinate{39.9086, 116.3975}, "2.5"},
        {"texts", test::okAnswer({{"obdUpMain", {{"latitude", "39.983600"}, {"longitude", "116.316200"},
                                                  {"distance", "13.2km"}}}}),
         platform::Coordinate{39.9836, 116.3162}, "13.2km"},
        {"no longitude", test::okAnswer({{"obdUpMain", {{"latitude", 23.15}}}}), platform::Coordinate{23.15, 0}, ""},
        {"no position", test::okAnswer(), std::nullopt, ""},
        {"not a record", test::okAnswer({{"obdUpMain", json::array({1, 2})}}), std::nullopt, ""},
        {"refused", {{"code", "1003"}, {"msg", "参数错误"}, {"data", {{"obdUpMain", {{"latitude", 1}}}}}},
         std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto position = devicemap::reportedPosition(ApiAnswer::fromBody(c.answer));
        // ASSERT ends the case on a presence mismatch, so *c.point below is read only when both
        // sides hold a value.
        ASSERT_EQ(position.has_value(), c.point.has_value());
        if (!position) continue;
        EXPECT_EQ(devicemap::coordinate(*position), *c.point);
        EXPECT_EQ(position->distance.value_or(""), c.distance);
    }
}

}  // namespace
}  // namespace mulan
