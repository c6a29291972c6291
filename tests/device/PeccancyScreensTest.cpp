/*
 * Tests the violations list and detail screens on the OwnerScreensTest fixture, with kViolations
 * answered by its server. openList sets the title, order id, plate and order flag, then pushes the
 * list, which asks for violations at once. card reads rows back as JXPeccancyCell, and
 * noDataMessage reports the empty view's message. Covered are the request fields, the cards and
 * their colours, the notice above an order's list until the first drag, empty and refused answers,
 * and the detail's texts and growing height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/CommonNoDataView.h"
#include "device/PeccancyDetailViewController.h"
#include "device/PeccancyListViewController.h"
#include "device/PeccancyViews.h"
#include "owner/OwnerScreensFixture.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kViolations = "/jxapi/carapi/listCarIllegal.do";

// Builds one violation record; the fine "100" and score "3" are fixed, so every card shows "100元"
// and "3分".
json violation(const std::string& date, const std::string& state, const std::string& area = "北京市海淀区中关村大街",
               const std::string& act = "机动车违反禁令标志指示的") {
    return {{"wDate", date}, {"wArea", area},  {"wAct", act},  {"wMoney", "100"},
            {"wFen", "3"},   {"wChuli", state}, {"hphm", "京B8M063"}, {"wCode", "1344"}};
}

class PeccancyScreensTest : public test::OwnerScreensTest {
protected:
    std::shared_ptr<PeccancyListViewController> openList(std::optional<std::string> orderId,
                                                         std::optional<std::string> plate, bool orderFlag) {
        auto screen = std::make_shared<PeccancyListViewController>();
        // The title follows the order flag: order lists and car lists get different titles.
        screen->titleName = orderFlag ? "违章信息" : "违章查询";
        screen->orderId = std::move(orderId);
        screen->plateNum = std::move(plate);
        screen->carOrderFlag = orderFlag;
        push(screen);
        return screen;
    }
    std::shared_ptr<JXPeccancyCell> card(PeccancyListViewController& screen, long row) {
        // Section 0 only; the result is null for a row with no built cell.
        return std::dynamic_pointer_cast<JXPeccancyCell>(screen.tableView->cellForRowAtIndexPath({0, row}));
    }
    std::string noDataMessage(PeccancyListViewController& screen) {
        // With exactly one empty view its message comes back; otherwise a text with the count, so
        // a failed assertion shows how many there were.
        auto views = ui::subviewsOfType<JXPeccancyNoDataView>(*screen.tableView, false);
        return views.size() == 1 ? views[0]->message : "(" + std::to_string(views.size()) + " empty views)";
    }
};

// An order id that is present and non-empty is sent as id with type "0"; an empty or missing one
// sends the plate with type "1". Each opening asks once for page 1 of 10 and never for another
// page, hence three requests for three cases.
TEST_F(PeccancyScreensTest, AnOrdersListAsksByOrderACarsByPlateOnePageOnly) {
    struct Case {
        std::optional<std::string> orderId, plate;
        std::string id, plateNum, type;
    } cases[] = {
        {"30105", std::nullopt, "30105", "", "0"},
        {"", "京B·8M063", "", "京B·8M063", "1"},
        {std::nullopt, "京B·8M063", "", "京B·8M063", "1"},
    };
    server.route("POST", kViolations, test::okAnswer({{"list", json::array()}}));
    for (const auto& c : cases) {
        openList(c.orderId, c.plate, false);
        const auto request = server.lastRequest();
        EXPECT_EQ(request->formValue("id"), c.id);
        EXPECT_EQ(request->formValue("plateNum"), c.plateNum);
        EXPECT_EQ(request->formValue("type"), c.type);
        EXPECT_EQ(request->formValue("page"), "1");
        EXPECT_EQ(request->formValue("pageSize"), "10");
        back();
    }
    EXPECT_EQ(sent(kViolations).size(), 3u);
}

TEST_F(PeccancyScreensTest, CardsShowDateTimeStateAndTheOrdersNoticeGoesAtTheFirstDrag) {
    server.route("POST", kViolations,
                 test::okAnswer({{"list", json::array({violation("2016-05-01 10:30:00", "0"),
                                                       violation("2016-04-02 08:00:00", "3"),
                                                       violation("2016-03-03 09:00:00", "4"),
                                                       violation("2016-02-04", "9")})}}));
    // With the order flag set, the list gets the order title and, as it has rows, the notice.
    auto screen = openList("30105", std::nullopt, true);
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "违章信息");
    ASSERT_EQ(screen->dataArray.size(), 4u);
    struct Expected {
        std::string date, time, state;
        std::optional<ui::Color> colour;
    } expected[] = {
        {"2016-05-01", "10:30:00", "未处理", ui::Color::rgb(0xDD, 0x33, 0x5A)},
        {"2016-04-02", "08:00:00", "已处理", ui::Color::rgb(0x4E, 0x7B, 0xFF)},
        {"2016-03-03", "09:00:00", "自行处理", ui::Color::rgb(0x55, 0x55, 0x55)},
        {"2016-02-04", "2016-02-04", "", std::nullopt},  // no space: the same text twice; an unknown state: none
    };
    for (long row = 0; row < 4; ++row) {
        auto cell = card(*screen, row);
        ASSERT_TRUE(cell);
        const auto& e = expected[row];
        EXPECT_EQ(cell->peccancyDateLabel->text(), e.date);
        EXPECT_EQ(cell->peccancyTimeLabel->text(), e.time);
        EXPECT_EQ(cell->peccancyStateLabel->text(), e.state);
        EXPECT_EQ(cell->peccancyFineLabel->text(), "100元");
        EXPECT_EQ(cell->peccancyScoreLabel->text(), "3分");
        // A card's top line takes its state's colour; the unknown state "9" leaves it clear.
        EXPECT_EQ(cell->topLine->backgroundColor(), e.colour.value_or(ui::Color::clear()));
        // Cards stack kRowHeight apart, offset by kGap: row 2 starts at 2 × kRowHeight + kGap.
        EXPECT_EQ(cell->frame().minY(), row * PeccancyListViewController::kRowHeight + JXPeccancyCell::kGap);
    }
    // The notice view is in the view tree holding the notice text, and no empty view shows beside
    // it.
    ASSERT_TRUE(screen->promptView);
    EXPECT_TRUE(screen->promptView->superview());
    EXPECT_FALSE(test::viewsWithText(peccancy::kNotice).empty());
    EXPECT_EQ(noDataMessage(*screen), "(0 empty views)");

    // An upward drag removes the notice; the later downward drag must not bring it back.
    ASSERT_TRUE(test::drag({{187, 500}, {187, 450}, {187, 400}}));
    settle();
    EXPECT_FALSE(screen->promptView->superview());
    ASSERT_TRUE(test::drag({{187, 300}, {187, 400}, {187, 500}}));
    EXPECT_FALSE(screen->promptView->superview());  // does not come back
}

// Order and car lists each show their own empty message and no notice. A refused answer is told on
// the page instead, with a retry button, no tip and no empty view.
TEST_F(PeccancyScreensTest, EmptyListsSpeakOfTheirKindAndAFailureIsToldInTheirPlace) {
    server.route("POST", kViolations, test::okAnswer({{"list", json::array()}}));
    auto order = openList("30103", std::nullopt, true);
    EXPECT_EQ(noDataMessage(*order), peccancy::kOrderEmpty);
    EXPECT_FALSE(order->promptView);
    back();
    auto car = openList(std::nullopt, "京B·8M063", false);
    EXPECT_EQ(noDataMessage(*car), peccancy::kCarEmpty);
    EXPECT_FALSE(car->promptView);
    const double height = car->peccancyNoDataView->frame().height();
    EXPECT_GT(height, 80 + 14);  // the message's height plus 80
    // The empty view sits 10 points below the table's top.
    EXPECT_EQ(car->peccancyNoDataView->frame().minY(), 10);
    back();

    server.route("POST", kViolations, test::refusedAnswer("1003", "无权查看该订单"));
    auto failed = openList("30105", std::nullopt, true);
    EXPECT_EQ(noDataMessage(*failed), "(0 empty views)") << "a failure is no empty list";
    EXPECT_FALSE(test::viewsWithText("无权查看该订单").empty()) << test::screenOutline();
    EXPECT_FALSE(test::viewsWithText(CommonNoDataView::kRetryTitle).empty());
    EXPECT_TRUE(test::tips().empty()) << "told once, on the page";
    EXPECT_FALSE(failed->promptView);
}

TEST_F(PeccancyScreensTest, TheDetailShowsTheListsPlateHoursAndMinutesAndGrowsForLongTexts) {
    const std::string longPlace = "北京市海淀区中关村大街与海淀桥路口向北五百米处东侧辅路公交车站对面停车场入口";
    server.route("POST", kViolations,
                 test::okAnswer({{"list", json::array({violation("2016-05-01 10:30:00", "0"),
                                                       violation("2016-05-02 9:5", "3", longPlace, longPlace)})}}));
    // A car list, opened with an empty order id and a plate; the detail is expected to show this
    // plate rather than the record's hphm.
    auto screen = openList("", "京B·8M063", false);
    ASSERT_TRUE(test::tap(card(*screen, 0)));
    settle();
    auto detail = std::dynamic_pointer_cast<PeccancyDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->mCustomBar()->titleLabel->text(), "违章详情");
    const auto& view = *detail->peccancyDetailView;
    EXPECT_EQ(view.carIDLabel->text(), "京B·8M063");  // the list's plate over the record's
    EXPECT_EQ(view.peccancyDateLabel->text(), "2016-05-01");
    // The detail time keeps hours and minutes only: "10:30:00" becomes "10:30".
    EXPECT_EQ(view.peccancyTimeLabel->text(), "10:30");
    EXPECT_EQ(view.peccancyStateLabel->text(), "未处理");
    EXPECT_EQ(view.peccancyContentLabel->text(), "机动车违反禁令标志指示的");
    // Short texts leave the view at its base kHeight, 10 points in from the left and 79 down.
    EXPECT_EQ(view.frame(), ui::Rect(10, 79, 355, JXPeccancyDetailView::kHeight));
    EXPECT_FALSE(test::viewsWithText("京B·8M063").empty());
    back();

    // The second record has a long place and act and the time "9:5".
    ASSERT_TRUE(test::tap(card(*screen, 1)));
    settle();
    detail = std::dynamic_pointer_cast<PeccancyDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    const auto& grown = *detail->peccancyDetailView;
    EXPECT_EQ(grown.peccancyTimeLabel->text(), "9:5");  // a short last piece whole
    // The long place makes the address row taller than a plain row.
    EXPECT_GT(grown.addressHeight, JXPeccancyDetailView::kRowHeight);
    // The act's growth, then the place's: height − 22 + act, then − 44 + the place row.
    const double act = grown.actHeight - 22;
    EXPECT_DOUBLE_EQ(grown.frame().height(), JXPeccancyDetailView::kHeight + act - 22 - 44 + grown.addressHeight);
}

}  // namespace
}  // namespace mulan
