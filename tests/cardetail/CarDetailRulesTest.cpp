/*
 * Checks the pure rules behind the car detail screen with no views: plate masking, the auto-accept
 * text, the information grid, the rent decision, tags and counts, pill layout and the week
 * calendar. Each test builds a CarDetailModel, a UserModel or plain strings by hand, passes them
 * to a free function and compares the result with literal expectations. No state is shared between
 * tests. The calendar test dereferences ZRCalendarLogic::dateFromString directly, so every date
 * literal it uses must parse.
 */
#include "cardetail/CarDetailRules.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Models/UserModels.h"
#include "Utils/Extensions.h"
#include "Utils/ZRCalendarLogic.h"
#include "cardetail/CalendarDateUtil.h"

namespace mulan::CarDetailRules {
namespace {

// Reduces items to their des captions so caption checks stay independent of the pictures.
std::vector<std::string> captions(const std::vector<InfoItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.des);
    return out;
}

TEST(CarDetailRulesTest, PlatesAreMaskedByCharacters) {
    // Masking counts characters, not bytes. "京B·8M063" has eight characters: 京 and B are kept, the
    // five characters ·8M06 become stars, and the final 3 is kept.
    EXPECT_EQ(Extensions::platenumStringWithHideCenter("京B·8M063"), "京B*****3");
    EXPECT_EQ(Extensions::platenumStringWithHideCenter("京A·3K721"), "京A*****1");
    // A three-character plate has nothing between its kept ends, so it comes back unchanged; an
    // empty plate stays empty.
    EXPECT_EQ(Extensions::platenumStringWithHideCenter("京B3"), "京B3");
    EXPECT_EQ(Extensions::platenumStringWithHideCenter(""), "");
}

TEST(CarDetailRulesTest, AutoAcceptTermsAndUseDays) {
    // A shortest term of 86399, one second under a full day, still gets the hour wording rather
    // than being rounded to a day. A longest term of 604800 gives 7天 and 2592000 gives 30天.
    const std::tuple<const char*, const char*, const char*> terms[] = {
        {"3600", "2592000", "1小时-30天"}, {"86400", "604800", "1-7天"}, {"86399", "2592000", "1小时-30天"},
        {"86400", "2592000", "1-30天"}};
    // The shortest term is streamed into the failure message so a failing row names itself.
    for (const auto& [shortest, longest, text] : terms) EXPECT_EQ(rentTerm(shortest, longest), text) << shortest;
    // Code "0" and an absent value both give 不限; only "1" and "2" narrow the days.
    EXPECT_EQ(useDays("0"), "不限");
    EXPECT_EQ(useDays("1"), "仅工作日");
    EXPECT_EQ(useDays("2"), "仅周末");
    EXPECT_EQ(useDays(std::nullopt), "不限");

    // The answer plays the role of the terms reply; orderLimitTime "2" becomes 仅周末 in the composed
    // text.
    CarDetailModel answer;
    answer.shortestRentalTime = "86400";
    answer.orderLimitTime = "2";
    EXPECT_FALSE(autoAcceptText("下单即确认", answer, "08:00-21:00-08:00-21:00"));  // no longest term: nothing
    answer.longestRentalTime = "2592000";
    // The car's own text leads; a description in the answer is not one of its terms.
    answer.autoReceivedDesc = "配置说明";
    // The composed text is the car's own text, a blank line, then three labelled lines: use days,
    // term range, and the pick-up/return string exactly as it was passed in.
    EXPECT_EQ(autoAcceptText("下单即确认", answer, "08:00-21:00-08:00-21:00"),
              "下单即确认\n\n用车时间：仅周末\n最短/最长租期：1-30天\n取还车时间：08:00-21:00-08:00-21:00");
    // With no text from the car, the result still starts with the two newlines.
    EXPECT_EQ(autoAcceptText(std::nullopt, answer, "08:00-21:00-08:00-21:00"),
              "\n\n用车时间：仅周末\n最短/最长租期：1-30天\n取还车时间：08:00-21:00-08:00-21:00");
}

TEST(CarDetailRulesTest, InformationItemsAndGridHeights) {
    // A default model yields five 不限 captions, and the first item's picture is the manual-gearbox
    // one.
    CarDetailModel car;
    EXPECT_EQ(captions(carConfigItems(car)), (std::vector<std::string>{"不限", "不限", "不限", "不限", "不限"}));
    EXPECT_EQ(carConfigItems(car)[0].pic, "cardetail_mt");

    // transmission "2" gives 自动档 and the cardetail_AT picture. number "9" lies outside its table
    // and falls back to 不限. The four config codes add four captions after the six fixed items, for
    // ten in total.
    car.transmission = "2";
    car.carEmissions = "3";
    car.year = "2015";
    car.mileage = "9";
    car.gasolineNum = "6";
    car.number = "9";  // past its table
    car.carConfig = "12,1,3,10";
    const auto items = carConfigItems(car);
    EXPECT_EQ(captions(items), (std::vector<std::string>{"自动档", "1.6L~2.0L", "2015年", "超过20万公里", "插电", "不限",
                                                         "导航仪", "行车记录仪", "自动泊车", "真皮座椅"}));
    EXPECT_EQ(items[0].pic, "cardetail_AT");

    // Fuel code 7 drops the fuel item entirely, and config "10" matches only 10: five fixed items
    // plus one config item makes six.
    car.gasolineNum = "7";  // past the fuel table: no item
    car.carConfig = "10";   // "1" does not match "10"
    EXPECT_EQ(captions(carConfigItems(car)).size(), 6u);
    // A valid fuel code again and transmission "3", which gives 手动档.
    car.gasolineNum = "0";
    car.transmission = "3";
    EXPECT_EQ(carConfigItems(car)[0].des, "手动档");

    // The pairs fit 20 plus 50 per row of four items, with at least one row. For example, 9 items
    // take three rows, giving 20 + 150 = 170, and 0 items still give 70.
    const std::pair<std::size_t, double> heights[] = {{0, 70}, {1, 70}, {5, 120}, {8, 120}, {9, 170}, {18, 270}};
    for (const auto& [n, height] : heights) EXPECT_EQ(infoGridHeight(n), height) << n;
}

// In these cases the row shows only when the first count is below the second; equal counts,
// including zero, hide it.
TEST(CarDetailRulesTest, MoreCommentsRow) {
    EXPECT_TRUE(showsMoreCommentsRow(1, 3));
    EXPECT_TRUE(showsMoreCommentsRow(1, 2));
    EXPECT_FALSE(showsMoreCommentsRow(2, 2));
    EXPECT_FALSE(showsMoreCommentsRow(1, 1));
    EXPECT_FALSE(showsMoreCommentsRow(0, 0));
}

TEST(CarDetailRulesTest, RentDecisionTable) {
    // Platform state "1" with state "0" is a car for rent; the owner's phone is what marks a
    // user's own car.
    CarDetailModel car;
    car.paltformState = "1";
    car.state = "0";
    car.baseUser = BaseUserModel{};
    car.baseUser->phone = "13800000002";

    // Each case sets token presence, tenant type, whether the user's phone equals the owner's, the
    // licence state, and the step expected.
    struct Case {
        bool token;
        std::optional<std::string> tenantType;
        bool ownCar;
        std::string licence;
        RentStep expected;
    };
    // The order of checks shows in the rows. A missing token wins over everything. Tenant types
    // other than "1", "2" and "4" reach the documents even with licence "2", so tenant type is
    // checked before the licence. Types "1" and "2" reach the state page even for the owner. Type
    // "4" on the user's own car stops at OwnCar before the licence is looked at.
    const Case cases[] = {
        {false, "4", false, "0", RentStep::Login},          {true, std::nullopt, false, "0", RentStep::RenterDocuments},
        {true, "0", false, "2", RentStep::RenterDocuments}, {true, "3", false, "0", RentStep::RenterDocuments},
        {true, "1", false, "0", RentStep::StatePage},       {true, "2", true, "0", RentStep::StatePage},
        {true, "4", true, "2", RentStep::OwnCar},           {true, "4", false, "1", RentStep::LicenceSoon},
        {true, "4", false, "2", RentStep::LicenceExpired},  {true, "4", false, "0", RentStep::Order},
        {true, "abc", false, "0", RentStep::RenterDocuments}};
    for (const auto& c : cases) {
        UserModel user;
        if (c.token) user.token = "t";
        user.tenantType = c.tenantType;
        // Own car is decided only by the phone matching car.baseUser's phone.
        user.phone = c.ownCar ? "13800000002" : "13800000001";
        user.driverLicenseState = c.licence;
        // Every field of the case is streamed so a failure shows which row it came from.
        EXPECT_EQ(rentDecision(user, car), c.expected) << c.token << " " << c.tenantType.value_or("none") << " "
                                                        << c.ownCar << " " << c.licence;
    }
    // The all-comments button has no login step: a user without a token reaches the documents.
    EXPECT_EQ(rentDecision(std::nullopt, car, false), RentStep::RenterDocuments);
    // Without the third argument the login step applies, so an absent user must log in.
    EXPECT_EQ(rentDecision(std::nullopt, car), RentStep::Login);

    // Only platform "1" with state "0" gives an active button; platform "1" with state "1" is
    // 暂不出租, and any other platform value, including an empty one, is 平台下线.
    const std::tuple<const char*, const char*, const char*, bool> buttons[] = {
        {"1", "0", "立即租用", true}, {"1", "1", "暂不出租", false}, {"0", "0", "平台下线", false},
        {"2", "0", "平台下线", false}, {"", "0", "平台下线", false}};
    UserModel renter;
    renter.token = "t";
    renter.tenantType = "4";
    for (const auto& [platform, state, title, acts] : buttons) {
        car.paltformState = platform;
        car.state = state;
        EXPECT_EQ(rentButton(car).title, title);
        EXPECT_EQ(rentButton(car).acts, acts);
        // A car not for rent reaches no order, also from the calendar's answer.
        EXPECT_EQ(rentDecision(renter, car) == RentStep::NotForRent, !acts) << platform << state;
    }
}

TEST(CarDetailRulesTest, TagsGearboxCountsAndHeadPictures) {
    CarDetailModel car;
    // A default model sets no flags, so there are no tags.
    EXPECT_TRUE(tagEntries(car).empty());
    // Only flags equal to "1" make tags: "2" and "0" add none, leaving four. The promotion tag
    // comes last and carries the promotion text as its desc.
    car.isDeductible = car.isAutoReceived = car.isResponse = car.isCarPromotion = "1";
    car.isZeroBrokerage = "2";
    car.isCarDoor = "0";
    car.carPromotionDesc = "满3天9折";
    const auto tags = tagEntries(car);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0].name, "不计免赔");
    EXPECT_EQ(tags[3].name, "满车日打折");
    EXPECT_EQ(tags[3].desc, "满3天9折");

    // Only codes "2" and "3" have names; every other code, an absent one and unparsable text all
    // give 不限.
    for (const auto& [code, text] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"2", "自动"}, {"3", "手动"}, {"1", "不限"}, {"-1", "不限"}, {std::nullopt, "不限"}, {"x", "不限"}, {"4", "不限"}}) {
        EXPECT_EQ(gearboxText(code), text);
    }

    // A decrement stops at zero, and an absent count counts as zero, so adding 1 gives "1".
    EXPECT_EQ(countAfter("5", -1), "4");
    EXPECT_EQ(countAfter("0", -1), "0");
    EXPECT_EQ(countAfter(std::nullopt, 1), "1");
    // Both "0" and an empty count read as having no reviews; any other count is shown inside the
    // label.
    EXPECT_EQ(commentCountText("0"), "暂无评价");
    EXPECT_EQ(commentCountText(""), "暂无评价");
    EXPECT_EQ(commentCountText("12"), "租客评价(12)");

    // The lookup accepts only default_head_2, so any other default_head_ name counts as missing.
    auto has = [](const std::string& name) { return name == "default_head_2"; };
    // A built-in name that exists is used as is. A missing one, or one containing path parts,
    // falls back to login_head_portrait. A server path is not built in, so the result is nullopt.
    EXPECT_EQ(builtInHeadPicture("default_head_2", has), "default_head_2");
    EXPECT_EQ(builtInHeadPicture("default_head_9", has), "login_head_portrait");
    EXPECT_EQ(builtInHeadPicture("default_head/../x", has), "login_head_portrait");
    EXPECT_EQ(builtInHeadPicture("/upload/head/head-1.png", has), std::nullopt);
}

