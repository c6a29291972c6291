/*
 * Drives a sandbox through the owner-side device and car routes: binding a shipped device and
 * reading monthly statistics, saving a delivery address, redeeming coupon codes, and filling step
 * two of a car's listing. Each test starts its own sandbox. post wraps a POST in the fixture's
 * envelope, code pulls out the answer's code, ownerCar reads the car block of the owner's car
 * detail, and statistics issues a GET for one year and month. Steps within a test depend on each
 * other, since each call changes the sandbox state that later checks read.
 */
#include <string>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class DeviceRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    json post(const std::string& path, httplib::Params params) { return envelope({"POST", path, std::move(params)}); }
    std::string code(const json& answer) { return answer.value("code", ""); }
    json ownerCar(const std::string& token, const std::string& carId) {
        return post("jxapi/carapi/carManageDetail.do", {{"token", token}, {"carId", carId}})["data"]["car"];
    }
    // Year and month go out as decimal text, so January is sent as "1", not "01".
    json statistics(const std::string& token, const std::string& carId, int year, int month) {
        return envelope({"GET", "jxapi/obdapi/statistics.do",
                         {{"token", token}, {"carId", carId}, {"year", std::to_string(year)},
                          {"month", std::to_string(month)}}});
    }
};

TEST_F(DeviceRoutesTest, TheShippedDeviceBindsOnlyToItsOwnCarAndThenReportsItsMonths) {
    const std::string owner = signIn("13800000002");
    ASSERT_FALSE(owner.empty());
    // Before binding, the car is at obdState 1 and its statistics answer with a not-activated
    // message.
    EXPECT_EQ(ownerCar(owner, "20002").value("obdState", ""), "1");
    EXPECT_EQ(statistics(owner, "20002", 2026, 1).value("msg", ""), "该车辆未激活JXBot");

    auto bind = [&](const std::string& carId, const std::string& deviceCode) {
        return post("jxapi/carapi/carBindObd.do", {{"token", owner}, {"id", carId}, {"obdCode", deviceCode}});
    };
    // The refused binds come first, and the car's obdState is read only after the successful ones.
    EXPECT_EQ(code(bind("20002", "9972000200")), "1603");   // ten characters
    EXPECT_EQ(code(bind("20002", "99720002999")), "1603");  // unknown
    EXPECT_EQ(code(bind("20006", "99720002001")), "1604");  // shipped for another car
    EXPECT_EQ(code(bind("20003", "99720002001")), "1003");  // not the caller's car
    // Binding the same device to the same car a second time also succeeds, with the same message.
    for (int time = 0; time < 2; ++time) {
        auto bound = bind("20002", "99720002001");
        EXPECT_EQ(code(bound), "200");
        EXPECT_EQ(bound.value("msg", ""), "JXBot绑定成功");
    }
    EXPECT_EQ(ownerCar(owner, "20002").value("obdState", ""), "2");

    // This month and the last one carry figures (Beijing time), any other month none.
    const auto now = static_cast<std::time_t>(kStart) + 8 * 3600;
    std::tm today{};
    gmtime_r(&now, &today);
    // gmtime_r on a time already shifted by eight hours gives the Beijing calendar date. tm_year
    // counts from 1900 and tm_mon from 0, hence the additions.
    const int year = today.tm_year + 1900, month = today.tm_mon + 1;
    // January rolls back to December of the year before: for year Y and month 1 the last month is
    // 12 of Y-1, while for month 5 it is 4 of Y.
    const int lastYear = month == 1 ? year - 1 : year, lastMonth = month == 1 ? 12 : month - 1;
    EXPECT_EQ(statistics(owner, "20002", year, month)["data"]["obdIndexInfo"].value("tripCostFee", ""), "486.5");
    EXPECT_EQ(statistics(owner, "20002", lastYear, lastMonth)["data"]["obdIndexInfo"].value("tripMileage", ""), "1620");
    // Two years back falls outside both months with figures, so the answer succeeds but carries no
    // obdIndexInfo.
    auto older = statistics(owner, "20002", year - 2, month);
    EXPECT_EQ(code(older), "200");
    EXPECT_FALSE(older["data"].contains("obdIndexInfo"));
    // Another user's token cannot read this car's statistics.
    EXPECT_EQ(code(statistics(signIn("13800000003"), "20002", year, month)), "1003");
}

