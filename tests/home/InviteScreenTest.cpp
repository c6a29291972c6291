/*
 * Tests the invite-friend screen and its rules against a simulated server, share service,
 * pasteboard and toast center from HomeFixture. Before each test the fixture routes the
 * invite-code request to a good answer and resets the simulated share service. openInvite stores a
 * code on the user model, opens the app and pushes the screen, and settle then lets the server's
 * answers reach it. The tests cover the code and link shown before and after the answer, each
 * share channel's posted text, how share and login outcomes are reported, asking again when a
 * channel is tapped too early, the record list and the explanation web page.
 */
#include <algorithm>

#include "controls/CommonNoDataView.h"
#include "controls/WebFailurePage.h"
#include "home/HomeFixture.h"
#include "home/InviteDescriptionController.h"
#include "home/InviteFriendViewController.h"
#include "home/InviteRules.h"
#include "platform/outside/Share.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ToastCenter.h"
#include "platform/ui/WebView.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

// Paths the simulated server routes and counts requests to.
constexpr const char* kInviteCode = "/jxapi/userapi/getUserInviteCode.do";
constexpr const char* kInviteRecords = "/jxapi/userapi/getUserInviteInfo.do";
// The link the invitation answer carries; the screen's share link and the posted configuration
// URLs are compared against it.
constexpr const char* kLink = "https://m.example/app/d.html?inviteCode=MLWXM001";

// A good invite-code answer body for okAnswer to wrap; its desc, url, messageContent, title and
// icon reappear on the screen and in the posted shares.
json invitation() {
    return {{"inviteCode", "MLWXM001"}, {"url", kLink}, {"title", "极速注册"}, {"desc", "注册就送20元"},
            {"messageContent", "邀请您注册"}, {"icon", "/upload/banner/invite.png"}};
}
// Puts a record list under userInviteInfoList, the shape of the records answer body.
json records(json list) { return {{"userInviteInfoList", std::move(list)}}; }

TEST(InviteRules, StateTextsAndLinkedTexts) {
    // Only 0 to 3 have texts of their own; a missing, empty, out-of-range, negative or non-numeric
    // state falls back to the text for 0.
    const std::pair<std::optional<std::string>, const char*> states[] = {
        {"0", "已注册"}, {"1", "已认证租客"}, {"2", "已认证车主"}, {"3", "已认证租客和车主"},
        {std::nullopt, "已注册"}, {"", "已注册"}, {"4", "已注册"}, {"-1", "已注册"}, {"3a", "已注册"}};
    // The streamed value names the failing case, with none standing for the missing state.
    for (const auto& [state, text] : states) EXPECT_EQ(invite::stateText(state), text) << state.value_or("none");
    // linkedText joins the text and the link with a space and a link label, as this expected
    // string shows.
    EXPECT_EQ(invite::linkedText("注册就送", "https://x/d"), "注册就送 注册链接：https://x/d");
}

class InviteScreenTest : public HomeFixture {
protected:
    // Each test starts with a good invite-code answer, no recorded posts, only sina authorised and
    // a successful next share response.
    InviteScreenTest() {
        server.route("POST", kInviteCode, okAnswer(invitation()));
        share().posts.clear();
        share().authorized = {"sina"};
        share().nextResponse = {200, ""};
    }
    // The installed simulated service outlives a single test, which is why the constructor clears
    // its recorded posts.
    static platform::SimulatedShareService& share() { return platform::SimulatedShareService::installed(); }

