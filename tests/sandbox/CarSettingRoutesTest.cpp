/*
 * Tests the routes an owner uses to manage a car, acting as the owner of car 20002, whose token
 * SetUp obtains after starting the sandbox. Settings are changed through POST calls under
 * jxapi/carapi. They are read back through the owner's management record, the anonymous car
 * detail, the owner's car list and a fixed search. The tests cover the seeded state, storing each
 * setting, refusing malformed values or another owner's car with 1003, pausing a car unless an
 * order holds it, the equipment names and the violations list.
 */
#include <string>
#include <utility>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class CarSettingRoutesTest : public SandboxTest {
protected:
    // An ASSERT failure here ends the test, since every later call needs the owner's token.
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        ASSERT_FALSE(owner.empty());
    }
    // Params are taken by value, so adding the token changes only this copy.
    json post(const std::string& path, httplib::Params params, const std::string& token) {
        params.emplace("token", token);
        return envelope({"POST", "jxapi/carapi/" + path, params});
    }
    // Returns only the envelope's code, or an empty string when it is absent.
    std::string code(const std::string& path, const httplib::Params& params) {
        return post(path, params, owner).value("code", "");
    }
    json manageRecord(const std::string& carId) {
        // The owner's view of one car, read from data.car.
        return post("carManageDetail.do", {{"carId", carId}}, owner)["data"]["car"];
    }
    json carDetail(const std::string& carId) {
        // Sent without a token, so it shows what any renter sees.
        return envelope({"POST", "jxapi/carapi/carDetail.do", {{"carId", carId}, {"isLongRent", "0"}}})["data"]["car"];
    }
    bool searchFinds(const std::string& carId) {
        // The filters are fixed and the page holds 50 rows, so a listed demo car in that city
        // appears on page 1. A match on id returns true.
        auto answer = envelope({"POST", "jxapi/carapi/searchCar.do",
                                {{"orderType", "1"}, {"page", "1"}, {"pageSize", "50"}, {"city", "北京"},
                                 {"carType", "1"}, {"transmission", "1"}, {"number", "1"}, {"minMoney", "0"}}});
        for (const auto& car : answer["data"].value("carList", json::array())) {
            if (car.value("id", "") == carId) return true;
        }
        return false;
    }
    json ownerListRow(const std::string& token, const std::string& carId) {
        // Only the first 10 rows are searched. A default-constructed json comes back when no row
        // has the id.
        auto rows = post("listUserCar.do", {{"page", "1"}, {"pageSize", "10"}}, token)["data"]["listcar"];
        for (const auto& row : rows) {
            if (row.value("carId", "") == carId) return row;
        }
        return {};
    }
    std::string owner;
};

TEST_F(CarSettingRoutesTest, TheDemoCarsStartAsTheOwnersSeeThem) {
    const json car = manageRecord("20002");
    EXPECT_EQ(car.value("isSetTakeCarPeriod", ""), "0");
    // The default "x" shows that the key is present and empty rather than missing.
    EXPECT_EQ(car.value("byCarPeriod", "x"), "");
    EXPECT_EQ(car.value("carConfig", ""), "1,2,3,10");
    EXPECT_EQ(car.value("carDesc", ""), "一手车，车况良好，省油耐用，适合家庭出游。");

    const std::string other = signIn("13800000003");
    // Another owner's list shows that each owner sees only their own cars.
    auto rows = post("listUserCar.do", {{"page", "1"}, {"pageSize", "10"}}, other)["data"]["listcar"];
    ASSERT_EQ(rows.size(), 2u);  // 20003, then 20011 of her order 30109
    EXPECT_EQ(rows[1].value("carId", ""), "20011");
    EXPECT_EQ(rows[0].value("carId", ""), "20003");
    EXPECT_EQ(rows[0].value("plateNum", ""), "粤A·6D2Q8");
    EXPECT_EQ(rows[0].value("state", ""), "0");
    EXPECT_EQ(rows[0].value("isSetTakeCarPeriod", ""), "0");
    EXPECT_EQ(rows[0].value("byCarPeriod", "x"), "");
}

