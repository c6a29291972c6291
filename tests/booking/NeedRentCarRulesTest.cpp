/*
 * Checks the plain rules behind the rent-need screens. These cover the lines a need row shows, the
 * recommend badge and button, how a recommendation updates a need, and the picker's answer for
 * each car state. They also cover the pick-up and return moments offered, the order of the publish
 * form's refusals, and small form helpers. Needs are built from JSON through needWith, so each
 * case names only the fields it cares about. The time cases run under a US Eastern zone to show
 * that every result is in Beijing time, whatever zone the device is in.
 */
#include "booking/NeedRentCarRules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Utils/RentTimeRule.h"
#include "Utils/ZRCalendarLogic.h"
#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

using nlohmann::json;

// Parses a Beijing wall-clock string into seconds. The optional is dereferenced without a check,
// so every string passed here must parse.
double needAt(const char* beijing) { return *ZRCalendarLogic::dateFromString(beijing); }

// JSON that fromJson rejects yields a default model, so a case with a malformed field would
// quietly check an empty need instead.
NeedRentCarModel needWith(json fields) { return NeedRentCarModel::fromJson(fields).value_or(NeedRentCarModel{}); }

CarModel carWith(const char* id, const char* state) {
    CarModel car;
    car.id = id;
    car.state = state;
    return car;
}

// Transmission codes 1 to 3 and seat codes 1 to 3 each map to a phrase. The "车辆要求：" lead-in
// appears only with a known transmission, as the "0" and null cases show. Unknown codes on both
// sides give an empty line. A known transmission with an empty seat code keeps its trailing comma.
TEST(NeedRentCarRulesTest, DemandLineByCodesAndNothingForUnknownOnes) {
    const struct {
        json transmission, number;
        const char* line;
    } cases[] = {{"1", "1", "车辆要求：变速箱不限，座位数不限"}, {"2", "3", "车辆要求：自动档，6座或以上"},
                 {"3", "2", "车辆要求：手动档，5座或以下"},  {"0", "2", "5座或以下"},
                 {"4", "9", ""},                          {nullptr, "3", "6座或以上"},
                 {"2", "", "车辆要求：自动档，"},           {"12", "-1", ""}};
    // A failure prints both codes, since they alone tell the cases apart.
    for (const auto& c : cases) {
        EXPECT_EQ(needs::demandLine(needWith({{"transmission", c.transmission}, {"number", c.number}})), c.line)
            << c.transmission << " " << c.number;
    }
    // With isFloatTime "1" the days line gains the ±2-hour note and four spaces before the count.
    // With "0" only the count is left.
    EXPECT_EQ(needs::daysLine(needWith({{"isFloatTime", "1"}, {"days", "2"}})), "(取还车时间在±2小时内)    共2");
    EXPECT_EQ(needs::daysLine(needWith({{"isFloatTime", "0"}, {"days", "2"}})), "共2");
    // Names come from each category's cateName, joined by commas with no space, before the fixed
    // suffix. An empty list gives an empty line, not the suffix alone.
    EXPECT_EQ(needs::modelsLine(needWith({{"categoryList", {{{"cateName", "大众 朗逸"}}, {{"cateName", "丰田 卡罗拉"}}}}})),
              "大众 朗逸,丰田 卡罗拉 或同类型车辆优先");
    EXPECT_EQ(needs::modelsLine(needWith({{"categoryList", json::array()}})), "");
}

// The POSIX zone string puts the process on US Eastern rules, 13 hours behind Beijing in December.
// Any formatting that used the device zone would therefore show another day or hour.
TEST(NeedRentCarRulesTest, PageTimesShowInBeijingWhateverThePhonesZone) {
    test::ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};
    // 2026-12-25 09:00 and 2026-12-26 18:00 Beijing; published 2026-12-18 20:30.
    const auto shown = needs::shownNeed(needWith({{"startTime", "1798160400000"},
                                                  {"endTime", "1798279200000"},
                                                  {"publishTime", "1797597000123"}}));
    // The extra 123 ms on publishTime does not reach the minute-level created line.
    EXPECT_EQ(shown.startTime, "12月25日 09:00");
    EXPECT_EQ(shown.endTime, "12月26日 18:00");
    EXPECT_EQ(needs::createdLine(shown), "创建于2026-12-18 20:30");
}

