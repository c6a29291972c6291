/*
 * Tests the all-comments screen's paging and its rent button against a routed comment request.
 * answerComments installs a handler that reads the form's page number and answers with that page's
 * slice of count numbered comments. openComments gives the screen a car and waits for the first
 * request, and loadMore fires the footer refresh. Tests check the table's row count, the requests
 * sent and the tips shown.
 */
#include "cardetail/MoreCommentViewController.h"

#include <string>

#include "account/LoginViewController.h"
#include "booking/OrderCommitViewController.h"
#include "controls/JXRefreshHeader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kCommentsPath = "/jxapi/carapi/carComment.do";

// `count` comments numbered from `first`.
json commentPage(int count, int first) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", std::to_string(first + i)}, {"content", "评论" + std::to_string(first + i)}});
    }
    // commentCount is always "27", whatever the list holds, so paging must depend on the page
    // length.
    return okAnswer({{"listComment", list}, {"commentCount", "27"}});
}

class MoreCommentScreenTest : public SearchFixture {
protected:
    void SetUp() override {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.id = "10001";
        user.token = "token-1";
        user.tenantType = "4";
        user.driverLicenseState = "0";
    }
    // The comments answer pages of 20 out of `count`.
    void answerComments(int count) {
        server.route("POST", kCommentsPath, [count](const ReceivedRequest& request) {
            // A request without a page is answered as page 1.
            const int page = std::stoi(request.formValue("page").value_or("1"));
            const int first = (page - 1) * 20;
            // For count 27, page 2 starts at index 20 and holds min(20, 7) = 7 comments numbered
            // 21 to 27. Page 3 would get max(0, -13) = 0 comments.
            return Reply::json(commentPage(std::max(0, std::min(20, count - first)), first + 1));
        });
    }
    void openComments(const std::string& state = "0") {
        comments = std::make_shared<MoreCommentViewController>();
        comments->carDetailModel.id = "20002";
        comments->carDetailModel.money = "188";
        comments->carDetailModel.paltformState = "1";
        comments->carDetailModel.state = state;
        open(comments);
        waitForRequests(kCommentsPath, 1);
        settle();
    }
    void loadMore() {
        comments->refreshFooter->beginRefreshing();
        settle();
    }
    // Counts section 0 of the table, the only one these tests read.
    std::size_t rows() const { return static_cast<std::size_t>(comments->commentTableView->numberOfRowsInSection(0)); }

    std::shared_ptr<MoreCommentViewController> comments;
};

TEST_F(MoreCommentScreenTest, PagesOfTwentyThenTheRestThenNoMore) {
    // With 27 comments the second page holds 7; with 20 it is empty. Either way the next load must
    // stop.
    for (const auto& [count, second] : std::vector<std::pair<int, std::size_t>>{{27, 7}, {20, 0}}) {
        answerComments(count);
        // Clearing requests keeps each run's counts starting from zero.
        server.clearRequests();
        openComments();
        EXPECT_EQ(rows(), 20u) << count;
        loadMore();
        ASSERT_EQ(requestsTo(kCommentsPath).size(), 2u) << count;
        EXPECT_EQ(requestsTo(kCommentsPath).back().formValue("page"), "2");
        EXPECT_EQ(rows(), 20u + second) << count;

        // A short or empty page ends the paging: a tip, nothing asked.
        loadMore();
        EXPECT_EQ(requestsTo(kCommentsPath).size(), 2u) << count;
        EXPECT_EQ(tips().back(), "已经是最后一页了");
        stack->popViewControllerAnimated(false);
    }
}

TEST_F(MoreCommentScreenTest, APullAfterTwoPagesStartsAgainFromTheFirst) {
    answerComments(27);
    openComments();
    loadMore();
    ASSERT_EQ(rows(), 27u);
    // A header pull asks for page 1 again and replaces the 27 rows with the first 20, starting
    // from id 1.
    comments->refreshHeader->beginRefreshing();
    waitForRequests(kCommentsPath, 3);
    settle();
    EXPECT_EQ(requestsTo(kCommentsPath).back().formValue("page"), "1");
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(comments->commentValueArray.front().id, "1");
    // Paging continues from page 2 after the reset, so the page counter restarts with the pull.
    loadMore();
    EXPECT_EQ(requestsTo(kCommentsPath).back().formValue("page"), "2");
    EXPECT_EQ(rows(), 27u);
}

TEST_F(MoreCommentScreenTest, RentAsksForALoginFirstAndAPausedCarLeadsNowhere) {
    answerComments(3);
    openComments();
    // Without a token, rent opens the login screen.
    JXSingleton::shareInstance().global.userModel.token.reset();
    ASSERT_TRUE(tap(comments->rentNow));
    app.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(topScreen()));
    stack->popViewControllerAnimated(false);

    JXSingleton::shareInstance().global.userModel.token = "token-1";
    ASSERT_TRUE(tap(comments->rentNow));
    app.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderCommitViewController>(topScreen()));
    stack->popViewControllerAnimated(false);
    // Two pops leave both the order screen and this comments screen, so a paused copy can be
    // opened.
    stack->popViewControllerAnimated(false);

    // A paused car shows only the 暂不出租 tip and opens no screen.
    openComments("1");
    ASSERT_TRUE(tap(comments->rentNow));
    app.advance(1);
    EXPECT_EQ(topScreen(), comments);
    EXPECT_EQ(tips().back(), "暂不出租");
}

}  // namespace
}  // namespace mulan::test
