/*
 * Drives a started client's intake of outside input and checks what reaches the screens and
 * globals: push messages, a forced login, return URLs from payment and share services, shortcut
 * items, searchable-item activities, hot-brand indexing and the startup car labels.
 * `IntakeTest::start` launches with a seen version and usually a session, waits past the launch
 * screen, and only then observes routed push and quick-order notifications into `routed`. Most
 * tests call `start` before touching `stack()` or `routed`. Tests that must act while the launch
 * screen or login screen is still the root call `launch` themselves. The simulated services are
 * reached through their `installed()` instances and record what they were given.
 */
#include <gtest/gtest.h>

#include "Services/Notifications.h"
#include "StartupFixture.h"
#include "app/CoreSpotlightDataSource.h"
#include "account/LoginViewController.h"
#include "app/GuideViewController.h"
#include "app/LaunchImageViewController.h"
#include "home/HomeViewController.h"
#include "orders/OrderListViewController.h"
#include "owner/OwnerViewController.h"
#include "platform/image/ImageCodec.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Payment.h"
#include "platform/outside/Push.h"
#include "platform/outside/Share.h"
#include "platform/outside/Spotlight.h"
#include "platform/ui/AlertView.h"
#include "screen/AbsNavigationController.h"
#include "search/SearchCarListViewController.h"
#include "search/SearchViewController.h"
#include "support/Answers.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
using namespace platform;
using test::Reply;

// A started client whose launch screen is done: a stack over home (a session is stored) unless said otherwise.
class IntakeTest : public test::StartupFixture {
protected:
    // Stores the seen version and, when `loggedIn`, a session token, then launches and advances
    // the clock by 4 so the launch screen is done. The observers are added after settling, so
    // notifications sent during startup are not recorded.
    void start(bool loggedIn = true) {
        storeSeenVersion("3.3.0");
        if (loggedIn) storeSession("tok-5");
        launch();
        harness.advance(4);
        ASSERT_TRUE(settle());
        // Reads `actionType` and `paramId` from the app at the moment of routing, with "-" for a
        // missing `paramId`. For example, type 500 and id 78 give "500:78".
        notify::observe(owner, notify::PushNotification, [this](int&, const nlohmann::json&) {
            routed.push_back(std::to_string(app().actionType) + ":" + app().paramId.value_or("-"));
        });
        // Recorded as "quick", so its order relative to the push entry can be checked.
        notify::observe(owner, notify::QuickReceiveOrder, [this](int&) { routed.push_back("quick"); });
    }
    // Null when the root is not a navigation controller, since `dynamic_pointer_cast` gives null
    // for a different type.
    std::shared_ptr<AbsNavigationController> stack() { return std::dynamic_pointer_cast<AbsNavigationController>(root()); }

    // The observers are registered under this object.
    std::shared_ptr<int> owner = std::make_shared<int>();
    // Routed notifications in arrival order; tests clear it before each case.
    std::vector<std::string> routed;
};

TEST_F(IntakeTest, PushMessagesAreShownByTypeAndViewOnlyForTheListedTypes) {
    start();
    auto& push = SimulatedPushService::installed();
    struct Case {
        // A null value means the key is left out of the payload.
        nlohmann::json actionType;  // null: missing
        bool view;
    };
    // Numbers and numeric strings are both used: "400" must behave like a number. "abc", a missing
    // type and the listed non-viewable numbers get only an acknowledgement.
    const Case cases[] = {{1, true},     {"400", true}, {901, true},  {100, true},    {301, false},
                          {504, true},  {2, false},    {nullptr, false}, {"abc", false}};
    // Gives each case its own `paramId` (77, 78, ...), so a value left over from the previous case
    // fails the check.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actionType.dump());
        routed.clear();
        nlohmann::json payload = {{"aps", {{"alert", "订单有新动态"}}}, {"paramId", 77 + n}};
        if (!c.actionType.is_null()) payload["actionType"] = c.actionType;
        ASSERT_TRUE(push.deliver(payload));
        auto alert = test::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "沐岚租车");
        EXPECT_EQ(alert->message(), "订单有新动态");
        // A numeric `paramId` is stored as decimal text: for the third case, 79 becomes "79".
        EXPECT_EQ(app().paramId, std::to_string(77 + n));
        if (c.view) {
            EXPECT_EQ(alert->numberOfButtons(), 2);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
            ASSERT_TRUE(test::pressAlertButton("查看"));
            // A string type is used as is ("400"), and a number is taken from `dump` (901 gives
            // "901").
            const std::string type = c.actionType.is_string() ? c.actionType.get<std::string>() : c.actionType.dump();
            std::vector<std::string> expected = {type + ":" + std::to_string(77 + n)};
            // For the first case, n is 0, so `routed` must be {"quick", "1:77"}.
            if (type == "1") expected.insert(expected.begin(), "quick");  // before the alert
            EXPECT_EQ(routed, expected);
        } else {
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            ASSERT_TRUE(test::pressAlertButton("确定"));
            EXPECT_TRUE(routed.empty());
        }
        ++n;
    }
    // Every delivery, viewable or not, is handed to the push service, completes with a fetch
    // result and logs one "Push" analytics event.
    EXPECT_EQ(push.handledPayloads.size(), std::size(cases));
    EXPECT_EQ(push.fetchResults.size(), std::size(cases));
    auto ids = SimulatedAnalyticsService::installed().eventIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Push"), static_cast<long>(std::size(cases)));

    // "取消" does nothing.
    routed.clear();
    // This payload has no `paramId`. The ASSERT needs a "取消" button, which only the viewable
    // alerts carry.
    push.deliver({{"actionType", 200}, {"aps", {{"alert", "x"}}}});
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_TRUE(routed.empty());
}