    void openInvite() {
        // Stored before opening so the label's first text can be told apart from the code in the
        // answer.
        global().userModel.shareCode = "OLD001";
        open();
        screen = std::make_shared<InviteFriendViewController>();
        stack->pushViewController(screen, false);
    }
    ::testing::AssertionResult tapChannel(const char* label) {
        screen->inviteInfoTableView->layoutIfNeeded();
        screen->socialShareCollectionView->layoutIfNeeded();
        return tapText(label);
    }
    static bool showsTip(const std::string& text) {
        const auto shown = tips();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    std::vector<std::string> toasts() const { return ui::ToastCenter::defaultCenter().postedMessages(); }

    std::shared_ptr<InviteFriendViewController> screen;
};

TEST_F(InviteScreenTest, TheCodeShowsTheStoredOneThenTheAnswersAndCodeAndLinkAreCopied) {
    openInvite();
    EXPECT_EQ(screen->displayInviteCodeLabel->text(), "OLD001");
    // Before any answer, the share link is built from the server host with an empty query.
    EXPECT_EQ(screen->shareLink, "https://" + server.host() + "/app/d.html?");
    settle();
    // Once settled, the answer replaces the stored code and supplies the link and the message.
    EXPECT_EQ(screen->displayInviteCodeLabel->text(), "MLWXM001");
    EXPECT_EQ(screen->shareLink, kLink);
    EXPECT_EQ(screen->shareMessage, "邀请您注册");

    // Copying the code and copying the link each fill the pasteboard and show their own tip, and
    // neither posts anything to the share service.
    ASSERT_TRUE(tap(screen->copyInviteCodeView));
    EXPECT_EQ(ui::Pasteboard::general().string(), "MLWXM001");
    EXPECT_TRUE(showsTip("邀请码已复制"));
    ASSERT_TRUE(tapChannel("复制链接"));
    EXPECT_EQ(ui::Pasteboard::general().string(), kLink);
    EXPECT_TRUE(showsTip("链接已复制"));
    EXPECT_TRUE(share().posts.empty());
}

TEST_F(InviteScreenTest, EachChannelPostsItsOwnText) {
    openInvite();
    settle();
    struct Case {
        const char* label;
        const char* platform;
        std::string text;
        const char* image;
        const char* event;
    };
    // Weibo and SMS post the description followed by the link; the other channels post the
    // description alone, and their link travels in the configuration.
    const std::string linked = std::string("注册就送20元 注册链接：") + kLink;
    const Case cases[] = {
        {"微信", "wxsession", "注册就送20元", "share-logo-icon", "Share_toWeixin"},
        {"朋友圈", "wxtimeline", "注册就送20元", "share-logo-icon", "Share_toMoments"},
        {"微博", "sina", linked, "share-logo-icon", "Share_toWeibo"},
        {"QQ", "qq", "注册就送20元", "share-logo-icon", "Share_toQQFriends"},
        {"短信", "sms", linked, "", "Share_toMessage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so posts[0] is always the post of the channel just tapped.
        share().posts.clear();
        ASSERT_TRUE(tapChannel(c.label));
        ASSERT_EQ(share().posts.size(), 1u);
        const auto& posted = share().posts[0];
        EXPECT_EQ(posted.post.platformNames, std::vector<std::string>{c.platform});
        EXPECT_EQ(posted.post.text, c.text);
        EXPECT_EQ(posted.post.imageAsset, c.image);
        ASSERT_TRUE(posted.post.urlResource);
        EXPECT_EQ(posted.post.urlResource->url, "/upload/banner/invite.png");
        EXPECT_FALSE(posted.completionNotice);
        // The last analytics event carries an Identity attribute, and the channel's own event
        // appears somewhere among the logged events.
        EXPECT_EQ(platform::SimulatedAnalyticsService::installed().events.back().attributes.count("Identity"), 1u);
        EXPECT_NE(std::find(events().begin(), events().end(), c.event), events().end());
    }
    // After the loop posts[0] is the SMS post, the last case, and its configuration still holds
    // the Weixin message type, every channel's link and the answer's title.
    const auto& sms = share().posts[0].configuration;
    EXPECT_EQ(sms.smsText, linked);
    EXPECT_EQ(sms.wxMessageType, 4) << "nothing of the shared configuration is put back";
    EXPECT_EQ(sms.wxsessionUrl, kLink);
    EXPECT_EQ(sms.wxtimelineUrl, kLink);
    EXPECT_EQ(sms.qqUrl, kLink);
    EXPECT_EQ(sms.title, "极速注册");
}

TEST_F(InviteScreenTest, ShareOutcomesAreToldAndWeiboAsksForItsLoginFirst) {
    openInvite();
    settle();
    struct Case {
        platform::ShareResponse response;
        std::optional<std::string> toast;
        const char* event;
    };
    // Code 200 toasts success and logs Share_Success. Code 5052 toasts nothing and its event is
    // not checked. Any other code toasts the failure with the response message appended and logs
    // Share_Cancel.
    const Case cases[] = {{{200, ""}, "分享成功", "Share_Success"},
                          {{5052, "取消"}, std::nullopt, nullptr},
                          {{500, "网络错误"}, "分享失败网络错误", "Share_Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response.responseCode);
        share().nextResponse = c.response;
        const auto toastsBefore = toasts().size();
        ASSERT_TRUE(tapChannel("微信"));
        settle();
        // Measured against the count before the tap, because toasts pile up across cases.
        ASSERT_EQ(toasts().size(), toastsBefore + (c.toast ? 1 : 0));
        if (c.toast) {
            EXPECT_EQ(toasts().back(), *c.toast);
        }
        if (c.event) {
            EXPECT_EQ(events().back(), c.event);
        }
    }

    // Weibo without a valid authorisation logs in first and shares only when the login succeeds.
    share().authorized.clear();
    share().posts.clear();
    // The first login answers 5052, so the tap ends after the login with nothing posted.
    share().loginResponse = {5052, ""};
    ASSERT_TRUE(tapChannel("微博"));
    settle();
    EXPECT_EQ(share().logins, std::vector<std::string>{"sina"});
    EXPECT_TRUE(share().posts.empty());
    // With a successful login, the same tap now logs in and posts to sina.
    share().loginResponse = {200, ""};
    ASSERT_TRUE(tapChannel("微博"));
    settle();
    ASSERT_EQ(share().posts.size(), 1u);
    EXPECT_EQ(share().posts[0].post.platformNames, std::vector<std::string>{"sina"});
}

TEST_F(InviteScreenTest, AChannelTappedBeforeTheInvitationAsksAgainAndSharesThatChannel) {
    // The invite-code request fails, so the screen keeps the stored code and holds no invitation.
    server.route("POST", kInviteCode, json{{"code", "500"}, {"msg", "忙"}});
    openInvite();
    settle();
    EXPECT_EQ(screen->displayInviteCodeLabel->text(), "OLD001");
    ASSERT_TRUE(tapChannel("朋友圈"));
    settle();
    EXPECT_TRUE(share().posts.empty()) << "a failed request ends the tap silently";
    EXPECT_FALSE(showsTip("忙")) << "the invite-code request shows no failure tip";

    server.route("POST", kInviteCode, okAnswer(invitation()));
    ASSERT_TRUE(tapChannel("朋友圈"));
    settle();
    // Three requests: one on opening, one from the first tap that failed, and one from the second
    // tap that succeeded.
    EXPECT_EQ(requestsTo(kInviteCode).size(), 3u);
    ASSERT_EQ(share().posts.size(), 1u);
    EXPECT_EQ(share().posts[0].post.platformNames, std::vector<std::string>{"wxtimeline"});
    EXPECT_EQ(share().posts[0].configuration.wxtimelineUrl, kLink);
    EXPECT_EQ(screen->displayInviteCodeLabel->text(), "OLD001") << "this road leaves the code label as it was";
}

TEST_F(InviteScreenTest, RecordsUnfoldFromOneAnswerAndAnEmptyAnswerAsksAgainNextTime) {
    // An empty record list: the first tap shows the no-records tip, leaves the button unselected
    // and adds no section.
    server.route("POST", kInviteRecords, okAnswer(records(json::array())));
    openInvite();
    settle();
    ASSERT_TRUE(tap(screen->inviteInfoButton));
    settle();
    EXPECT_TRUE(showsTip("暂无邀请记录"));
    EXPECT_FALSE(screen->inviteInfoButton->isSelected());
    EXPECT_EQ(screen->inviteInfoTableView->numberOfSections(), 0);

    // Two records; state 9 has no text of its own, so the second row shows the text for 0.
    server.route("POST", kInviteRecords,
                 okAnswer(records({{{"userName", "张**"}, {"state", "1"}, {"award", "20元优惠券"}},
                             {{"userName", "李**"}, {"state", "9"}, {"award", "0元"}}})));
    ASSERT_TRUE(tap(screen->inviteInfoButton));
    settle();
    // The empty answer was not kept, so this tap asked again, making two requests.
    EXPECT_EQ(requestsTo(kInviteRecords).size(), 2u);
    EXPECT_TRUE(screen->inviteInfoButton->isSelected());
    ASSERT_EQ(screen->inviteInfoTableView->numberOfRowsInSection(0), 2);
    screen->inviteInfoTableView->layoutIfNeeded();
    for (const char* text : {"朋友", "状态", "获得奖励", "张**", "已认证租客", "20元优惠券", "李**", "已注册"}) {
        EXPECT_FALSE(viewsWithText(text).empty()) << text;
    }

    // Folding hides the section without a request, and unfolding again reuses the stored records.
    ASSERT_TRUE(tap(screen->inviteInfoButton));
    EXPECT_FALSE(screen->inviteInfoButton->isSelected());
    EXPECT_EQ(screen->inviteInfoTableView->numberOfSections(), 0);
    ASSERT_TRUE(tap(screen->inviteInfoButton));
    settle();
    EXPECT_EQ(requestsTo(kInviteRecords).size(), 2u) << "the records of the last answer are shown again";
    EXPECT_EQ(screen->inviteInfoTableView->numberOfRowsInSection(0), 2);
}

TEST_F(InviteScreenTest, TheExplanationPageIsCheckedByItsOwnAnswer) {
    const char* kPage = "/agreement/new/inviteExplain.html";
    std::size_t fetched = 0;
    // Each status reopens the screen; only 200 shows the page body, while 404 and 403 show the
    // no-result view.
    for (int status : {404, 403, 200}) {
        SCOPED_TRACE(status);
        server.route("GET", kPage,
                     Reply::text("<html><head><title>邀请说明</title></head><body>邀请好友注册得优惠券</body></html>",
                                 status, "text/html; charset=utf-8"));
        openInvite();
        settle();
        ASSERT_TRUE(tapText("邀请说明"));
        harness.advance(ui::kTransitionDuration);
        auto page = std::dynamic_pointer_cast<InviteDescriptionController>(top());
        ASSERT_TRUE(page);
        settle();
        settle();
        const bool missing = status != 200;
        EXPECT_EQ(!viewsWithText("暂无结果").empty(), missing);
        EXPECT_EQ(page->webView->pageContent().find("邀请好友注册得优惠券") != std::string::npos, !missing);
        EXPECT_EQ(page->webView->request->url, "https://" + server.host() + kPage);
        // fetched grows by one per status, so each opening requests the page exactly once more.
        EXPECT_EQ(requestsTo(kPage).size(), ++fetched) << "the page is fetched once";
    }
}

TEST_F(InviteScreenTest, AnExplanationPageThatCannotBeReachedShowsTheFailurePageWithReload) {
    openInvite();
    settle();
    // Switched after the screen opened, so the explanation page is requested from this host, as
    // the URL check below shows.
    platform::Services::current().config().set("webHost", "127.0.0.1:9");  // nothing listens there
    ASSERT_TRUE(tapText("邀请说明"));
    harness.advance(ui::kTransitionDuration);
    auto page = std::dynamic_pointer_cast<InviteDescriptionController>(top());
    ASSERT_TRUE(page);
    // The reload button turning visible marks the failure page.
    ASSERT_TRUE(harness.waitFor([&] { return !page->webView->reloadButton->isHidden(); }));
    EXPECT_TRUE(viewsWithText("暂无结果").empty()) << "no answer is not a missing page";
    // customRequest keeps the URL that could not be reached, built from the new host.
    EXPECT_EQ(page->webView->customRequest->url, "https://127.0.0.1:9/agreement/new/inviteExplain.html");
}

}  // namespace
}  // namespace mulan::test
