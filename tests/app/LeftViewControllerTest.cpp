/*
 * Drives the side menu controller against a loopback test server. Each test routes a user-detail
 * answer and builds a home screen inside a navigation stack with the menu over it. It then posts
 * the refresh notification and waits for the red-point notification, which the fixture counts as
 * one handled detail answer. The tests check how the answer's renter and owner states choose the
 * sections, the push tag, the header titles, the button destinations and the red dots, and how
 * prompted taps report to the red-dot path. Shared state lives in the global JXSingleton user
 * record and the platform defaults, which the fixture and the tests set before each build.
 */
#include <gtest/gtest.h>

#include <set>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "app/LeftTableViewCell.h"
#include "app/LeftViewController.h"
#include "home/HomeViewController.h"
#include "orders/OrderListViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/FakePush.h"
#include "support/RecordingHooks.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

// The user-detail request the menu sends on build and on every refresh.
constexpr const char* kDetailPath = "/jxapi/userapi/getUserDetail.do";
// Where the menu reports a row or button as read; only prompted taps send it.
constexpr const char* kRedDotPath = "/jxapi/userapi/updateRedDotState.do";

// The side menu over a home screen in a navigation stack, talking to the loopback server.
class LeftViewControllerTest : public ::testing::Test {
protected:
    // The harness is pointed at the loopback server, with a web host that every expected page and
    // banner URL is built on.
    LeftViewControllerTest() : app(test::AppHarness::against(server, {{"webHost", "m.example"}})) {
        UserModel& user = JXSingleton::shareInstance().global.userModel;
        user.token = "tok-1";
        user.id = "77";
        user.phone = "13812345678";
        user.nickname = "小林";
        // Each red-point notification counts as one detail answer handled; waitForAnswers and
        // refresh wait on this count.
        platform::Services::current().notifications().addObserver(this, std::string(notify::kRedPoint.text),
                                                                  [this](const platform::Notification&) { ++redPoints; });
    }
    // The observer's block captures this, so it is removed before the fixture goes away.
    ~LeftViewControllerTest() override { platform::Services::current().notifications().removeObserver(this); }

    // Wraps fields in a success answer with a fixed car id "c-5" and car state "2", which the
    // owner URLs and the add-car screen expect; a null user leaves the "user" key out.
    static json detail(json user, json promptTypes = json::array(), const char* isPrompt = "1") {
        json data = {{"isPrompt", isPrompt}, {"carId", "c-5"},        {"carState", "2"},
                     {"promptTypes", std::move(promptTypes)}, {"buttomPic", "/banner.png"}};
        if (!user.is_null()) data["user"] = std::move(user);
        return test::okAnswer(std::move(data), "ok");
    }
    // The base phone differs from the session's, so a test can tell which phone the menu takes;
    // the given fields override the base ones.
    static json user(json fields) {
        json base = {{"id", "77"}, {"token", "tok-1"}, {"phone", "15500000000"}, {"nickname", "小林"}};
        base.update(fields);
        return base;
    }
    // Sets what the next detail request receives; tests call it before refresh to change the state
    // the menu sees.
    void answer(const json& body) { server.route("POST", kDetailPath, body); }

