/*
 * Drives the search form screen inside the fixture's navigation stack, against the loopback server
 * and a virtual clock, through its time sheets, search checks, choice codes, price slider, tile
 * layout and brand and model pickers. Each test that needs the form builds it with openForm, acts
 * through visible texts or controls, then advances the virtual clock or calls settle so
 * animations, timers and server answers have landed before it asserts. Most tests first dismiss
 * the pick-up sheet that opens by itself with "取消". The phone zone is kept far from Beijing, so
 * every date text checked here also shows that the form ignores the phone's zone.
 */
#include "search/SearchViewController.h"

#include "Utils/ZRCalendarLogic.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/RentTimePair.h"
#include "controls/SearchButton.h"
#include "controls/SearchButton.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "search/CarBrandViewController.h"
#include "search/CarTypeViewController.h"
#include "search/SearchCarListViewController.h"
#include "search/SearchFixture.h"
#include "support/ScopedTimeZone.h"
#include "support/TextChecks.h"

namespace mulan::test {
namespace {

// Adds to the fixture the form under test, readers for the open date sheet and the analytics log,
// and a server route for the brand picker.
class SearchFormTest : public SearchFixture {
protected:
    // A fresh form each call, and open() also replaces root, stack and window, so a loop can
    // reopen the form after changing the screen size.
    void openForm() {
        form = std::make_shared<SearchViewController>();
        open(form);
    }
    // Reads through the time pair's weak pointer to the sheet, so it needs a sheet that is still
    // alive.
    double wheelDate() const { return form->timePair->timeSheet.lock()->datePicker->date(); }
    // Formats in Beijing time whatever the phone zone is, so expected texts hold under
    // farFromBeijing.
    std::string beijing(double date) const { return ZRCalendarLogic::stringFromDate(date); }
    // The 0.3 s lets the sheet finish closing and lets any sheet that follows it open.
    void finishSheet() {
        ASSERT_TRUE(tapText("完成"));
        app.advance(0.3);
    }
    // Keeps the log's order, so back() is the latest event with that id and size() counts repeats.
    std::vector<platform::SimulatedAnalyticsService::Event> eventsNamed(const std::string& id) const {
        std::vector<platform::SimulatedAnalyticsService::Event> found;
        for (const auto& event : platform::SimulatedAnalyticsService::installed().events) {
            if (event.id == id) found.push_back(event);
        }
        return found;
    }

    // The brand picker's lists: the brands for "pid" "0", a brand's models for its id, none for another id.
    void routeCategories(json brands, std::map<std::string, json> models) {
        // Captures both lists by copy, so the route keeps working after this helper returns.
        server.route("GET", kCategoryPath, [brands, models](const ReceivedRequest& request) {
            const auto pid = request.queryValue("pid").value_or("");
            // In the brand test "105" has no entry, so picking that brand opens a model picker
            // with an empty list.
            const json list = pid == "0" ? brands : models.contains(pid) ? models.at(pid) : json::array();
            return Reply::json(okAnswer({{"carCategory", list}}));
        });
    }

