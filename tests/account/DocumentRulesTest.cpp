/*
 * Checks the pure rules behind the documents screens: when the submit button shows, how each
 * review state looks in a slot, when a renter's set may be submitted, which uploads are
 * re-uploads, and the texts, links and file names derived from states and tags. Each test builds
 * literal models, most of them through `picture`, and compares the results, with no screen or
 * server involved. States and types are text, so out-of-range values, non-numeric text, empty text
 * and missing values are checked to give no look, no flag or the default text.
 */
#include <gtest/gtest.h>

#include "account/MaterialAuthRules.h"
#include "rules/WebPageRules.h"

namespace mulan {
namespace {

using namespace materialauth;

// pic is set only when given; otherwise it keeps the model's default.
UserPicturesModel picture(const char* type, const char* state, const char* pic = nullptr) {
    UserPicturesModel p;
    p.type = type;
    p.state = state;
    if (pic) p.pic = pic;
    return p;
}

// The table lists, per materialType, which tenant and owner values show the button. Types 2 and 7
// never show it here. A missing value in the field a type checks, or no user at all, hides it.
// helpTab gives "0" for type 0 and "1" for types 1 and 2.
TEST(DocumentRulesTest, TheSubmitButtonDependsOnTheScreenAndTheUsersState) {
    auto user = [](mapping::Text tenant, mapping::Text owner) {
        UserModel u;
        u.tenantType = std::move(tenant);
        u.carownerType = std::move(owner);
        return std::optional<UserModel>(u);
    };
    struct Case {
        int materialType;
        mapping::Text tenant, owner;
        bool shown;
    };
    const std::vector<Case> cases{
        {0, "0", "4", true},  {0, "3", "0", true},  {0, "5", "0", true},  {0, "4", "0", false},
        {0, "1", "0", false}, {0, std::nullopt, "0", false},             {1, "4", "0", true},
        {1, "0", "3", true},  {1, "0", "4", false}, {1, "0", std::nullopt, false},
        {2, "0", "0", false}, {2, "0", "3", false}, {7, "0", "0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsCommitButton(c.materialType, user(c.tenant, c.owner)), c.shown)
            << c.materialType << " " << c.tenant.value_or("-") << " " << c.owner.value_or("-");
    }
    EXPECT_FALSE(showsCommitButton(0, std::nullopt));
    EXPECT_EQ(helpTab(0), "0");
    EXPECT_EQ(helpTab(1), "1");
    EXPECT_EQ(helpTab(2), "1");
}

// Known states map to an image name and three flags. Anything else gives no look, so the caller
// leaves the slot as it is: a negative or out-of-range number, non-numeric or mixed text, empty
// text, or no value.
TEST(DocumentRulesTest, SlotLooksFollowTheReviewState) {
    struct Case {
        mapping::Text state;
        const char* image;  // nullptr: the slot stays as it is
        bool text, centred, enabled;
    };
    const std::vector<Case> cases{
        {"0", "meterial_auth_311_upload", true, false, true},
        {"6", "meterial_auth_311_upload", true, false, true},
        {"1", "meterial_auth_311_pass", false, true, false},
        {"2", "meterial_auth_311_notPass", true, false, true},
        {"4", "meterial_auth_311_notPass", true, false, true},
        {"3", "meterial_auth_311_review", true, true, false},
        {"5", "meterial_auth_311_willexpire", true, false, true},
        {"-1", nullptr}, {"7", nullptr}, {"审核中", nullptr}, {"1a", nullptr}, {"", nullptr}, {std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        auto look = slotLook(c.state);
        const std::string name = c.state.value_or("(none)");
        if (!c.image) {
            EXPECT_FALSE(look) << name;
            continue;
        }
        ASSERT_TRUE(look) << name;
        EXPECT_EQ(look->image, c.image) << name;
        EXPECT_EQ(look->showsText, c.text) << name;
        EXPECT_EQ(look->centredIcon, c.centred) << name;
        EXPECT_EQ(look->enabled, c.enabled) << name;
    }
}

// Submission needs idcardPic1, driverLicensePic and driverLicensePicBack all non-empty; an empty
// path counts as missing, as the second check shows. A picture in state "2" blocks submission,
// while states "1", "3" and "0" do not.
TEST(DocumentRulesTest, SubmissionNeedsThreePathsAndNoRejectedPicture) {
    UserRentAuthCustomModel record;
    record.idcardPic1 = "/a";
    record.driverLicensePic = "/b";
    std::vector<UserPicturesModel> pictures{picture("1", "1"), picture("2", "3"), picture("3", "0")};
    EXPECT_FALSE(isCanCommit(record, pictures));
    record.driverLicensePicBack = "";
    EXPECT_FALSE(isCanCommit(record, pictures));
    record.driverLicensePicBack = "/c";
    EXPECT_TRUE(isCanCommit(record, pictures));

    // A rejected picture blocks until its kind is uploaded again.
    pictures[1].state = "2";
    EXPECT_FALSE(isCanCommit(record, pictures));
    // recordUpload stores the path in the field for the tag's kind and resets only that kind's
    // picture state to "0", which lifts the block.
    recordUpload(record, pictures, "/b2", kDriverLicence);
    EXPECT_EQ(record.driverLicensePic, "/b2");
    EXPECT_EQ(pictures[1].state, "0");
    EXPECT_EQ(pictures[0].state, "1") << "other kinds keep their state";
    EXPECT_TRUE(isCanCommit(record, pictures));

    // A tag without a renter kind records nothing.
    recordUpload(record, pictures, "/x", kInsurancePolicy);
    // Compared through JSON, so every field, including those never set here, must match a record
    // holding just the three paths.
    EXPECT_EQ(record.toJson(), UserRentAuthCustomModel::fromJson(
                                   {{"idcardPic1", "/a"}, {"driverLicensePic", "/b2"}, {"driverLicensePicBack", "/c"}})
                                   ->toJson());
}

// For the driving-licence kinds the flag is "1" when some picture of that kind is in state 4, 5 or
// 6 in these cases; states 1 and 3 do not count. The identity card and the insurance policy give
// "0" even with a picture in state 5.
TEST(DocumentRulesTest, OnlyDrivingLicencePagesInStates4To6AreReUploads) {
    const std::vector<UserPicturesModel> pictures{picture("1", "5"), picture("2", "4"), picture("2", "1"),
                                                  picture("3", "3")};
    EXPECT_EQ(reUploadFlag(kIdCardFront, pictures), "0") << "the identity card never is";
    EXPECT_EQ(reUploadFlag(kDriverLicence, pictures), "1") << "any picture of the kind counts";
    EXPECT_EQ(reUploadFlag(kDriverLicenceBack, pictures), "0");
    for (const char* state : {"5", "6"}) {
        EXPECT_EQ(reUploadFlag(kDriverLicenceBack, {picture("3", state)}), "1") << state;
    }
    EXPECT_EQ(reUploadFlag(kInsurancePolicy, {picture("3", "5")}), "0");

    // The slot shows the first picture of its kind.
    const std::vector<UserPicturesModel> twice{picture("2", "1", "/first"), picture("2", "0", "/second")};
    EXPECT_EQ(currentPicture(twice, kDriverLicence)->pic, "/first");
    EXPECT_FALSE(currentPicture(twice, kIdCardFront));
    EXPECT_FALSE(currentPicture(twice, kIdCardBack));
}

// renterNotice picks its text by the renter state and appends the hotline only for states "3" and
// "5". Every other state, and no state, gets the plain insurance notice. renterStatePage
// percent-encodes the user id, so "10 2" becomes "10%202".
TEST(DocumentRulesTest, TextsByStateAndTag) {
    EXPECT_EQ(renterNotice("3", "400-1"),
              "温馨提示：您的资料审核不通过，为了避免影响您的行程，请重新上传有效证件。 详情请咨询客服热线：400-1");
    EXPECT_EQ(renterNotice("5", "400-1"),
              "温馨提示：您的证件已过期，为了避免影响您的行程，请重新上传在有效期内的证件。 详情请咨询客服热线：400-1");
    for (mapping::Text other : {mapping::Text("0"), mapping::Text("4"), mapping::Text()}) {
        EXPECT_EQ(renterNotice(other, "400-1"), "身份信息将用于购买保险。请确保所有证件都在有效期内，且驾照累积扣分不超过9分。");
    }
    EXPECT_EQ(cameraGuide(kDriverLicenceBack), "请横屏拍摄，将驾驶证副页置于方框区域内");
    EXPECT_FALSE(cameraGuide(kIdCardBack));
    EXPECT_EQ(examplePanel(kDriverLicenceBack).imagePrefix, "meterial_auth_311_JSZ_back0");
    EXPECT_EQ(examplePanel(kIdCardBack).tips, "");
    EXPECT_EQ(renterStatePage("https://w", "10 2"), "https://w/activities/renterState/index.html?userId=10%202");
}

// A plain name is non-empty, is neither "." nor "..", and contains no "/". Dots inside a name and
// Chinese text are allowed.
TEST(DocumentRulesTest, LocalImageFilesTakePlainNamesOnly) {
    for (const char* name : {"idcard", "a.b", "证件-1"}) EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc"}) EXPECT_FALSE(isPlainFileName(name)) << name;
}

}  // namespace
}  // namespace mulan