TEST(CarDetailRulesTest, PillsWrapAndLabelAreas) {
    // Comment labels: from (0, 5), 10 apart, a new line 40 lower past the area's width, even for the first.
    const auto labels = placePills({100, 100, 100, 60, 60}, 0, 5, 10, 40, 345);
    // 0, 110 and 220 fit in the width because 220 + 100 = 320 ≤ 345. The next pill would end at
    // 330 + 60 = 390 > 345, so it starts a new line at y 45.
    EXPECT_EQ(labels.x, (std::vector<double>{0, 110, 220, 0, 70}));
    EXPECT_EQ(labels.y, (std::vector<double>{5, 5, 5, 45, 45}));
    // Two lines starting at y 5 make an area 75 high; no lines make an area of zero height.
    EXPECT_EQ(labelAreaHeight(5, labels.lines), 75);
    EXPECT_EQ(labelAreaHeight(0, 0), 0);
    const auto wide = placePills({400}, 0, 5, 10, 40, 345);
    EXPECT_EQ(wide.y, (std::vector<double>{45}));

    // Tags: from (10, 54), a whole-number step.
    const auto tags = placePills({70.5, 70.5}, 10, 54, 10, 40, 365);
    // The step of 70.5 plus 10 lands the second tag at 90, a whole number.
    EXPECT_EQ(tags.x, (std::vector<double>{10, 90}));
}

