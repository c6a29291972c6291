/*
 * Tests the owner's car routes under jxapi/carapi in the sandbox: listing an owner's cars by page,
 * the management detail, the plate check, saving base information and submitting documents. Every
 * call is a signed POST with the token added. A shared valid base-information set lets each
 * refusal test change one field at a time. Saves change the sandbox within a test, so later calls
 * see the new car, its plate and the user's new owner fields.
 */
#include <string>
#include <vector>

#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class OwnerRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        ASSERT_FALSE(owner.empty());
    }

    // Params is taken by value and the token added to the copy; op is appended to the carapi path.
    json call(const std::string& op, httplib::Params params, const std::string& token) {
        params.emplace("token", token);
        return envelope({"POST", "jxapi/carapi/" + op, params});
    }
    // Collects the car ids of one page of ten, in the server's order.
    std::vector<std::string> listedIds(const std::string& token, const std::string& page = "1") {
        auto answer = call("listUserCar.do", {{"page", page}, {"pageSize", "10"}}, token);
        std::vector<std::string> ids;
        for (const auto& row : answer["data"]["listcar"]) ids.push_back(row.value("carId", ""));
        return ids;
    }
    // A complete, valid base-information save.
    httplib::Params baseInfo(const std::string& id, const std::string& plate) {
        return {{"id", id},      {"plateNum", plate}, {"categoryId", "10402"},
                {"transmission", "2"}, {"year", "2016"}, {"carEmissions", "4"}};
    }

    std::string owner;
};

TEST_F(OwnerRoutesTest, ListsTheOwnersCarsWithTheirOwnerFieldsAndPages) {
    // All six cars fit the first page of ten, so the second page is empty.
    EXPECT_EQ(listedIds(owner), (std::vector<std::string>{"20001", "20002", "20006", "20009", "20031", "20032"}));
    EXPECT_TRUE(listedIds(owner, "2").empty());
    auto first = call("listUserCar.do", {{"page", "1"}, {"pageSize", "10"}}, owner)["data"]["listcar"][0];
    EXPECT_EQ(first["carState"], "3");
    EXPECT_EQ(first["obdState"], "2");
    EXPECT_EQ(first["insuranceOrderId"], "QTA20001");
    EXPECT_EQ(first["carCertificateDesc"], "证件已通过");
    // A user who owns no car gets an empty list.
    EXPECT_TRUE(listedIds(signIn("13800000001")).empty());
    // A listed car without review texts of its own reads as passed, in words.
    const auto other = call("listUserCar.do", {{"page", "1"}, {"pageSize", "10"}}, signIn("13800000003"));
    ASSERT_FALSE(other["data"]["listcar"].empty());
    for (const auto& row : other["data"]["listcar"]) EXPECT_EQ(row["carCertificateDesc"], "证件已通过") << row.dump();

    // A zero, non-numeric or empty page is refused with 1003 rather than read as the first page.
    for (const char* page : {"0", "x", ""}) {
        EXPECT_EQ(call("listUserCar.do", {{"page", page}, {"pageSize", "10"}}, owner)["code"], "1003") << page;
    }
}

TEST_F(OwnerRoutesTest, ShowsOnlyTheCallersOwnCarForManagement) {
    // The refused car 20032 carries its review reason and category name, and mapimages comes as an
    // array.
    auto mine = call("carManageDetail.do", {{"carId", "20032"}}, owner);
    ASSERT_EQ(mine["code"], "200");
    EXPECT_EQ(mine["data"]["car"]["preAuditReasonDesc"], "行驶证照片不清晰，请重新上传");
    EXPECT_EQ(mine["data"]["car"]["tCarCategory"]["cateName"], "凯美瑞");
    EXPECT_EQ(mine["data"]["carBaseInfoState"], "1");
    EXPECT_TRUE(mine["data"]["car"]["mapimages"].is_array());

    // Another owner's car is refused with 1003; an unknown id gives the not-found message instead.
    auto other = call("carManageDetail.do", {{"carId", "20003"}}, owner);
    EXPECT_EQ(other["code"], "1003");
    EXPECT_EQ(other["msg"], "无权修改该车辆");
    EXPECT_EQ(call("carManageDetail.do", {{"carId", "99999"}}, owner)["msg"], "车辆不存在");
}

TEST_F(OwnerRoutesTest, ChecksPlatesForFormAndOwner) {
    // Plates with or without the middle dot pass when free or the caller's own (京A3K721). 1041
    // marks a plate on another user's car. 1040 marks a wrong form: too short or too long, lower
    // case, a Latin first letter, a digit second, or empty.
    struct Case {
        const char* plate;
        const char* code;
    } cases[] = {{"京AML520", "200"},  {"京A3K721", "200"},   {"京A·3K721", "200"}, {"粤A6D2Q8", "1041"},
                 {"粤A·6D2Q8", "1041"}, {"京AML52", "1040"},  {"京aML520", "1040"}, {"XAML520", "1040"},
                 {"京AML5200", "1040"}, {"京1ML520", "1040"}, {"", "1040"}};
    for (const auto& c : cases) EXPECT_EQ(call("getPlateNum.do", {{"plateNum", c.plate}}, owner)["code"], c.code) << c.plate;
}

