#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/ImageCodec.h"
#include "sandbox/SandboxFixture.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A car added while the sandbox runs is a car like the demo ones: every route that shows or changes a car finds it,
// its owner only may change it, and it stays across a restart. The sandbox's state lives in a folder of the test.
class CarStoreTest : public SandboxTest {
protected:
    void SetUp() override { startOverFolder(); }
    void startOverFolder() {
        sandbox::SandboxServer::Options options;
        options.stateDir = folder.path();
        startSandbox(std::move(options));
    }
    void restart() {
        client.reset();
        server.reset();  // stops it
        startOverFolder();
    }

    json call(const std::string& path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", "jxapi/" + path, std::move(params)});
    }
    json upload(const std::string& token, const std::string& carId, const std::string& type) {
        SignedCall post{"POST", "jxapi/userapi/uploadPicture.do", {{"token", token}, {"carId", carId}, {"type", type}}};
        post.multipart = true;
        post.file = platform::encodePng(platform::Bitmap(8, 6)).value_or("");
        return envelope(post);
    }
    std::string addCar(const std::string& token, const std::string& plate) {
        return call("carapi/addCarBaseInfo.do", token,
                    {{"id", ""}, {"plateNum", plate}, {"categoryId", "10402"}, {"transmission", "2"},
                     {"year", "2016"}, {"carEmissions", "4"}})["data"]
            .value("carId", "");
    }
    json placeAt(const std::string& token, const std::string& carId) {
        return call("carapi/saveCarAddress.do", token,
                    {{"id", carId}, {"latitude", "39.996794"}, {"longitude", "116.481710"}, {"address", "望京SOHO"},
                     {"city", "北京"}});
    }
    json managed(const std::string& token, const std::string& carId) {
        return call("carapi/carManageDetail.do", token, {{"carId", carId}})["data"];
    }
    json firstListed(const std::string& token) {
        return call("carapi/listUserCar.do", token, {{"page", "1"}, {"pageSize", "10"}})["data"]["listcar"][0];
    }

    TempDir folder;
};

// Every step of the wizard and the settings after it, for a renter who becomes an owner and for an owner who adds
// a second car.
TEST_F(CarStoreTest, EveryRouteFindsACarAddedInTheSessionForItsOwnerOnly) {
    const std::string stranger = signIn("13800000003");
    // An authenticated owner's identity card is on file: his car's documents are the insurance and the licence.
    struct Case {
        std::string phone, plate;
        std::vector<std::string> documents;
    } cases[] = {{"13800000001", "京AML520", {"1", "4", "5"}}, {"13800000002", "京AML521", {"4", "5"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        const std::string token = signIn(c.phone);
        const std::string carId = addCar(token, c.plate);
        ASSERT_FALSE(carId.empty());

        // Another user changes nothing of it.
        EXPECT_EQ(placeAt(stranger, carId).value("msg", ""), "无权修改该车辆");

        auto step = [&](const std::string& what, const json& answer) {
            EXPECT_EQ(answer.value("code", ""), "200") << what << ": " << answer.dump();
        };
        step("place", placeAt(token, carId));
        step("prices", envelope({"GET", "jxapi/carapi/saveMoneys.do",
                                 {{"token", token}, {"carId", carId}, {"money", "230"}, {"holidayMoney", "260"}}}));
        step("owner", call("carapi/setCarOwnerById.do", token, {{"id", carId}, {"carOwner", "1"}}));
        step("fuel", call("carapi/updateGasolineNumById.do", token, {{"id", carId}, {"gasolineNum", "2"}}));
        for (const auto& type : c.documents) step(type, upload(token, carId, type));
        EXPECT_EQ(managed(token, carId).value("carCertificatePicState", ""), "1");
        for (const char* type : {"6", "7", "8", "9"}) step(type, upload(token, carId, type));
        step("device address",
             call("carapi/saveObdLocation.do", token,
                  {{"id", carId}, {"jxbotLocation", "北京市朝阳区望京街10号"}, {"jxbotUserName", "王晓明"},
                   {"jxbotPhone", c.phone}}));

        const json detail = managed(token, carId);
        EXPECT_EQ(detail["car"].value("address", ""), "望京SOHO");
        EXPECT_EQ(detail["car"].value("money", ""), "230");
        EXPECT_EQ(firstListed(token).value("carId", ""), carId);
        EXPECT_EQ(firstListed(token).value("money", ""), "230") << "the car list shows the saved price";
        step("submission", call("carapi/updateCarStateById.do", token, {{"id", carId}}));

        // The settings after the wizard: discounts, hand-over hours, days not for rent, rent plans.
        step("discounts", call("carapi/setCarDiscount.do", token,
                               {{"id", carId}, {"discount3", "9.5"}, {"discount5", ""}, {"discount7", ""},
                                {"discount15", ""}}));
        const json discounts = call("carapi/getCarDiscount.do", token, {{"id", carId}}).value("data", json::object());
        EXPECT_EQ(discounts.value("discount3", ""), "9.5");
        step("hours", call("carapi/saveTakeCarPeriod.do", token,
                           {{"id", carId}, {"isSetTakeCarPeriod", "1"}, {"byCarPeriod", "08:00"},
                            {"backCarPeriod", "20:00"}}));
        step("days", call("carapi/saveCarNotLeasedTime.do", token, {{"id", carId}, {"notRentTime", "2025-12-20"}}));
        step("plans", call("carapi/searchCarRentPlan.do", token, {{"id", carId}, {"page", "1"}, {"pageSize", "10"}}));
        EXPECT_EQ(managed(token, carId)["car"].value("byCarPeriod", ""), "08:00");
    }

    // Not yet reviewed, the added cars are no renter's to find.
    auto found = envelope({"POST", "jxapi/carapi/searchCar.do", {{"page", "1"}, {"pageSize", "50"}, {"city", ""}}});
    for (const auto& car : found["data"]["carList"]) EXPECT_LT(car.value("id", ""), std::string("20101"));
}

TEST_F(CarStoreTest, AnAddedCarAndWhatItsOwnerSavedStayAcrossARestart) {
    const std::string carId = addCar(signIn("13800000001"), "京AML520");
    ASSERT_EQ(placeAt(signIn("13800000001"), carId).value("code", ""), "200");
    restart();
    const std::string token = signIn("13800000001");
    EXPECT_EQ(managed(token, carId)["car"].value("address", ""), "望京SOHO");
    EXPECT_EQ(placeAt(token, carId).value("code", ""), "200") << "the place route still finds it";
    EXPECT_EQ(placeAt(signIn("13800000002"), carId).value("msg", ""), "无权修改该车辆");
    EXPECT_EQ(addCar(token, "京AML522"), "20102") << "numbers go on after the restart";
}

// The demo cars are read by the car store alone: no other source of the sandbox opens their files.
TEST(CarStoreComposition, OnlyTheCarStoreReadsTheDemoCarFiles) {
    const fs::path folder = sourceTree() / "apps" / "mulan-sandbox";
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (name.rfind("CarCatalogue.", 0) == 0) continue;
        std::ifstream in(file.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const char* demo : {"\"cars.json\"", "\"owner-cars.json\"", "\"car-categories.json\""}) {
            EXPECT_EQ(text.find(demo), std::string::npos) << name << " reads " << demo;
        }
    }
}

}  // namespace
}  // namespace mulan::test
