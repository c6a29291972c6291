/*
 * Tests SearchCarListViewController, the searched car list, against a simulated server, location
 * and analytics. openList() creates a fresh list, optionally with a shared CustomSearchModel, and
 * opens it. answer() installs a route that replies to every search with the given cars and
 * suggestions until it is replaced. Most tests run in the same order: answer, openList, deliver a
 * fix, wait for the request, settle. The list sends no search before a fix, unless location is off
 * or fails.
 */
#include "search/SearchCarListViewController.h"

#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/NearByDetailCell.h"
#include "misc/HelpOnlineServiceController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/UserInput.h"
#include "search/SearchFixture.h"
#include "search/SearchNoResultTableView.h"

namespace mulan::test {
namespace {

class SearchCarListTest : public SearchFixture {
protected:
    // The model is set before open() because the first search reads it.
    std::shared_ptr<SearchCarListViewController> openList(std::shared_ptr<CustomSearchModel> model = nullptr) {
        list = std::make_shared<SearchCarListViewController>();
        if (model) list->setSearchModel(model);
        open(list);
        return list;
    }
    // Answers every search with `carList` (and the suggestions) from now on.
    void answer(json carList, json recommended = json::array()) {
        server.route("POST", kSearchPath, okAnswer({{"carList", std::move(carList)},
                                                    {"recommendCarList", std::move(recommended)}}));
    }
    // Event ids logged so far by the installed analytics service.
    std::vector<std::string> events() const {
        return platform::SimulatedAnalyticsService::installed().eventIds();
    }

    std::shared_ptr<SearchCarListViewController> list;
};

TEST_F(SearchCarListTest, SendsNothingBeforeTheFixThenEveryKeyAsTheServerReadsThem) {
    answer(cars(3));
    auto conditions = std::make_shared<CustomSearchModel>();
    conditions->categoryId = "104";
    conditions->orderType = "5";
    openList(conditions);
    settle();
    // Without a fix nothing is sent.
    EXPECT_TRUE(requestsTo(kSearchPath).empty());

    location().deliver({{39.996794, 116.480881}});
    waitForRequests(kSearchPath, 1);
    settle();
    const auto sent = requestsTo(kSearchPath).front();
    // The opener asked for order "5", yet "1" is sent; the list's own order wins and is written
    // back into the shared model.
    const std::pair<const char*, const char*> expected[] = {
        {"userLongitude", "116.480881"}, {"userLatitude", "39.996794"}, {"orderType", "1"}, {"byCarTime", ""},
        {"backCarTime", ""}, {"minMoney", ""}, {"maxMoney", ""}, {"transmission", ""}, {"number", ""},
        {"page", "1"}, {"pageSize", "10"}, {"carType", ""}, {"address", ""}, {"city", "北京"},
        {"categoryId", "104"}, {"conditionValue", ""}, {"subCategoryId", ""}, {"carConfig", ""}};
    for (const auto& [key, value] : expected) EXPECT_EQ(sent.formValue(key), value) << key;
    // The fix is stored in the global location too.
    EXPECT_EQ(JXSingleton::shareInstance().global.currentLocation["latitude"], "39.996794");
    EXPECT_EQ(list->tableArray.size(), 3u);
    // Updates stop once the first fix has arrived.
    EXPECT_EQ(location().updatingCount(), 0u);  // one fix is enough

    // The shared record carries the list's order back to its opener.
    EXPECT_EQ(conditions->orderType, "1");
}

TEST_F(SearchCarListTest, BeforeTheFixTheListAsksForThePositionAndAPullLocatesAgain) {
    answer(cars(2));
    openList();
    settle();
    // Collects the label texts of every CommonNoDataView placed on the table.
    auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (const auto& subview : list->tableView->subviews()) {
            if (!dynamic_cast<CommonNoDataView*>(subview.get())) continue;
            for (const auto& part : subview->subviews()) {
                if (auto* label = dynamic_cast<ui::Label*>(part.get())) texts.push_back(label->text());
            }
        }
        return texts;
    };
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"需要您的位置才能找车", "下拉重新定位"}));

    // No list yet: pulling up says nothing of a last page, pulling down asks the phone again; nothing is sent.
    list->refreshFooter->beginRefreshing();
    settle();
    EXPECT_TRUE(tips().empty());
    // startRequests counts how often the list asked for location, so a pull down must add exactly
    // one.
    const int asked = location().startRequests;
    list->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(location().startRequests, asked + 1);
    EXPECT_TRUE(requestsTo(kSearchPath).empty());

    // The first fix sends the search and removes the no-position view.
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_EQ(list->tableArray.size(), 2u);
}

