/*
 * Drives the home screen's tap handlers (scene tiles, the one-key rent tile, banners, the report
 * view and the rent-plan entry) and checks three things for each tap: which screen it pushes,
 * which analytics event the home reports, and what it leaves in the shared global model. Each test
 * opens a fresh home through HomeFixture. Before every case the test pops back to the root and
 * clears recorded state, so a case sees only its own push and events. Case tables pair an input
 * with the class name of the expected screen, where an empty name means nothing was pushed.
 */
#include <algorithm>
#include "home/HomeFixture.h"

#include "account/AuthenticationTipViewController.h"
#include "booking/ResponseListViewController.h"
#include "home/ActivityViewController.h"
#include "home/CarListViewController.h"
#include "misc/WebViewController.h"
#include "owner/MyRentPlanningViewController.h"
#include "search/CarHearderListViewController.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

// The first event the home screen itself reported (the screens it opens report their own after it).
std::string homeEvent() {
    // rfind with position 0 can only match at the start, so this is a prefix test; the log is
    // scanned in recording order and the first home or banner id wins.
    for (const auto& e : platform::SimulatedAnalyticsService::installed().events) {
        if (e.id.rfind("HomePage_", 0) == 0 || e.id.rfind("Banner_", 0) == 0) return e.id;
    }
    // An empty result means the home reported nothing, which is what the "" entries in the case
    // tables expect.
    return "";
}

class HomeActionsTest : public HomeFixture {
protected:
    // The endpoint action "9" posts to; tests route its answer and count the requests sent to it.
    static constexpr const char* kAKeyCheck = "/jxapi/smartCarApi/clickSmartRentCar.do";
    // Only the action id varies, so every case shares id 603, the analytics key and the scene name
    // that actions 15 and 16 record.
    HomeScenesModel scene(const char* action) {
        HomeScenesModel s;
        s.id = "603";
        s.actionId = action;
        s.sceneName = "商务用车";
        s.analyticsKey = "HomeScene_603";
        s.wapUrl = "https://m.example/page.html";
        s.shareTitle = "页面";
        return s;
    }
    std::string opened() {
        settle();
        // Settling first lets pushes that wait on an answer or a posted task count. The home is
        // the root, so a stack of one yields "".
        return stack->viewControllers().size() > 1 ? top()->className() : std::string();
    }
};

TEST_F(HomeActionsTest, EverySceneActionRecordsWhereItCameFromAndOpensItsScreen) {
    struct Case {
        const char* action;
        const char* opens;
        const char* event;  // "" none
    };
    // Actions "10", "14", "0" and "x" push nothing, and "3", "8", "11", "15" and "16" report no
    // home event.
    const std::vector<Case> cases{
        {"1", "WebViewController", "HomePage_HomeScene_603"},
        {"2", "CarListViewController", "HomePage_HomeScene_603"},
        {"3", "CarDetailViewController", ""},
        {"4", "SearchViewController", "HomePage_HomeScene_603"},
        {"5", "NearbyViewController", "HomePage_NearbyCar"},
        {"6", "MyCollectionViewController", "HomePage_myCollection"},
        {"7", "OrderListViewController", "HomePage_CarOrder"},
        {"8", "OrderOwnerListViewController", ""},
        {"11", "ActivityTopicViewController", ""},
        {"12", "CarHearderListViewController", "HomePage_HomeScene_603"},
        {"13", "CarHearderListViewController", "HomePage_HomeScene_603"},
        {"15", "CarHearderListViewController", ""},
        {"16", "CarHearderListViewController", ""},
        {"10", "", ""}, {"14", "", ""}, {"0", "", ""}, {"x", "", ""},
    };
    open();
    for (const auto& c : cases) {
        // Popping and clearing sceneStr and the event log make each case's expectations depend
        // only on its own tap.
        stack->popToRootViewControllerAnimated(false);
        global().sceneStr.reset();
        platform::SimulatedAnalyticsService::installed().events.clear();
        home->touchButtonActions(scene(c.action));
        EXPECT_EQ(opened(), c.opens) << c.action;
        EXPECT_EQ(homeEvent(), c.event) << c.action;
        // Only actions 15 and 16 record the scene by its name; every other action records its id,
        // e.g. "603".
        const bool byName = std::string(c.action) == "15" || std::string(c.action) == "16";
        EXPECT_EQ(global().sceneStr, byName ? "商务用车" : "603") << c.action;
        // The click type and analytics key are set for every action, including those that open
        // nothing.
        EXPECT_EQ(global().clickType, 1);
        EXPECT_EQ(global().analyticsKey, "HomeScene_603");
    }
    // The last case, "x", left the stack at the root, so this tap pushes the list that is checked
    // next.
    home->touchButtonActions(scene("16"));
    auto list = std::dynamic_pointer_cast<CarHearderListViewController>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->fromType, 1);
    EXPECT_EQ(list->titleStr, "商务用车");

    // The same tile in two cities: one event name, the city in the attributes.
    const auto& reported = platform::SimulatedAnalyticsService::installed().events;
    // With the default city and the signed-in renter, the event carries a City-Identity attribute
    // joined from both.
    home->touchButtonActions(scene("4"));
    EXPECT_EQ(reported.back().attributes.at("City-Identity"), "北京认证租客");
    CityModel shanghai;
    shanghai.dicName = "上海";
    // Changing selectedCity leaves the event id as it was and changes only the City attribute.
    global().selectedCity = shanghai;
    home->touchButtonActions(scene("4"));
    EXPECT_EQ(reported.back().id, "HomePage_HomeScene_603");
    EXPECT_EQ(reported.back().attributes.at("City"), "上海");
}