    // Builds the home stack and the menu as the home screen does, and waits for the first detail answer.
    void build(ui::Size screen = {375, 667}) {
        ui::Application::shared().setScreenSize(screen);
        // Red-dot reports succeed, and the menu follows a successful report with a new detail
        // request, as the row-tap test waits for.
        server.route("POST", kRedDotPath, json{{"code", "200"}, {"msg", "ok"}});
        home = std::make_shared<HomeViewController>();
        navigation = std::make_shared<AbsNavigationController>(home);
        window = test::showInWindow(navigation);
        menu = std::make_shared<LeftViewController>();
        menu->setBgRGB(0xD8DFE4);
        menu->setHomeVC(home);
        menu->setNavigationVC(navigation);
        // The menu covers the home view's bounds and is added as its last subview, which the
        // per-width tests later remove.
        menu->view()->setFrame(home->view()->bounds());
        home->view()->addSubview(menu->view());
        // Building the menu sends the first detail request; the first red-point notification marks
        // its answer.
        waitForAnswers(1);
    }
    void waitForAnswers(int count) {
        ASSERT_TRUE(app.waitFor([&] { return redPoints >= count; })) << "no detail answer";
        // Lets the UI work queued after the notification finish before the test reads the views.
        app.runLoop().runUntilIdle();
    }
    void refresh() {
        // Counted before posting, so the wait needs a new answer and not one that arrived earlier.
        const int before = redPoints;
        notify::post(notify::RefreshValidate);
        waitForAnswers(before + 1);
    }
    void open() {
        menu->showHideSidebar();
        // Advancing by the sidebar's animation duration leaves the panel fully shown, and the
        // layout then makes the rows visible cells.
        app.advance(QvBlurSidebar::kAnimationDuration);
        ui::Application::shared().layoutIfNeeded();
    }
    std::vector<std::vector<std::string>> sectionTitles() const {
        std::vector<std::vector<std::string>> titles;
        // An unset dataArray gives no sections.
        for (const auto& section : menu->dataArray.value_or(std::vector<std::vector<LeftViewController::Row>>{})) {
            titles.emplace_back();
            for (const auto& row : section) titles.back().push_back(row.title);
        }
        return titles;
    }
    // Returns null when no visible row has that title, which the ASSERT_TRUE(cell(...)) checks
    // rely on.
    std::shared_ptr<LeftTableViewCell> cell(const std::string& title) const {
        for (const auto& visible : menu->leftTableView->visibleCells()) {
            auto row = std::dynamic_pointer_cast<LeftTableViewCell>(visible);
            if (row && row->label->text() == title) return row;
        }
        return nullptr;
    }
    std::vector<test::ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<test::ReceivedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    // Back from a screen the menu opened: the menu closed when it pushed, so the home shows; it is opened again.
    void backToHome() {
        navigation->popToRootViewControllerAnimated(false);
        app.advance(1);
        EXPECT_FALSE(menu->isSidebarShown());
        EXPECT_TRUE(menu->view()->isHidden());
        open();
    }

    // Declared before app, so the server exists when app's initializer hands it to the harness.
    test::TestServer server;
    test::AppHarness app;
    test::RecordingHooks hooks;
    // Starts at 0 for each fixture; the loop tests reset it before each build, which waits for a
    // count of 1.
    int redPoints = 0;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LeftViewController> menu;
};

using Sections = std::vector<std::vector<std::string>>;
const std::vector<std::string> kOwner{"出租订单", "我的车辆"};
const std::vector<std::string> kRenterWithScore{"租车订单", "我的收藏", "驾驶评分"};
const std::vector<std::string> kRenter{"租车订单", "我的收藏"};
const std::vector<std::string> kWallet{"钱包", "消息"};
const std::vector<std::string> kHelp{"帮助中心", "设置"};