    // A US Pacific rule in POSIX form; it is set before any test body runs and before openForm
    // builds a screen.
    ScopedTimeZone farFromBeijing{"PST8PDT,M3.2.0,M11.1.0"};
    std::shared_ptr<SearchViewController> form;
};

// The virtual start is 10:07:30 Beijing time; the next quarter is 10:15, so the wheel starts on
// that quarter the next day and its minimum is an hour after it, 11:15 today. While a sheet is
// open the pick-up button stays disabled.
TEST_F(SearchFormTest, PickUpSheetOpensByItselfAndLeadsToTheReturnSheet) {
    openForm();
    ASSERT_TRUE(form->timePair->timeSheet.lock());
    EXPECT_FALSE(form->timePair->byTimeButton->isEnabled());
    EXPECT_EQ(beijing(wheelDate()), "2016-05-20 10:15");  // tomorrow, a quarter on
    EXPECT_EQ(beijing(*form->timePair->timeSheet.lock()->datePicker->minimumDate()), "2016-05-19 11:15");
    finishSheet();
    EXPECT_EQ(form->searchModel->byCarTime, "2016-05-20 10:15");
    // Three lines: month and day, weekday, clock time; the placeholder hides once a time is
    // stored.
    EXPECT_EQ(form->timePair->byTimeLabel->text(), "05月20日\n星期五\n10:15");
    EXPECT_TRUE(form->timePair->byTimePlaceholder->isHidden());

    // The return sheet follows at once, a day after the pick-up, no earlier than an hour after it.
    ASSERT_TRUE(form->timePair->timeSheet.lock());
    EXPECT_EQ(beijing(wheelDate()), "2016-05-21 10:15");
    EXPECT_EQ(beijing(*form->timePair->timeSheet.lock()->datePicker->minimumDate()), "2016-05-20 11:15");
    finishSheet();
    EXPECT_EQ(form->searchModel->backCarTime, "2016-05-21 10:15");
    // The pick-up button comes back only once the return sheet is also done.
    EXPECT_TRUE(form->timePair->byTimeButton->isEnabled());

    // A new pick-up with a return already chosen opens nothing more.
    ASSERT_TRUE(tap(form->timePair->byTimeButton));
    // The wheel starts on the chosen pick-up rather than a time worked out again from the clock.
    EXPECT_EQ(beijing(wheelDate()), "2016-05-20 10:15");
    finishSheet();
    // The sheet may still be alive after closing, so both its pointer and its superview are
    // checked.
    EXPECT_FALSE(form->timePair->timeSheet.lock() && form->timePair->timeSheet.lock()->superview());
}

// Covers a search with no times, the refusal of equal times, and "重置选项".
TEST_F(SearchFormTest, SearchChecksTheTimesStoresThemAndSharesTheRecord) {
    openForm();
    ASSERT_TRUE(tapText("取消"));
    app.advance(0.3);
    // No times at all: the search goes ahead and stores empty texts.
    ASSERT_TRUE(tap(form->searchButton));
    // A null cast means the pushed screen is not the list, and the ASSERT ends the test there.
    auto list = std::dynamic_pointer_cast<SearchCarListViewController>(stack->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchModel, form->searchModel);  // the same record, not a copy
    EXPECT_EQ(app.defaults().string("OrderByCarDate"), "");
    EXPECT_EQ(app.defaults().string("OrderBackCarDate"), "");
    // Without a moved handle the lower price reports "0" and the upper an empty text; carType "1"
    // is the no-limit code.
    const auto price = eventsNamed("Search_Price").back().attributes;
    EXPECT_EQ(price.at("MinPrice"), "0");
    EXPECT_EQ(price.at("MaxPrice"), "");
    EXPECT_EQ(eventsNamed("SearchVC_search").back().attributes.at("carType"), "1");
    stack->popViewControllerAnimated(false);
    // The pop makes the form show again; the 0.5 s would give a sheet time to open if the form
    // reopened one.
    app.advance(0.5);
    EXPECT_FALSE(form->timePair->timeSheet.lock() && form->timePair->timeSheet.lock()->superview()) << "the sheet opens by itself once";

    // Set straight on the record, skipping the sheets; equal times count as a return not after the
    // pick-up.
    form->searchModel->byCarTime = "2016-05-20 10:00";
    form->searchModel->backCarTime = "2016-05-20 10:00";
    ASSERT_TRUE(tap(form->searchButton));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "还车时间必须大于取车时间");
    ASSERT_TRUE(pressAlertButton("确定"));
    // After the alert no list is pushed.
    EXPECT_EQ(stack->topViewController(), form);

