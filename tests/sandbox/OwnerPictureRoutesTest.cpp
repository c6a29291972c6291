/*
 * Tests the owner's picture routes in the sandbox: reading a car's certificate pictures and car
 * photos, uploading pictures by type, and how uploads change the car's picture states and let a
 * document submission through. Uploads are signed multipart POSTs carrying a small PNG made in
 * SetUp. pictures() turns a list answer into a map from type to state, description and path, so
 * each expectation fits in one string.
 */
#include <map>
#include <string>
#include <vector>

#include "platform/image/ImageCodec.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

class OwnerPictureRoutesTest : public SandboxTest {
protected:
    void SetUp() override {
        startSandbox();
        owner = signIn("13800000002");
        ASSERT_FALSE(owner.empty());
        // An 8×6 bitmap is enough for a valid PNG; the same bytes are later compared with what the
        // web server serves.
        platform::Bitmap bitmap(8, 6);
        png = platform::encodePng(bitmap).value_or("");
    }

    json call(const std::string& path, httplib::Params params, const std::string& token) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json upload(const std::string& carId, const std::string& type, const std::string& token,
                const std::string& file = {}) {
        // isReUpload is always 0 here, and the token rides in the form fields.
        SignedCall request{"POST", "jxapi/userapi/uploadPicture.do",
                           {{"token", token}, {"carId", carId}, {"type", type}, {"isReUpload", "0"}}};
        request.multipart = true;
        // An empty file argument means the fixture's PNG, so tests pass other bytes only to try a
        // wrong format.
        request.file = file.empty() ? png : file;
        return envelope(request);
    }
    // type → "state desc pic" of a picture list.
    std::map<std::string, std::string> pictures(const std::string& op, const std::string& carId) {
        auto answer = call("jxapi/carapi/" + op, {{"carId", carId}}, owner);
        std::map<std::string, std::string> found;
        // A later image of the same type would overwrite an earlier one in the map.
        for (const auto& image : answer["data"]["images"]) {
            found[image.value("type", "")] = image.value("state", "") + " " + image.value("desc", "") + " " +
                                             image.value("pic", "");
        }
        return found;
    }
    json managed(const std::string& carId) { return call("jxapi/carapi/carManageDetail.do", {{"carId", carId}}, owner); }
    std::string webFile(const std::string& path) {
        auto result = client->Get(path);
        // A failed request or any status but 200 yields an empty string, which never equals the
        // PNG.
        return result && result->status == 200 ? result->body : std::string();
    }

    std::string owner;
    std::string png;
};

TEST_F(OwnerPictureRoutesTest, AnswersOnlyTheCallersOwnCarsPictures) {
    // Two trailing spaces mean state 1 with empty description and path; only the refused licence,
    // type 4, carries a reason.
    EXPECT_EQ(pictures("getCarCertificatePic.do", "20032"),
              (std::map<std::string, std::string>{{"1", "1  "}, {"5", "1  "}, {"4", "4 行驶证照片不清晰，请重新上传 "}}));
    EXPECT_EQ(pictures("getCarCertificatePic.do", "20031"),
              (std::map<std::string, std::string>{{"1", "3 审核中 "}, {"5", "3 审核中 "}, {"4", "3 审核中 "}}));
    EXPECT_EQ(pictures("getCarImg.do", "20032"),
              (std::map<std::string, std::string>{{"6", "1  /upload/car/car-5.png"},
                                                  {"7", "2 照片模糊，请重新拍摄 /upload/car/car-3.png"}}));
    EXPECT_EQ(pictures("getCarImg.do", "20031"), (std::map<std::string, std::string>{{"6", "3  /upload/car/car-4.png"}}));
    // A listed car: all passed; its photos are its own pictures.
    const auto listed = pictures("getCarImg.do", "20001");
    // A listed car answers four photo types and three certificate types.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.at("6"), "1  /upload/car/car-1.png");
    EXPECT_EQ(listed.at("9"), "1  /upload/car/car-1.png") << "three pictures: the cover for the fourth";
    EXPECT_EQ(pictures("getCarCertificatePic.do", "20001").size(), 3u);

    // Both read routes refuse another owner's car with code 1003 and its message, and answer an
    // empty car id as not existing.
    for (const char* op : {"getCarCertificatePic.do", "getCarImg.do"}) {
        EXPECT_EQ(call(std::string("jxapi/carapi/") + op, {{"carId", "20003"}}, owner),
                  json({{"code", "1003"}, {"msg", "无权修改该车辆"}}))
            << op;
        EXPECT_EQ(call(std::string("jxapi/carapi/") + op, {{"carId", ""}}, owner)["msg"], "车辆不存在") << op;
    }
    // Uploads check ownership the same way.
    EXPECT_EQ(upload("20003", "6", owner)["msg"], "无权修改该车辆");
}

