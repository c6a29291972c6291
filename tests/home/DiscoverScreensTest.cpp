/*
 * Tests the discover list (HomeFoundViewController) and the topic list
 * (ActivityTopicViewController) on HomeFixture, both fed by kFeatures. features always holds two
 * scenes and adds featureList only for non-null topics, so an answer can lack the list, carry an
 * empty one or carry rows. Tapping a row should open a CarListViewController through the home
 * screen in the fixture's stack. Without that home screen the tap does nothing.
 */
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "home/ActivityTopicViewController.h"
#include "home/CarListViewController.h"
#include "home/HomeFixture.h"
#include "home/HomeFoundViewController.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

constexpr const char* kFeatures = "/jxapi/appindexapi/getFeatureList.do";

json features(json topics) {
    json answer{{"tIndexScenes", {HomeFixture::scene("608", "2", "周末自驾游"), HomeFixture::scene("611", "11", "精选专题")}}};
    // features(nullptr) leaves the key out entirely, unlike json::array(), which sends an empty
    // list.
    if (!topics.is_null()) answer["featureList"] = std::move(topics);
    return answer;
}
json topic(const char* id, const char* title) {
    return {{"id", id}, {"featureTitle", title}, {"featureCoverImg", "/upload/feature/1.png"}};
}

class DiscoverScreensTest : public HomeFixture {
protected:
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        stack->pushViewController(screen, false);
        settle();
    }
    // Lays the table out first so the cells for rows on screen exist.
    static std::shared_ptr<ui::TableViewCell> row(ui::TableView& table, long index) {
        table.layoutIfNeeded();
        return table.cellForRowAtIndexPath({0, index});
    }
    // Looks only at the table's direct subviews for any CommonNoDataView.
    static bool showsEmptyView(const ui::View& table) {
        for (const auto& view : table.subviews()) {
            if (dynamic_cast<CommonNoDataView*>(view.get())) return true;
        }
        return false;
    }
};

TEST_F(DiscoverScreensTest, ADiscoverRowOpensItsSceneThroughTheHomeScreenBelow) {
    server.route("POST", kFeatures, okAnswer(features(json::array())));
    open();
    auto discover = std::make_shared<HomeFoundViewController>();
    push(discover);
    ASSERT_EQ(requestsTo(kFeatures).size(), 1u);
    // The request carries the selected city's name, "北京" when the screen opens.
    EXPECT_EQ(requestsTo(kFeatures)[0].formValue("city"), "北京");
    ASSERT_EQ(discover->homeScenesArray.size(), 2u);
    auto cell = std::dynamic_pointer_cast<HomeFoundCell>(row(*discover->homeScenesTableView, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().height(), 210);
    // Each 210-point row holds a 355 × 200 picture, 10 points in and 15 down.
    EXPECT_EQ(cell->bgImageView->frame(), (ui::Rect{10, 15, 355, 200}));

    ASSERT_TRUE(tap(cell));
    harness.advance(ui::kTransitionDuration);
    auto list = std::dynamic_pointer_cast<CarListViewController>(top());
    ASSERT_TRUE(list) << "the scene's action 2 opens its car list";
    EXPECT_EQ(list->sceneId, "608");
    EXPECT_EQ(list->viewType, "1");
    // Scene "608" with action "2" opens a car list with viewType "1", pushed above the discover
    // list, which stays at index 1.
    EXPECT_EQ(stack->viewControllers()[1], discover) << "the discover list stays under it";
}

TEST_F(DiscoverScreensTest, ADiscoverRowWithoutAHomeScreenOnTheStackDoesNothing) {
    server.route("POST", kFeatures, okAnswer(features(json::array())));
    open();
    // A plain stack with no home screen replaces the fixture's window.
    auto plain = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
    AppDelegate::shared().window = showInWindow(plain);
    auto discover = std::make_shared<HomeFoundViewController>();
    plain->pushViewController(discover, false);
    settle();
    ASSERT_TRUE(tap(row(*discover->homeScenesTableView, 0)));
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(plain->topViewController(), discover);
}

TEST_F(DiscoverScreensTest, TopicsShowTheEmptyViewOnlyWhileNoListHasCome) {
    server.route("POST", kFeatures, okAnswer(features(nullptr)));
    open();
    auto topics = std::make_shared<ActivityTopicViewController>();
    topics->titleStr = "精选专题";
    push(topics);
    EXPECT_EQ(topics->mCustomBar()->titleLabel->text(), "精选专题");
    // featureList is absent from this answer, so the empty view shows.
    EXPECT_TRUE(showsEmptyView(*topics->tableView));
    EXPECT_FALSE(viewsWithText("未找到合适的车辆哦!").empty());

    // An empty list is a list: an empty table without the view. A refresh asks for the city selected now.
    server.route("POST", kFeatures, okAnswer(features(json::array())));
    // selectedCity is copied, renamed and stored back, so the next request reads "上海市".
    auto shanghai = global().selectedCity.value();
    shanghai.dicName = "上海市";
    global().selectedCity = shanghai;
    topics->refreshHeader->beginRefreshing();
    settle();
    EXPECT_EQ(requestsTo(kFeatures).back().formValue("city"), "上海市");
    EXPECT_FALSE(showsEmptyView(*topics->tableView));

    server.route("POST", kFeatures, okAnswer(features({topic("501", "周末自驾游：京郊十大好去处"), topic("502", "商务出行")})));
    topics->getFeatureList();
    settle();
    ASSERT_EQ(topics->tableArray->size(), 2u);
    // A failure afterwards keeps the rows, and no empty view comes back.
    server.route("POST", kFeatures, json{{"code", "500"}, {"msg", "忙"}});
    topics->getFeatureList();
    settle();
    ASSERT_EQ(topics->tableArray->size(), 2u);
    EXPECT_FALSE(showsEmptyView(*topics->tableView));

    auto cell = std::dynamic_pointer_cast<ActivityTopicCell>(row(*topics->tableView, 0));
    ASSERT_TRUE(cell);
    // 261.71 = 15 above the picture + 246.71 picture height, with the picture 345 wide.
    EXPECT_NEAR(cell->frame().height(), 261.71, 0.01);
    EXPECT_NEAR(cell->topicImageView->frame().width(), 345, 0.01);
    EXPECT_NEAR(cell->topicImageView->frame().height(), 246.71, 0.01);
    EXPECT_EQ(cell->topicImageView->frame().minY(), 15);

    ASSERT_TRUE(tap(cell));
    harness.advance(ui::kTransitionDuration);
    auto list = std::dynamic_pointer_cast<CarListViewController>(top());
    ASSERT_TRUE(list);
    // A topic opens its car list with its own title, its id as sceneId and viewType "2".
    EXPECT_EQ(list->titleStr, "周末自驾游：京郊十大好去处");
    EXPECT_EQ(list->sceneId, "501");
    EXPECT_EQ(list->viewType, "2");
}

}  // namespace
}  // namespace mulan::test