TEST_F(HomeActionsTest, OneKeyRentSendsOneCheckAtATimeAndOpensByTheRunningRequest) {
    server.route("POST", kAKeyCheck, okAnswer({{"listCar", json::array()}}));
    open();
    // Both taps happen before any settling, so the second arrives while the first check is still
    // running: the expectations below allow one request and one push.
    home->touchButtonActions(scene("9"));
    home->touchButtonActions(scene("9"));
    EXPECT_EQ(opened(), "AKeyRentViewController");
    EXPECT_EQ(requestsTo(kAKeyCheck).size(), 1u);
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    struct Case {
        json answer;
        const char* opens;
    };
    // A list with a car opens the response list, an ok envelope with unreadable data still opens
    // the one-key screen, and a failed envelope opens nothing.
    for (const Case& c : {Case{okAnswer({{"listCar", {{{"carId", "20001"}}}}, {"requestId", "9"}}), "ResponseListViewController"},
                          Case{okAnswer("unreadable"), "AKeyRentViewController"},
                          Case{json{{"code", "500"}, {"msg", "失败"}}, ""}}) {
        stack->popToRootViewControllerAnimated(false);
        server.route("POST", kAKeyCheck, c.answer);
        home->touchButtonActions(scene("9"));
        EXPECT_EQ(opened(), c.opens) << c.answer.dump();
        // The flag is cleared after every outcome, so the next tap can send a new check.
        EXPECT_FALSE(home->isTouchAkeyAction);
    }
}

TEST_F(HomeActionsTest, BannersOpenByTheirType) {
    open();
    // Banner 401 with fixed URL, car and subject ids; only the type and title vary.
    auto banner = [](const char* type, std::optional<std::string> title) {
        BannerModel b;
        b.id = "401";
        b.responseType = type;
        b.shareTitle = title;
        b.externalUrl = "https://m.example/calcul.html";
        b.carId = "20001";
        b.subjectId = "501";
        return b;
    };
    struct Case {
        BannerModel banner;
        const char* opens;
    };
    // Types 4, 2, 3 and 5 push screens, while "1" and the unknown "9" push nothing; type 3 opens
    // even without a title.
    const std::vector<Case> cases{{banner("4", "车主收益计算器"), "WebViewController"},
                                  {banner("1", ""), ""},
                                  {banner("2", "周末"), "CarDetailViewController"},
                                  {banner("3", std::nullopt), "ActivityViewController"},
                                  {banner("5", "押金"), "SesameViewController"},
                                  {banner("9", "x"), ""}};
    for (const auto& c : cases) {
        stack->popToRootViewControllerAnimated(false);
        home->didSelectBannerView(c.banner);
        EXPECT_EQ(opened(), c.opens) << c.banner.responseType.value_or("");
        const auto ids = events();
        // Each banner tap, whether it pushes or not, must report at least one of the two banner
        // events.
        EXPECT_TRUE(std::count(ids.begin(), ids.end(), "HomePage_Banner") + std::count(ids.begin(), ids.end(), "Banner_DepositExempitionClick") > 0);
    }
    stack->popToRootViewControllerAnimated(false);
    home->didSelectBannerView(banner("3", ""));
    auto activity = std::dynamic_pointer_cast<ActivityViewController>(top());
    ASSERT_TRUE(activity);
    // An empty title becomes "活动", and banners set clickType 2 where scenes set 1.
    EXPECT_EQ(activity->titleStr, "活动");
    EXPECT_EQ(global().clickType, 2);
    home->didSelectJXReportView();
    EXPECT_EQ(opened(), "AllNeedRentCarViewController");
}

TEST_F(HomeActionsTest, TheRentPlanEntryOpensByRoleAndState) {
    open();
    struct Case {
        const char* token;
        const char* tenant;
        const char* owner;
        const char* opens;
    };
    // Without a token the entry opens login whatever the types are. Otherwise the tenant and owner
    // types choose the screen as the table lists.
    for (const Case& c : {Case{"tok", "0", "4", "MyRentPlanningViewController"}, Case{"", "4", "0", "LoginViewController"},
                          Case{"tok", "0", "0", "RenterMaterialAuthViewController"},
                          Case{"tok", "3", "0", "RenterMaterialAuthViewController"},
                          Case{"tok", "5", "0", "MyNeedRentCarViewController"},
                          Case{"tok", "1", "0", "AuthenticationTipViewController"},
                          Case{"tok", "2", "3", "AuthenticationTipViewController"}}) {
        stack->popToRootViewControllerAnimated(false);
        global().userModel.token = c.token;
        global().userModel.tenantType = c.tenant;
        global().userModel.carownerType = c.owner;
        home->goRentPlanningVC();
        EXPECT_EQ(opened(), c.opens) << c.tenant << c.owner << c.token;
    }
    // The last case leaves the tip screen on top; its URL joins the web host, a fixed path and the
    // fixture's user id 77.
    auto tip = std::dynamic_pointer_cast<AuthenticationTipViewController>(top());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->urlStr, "https://" + server.host() + "/activities/renterState/index.html?userId=77");

    // The id is a query value: whatever it holds cannot add parameters of its own.
    stack->popToRootViewControllerAnimated(false);
    // An unescaped "&" and "=" would add a token parameter; the expectation requires them encoded
    // as %26 and %3D.
    global().userModel.id = "77&token=x";
    home->goRentPlanningVC();
    tip = std::dynamic_pointer_cast<AuthenticationTipViewController>(top());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->urlStr, "https://" + server.host() + "/activities/renterState/index.html?userId=77%26token%3Dx");
}

}  // namespace
}  // namespace mulan::test