// Each case gives a need's flags, the expected badge image name, whether the button shows, and its
// title. Expiry and matching both give the passed badge and hide the button. A need whose userId
// equals the signed-in "10002" hides the button even when isRecommendAgain would show it.
TEST(NeedRentCarRulesTest, BadgeAndButtonFollowTheFlagsInOrder) {
    const struct {
        json fields;
        const char* badge;
        bool button;
        const char* title;
    } cases[] = {
        {json::object(), "", true, "推荐"},
        {{{"isRecommend", "1"}, {"isRecommendAgain", "0"}}, "allNeedRentPlanList_isRecommend", false, "推荐"},
        {{{"isRecommend", "1"}, {"isRecommendAgain", "1"}}, "allNeedRentPlanList_isRecommend", true, "再次推荐"},
        {{{"isRecommend", "1"}, {"isRecommendAgain", "1"}, {"isExpired", "1"}}, "allNeedRentPlanList_isPassed", false,
         "再次推荐"},
        {{{"isMatching", "1"}}, "allNeedRentPlanList_isPassed", false, "推荐"},
        {{{"userId", "10002"}, {"isRecommend", "1"}, {"isRecommendAgain", "1"}}, "allNeedRentPlanList_isRecommend",
         false, "再次推荐"},
    };
    for (const auto& c : cases) {
        const auto controls = needs::recommendControls(needWith(c.fields), "10002");
        EXPECT_EQ(controls.badge, c.badge) << c.fields;
        EXPECT_EQ(controls.buttonShown, c.button) << c.fields;
        // A hidden button's title is not part of the rule, so it is checked only where the button
        // shows.
        if (c.button) {
            EXPECT_EQ(controls.buttonTitle, c.title) << c.fields;
        }
    }
    const auto open = needWith({{"content", "周末出游"}, {"userId", "10001"}});
    const auto done = needWith({{"content", "周末出游"}, {"userId", "10001"}, {"isRecommend", "1"}});
    // At width 375, a row whose button shows is 60 points taller than the same row without one.
    EXPECT_DOUBLE_EQ(needs::allNeedsRowHeight(open, "10002", 375) - needs::allNeedsRowHeight(done, "10002", 375), 60);
    // A zero count gives no text at all, not a zero-person line.
    EXPECT_EQ(needs::countText(needWith({{"counts", "0"}})), "");
    EXPECT_EQ(needs::countText(needWith({{"counts", "3"}})), "3人推荐");
}

// Car "1" is recommended each time, and counts goes from "0" to "1". isRecommendAgain turns "1"
// only when another offered car has a state other than "1". Example: states 0 and 4 leave one such
// car, while states 0 and 1, or a single car, leave none.
TEST(NeedRentCarRulesTest, ARecommendationCountsAndSaysWhetherAnotherCarRemains) {
    const struct {
        std::vector<CarModel> offered;
        const char* again;
    } cases[] = {{{carWith("1", "0"), carWith("2", "1")}, "0"},
                 {{carWith("1", "0"), carWith("2", "0")}, "1"},
                 {{carWith("1", "0"), carWith("2", "4")}, "1"},
                 {{carWith("1", "0")}, "0"}};
    for (const auto& c : cases) {
        auto need = needWith({{"counts", "0"}});
        needs::applyRecommendation(need, c.offered, "1");
        EXPECT_EQ(need.counts, "1");
        EXPECT_EQ(need.isRecommend, "1");
        EXPECT_EQ(need.isRecommendAgain, c.again) << c.offered.size();
    }
}

// States -1 and 0 hand the car back silently, 1 leaves the picker inert with a message, and 2 is
// refused. States 3 to 5 ask first, with 3 and 5 sharing one message. An unknown state such as 9
// also asks, but with an empty message.
TEST(NeedRentCarRulesTest, PickerAnswersByState) {
    const struct {
        int state;
        needs::PickerAnswer answer;
        const char* message;
    } cases[] = {{-1, needs::PickerAnswer::HandBack, ""},
                 {0, needs::PickerAnswer::HandBack, ""},
                 {1, needs::PickerAnswer::Inert, "同一辆车不可以重复推荐"},
                 {2, needs::PickerAnswer::Refuse, "您的车辆在此期间有订单，租客无法再次租用。"},
                 {3, needs::PickerAnswer::Confirm, "您的车辆设置了暂不出租，推荐后将自动设为可租，确定推荐吗？"},
                 {4, needs::PickerAnswer::Confirm, "您的车辆此时段为不可租，推荐后将自动设为可租，确定推荐吗？"},
                 {5, needs::PickerAnswer::Confirm, "您的车辆设置了暂不出租，推荐后将自动设为可租，确定推荐吗？"},
                 {9, needs::PickerAnswer::Confirm, ""}};
    for (const auto& c : cases) {
        const auto verdict = needs::pickerVerdict(c.state);
        EXPECT_EQ(verdict.answer, c.answer) << c.state;
        EXPECT_EQ(verdict.message, c.message) << c.state;
    }
}

