/*
 * Exercises the picture rules of the owner documents and of the four car photo slots. It covers
 * when a document set can be committed, how an upload records its path and resets picture states,
 * the re-upload flag, slot lookup and frame heights. It then covers how server records, badges,
 * frames and crop results fill the car photo slots. Every case builds plain models and compares
 * return values or the models afterwards, with no screen or server.
 */
#include <gtest/gtest.h>

#include "owner/CarImagesRules.h"
#include "owner/OwnerMaterialAuthRules.h"

namespace mulan {
namespace {

// Only type and state vary between cases; the path defaults to "/p" so a picture always has one.
UserPicturesModel picture(const char* type, const char* state, const char* pic = "/p") {
    UserPicturesModel model;
    model.type = type;
    model.state = state;
    model.pic = pic;
    return model;
}

TEST(OwnerPictureRulesTest, ADocumentSetIsCompleteWhenItsKindsPathsAreThereAndNothingIsRefused) {
    UserRentAuthCustomModel all;
    all.idcardPic1 = "/1";
    all.insurancePic = "/5";
    all.vehicleLicense = "/4";
    UserRentAuthCustomModel noIdentity = all;
    noIdentity.idcardPic1 = "";
    UserRentAuthCustomModel noLicence = all;
    noLicence.vehicleLicense = std::nullopt;
    struct Case {
        int kind;
        UserRentAuthCustomModel record;
        std::vector<UserPicturesModel> pictures;
        bool complete;
    };
    // Kind 1 needs the identity card path and kind 2 needs the licence path, with an empty string
    // counting as missing just like an absent one; a picture of any type in state "2" makes the
    // set incomplete.
    const Case cases[] = {
        {1, all, {picture("1", "1"), picture("5", "0"), picture("4", "3")}, true},
        {1, noIdentity, {}, false},
        {2, noIdentity, {}, true},  // the kind shows no identity card
        {2, noLicence, {}, false},
        {1, all, {picture("9", "2")}, false},  // a picture of any type in "2"
        {2, all, {picture("4", "4")}, true},   // refused in "4" blocks nothing here: the path is there
    };
    for (const auto& c : cases) EXPECT_EQ(ownerdocuments::isCanCommit(c.kind, c.record, c.pictures), c.complete);

    // An upload for slot 1004 writes its path into vehicleLicense and resets every picture of type
    // "4" to "0", wherever it sits in the list.
    std::vector<UserPicturesModel> pictures{picture("4", "2"), picture("5", "2"), picture("4", "3")};
    UserRentAuthCustomModel record;
    ownerdocuments::recordUpload(record, pictures, "/new4", 1004);
    EXPECT_EQ(record.vehicleLicense, "/new4");
    EXPECT_EQ(pictures[0].state, "0");
    EXPECT_EQ(pictures[2].state, "0");
    EXPECT_EQ(pictures[1].state, "2") << "another type keeps its state";
}

TEST(OwnerPictureRulesTest, ReuploadFlagsSlotPicturesAndHeights) {
    // For slots 1004 and 1003 only states "4", "5" and "6" on a picture of the slot's own type
    // raise the flag; slot 1001 never raises it.
    for (const auto& [state, flag] : std::vector<std::pair<const char*, const char*>>{
             {"4", "1"}, {"5", "1"}, {"6", "1"}, {"2", "0"}, {"3", "0"}, {"1", "0"}}) {
        EXPECT_EQ(ownerdocuments::reUploadFlag(1004, {picture("4", state)}), flag) << state;
        EXPECT_EQ(ownerdocuments::reUploadFlag(1003, {picture("5", state)}), flag) << state;
        EXPECT_EQ(ownerdocuments::reUploadFlag(1001, {picture("1", state)}), "0") << state;
    }
    EXPECT_EQ(ownerdocuments::reUploadFlag(1004, {picture("5", "4")}), "0") << "another type's refusal";

    // Two pictures share type "5", so the lookup must return the first; a slot with no picture of
    // its type gets a record in state "-1".
    const std::vector<UserPicturesModel> pictures{picture("5", "2"), picture("5", "1")};
    EXPECT_EQ(ownerdocuments::slotPicture(pictures, 1003).state, "2") << "the first of its type";
    EXPECT_EQ(ownerdocuments::slotPicture(pictures, 1004).state, "-1");

    // Every case follows (width − 30) × 90 / 290 + 40; at 320 that is exactly 130, and at 375 it
    // is 345 × 90 / 290 + 40, about 147.07.
    for (const auto& [width, height] : std::vector<std::pair<double, double>>{
             {320, 130}, {375, 345 * 90.0 / 290 + 40}, {414, 384 * 90.0 / 290 + 40}}) {
        EXPECT_DOUBLE_EQ(ownerdocuments::slotFrameHeight(width), height) << width;
    }
}

TEST(OwnerPictureRulesTest, CarPhotoSlotsTakeTheServersRecordsOfTheirTypes) {
    UserPicturesModel rear = picture("7", "3");
    rear.desc = "";
    UserPicturesModel front = picture("6", "2");
    front.desc = "照片模糊";
    // A non-empty desc replaces the slot's default caption and an empty one keeps it; a slot the
    // server did not fill still carries its type "8" but has no state.
    const auto photos = carimages::serverPhotos({rear, front, picture("5", "1"), picture("", "1")});
    EXPECT_EQ(photos.captions, (std::array<std::string, 4>{"照片模糊", "右后45度", "中控+方向盘", "后排内饰"}));
    EXPECT_EQ(photos.records[1].state, "3");
    EXPECT_EQ(photos.records[2].type, "8");
    EXPECT_FALSE(photos.records[2].state);

    struct Case {
        mapping::Text state;
        const char* badge;
        bool caption, tappable;
    };
    // States "1" and "3" show a badge without a caption and cannot be tapped; "2", "0" and an
    // absent state keep the caption and stay tappable.
    for (const auto& c : {Case{"1", "meterial_auth_311_pass", false, false},
                          Case{"3", "meterial_auth_311_review", false, false},
                          Case{"2", "meterial_auth_311_notPass", true, true},
                          Case{"0", "car_bigsend_normal", true, true},
                          Case{std::nullopt, "car_bigsend_normal", true, true}}) {
        const auto look = carimages::slotLook(c.state);
        EXPECT_EQ(look.badge, c.badge);
        EXPECT_EQ(look.showsCaption, c.caption);
        EXPECT_EQ(look.tappable, c.tappable);
    }

    EXPECT_EQ(carimages::slotFrame(1, 355), (ui::Rect{0, 10, 355, 240}));
    EXPECT_EQ(carimages::slotFrame(3, 355), (ui::Rect{120, 255, 115, 85}));
    EXPECT_EQ(carimages::cropFrame(320), (ui::Rect{0, 150, 320, 240}));

    // A crop replaces a server picture (marking it changed) or adds a record; a failure puts the former back.
    std::vector<ImgObj> pictures(1);
    pictures[0].indexNum = 2;
    pictures[0].hasExist = true;
    // The former slot record is taken before the crop so restoreImgObj can put slot 2 back
    // unchanged; restoring slot 4 with an empty lookup removes the record that the crop appended.
    const auto former = carimages::imgObjOfSlot(pictures, 2);
    auto image = std::make_shared<platform::Bitmap>(4, 3);
    carimages::updateImagesObjArray(pictures, 2, image);
    carimages::updateImagesObjArray(pictures, 4, image);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(pictures[0].existHasChange);
    EXPECT_FALSE(pictures[1].hasExist);
    carimages::restoreImgObj(pictures, 2, former);
    carimages::restoreImgObj(pictures, 4, carimages::imgObjOfSlot({}, 4));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures[0].existHasChange);
    EXPECT_FALSE(pictures[0].img);
}

}  // namespace
}  // namespace mulan
