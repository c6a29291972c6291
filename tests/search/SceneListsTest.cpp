/*
 * Covers the hot-brand strip `SearchHotBrandView` and the scene list
 * `CarHearderListViewController`. Strip tests route the hot-brand path and put a 320-point-wide
 * strip on a screen in a fresh navigation stack. They wait until the loading count reaches zero,
 * then check the scroll hint, touch selection and tile scaling, with `BrandsTold` recording what
 * the strip reports. List tests route the scene, hot-brand and brand-car paths and open the list
 * either with `fromType` 0 (brand strip, sceneId 621) or otherwise (scene, sceneId 622). They then
 * check the banner height, paging, titles, brand filtering and which refresh answer fills the
 * list.
 */
#include "search/CarHearderListViewController.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Services/Cache/PUserDefaultsCache.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "controls/NearByDetailCell.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Transform.h"
#include "search/SearchFixture.h"
#include "search/SearchHotBrandView.h"

namespace mulan::test {
namespace {

constexpr const char* kHotBrandPath = "/jxapi/appindexapi/getHotBrand.do";
constexpr const char* kHotBrandCarsPath = "/jxapi/appindexapi/getHotBrandCarList.do";
constexpr const char* kSceneCarsPath = "/jxapi/appindexapi/getCarListSceneImg.do";

// Brands with category ids counting from "101", names 品牌1, 品牌2 and so on, and an image path each.
json brands(int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"categoryId", std::to_string(101 + i)}, {"cateName", "品牌" + std::to_string(i + 1)},
                        {"brandImg", "/upload/brand/brand-" + std::to_string(101 + i) + ".png"}});
    }
    return list;
}

class BrandsTold : public SearchHotBrandViewDelegate {
public:
    std::vector<std::string> told;  // the names, "" categoryId shown as "all"
    void searchHotBrandViewDidSelectBrand(const SearchListBrandModel& brand) override {
        // `value_or` records "all" when `categoryId` holds no value, as it does for the all-brands
        // tile in these tests.
        told.push_back(brand.categoryId.value_or("all"));
    }
};

class HotBrandStripTest : public SearchFixture {
protected:
    // Rebuilds the stack and window on each call, so cases in a loop start from a fresh strip.
    std::shared_ptr<SearchHotBrandView> makeStrip(json answer) {
        server.route("POST", kHotBrandPath, std::move(answer));
        auto screen = std::make_shared<AbsViewController>();
        stack = std::make_shared<AbsNavigationController>(screen);
        window = showInWindow(stack);
        // As wide as the smallest phone, where four tiles no longer fit.
        strip = SearchHotBrandView::create({0, 100, 320, 100});
        strip->hotBrandDelegate = told;
        screen->view()->addSubview(strip);
        // Until the answer, without letting the clock run on.
        EXPECT_TRUE(app.waitFor([this] { return JXSingleton::shareInstance().loadingCount == 0; }));
        app.runLoop().runUntilIdle();
        return strip;
    }
    // The `a` entry of the tile's transform is its horizontal scale.
    double scaleOf(long item) const { return ui::transform(*strip->cellForItemAtIndexPath({0, item})).a; }
    // A touch-down on the tile, then the lift.
    void touchTile(long item) {
        // The tile's centre is converted to window coordinates before the touch.
        const auto frame = *strip->frameForItemAtIndexPath({0, item});
        const ui::Point at = strip->convertPointTo(frame.center(), nullptr);
        ASSERT_TRUE(ui::Application::shared().touchDown(at));
        ASSERT_TRUE(ui::Application::shared().touchUp(at));
    }

    std::shared_ptr<BrandsTold> told = std::make_shared<BrandsTold>();
    std::shared_ptr<SearchHotBrandView> strip;
};