// Each case picks the sections and the single push tag from the renter and owner states; for
// example, renter "4" with owner "0" drops the owner section and keeps driving score.
TEST_F(LeftViewControllerTest, SectionsAndPushTagFollowTheRenterAndOwnerStates) {
    struct Case {
        json tenant, owner;  // null: the key is absent
        Sections sections;
        const char* tag;
    };
    const std::vector<Case> cases = {
        {"4", "1", {kOwner, kRenterWithScore, kWallet, kHelp}, "1"},
        {"4", "0", {kRenterWithScore, kWallet, kHelp}, "1"},
        {"4", "4", {kOwner, kRenterWithScore, kWallet, kHelp}, "3"},
        {"2", "4", {kOwner, kRenterWithScore, kWallet, kHelp}, "2"},
        {"2", "1", {kOwner, kRenter, kWallet, kHelp}, "0"},
        {"2", "0", {kRenter, kWallet, kHelp}, "0"},
        {"0", "0", {kRenter, kWallet, kHelp}, "0"},
        {"3", nullptr, {kOwner, kRenter, kWallet, kHelp}, "0"},  // no owner state: the owner section shows
    };
    // The build's own answer; the cases below each come through a refresh.
    answer(detail(user({{"tenantType", "0"}, {"carownerType", "0"}})));
    build();
    auto& push = platform::SimulatedPushService::installed();
    for (const auto& c : cases) {
        json fields = {{"tenantType", c.tenant}};
        // A null owner leaves carownerType out of the user record entirely.
        if (!c.owner.is_null()) fields["carownerType"] = c.owner;
        answer(detail(user(fields)));
        refresh();
        const std::string what = c.tenant.dump() + "/" + c.owner.dump();
        EXPECT_EQ(sectionTitles(), c.sections) << what;
        // Each answer replaces the tags with exactly one, and the alias is always the user id.
        EXPECT_EQ(push.tags, std::set<std::string>{c.tag}) << what;
        EXPECT_EQ(push.alias, "77") << what;
    }
    // The rows show as the table's sections, with a line header above every section but the first.
    open();
    // Four sections come from the last case: owner, renter, wallet and help.
    EXPECT_EQ(menu->leftTableView->numberOfSections(), 4);
    // The first section has no header; the others get a 15-point line header.
    EXPECT_EQ(menu->leftTableView->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(menu->leftTableView->rectForHeaderInSection(1).height(), 15);
    ASSERT_TRUE(cell("钱包"));
    EXPECT_EQ(cell("钱包")->tipLabel->text(), "余额、优惠券");
    EXPECT_EQ(cell("钱包")->iconImage->image()->name, "leftSlider_wallet");
}

TEST_F(LeftViewControllerTest, RedDotsFollowThePromptTypes) {
    struct Case {
        json prompts;
        std::set<std::string> dotted;
        bool headerDot;
    };
    const std::vector<Case> cases = {
        {{200, 902}, {"租车订单"}, true},
        {{100, 300, 500, 600}, {"出租订单", "钱包", "我的车辆", "消息"}, false},
        {{"800", 999}, {}, true},  // codes as texts count as numbers
        {json::array(), {}, false},
    };
    answer(detail(user({{"tenantType", "4"}, {"carownerType", "1"}})));
    build();
    // The build answer had an empty prompt list.
    EXPECT_TRUE(menu->leftTopView->redPointImageView->isHidden());  // an empty prompt list: no dot
    open();
    for (const auto& c : cases) {
        answer(detail(user({{"tenantType", "4"}, {"carownerType", "1"}}), c.prompts));
        refresh();
        // Lays out again so the visible cells show the dots of the new answer.
        ui::Application::shared().layoutIfNeeded();
        std::set<std::string> dotted;
        for (const auto& visible : menu->leftTableView->visibleCells()) {
            auto row = std::dynamic_pointer_cast<LeftTableViewCell>(visible);
            if (!row->redPointImageView->isHidden()) dotted.insert(row->label->text());
        }
        EXPECT_EQ(dotted, c.dotted) << c.prompts.dump();
        EXPECT_EQ(menu->leftTopView->redPointImageView->isHidden(), !c.headerDot) << c.prompts.dump();
    }
    // One answer at build plus four refreshes.
    EXPECT_GE(redPoints, 5);  // every answer told the home screen
}

TEST_F(LeftViewControllerTest, RowTapsOpenTheirScreenAndReportReadOnlyWhilePrompted) {
    // The answer is prompted, with code 200 as its only prompt type.
    answer(detail(user({{"tenantType", "4"}, {"carownerType", "1"}}), {200}, "1"));
    build();
    open();
    auto& analytics = platform::SimulatedAnalyticsService::installed();

    // Prompted: the favourites row has no prompt type of its own and still reports, with an empty code.
    ASSERT_TRUE(test::tap(cell("我的收藏")));
    EXPECT_TRUE(std::dynamic_pointer_cast<MyCollectionViewController>(navigation->topViewController()));
    // The tap records the row's analytics key in the global record before pushing.
    EXPECT_EQ(JXSingleton::shareInstance().global.analyticsKey, "myCollection");
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().id, "Mainmenu_myCollection");
    // Renter state "4" reports the verified-renter identity.
    EXPECT_EQ(analytics.events.back().attributes.at("Identity"), "认证租客");
    const int answersBefore = redPoints;
    ASSERT_TRUE(app.waitFor([&] { return redPoints > answersBefore; }));  // the report's success asks again
    auto reports = requestsTo(kRedDotPath);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].formValue("userId"), "77");
    // The favourites row has no prompt type, so the report sends an empty code.
    EXPECT_EQ(reports[0].formValue("promptType"), "");
    backToHome();

    const int answersBeforeOrders = redPoints;
    ASSERT_TRUE(test::tap(cell("租车订单")));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderListViewController>(navigation->topViewController()));
    // Code 200 belongs to this row, so the event says it had a dot.
    EXPECT_EQ(analytics.events.back().attributes.at("RedDot"), "有");
    // Wait for the detail the report's success asks for too, so that it cannot land after the answer changes below.
    ASSERT_TRUE(app.waitFor([&] { return requestsTo(kRedDotPath).size() == 2 && redPoints > answersBeforeOrders; }));
    EXPECT_EQ(requestsTo(kRedDotPath)[1].formValue("promptType"), "200");
    backToHome();

    // Not prompted: no report, whatever the dots.
    answer(detail(user({{"tenantType", "4"}, {"carownerType", "1"}}), {200, 300}, "0"));
    refresh();
    ASSERT_TRUE(test::tap(cell("钱包")));
    // Settling lets any report that would be sent reach the server before the count is read.
    ASSERT_TRUE(app.settle());
    EXPECT_EQ(requestsTo(kRedDotPath).size(), 2u);
    EXPECT_EQ(analytics.events.back().attributes.at("RedDot"), "否");
}

