// The load-more footer of every paged list says that the list has no more once its answers show it: a page shorter
// than a full one, or an empty page after full ones. It never offers "点击或上拉加载更多" under a list that is
// complete, and a pull-up there still tells the list's own end tip.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/MyCollectionViewController.h"
#include "booking/AllNeedRentCarViewController.h"
#include "booking/MyNeedRentCarViewController.h"
#include "misc/MessageListViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/OwnerViewController.h"
#include "payment/CouponViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ToastCenter.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kOffersMore = "点击或上拉加载更多";

// One paged list: how to open it, where it asks, and what a row of its answer looks like.
struct PagedList {
    const char* name;
    const char* path;
    const char* key;  // the answer's list
    std::function<json(int n)> row;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    std::function<std::shared_ptr<ui::RefreshFooter>(ui::ViewController&)> footer;
    std::string endTip;  // what a pull-up at the end says
};

template <class Screen>
std::function<std::shared_ptr<ui::RefreshFooter>(ui::ViewController&)> footerOf() {
    return [](ui::ViewController& screen) { return dynamic_cast<Screen&>(screen).refreshFooter; };
}

template <class Screen>
std::function<std::shared_ptr<ui::ViewController>()> make() {
    return [] { return std::make_shared<Screen>(); };
}

json orderRow(int n) { return {{"id", std::to_string(n)}, {"orderState", "3"}, {"orderType", "1"}}; }
json needRow(int n) {
    return {{"planId", std::to_string(n)}, {"userId", "10001"}, {"city", "北京"}, {"startTime", "1463965200000"},
            {"endTime", "1464084000000"}, {"days", "2"}, {"content", "周末出游"}, {"publishTime", "1463570000000"}};
}
json couponRow(int n) {
    return {{"id", std::to_string(n)}, {"name", "券"}, {"couponState", "1"}, {"expiredTime", "2030-12-31"}};
}
json carRow(int n) {
    return {{"id", std::to_string(n)}, {"carId", std::to_string(n)}, {"carName", "车"}, {"money", "100"},
            {"paltformState", "1"}, {"state", "0"}, {"carState", "3"}};
}
json messageRow(int n) { return {{"createTime", "2016-06-18 10:00:00"}, {"message", "消息" + std::to_string(n)}}; }

std::vector<PagedList> pagedLists() {
    return {
        {"租车订单", "/jxapi/orderapi/listOrder.do", "listOrder", orderRow, make<OrderListViewController>(),
         footerOf<OrderListViewController>(), "已经是最后一页了"},
        {"车主订单", "/jxapi/orderapi/listOrder.do", "listOrder", orderRow,
         make<OrderOwnerListViewController>(), footerOf<OrderOwnerListViewController>(), "已经是最后一页了"},
        {"租车需求", "/jxapi/carapi/needCarPlanList.do", "list", needRow, make<AllNeedRentCarViewController>(),
         footerOf<AllNeedRentCarViewController>(), "已经是最后一页了"},
        {"我的发布", "/jxapi/carapi/needCarPlanList.do", "list", needRow, make<MyNeedRentCarViewController>(),
         footerOf<MyNeedRentCarViewController>(), "已经是最后一页了"},
        {"我的优惠券", "/jxapi/couponapi/getCoupon.do", "couponList", couponRow, make<CouponViewController>(),
         footerOf<CouponViewController>(), "没有更多数据"},
        {"车辆管理", "/jxapi/carapi/listUserCar.do", "listcar", carRow, make<OwnerViewController>(),
         footerOf<OwnerViewController>(), "已经是最后一页了"},
        {"我的收藏", "/jxapi/carapi/collectCarList.do", "carList", carRow, make<MyCollectionViewController>(),
         footerOf<MyCollectionViewController>(), "已加载完毕"},
        {"我的消息", "/jxapi/userapi/pushMessageList.do", "pushMessageList", messageRow,
         make<MessageListViewController>(), footerOf<MessageListViewController>(), "已加载完毕"},
    };
}

// The answers of a list, page by page (rows per page; pages past the end are empty).
struct Answers {
    const char* name;
    std::vector<int> pages;
};

class ListFootersTest : public SearchFixture {
protected:
    void SetUp() override {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-1";
        user.id = "10002";
        user.tenantType = "4";
    }
    void answer(const PagedList& list, const std::vector<int>& pages) {
        server.route("POST", list.path, [list, pages](const ReceivedRequest& request) {
            const int page = std::stoi(request.formValue("page").value_or("1"));
            const int count = page <= static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(page - 1)] : 0;
            json rows = json::array();
            for (int i = 0; i < count; ++i) rows.push_back(list.row((page - 1) * 100 + i + 1));
            return Reply::json(okAnswer({{list.key, rows}}));
        });
    }
    static std::string toast() {
        const auto& posted = ui::ToastCenter::defaultCenter().postedMessages();
        return posted.empty() ? "" : posted.back();
    }
};

TEST_F(ListFootersTest, AListThatHasNoMoreSaysSoInItsFooter) {
    const std::vector<Answers> cases{
        {"fewer rows than a page", {7}},
        {"a full page, then an empty one", {10, 0}},
        {"a full page, then the last", {10, 4}},
    };
    for (const auto& list : pagedLists()) {
        for (const auto& answers : cases) {
            SCOPED_TRACE(std::string(list.name) + ": " + answers.name);
            answer(list, answers.pages);
            const std::size_t before = requestsTo(list.path).size();
            auto screen = list.make();
            open(screen);
            waitForRequests(list.path, before + 1);
            settle();
            auto footer = list.footer(*screen);
            ASSERT_TRUE(footer);
            for (std::size_t page = 2; page <= answers.pages.size(); ++page) {
                ui::Application::shared().layoutIfNeeded();
                EXPECT_EQ(footer->stateLabel()->text(), kOffersMore) << "a full page may have more after it";
                footer->beginRefreshing();  // as a pull-up past the end does
                waitForRequests(list.path, before + page);
                settle();
                EXPECT_EQ(requestsTo(list.path).back().formValue("page"), std::to_string(page));
            }
            ui::Application::shared().layoutIfNeeded();
            EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
            EXPECT_NE(footer->stateLabel()->text(), kOffersMore);
            EXPECT_FALSE(footer->stateLabel()->isHidden()) << screenOutline();

            // A pull-up there says the list's own end tip (the owner's orders, whose rule looks at the rows held
            // alone, ask again after an empty page, and hear the same); the footer keeps its word.
            const std::size_t asked = requestsTo(list.path).size();
            footer->beginRefreshing();
            settle();
            if (requestsTo(list.path).size() == asked) {
                const auto shown = tips();
                EXPECT_TRUE((!shown.empty() && shown.back() == list.endTip) || toast() == list.endTip);
            }
            ui::Application::shared().layoutIfNeeded();
            EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
            stack->popViewControllerAnimated(false);
            app.advance(3);  // the tips go
        }
    }
}

}  // namespace
}  // namespace mulan::test