TEST_F(HotBrandStripTest, FourTilesOrMorePlayTheScrollHintOnceAndFewerDoNot) {
    struct Case {
        int hotBrands;
        bool hint;
    } cases[] = {{2, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hotBrands);
        makeStrip(okAnswer({{"hotBrandList", brands(c.hotBrands)}}));
        ASSERT_EQ(strip->numberOfItemsInSection(0), c.hotBrands + 1);
        EXPECT_EQ(std::static_pointer_cast<HotBrandCell>(strip->cellForItemAtIndexPath({0, 0}))->label->text(), "全部");
        if (!c.hint) {
            EXPECT_EQ(strip->contentOffset().x, 0);
            continue;
        }
        // The fourth tile comes to the left edge as far as the content allows, and 0.6 s later the first.
        EXPECT_GT(strip->contentOffset().x, 0);
        EXPECT_LE(strip->contentOffset().x, strip->frameForItemAtIndexPath({0, 3})->x());
        // The strip is still scrolled at 0.5 s and back at 0 by 0.7 s, so the return happens in
        // between.
        app.advance(0.5);
        EXPECT_GT(strip->contentOffset().x, 0);
        app.advance(0.2);
        EXPECT_EQ(strip->contentOffset().x, 0);
    }
}

TEST_F(HotBrandStripTest, ATouchDownSelectsAndEnlargesABrandOnceAndTheAllBrandsTileNeverGrows) {
    makeStrip(okAnswer({{"hotBrandList", brands(2)}}));
    // Only a touch-down on tile 1; the lift comes later, away at 0, 0.
    ASSERT_TRUE(ui::Application::shared().touchDown(strip->convertPointTo(
        strip->frameForItemAtIndexPath({0, 1})->center(), nullptr)));
    EXPECT_EQ(told->told, (std::vector<std::string>{"101"})) << "told at the touch-down, before the lift";
    ASSERT_TRUE(ui::Application::shared().touchUp({0, 0}));
    EXPECT_EQ(scaleOf(1), SearchHotBrandView::kSelectedScale);

    // Touching the selected tile again reports nothing.
    touchTile(1);
    EXPECT_EQ(told->told.size(), 1u) << "the same tile again does nothing";

    // The all-brands tile reports "all" and leaves every tile at scale 1, itself included.
    touchTile(0);
    EXPECT_EQ(told->told, (std::vector<std::string>{"101", "all"}));
    EXPECT_EQ(scaleOf(0), 1);
    EXPECT_EQ(scaleOf(1), 1);

    touchTile(2);
    // Reloading keeps the enlarged scale on the selected tile.
    strip->reloadData();  // tiles drawn again keep their size
    EXPECT_EQ(scaleOf(2), SearchHotBrandView::kSelectedScale);
    EXPECT_EQ(scaleOf(1), 1);
}

TEST_F(HotBrandStripTest, AFailureKeepsTheAllBrandsTileAloneAndItStillReports) {
    // An error answer leaves only the all-brands tile, and touching it still reports "all".
    makeStrip(json{{"code", "500"}, {"msg", "服务器繁忙"}});
    ASSERT_EQ(strip->numberOfItemsInSection(0), 1);
    touchTile(0);
    EXPECT_EQ(told->told, (std::vector<std::string>{"all"}));
}

// --- The lists ---

class SceneListTest : public SearchFixture {
protected:
    SceneListTest() : SearchFixture(true) {
        // Image loaders are installed and a 750×300 PNG is served as the banner picture.
        ui::installImageLoaders();
        platform::Bitmap banner(750, 300);
        server.route("GET", "/upload/banner/b.png", Reply{200, *platform::encodePng(banner), "image/png", {}});
    }

    std::shared_ptr<CarHearderListViewController> openList(int fromType, std::string title = "热门品牌") {
        list = std::make_shared<CarHearderListViewController>();
        list->titleStr = title;
        // `fromType` 0 uses scene 621; every other type uses 622.
        list->sceneId = fromType == 0 ? "621" : "622";
        list->fromType = fromType;
        open(list);
        return list;
    }
    std::string barTitle() const { return list->mCustomBar()->titleLabel->text(); }
    // The empty view, when shown, is a subview of the table.
    bool emptyViewShown() const {
        for (const auto& view : list->tableView->subviews()) {
            if (dynamic_cast<CommonNoDataView*>(view.get())) return true;
        }
        return false;
    }
    std::vector<std::string> sent(const char* path, const char* key) const {
        std::vector<std::string> values;
        // Requests without the key appear as "-".
        for (const auto& request : requestsTo(path)) values.push_back(request.formValue(key).value_or("-"));
        return values;
    }