    // "重置选项": every first value back, and no sheet by itself.
    ASSERT_TRUE(tap(form->gearboxButtons[2]));
    ASSERT_TRUE(tapText("重置选项"));
    app.runLoop().runUntilIdle();
    EXPECT_FALSE(form->timePair->timeSheet.lock() && form->timePair->timeSheet.lock()->superview());
    EXPECT_EQ(form->searchModel->transmission, "1");
    EXPECT_EQ(form->searchModel->byCarTime, "");
    EXPECT_TRUE(form->gearboxButtons[0]->isSelected());
    EXPECT_FALSE(form->gearboxButtons[2]->isSelected());
    // The reset installs a new record, so the list still holds the old one.
    EXPECT_NE(list->searchModel, form->searchModel);
}

// People buttons, car type tiles under "more choices", equipment tiles, and the collapse.
TEST_F(SearchFormTest, ChoicesWriteTheirCodes) {
    openForm();
    ASSERT_TRUE(tapText("取消"));
    app.advance(0.3);
    // Button index 2 writes "3"; a second tap keeps it selected and logs the event again, hence a
    // count of two.
    ASSERT_TRUE(tap(form->peopleButtons[2]));
    ASSERT_TRUE(tap(form->peopleButtons[2]));  // stays selected, reported again
    EXPECT_EQ(form->searchModel->peopleNumber, "3");
    EXPECT_EQ(eventsNamed("Search_Seat_SixMore").size(), 2u);

    EXPECT_TRUE(form->carTypeTiles[1]->isHidden());
    ASSERT_TRUE(tap(form->moreChoiceButton));
    app.advance(0.3);
    // Expanding shows the hidden tiles and grows the scroll content to the expanded height.
    EXPECT_DOUBLE_EQ(form->scrollView->contentSize().height, form->expandedHeight());
    ASSERT_TRUE(tap(form->carTypeTiles[1]));
    ASSERT_TRUE(tap(form->carTypeTiles[5]));
    // Tiles 1 and 5 give "2,6": each tile's code joined by commas.
    EXPECT_EQ(form->searchModel->carType, "2,6");
    ASSERT_TRUE(tap(form->configureTiles[2]));
    ASSERT_TRUE(tap(form->configureTiles[0]));
    // The codes follow the tiles' fixed order, not the tap order, each with a trailing comma.
    EXPECT_EQ(form->searchModel->carConfig, "1,2,");
    EXPECT_TRUE(form->configureTiles[0]->selectedView->isHidden() == false);

    // Collapsing hides the tiles and shrinks the content but leaves carType as it was.
    ASSERT_TRUE(tap(form->moreChoiceButton));  // collapsed: the choices stay
    EXPECT_TRUE(form->carTypeTiles[1]->isHidden());
    EXPECT_EQ(form->searchModel->carType, "2,6");
    EXPECT_DOUBLE_EQ(form->scrollView->contentSize().height, form->collapsedHeight());
}

// The record starts at a lower bound of "0" and an empty upper bound, meaning no limit.
TEST_F(SearchFormTest, PriceHandlesSettleOnAMarkAndReportItAfterwardsWithoutPassingEachOther) {
    openForm();
    ASSERT_TRUE(tapText("取消"));
    app.advance(0.3);
    auto& slider = *form->slider;
    EXPECT_EQ(form->searchModel->rentMoney, "0");
    EXPECT_EQ(form->searchModel->rentMoney2, "");
    auto centreOf = [](const std::shared_ptr<ui::View>& view) {
        return view->convertRectTo(view->bounds(), nullptr).center();
    };
    // Eleven points from the view's centre, dx split into tenths, so the handle moves along the
    // track in even steps.
    auto dragBy = [&](const std::shared_ptr<ui::View>& area, double dx) {
        const ui::Point from = centreOf(area);
        std::vector<ui::Point> points;
        for (int step = 0; step <= 10; ++step) points.push_back({from.x + dx * step / 10, from.y});
        return drag(points);
    };

    // The upper handle, let go between marks, glides to the nearest one and only then reports it.
    ASSERT_TRUE(dragBy(slider.rightLabel, -145));
    // Nothing is written while the handle still glides.
    EXPECT_EQ(form->searchModel->rentMoney2, "");
    // The extra 0.05 s lets the settle timer fire before the check.
    app.advance(CustomSlider::kSettle + 0.05);
    EXPECT_EQ(form->searchModel->rentMoney2, "300");
    EXPECT_EQ(slider.rightBubbleLable->text(), "300");

    // The lower handle stops a mark below it, however far it is pulled.
    ASSERT_TRUE(dragBy(slider.leftLabel, 330));
    app.advance(CustomSlider::kSettle + 0.05);
    EXPECT_EQ(form->searchModel->rentMoney, "200");
    EXPECT_EQ(form->searchModel->rentMoney2, "300");

    // Back to the end: "不限" at once, an empty upper bound.
    ASSERT_TRUE(dragBy(slider.rightLabel, 330));
    EXPECT_EQ(form->searchModel->rentMoney2, "");
    EXPECT_EQ(slider.rightBubbleLable->text(), "不限");
}

// The price bubbles stay on the price card on both phones, at the ends of the track and between them.
TEST_F(SearchFormTest, PriceBubblesStayOnTheirCard) {
    // openForm rebuilds the stack each pass, so each size gets its own layout.
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        openForm();
        ASSERT_TRUE(tapText("取消"));
        app.advance(0.3);
        auto& slider = *form->slider;
        // The card's frame in window terms, the same space the bubbles are converted to.
        const ui::Rect card = slider.superview()->convertRectTo(slider.superview()->bounds(), nullptr);
        auto onCard = [&](const std::shared_ptr<ui::ImageView>& bubble) {
            const ui::Rect shown = bubble->convertRectTo(bubble->bounds(), nullptr);
            return shown.minX() >= card.minX() && shown.maxX() <= card.maxX();
        };
        EXPECT_TRUE(onCard(slider.leftBubbleView));
        EXPECT_TRUE(onCard(slider.rightBubbleView));
        // Moves the handles onto inner marks 1 and 5, away from the ends of the track.
        slider.resetLeftSlider(slider.centerArray[1] - 11);
        slider.resetRigthSlider(slider.centerArray[5] - 11);
        EXPECT_TRUE(onCard(slider.leftBubbleView));
        EXPECT_TRUE(onCard(slider.rightBubbleView));
        EXPECT_EQ(slider.leftBubbleView->frame().x(), slider.leftImageView->frame().x() - 20) << "off the ends";
    }
}