// 车辆管理 opened from a push message's "查看" shows its coach mark on the application's window, which stays, and
// not on the alert's window, which goes: the flag that keeps it from coming again is set only then.
TEST_F(IntakeTest, TheCarListOpenedFromAPushShowsItsCoachMarkOnTheApplicationWindow) {
    start();
    // The flag starts unset, so the coach mark is due.
    ASSERT_FALSE(harness.defaults().boolean(OwnerViewController::kCoachMarkKey));
    ASSERT_TRUE(SimulatedPushService::installed().deliver({{"aps", {{"alert", "您的车辆信息有更新"}}}, {"actionType", 500}}));
    ASSERT_TRUE(test::pressAlertButton("查看"));
    // Lets the routing and the push of the car list finish before the stack is read.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(std::dynamic_pointer_cast<OwnerViewController>(stack()->topViewController()));
    auto overlay = JXPushGuideView::current();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->window(), app().window.get());
    EXPECT_EQ(overlay->frame(), app().window->bounds());
    EXPECT_EQ(overlay->pushBGImageView->image()->name, "pushGuide_calculator");
    // The flag is set once the mark has been shown on the application window.
    EXPECT_TRUE(harness.defaults().boolean(OwnerViewController::kCoachMarkKey));
    EXPECT_FALSE(test::topAlert());
    // Tapping the overlay's next button removes it from its superview.
    ASSERT_TRUE(test::tap(overlay->nextButton));
    EXPECT_FALSE(overlay->superview());
}

// Older systems deliver a message without a fetch result: it goes to the push service and nothing is shown.
TEST_F(IntakeTest, OnOlderSystemsAMessageOnlyReachesThePushService) {
    start();
    auto& push = SimulatedPushService::installed();
    // Makes `deliver` take the path that has no fetch result.
    push.olderSystem = true;
    const nlohmann::json payload = {{"aps", {{"alert", "订单有新动态"}}}, {"actionType", 1}, {"paramId", "9"}};
    ASSERT_TRUE(push.deliver(payload));
    // Drains the loop, so any deferred alert or routing would have happened by now.
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(push.handledPayloads.size(), 1u);
    EXPECT_EQ(push.handledPayloads[0], payload);
    EXPECT_FALSE(test::topAlert());
    EXPECT_TRUE(routed.empty());
    // `actionType` stays 0, so nothing was taken from the payload.
    EXPECT_EQ(app().actionType, 0);
    EXPECT_TRUE(push.fetchResults.empty());
}

TEST_F(IntakeTest, SendingTheUserToTheLoginScreenClearsTheAliasAndSaysWhy) {
    start();
    auto& push = SimulatedPushService::installed();
    // A non-empty alias, so its clearing can be seen.
    push.alias = "1024";
    int validations = 0;
    // Registered with the app as owner. The check after the later post expects that observer to be
    // gone once the login redirect has run.
    harness.services().notifications().addObserver(&app(), "RefreshValidate",
                                                   [&](const Notification&) { ++validations; });
    app().showLoginViewController("登录已过期，请重新登录");
    EXPECT_EQ(push.alias, "");
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "登录已过期，请重新登录");
    ASSERT_TRUE(stack());
    // The login screen becomes the first screen of the new stack.
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack()->viewControllers().front()));
    harness.services().notifications().post("RefreshValidate");
    EXPECT_EQ(validations, 0);
    // Called with an empty notification; nothing it does is checked here.
    app().onlineConfigCallBack(Notification{});  // nothing to do
}