TEST_F(LeftViewControllerTest, RenterButtonOpensByRejectAndStatesAndReportsItsDot) {
    struct Case {
        const char* reject;
        const char* tenant;
        const char* license;
        const char* expected;  // class of the screen on top; "" for none
        int typeAuth;
    };
    // Each case is reject state, renter state and licence state, then the screen expected on top;
    // for example, reject "2" with renter "4" opens the tip page with typeAuth 1, and a licence in
    // review ("3") opens nothing.
    const std::vector<Case> cases = {
        {"2", "4", "0", "AuthenticationTipViewController", 1},
        {"0", "0", "0", "RenterMaterialAuthViewController", 0},
        {"1", "3", "0", "RenterMaterialAuthViewController", 0},
        {"0", "1", "0", "AuthenticationTipViewController", 0},
        {"0", "2", "0", "AuthenticationTipViewController", 0},
        {"0", "4", "1", "RenterMaterialAuthViewController", 0},
        {"0", "4", "3", "", 0},
        {"0", "5", "0", "", 0},
    };
    answer(detail(user({{"tenantType", "0"}})));
    build();
    open();
    for (const auto& c : cases) {
        // Every answer carries prompt 902 alone, which the check after the loop relies on.
        answer(detail(user({{"tenantType", c.tenant}, {"rejectState", c.reject}, {"driverLicenseState", c.license}}),
                      {902}));
        refresh();
        ASSERT_TRUE(test::tap(menu->leftTopView->rentButton));
        auto top = navigation->topViewController();
        const std::string what = std::string(c.reject) + "/" + c.tenant + "/" + c.license;
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(top, home) << what;
            // Nothing was pushed, so the menu stays open and the next tap needs no reopening;
            // backToHome would fail here.
            continue;
        }
        EXPECT_EQ(top->className(), c.expected) << what;
        if (auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(top)) {
            EXPECT_EQ(page->fromIdentity, 0);
            EXPECT_EQ(page->typeAuth, c.typeAuth) << what;
            // Built from the fixture's web host and the user id 77.
            EXPECT_EQ(page->urlStr, "https://m.example/activities/renterState/index.html?userId=77");
        }
        if (auto documents = std::dynamic_pointer_cast<RenterMaterialAuthViewController>(top)) {
            EXPECT_EQ(documents->materialType, 0);
            ASSERT_TRUE(documents->userModel);
            EXPECT_EQ(documents->userModel->tenantType, c.tenant);
            ASSERT_TRUE(documents->finishCommit);
            const int before = redPoints;
            // The documents screen's completion block makes the menu ask for the detail again.
            documents->finishCommit();  // a successful submission asks for the detail again
            waitForAnswers(before + 1);
        }
        backToHome();
    }
    // Only 902 lit the header dot: no read report was sent.
    EXPECT_TRUE(requestsTo(kRedDotPath).empty());

    // Code 800 with the renter button's tap is reported with that code.
    answer(detail(user({{"tenantType", "4"}}), {800}));
    refresh();
    ASSERT_TRUE(test::tap(menu->leftTopView->rentButton));
    ASSERT_TRUE(app.waitFor([&] { return requestsTo(kRedDotPath).size() == 1; }));
    EXPECT_EQ(requestsTo(kRedDotPath)[0].formValue("promptType"), "800");
}