TEST_F(SearchCarListTest, ServicesOffOrAFailedFixStillSearchFromTheCityCentre) {
    answer(cars(1));
    // With location off, a toast is shown and the search is sent at once from the city centre's
    // longitude.
    location().enabled = false;
    openList();
    waitForRequests(kSearchPath, 1);
    EXPECT_EQ(ui::ToastCenter::defaultCenter().postedMessages().back(), "请开启定位功能");
    EXPECT_EQ(requestsTo(kSearchPath).front().formValue("userLongitude"), "116.407526");
    settle();

    location().enabled = true;
    server.clearRequests();
    openList();
    // A failed fix shows a tip and still searches once; updates stop there, so a later fix sends
    // nothing.
    location().fail({});
    waitForRequests(kSearchPath, 1);
    EXPECT_EQ(tips(), (std::vector<std::string>{"打开定位服务，搜索更精准"}));
    settle();
    location().deliver({{39.9, 116.4}});  // updates stopped at the failure: no second search
    settle();
    EXPECT_EQ(requestsTo(kSearchPath).size(), 1u);
}

TEST_F(SearchCarListTest, LoadMoreOnlyAfterAFullPageAndAFailedOneMayBeAskedAgain) {
    // Only an exactly full page of 10 allows a next page: 10 cars send page 2 and give 20 rows,
    // while 9 or 20 cars give the last-page tip.
    for (auto [count, more] : std::vector<std::pair<int, bool>>{{10, true}, {9, false}, {20, false}}) {
        answer(cars(count));
        server.clearRequests();
        openList();
        location().deliver({{39.9, 116.4}});
        waitForRequests(kSearchPath, 1);
        settle();
        list->refreshFooter->beginRefreshing();
        settle();
        EXPECT_EQ(requestsTo(kSearchPath).size(), more ? 2u : 1u) << count;
        if (more) {
            EXPECT_EQ(requestsTo(kSearchPath)[1].formValue("page"), "2");
            EXPECT_EQ(list->tableArray.size(), 2u * static_cast<std::size_t>(count));
        } else {
            EXPECT_EQ(tips().back(), "已经是最后一页了");
        }
    }

    // This route is replaced by answer() below before the list opens.
    server.route("POST", kSearchPath, okAnswer(), 500);
    server.clearRequests();
    answer(cars(10));
    openList();
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    // An error code in the body fails the page, so currentPage stays 1 and the next pull asks for
    // page 2 again.
    server.route("POST", kSearchPath, json{{"code", "500"}, {"msg", "忙"}});
    list->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(list->paging.currentPage(), 1u);
    // Second page with ids from 11, giving 20 rows.
    answer(cars(10, 11));
    list->refreshFooter->beginRefreshing();
    settle();
    EXPECT_EQ(requestsTo(kSearchPath).back().formValue("page"), "2");
    EXPECT_EQ(list->tableArray.size(), 20u);
}

TEST_F(SearchCarListTest, SortTabsSendTheirOrderAndReportOnlyAChange) {
    answer(cars(10));
    openList();
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    ASSERT_TRUE(list->listHead);
    ASSERT_TRUE(tapText("价格最低"));
    settle();
    // A new order resets the list to page 1 and logs its event.
    EXPECT_EQ(requestsTo(kSearchPath).back().formValue("orderType"), "4");
    EXPECT_EQ(requestsTo(kSearchPath).back().formValue("page"), "1");
    EXPECT_EQ(events().back(), "SearchResult_LowestPrice");
    ASSERT_TRUE(tapText("价格最低"));  // already chosen: nothing
    settle();
    EXPECT_EQ(requestsTo(kSearchPath).size(), 2u);
    const auto reported = events().size();
    // Switching back to the default order sends "1" but logs no event.
    ASSERT_TRUE(tapText("综合排序"));
    settle();
    EXPECT_EQ(requestsTo(kSearchPath).back().formValue("orderType"), "1");
    EXPECT_EQ(events().size(), reported);
}

