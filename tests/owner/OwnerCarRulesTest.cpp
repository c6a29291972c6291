/*
 * Table-driven checks of the ownercars rules used by the owner's car list and the add-car wizard:
 * badges, row buttons, overlays, row targets, insurance, paging, wizard steps, code tables, years,
 * plates and the order of the save checks. Each rule is called directly on a CarManageModel or
 * CarDetailModel that has only the optional text fields the case needs. This lets a missing value
 * be tested as std::nullopt alongside empty and unknown texts.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Services/Models/CarModels.h"
#include "owner/OwnerCarRules.h"

namespace mulan {
namespace {

using namespace ownercars;
using Text = std::optional<std::string>;

// Builds a listed car with only its two state fields set.
CarManageModel listedCar(Text carState, Text obdState = std::nullopt) {
    CarManageModel car;
    car.carState = std::move(carState);
    car.obdState = std::move(obdState);
    return car;
}

TEST(OwnerCarList, BadgesByState) {
    const std::pair<Text, const char*> cases[] = {
        {std::nullopt, "manager_check_02"}, {"abc", "manager_check_02"}, {"0", "manager_check_02"},
        {"1", "manager_check_02"},          {"2", "manager_check_03"},   {"3", ""},
        {"4", "manager_check_01"},          {"7", "manager_check_01"},   {"8", "manager_check_03"},
        {"9", "manager_check_01"},          {"12", "manager_check_01"},  {"-1", ""}};
    // Missing and non-numeric states share the badge of "0" and "1"; "3" and "-1" give an empty
    // name.
    for (const auto& [state, badge] : cases) EXPECT_EQ(badgeImage(state), badge) << state.value_or("(missing)");
}

TEST(OwnerCarList, RowButtonsByStateAndDevice) {
    struct Case {
        Text carState, obdState;
        const char *left, *right, *leftSelector;
    } cases[] = {{"3", "1", "租期设置", "激活JXBot", "notRentDateAction:"},
                 {"3", "2", "租期设置", "JXBot数据", "notRentDateAction:"},
                 {"4", "0", "车辆信息", "JXBot地址", "baseDataAction:"},
                 {std::nullopt, "2", "车辆信息", "JXBot数据", "baseDataAction:"}};
    // The left button follows carState ("3" gives 租期设置, the others 车辆信息), the right title follows
    // obdState, and the right selector is bindJXBotAction: in every case.
    for (const auto& c : cases) {
        auto buttons = rowButtons(listedCar(c.carState, c.obdState));
        EXPECT_EQ(buttons[0].title, c.left);
        EXPECT_EQ(buttons[0].selector, c.leftSelector);
        EXPECT_EQ(buttons[1].title, c.right);
        EXPECT_EQ(buttons[1].selector, "bindJXBotAction:");
    }
}

TEST(OwnerCarList, OverlaysRoutingAndInsurance) {
    struct Case {
        Text platform, state;
        Text overlay;
    } cases[] = {{"0", "1", "平台下线"}, {"0", "0", "平台下线"}, {"1", "1", "暂不出租"}, {"1", "0", std::nullopt},
                 {std::nullopt, "1", std::nullopt}};
    // In these cases, platform "0" gives 平台下线 whatever the state, while "1" gives 暂不出租 only with
    // state "1".
    for (const auto& c : cases) {
        CarManageModel car;
        car.paltformState = c.platform;
        car.state = c.state;
        EXPECT_EQ(overlayText(car), c.overlay);
    }
    // States "0", "1", "2" and "4" open the wizard; "3", "5", a missing state and an empty one
    // open car management.
    for (const char* state : {"0", "1", "2", "4"}) EXPECT_EQ(rowTarget(std::string(state)), RowTarget::AddCarWizard);
    for (Text state : {Text("3"), Text("5"), Text(), Text("")}) EXPECT_EQ(rowTarget(state), RowTarget::CarManagement);

    CarManageModel insured;
    // Only "1" counts as insured; a missing flag, an empty one and "0" do not.
    for (Text flag : {Text(), Text(""), Text("0")}) {
        insured.hasInsurance = flag;
        EXPECT_FALSE(hasInsurance(insured));
    }
    insured.hasInsurance = "1";
    EXPECT_TRUE(hasInsurance(insured));
    // The host is used as given, while orderId and token are percent-encoded, so a space, &, +, =
    // and # cannot break the query.
    EXPECT_EQ(insurancePageUrl("m.example:443", "Q A&1", "t+k&orderId=2#x"),
              "https://m.example:443/insurance/el-order.html?orderId=Q%20A%261&token=t%2Bk%26orderId%3D2%23x");
}

// A page of 10 lets loadMore ask for the next page; a page of 0 or 5 ends paging.
TEST(OwnerCarList, PagingStopsAfterAShortOrEmptyPageAndStepsBackOnFailure) {
    CarListPaging paging;
    EXPECT_EQ(paging.restart(), 1);
    paging.answered(10);
    EXPECT_EQ(paging.loadMore(), 2);
    paging.answered(0);
    EXPECT_EQ(paging.loadMore(), std::nullopt);

    paging.restart();
    paging.answered(10);
    EXPECT_EQ(paging.loadMore(), 2);
    // failed() steps the page back, so loadMore asks for page 2 again.
    paging.failed();
    EXPECT_EQ(paging.loadMore(), 2) << "a failed page is asked for again";
    paging.answered(10);
    EXPECT_EQ(paging.loadMore(), 3);
    paging.answered(5);
    EXPECT_EQ(paging.loadMore(), std::nullopt);
    // currentPage stays at the last page that was answered.
    EXPECT_EQ(paging.currentPage, 3);
}

TEST(AddCarWizard, StepTable) {
    struct Case {
        Text baseInfoState, carState, reason;
        AddCarStep step;
    } cases[] = {{"0", "2", std::nullopt, AddCarStep::BaseInfo},   {"1", "0", std::nullopt, AddCarStep::BaseInfo},
                 {"1", "1", std::nullopt, AddCarStep::MoreInfo},   {"1", "2", std::nullopt, AddCarStep::ReviewInProgress},
                 {"1", "4", "照片不清晰", AddCarStep::ReviewNotPassed}, {"1", "4", "", AddCarStep::MoreInfo},
                 {"1", "3", std::nullopt, AddCarStep::None},        {std::nullopt, std::nullopt, std::nullopt, AddCarStep::None}};
    // Base info "0" stays on BaseInfo; with base info "1", carState "0", "1" and "2" give
    // BaseInfo, MoreInfo and ReviewInProgress, and "4" gives ReviewNotPassed only with a non-empty
    // reason.
    for (const auto& c : cases) {
        CarDetailModel car;
        car.carBaseInfoState = c.baseInfoState;
        car.carState = c.carState;
        car.preAuditReasonDesc = c.reason;
        EXPECT_EQ(stepFor(car), c.step) << c.carState.value_or("-");
    }
    // Of these inputs, only "1" has a help event.
    EXPECT_EQ(helpEvent(std::string("1")), "OwnerCertification_OtherInfo_helpClick");
    EXPECT_EQ(helpEvent(std::string("4")), std::nullopt);
    EXPECT_EQ(helpEvent(std::nullopt), std::nullopt);
}

TEST(AddCarBaseInfo, CodeTablesPlatesAndYears) {
    EXPECT_EQ(emissionsName(std::string("4")), "2.0L~2.5L");
    EXPECT_EQ(gearboxName(std::string("3")), "手动档");
    EXPECT_EQ(gearboxName(std::string("4")), std::nullopt);
    EXPECT_EQ(gearboxName(std::string("0")), std::nullopt);
    EXPECT_EQ(seatName(std::string("6")), "7+人");
    // These take an index and give the code text: 2 → "4" and 1 → "3".
    EXPECT_EQ(emissionsCode(2), "4");
    EXPECT_EQ(gearboxCode(1), "3");

    // Newest first, 21 years: 2026 down to 2006.
    auto years = registrationYears(2026);
    EXPECT_EQ(years.front(), "2026");
    EXPECT_EQ(years.back(), "2006");
    EXPECT_EQ(years.size(), 21u);
    // The remembered year keeps its row as the list grows each January; an old remembered row is read as a row.
    const struct {
        int currentYear;
        long remembered;
        const char* shown;
    } remembered[] = {{2026, 2019, "2019"}, {2027, 2019, "2019"}, {2026, 2005, "2026"}, {2026, 3, "2023"},
                      {2026, 40, "2006"}, {2026, 0, "2026"}};
    // A remembered year finds its own row (2019 in both lists); a small number is read as a row (3
    // → 2023) and clamped to the last row (40 → 2006); 2005 and 0 fall back to row 0.
    for (const auto& c : remembered) {
        const auto list = registrationYears(c.currentYear);
        EXPECT_EQ(list[static_cast<std::size_t>(registrationYearRow(list, c.remembered))], c.shown)
            << c.currentYear << " " << c.remembered;
    }
    EXPECT_EQ(plateProvinces().size(), 31u);

    // A plain plate and one with a dot both split into a two-character prefix and the rest.
    for (const char* written : {"京A3K721", "京A·3K721"}) {
        auto stored = splitPlate(std::string(written));
        EXPECT_EQ(stored.prefix, "京A") << written;
        EXPECT_EQ(stored.characters, "3K721") << written;
        EXPECT_TRUE(stored.storedPrefix) << written;
    }
    // Text too short for a prefix keeps everything as characters, takes the default 粤A and is
    // marked as having no stored prefix.
    auto tiny = splitPlate(std::string("京"));
    EXPECT_EQ(tiny.prefix, "粤A");
    EXPECT_EQ(tiny.characters, "京");
    EXPECT_FALSE(tiny.storedPrefix);

    // Letters, digits and empty text pass; "-" and a CJK character do not.
    EXPECT_TRUE(acceptsPlateText("ab1"));
    EXPECT_TRUE(acceptsPlateText(""));
    EXPECT_FALSE(acceptsPlateText("-"));
    EXPECT_FALSE(acceptsPlateText("京"));
    EXPECT_EQ(upperPlate("ab123"), "AB123");
}

TEST(AddCarBaseInfo, SaveChecksRunInOrder) {
    CarDetailModel car;
    auto check = [&](std::string_view typed) { return checkBeforeSave(car, typed); };
    auto expectProblem = [&](std::string_view typed, const char* tip, std::optional<int> row) {
        auto problem = check(typed);
        ASSERT_TRUE(problem) << tip;
        EXPECT_EQ(problem->tip, tip);
        EXPECT_EQ(problem->row, row);
    };
    // With no stored plate, the first problem points at row 0.
    expectProblem("AB123", "请输入车牌号", 0);
    car.plateNum = "京AAB12";
    // With a prefix stored, four typed characters fail, and this problem has no row.
    expectProblem("AB12", "车牌号不正确", std::nullopt);
    // Surrounding spaces still pass the plate check, so the next problem is the year.
    expectProblem(" AB123 ", "请设置注册年份", 1);
    car.year = "2015";
    car.tCarCategory = CarCategoryModel{};
    expectProblem("AB123", "请设置品牌型号", 2);
    car.tCarCategory->id = "10402";
    // Gearbox codes "", "1" and "4" all fail; "2" passes.
    for (const char* gearbox : {"", "1", "4"}) {
        car.transmission = gearbox;
        expectProblem("AB123", "请设置变速箱", 3);
    }
    car.transmission = "2";
    car.carEmissions = "1";
    expectProblem("AB123", "请设置排量", 4);
    // Emissions "1" fails while "6" passes, and with every field set no problem is returned.
    car.carEmissions = "6";
    EXPECT_EQ(check("AB123"), std::nullopt);
}

}  // namespace
}  // namespace mulan
