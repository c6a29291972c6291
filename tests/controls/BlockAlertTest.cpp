/*
 * Tests that AlertView::showWithCompletionHandler sends the pressed button's index to a block
 * rather than to the alert's delegate. They also check that the delegate is restored for the
 * dismissal callback and that the block lives only as long as the shown alert. The fixture makes a
 * key window visible before each test. makeAlert builds alerts whose cancel title is index 0 and
 * whose single other title is index 1. AlertRecorder logs which delegate callbacks arrived.
 */
#include <gtest/gtest.h>

#include "controls/BlockAlert.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// Keeps every click and dismissal index in arrival order, so an empty list proves the tap went
// elsewhere.
struct AlertRecorder : ui::AlertViewDelegate {
    std::vector<long> clicks;
    std::vector<long> dismissals;
    void alertView(ui::AlertView&, long index) override { clicks.push_back(index); }
    void didDismissWithButtonIndex(ui::AlertView&, long index) override { dismissals.push_back(index); }
};

class BlockAlertTest : public ::testing::Test {
protected:
    void SetUp() override { window->makeKeyAndVisible(); }
    // An empty weak_ptr by default gives an alert with no delegate at all.
    std::shared_ptr<ui::AlertView> makeAlert(std::weak_ptr<ui::AlertViewDelegate> delegate = {}) {
        return std::make_shared<ui::AlertView>("", "确定要拨打电话吗?", std::move(delegate), "取消",
                                               std::vector<std::string>{"确定"});
    }
    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
};

TEST_F(BlockAlertTest, TheBlockGetsTheIndexOfThePressedButtonOncePerTap) {
    // Each pass shows a fresh alert and clears its own received list, so one tap yielding exactly
    // one index proves there is no double call.
    for (const auto& [title, index] : std::vector<std::pair<std::string, long>>{{"取消", 0}, {"确定", 1}}) {
        std::vector<long> received;
        AlertView::showWithCompletionHandler(makeAlert(), [&](long i) { received.push_back(i); });
        ASSERT_TRUE(test::pressAlertButton(title));
        EXPECT_EQ(received, std::vector<long>{index});
        // No alert left on top means the tap also dismissed it.
        EXPECT_EQ(test::topAlert(), nullptr);
    }
}

TEST_F(BlockAlertTest, TheTapGoesToTheBlockAndTheEarlierDelegateComesBack) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = makeAlert(recorder);
    std::vector<long> received;
    AlertView::showWithCompletionHandler(alert, [&](long i) { received.push_back(i); });
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_EQ(received, std::vector<long>{1});
    EXPECT_TRUE(recorder->clicks.empty());                // the tap went to the block
    EXPECT_EQ(recorder->dismissals, std::vector<long>{1});  // the delegate is back for what follows
    // The delegate reported after dismissal is the same object that was set before the block took
    // over.
    EXPECT_EQ(alert->delegate(), recorder);

    // Shown again with a new block: the new block replaces the old one, the delegate is still remembered.
    AlertView::showWithCompletionHandler(alert, [&](long i) { received.push_back(i + 100); });
    ASSERT_TRUE(test::pressAlertButton("取消"));
    // The second block adds 100, so 0 + 100 = 100 shows the new block, not the first one, got the
    // cancel tap.
    EXPECT_EQ(received, (std::vector<long>{1, 100}));
    EXPECT_EQ(alert->delegate(), recorder);
}

TEST_F(BlockAlertTest, WithoutABlockItIsAPlainAlert) {
    auto recorder = std::make_shared<AlertRecorder>();
    // With a null block the alert behaves as before: the delegate itself receives click index 1.
    AlertView::showWithCompletionHandler(makeAlert(recorder), nullptr);
    ASSERT_NE(test::topAlert(), nullptr);
    EXPECT_EQ(test::topAlert()->message(), "确定要拨打电话吗?");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_EQ(recorder->clicks, std::vector<long>{1});

    auto plain = makeAlert();
    AlertView::alertView(*plain, 1);  // a tap answer without a block does nothing
    // The direct call leaves the delegate unset, since there was none to restore.
    EXPECT_EQ(plain->delegate(), nullptr);
}

TEST_F(BlockAlertTest, TheBlockGoesWithTheAlert) {
    // The block captures token by value; once the local is reset, the block is its only owner, so
    // expiry marks when the block is freed.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    AlertView::showWithCompletionHandler(makeAlert(), [token](long) {});
    token.reset();
    EXPECT_FALSE(weakToken.expired());  // the shown alert keeps its block
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_TRUE(weakToken.expired());
}

}  // namespace
}  // namespace mulan