    std::shared_ptr<CarHearderListViewController> list;
};

TEST_F(SceneListTest, TheBannerTakesItsHeightFromThePictureAndOnlyPagesWithCarsMoveThePageOn) {
    int calls = 0;
    server.route("POST", kSceneCarsPath, [&calls](const ReceivedRequest&) {
        ++calls;
        // The first answer holds 10 cars, the second none and every later one 9, with ids from
        // calls × 100.
        const int count = calls == 1 ? 10 : calls == 2 ? 0 : 9;
        return Reply::json(okAnswer({{"listcar", cars(count, calls * 100)}, {"bannerImg", "/upload/banner/b.png"},
                                     {"subjectName", "月租车"}}));
    });
    openList(2);
    settle();
    ASSERT_TRUE(app.waitFor([&] { return list->tableView->tableHeaderView() != nullptr; }));
    // The banner is scaled to the 375-point width: 375 × 300 / 750 = 150, plus 20, gives 170.
    EXPECT_EQ(list->tableView->tableHeaderView()->frame().height(), 375.0 * 300 / 750 + 20);
    EXPECT_EQ(list->list.rows.size(), 10u);

    // An empty page does not move the page on, so page 2 is asked for again and its nine cars make
    // 19 rows.
    list->footerRereshing();  // an empty page: the same page is asked for again
    settle();
    list->footerRereshing();
    settle();
    EXPECT_EQ(sent(kSceneCarsPath, "page"), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(sent(kSceneCarsPath, "sceneId").front(), "622");
    EXPECT_EQ(list->list.rows.size(), 19u);

    // After the nine-car page, a further pull sends no request and only shows the last-page tip.
    list->footerRereshing();  // nine cars ended the list
    EXPECT_EQ(requestsTo(kSceneCarsPath).size(), 3u);
    EXPECT_EQ(tips().back(), "已经是最后一页了");
}

TEST_F(SceneListTest, AMonthlySceneShowsPricesPerMonthInBothRowKindsAndOpensTheDetailForMonthlyRent) {
    server.route("POST", kSceneCarsPath, okAnswer({{"listcar", cars(2)}, {"bannerImg", ""}}));
    for (bool small : {false, true}) {
        // The saved small-row setting chooses the row kind: small rows are `NearByDetailCell`, the
        // others `CarListInfoCell`.
        PUserDefaultsCache::getUserDefaultsCacheInstance().saveListHeadViewIsSmallWithIsSmall(small);
        openList(1, "月租车");
        settle();
        ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 2);
        auto row = list->tableView->cellForRowAtIndexPath({0, 0});
        if (small) {
            EXPECT_EQ(std::dynamic_pointer_cast<NearByDetailCell>(row)->dayPrice->text(), "￥100/月");
        } else {
            EXPECT_EQ(std::dynamic_pointer_cast<CarListInfoCell>(row)->suffixLabel->text(), "/月");
        }
        // An empty `bannerImg` leaves the table without a header.
        EXPECT_FALSE(list->tableView->tableHeaderView()) << "no banner without a picture";
    }
    // Row 1 opens its car's detail as a monthly rental.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView, {0, 1});
    app.runLoop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<CarDetailViewController>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isLongRent);
    EXPECT_EQ(detail->carModel->id, "2");
}

TEST_F(SceneListTest, TheTitleFallsBackToTheSubjectThenToActivity) {
    struct Case {
        json subject;
        std::string title;
    } cases[] = {{"日租特惠", "日租特惠"}, {"", "活动"}};
    for (const auto& c : cases) {
        server.route("POST", kSceneCarsPath, okAnswer({{"listcar", cars(1)}, {"subjectName", c.subject}}));
        openList(2, "");
        settle();
        EXPECT_EQ(barTitle(), c.title);
    }
}