TEST_F(IntakeTest, EachMessageReplacesTheBannerFields) {
    start();
    auto& push = SimulatedPushService::installed();
    push.deliver({{"actionType", 900},
                  {"wapUrl", "https://m.example/a"},
                  {"shareTitle", "T"},
                  {"shareContent", "C"},
                  {"shareImageUrl", "I"}});
    // The first message fills the banner model with its page and share fields.
    ASSERT_TRUE(global().gBannerModel);
    EXPECT_EQ(global().gBannerModel->externalUrl, "https://m.example/a");
    EXPECT_EQ(global().gBannerModel->shareTitle, "T");
    // A later message without share fields clears them rather than keeping the earlier ones.
    push.deliver({{"actionType", 301}, {"wapUrl", "https://m.example/b"}});
    EXPECT_EQ(global().gBannerModel->externalUrl, "https://m.example/b");
    EXPECT_FALSE(global().gBannerModel->shareTitle);
    EXPECT_FALSE(global().gBannerModel->shareImageUrl);
}

TEST_F(IntakeTest, AMessageViewedBeforeAHomeScreenExistsIsActedOnWhenTheHomeScreenComes) {
    storeSeenVersion("3.3.0");
    storeSession("tok-5");
    launch();
    // Registered before any home screen exists. It also records the banner's page, so the fields
    // in force at routing time are checked.
    notify::observe(owner, notify::PushNotification, [this](int&, const nlohmann::json&) {
        routed.push_back(std::to_string(app().actionType) + ":" + app().paramId.value_or("-") + ":" +
                         global().gBannerModel->externalUrl.value_or("-"));
    });
    auto& push = SimulatedPushService::installed();
    push.deliver({{"actionType", 500}, {"paramId", "o-1"}, {"wapUrl", "w1"}});
    // Viewed while the launch screen is the root: nothing is routed yet and the message is kept.
    ASSERT_TRUE(test::pressAlertButton("查看"));  // over the launch screen
    EXPECT_TRUE(routed.empty());
    // This message's fields must not replace the kept one's, as the expected "500:o-1:w1" shows.
    push.deliver({{"actionType", 301}, {"paramId", "o-2"}, {"wapUrl", "w2"}});  // a later, plain message
    ASSERT_TRUE(test::pressAlertButton("确定"));

    harness.advance(4);  // a stack over home becomes the root
    ASSERT_TRUE(std::dynamic_pointer_cast<HomeViewController>(stack()->viewControllers().front()));
    EXPECT_EQ(routed, std::vector<std::string>{"500:o-1:w1"});
    // The kept message is dropped once it has been acted on.
    EXPECT_FALSE(app().pendingPush);
}

TEST_F(IntakeTest, AKeptMessageWaitsWhileTheLoginScreenIsTheRoot) {
    storeSeenVersion("3.3.0");
    // No session is stored, so the client ends on the login screen.
    launch();
    std::vector<std::string> seen;
    notify::observe(owner, notify::PushNotification, [&](int&, const nlohmann::json&) { seen.push_back(app().paramId.value_or("")); });
    SimulatedPushService::installed().deliver({{"actionType", 600}, {"paramId", "c-9"}});
    ASSERT_TRUE(test::pressAlertButton("查看"));
    harness.advance(4);
    EXPECT_TRUE(seen.empty());  // login first
    ASSERT_TRUE(app().pendingPush);
    // The test installs a stack over home itself and then asks for the kept message to be handled.
    app().window->setRootViewController(std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>()));
    app().actOnPendingPush();  // what the home screen does when it loads
    EXPECT_EQ(seen, std::vector<std::string>{"c-9"});
}

