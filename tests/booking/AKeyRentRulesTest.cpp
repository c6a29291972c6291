/*
 * Checks the one-key-rent rules with no screen: the earliest and shown times of the pick-up and
 * return wheels, the order of the form's refusals, the position a search sends, and the small
 * text, paging and picture helpers. Dates go in and come out as Beijing minute texts, so each case
 * reads as a wall-clock time.
 */
#include "booking/AKeyRentRules.h"

#include <gtest/gtest.h>

#include "Utils/ZRCalendarLogic.h"

namespace mulan {
namespace {

using AKeyRentRules::Refusal;

// Beijing minute texts of the wheel limits.
std::string at(double date) { return ZRCalendarLogic::stringFromDate(date); }
double beijing(const char* text) { return *ZRCalendarLogic::dateFromString(text); }

TEST(AKeyRentRules, WheelsStepToTheNextQuarterAndTheReturnStartsFromWhatIsChosen) {
    struct Case {
        const char* now;
        const char* pickUpMinimum;
        const char* pickUpShown;
        const char* returnMinimum;
        const char* returnShownWithoutPickUp;
    };
    // At a full quarter the step is a whole quarter, not nothing.
    const Case cases[] = {
        {"2016-05-19 10:07", "2016-05-19 11:15", "2016-05-20 10:15", "2016-05-19 12:15", "2016-05-21 12:15"},
        {"2016-05-19 10:00", "2016-05-19 11:15", "2016-05-20 10:15", "2016-05-19 12:15", "2016-05-21 12:15"},
        {"2016-05-19 10:15", "2016-05-19 11:30", "2016-05-20 10:30", "2016-05-19 12:30", "2016-05-21 12:30"},
    };
    // Now is stepped to the next quarter (10:07 and 10:00 go to 10:15, 10:15 goes to 10:30). An
    // hour on gives the pick-up minimum and two hours the return minimum. The pick-up shows that
    // quarter a day later, and the return shows two days after its minimum.
    for (const auto& c : cases) {
        const double now = beijing(c.now) + 30;  // the seconds of now are kept
        const auto pickUp = RentTimeRule::pickUp(now, std::nullopt);
        EXPECT_EQ(at(pickUp.minimum), c.pickUpMinimum) << c.now;
        // 10:07:30 gives a minimum of 11:15:30, which at() prints only to the minute.
        EXPECT_EQ(pickUp.minimum - beijing(c.pickUpMinimum), 30) << c.now;
        EXPECT_EQ(at(pickUp.start), c.pickUpShown) << c.now;
        const auto giveBack = AKeyRentRules::giveBack(now, std::nullopt, std::nullopt);
        EXPECT_EQ(at(giveBack.minimum), c.returnMinimum) << c.now;
        EXPECT_EQ(at(giveBack.start), c.returnShownWithoutPickUp) << c.now;
    }
    const double now = beijing("2016-05-19 10:07");
    // After a pick-up the return starts a day later; its minimum stays with now, not with the pick-up.
    const auto afterPickUp = AKeyRentRules::giveBack(now, beijing("2016-05-20 10:15"), std::nullopt);
    EXPECT_EQ(at(afterPickUp.start), "2016-05-21 10:15");
    EXPECT_EQ(at(afterPickUp.minimum), "2016-05-19 12:15");
    // A chosen return is shown as it is, ahead of the day after the pick-up.
    EXPECT_EQ(at(AKeyRentRules::giveBack(now, beijing("2016-05-20 10:15"), beijing("2016-05-25 09:00")).start),
              "2016-05-25 09:00");
}

TEST(AKeyRentRules, TheFormIsCheckedInOrder) {
    const double now = beijing("2016-05-19 10:07") + 30;
    auto conditions = [](const char* by, const char* back, const char* address) {
        CustomSearchModel model = CustomSearchModel::forOneKeyRent();
        model.byCarTime = by;
        model.backCarTime = back;
        model.address = address;
        return model;
    };
    const Refusal tip{Refusal::Kind::Tip, ""}, alert{Refusal::Kind::Alert, ""};
    struct Case {
        CustomSearchModel model;
        bool located;
        std::optional<Refusal> refusal;
    };
    auto with = [](Refusal kind, const char* text) {
        kind.text = text;
        return std::optional<Refusal>(kind);
    };
    // The checks run in order: pick-up missing, return missing, return not after pick-up (equal
    // counts, and it outranks a known place), pick-up not after now, then no place, which either a
    // located phone or an address satisfies.
    const Case cases[] = {
        {conditions("", "", ""), false, with(tip, "请选择取车时间")},
        {conditions("2016-05-20 10:15", "", ""), false, with(tip, "请选择还车时间")},
        {conditions("2016-05-20 10:15", "2016-05-20 10:15", ""), false, with(alert, "还车时间必须大于取车时间")},
        {conditions("2016-05-20 10:15", "2016-05-20 09:00", "望京"), true, with(alert, "还车时间必须大于取车时间")},
        {conditions("2016-05-19 10:00", "2016-05-20 10:00", ""), false, with(tip, "取车时间必须晚于当前时间")},
        {conditions("2016-05-20 10:15", "2016-05-21 10:15", ""), false, with(tip, "请选择取车位置")},
        {conditions("2016-05-20 10:15", "2016-05-21 10:15", ""), true, std::nullopt},  // the phone's position
        {conditions("2016-05-20 10:15", "2016-05-21 10:15", "望京SOHO"), false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AKeyRentRules::check(c.model, now, c.located), c.refusal)
            << *c.model.byCarTime << " / " << *c.model.backCarTime << " / " << *c.model.address;
    }
    // A default model still fails first on the pick-up, even with the phone located.
    CustomSearchModel absent;
    EXPECT_EQ(AKeyRentRules::check(absent, now, true), with(tip, "请选择取车时间"));
}

TEST(AKeyRentRules, TheSearchSendsThePickedPlaceElseThePhonesPositionElseTheCitys) {
    CityModel beijingCity;
    beijingCity.longitude = "116.40";
    beijingCity.latitude = "39.90";
    CustomSearchModel picked;
    picked.userLongitude = "116.48";
    picked.userLatitude = "39.99";
    const std::map<std::string, std::string> located{{"longitude", "116.30"}, {"latitude", "39.80"}};
    const std::map<std::string, std::string> unknown{{"longitude", ""}, {"latitude", ""}};
    using P = AKeyRentRules::Position;
    // Picked coordinates win even over an empty phone position; empty strings count as unknown and
    // fall to the city; with no city both come back empty.
    EXPECT_EQ(AKeyRentRules::searchPosition(picked, unknown, beijingCity), (P{"116.48", "39.99"}));
    EXPECT_EQ(AKeyRentRules::searchPosition({}, located, beijingCity), (P{"116.30", "39.80"}));
    EXPECT_EQ(AKeyRentRules::searchPosition({}, unknown, beijingCity), (P{"116.40", "39.90"}));
    EXPECT_EQ(AKeyRentRules::searchPosition({}, unknown, std::nullopt), (P{"", ""}));
}

TEST(AKeyRentRules, CountdownTextsPagingAndStatePictures) {
    const std::pair<std::int64_t, const char*> left[] = {
        {65000, "01:05"}, {600000, "10:00"}, {9000, "00:09"}, {500, "00:00"}, {0, "00分00秒"}, {-1000, "00分00秒"}};
    // Milliseconds are cut down to whole seconds, so 65000 gives 01:05 and 500 gives 00:00; only
    // zero or less gives the run-out text.
    for (const auto& [ms, text] : left) EXPECT_EQ(AKeyRentRules::cardTimeLeft(ms), text) << ms;
    EXPECT_EQ(AKeyRentRules::elapsed(1), "00:01");
    EXPECT_EQ(AKeyRentRules::elapsed(180), "03:00");
    // Only whole integers parse, a sign allowed.
    EXPECT_EQ(AKeyRentRules::milliseconds("-500"), -500);
    EXPECT_FALSE(AKeyRentRules::milliseconds("3.5"));
    EXPECT_FALSE(AKeyRentRules::milliseconds(""));

    // Rows of 10 or 20 mean more may follow, with the next page at rows/10+1; 0, 5 and 15 mean the
    // list has ended.
    for (std::size_t rows : {0, 5, 15}) EXPECT_FALSE(AKeyRentRules::hasMorePages(rows)) << rows;
    for (std::size_t rows : {10, 20}) EXPECT_TRUE(AKeyRentRules::hasMorePages(rows)) << rows;
    EXPECT_EQ(AKeyRentRules::nextPage(10), 2);
    EXPECT_EQ(AKeyRentRules::nextPage(20), 3);

    EXPECT_EQ(AKeyRentRules::stateImage("1"), "akey_wait");
    EXPECT_EQ(AKeyRentRules::stateImage("5"), "akey_giveup");
    // Codes outside the picture set, empty text and no code all give no picture.
    for (const char* state : {"0", "6", "", "12"}) EXPECT_FALSE(AKeyRentRules::stateImage(state)) << state;
    EXPECT_FALSE(AKeyRentRules::stateImage(std::nullopt));
}

}  // namespace
}  // namespace mulan