// Each caption's top is 20 above the tile's foot: 54 gives 34 and 40 gives 20, with or without a
// picture; the caption is always full width and 15 high.
TEST_F(SearchFormTest, ATilesCaptionKeepsItsTopTwentyAboveTheFootWithOrWithoutAPicture) {
    struct Case {
        double height;
        bool picture;
        double captionTop;
    };
    for (const auto& c : std::vector<Case>{{54, true, 34}, {40, false, 20}, {54, false, 34}}) {
        auto tile = std::make_shared<CarTypeButton>(ui::Rect{0, 0, 100, c.height});
        tile->setTitle("2倍");
        if (c.picture) tile->setImage(ui::imageNamed("car_01"));
        tile->layoutIfNeeded();
        EXPECT_EQ(tile->customTitleLabel->frame(), (ui::Rect{0, c.captionTop, 100, 15})) << c.height << c.picture;
    }
}

// Brand then model, a model picker left without a model, and the no-brand row.
TEST_F(SearchFormTest, BrandBeforeModelAndBackKeepsTheBrand) {
    routeCategories({{{"id", "104"}, {"cateName", "大众"}, {"engName", "DAZHONG"}, {"parentId", "0"}},
                     {{"id", "105"}, {"cateName", "丰田"}, {"engName", "FENGTIAN"}, {"parentId", "0"}}},
                    {{"104", {{{"id", "10401"}, {"cateName", "朗逸"}, {"parentId", "104"}}}}});
    openForm();
    ASSERT_TRUE(tapText("取消"));
    app.advance(0.3);

    ASSERT_TRUE(tap(form->brandButton));
    settle();
    ASSERT_TRUE(tapText("大众"));
    EXPECT_EQ(form->brandButton->currentTitle(), "大众");  // reported before the models open
    EXPECT_EQ(form->searchModel->categoryId, "104");
    settle();
    ASSERT_TRUE(tapText("朗逸"));
    app.advance(0.5);
    EXPECT_EQ(stack->topViewController(), form);  // one return, past both pickers
    EXPECT_EQ(form->searchModel->subCategoryId, "10401");
    EXPECT_EQ(form->brandButton->currentTitle(), "朗逸");
    // The button keeps its right edge 10 points in from the 375-point screen.
    EXPECT_EQ(form->brandButton->frame().maxX(), 375 - 10);

    ASSERT_TRUE(tap(form->brandButton));
    settle();
    ASSERT_TRUE(tapText("丰田"));
    settle();
    // Leaving both pickers without a model keeps brand 105 and leaves the model empty.
    stack->popViewControllerAnimated(false);  // back out of the model picker
    stack->popViewControllerAnimated(false);
    EXPECT_EQ(form->searchModel->categoryId, "105");
    EXPECT_EQ(form->searchModel->subCategoryId, "");

    ASSERT_TRUE(tap(form->brandButton));
    settle();
    // The row's text carries four leading spaces, so the tap must match them.
    ASSERT_TRUE(tapText("    不限品牌"));
    app.advance(0.5);
    EXPECT_EQ(form->searchModel->categoryId, "");
    EXPECT_EQ(form->brandButton->currentTitle(), "不限品牌");
    // Back to no brand, the button returns to its 80-point width.
    EXPECT_EQ(form->brandButton->frame().width(), 80);
}

// An 80-point button with a long brand name: the name must show whole, shrunk rather than cut.
TEST_F(SearchFormTest, ALongBrandNameShowsWholeInTheBrandButtonWhenTheModelPickerIsLeft) {
    routeCategories({{{"id", "120"}, {"cateName", "梅赛德斯-奔驰"}, {"engName", "BENCHI"}, {"parentId", "0"}}},
                    {{"120", {{{"id", "12001"}, {"cateName", "C级"}, {"parentId", "120"}}}}});
    openForm();
    ASSERT_TRUE(tapText("取消"));
    app.advance(0.3);
    ASSERT_TRUE(tap(form->brandButton));
    settle();
    ASSERT_TRUE(tapText("梅赛德斯-奔驰"));
    settle();
    stack->popViewControllerAnimated(false);  // the model picker closed without a model
    stack->popViewControllerAnimated(false);
    app.advance(0.5);
    ASSERT_EQ(stack->topViewController(), form);
    EXPECT_EQ(form->brandButton->frame().width(), 80);

    // Lays out first so the SVG picture reflects the current frames.
    ui::Application::shared().layoutIfNeeded();
    const std::string svg = ui::svgPictureOfScreen();
    EXPECT_TRUE(has(svg, ">梅赛德斯-奔驰</tspan>")) << "the whole name, in a smaller font";
    EXPECT_FALSE(has(svg, "梅赛德…"));
    // A scale below 1 confirms the name fits by a smaller font.
    EXPECT_LT(form->brandButton->titleLabel()->fontScale(), 1);
}

}  // namespace
}  // namespace mulan::test
