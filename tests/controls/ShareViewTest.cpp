/*
 * Exercises JXSocialShareView against a simulated share service. It checks which channel buttons
 * an options mask shows and how they are spaced, and how the shared address gains the user id. It
 * also checks what each channel tap posts, reports and leaves in the service configuration. The
 * fixture stores a global user id and a filled ShareInfoModel before any panel is made, because
 * create reads both. open builds and shows a panel, labels and tapChannel search its subviews, and
 * service returns the installed simulator whose posts, logins and nextResponse the tests read and
 * set.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "controls/JXSocialShareView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::test {
namespace {

class ShareViewTest : public ::testing::Test {
protected:
    // Every test starts from this user id and this model; the address test overwrites both per
    // case.
    ShareViewTest() {
        window = showInWindow(std::make_shared<ui::ViewController>());
        JXSingleton::shareInstance().global.userModel.id = "10001";
        model.wapUrl = "https://m.example/activities/calcul/index.html";
        model.shareContent = "算算你的爱车一年能赚多少";
        model.shareImageUrl = "https://m.example/upload/scene/scene-7.png";
        model.shareTitle = "车主收益计算器";
    }
    std::shared_ptr<JXSocialShareView> open(unsigned options) {
        auto panel = JXSocialShareView::create(model, options);
        panel->show();
        return panel;
    }
    std::vector<std::string> labels(const JXSocialShareView& panel) const {
        std::vector<std::string> texts;
        for (const auto& label : ui::subviewsOfType<ui::Label>(panel, true)) {
            // Labels with no text are dropped, so the list holds only the visible channel titles.
            if (!label->text().empty()) texts.push_back(label->text());
        }
        return texts;
    }
    platform::SimulatedShareService& service() { return platform::SimulatedShareService::installed(); }
    // Taps the channel's button (1 微信, 2 朋友圈, 3 新浪微博, 4 QQ).
    ::testing::AssertionResult tapChannel(const JXSocialShareView& panel, int tag) {
        // Searches the whole subtree by tag and taps the first match; a missing tag fails the
        // assertion instead of silently tapping nothing.
        for (const auto& button : ui::subviewsOfType<ui::Button>(panel, true)) {
            if (button->tag() == tag) return tap(button);
        }
        return ::testing::AssertionFailure() << "no channel " << tag;
    }

    AppHarness harness;
    std::shared_ptr<ui::Window> window;
    ShareInfoModel model;
};

TEST_F(ShareViewTest, ChannelSetsChooseTheButtonsSpreadWithEqualGaps) {
    struct Case {
        unsigned options;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> all{"微信", "朋友圈", "新浪微博", "QQ"};
    // The low four bits pick channels in the order 1, 2, 4, 8. 0 and 15 both show all four, and 3
    // shows the first two. 16 sets none of those bits and shows nothing, while 24 adds bit 8 to it
    // and leaves only QQ.
    for (const Case& c : {Case{0, all}, Case{15, all}, Case{3, {"微信", "朋友圈"}}, Case{16, {}}, Case{24, {"QQ"}}}) {
        auto panel = open(c.options);
        EXPECT_EQ(labels(*panel), c.shown) << c.options;
        panel->hide();
    }
    auto two = open(3);
    auto buttons = ui::subviewsOfType<ui::Button>(*two, true);
    ASSERT_EQ(buttons.size(), 2u);
    // Two 60-point buttons in a 375-point width leave 255 points for three equal gaps of 85, so
    // the first button starts at 85 and the second at 85 + 60 + 85 = 230.
    const double gap = (375 - 120) / 3.0;
    EXPECT_DOUBLE_EQ(buttons[0]->frame().x(), gap);
    EXPECT_DOUBLE_EQ(buttons[1]->frame().x(), 2 * gap + 60);
}

TEST_F(ShareViewTest, TheAddressCarriesTheUserOnceAndAMissingTitleIsEmpty) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> user;
        std::string shared;
    };
    const std::vector<Case> cases{
        {"https://m.example/a.html", "10001", "https://m.example/a.html?userId=10001"},
        {"https://m.example/a.html?x=1", "10001", "https://m.example/a.html?x=1&userId=10001"},
        {"https://m.example/a.html?inviteuserIdx=7", "10001", "https://m.example/a.html?inviteuserIdx=7"},
        {"https://m.example/a.html", std::nullopt, "https://m.example/a.html"},
        {std::nullopt, "10001", ""},
    };
    for (const auto& c : cases) {
        // The global user and the address are replaced per case, since create reads them when the
        // panel is made.
        JXSingleton::shareInstance().global.userModel.id = c.user;
        model.wapUrl = c.url;
        model.shareTitle.reset();
        auto panel = JXSocialShareView::create(model, 0);
        // The id joins with & when a query is already present. An address already naming
        // inviteuserIdx is left untouched, no user leaves the address as given, and no address
        // yields an empty string.
        EXPECT_EQ(panel->shareUrl, c.shared) << c.url.value_or("(none)");
        // With the title reset, shareTitel is an empty string rather than absent.
        EXPECT_EQ(panel->shareTitel, "");
    }
}

TEST_F(ShareViewTest, WeChatSharesResetTheConfigurationAndTheOutcomeIsTold) {
    auto panel = open(0);
    ASSERT_TRUE(tapChannel(*panel, 1));
    EXPECT_FALSE(panel->superview());  // closed at once, before the answer
    ASSERT_EQ(service().posts.size(), 1u);
    const auto& sent = service().posts[0];
    // Channel 1 is posted as wxsession with a bundled image asset, while the address and title
    // travel in the service configuration captured at the time of posting.
    EXPECT_EQ(sent.post.platformNames, std::vector<std::string>{"wxsession"});
    EXPECT_EQ(sent.post.imageAsset, "share-logo-icon");
    EXPECT_EQ(sent.configuration.wxMessageType, 4);
    EXPECT_EQ(sent.configuration.wxsessionUrl, "https://m.example/activities/calcul/index.html?userId=10001");
    EXPECT_EQ(sent.configuration.title, "车主收益计算器");
    EXPECT_FALSE(sent.completionNotice);
    // Once the post is handed over, the shared configuration is back at type 0 with no address and
    // no title.
    EXPECT_EQ(service().configuration().wxMessageType, 0);
    EXPECT_FALSE(service().configuration().wxsessionUrl);
    EXPECT_FALSE(service().configuration().title);
    // The tip appears only after the run loop delivers the service's answer.
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(tips(), std::vector<std::string>{"分享成功"});

    struct Outcome {
        int code;
        std::vector<std::string> tips;
    };
    // Code 5052 brings no tip, while code 1 shows the failure tip with the service's message
    // appended.
    for (const Outcome& o : {Outcome{5052, {}}, Outcome{1, {"分享失败网络不可用"}}}) {
        // Three seconds outlast the previous tip's two-second display, so tips() holds only this
        // round's tip.
        harness.advance(3);
        service().nextResponse = {o.code, "网络不可用"};
        auto next = open(0);
        // Channel 2 goes through the same post-and-answer path as channel 1.
        ASSERT_TRUE(tapChannel(*next, 2));
        harness.runLoop().runUntilIdle();
        EXPECT_EQ(tips(), o.tips) << o.code;
    }
}

TEST_F(ShareViewTest, WeiboSharesTextAndAddressTogetherAfterItsLoginAndATapAboveTheStripCloses) {
    auto panel = open(0);
    ASSERT_TRUE(tapChannel(*panel, 3));
    // Channel 3 logs in with sina first; its post arrives only once the run loop has run.
    EXPECT_EQ(service().logins, std::vector<std::string>{"sina"});
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(service().posts.size(), 1u);
    // The text is the share content with the user-tagged address appended directly, with no
    // separator.
    EXPECT_EQ(service().posts[0].post.text,
              "算算你的爱车一年能赚多少https://m.example/activities/calcul/index.html?userId=10001");
    EXPECT_EQ(service().posts[0].post.imageUrl, "https://m.example/upload/scene/scene-7.png");

    auto other = open(0);
    // A tap at 187,300 lands above the channel strip and closes the panel without posting
    // anything.
    ASSERT_TRUE(tapPoint({187, 300}));
    EXPECT_FALSE(other->superview());
    EXPECT_EQ(service().posts.size(), 1u);
}

}  // namespace
}  // namespace mulan::test