TEST_F(OwnerRoutesTest, RefusesEachBadBaseInformationField) {
    // Years 2005 and 2999 fall outside the accepted range. Saving over the owner's cars 20031 and
    // 20001 gets 1043, and 20003, someone else's car, gets 1003.
    struct Case {
        const char* key;
        const char* value;
        const char* code;
    } cases[] = {{"plateNum", "京AML52", "1040"},   {"plateNum", "粤A6D2Q8", "1041"}, {"categoryId", "104", "1042"},
                 {"categoryId", "", "1042"},        {"year", "2005", "1003"},       {"year", "2999", "1003"},
                 {"transmission", "1", "1003"},     {"carEmissions", "1", "1003"},  {"carEmissions", "7", "1003"},
                 {"id", "20031", "1043"},           {"id", "20001", "1043"},        {"id", "20003", "1003"}};
    for (const auto& c : cases) {
        auto params = baseInfo("", "京AML520");
        // Params is a multimap, so the old value is erased first; emplace alone would send both
        // values.
        params.erase(c.key);
        params.emplace(c.key, c.value);
        EXPECT_EQ(call("addCarBaseInfo.do", params, owner)["code"], c.code) << c.key << "=" << c.value;
    }
    EXPECT_EQ(listedIds(owner).size(), 6u) << "no refused save adds a car";
}

TEST_F(OwnerRoutesTest, ANewCarGoesToTheTopOfTheListAndMakesTheUserAnOwner) {
    const std::string renter = signIn("13800000001");
    // A renter may add a car; the first new car in a fresh sandbox gets id 20101.
    auto saved = call("addCarBaseInfo.do", baseInfo("", "京AML520"), renter);
    ASSERT_EQ(saved["code"], "200") << saved.dump();
    EXPECT_EQ(saved["data"]["carId"], "20101");
    EXPECT_EQ(listedIds(renter), (std::vector<std::string>{"20101"}));
    // The user detail now shows owner type 1, pointing at the new car in state 1.
    auto detail = envelope({"POST", "jxapi/userapi/getUserDetail.do", {{"token", renter}}})["data"]["user"];
    EXPECT_EQ(detail["carownerType"], "1");
    EXPECT_EQ(detail["carId"], "20101");
    EXPECT_EQ(detail["carState"], "1");

    auto car = call("carManageDetail.do", {{"carId", "20101"}}, renter)["data"]["car"];
    // Category 10402 names the car 大众 帕萨特.
    EXPECT_EQ(car["carName"], "大众 帕萨特");
    EXPECT_EQ(car["carState"], "1");
    EXPECT_EQ(car["year"], "2016");
    // The plate is now taken for everyone else, and the owner may save his car again under it.
    EXPECT_EQ(call("getPlateNum.do", {{"plateNum", "京AML520"}}, owner)["code"], "1041");
    // Saving with the car's own id keeps the plate it already holds.
    EXPECT_EQ(call("addCarBaseInfo.do", baseInfo("20101", "京AML520"), renter)["code"], "200");

    ASSERT_EQ(call("addCarBaseInfo.do", baseInfo("", "京B12345"), owner)["code"], "200");
    // The owner's new car 20102 comes first, ahead of the six seeded cars.
    EXPECT_EQ(listedIds(owner).front(), "20102");
    auto returned = baseInfo("20032", "京C7Q1D5");
    // Saving base information over an existing car of the owner replaces its category, and with it
    // the name.
    EXPECT_EQ(call("addCarBaseInfo.do", returned, owner)["code"], "200");
    EXPECT_EQ(call("carManageDetail.do", {{"carId", "20032"}}, owner)["data"]["car"]["carName"], "大众 帕萨特");
}

TEST_F(OwnerRoutesTest, SubmittingDocumentsNeedsTheCarsOwnUnrefusedPictures) {
    // Submission lives under userapi, so this call bypasses the carapi prefix that call adds.
    auto submit = [this](const std::string& carId, const std::string& token) {
        return envelope({"POST", "jxapi/userapi/updateCarownerType.do", {{"carId", carId}, {"token", token}}});
    };
    const std::string renter = signIn("13800000001");
    // Gives the renter a car of his own that has no pictures.
    ASSERT_EQ(call("addCarBaseInfo.do", baseInfo("", "京AML520"), renter)["code"], "200");
    const std::string other = signIn("13800000003");
    struct Case {
        std::string carId, token, code, msg;
    };
    const std::vector<Case> cases{
        {"20031", owner, "200", "提交成功"},                 // all three in review
        {"20001", owner, "200", "提交成功"},                 // a listed car: all passed
        {"20032", owner, "1009", "请上传完整的证件照片"},    // the licence was refused
        {"20101", renter, "1009", "请上传完整的证件照片"},   // a new car has none yet
        {"20031", other, "1003", "无权修改该车辆"},
        {"20999", owner, "1003", "车辆不存在"},
        {"", owner, "1003", "车辆不存在"},
    };
    // Each case checks both the code and the message.
    for (const auto& c : cases) {
        auto answer = submit(c.carId, c.token);
        EXPECT_EQ(answer["code"], c.code) << c.carId;
        EXPECT_EQ(answer["msg"], c.msg) << c.carId;
    }
    auto user = envelope({"POST", "jxapi/userapi/getUserDetail.do", {{"token", owner}}})["data"]["user"];
    EXPECT_EQ(user["carownerType"], "4") << "an authenticated owner stays authenticated";
    EXPECT_FALSE(call("carManageDetail.do", {{"carId", "20032"}}, owner)["data"]["car"].contains("certificatePics"));
}

}  // namespace
}  // namespace mulan::test