TEST_F(LeftViewControllerTest, OwnerButtonOpensByRejectAndOwnerState) {
    struct Case {
        const char* reject;
        const char* owner;
        const char* expected;
    };
    // Each case is reject state and owner state, then the screen expected on top; an empty name
    // means the home stays on top.
    const std::vector<Case> cases = {
        {"3", "1", "AuthenticationTipViewController"}, {"0", "1", "AddCarViewController"},
        {"1", "3", "AddCarViewController"},            {"0", "0", "BecomeCarOwnerViewController"},
        {"0", "4", ""},                                {"0", "7", ""},
    };
    // An empty user record, so the build has no owner state.
    answer(detail(user(json::object())));
    build();
    open();
    for (const auto& c : cases) {
        answer(detail(user({{"carownerType", c.owner}, {"rejectState", c.reject}})));
        refresh();
        ASSERT_TRUE(test::tap(menu->leftTopView->ownerButton));
        auto top = navigation->topViewController();
        const std::string what = std::string(c.reject) + "/" + c.owner;
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(top, home) << what;
            continue;
        }
        EXPECT_EQ(top->className(), c.expected) << what;
        if (auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(top)) {
            EXPECT_EQ(page->fromIdentity, 1);
            EXPECT_EQ(page->typeAuth, 1);
            // The owner state and the car state "2" come from the answer, and the user id from the
            // session.
            EXPECT_EQ(page->urlStr,
                      "https://m.example/activities/ownerState/index.html?userId=77&carownerType=1&carState=2");
        } else if (auto wizard = std::dynamic_pointer_cast<AddCarViewController>(top)) {
            // The wizard is given the car id from the answer's data.
            EXPECT_EQ(wizard->carDetailModel.id, "c-5");
            EXPECT_FALSE(wizard->carDetailModel.carName);
        } else if (auto become = std::dynamic_pointer_cast<BecomeCarOwnerViewController>(top)) {
            EXPECT_EQ(become->urlStr, "https://m.example/activities/ownerEnlist/index.html");
            EXPECT_EQ(become->titleStr, "车主认证");
        }
        backToHome();
    }
}

TEST_F(LeftViewControllerTest, AnAnswerWithoutTheUserKeepsTheSessionAndANewUserKeepsTheToken) {
    answer(detail(user({{"tenantType", "4"}, {"nickname", "阿林"}})));
    build();
    GlobalModel& global = JXSingleton::shareInstance().global;
    // The renter state is taken from the answer.
    EXPECT_EQ(global.userModel.tenantType, "4");
    EXPECT_EQ(global.userModel.phone, "13812345678");  // the answer's phone is not taken
    EXPECT_EQ(global.isPrompt, "1");
    EXPECT_EQ(global.carId, "c-5");

    // An answer without "user" keeps both the token and the last renter state.
    answer(detail(nullptr));  // no "user" part
    refresh();
    EXPECT_EQ(global.userModel.token, "tok-1");
    EXPECT_EQ(global.userModel.tenantType, "4");
    // With no "data" at all, the prompt flag and the dot list are cleared, but the session stays.
    answer(json{{"code", "200"}, {"msg", "ok"}});  // no "data" at all
    refresh();
    EXPECT_EQ(global.userModel.token, "tok-1");
    EXPECT_FALSE(global.isPrompt);
    EXPECT_FALSE(menu->redPointArray);

    json tokenless = user({{"tenantType", "3"}});
    // A user record with no token still updates the renter state, and the session token is kept.
    tokenless.erase("token");
    answer(detail(tokenless));
    refresh();
    EXPECT_EQ(global.userModel.tenantType, "3");
    EXPECT_EQ(global.userModel.token, "tok-1");
    // And the next request still carries it.
    refresh();
    // The token kept in the session is sent with the next detail request.
    EXPECT_EQ(requestsTo(kDetailPath).back().formValue("token"), "tok-1");
}