TEST_F(CarSettingRoutesTest, EachSettingIsStoredAndShownByTheManagementAnswerAndTheCarDetail) {
    EXPECT_EQ(code("setVoiceToOrder.do", {{"id", "20002"}, {"voiceStartTime", "22:00"}, {"voiceEndTime", "07:00"},
                                          {"type", "1"}}), "200");
    EXPECT_EQ(code("saveTakeCarPeriod.do", {{"id", "20002"}, {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "08:00"},
                                            {"backCarPeriod", "21:30"}}), "200");
    EXPECT_EQ(code("saveConfig.do", {{"id", "20002"}, {"carConfig", "1,4,10,12"}}), "200");
    // 150 single-byte characters is the longest description accepted; 151 is refused in the next
    // test.
    const std::string description(150, 'a');
    EXPECT_EQ(code("saveDesc.do", {{"id", "20002"}, {"carDesc", description}}), "200");

    // The voice flag sent as type "1" is stored and shown as isVoiceToOrder.
    const std::vector<std::pair<std::string, std::string>> saved{
        {"isVoiceToOrder", "1"}, {"voiceStartTime", "22:00"}, {"voiceEndTime", "07:00"},
        {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "08:00"}, {"backCarPeriod", "21:30"},
        {"carConfig", "1,4,10,12"}, {"carDesc", description}};
    const json managed = manageRecord("20002"), listed = carDetail("20002");
    // Every saved key must appear with the same value in both the owner's record and the public
    // detail.
    for (const auto& [key, value] : saved) {
        EXPECT_EQ(managed.value(key, ""), value) << key;
        EXPECT_EQ(listed.value(key, ""), value) << key;
    }
    // The owner's list row carries the hand-over hour as well.
    EXPECT_EQ(ownerListRow(owner, "20002").value("byCarPeriod", ""), "08:00");

    // Turning off keeps the hours; an empty equipment list and an empty description are choices too.
    EXPECT_EQ(code("saveConfig.do", {{"id", "20002"}, {"carConfig", ""}}), "200");
    EXPECT_EQ(code("saveDesc.do", {{"id", "20002"}, {"carDesc", ""}}), "200");
    // The default "x" proves an empty equipment list is stored as an empty string, not dropped.
    EXPECT_EQ(manageRecord("20002").value("carConfig", "x"), "");
}