TEST_F(IntakeTest, ReturnURLsGoByScheme) {
    start();
    // The chat-pay scheme comes from the configuration, not from a literal.
    const std::string chatId = harness.services().config().string("chatPayAppId");
    auto& payment = SimulatedPaymentAppService::installed();
    auto& chat = SimulatedChatPayPlatform::installed();
    auto& share = SimulatedShareService::installed();
    std::vector<std::string> results;
    notify::observe(owner, notify::AlipayResult,
                    [&](int&, const nlohmann::json& info) { results.push_back(info.value("code", "?")); });

    payment.result = {{"resultStatus", "9000"}, {"memo", ""}};
    // The URL goes to the payment service, whose result is posted only when the run loop turns.
    EXPECT_TRUE(app().openURL("Tessaro://safepay/?ResultStatus=9000"));
    EXPECT_TRUE(results.empty());  // the payment service answers later
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(results, std::vector<std::string>{"9000"});
    // Accepted without reaching the payment service, so it still has one opened URL.
    EXPECT_TRUE(app().openURL("Tessaro://platformapi/x"));  // accepted and ignored
    EXPECT_EQ(payment.openedUrls.size(), 1u);

    std::vector<int> paid;
    app().payBlock = [&](int code) { paid.push_back(code); };
    // Sets the response the chat platform reports for the next URL it opens.
    chat.responseInUrls = ChatPayResponse{ChatPayResponse::Kind::Payment, -2, ""};
    EXPECT_TRUE(app().openURL(chatId + "://pay/?returnKey=&ret=-2"));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(paid, std::vector<int>{-2});
    chat.responseInUrls = ChatPayResponse{ChatPayResponse::Kind::Login, 0, ""};
    app().openURL(chatId + "://oauth?code=1");
    harness.runLoop().runUntilIdle();
    // A login response still goes to the platform (two opened URLs) but never reaches `payBlock`.
    EXPECT_EQ(paid.size(), 1u);  // only payment responses reach the block
    EXPECT_EQ(chat.openedUrls.size(), 2u);

    app().isWechatLogin = true;  // a social login is under way: the share service finishes it
    // While a social login is under way, the URL goes to the share service instead of the chat
    // platform.
    EXPECT_TRUE(app().openURL(chatId + "://oauth?code=2"));
    EXPECT_EQ(chat.openedUrls.size(), 2u);
    EXPECT_EQ(share.openedUrls, std::vector<std::string>{chatId + "://oauth?code=2"});

    // With the share service refusing, `openURL` returns false. Both refused URLs still reach it,
    // which brings its count to 3.
    share.handlesUrls = false;
    EXPECT_FALSE(app().openURL("tencent1209518347://qzapp"));
    EXPECT_FALSE(app().openURL("no scheme at all"));
    EXPECT_EQ(share.openedUrls.size(), 3u);
}

TEST_F(IntakeTest, ChatPayPaymentsCarryTheServersFields) {
    start();
    auto& chat = SimulatedChatPayPlatform::installed();
    // The server's `appId` becomes `openID`, the text time stamp is read as the unsigned
    // 1700000000, and `package` is the fixed "Sign=WXPay".
    app().payWithWxPay({{"code", "200"},
                        {"data",
                         {{"appId", "wxA"},
                          {"partnerId", "p1"},
                          {"prepayId", "pp"},
                          {"nonceStr", "n"},
                          {"timeStamp", "1700000000"},
                          {"paySign", "s"}}}});
    ASSERT_EQ(chat.sentRequests.size(), 1u);
    const auto& sent = chat.sentRequests[0];
    EXPECT_EQ(sent.openID, "wxA");
    EXPECT_EQ(sent.partnerId, "p1");
    EXPECT_EQ(sent.prepayId, "pp");
    EXPECT_EQ(sent.nonceStr, "n");
    EXPECT_EQ(sent.timeStamp, 1700000000u);
    EXPECT_EQ(sent.package, "Sign=WXPay");
    EXPECT_EQ(sent.sign, "s");
    // A reply without `data` sends no request.
    app().payWithWxPay({{"code", "500"}});  // no data: nothing to pay with
    EXPECT_EQ(chat.sentRequests.size(), 1u);
}

TEST_F(IntakeTest, AShortcutReplacesTheWholeStackWithHomeAndTheChosenScreen) {
    start();
    // The stack is three screens deep, so the replacement by a two-screen stack shows.
    stack()->pushViewController(std::make_shared<SearchViewController>(), false);
    stack()->pushViewController(std::make_shared<OrderListViewController>(), false);
    struct Case {
        std::string type;
        std::string screen;
    };
    // The shortcut types map to screens: "three" to the order list, "one" to search and "two" to
    // the nearby screen.
    for (const auto& c : {Case{"three", "OrderListViewController"}, Case{"one", "SearchViewController"},
                          Case{"two", "NearbyViewController"}}) {
        std::optional<bool> done;
        app().performActionForShortcutItem({c.type, "", "", ""}, [&](bool ok) { done = ok; });
        ASSERT_EQ(stack()->viewControllers().size(), 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<HomeViewController>(stack()->viewControllers()[0]));
        EXPECT_EQ(stack()->viewControllers()[1]->className(), c.screen);
        // The completion runs with true.
        EXPECT_EQ(done, true);
    }
    auto before = root();
    // An unknown type with an empty handler leaves the root as it was.
    app().performActionForShortcutItem({"four", "", "", ""}, {});
    EXPECT_EQ(root(), before);
}

