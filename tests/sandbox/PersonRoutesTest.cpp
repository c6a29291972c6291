/*
 * Drives the sandbox's person routes end to end through the SandboxTest fixture. Each test starts
 * a sandbox, signs users in by phone, and checks the JSON envelopes of the profile, head-picture,
 * emergency-phone and identity-document routes, along with what the web host then serves. The call
 * and upload helpers add the user's token to the parameters, and upload also switches the request
 * to multipart with one file. webAnswer fetches a path directly, optionally with signed token
 * headers, and withDeclaredSize forges a PNG header so size limits can be tested without building
 * a large image. Later steps in a test depend on the state that earlier steps left in the running
 * sandbox.
 */
#include <cstdint>
#include <filesystem>

#include "mulan-sandbox/Uploads.h"
#include "platform/image/ImageCodec.h"
#include "support/AppHarness.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Encodes a blank bitmap of the given size and yields an empty string when encoding fails, so a
// failed encode shows up as a refused or mismatched upload rather than as an exception.
std::string pngOf(int width, int height) {
    platform::Bitmap bitmap(width, height);
    return platform::encodePng(bitmap).value_or("");
}

// The PNG with the size its header declares changed (the header's checksum made right again); its pixels stay.
std::string withDeclaredSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // Writes the value big-endian, the way PNG stores its integers; for 5792 (0x16A0) the four
    // bytes become 0x00, 0x00, 0x16, 0xA0.
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    // In a PNG, the 8-byte signature is followed by the IHDR chunk's 4-byte length and 4-byte
    // type, so the width starts at byte 16 and the height at byte 20. The input must therefore be
    // a PNG at least 33 bytes long, as pngOf produces.
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xFFFFFFFFu;  // over the chunk's type and data: bytes 12 to 28
    // This covers 17 bytes, the 4 type bytes plus the 13 IHDR data bytes, as a bitwise CRC-32 with
    // the reflected polynomial PNG uses. The mask 0u - (crc & 1u) is all ones when the low bit is
    // set and zero otherwise, so the XOR needs no branch.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The final complement completes CRC-32, and the result goes straight after the data at byte
    // 29; a decoder that checks chunk CRCs could otherwise reject the header before reading the
    // size.
    put(29, ~crc);
    return png;
}

class PersonRoutesTest : public SandboxTest {
protected:
    // Params is taken by value so the token can be added without touching the caller's list; every
    // route here is posted.
    json call(const std::string& path, const std::string& token, httplib::Params params = {}) {
        params.emplace("token", token);
        return envelope({"POST", path, std::move(params)});
    }
    json upload(const std::string& path, const std::string& token, httplib::Params params, std::string file) {
        params.emplace("token", token);
        SignedCall request{"POST", path, std::move(params)};
        request.multipart = true;
        request.file = std::move(file);
        return envelope(request);
    }
    json profile(const std::string& token) {
        return call("jxapi/userapi/searchUserInfo.do", token)["data"]["baseUser"];
    }
    json pictures(const std::string& token) {
        return call("jxapi/userapi/tenantPictures.do", token)["data"]["images"];
    }
    // The web host's answer for a picture path; with a token, asked as a signed request of its user.
    std::string webFile(const std::string& path, const std::string& token = "") {
        return webAnswer(path, token).second;
    }
    // Bypasses envelope and asks the web host through the raw client, so the answer is a status
    // and a body rather than JSON; signed headers use the fixture's signFor over the current
    // timestamp.
    std::pair<int, std::string> webAnswer(const std::string& path, const std::string& token, bool signedHeaders = true) {
        httplib::Headers headers;
        if (!token.empty()) {
            const std::string timestamp = currentTimestamp();
            headers.emplace("token", token);
            headers.emplace("timestamp", timestamp);
            // With signedHeaders false, the sign is 32 zero characters: a well-formed but wrong
            // signature, used to check that a token alone does not unlock a private file.
            headers.emplace("sign", signedHeaders ? signFor(timestamp) : std::string(32, '0'));
        }
        auto result = client->Get(path, headers);
        // A transport failure is reported as status 0 with no body.
        if (!result) return {0, ""};
        // The body is kept only for 200, so any refusal compares equal to {404, ""} whatever the
        // error page holds; webFile therefore returns empty for anything not served.
        return {result->status, result->status == 200 ? result->body : std::string()};
    }
};