TEST_F(CarSettingRoutesTest, MalformedValuesAndOtherPeoplesCarsAreRefused) {
    // what names the case in failure output, and msg is the message expected with code 1003.
    struct Case {
        const char* what;
        std::string path;
        httplib::Params params;
        std::string msg;
    } cases[] = {
        {"an hour past 23", "setVoiceToOrder.do",
         {{"id", "20002"}, {"voiceStartTime", "24:00"}, {"voiceEndTime", "07:00"}, {"type", "1"}}, "参数错误"},
        {"a time without its leading zero", "setVoiceToOrder.do",
         {{"id", "20002"}, {"voiceStartTime", "8:00"}, {"voiceEndTime", "22:00"}, {"type", "1"}}, "参数错误"},
        {"a flag other than 1 or 0", "setVoiceToOrder.do",
         {{"id", "20002"}, {"voiceStartTime", "08:00"}, {"voiceEndTime", "22:00"}, {"type", "2"}}, "参数错误"},
        {"the next-day mark sent along", "saveTakeCarPeriod.do",
         {{"id", "20002"}, {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "22:00"}, {"backCarPeriod", "第二天07:00"}},
         "参数错误"},
        {"a range instead of a time", "saveTakeCarPeriod.do",
         {{"id", "20002"}, {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "08:00-21:00"}, {"backCarPeriod", "21:00"}},
         "参数错误"},
        {"items out of order", "saveConfig.do", {{"id", "20002"}, {"carConfig", "2,1"}}, "参数错误"},
        {"item 13", "saveConfig.do", {{"id", "20002"}, {"carConfig", "1,13"}}, "参数错误"},
        {"a trailing comma", "saveConfig.do", {{"id", "20002"}, {"carConfig", "1,2,"}}, "参数错误"},
        {"151 units", "saveDesc.do", {{"id", "20002"}, {"carDesc", std::string(151, 'a')}}, "参数错误"},
        {"an emoji past 150 units", "saveDesc.do", {{"id", "20002"}, {"carDesc", std::string(149, 'a') + "😀"}},
         "参数错误"},
        {"a state other than 1 or 0", "setCarState.do", {{"id", "20002"}, {"state", "2"}}, "参数错误"},
        {"someone else's car", "saveDesc.do", {{"id", "20003"}, {"carDesc", "好车"}}, "无权修改该车辆"},
        {"an unknown car", "setCarState.do", {{"id", "29999"}, {"state", "1"}}, "无权修改该车辆"},
    };
    // Each case must be refused with 1003 and its own message. The invalid-value cases share one
    // message, and the ownership cases another.
    for (const auto& c : cases) {
        auto answer = post(c.path, c.params, owner);
        EXPECT_EQ(answer.value("code", ""), "1003") << c.what;
        EXPECT_EQ(answer.value("msg", ""), c.msg) << c.what;
    }
    // None of the refused calls changed the seeded equipment list "1,2,3,10".
    EXPECT_EQ(manageRecord("20002").value("carConfig", ""), "1,2,3,10");
}

TEST_F(CarSettingRoutesTest, PausingTakesTheCarOutOfTheSearchesUnlessAnOrderHoldsIt) {
    ASSERT_TRUE(searchFinds("20002"));
    // State "1" pauses the car and state "0" resumes it. Each answer carries its own message.
    auto paused = post("setCarState.do", {{"id", "20002"}, {"state", "1"}}, owner);
    EXPECT_EQ(paused.value("code", ""), "200");
    EXPECT_EQ(paused.value("msg", ""), "已暂停出租，租客将搜不到您的车辆");
    // A paused car leaves the search results but still shows its state in the detail and in the
    // owner's list.
    EXPECT_FALSE(searchFinds("20002"));
    EXPECT_EQ(carDetail("20002").value("state", ""), "1");
    EXPECT_EQ(ownerListRow(owner, "20002").value("state", ""), "1");

    auto resumed = post("setCarState.do", {{"id", "20002"}, {"state", "0"}}, owner);
    EXPECT_EQ(resumed.value("msg", ""), "已恢复出租");
    EXPECT_TRUE(searchFinds("20002"));

    for (const std::string carId : {"20001", "20006"}) {  // 30103 in use, 30108 being renewed
        auto refused = post("setCarState.do", {{"id", carId}, {"state", "1"}}, owner);
        // A car held by an order is refused with its own code, 1605, rather than 1003. Resuming it
        // is still accepted.
        EXPECT_EQ(refused.value("code", ""), "1605") << carId;
        EXPECT_EQ(refused.value("msg", ""), "车辆有进行中的订单，不能暂停出租");
        EXPECT_EQ(post("setCarState.do", {{"id", carId}, {"state", "0"}}, owner).value("code", ""), "200");
    }
}

TEST_F(CarSettingRoutesTest, TheEquipmentNamesInOrder) {
    auto answer = post("carConfigList.do", {}, owner);
    ASSERT_EQ(answer.value("code", ""), "200");
    std::vector<std::string> names;
    // Names are collected in the order they are answered. There are 12 of them, which matches item
    // 13 being refused above.
    for (const auto& item : answer["data"]["carConfigList"]) names.push_back(item.value("carConfig", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"GPS导航", "倒车雷达", "行车记录仪", "外接MP3", "USB接口", "儿童座椅", "行车落锁",
                                               "车窗防夹", "定速巡航", "自动泊车", "天窗", "真皮座椅"}));
}