TEST_F(DeviceRoutesTest, AnAddressIsCheckedAndPutsTheApplicationInReview) {
    const std::string owner = signIn("13800000003");
    // Every save through this helper targets car 20003, which belongs to this owner; only the form
    // fields vary.
    auto save = [&](const std::string& name, const std::string& phone, const std::string& address) {
        return post("jxapi/carapi/saveObdLocation.do", {{"token", owner}, {"id", "20003"}, {"jxbotLocation", address},
                                                        {"jxbotUserName", name}, {"jxbotPhone", phone}});
    };
    // Refused in turn: an empty name, an eleven-character name, a ten-digit phone starting with 2,
    // an empty address, and then a car the caller does not own.
    EXPECT_EQ(code(save("", "13912345678", "广东省广州市天河区珠江新城")), "1003");
    EXPECT_EQ(code(save("陈思雨陈思雨陈思雨陈思", "13912345678", "广州")), "1003");  // eleven characters
    EXPECT_EQ(code(save("陈思雨", "2391234567", "广州")), "1003");
    EXPECT_EQ(code(save("陈思雨", "13912345678", "")), "1003");
    EXPECT_EQ(code(post("jxapi/carapi/saveObdLocation.do",
                        {{"token", owner}, {"id", "20002"}, {"jxbotLocation", "北京"}, {"jxbotUserName", "陈"},
                         {"jxbotPhone", "13912345678"}})),
              "1003");
    EXPECT_EQ(code(save("陈思雨", "13912345678", "广东省广州市天河区珠江新城花城大道68号")), "200");
    auto car = ownerCar(owner, "20003");
    EXPECT_EQ(car.value("jxbotLocation", ""), "广东省广州市天河区珠江新城花城大道68号");
    // After the save, the car reads obdState 0.
    EXPECT_EQ(car.value("obdState", ""), "0");
}

TEST_F(DeviceRoutesTest, ACouponCodeIsTakenOnceAndShowsInTheList) {
    const std::string renter = signIn("13800000001");
    auto activate = [&](const std::string& couponCode) {
        return post("jxapi/couponapi/activateCoupon.do", {{"token", renter}, {"couponCode", couponCode}});
    };
    EXPECT_EQ(code(activate("NOPE")), "1601");
    // The first redemption succeeds, and the same code again for the same user is answered with an
    // already-redeemed message.
    EXPECT_EQ(activate("MLXR20").value("msg", ""), "兑换成功");
    EXPECT_EQ(activate("MLXR20").value("msg", ""), "该优惠券已兑换");
    auto list = post("jxapi/couponapi/getCoupon.do", {{"token", renter}, {"page", "1"}, {"pageSize", "10"}});
    ASSERT_FALSE(list["data"]["couponList"].empty());
    // The redeemed coupon is the last entry on the first page, with its amount as two-decimal
    // text.
    EXPECT_EQ(list["data"]["couponList"].back().value("couponNum", ""), "MLXR20");
    EXPECT_EQ(list["data"]["couponList"].back().value("money", ""), "20.00");
    // Another user may take the same code.
    EXPECT_EQ(code(post("jxapi/couponapi/activateCoupon.do", {{"token", signIn("13800000003")}, {"couponCode", "MLXR20"}})),
              "200");
}

TEST_F(DeviceRoutesTest, StepTwoStoresTheOwnerAndFuelAndRefusesAnIncompleteSubmission) {
    const std::string owner = signIn("13800000004");
    auto car = ownerCar(owner, "20005");
    EXPECT_EQ(car.value("carState", ""), "1");
    // The "x" default makes this pass only if carOwner is present and empty, not merely missing.
    EXPECT_EQ(car.value("carOwner", "x"), "");
    // The out-of-range values, carOwner 3 and gasolineNum 7, are refused; 1 is accepted for each.
    EXPECT_EQ(code(post("jxapi/carapi/setCarOwnerById.do", {{"token", owner}, {"id", "20005"}, {"carOwner", "3"}})),
              "1003");
    EXPECT_EQ(code(post("jxapi/carapi/updateGasolineNumById.do",
                        {{"token", owner}, {"id", "20005"}, {"gasolineNum", "7"}})),
              "1003");
    EXPECT_EQ(code(post("jxapi/carapi/setCarOwnerById.do", {{"token", owner}, {"id", "20005"}, {"carOwner", "1"}})),
              "200");
    EXPECT_EQ(code(post("jxapi/carapi/updateGasolineNumById.do",
                        {{"token", owner}, {"id", "20005"}, {"gasolineNum", "1"}})),
              "200");
    car = ownerCar(owner, "20005");
    EXPECT_EQ(car.value("carOwner", ""), "1");
    EXPECT_EQ(car.value("gasolineNum", ""), "1");
    // Owner and fuel alone are not enough to submit: the answer reports incomplete data and
    // carState stays at 1.
    auto submitted = post("jxapi/carapi/updateCarStateById.do", {{"token", owner}, {"id", "20005"}});
    EXPECT_EQ(submitted.value("msg", ""), "车辆资料不完整");
    EXPECT_EQ(ownerCar(owner, "20005").value("carState", ""), "1");
    // Car 20001 is not this owner's, so setting its owner is refused.
    EXPECT_EQ(code(post("jxapi/carapi/setCarOwnerById.do", {{"token", owner}, {"id", "20001"}, {"carOwner", "1"}})),
              "1003");
}

}  // namespace
}  // namespace mulan::test