TEST_F(PersonRoutesTest, ProfilesComeFromTheUserAndTheProfileCatalogueAndSavingChecksItsFields) {
    startSandbox();
    const std::string renter = signIn("13800000001"), owner = signIn("13800000002");
    // The renter's seeded profile carries all five fields, while the owner's lacks idiograph and
    // emergentPhone altogether, so absent fields are left out rather than sent empty.
    EXPECT_EQ(profile(renter), json({{"nickname", "晓明爱自驾"},
                                     {"sex", "0"},
                                     {"idiograph", "周末自驾，说走就走"},
                                     {"emergentPhone", "13900000000"},
                                     {"certificationStatus", "1"}}));
    EXPECT_EQ(profile(owner), json({{"nickname", "建国车行"}, {"sex", "0"}, {"certificationStatus", "0"}}));

    const std::string path = "jxapi/userapi/saveUserInfo.do";
    struct Case {
        const char* nickname;
        const char* sex;
        const char* code;
    };
    // Cases run in order against one user, and each accepted save overwrites the last. Eleven
    // characters fail, a sex of 2 fails, and an empty sex passes with a ten-character nickname.
    // The final save, with sex 1, is what the checks below read.
    for (const auto& c : std::vector<Case>{{"一二三四五六七八九十一", "1", "1003"},
                                           {"一二三四五六七八九😀", "1", "1003"},  // the emoji makes 11 units
                                           {"小明", "2", "1003"},
                                           {"一二三四五六七八九十", "", "200"},
                                           {"晓明", "1", "200"}}) {
        auto answer = call(path, renter, {{"nickname", c.nickname}, {"sex", c.sex}, {"idiograph", "新签名"}});
        EXPECT_EQ(answer.value("code", ""), c.code) << c.nickname << " / " << c.sex;
    }
    // Every accepted save also sets idiograph, so the signature read back comes from those saves.
    EXPECT_EQ(profile(renter).value("nickname", ""), "晓明");
    EXPECT_EQ(profile(renter).value("sex", ""), "1");
    EXPECT_EQ(profile(renter).value("idiograph", ""), "新签名");
    // The user record follows, so a new sign-in (and the side menu's user detail) shows the new nickname.
    auto user = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000001"}, {"password", "mulan123"}}});
    EXPECT_EQ(user["data"]["user"].value("nickname", ""), "晓明");
    // The owner's nickname is untouched, so a save changes only the token's own user.
    EXPECT_EQ(profile(owner).value("nickname", ""), "建国车行");
}

TEST_F(PersonRoutesTest, HeadPicturesAreKeptServedAndBecomeTheUsersPicture) {
    startSandbox();
    const std::string token = signIn("13800000001");
    const std::string path = "jxapi/userapi/uploadUserImg.do";
    // A body that is not a decodable picture is refused with the format message before any name is
    // taken, since the first good upload below still gets counter 1.
    EXPECT_EQ(upload(path, token, {}, "not a picture"), json({{"code", "1003"}, {"msg", "图片格式错误"}}));

    const std::string png = pngOf(4, 3);
    // Names rise per user: the first upload ends in -1 and the second in -2, even for identical
    // bytes.
    auto first = upload(path, token, {}, png);
    ASSERT_EQ(first.value("code", ""), "200") << first.dump();
    EXPECT_EQ(first["data"].value("headpic", ""), "/upload/head/10001-1.png");
    EXPECT_EQ(upload(path, token, {}, png)["data"].value("headpic", ""), "/upload/head/10001-2.png");
    // The web host returns the stored bytes unchanged to an unsigned request, so head pictures are
    // public; a counter never used gives an empty answer.
    EXPECT_EQ(webFile("/upload/head/10001-1.png"), png);
    EXPECT_EQ(webFile("/upload/head/10001-9.png"), "");
    EXPECT_FALSE(webFile("/upload/head/head-1.png").empty()) << "the demo pictures are still served";
    auto user = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000001"}, {"password", "mulan123"}}});
    // The login answer's headPic follows the latest upload, -2, not the first.
    EXPECT_EQ(user["data"]["user"].value("headPic", ""), "/upload/head/10001-2.png");
}