TEST_F(LeftViewControllerTest, AliasRetriesStopAfterThree) {
    // The fake replaces the push service; the test expects the menu to retry each of its alias
    // calls as a failure.
    auto push = std::make_shared<test::FakePush>();
    app.services().set<platform::PushService>(push);
    answer(detail(user({{"tenantType", "4"}})));
    build();
    // Running the run loop inside the check lets each queued retry go out.
    ASSERT_TRUE(app.waitFor([&] {
        app.runLoop().runUntilIdle();
        return push->calls.size() >= 4;
    }));
    app.runLoop().runUntilIdle();
    // One tag-and-alias call, then three alias-only retries.
    ASSERT_EQ(push->calls.size(), 4u);  // the tag and alias, then the alias alone three times
    EXPECT_EQ(push->calls[0].tags, std::set<std::string>{"1"});
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(push->calls[i].tags);
        EXPECT_EQ(push->calls[i].alias, "77");
    }
    EXPECT_EQ(menu->tryCount, 4);  // every failure counts, the fourth asks nothing more
    // A refresh makes the menu ask once more, without retries after it.
    refresh();  // a new rebuild asks once more, and its failure is not retried
    app.runLoop().runUntilIdle();
    EXPECT_EQ(push->calls.size(), 5u);
    EXPECT_EQ(menu->tryCount, 5);
}

TEST_F(LeftViewControllerTest, HeaderFillsFromTheSessionAndFollowsTheNotifications) {
    // The stored name's key is built on the session's phone, not on the answer's.
    platform::Services::current().defaults().setString("13812345678nickName", "林师傅");
    JXSingleton::shareInstance().global.userModel.headPic = "default_head_3";
    answer(detail(user({{"tenantType", "3"}, {"depositReducedWay", "2"}})));
    build();
    auto& header = *menu->leftTopView;
    EXPECT_EQ(header.nameLabel->text(), "林师傅");
    // The session's phone with its middle four digits masked.
    EXPECT_EQ(header.phoneLabel->text(), "138****5678");
    EXPECT_EQ(header.headImageView->image()->name, "default_head_3");
    EXPECT_EQ(header.positionImageView->image()->name, "position_orange");
    EXPECT_EQ(header.rentButton->currentTitle(), "租客认证失败");
    EXPECT_EQ(header.rentIconImageView->image()->name, "left_approve_icon_01");
    // The answer has no owner state, and the owner title reads as in review.
    EXPECT_EQ(header.ownerButton->currentTitle(), "车主认证中");  // no owner state
    // The answer's banner path joined to the fixture's web host.
    EXPECT_EQ(menu->inviteImageView->imageURL(), "https://m.example/banner.png");

    platform::Services::current().defaults().remove("13812345678nickName");
    // The notification alone makes the header read the name again, with no new detail answer.
    notify::post(notify::changeNickName);
    EXPECT_EQ(header.nameLabel->text(), "");
}

TEST_F(LeftViewControllerTest, LongRenterTextsMoveTheTitleAndTheDotByScreenWidth) {
    struct Case {
        double screen;
        double leftShift, rightShift, dotShift;
    };
    for (const Case& c : {Case{320, -12, 12, 0}, Case{375, -5, 10, 0}, Case{414, 0, 0, 5}}) {
        SCOPED_TRACE(c.screen);
        // Cleared so that the build's wait needs this build's own first answer.
        redPoints = 0;
        answer(detail(user({{"tenantType", "3"}})));
        build({c.screen, 667});
        const auto& header = *menu->leftTopView;
        EXPECT_EQ(header.rentButton->currentTitle(), "租客认证失败");
        EXPECT_EQ(header.rentButton->titleEdgeInsets(),
                  (ui::EdgeInsets{menu->ed.top, menu->ed.left + c.leftShift, menu->ed.bottom, menu->ed.right + c.rightShift}));
        // Only the 414 width moves the dot, by 5 points.
        EXPECT_EQ(header.redPointImageView->frame().x(), menu->redpointRect.x() + c.dotShift);

        // Back to "not verified": the insets and the dot return.
        answer(detail(user({{"tenantType", "0"}})));
        refresh();
        // A renter state of "0" puts back the menu's stored insets and dot frame.
        EXPECT_EQ(header.rentButton->titleEdgeInsets(), menu->ed);
        EXPECT_EQ(header.redPointImageView->frame(), menu->redpointRect);
        // A licence in review keeps the verified icon of "in review" and opens nothing.
        answer(detail(user({{"tenantType", "4"}, {"driverLicenseState", "3"}})));
        refresh();
        EXPECT_EQ(header.rentButton->currentTitle(), "驾驶证复核中");
        EXPECT_EQ(header.rentIconImageView->image()->name, "left_approve_icon_04");
        // Removes the menu's view and drops the menu, so the next case builds a fresh one.
        home->view()->subviews().back()->removeFromSuperview();
        menu.reset();
    }
}

