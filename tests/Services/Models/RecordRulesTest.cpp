/*
 * Checks the values that model records derive from their raw fields: index sections, time spans,
 * tag keys, share links, authentication, picture and coupon states, and picture sets sorted by
 * type. Each test builds records by hand or from JSON text and compares the derived value with a
 * table of cases, printing the raw input when a case fails. No network is involved. The last test
 * shows that the per-user save, update and lookup calls leave nothing to find afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/Models/BookingModels.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/OrderModels.h"
#include "Services/Models/SearchModels.h"
#include "Services/Models/UserModels.h"

namespace mulan {
namespace {

using nlohmann::json;
using mapping::List;
using mapping::Map;
using mapping::Text;

// Sections follow the upper-cased first character: "audi" gives 1 and "BMW" gives 2. A leading
// space gives 0 and '#' gives 27. A digit, a non-ASCII first character, '-', empty text and a
// missing name give no section. Together with the 28 letters checked below, this fits a list with
// space first, A to Z at 1 to 26, and '#' last.
TEST(RecordRulesTest, BrandIndexSectionIsTheUpperCasedFirstLetter) {
    struct Case {
        Text engName;
        std::optional<std::size_t> section;
    };
    const std::vector<Case> cases{
        {"audi", 1}, {"BMW", 2}, {"zotye", 26}, {" space", 0}, {"#hash", 27}, {"1shop", std::nullopt},
        {"奥迪", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        CarBrandModel brand;
        brand.engName = c.engName;
        EXPECT_EQ(brand.indexSection(), c.section) << c.engName.value_or("(none)");
    }
    EXPECT_EQ(CarBrandModel::kIndexLetters.size(), 28u);
}

// Start is cut from characters 0 to 4 and end from characters 6 to 10, so "18:00-20:30:00" drops
// its seconds. The number 900 and the ten-character "9:00-12:00" give no span, which leaves three
// spans from five entries.
TEST(RecordRulesTest, OccupiedTimeSpansAreCutAtFixedCharacters) {
    auto day = OccupyTimeModel::fromJsonText(
        R"({"date": "2024-05-01", "time": ["09:00-12:00", "18:00-20:30:00", 900, "9:00-12:00", "早上09:00-12:00"]})");
    ASSERT_TRUE(day);
    auto spans = day->timeSpans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].start, "09:00");
    EXPECT_EQ(spans[0].end, "12:00");
    EXPECT_EQ(spans[1].start, "18:00");
    EXPECT_EQ(spans[1].end, "20:30");
    // Characters, not bytes: the cut of a text with Chinese characters lands on whole characters.
    EXPECT_EQ(spans[2].start, "早上09:");
    EXPECT_EQ(spans[2].end, "0-12:");
    EXPECT_TRUE(OccupyTimeModel{}.timeSpans().empty());
}

// A tag comes only from a flag that is set: "1", 1 and true count, while "0" and "" do not. Keys
// come out in a fixed order whatever the JSON key order is, with "6" before "5".
TEST(RecordRulesTest, OneKeyRentTagsFollowTheRowOrder) {
    auto only = AKeyRentSearchCarModel::fromJsonText(R"({"isCarDoor": "1", "isAutoReceived": "0", "isResponse": ""})");
    ASSERT_TRUE(only);
    EXPECT_EQ(only->tagKeys(), std::vector<std::string>{"2"});

    auto all = AKeyRentSearchCarModel::fromJsonText(
        R"({"isAutoReceived": 1, "isCarDoor": "1", "isConvenient": "1", "isResponse": true,
            "isZeroBrokerage": "1", "isDeductible": "1", "isCarPromotion": "1"})");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->tagKeys(), (std::vector<std::string>{"1", "2", "3", "4", "6", "5", "7"}));
    EXPECT_TRUE(AKeyRentSearchCarModel{}.tagKeys().empty());

    // A listCar given as an object instead of an array makes the whole list parse fail. A
    // requestId given as a number is still accepted.
    EXPECT_FALSE(AKeyRentSearchCarListModel::fromJsonText(R"({"requestId": "r", "listCar": {"carId": "1"}})"));
    auto batch = AKeyRentSearchCarListModel::fromJsonText(R"({"requestId": 5, "listCar": [{"carId": "1"}]})");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->listCar->at(0).carId, "1");
}

// The link gains "?userId=" when it has no query and "&userId=" when it has one. The "touserIdx"
// case shows that any occurrence of the text userId already counts as present. Empty text still
// gets the parameter, and a missing link stays missing.
TEST(RecordRulesTest, ShareAddressCarriesTheUserIdOnce) {
    struct Case {
        Text wapUrl;
        Text shared;
    };
    const std::vector<Case> cases{
        {"https://m.example/a.html", "https://m.example/a.html?userId=42"},
        {"https://m.example/a.html?x=1", "https://m.example/a.html?x=1&userId=42"},
        {"https://m.example/a.html?userId=7", "https://m.example/a.html?userId=7"},
        {"https://m.example/a.html?touserIdx=1", "https://m.example/a.html?touserIdx=1"},
        {"", "?userId=42"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ShareInfoModel share;
        share.wapUrl = c.wapUrl;
        EXPECT_EQ(share.shareUrlWithUserId("42"), c.shared) << c.wapUrl.value_or("(none)");
    }
}

// Only the exact texts "0", "3" and "4" have states of their own. Anything else falls back to
// InReview, including "04", empty text and a missing code.
TEST(RecordRulesTest, AuthenticationStates) {
    struct Case {
        Text code;
        AuthState state;
    };
    const std::vector<Case> cases{
        {"0", AuthState::NotAuthenticated}, {"3", AuthState::Failed},     {"4", AuthState::Authenticated},
        {"1", AuthState::InReview},         {"", AuthState::InReview},    {std::nullopt, AuthState::InReview},
        {"04", AuthState::InReview},
    };
    for (const auto& c : cases) EXPECT_EQ(authStateOf(c.code), c.state) << c.code.value_or("(none)");

    // tenantType is given as the number 4 and still reads as the text "4".
    auto user = UserModel::fromJsonText(R"({"tenantType": 4, "carownerType": ""})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->tenantState(), AuthState::Authenticated);
    EXPECT_EQ(user->carownerState(), AuthState::InReview);
}

// The state text is read as a number, so " 3" with a leading space still counts as 3. Text that is
// not a number falls into NoPicture, just like -1 and 0. Both 2 and 4 mean NotApproved.
TEST(RecordRulesTest, DocumentPictureStatesReadAsNumbers) {
    using State = UserPicturesModel::State;
    struct Case {
        Text state;
        State expected;
    };
    const std::vector<Case> cases{
        {"1", State::Approved},  {"2", State::NotApproved},   {"4", State::NotApproved},
        {"3", State::InReview},  {"5", State::AboutToExpire}, {"-1", State::NoPicture},
        {"0", State::NoPicture}, {std::nullopt, State::NoPicture}, {"审核", State::NoPicture},
        {" 3", State::InReview},
    };
    for (const auto& c : cases) {
        UserPicturesModel picture;
        picture.state = c.state;
        EXPECT_EQ(picture.pictureState(), c.expected) << c.state.value_or("(none)");
    }
}

// There are two pictures of type 1. The later one, "/id-b", wins for idcardPic1. Type 3 fills the
// renter's licence back, and types 4 and 5 fill only the owner's set.
TEST(RecordRulesTest, DocumentSetsTakePicturesByType) {
    auto pictures = UserPicturesModel::listFromJson(json::parse(R"([
        {"type": "1", "pic": "/id-a"}, {"type": "3", "pic": "/back"}, {"type": "1", "pic": "/id-b"},
        {"type": "4", "pic": "/licence"}, {"type": "5", "pic": "/policy"}])"));
    ASSERT_TRUE(pictures);

    auto renter = UserRentAuthCustomModel::renterPictures(*pictures);
    EXPECT_EQ(renter.idcardPic1, "/id-b");
    EXPECT_FALSE(renter.driverLicensePic);
    EXPECT_EQ(renter.driverLicensePicBack, "/back") << "a vehicle licence or policy is no renter document";

    auto owner = UserRentAuthCustomModel::ownerPictures(*pictures);
    // The owner's JSON holds only the fields that were set, so the type 3 picture does not appear
    // in it.
    EXPECT_EQ(owner.toJson(),
              (json{{"idcardPic1", "/id-b"}, {"vehicleLicense", "/licence"}, {"insurancePic", "/policy"}}));
}

TEST(RecordRulesTest, CouponStates) {
    using State = OrderCouponModel::State;
    // Both 2 and 3 read as Used. Any other code, or a missing one, is Other.
    const std::vector<std::pair<Text, State>> cases{{"1", State::Unused},  {"2", State::Used},
                                                    {"3", State::Used},    {"4", State::Expired},
                                                    {"0", State::Other},   {std::nullopt, State::Other}};
    for (const auto& [code, state] : cases) {
        OrderCouponModel coupon;
        coupon.couponState = code;
        EXPECT_EQ(coupon.state(), state) << code.value_or("(none)");
    }
}

TEST(RecordRulesTest, NewCarNeedAsksForAnySeatsAndGearbox) {
    // A new need carries only these two fields, each set to "1".
    EXPECT_EQ(NeedRentCarModel::newNeed().toJson(), (json{{"number", "1"}, {"transmission", "1"}}));
}

// Save, update and the per-user setters run without effect: the lookups that follow find nothing.
TEST(RecordRulesTest, PerUserStorageDoesNothing) {
    CarDetailModel car;
    car.id = "1";
    car.save();
    car.update();
    EXPECT_FALSE(CarDetailModel::getCarDetailModelWithCarId("1"));
    UserModel user;
    user.save();
    UserModel::updateUserheadImage("/h.png");
    EXPECT_FALSE(UserModel::getUser());
}

}  // namespace
}  // namespace mulan