TEST_F(CarSettingRoutesTest, ViolationsOfTheCallersCarOrOfAnOrderHeIsPartyTo) {
    // A missing list becomes an empty array, so emptiness checks do not throw.
    auto list = [](const json& answer) { return answer["data"].value("list", json::array()); };
    // Type "1" looks violations up by plate and type "0" by order id. Type "2" is refused even for
    // the owner.
    auto byPlate = post("listCarIllegal.do", {{"id", ""}, {"plateNum", "京B·8M063"}, {"type", "1"}, {"page", "1"},
                                              {"pageSize", "10"}}, owner);
    ASSERT_EQ(byPlate.value("code", ""), "200");
    ASSERT_EQ(list(byPlate).size(), 2u);
    // Newest first, in the month before the sandbox's start (as its demo orders are placed).
    EXPECT_GT(list(byPlate)[0].value("wDate", ""), list(byPlate)[1].value("wDate", ""));
    // The date depends on when the sandbox starts, so only its 19-character width and fixed time
    // of day are checked.
    EXPECT_EQ(list(byPlate)[0].value("wDate", "").size(), std::string("2025-11-06 08:42:00").size());
    EXPECT_TRUE(list(byPlate)[0].value("wDate", "").ends_with(" 08:42:00"));
    EXPECT_EQ(list(byPlate)[0].value("wChuli", ""), "0");
    EXPECT_EQ(list(byPlate)[1].value("wChuli", ""), "3");
    EXPECT_EQ(list(byPlate)[1].value("wMoney", ""), "200");
    // A plate with no violations gives an empty list, not an error.
    EXPECT_TRUE(list(post("listCarIllegal.do", {{"plateNum", "京A·3K721"}, {"type", "1"}}, owner)).empty());

    const std::string renter = signIn("13800000001"), stranger = signIn("13800000003");
    // The renter and the owner of order 30105 both see its one violation.
    for (const auto& token : {renter, owner}) {
        auto byOrder = post("listCarIllegal.do", {{"id", "30105"}, {"plateNum", ""}, {"type", "0"}}, token);
        ASSERT_EQ(list(byOrder).size(), 1u);
        EXPECT_EQ(list(byOrder)[0].value("wChuli", ""), "4");
    }
    // An order's violation happened while its renter had the car, and was recorded and handled after it.
    const json order = envelope({"POST", "jxapi/orderapi/orderDetailApp.do", {{"orderId", "30105"}, {"token", renter}}});
    const std::string from = order["data"].value("byCarTime", ""), to = order["data"].value("backCarTime", "");
    const json record = list(post("listCarIllegal.do", {{"id", "30105"}, {"type", "0"}}, renter))[0];
    // An empty start time would make the string comparisons below meaningless.
    ASSERT_FALSE(from.empty());
    // The timestamps share one format, so string order is time order.
    EXPECT_GT(record.value("wDate", ""), from);
    EXPECT_LT(record.value("wDate", ""), to);
    EXPECT_GT(record.value("createTime", ""), record.value("wDate", ""));
    EXPECT_GT(record.value("wChuliDate", ""), to);
    // An order without violations gives an empty list.
    EXPECT_TRUE(list(post("listCarIllegal.do", {{"id", "30103"}, {"type", "0"}}, renter)).empty());

    // A user who is not party to the order, or does not own the plate's car, is refused with 1003.
    EXPECT_EQ(post("listCarIllegal.do", {{"id", "30105"}, {"type", "0"}}, stranger).value("code", ""), "1003");
    EXPECT_EQ(post("listCarIllegal.do", {{"plateNum", "京B·8M063"}, {"type", "1"}}, stranger).value("code", ""), "1003");
    EXPECT_EQ(post("listCarIllegal.do", {{"plateNum", "京B·8M063"}, {"type", "2"}}, owner).value("code", ""), "1003");
}

}  // namespace
}  // namespace mulan::test