TEST(NeedRentCarRulesTest, PickerMomentsInBeijingTime) {
    test::ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};
    const double now = needAt("2026-12-14 09:52") + 17;  // 17 seconds into the minute
    // Example: at 09:52:17 on the 14th, the earliest moment is midnight on the 16th, keeping the
    // 17 seconds. The latest is 186 days on, and the pick-up wheel opens at 10:00:17 on the 16th.
    // A start exactly on 09:45:00 opens at 10:00:00.
    EXPECT_EQ(needs::earliestMoment(now), needAt("2026-12-16 00:00") + 17);
    EXPECT_EQ(needs::latestMoment(now), now + 186 * 86400.0);
    const auto pickUp = needs::pickUpMoments(now, std::nullopt);
    EXPECT_EQ(pickUp.initial, needAt("2026-12-16 10:00") + 17);
    EXPECT_EQ(needs::pickUpMoments(needAt("2026-12-14 09:45"), std::nullopt).initial, needAt("2026-12-16 10:00"));
    // Without a pick-up, the return range starts at the same earliest moment and opens one hour
    // after the default pick-up.
    const auto back = needs::returnMoments(now, std::nullopt, std::nullopt);
    EXPECT_EQ(back.minimum, needAt("2026-12-16 00:00") + 17);
    EXPECT_EQ(back.initial, needAt("2026-12-16 11:00") + 17);
    // Once a pick-up is chosen, the return's minimum and initial value are both one hour after it,
    // in whole minutes with no seconds carried over.
    const auto afterPickUp = needs::returnMoments(now, needAt("2026-12-20 09:00"), std::nullopt);
    EXPECT_EQ(afterPickUp.minimum, needAt("2026-12-20 10:00"));
    EXPECT_EQ(afterPickUp.initial, needAt("2026-12-20 10:00"));
    // A return already chosen, here two days after the pick-up, is offered again as the wheel's
    // initial value.
    EXPECT_EQ(needs::returnMoments(now, needAt("2026-12-20 09:00"), needAt("2026-12-22 09:00")).initial,
              needAt("2026-12-22 09:00"));
    // A wheel value in the minimum's minute but before its seconds is the minimum itself.
    EXPECT_EQ(needs::pickedMoment(needAt("2026-12-16 00:00"), needAt("2026-12-16 00:00") + 17),
              needAt("2026-12-16 00:00") + 17);
    // The value label of a picked time.
    EXPECT_EQ(RentTimeRule::threeLineDate(needAt("2026-12-20 09:00")), "12月20日\n星期日\n09:00");
}