TEST_F(LeftViewControllerTest, NameFallsBackFromTheStoredNicknameToTheUsersOwn) {
    struct Case {
        std::optional<std::string> stored;    // under the phone followed by "nickName"
        std::optional<std::string> nickname;  // of the global user record
        std::string shown;
    };
    // Each case is the stored name, the session's nickname, then the name expected in the header.
    const std::vector<Case> cases = {
        {"林师傅", "小林", "林师傅"},
        {"", "小林", "小林"},                    // an empty stored name does not count
        {std::nullopt, std::nullopt, "个人中心"},
        {"", "", ""},                            // the user's own nickname counts even when empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        redPoints = 0;
        auto& defaults = platform::Services::current().defaults();
        if (c.stored) {
            defaults.setString("13812345678nickName", *c.stored);
        } else {
            defaults.remove("13812345678nickName");
        }
        // Set on the session as well as in the answer, so both sources agree.
        JXSingleton::shareInstance().global.userModel.nickname = c.nickname;
        json record = user({{"tenantType", "0"}});
        if (c.nickname) {
            record["nickname"] = *c.nickname;
        } else {
            record.erase("nickname");
        }
        answer(detail(record));
        build();
        EXPECT_EQ(menu->leftTopView->nameLabel->text(), c.shown);
        // Removes the menu's view and drops the menu before the next case builds again.
        home->view()->subviews().back()->removeFromSuperview();
        menu.reset();
    }
}

// After a relaunch the session's user carries no nickname: the menu's detail answer brings it, and a nickname the
// personal centre stored since shows at the next refresh.
TEST_F(LeftViewControllerTest, TheNameFollowsTheDetailAnswerAndANicknameStoredSince) {
    auto& defaults = platform::Services::current().defaults();
    defaults.remove("13812345678nickName");
    // The session has no nickname, so the answer's nickname is the only source.
    JXSingleton::shareInstance().global.userModel.nickname.reset();
    answer(detail(user({{"tenantType", "1"}, {"nickname", "晓明爱自驾"}})));
    build();
    EXPECT_EQ(menu->leftTopView->nameLabel->text(), "晓明爱自驾");

    defaults.setString("13812345678nickName", "晓明");
    // The stored name set since the build takes over at the next refresh.
    refresh();
    EXPECT_EQ(menu->leftTopView->nameLabel->text(), "晓明");
}

TEST_F(LeftViewControllerTest, TableAndBannerFillThePanelAndTheRowsSlideAtMost20UnderTheHeader) {
    answer(detail(user({{"tenantType", "4"}, {"carownerType", "1"}})));
    build({375, 667});
    // Panel 300 wide; the banner is 270 wide and 270 / 5.4 = 50 high plus 15, ending 15 above the screen's bottom.
    EXPECT_EQ(menu->leftTableView->frame(), (ui::Rect{0, 150, 300, 667 - 180 - 50}));
    EXPECT_EQ(menu->inviteImageView->frame(), (ui::Rect{15, 667 - 50 - 30, 270, 65}));
    EXPECT_EQ(menu->inviteImageView->frame().maxY(), 667 - 15);
    EXPECT_EQ(menu->inviteImageView->frame().y(), menu->leftTableView->frame().maxY());

    open();
    auto& table = *menu->leftTableView;
    // An offset of 12 pulls the top inset to -12; at 35 it stops at -20.
    table.setContentOffset({0, 12});
    EXPECT_EQ(table.contentInset(), (ui::EdgeInsets{-12, 0, 0, 0}));
    table.setContentOffset({0, 35});
    EXPECT_EQ(table.contentInset(), (ui::EdgeInsets{-20, 0, 0, 0}));
    table.setContentOffset({0, -8});  // pulled down: the inset stays as it is
    EXPECT_EQ(table.contentInset(), (ui::EdgeInsets{-20, 0, 0, 0}));
}

}  // namespace
}  // namespace mulan