TEST_F(PersonRoutesTest, AnEmergencyPhoneIsAnotherMobileProvenByTheDemoCode) {
    startSandbox();
    const std::string token = signIn("13800000002");
    const std::string code = "jxapi/userapi/getEmergentPhoneValidateCode.do", save = "jxapi/userapi/saveEmergentPhone.do";
    // A ten-digit number is refused as a parameter error.
    EXPECT_EQ(call(code, token, {{"emergentPhone", "1390000000"}}).value("code", ""), "1003");
    EXPECT_EQ(call(code, token, {{"emergentPhone", "13800000002"}}),
              json({{"code", "1011"}, {"msg", "紧急联系电话不能是本人手机号"}}));
    EXPECT_EQ(call(code, token, {{"emergentPhone", "13911112222"}}).value("code", ""), "200");
    // Saving repeats the own-number check even with the code that is accepted later.
    EXPECT_EQ(call(save, token, {{"emergentPhone", "13800000002"}, {"validateCode", "135790"}}).value("code", ""),
              "1011");
    // A wrong code is refused and leaves the profile without an emergentPhone key.
    EXPECT_EQ(call(save, token, {{"emergentPhone", "13911112222"}, {"validateCode", "135791"}}).value("code", ""),
              "1005");
    EXPECT_FALSE(profile(token).contains("emergentPhone"));
    // No code request is needed first.
    EXPECT_EQ(call(save, token, {{"emergentPhone", "13911112222"}, {"validateCode", "135790"}}).value("code", ""),
              "200");
    // The saved number appears in the profile that lacked the key before.
    EXPECT_EQ(profile(token).value("emergentPhone", ""), "13911112222");
    // The same save without a token is answered with 401, so the route needs a signed-in user.
    EXPECT_EQ(envelope({"POST", save, {{"emergentPhone", "13911112222"}, {"validateCode", "135790"}}})
                  .value("code", ""),
              "401");
}

TEST_F(PersonRoutesTest, DocumentPicturesAreUploadedOneByOneAndSubmittedAsTheLatestSet) {
    startSandbox();
    const std::string owner = signIn("13800000002");
    // An owner who has uploaded nothing gets an empty array, not null.
    EXPECT_EQ(pictures(owner), json::array());
    // 13800000003 is seeded with three document pictures; the third carries the state and desc a
    // reviewed picture shows, and its demo file is served to that user's signed request.
    auto both = pictures(signIn("13800000003"));
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[2], json({{"type", "3"},
                             {"state", "5"},
                             {"desc", "驾驶证副页即将过期"},
                             {"pic", "/upload/auth/demo-10003-3.png"}}));
    EXPECT_FALSE(webFile("/upload/auth/demo-10003-3.png", signIn("13800000003")).empty());

    const std::string path = "jxapi/userapi/uploadPicture.do";
    const std::string png = pngOf(8, 6);
    // Each pair must fail on its own: type 4 without a carId, an empty type, and type 1 with a
    // carId. The same valid PNG is sent each time, so only the parameters differ.
    for (const auto& [type, carId] : std::vector<std::pair<std::string, std::string>>{{"4", ""}, {"", ""}, {"1", "9"}}) {
        EXPECT_EQ(upload(path, owner, {{"type", type}, {"carId", carId}}, png).value("code", ""), "1003") << type;
    }
    // A GIF signature alone is refused with the format message rather than as a parameter error.
    EXPECT_EQ(upload(path, owner, {{"type", "1"}, {"carId", ""}}, "GIF89a"),
              json({{"code", "1003"}, {"msg", "图片格式错误"}}));

    const std::string submit = "jxapi/userapi/updateTenantType.do";
    std::map<std::string, std::string> uploaded;
    for (const char* type : {"1", "2", "3"}) {
        // Names carry 10002, the type and a counter kept per type, with a .jpg extension even
        // though PNG bytes were sent; the fetch below shows those bytes come back unchanged.
        auto answer = upload(path, owner, {{"type", type}, {"carId", ""}, {"isReUpload", "0"}}, png);
        uploaded[type] = answer["data"].value("path", "");
        EXPECT_EQ(uploaded[type], "/upload/auth/10002-" + std::string(type) + "-1.jpg");
    }
    EXPECT_EQ(webFile(uploaded["2"], owner), png);
    // Fresh uploads are listed with state 0 until a set is submitted.
    for (const auto& picture : pictures(owner)) EXPECT_EQ(picture.value("state", ""), "0");
    // A newer upload of the driving licence's back page replaces the first.
    const std::string newer =
        upload(path, owner, {{"type", "3"}, {"carId", ""}}, png)["data"].value("path", "");
    // The type 3 counter moves to 2 independently of types 1 and 2.
    EXPECT_EQ(newer, "/upload/auth/10002-3-2.jpg");

    httplib::Params set{{"idcardPic1", uploaded["1"]}, {"driverLicensePic", uploaded["2"]},
                        {"driverLicensePicBack", uploaded["3"]}};
    // A set naming the superseded back-page upload is refused as incomplete, just like a set that
    // omits it, so only each type's newest path counts.
    EXPECT_EQ(call(submit, owner, set), json({{"code", "1009"}, {"msg", "请上传完整的证件照片"}}));
    set.erase("driverLicensePicBack");
    EXPECT_EQ(call(submit, owner, set).value("code", ""), "1009");
    set.emplace("driverLicensePicBack", newer);
    // With the newest path the submit passes; the erase and emplace leave the other two entries as
    // they were.
    EXPECT_EQ(call(submit, owner, set).value("code", ""), "200");

    // Submitting moves every listed picture to state 3 with the review description.
    for (const auto& picture : pictures(owner)) {
        EXPECT_EQ(picture.value("state", ""), "3");
        EXPECT_EQ(picture.value("desc", ""), "资料审核中");
    }
    auto user = envelope({"POST", "jxapi/userapi/login.do", {{"phone", "13800000002"}, {"password", "mulan123"}}});
    // The submit also changes the user's tenantType, which a fresh login shows.
    EXPECT_EQ(user["data"]["user"].value("tenantType", ""), "1");
}

