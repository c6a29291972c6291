/*
 * Drives the sandbox's car address route through its request envelope. A signed-in owner saves a
 * new place for his car, and the car detail and the nearest-first search then report that place.
 * Saves for someone else's car, out-of-range or unreadable coordinates, an empty address or no
 * token are refused, and the car's stored address stays as it was. The fixture starts the sandbox
 * before each test, and save fills in every form field the route takes, with the city fixed.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class MapRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    json save(const std::string& token, const std::string& carId, const std::string& latitude,
              const std::string& longitude, const std::string& address) {
        return envelope({"POST", "jxapi/carapi/saveCarAddress.do",
                         {{"token", token}, {"id", carId}, {"latitude", latitude}, {"longitude", longitude},
                          {"address", address}, {"city", "北京"}}});
    }
};

TEST_F(MapRoutesTest, AnOwnerMovesHisCarAndItsDetailAndTheSearchFollow) {
    const std::string owner = signIn("13800000002");
    ASSERT_FALSE(owner.empty());
    auto answer = save(owner, "20002", "39.908700", "116.460000", "Jack's咖啡(国贸店)");
    ASSERT_EQ(answer.value("code", ""), "200");

    auto detail = envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", "20002"}, {"isLongRent", "0"}}});
    EXPECT_EQ(detail["data"]["car"].value("address", ""), "Jack's咖啡(国贸店)");
    EXPECT_EQ(detail["data"]["car"].value("latitude", ""), "39.908700");

    // Nearest first from 国贸: the moved car now stands beside it.
    auto found = envelope({"POST", "jxapi/carapi/searchCar.do",
                           {{"page", "1"}, {"pageSize", "50"}, {"orderType", "2"}, {"city", "北京"},
                            {"userLatitude", "39.9087"}, {"userLongitude", "116.4600"}}});
    bool seen = false;
    for (const auto& car : found["data"]["carList"]) {
        if (car.value("id", "") != "20002") continue;
        seen = true;
        EXPECT_EQ(car.value("address", ""), "Jack's咖啡(国贸店)");
        // The search is asked from exactly the saved coordinates, so the distance rounds to zero.
        EXPECT_EQ(car.value("distance", ""), "0.0km");
    }
    EXPECT_TRUE(seen);
}

TEST_F(MapRoutesTest, AnotherOwnersCarAndBadPlacesAreRefused) {
    const std::string renter = signIn("13800000003");
    // Every row after the first two uses 20007, whose expected refusal is the parameter message
    // rather than the ownership one, so each of those rows carries one bad field: a latitude past
    // 90, a longitude past -180, a non-numeric latitude or an empty address.
    struct Case {
        std::string carId, latitude, longitude, address, msg;
    } cases[] = {
        {"20002", "39.9", "116.4", "望京", "无权修改该车辆"},  // 13800000002's car
        {"99999", "39.9", "116.4", "望京", "无权修改该车辆"},
        {"20007", "91", "116.4", "国贸", "参数错误"},
        {"20007", "39.9", "-180.5", "国贸", "参数错误"},
        {"20007", "39.9x", "116.4", "国贸", "参数错误"},
        {"20007", "39.9", "116.4", "", "参数错误"},
    };
    for (const auto& c : cases) {
        auto answer = save(renter, c.carId, c.latitude, c.longitude, c.address);
        EXPECT_EQ(answer.value("code", ""), "1003") << c.carId << " " << c.latitude;
        EXPECT_EQ(answer.value("msg", ""), c.msg) << c.carId << " " << c.latitude;
    }
    // With an empty token the save must not be accepted; only that the code is not 200 is checked.
    auto unsigned_ = save("", "20007", "39.9", "116.4", "国贸");
    EXPECT_NE(unsigned_.value("code", ""), "200");
    // Reading 20007 back shows that none of the refused saves, the signed-out one included,
    // changed its stored address.
    auto detail = envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", "20007"}, {"isLongRent", "0"}}});
    EXPECT_EQ(detail["data"]["car"].value("address", ""), "北京市朝阳区建国门外大街1号国贸停车场") << "unchanged";
}

}  // namespace
}  // namespace mulan::test