TEST_F(OwnerPictureRoutesTest, UploadsReplaceThePictureOfTheirTypeAndCompleteTheCar) {
    const std::string added =
        call("jxapi/carapi/addCarBaseInfo.do",
             {{"id", ""}, {"plateNum", "京A·ML520"}, {"categoryId", "10402"}, {"transmission", "2"},
              {"year", "2016"}, {"carEmissions", "4"}},
             owner)["data"]
            .value("carId", "");
    // The first car added in a fresh sandbox gets id 20101, and it has no pictures of either kind
    // yet.
    ASSERT_EQ(added, "20101");
    EXPECT_TRUE(pictures("getCarImg.do", added).empty());
    EXPECT_TRUE(pictures("getCarCertificatePic.do", added).empty());

    // Types outside the accepted set, an empty type included, are a parameter error.
    for (const char* type : {"2", "10", ""}) EXPECT_EQ(upload(added, type, owner)["msg"], "参数错误") << type;
    // Bytes starting with a GIF header are refused as a wrong image format.
    EXPECT_EQ(upload(added, "6", owner, "GIF89a")["msg"], "图片格式错误");

    auto head = upload(added, "6", owner);
    ASSERT_EQ(head["code"], "200");
    // The path carries the car id and the type, and the web server then serves exactly the
    // uploaded bytes.
    EXPECT_EQ(head["data"], json({{"path", "/upload/car/20101-6-1.jpg"}, {"carId", "20101"}}));
    EXPECT_EQ(webFile("/upload/car/20101-6-1.jpg"), png);
    // A new upload waits in state 0 with no description.
    EXPECT_EQ(pictures("getCarImg.do", added), (std::map<std::string, std::string>{{"6", "0  /upload/car/20101-6-1.jpg"}}));
    // The head picture counts as present once uploaded, before any review.
    EXPECT_EQ(managed(added)["data"]["carHeadPicState"], "1");
    EXPECT_EQ(upload(added, "8", owner)["data"]["path"], "/upload/car/20101-8-1.jpg");

    // Certificate pictures of types 1 and 4 alone leave the car's certificate state at 0.
    for (const char* type : {"1", "4"}) ASSERT_EQ(upload(added, type, owner)["code"], "200") << type;
    EXPECT_EQ(managed(added)["data"]["carCertificatePicState"], "0") << "the insurance is missing";
    // Certificate pictures are kept under /upload/auth/ with a car- prefix, unlike the photos
    // under /upload/car/.
    EXPECT_EQ(upload(added, "5", owner)["data"]["path"], "/upload/auth/car-20101-5-1.jpg");
    EXPECT_EQ(managed(added)["data"]["carCertificatePicState"], "1");
}

TEST_F(OwnerPictureRoutesTest, ARefusedDocumentReplacedLetsTheSubmissionThroughAndRenterUploadsStayTheRenters) {
    const httplib::Params submission{{"carId", "20032"}};
    // 1009 while the refused licence stands.
    EXPECT_EQ(call("jxapi/userapi/updateCarownerType.do", submission, owner)["code"], "1009");
    EXPECT_EQ(managed("20032")["data"]["carCertificatePicState"], "1") << "as the catalogue has it";
    // Replacing the refused type-4 picture puts it back in state 0, in review, which the
    // submission accepts.
    ASSERT_EQ(upload("20032", "4", owner)["code"], "200");
    EXPECT_EQ(pictures("getCarCertificatePic.do", "20032").at("4"), "0  /upload/auth/car-20032-4-1.jpg");
    EXPECT_EQ(call("jxapi/userapi/updateCarownerType.do", submission, owner)["code"], "200");

    // Without a car, type "1" is the renter's identity card, and the car types are refused.
    EXPECT_EQ(upload("", "1", owner)["data"], json({{"path", "/upload/auth/10002-1-1.jpg"}}));
    // Car photo types need a car; without one the upload is refused with 1003.
    EXPECT_EQ(upload("", "6", owner)["code"], "1003");
}

}  // namespace
}  // namespace mulan::test