TEST_F(SceneListTest, ABrandFiltersTheListUnderItsNameAndAllBrandsBringsTheSceneBack) {
    server.route("POST", kHotBrandPath, okAnswer({{"hotBrandList", brands(3)}}));
    server.route("POST", kHotBrandCarsPath, [](const ReceivedRequest& request) {
        const auto category = request.formValue("categoryId").value_or("");
        // No category gives 10 cars, category "101" gives 2, and any other gives none.
        const int count = category.empty() ? 10 : category == "101" ? 2 : 0;
        return Reply::json(okAnswer({{"listcar", cars(count)}}));
    });
    openList(0);
    settle();
    auto header = list->tableView->tableHeaderView();
    ASSERT_TRUE(header && list->hotBrandView);
    EXPECT_EQ(header->frame().height(), CarHearderListViewController::kBrandHeaderHeight);
    EXPECT_EQ(list->list.rows.size(), 10u);

    // Entry 0 of `hotBrandArray` is the all-brands tile, so entry 1 is 品牌1 and its name becomes
    // the title.
    list->searchHotBrandViewDidSelectBrand(list->hotBrandView->hotBrandArray[1]);
    settle();
    EXPECT_EQ(barTitle(), "品牌1");
    EXPECT_EQ(list->list.rows.size(), 2u);

    // 品牌2 has no cars: the rows empty and the empty view with its message shows.
    list->searchHotBrandViewDidSelectBrand(list->hotBrandView->hotBrandArray[2]);
    settle();
    EXPECT_EQ(barTitle(), "品牌2");
    EXPECT_TRUE(list->list.rows.empty());
    EXPECT_TRUE(emptyViewShown());
    EXPECT_EQ(viewsWithText("未找到合适的车辆哦!").size(), 1u);

    // The all-brands entry asks again with an empty category and restores the passed title and the
    // scene's rows.
    list->searchHotBrandViewDidSelectBrand(list->hotBrandView->hotBrandArray[0]);
    settle();
    EXPECT_EQ(barTitle(), "热门品牌");
    EXPECT_EQ(list->list.rows.size(), 10u);
    EXPECT_FALSE(emptyViewShown());
    EXPECT_EQ(sent(kHotBrandCarsPath, "categoryId"), (std::vector<std::string>{"", "101", "102", ""}));
    // The header and the hot-brand list are fetched and built once across all the switches.
    EXPECT_EQ(list->tableView->tableHeaderView(), header) << "the strip is built once";
    EXPECT_EQ(requestsTo(kHotBrandPath).size(), 1u);
}

TEST_F(SceneListTest, OnlyTheLatestRefreshFillsTheListAndASortTabSendsItsOrderFromPageOne) {
    // Atomic because the route handler runs off the test thread.
    std::atomic<int> calls = 0;
    server.route("POST", kHotBrandPath, okAnswer({{"hotBrandList", brands(1)}}));
    server.route("POST", kHotBrandCarsPath, [&calls](const ReceivedRequest& request) {
        ++calls;
        const std::string order = request.formValue("orderType").value_or("0");
        // The answer of the first sort order comes late, after that of the second.
        if (order == "2") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Car ids start at order × 10, so the rows show which answer filled the list.
        return Reply::json(okAnswer({{"listcar", cars(3, std::stoi(order) * 10)}}));
    });
    openList(0);
    settle();
    list->listHeadView(*list->listHead, 0, 1);  // 距离最近, answered late
    list->listHeadView(*list->listHead, 1, 2);  // 价格最低
    settle();
    // Waits for all three requests, the first load and both sort tabs, before settling.
    ASSERT_TRUE(app.waitFor([&] { return calls == 3; }));
    settle();  // both sort orders answered, the late one too, however slow the machine
    // The two sort orders go out together, on two connections: they may reach the server in either order.
    auto orders = sent(kHotBrandCarsPath, "orderType");
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<std::string>{"1", "2", "4"}));
    // Each sort tab starts again from page 1.
    EXPECT_EQ(sent(kHotBrandCarsPath, "page"), (std::vector<std::string>{"1", "1", "1"}));
    ASSERT_EQ(list->list.rows.size(), 3u);
    // The rows come from order "4", the latest request, even though order "2" answered last.
    EXPECT_EQ(list->list.rows[0].id, "40") << "the late answer of the older order is dropped";
}

}  // namespace
}  // namespace mulan::test