// Identity photos are served to their owner's signed request only, whatever way the path is written; nobody else
// learns whether one exists.
TEST_F(PersonRoutesTest, IdentityPhotosGoOnlyToTheirOwnersSignedRequest) {
    startSandbox();
    const std::string owner = signIn("13800000002"), other = signIn("13800000001"), demo = signIn("13800000003");
    const std::string png = pngOf(8, 6);
    const std::string uploaded =
        upload("jxapi/userapi/uploadPicture.do", owner, {{"type", "1"}, {"carId", ""}}, png)["data"].value("path", "");
    // This is the owner's first type 1 upload, so its counter is 1; the car document below is
    // named after carId 20032 instead.
    ASSERT_EQ(uploaded, "/upload/auth/10002-1-1.jpg");
    const std::string carDocument = upload("jxapi/userapi/uploadPicture.do", owner, {{"type", "4"}, {"carId", "20032"}},
                                           png)["data"].value("path", "");
    ASSERT_EQ(carDocument, "/upload/auth/car-20032-4-1.jpg");

    // Only these three requests get 200, each from the file's owner with a valid signature.
    EXPECT_EQ(webAnswer(uploaded, owner), std::make_pair(200, png));
    EXPECT_EQ(webAnswer(carDocument, owner), std::make_pair(200, png));
    EXPECT_EQ(webAnswer("/upload/auth/demo-10003-1.png", demo).first, 200);
    struct Case {
        std::string path, token;
        bool signedHeaders;
    };
    // Every refusal is the same 404 with an empty body, whether or not a file exists at the path.
    // The cases cover no token, another user, a zeroed signature and an unknown token. They also
    // reach the demo file through dot segments, doubled slashes, a parent step and a
    // percent-encoded letter. The last path was never uploaded, which still gives 404 to its
    // would-be owner.
    for (const auto& c : std::vector<Case>{{uploaded, "", true},
                                           {uploaded, other, true},
                                           {uploaded, owner, false},
                                           {uploaded, "not-a-token", true},
                                           {carDocument, other, true},
                                           {"/upload/auth/demo-10003-1.png", "", true},
                                           {"/upload/auth/demo-10003-1.png", owner, true},
                                           {"/upload/./auth/demo-10003-1.png", "", true},
                                           {"//upload//auth/demo-10003-1.png", "", true},
                                           {"/upload/car/../auth/demo-10003-1.png", "", true},
                                           {"/upload/%61uth/demo-10003-1.png", "", true},
                                           {"/upload/auth/10002-1-2.jpg", owner, true}}) {
        EXPECT_EQ(webAnswer(c.path, c.token, c.signedHeaders), std::make_pair(404, std::string()))
            << c.path << " / " << c.token << " / " << c.signedHeaders;
    }
    // Other pictures stay public.
    EXPECT_FALSE(webFile("/upload/banner/banner-1.png").empty());
}