TEST_F(IntakeTest, SpotlightResultsOpenTheCategoryListForALoggedInUser) {
    auto activity = [](std::string identifier, std::string type = kSearchableItemActionType) {
        UserActivity a;
        a.activityType = std::move(type);
        a.userInfo[kSearchableItemActivityIdentifier] = std::move(identifier);
        return a;
    };
    storeSeenVersion("3.3.0");
    storeSession("tok-5");
    launch();
    // While the launch screen is the root, the category waits for the home screen.
    EXPECT_TRUE(app().continueUserActivity(activity("42")));
    EXPECT_EQ(global().categoryID, "42");
    EXPECT_EQ(global().sceneStr, "iOS快捷搜索");
    EXPECT_EQ(global().clickType, 2);

    harness.advance(4);
    // The first home screen opens the waiting category's list, once.
    ASSERT_EQ(stack()->viewControllers().size(), 2u);
    auto waiting = std::dynamic_pointer_cast<SearchCarListViewController>(stack()->viewControllers()[1]);
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(waiting->searchModel);
    EXPECT_EQ(waiting->searchModel->categoryId, "42");
    // The stored category is cleared after the first home screen uses it, so it opens only once.
    EXPECT_FALSE(global().categoryID);
    stack()->pushViewController(std::make_shared<OrderListViewController>(), false);
    // Another activity type is refused.
    EXPECT_FALSE(app().continueUserActivity(activity("7", "com.merivane..userActivity")));
    // Accepted, but "12a" is not an integer, so the three-screen stack stays.
    EXPECT_TRUE(app().continueUserActivity(activity("12a")));  // not an integer: nothing
    EXPECT_EQ(stack()->viewControllers().size(), 3u);
    // A leading space still counts as an integer. After the clock advances, the stack becomes home
    // plus the list, and the id keeps its space.
    EXPECT_TRUE(app().continueUserActivity(activity(" 12")));
    harness.advance(1);
    ASSERT_EQ(stack()->viewControllers().size(), 2u);
    auto list = std::dynamic_pointer_cast<SearchCarListViewController>(stack()->viewControllers()[1]);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchModel->categoryId, " 12");

    // Clearing the user info logs out, and an activity then only pops the stack back to its root.
    PUserDefaultsCache::getUserDefaultsCacheInstance().clearUserInfo();  // logged out: back to the root only
    EXPECT_TRUE(app().continueUserActivity(activity("13")));
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

TEST(IsPureIntTest, TheWholeTextIsOneInteger) {
    for (const auto& [text, pure] : std::vector<std::pair<std::string, bool>>{
             {"12", true}, {" 12", true}, {"-3", true}, {"+3", true}, {"12 ", true}, {"", false}, {"12a", false},
             {"a12", false}, {"1.5", false}, {"-", false}, {"1 2", false}}) {
        // Surrounding spaces and a sign are accepted. An empty text, a lone sign, an inner space,
        // a decimal point and letters are not.
        EXPECT_EQ(AppDelegate::isPureInt(text), pure) << '"' << text << '"';
    }
}

