/*
 * Table-driven checks of the jxbot rules. bindScreenState, bindButton and reachedSteps are driven
 * from address and device state, and checkAddress with its order of checks is tested beside
 * joinedAddress. The month titles, year lists, figure texts and font sizes used by the statistics
 * screen are also checked.
 */
#include <gtest/gtest.h>

#include "device/JXBotRules.h"

namespace mulan::jxbot {
namespace {

using State = BindScreenState;

TEST(JXBotRules, TheScreenStateComesFromTheAddressFirstThenTheDeviceState) {
    struct Case {
        std::optional<std::string> location, state;
        State screen;
        std::optional<int> tag;
        int steps;
    };
    // The address decides first: with none, or an empty one, the form shows at step 1 whatever the
    // state. Otherwise the state's leading integer picks the screen, e.g. "1.5" reads 1 and gives
    // Activate, tag 1, three steps.
    const Case cases[] = {
        {std::nullopt, "1", State::AddressForm, 0, 1},  // no address beats any state
        {"", "3", State::AddressForm, 0, 1},
        {"北京市朝阳区", std::nullopt, State::Waiting, 2, 2},  // a missing state reads 0
        {"北京市朝阳区", "abc", State::Waiting, 2, 2},
        {"北京市朝阳区", "0", State::Waiting, 2, 2},
        {"北京市朝阳区", "1", State::Activate, 1, 3},
        {"北京市朝阳区", "1.5", State::Activate, 1, 3},  // read by its leading integer
        {"北京市朝阳区", "3", State::NotInstalled, 3, 2},
        {"北京市朝阳区", "2", State::Other, std::nullopt, 2},  // unknown here: no panel, no button
        {"北京市朝阳区", "7", State::Other, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.value_or("-") + " / " + c.state.value_or("-"));
        EXPECT_EQ(bindScreenState(c.location, c.state), c.screen);
        auto button = bindButton(c.screen);
        // A screen with no button compares as nullopt against the expected tag.
        EXPECT_EQ(button ? std::optional(button->tag) : std::nullopt, c.tag);
        EXPECT_EQ(reachedSteps(c.location, c.state), c.steps);
    }
}

TEST(JXBotRules, TheAddressChecksRunInTheirOrder) {
    const AddressForm good{"李建国", "13800000002", "北京 北京 朝阳区", "望京街10号"};
    struct Case {
        AddressForm form;
        const char* tip;
        AddressField field;
    };
    // Copies the good form and applies one change, so each case differs from a passing form only
    // where shown.
    auto with = [&](auto change) {
        AddressForm form = good;
        change(form);
        return form;
    };
    // Blank name and phone give the name tip, so the name is checked first. Blank area and detail
    // give the area tip with field None, so the area goes before the detail.
    const Case cases[] = {
        {with([](AddressForm& f) { f.name = "  "; f.phone = ""; }), "请输入收货人姓名", AddressField::Name},
        {with([](AddressForm& f) { f.phone = ""; }), "请输入11位正确的手机号", AddressField::Phone},
        {with([](AddressForm& f) { f.phone = "23800000002"; }), "请输入11位正确的手机号", AddressField::Phone},
        {with([](AddressForm& f) { f.phone = "1380000000"; }), "请输入11位正确的手机号", AddressField::Phone},
        {with([](AddressForm& f) { f.area = ""; f.detail = ""; }), "请选择所在地区", AddressField::None},
        {with([](AddressForm& f) { f.detail = ""; }), "请输入详细地址", AddressField::Detail},
        // Emoji in both: the detail is named first; the name only after every other check passed.
        {with([](AddressForm& f) { f.detail = "望京😀"; f.name = "李😀"; }), "详细地址中含有特殊字符", AddressField::Detail},
        {with([](AddressForm& f) { f.name = "李😀"; }), "收货人姓名中含有特殊字符", AddressField::Name},
    };
    for (const auto& c : cases) {
        auto problem = checkAddress(c.form);
        ASSERT_TRUE(problem) << c.tip;
        EXPECT_EQ(problem->tip, c.tip);
        EXPECT_EQ(problem->field, c.field) << c.tip;
    }
    EXPECT_FALSE(checkAddress(good));
    EXPECT_EQ(joinedAddress(good), "北京 北京 朝阳区望京街10号");
}

TEST(JXBotRules, MonthTitlesYearsAndFigures) {
    EXPECT_EQ(openingMonthTitle("20260305"), "2026年03月");
    EXPECT_EQ(pickedMonthTitle(2026, "3"), "2026年3月");
    // Years run from 2014 up to the given year; a year before 2014 gives just that year.
    EXPECT_EQ(statisticsYears(2014), std::vector<int>{2014});
    EXPECT_EQ(statisticsYears(2016), (std::vector<int>{2014, 2015, 2016}));
    EXPECT_EQ(statisticsYears(2012), std::vector<int>{2012});  // a clock before 2014
    EXPECT_EQ(figureText("12.3"), "12.30");
    EXPECT_EQ(figureText("486.5"), "486.50");
    EXPECT_EQ(figureText("abc"), "0.00");
    EXPECT_EQ(figureText(std::nullopt), "0.00");
    // The cost font is 40 points at width 320 and 60 at 375.
    EXPECT_EQ(totalCostFontSize(320), 40);
    EXPECT_EQ(totalCostFontSize(375), 60);
}

}  // namespace
}  // namespace mulan::jxbot