TEST(CalendarDateUtilTest, WeeksMonthEndsMarksAndLeapYears) {
    // Dereferences the parse result without checking it, so each literal here must parse.
    auto at = [](const char* text) { return *ZRCalendarLogic::dateFromString(text); };
    // Maps weekDays' day values to their days of the month for comparison.
    auto numbers = [](double now, long change) {
        std::vector<int> days;
        for (long long day : CalendarDateUtil::weekDays(now, change)) days.push_back(CalendarDateUtil::dayOfMonth(day));
        return days;
    };
    // 2016-05-22 was a Sunday, 2016-05-28 a Saturday: both show the week 22 to 28.
    EXPECT_EQ(numbers(at("2016-05-22 00:10"), 0), (std::vector<int>{22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(numbers(at("2016-05-28 23:50"), 0), (std::vector<int>{22, 23, 24, 25, 26, 27, 28}));
    // A change of 7 moves one week ahead, across the end of May.
    EXPECT_EQ(numbers(at("2016-05-28 23:50"), 7), (std::vector<int>{29, 30, 31, 1, 2, 3, 4}));
    EXPECT_EQ(numbers(at("2016-05-28 23:50"), -7), (std::vector<int>{15, 16, 17, 18, 19, 20, 21}));
    EXPECT_EQ(numbers(at("2016-12-30 12:00"), 0), (std::vector<int>{25, 26, 27, 28, 29, 30, 31}));
    // Moves across the year end into January.
    EXPECT_EQ(numbers(at("2016-12-30 12:00"), 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // 2016 is a leap year, so 29 February falls between the 28th and 1 March.
    EXPECT_EQ(numbers(at("2016-02-27 12:00"), 7), (std::vector<int>{28, 29, 1, 2, 3, 4, 5}));

    // 24 May lies in the week 22–28, so index 1 is the 23rd, index 3 the 25th and index 5 the
    // 27th.
    const auto week = CalendarDateUtil::weekDays(at("2016-05-24 09:00"), 0);
    // The first list sets red and the second sets blue. The duplicate 25 May marks its day once,
    // and 10 June lies outside the week and marks nothing.
    const auto marks = CalendarDateUtil::marks(
        week, {at("2016-05-23 23:30"), at("2016-05-25 00:00"), at("2016-05-25 00:00"), at("2016-06-10 10:00")},
        {at("2016-05-25 10:00"), at("2016-05-27 08:00")});
    EXPECT_TRUE(marks[1].red);   // 23:30 still marks its own day
    EXPECT_TRUE(marks[3].red && marks[3].blue);  // both lists: the disc wins when drawn
    EXPECT_TRUE(marks[5].blue && !marks[5].red);
    EXPECT_FALSE(marks[0].red || marks[0].blue || marks[6].red);

    // 2000 is divisible by 400 and is a leap year; 1900 is divisible by 100 but not by 400 and is
    // not.
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(2, 2016), 29);
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(2, 2000), 29);
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(2, 1900), 28);
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(2, 2015), 28);
    EXPECT_EQ(CalendarDateUtil::numberOfDaysInMonth(4, 2015), 30);
}

}  // namespace
}  // namespace mulan::CarDetailRules
