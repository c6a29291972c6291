/*
 * Exercises the device-data routes of a sandbox: the vehicle check, fault pages and location track
 * for a car once its device is bound, and driving scores and drive records for a renter. Each test
 * starts its own sandbox, and the get and post helpers pass a request with its method to the
 * fixture's envelope call. The calls are ordered: the check reports only after the bind, and each
 * location call moves along the track.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class DeviceDataRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }
    json get(const std::string& path, httplib::Params params) { return envelope({"GET", path, std::move(params)}); }
    json post(const std::string& path, httplib::Params params) { return envelope({"POST", path, std::move(params)}); }
};

TEST_F(DeviceDataRoutesTest, TheBoundDeviceReportsItsCheckFaultsAndTrack) {
    const std::string owner = signIn("13800000002");
    // Sends the same request each time, so the answers before and after the bind can be compared.
    auto detection = [&] { return get("jxapi/obdapi/carDetection.do", {{"token", owner}, {"carId", "20002"}}); };
    EXPECT_EQ(detection().value("code", ""), "200");
    EXPECT_FALSE(detection()["data"].contains("carDetection")) << "nothing before the device is bound";
    // Another user asking about the same car is refused with 1003.
    EXPECT_EQ(get("jxapi/obdapi/carDetection.do", {{"token", signIn("13800000003")}, {"carId", "20002"}})
                  .value("code", ""),
              "1003");
    ASSERT_EQ(post("jxapi/carapi/carBindObd.do", {{"token", owner}, {"id", "20002"}, {"obdCode", "99720002001"}})
                  .value("code", ""),
              "200");
    const json check = detection()["data"]["carDetection"];
    EXPECT_EQ(check.value("faultCount", ""), "2");
    // substr(10) drops the first ten characters, the date, so only the time of day is checked.
    EXPECT_EQ(check.value("detectGenTime", "").substr(10), " 08:30:00");

    auto faults = [&](const std::string& history, const std::string& page) {
        return get("jxapi/obdapi/getCarFaults.do",
                   {{"token", owner}, {"carId", "20002"}, {"isPre", history}, {"page", page}, {"pageSize", "4"}})["data"]
            ["faults"];
    };
    // isPre chooses current (0) or past (1) faults. With pageSize 4, the past faults give 2 on
    // page 2 and none on page 3, so that list runs out within the second page.
    EXPECT_EQ(faults("0", "1").size(), 2u);
    EXPECT_EQ(faults("1", "1")[0].value("faultCode", ""), "P0300");
    EXPECT_EQ(faults("1", "2").size(), 2u);
    EXPECT_EQ(faults("1", "3").size(), 0u);

    auto locate = [&] {
        return get("jxapi/obdapi/location.do",
                   {{"token", owner}, {"carId", "20002"}, {"latitude", "39.996600"}, {"longtitude", "116.480600"}})
            ["data"]["obdUpMain"];
    };
    // Each call returns the next point of the track: two stored points, then the position sent, at
    // 0.0km from itself. After that, the last point repeats.
    EXPECT_EQ(locate().value("latitude", ""), "39.983600");
    EXPECT_EQ(locate().value("latitude", ""), "39.908900");
    const json last = locate();
    EXPECT_EQ(last.value("latitude", ""), "39.996600");
    EXPECT_EQ(last.value("distance", ""), "0.0km");
    EXPECT_EQ(locate().value("latitude", ""), "39.996600") << "then the last point again";
}

TEST_F(DeviceDataRoutesTest, DrivingScoresAreTheCallersOwnAndPageByTheirSize) {
    const std::string renter = signIn("13800000001");
    // Asking for another user's scores is refused even with a valid token.
    EXPECT_EQ(post("jxapi/obdapi/rentDriveScores.do", {{"token", renter}, {"userId", "10002"}}).value("code", ""), "1003");
    auto scores = post("jxapi/obdapi/rentDriveScores.do", {{"token", renter}, {"userId", "10001"}})["data"];
    EXPECT_EQ(scores["scores"].value("score", ""), "86");
    EXPECT_EQ(scores["shareInfo"].value("shareTitle", ""), "我的驾驶评分86分");
    auto page = [&](const std::string& number, const std::string& type) {
        return post("jxapi/obdapi/rentDriveData.do",
                    {{"token", renter}, {"userId", "10001"}, {"page", number}, {"pageSize", "10"}, {"type", type}});
    };
    // With pageSize 10, type 0 gives 10 records and then 2, so 12 in all; type 1 has none, and
    // page 0 or type 2 is refused with 1003.
    ASSERT_EQ(page("1", "0")["data"]["driveData"].size(), 10u);
    EXPECT_EQ(page("1", "0")["data"]["driveData"][0].value("carName", ""), "大众 朗逸");
    EXPECT_EQ(page("2", "0")["data"]["driveData"].size(), 2u);
    EXPECT_EQ(page("1", "1")["data"]["driveData"].size(), 0u);
    EXPECT_EQ(page("0", "0").value("code", ""), "1003");
    EXPECT_EQ(page("1", "2").value("code", ""), "1003");
}

}  // namespace
}  // namespace mulan::test