// Uploads are files of their folder, not memory of the server: a server on the same folder serves them again.
TEST_F(PersonRoutesTest, UploadsAreKeptOnDiskAndHugePicturesAreRefusedUndecoded) {
    // The uploads folder is a temporary directory handed to the sandbox, so the test can list its
    // files and start a second server on it.
    test::TempDir folder;
    sandbox::SandboxServer::Options options;
    options.uploadsDir = folder.path();
    startSandbox(options);
    const std::string owner = signIn("13800000002");
    const std::string png = pngOf(8, 6);
    // Posting without a file is checked loosely, by searching the dumped answer for 1003.
    const std::string head = call("jxapi/userapi/uploadUserImg.do", owner).dump();  // without a file: refused
    EXPECT_NE(head.find("1003"), std::string::npos) << head;
    auto headAnswer = upload("jxapi/userapi/uploadUserImg.do", owner, {}, png);
    const std::string headPath = headAnswer["data"].value("headpic", "");
    ASSERT_FALSE(headPath.empty()) << headAnswer.dump();
    std::size_t files = 0;
    // Files with the .owner extension are left out of the count, since the comparison adds 1 or 0,
    // so exactly one stored picture is expected.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files += entry.path().extension() != ".owner";
        EXPECT_EQ(entry.path().parent_path(), folder.path());
    }
    EXPECT_EQ(files, 1u);

    // Stopping and restarting with the same options gives a server with no memory of the upload,
    // so the served bytes must come from the folder.
    server->stop();
    startSandbox(options);
    EXPECT_EQ(webFile(headPath), png);
    // A second upload of the same user after the restart takes the next free name.
    const std::string next = upload("jxapi/userapi/uploadUserImg.do", signIn("13800000002"), {}, png)["data"].value(
        "headpic", "");
    // The new name differs from the one given before the restart, so the counter is recovered from
    // disk, and the older file stays served.
    EXPECT_NE(next, headPath);
    EXPECT_EQ(webFile(headPath), png);

    // A small file that declares a picture far over the limit (5792 x 5792, as a PNG header says) is refused.
    const std::string huge = withDeclaredSize(pngOf(8, 6), 5792, 5792);
    // declaredImageSize reads only the header, so it reports the forged 5792 although the pixels
    // are still 8 by 6.
    ASSERT_TRUE(platform::declaredImageSize(huge));
    EXPECT_EQ(platform::declaredImageSize(huge)->width, 5792);
    // The upload is refused, and pictureType rejects the bytes as well, since the declared size
    // alone exceeds the limit.
    EXPECT_EQ(upload("jxapi/userapi/uploadUserImg.do", signIn("13800000002"), {}, huge).value("code", ""), "1003");
    EXPECT_FALSE(sandbox::pictureType(huge));
    // A forged width within limits reads back too, so the header edit is what the 5792 case
    // exercises.
    EXPECT_EQ(platform::declaredImageSize(withDeclaredSize(pngOf(8, 6), 9, 6))->width, 9);
    // These checks pin the limit from both sides: 2048 × 2048 = 4,194,304 pixels passes and 2049 ×
    // 2048 = 4,196,352 fails. A single row 4097 wide also fails despite its few pixels, so width
    // is bounded on its own.
    EXPECT_FALSE(sandbox::pictureType(pngOf(4097, 1)));
    EXPECT_TRUE(sandbox::pictureType(pngOf(2048, 2048)));
    EXPECT_FALSE(sandbox::pictureType(pngOf(2049, 2048)));
}

}  // namespace
}  // namespace mulan::test
