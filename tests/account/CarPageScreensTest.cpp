/*
 * Drives the paged car lists (favourites, scene lists and campaign or activity lists) against the
 * loopback server and checks what each screen sends and shows. Each test routes an answer for the
 * list's path, then opens the screen through openList, which pushes it and waits for its first
 * request. It then reads the recorded form fields, the rows in tableArray or paging, the bar title
 * and the footer. pullUp starts the footer's refresh and waits for the run loop to settle and the
 * answers to arrive, so a route changed afterwards only affects the next page. The fixture fixes a
 * 375 × 667 screen, 北京 as the selected city and an empty located position, and the expected
 * coordinates and cell sizes depend on these.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Services/Notifications.h"
#include "Utils/Cipher.h"
#include "account/AccountScreenFixture.h"
#include "account/MyCollectionViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "home/ActivityViewController.h"
#include "home/CarListViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Refresh.h"
#include "controls/CarListInfoCell.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// requestsTo matches paths exactly, so these must equal what the screens post to.
constexpr const char* kFavourites = "/jxapi/carapi/collectCarList.do";
constexpr const char* kSceneCars = "/jxapi/appindexapi/getCarListByScene.do";
constexpr const char* kActivityCars = "/jxapi/carapi/listCarByActivity.do";

// Builds `count` cars with ids first, first + 1, and so on: someCars(7, 11) yields ids 11 to 17,
// so a second page continues the numbering after a first page of ten. Each car carries the same
// paltformState and state as the row that shows no overlay in the rows test.
json someCars(int count, int first = 1) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", std::to_string(first + i)}, {"carName", "车" + std::to_string(first + i)},
                        {"money", "100"}, {"paltformState", "1"}, {"state", "0"}});
    }
    return list;
}

// The paged car lists over a plain screen, with 北京 selected and no located position.
class CarPageScreensTest : public AccountScreenFixture {
protected:
    // The screen size fixes the cell heights and widths checked below. Because the located
    // position is empty, the expected coordinates in the requests are those of the selected city.
    CarPageScreensTest() {
        ui::Application::shared().setScreenSize({375, 667});
        auto& global = JXSingleton::shareInstance().global;
        CityModel beijing;
        beijing.dicName = "北京";
        beijing.latitude = "39.904030";
        beijing.longitude = "116.407526";
        global.selectedCity = beijing;
        global.currentLocation = {{"longitude", ""}, {"latitude", ""}};
    }

    // Keeps the screen in `list` for the helpers, so every helper needs this call first. The route
    // must already be set, because the wait returns only once the first request to `path` has
    // arrived.
    void openList(const std::shared_ptr<CarPageListViewController>& screen, const char* path) {
        list = screen;
        open(list);
        waitForRequests(path);
    }
    // settle is asserted before waitForAnswers, so a pull-up that sends no request still returns
    // instead of waiting for a request count that never grows.
    void pullUp() {
        list->refreshFooter->beginRefreshing();
        // Whatever page it asked for is answered and shown (or it asked for none).
        ASSERT_TRUE(app.settle());
        waitForAnswers();
    }
    // True only when a CommonNoDataView is a direct subview of the table and some view found by
    // viewsWithText shows `text`. The text is not required to belong to that same view.
    bool showsEmptyView(const std::string& text) const {
        for (const auto& view : list->tableView->subviews()) {
            if (dynamic_cast<CommonNoDataView*>(view.get())) return !viewsWithText(text).empty();
        }
        return false;
    }
    std::string barTitle() const { return list->mCustomBar()->titleLabel->text(); }
    // Whether the first row shows the distance's icon.
    bool showsDistanceIcon() const {
        // Layout runs first so the first row exists. The icon is found by its image name and
        // reported by its visibility, and a missing cell or a missing icon both count as not
        // shown.
        ui::Application::shared().layoutIfNeeded();
        auto cell = list->tableView->cellForRowAtIndexPath({0, 0});
        if (!cell) return false;
        for (const auto& view : cell->contentView()->subviews()) {
            auto* picture = dynamic_cast<ui::ImageView*>(view.get());
            if (picture && picture->image() && picture->image()->name == "searchList_distance") return !view->isHidden();
        }
        return false;
    }
    // How wide the first row's address may run.
    double addressWidth() const {
        // Returns 0 when the first row is missing or is not a CarListInfoCell.
        ui::Application::shared().layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<CarListInfoCell>(list->tableView->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->addressLabel->frame().width() : 0;
    }

    std::shared_ptr<CarPageListViewController> list;
};

// A first page of ten is full, so a pull-up asks for page 2. A page of seven ends the list: the
// footer reads 已加载完毕, and a further pull-up sends nothing and tips the same text. The user's
// coordinates sent are the city's because no position is located.
TEST_F(CarPageScreensTest, FavouritesSendEveryKeyAndPageOnlyAfterAFullPage) {
    server.route("POST", kFavourites, okAnswer({{"carList", someCars(10)}}));
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    const auto first = requestsTo(kFavourites).front();
    const std::pair<const char*, const char*> sent[] = {{"userId", "10002"}, {"userLongitude", "116.407526"},
                                                        {"userLatitude", "39.904030"}, {"page", "1"},
                                                        {"pageSize", "10"}};
    for (const auto& [key, value] : sent) EXPECT_EQ(first.formValue(key), value) << key;
    EXPECT_EQ(barTitle(), "我的收藏");

    // Second page: 10 + 7 = 17 rows.
    server.route("POST", kFavourites, okAnswer({{"carList", someCars(7, 11)}}));
    pullUp();
    ASSERT_EQ(requestsTo(kFavourites).size(), 2u);
    EXPECT_EQ(requestsTo(kFavourites)[1].formValue("page"), "2");
    EXPECT_EQ(list->tableArray().size(), 17u);

    ui::Application::shared().layoutIfNeeded();
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已加载完毕") << "seven cars: the list is complete";
    pullUp();
    EXPECT_EQ(requestsTo(kFavourites).size(), 2u) << "seven cars: no further page is asked for";
    EXPECT_EQ(tips().back(), "已加载完毕");
    ui::Application::shared().layoutIfNeeded();
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已加载完毕") << "the footer says what the tip says";
    EXPECT_FALSE(list->refreshFooter->stateLabel()->isHidden());

    // Reloading page 1 with a full page of ten resets the footer to offer more.
    server.route("POST", kFavourites, okAnswer({{"carList", someCars(10, 1)}}));
    list->headerRereshing();  // a new full first page may have more after it
    // The count is 3 because requestsTo counts every request since the fixture started, across
    // pages.
    waitForRequests(kFavourites, 3);
    waitForAnswers();
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "点击或上拉加载更多");
}

// A missing user id still goes out as an empty field, and a located position wins over the city. A
// refused page leaves the rows and the page number as they were, so the next pull-up asks for page
// 2 again: 10 + 3 = 13 rows.
TEST_F(CarPageScreensTest, FavouritesWithoutAUserOrAfterAFailedPageStillAskAsTheServerExpects) {
    JXSingleton::shareInstance().global.userModel.id.reset();
    JXSingleton::shareInstance().global.currentLocation = {{"longitude", "116.48"}, {"latitude", "39.99"}};
    server.route("POST", kFavourites, okAnswer({{"carList", someCars(10)}}));
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    const auto first = requestsTo(kFavourites).front();
    EXPECT_EQ(first.formValue("userId"), "") << "a missing user is sent as the empty text";
    EXPECT_EQ(first.formValue("userLongitude"), "116.48") << "the located position comes first";

    server.route("POST", kFavourites, refusedAnswer("500", "服务器繁忙"));
    pullUp();
    EXPECT_EQ(list->tableArray().size(), 10u);
    server.route("POST", kFavourites, okAnswer({{"carList", someCars(3, 11)}}));
    pullUp();
    EXPECT_EQ(requestsTo(kFavourites).back().formValue("page"), "2") << "the failed page is asked for again";
    EXPECT_EQ(list->tableArray().size(), 13u);
}

// Each kCollectionCar notification reloads from page 1, whether the answer adds rows (2 here) or
// empties the list, and the empty view follows the row count both ways.
TEST_F(CarPageScreensTest, AnEmptyFavouritesListShowsItsViewUntilAChangedFavouriteReloadsIt) {
    server.route("POST", kFavourites, okAnswer({{"carList", json::array()}}));
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    EXPECT_TRUE(showsEmptyView("暂无收藏"));

    server.route("POST", kFavourites, okAnswer({{"carList", someCars(2)}}));
    notify::post(notify::kCollectionCar);
    waitForRequests(kFavourites, 2);
    EXPECT_EQ(requestsTo(kFavourites)[1].formValue("page"), "1");
    EXPECT_EQ(list->tableArray().size(), 2u);
    EXPECT_FALSE(showsEmptyView("暂无收藏"));

    // The last favourite removed on a car detail: page 1 comes back empty and the list empties.
    server.route("POST", kFavourites, okAnswer({{"carList", json::array()}}));
    notify::post(notify::kCollectionCar);
    waitForRequests(kFavourites, 3);
    EXPECT_TRUE(list->tableArray().empty());
    EXPECT_TRUE(showsEmptyView("暂无收藏"));
}

// A row keeps its distance only when the phone's position is known. Without it, the answer's
// "0.8km" is dropped and the icon is hidden. The second openList pushes a new screen, so `list`
// then points to it and the request count reaches 2.
TEST_F(CarPageScreensTest, AFavouritesDistanceShowsOnlyWhenMeasuredFromThePhone) {
    server.route("POST", kFavourites, okAnswer({{"carList", json::array({{{"id", "31"}, {"carName", "车"}, {"distance", "0.8km"}}})}}));
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    waitForAnswers();
    ASSERT_EQ(list->paging.rows.size(), 1u);
    EXPECT_FALSE(list->paging.rows[0].distance) << "measured from the city's centre, not from the phone";
    EXPECT_FALSE(showsDistanceIcon()) << "no icon pointing at an empty distance";
    // Measured now, because the second openList replaces `list`.
    const double withoutDistance = addressWidth();

    JXSingleton::shareInstance().global.currentLocation = {{"longitude", "116.48"}, {"latitude", "39.99"}};
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    waitForRequests(kFavourites, 2);
    waitForAnswers();
    ASSERT_EQ(list->paging.rows.size(), 1u);
    EXPECT_EQ(list->paging.rows[0].distance, "0.8km");
    EXPECT_TRUE(showsDistanceIcon());
    // The address gives way to a distance, and takes its room when there is none.
    EXPECT_GE(withoutDistance, addressWidth() + 70);
}

// Each pair of paltformState and state gives one overlay text, or none. Rows are 375 / 1.5625 =
// 240 points high, so four rows (960 points) do not fit the 667-point screen, and any row without
// a cell is scrolled to first. Tapping row 3, id "33", opens its detail and logs the favourites
// event.
TEST_F(CarPageScreensTest, FavouriteRowsShowWhyACarCannotBeRentedAndOpenItsDetail) {
    struct Case {
        const char* platformState;
        const char* state;
        const char* overlay;  // nullptr: none
    };
    const Case cases[] = {{"0", "0", "平台下线"}, {"0", "1", "平台下线"}, {"1", "1", "暂不出租"}, {"1", "0", nullptr}};
    json cars = json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cars.push_back({{"id", std::to_string(30 + i)}, {"carName", "车"}, {"paltformState", cases[i].platformState},
                        {"state", cases[i].state}});
    }
    server.route("POST", kFavourites, okAnswer({{"carList", cars}}));
    openList(std::make_shared<MyCollectionViewController>(), kFavourites);
    list->tableView->layoutIfNeeded();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The scroll-and-relayout fallback below covers rows for which cellForRowAtIndexPath gives
        // no cell.
        auto cell = std::dynamic_pointer_cast<CarListInfoCell>(list->tableView->cellForRowAtIndexPath({0, long(i)}));
        if (!cell) {
            list->tableView->scrollToRowAtIndexPath({0, long(i)}, false);
            list->tableView->layoutIfNeeded();
            cell = std::dynamic_pointer_cast<CarListInfoCell>(list->tableView->cellForRowAtIndexPath({0, long(i)}));
        }
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().height(), 375 / 1.5625);
        EXPECT_EQ(cell->unableRentLabel->isHidden(), cases[i].overlay == nullptr);
        if (cases[i].overlay) {
            EXPECT_EQ(cell->unableRentLabel->text(), cases[i].overlay);
        }
    }

    list->tableView->scrollToRowAtIndexPath({0, 3}, false);
    list->tableView->layoutIfNeeded();
    ASSERT_TRUE(tap(list->tableView->cellForRowAtIndexPath({0, 3})));
    app.advance(ui::kTransitionDuration);
    auto detail = std::dynamic_pointer_cast<CarDetailViewController>(stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->carModel->id, "33");
    // The id is looked for anywhere among the recorded events, not only as the last one.
    const auto ids = platform::SimulatedAnalyticsService::installed().eventIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "CarDetial_myCollection"), ids.end());
}

// A scene list sends the scene id, the view type, the city's name and coordinates, empty map
// bounds and isMap "0". The bar title comes from the first answer's subjectName, and an empty
// refresh keeps both the ten rows and that title. After a page of four the next pull-up sends
// nothing and tips 已经是最后一页了.
TEST_F(CarPageScreensTest, SceneListsSendTheirKindAndTakeTheirTitleFromTheFirstCars) {
    server.route("POST", kSceneCars, okAnswer({{"listcar", someCars(10)}, {"subjectName", "周末自驾游"}}));
    auto scene = std::make_shared<CarListViewController>();
    scene->sceneId = "608";
    scene->viewType = "2";
    openList(scene, kSceneCars);
    const auto first = requestsTo(kSceneCars).front();
    const std::pair<const char*, const char*> sent[] = {
        {"sceneId", "608"}, {"latitude", "39.904030"}, {"longitude", "116.407526"}, {"city", "北京"}, {"page", "1"},
        {"pageSize", "10"}, {"viewType", "2"}, {"minLon", ""}, {"maxLat", ""}, {"isMap", "0"}};
    for (const auto& [key, value] : sent) EXPECT_EQ(first.formValue(key), value) << key;
    EXPECT_EQ(barTitle(), "周末自驾游");
    EXPECT_EQ(list->tableView->separatorStyle(), ui::TableViewCellSeparatorStyle::None);

    // A refresh that brings no cars keeps the rows, and no empty view shows.
    server.route("POST", kSceneCars, okAnswer({{"listcar", json::array()}, {"subjectName", "别的"}}));
    list->headerRereshing();
    waitForRequests(kSceneCars, 2);
    EXPECT_EQ(list->tableArray().size(), 10u);
    EXPECT_FALSE(showsEmptyView("未找到合适的车辆哦!"));
    EXPECT_EQ(barTitle(), "周末自驾游");

    server.route("POST", kSceneCars, okAnswer({{"listcar", someCars(4, 11)}}));
    pullUp();
    EXPECT_EQ(requestsTo(kSceneCars).back().formValue("page"), "2");
    pullUp();
    EXPECT_EQ(requestsTo(kSceneCars).size(), 3u);
    EXPECT_EQ(tips().back(), "已经是最后一页了");
}

// The title is the opener's non-empty titleStr, else a non-empty subjectName, else 活动. With no
// opener and an empty car list the title stays empty even though subjectName is given. The empty
// view shows exactly when listcar is empty.
TEST_F(CarPageScreensTest, ACampaignTitleIsTheOpenersElseTheSubjectElseActivity) {
    struct Case {
        std::optional<std::string> opener;
        json answer;
        const char* title;
    };
    const Case cases[] = {
        {"京郊", {{"listcar", someCars(1)}, {"subjectName", "周末自驾游"}}, "京郊"},
        {"", {{"listcar", someCars(1)}}, "活动"},
        {std::nullopt, {{"listcar", someCars(1)}, {"subjectName", ""}}, "活动"},
        {"京郊", {{"listcar", json::array()}, {"subjectName", "周末自驾游"}}, "京郊"},
        {std::nullopt, {{"listcar", json::array()}, {"subjectName", "周末自驾游"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // Cleared so each case's openList waits for its own first request, not one left from an
        // earlier case.
        server.clearRequests();
        server.route("POST", kSceneCars, okAnswer(c.answer));
        auto scene = std::make_shared<CarListViewController>();
        scene->titleStr = c.opener;
        openList(scene, kSceneCars);
        EXPECT_EQ(barTitle(), c.title);
        EXPECT_EQ(showsEmptyView("未找到合适的车辆哦!"), c.answer["listcar"].empty());
    }
}

// valicode is the MD5 of page, page size 10, longitude, latitude and subject id joined with no
// separator. For page 1, the city's position and subject 501, the input is
// "110116.40752639.904030501". A missing subject id is sent and hashed as empty text. A located
// position replaces the city's, and no city field goes out. Two full pages give 20 rows.
TEST_F(CarPageScreensTest, ActivityListsSignEachPageAsTheServerChecksIt) {
    struct Case {
        std::optional<std::string> subjectId;
        std::map<std::string, std::string> located;
        const char* longitude;
        const char* latitude;
    };
    const Case cases[] = {
        {"501", {{"longitude", ""}, {"latitude", ""}}, "116.407526", "39.904030"},
        {std::nullopt, {{"longitude", "116.48"}, {"latitude", "39.99"}}, "116.48", "39.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        server.clearRequests();
        JXSingleton::shareInstance().global.currentLocation = c.located;
        server.route("POST", kActivityCars, okAnswer({{"listcar", someCars(10)}, {"subjectName", "周末自驾游"}}));
        auto activity = std::make_shared<ActivityViewController>();
        activity->subjectId = c.subjectId;
        openList(activity, kActivityCars);
        pullUp();
        const auto pages = requestsTo(kActivityCars);
        ASSERT_EQ(pages.size(), 2u);
        for (std::size_t page = 1; page <= 2; ++page) {
            const auto& sent = pages[page - 1];
            const std::string subject = c.subjectId.value_or("");
            EXPECT_EQ(sent.formValue("page"), std::to_string(page));
            EXPECT_EQ(sent.formValue("longitude"), c.longitude);
            EXPECT_EQ(sent.formValue("subjectId"), subject);
            EXPECT_EQ(sent.formValue("valicode"),
                      cipher::md5(std::to_string(page) + "10" + c.longitude + c.latitude + subject));
            EXPECT_FALSE(sent.formValue("city")) << "the city is taken but not sent";
        }
        EXPECT_EQ(list->tableArray().size(), 20u);
        EXPECT_EQ(barTitle(), "周末自驾游");
        EXPECT_EQ(list->tableView->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
    }
}

}  // namespace
}  // namespace mulan::test