TEST_F(IntakeTest, TheHotBrandsAreIndexedOnceOrWhenTheServerListChanged) {
    test::AppHarness& h = harness;
    auto& index = SimulatedSpotlightIndex::installed();
    auto model = [](std::string id, std::optional<std::string> modified) {
        CoreSpotlightModel m;
        m.categoryId = std::move(id);
        m.title = "宝马";
        m.contentDescription = "宝马 3系";
        m.keywords = mapping::List{"宝马", "3系"};
        m.isModify = std::move(modified);
        return m;
    };
    CoreSpotlightDataSource source;
    // With no saved key, even an empty list goes to the index once and the key is written as "1".
    source.saveHotBrandWithModels({});  // never indexed: the empty list is "indexed" and the key written
    EXPECT_EQ(index.indexCalls, 1);
    EXPECT_EQ(h.defaults().string(CoreSpotlightDataSource::kSavedKey), "1");
    // With the key saved and no model marked "1" in `isModify`, nothing is indexed.
    source.saveHotBrandWithModels({model("5", "0")});
    EXPECT_EQ(index.indexCalls, 1);
    // One changed model re-indexes the whole list, so ids 5 and 6 are both present after the loop
    // runs.
    source.saveHotBrandWithModels({model("5", "1"), model("6", "0")});
    h.runLoop().runUntilIdle();
    EXPECT_EQ(index.indexCalls, 2);
    ASSERT_TRUE(index.items.contains("6"));
    EXPECT_EQ(index.items["5"].domainIdentifier, "com.merivane..searchAPI.hotBrands");
    EXPECT_EQ(index.items["5"].attributeSet.contentType, "image");
    EXPECT_EQ(index.items["5"].attributeSet.keywords, (std::vector<std::string>{"宝马", "3系"}));

    // The key is removed only when the index reports the failure on the run loop, not during the
    // save call.
    index.failure = "index full";  // a failure takes the key away, so the next list is indexed again
    source.saveHotBrandWithModels({model("7", "1")});
    EXPECT_TRUE(h.defaults().contains(CoreSpotlightDataSource::kSavedKey));
    h.runLoop().runUntilIdle();
    EXPECT_FALSE(h.defaults().contains(CoreSpotlightDataSource::kSavedKey));

    // Makes a default activity current and eligible for search, with the listed title and
    // keywords.
    source.saveDefaultUserActivity();
    ASSERT_TRUE(index.current);
    EXPECT_EQ(index.current->activityType, "com.merivane..userActivity");
    EXPECT_TRUE(index.current->eligibleForSearch);
    EXPECT_EQ(index.current->contentAttributeSet->title, "沐岚租车");
    EXPECT_EQ(index.current->contentAttributeSet->keywords, (std::vector<std::string>{"旅游", "沐岚租车"}));
}

TEST_F(IntakeTest, CarLabelsFillTheTableAndLoadTheMapPinsWhenTheAllCarsPinIsListed) {
    // Serves a square PNG of width `w`, so the pixel width shows which pin was loaded.
    const auto png = [](int w) { return Reply{200, *encodePng(Bitmap(w, w)), "image/png", {}}; };
    server.route("GET", "/pin/all.png", png(3));
    server.route("GET", "/pin/at.png", png(4));
    server.route("GET", "/pin/mt.png", png(5));
    struct Case {
        const char* name;
        nlohmann::json list;
        std::map<std::string, std::string> table;
        int all, at, mt;  // pin widths, 0 for none
    };
    // In "AllThree", the second "100" entry wins, so the table holds "/pin/all.png" and the
    // all-cars pin is 3 wide. Without a "100" entry, no pin is loaded even though 101 and 102 are
    // listed. The unserved "/pin/none.png" leaves its pin unset.
    const Case cases[] = {
        {"AllThree",
         {{{"type", "100"}, {"pic", "/pin/x.png"}}, {{"type", "101"}, {"pic", "/pin/at.png"}},
          {{"type", "102"}, {"pic", "/pin/mt.png"}}, {{"type", "100"}, {"pic", "/pin/all.png"}}},
         {{"100", "/pin/all.png"}, {"101", "/pin/at.png"}, {"102", "/pin/mt.png"}}, 3, 4, 5},
        {"NoAllCarsPin",
         {{{"type", "101"}, {"pic", "/pin/at.png"}}, {{"type", "102"}, {"pic", "/pin/mt.png"}}},
         {{"101", "/pin/at.png"}, {"102", "/pin/mt.png"}}, 0, 0, 0},
        {"AMissingPicture", {{{"type", "100"}, {"pic", "/pin/all.png"}}, {{"type", "101"}, {"pic", "/pin/none.png"}}},
         {{"100", "/pin/all.png"}, {"101", "/pin/none.png"}}, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting clears the globals, so each case starts from an empty table and no pins.
        harness.restart();
        server.route("POST", kCarLabels, okAnswer({{"list", c.list}}));
        launch();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(global().carTagsDic);
        EXPECT_EQ(*global().carTagsDic, c.table);
        // A missing image counts as width 0.
        auto width = [](const Image& image) { return image ? image->pixelWidth : 0; };
        EXPECT_EQ(width(global().commonMapImage), c.all);
        EXPECT_EQ(width(global().atMapImage), c.at);
        EXPECT_EQ(width(global().mtMapImage), c.mt);
    }
    harness.restart();
    // An empty list leaves the table unset rather than empty.
    server.route("POST", kCarLabels, okAnswer({{"list", nlohmann::json::array()}}));
    launch();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(global().carTagsDic);
}

}  // namespace
}  // namespace mulan