TEST_F(SearchCarListTest, NothingFoundShowsTheSuggestionsOrTheEmptyView) {
    // No cars but three suggestions: noResultView replaces the table, which is taken off screen.
    answer(json::array(), cars(3, 7));
    openList();
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    ASSERT_TRUE(list->noResultView);
    EXPECT_FALSE(list->tableView->superview());
    EXPECT_EQ(list->noResultView->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(viewsWithText("猜您还喜欢").empty());
    // The explanation is as high as its text measures, and shows its last line.
    auto explanations = ui::user::viewsWithText("暂无合适的车辆", false, ui::user::Match::Prefix);
    ASSERT_EQ(explanations.size(), 1u);
    auto explanation = std::dynamic_pointer_cast<ui::Label>(explanations.front());
    ASSERT_TRUE(explanation);
    // The label's line count equals the layout of its own text at its own width, so every line
    // fits its height.
    EXPECT_EQ(explanation->textLayout().lines.size(),
              ui::text::layout(explanation->text(), explanation->font(), {.maxWidth = explanation->bounds().width()})
                  .lines.size());

    // The user id is sent as partnerId to the chat screen.
    JXSingleton::shareInstance().global.userModel.id = "77";
    // Scrolled to the bottom so the button can be tapped.
    list->noResultView->setContentOffset({0, list->noResultView->maximumContentOffset().y});
    ASSERT_TRUE(tapText("客服推荐"));
    ASSERT_TRUE(tapText("客服推荐"));
    app.advance(0.3);
    auto chat = std::dynamic_pointer_cast<HelpOnlineServiceController>(stack->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->onlineServiceUrl, "https://chat.example/chat/h5/index.html?sysNum=S1&partnerId=77&type=1");
    // Two quick taps push the chat only once.
    EXPECT_EQ(stack->viewControllers().size(), 3u);  // two quick taps open it once

    answer(json::array());
    openList();
    location().deliver({{39.9, 116.4}});
    // Requests are not cleared, so this is the second.
    waitForRequests(kSearchPath, 2);
    settle();
    EXPECT_FALSE(list->noResultView);
    EXPECT_FALSE(viewsWithText("没有找到合适的车辆哦!").empty());
    // Without suggestions the plain empty view shows and the table has no section header.
    EXPECT_EQ(list->tableView->numberOfSections() ? list->tableView->headerViewForSection(0) : nullptr, nullptr);
}

TEST_F(SearchCarListTest, AFailedAnswerIsToldNeverReadAsNoCars) {
    // A non-JSON 502 reply must show as a failure, not as an empty result.
    server.route("POST", kSearchPath, Reply::text("<html>busy</html>", 502, "text/html"));
    openList();
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    // An empty list tells the failure once, in place of "no cars", and "重新加载" asks again.
    EXPECT_TRUE(tips().empty());
    EXPECT_FALSE(list->noResultView);
    EXPECT_TRUE(viewsWithText("没有找到合适的车辆哦!").empty());
    EXPECT_EQ(viewsWithText("服务器异常，请稍后重试").size(), 1u);
    answer(cars(3));
    ASSERT_TRUE(tapText("重新加载"));
    waitForRequests(kSearchPath, 2);
    settle();
    ASSERT_EQ(list->tableArray.size(), 3u);
    EXPECT_TRUE(viewsWithText("服务器异常，请稍后重试").empty());

    // With cars shown, a failed refresh keeps them and tips the failure, in the answer's own words when it has some.
    server.route("POST", kSearchPath, json{{"code", "503"}, {"msg", "服务器繁忙"}}, 503);
    list->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(list->tableArray.size(), 3u);
    EXPECT_EQ(tips(), std::vector<std::string>{"服务器繁忙"});
    EXPECT_TRUE(viewsWithText("没有找到合适的车辆哦!").empty());
}

TEST_F(SearchCarListTest, RowModeSwitchesRowsAndIsKeptForTheNextList) {
    answer(cars(2));
    openList();
    location().deliver({{39.9, 116.4}});
    waitForRequests(kSearchPath, 1);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<CarListInfoCell>(list->tableView->cellForRowAtIndexPath({0, 0})));
    // Switching the row mode swaps in NearByDetailCell rows of 375/4 + 20 = 113.75 points.
    ASSERT_TRUE(tap(list->listHead->changeListButton));
    EXPECT_TRUE(list->isSmall);
    auto compact = std::dynamic_pointer_cast<NearByDetailCell>(list->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(compact);
    EXPECT_EQ(compact->reuseIdentifier(), "carlistcellSmall");
    EXPECT_EQ(list->tableView->rectForRowAtIndexPath({0, 1}).height(), 375.0 / 4 + 20);

    // Leaving the list stores the mode in the defaults, so the next list opens compact.
    stack->popViewControllerAnimated(false);
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(PUserDefaultsCache::getUserDefaultsCacheInstance().getTheCommonListHeadViewIsSmall());
    openList();
    EXPECT_TRUE(list->isSmall);
}

}  // namespace
}  // namespace mulan::test