// The full form passes, so each case below breaks it in one or two ways and checks which refusal
// is reported.
TEST(NeedRentCarRulesTest, PublishChecksInOrder) {
    needs::PublishForm full;
    full.byCarDate = needAt("2026-12-20 09:00");
    full.backCarDate = needAt("2026-12-21 18:00");
    full.startTime = "2026-12-20 09:00";
    full.endTime = "2026-12-21 18:00";
    full.content = "周末出游";
    full.address = "望京SOHO-北京市朝阳区望京街10号";
    EXPECT_FALSE(needs::checkPublish(full));

    // Copies the full form, applies one change and returns the verdict, leaving full untouched for
    // the next case.
    auto with = [&](auto change) {
        auto form = full;
        change(form);
        return needs::checkPublish(form);
    };
    // The order runs: dates, then a return not after the pick-up, then a gap under an hour, a
    // blank purpose, a missing address, and a purpose over 200 characters. The return-order
    // refusal alone is an alert, and it is reported before the empty purpose. Also, 100 spaces,
    // one emoji and 99 letters are refused, so spaces count and the emoji counts as more than one
    // character.
    const struct {
        std::optional<needs::Refusal> refusal;
        bool alert;
        const char* message;
    } cases[] = {
        {needs::checkPublish({}), false, "请选择取还车日期"},
        {with([](auto& f) { f.byCarDate.reset(); f.startTime.clear(); }), false, "请选择取还车日期"},
        {with([](auto& f) { f.byCarDate = needAt("2026-12-22 09:00"); f.content.clear(); }), true, "还车时间必须大于取车时间"},
        {with([](auto& f) { f.byCarDate = *f.backCarDate - 45 * 60; }), false, "取还车时间间隔不可以少于1小时"},
        {with([](auto& f) { f.content = "   "; }), false, "说点什么吧"},
        {with([](auto& f) { f.address.clear(); }), false, "请选择取车位置"},
        {with([](auto& f) { f.content = std::string(201 * 3, 'a').substr(0, 201); }), false, "内容太多啦，不可以超过200个字符"},
        {with([](auto& f) { f.content = std::string(100, ' ') + "😀"; f.content += std::string(99, 'a'); }), false,
         "内容太多啦，不可以超过200个字符"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.refusal) << c.message;
        EXPECT_EQ(c.refusal->alert, c.alert) << c.message;
        EXPECT_EQ(c.refusal->message, c.message);
    }
    // A gap of exactly one hour and exactly 200 characters both pass, so both limits include their
    // edge value.
    EXPECT_FALSE(with([](auto& f) { f.byCarDate = *f.backCarDate - 3600; }));
    EXPECT_FALSE(with([](auto& f) { f.content = std::string(200, 'a'); }));
}

TEST(NeedRentCarRulesTest, FormHelpers) {
    // A trailing 市 is dropped, the province stands in for an empty city, and a city without 市 is
    // returned unchanged.
    EXPECT_EQ(needs::cityOfPlace("北京市", "北京市"), "北京");
    EXPECT_EQ(needs::cityOfPlace("", "上海市"), "上海");
    EXPECT_EQ(needs::cityOfPlace("杭州", "浙江省"), "杭州");
    EXPECT_EQ(needs::joinIds({}), "");
    EXPECT_EQ(needs::joinIds({"10401", "10501", "102"}), "10401,10501,102");
    // true, "1" and "YES" read as set; 0, "false", null and a missing key all read as unset.
    const json data{{"a", true}, {"b", "1"}, {"c", 0}, {"d", "false"}, {"e", "YES"}, {"f", nullptr}};
    EXPECT_TRUE(needs::flagOf(data, "a"));
    EXPECT_TRUE(needs::flagOf(data, "b"));
    EXPECT_FALSE(needs::flagOf(data, "c"));
    EXPECT_FALSE(needs::flagOf(data, "d"));
    EXPECT_TRUE(needs::flagOf(data, "e"));
    EXPECT_FALSE(needs::flagOf(data, "f"));
    EXPECT_FALSE(needs::flagOf(data, "missing"));
    // The user id is percent-encoded as a query value, so its & and = cannot add parameters to the
    // page address.
    EXPECT_EQ(needs::renterPage("https://w", "10001&x=1"), "https://w/activities/tenantInfo/index.html?userId=10001%26x%3D1");
    // codeState 201 marks a non-owner whether it arrives as text or as a number. An array answer
    // never does.
    EXPECT_TRUE(needs::isNotAnOwner({{"codeState", "201"}}));
    EXPECT_TRUE(needs::isNotAnOwner({{"codeState", 201}}));
    EXPECT_FALSE(needs::isNotAnOwner({{"codeState", "200"}}));
    EXPECT_FALSE(needs::isNotAnOwner(json::array()));
}

TEST(NeedRentCarRulesTest, PromptItems) {
    auto titles = [](const std::vector<needs::PromptItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.title);
        return out;
    };
    // Each false flag adds its item. Here the first and third are false, giving the avatar and
    // job-certification items in that order. The box is 175 high with no items and 275 with two.
    EXPECT_EQ(titles(needs::promptItems(false, true, false)), (std::vector<std::string>{"上传个人真实头像", "完成在职认证"}));
    EXPECT_EQ(needs::promptBoxHeight(2), 275);
    EXPECT_TRUE(needs::promptItems(true, true, true).empty());
    EXPECT_EQ(needs::promptBoxHeight(0), 175);
    // The item for a false middle flag is first and carries its own logo name.
    EXPECT_EQ(needs::promptItems(true, false, true).front().logo, "optimizeInfoTipsView_zhimaLogo");
}

}  // namespace
}  // namespace mulan
