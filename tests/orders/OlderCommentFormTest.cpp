/*
 * Opens an order's comment form against a stubbed detail answer and checks how its rows follow the
 * user's role and the text typed into them. openForm writes the token and loginType to the shared
 * user model before the form opens and routes the detail request. It then waits for exactly one
 * detail request and settles, so each check sees a loaded table. textRow fetches the first row of
 * a section as a CommentCell. Star ratings and texts are read back from the table controller's
 * scores and texts.
 */
#include <string>

#include "orders/CommentViewController.h"
#include "platform/ui/Label.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kOlderDetailPath = "/jxapi/orderapi/orderDetailApp.do";

class OlderCommentFormTest : public SearchFixture {
protected:
    // Token and loginType go into the shared user model before the form opens, so the detail
    // request and the rows built after it both see the chosen role. "1" gives the renter-review
    // titles and "0" the owner-review ones.
    std::shared_ptr<CommentViewController> openForm(const char* loginType) {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-1";
        user.loginType = loginType;
        server.route("POST", kOlderDetailPath,
                     okAnswer({{"orderNum", "ML30105"},
                               {"car", {{"carName", "大众 朗逸"}, {"plateNum", "京A3K721"}, {"tCarImages", json::array()}}}}));
        auto form = std::make_shared<CommentViewController>();
        form->OrderId = "30105";
        open(form);
        waitForRequests(kOlderDetailPath, 1);
        settle();
        return form;
    }
    // Returns null when the section has no cell or its cell is not a CommentCell; the ASSERT_TRUE
    // checks turn that into a failure.
    std::shared_ptr<CommentCell> textRow(CommentTableViewController& table, long section) {
        return std::dynamic_pointer_cast<CommentCell>(table.tableView->cellForRowAtIndexPath({section, 0}));
    }
};

TEST_F(OlderCommentFormTest, TheRoleNamesTheThirdRowAndAllStarsMustBeGiven) {
    auto owner = openForm("1");
    auto& table = *owner->tableViewController;
    ASSERT_TRUE(textRow(table, 3));
    EXPECT_EQ(textRow(table, 3)->titleLabel->text(), "租客评价(300字以内)");
    EXPECT_EQ(textRow(table, 3)->placeholderLabel->text(), "请对租客进行评价，如：守时度...");
    auto head = std::dynamic_pointer_cast<CommentHeaderCell>(table.tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->orderNumLabel->text(), "订单号：ML30105");
    // Only the first and third star rows get a rating, which leaves at least one unrated, so
    // submitting is refused with a tip. scores holds each rating as a string, "3" for the first
    // here.
    head->starViews[0]->setRate(3);
    head->starViews[2]->setRate(5);
    EXPECT_EQ(table.scores[0], "3");
    table.submitClick();
    EXPECT_EQ(tips().back(), "请确认星级评价全部已评");

    auto renter = openForm("0");
    auto& renterTable = *renter->tableViewController;
    EXPECT_EQ(textRow(renterTable, 3)->titleLabel->text(), "车主评价");
    EXPECT_EQ(textRow(renterTable, 3)->placeholderLabel->text(), "请对车主进行评价，如：守时度...");
}

TEST_F(OlderCommentFormTest, ATextRowGrowsPastSixtyPointsAndShrinksBack) {
    auto form = openForm("0");
    auto& table = *form->tableViewController;
    auto row = textRow(table, 1);
    ASSERT_TRUE(row);
    ASSERT_TRUE(typeText(row->commentTextView, "好"));
    EXPECT_TRUE(row->placeholderLabel->isHidden());
    EXPECT_EQ(table.texts["0"], "好");
    // One character keeps the row at its base height of 100. The 120-character paste is what makes
    // it taller, and its height then equals heightForText of the stored text.
    EXPECT_EQ(table.tableView->rectForRowAtIndexPath({1, 0}).height(), 100);
    ASSERT_TRUE(pasteText(textRow(table, 1)->commentTextView, std::string(120, 'a')));
    const double grown = table.tableView->rectForRowAtIndexPath({1, 0}).height();
    EXPECT_GT(grown, 100);
    EXPECT_DOUBLE_EQ(grown, textRow(table, 1)->heightForText(table.texts["0"]));
    // Clearing the text brings the height back to 100 and shows the placeholder again, so the
    // row's height follows texts["0"] in both directions.
    ASSERT_TRUE(clearText(textRow(table, 1)->commentTextView));
    EXPECT_EQ(table.tableView->rectForRowAtIndexPath({1, 0}).height(), 100);
    EXPECT_FALSE(textRow(table, 1)->placeholderLabel->isHidden());
}

}  // namespace
}  // namespace mulan::test
