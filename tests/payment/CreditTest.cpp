/*
 * Tests the credit score dial, the rules that turn a score or an authorisation reply into texts
 * and global state, and the deposit reduction screen that drives them. Each dial gets its own
 * seeded generator, and time only moves through app.advance, so every count is repeatable. The
 * screen fixture resets the shared singleton's user model, the simulated credit service's hook and
 * queries, and the analytics events before each test, because those outlive a single test. It also
 * counts "RefreshValidate" notifications. The server routes answer the sign and parse requests,
 * and the simulated credit service replies after its own delay.
 */
#include <random>

#include "account/RenterMaterialAuthViewController.h"
#include "payment/CommonTableViewCell.h"
#include "payment/CreditRules.h"
#include "payment/CreditView.h"
#include "payment/JobCertificationViewController.h"
#include "payment/SesameViewController.h"
#include "payment/ZhiMaViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/CreditScore.h"
#include "platform/ui/ScreenPicture.h"
#include "screen/CommonWebViewController.h"
#include "search/SearchFixture.h"
#include "support/TextChecks.h"

namespace mulan::test {
namespace {

// The screen tests route these paths on the simulated server and read them back through
// requestsTo. The first answers with the sign and params handed to the credit service; the second
// receives that service's result.
constexpr const char* kParamsPath = "/jxapi/zmxyapi/getZmxyParamsAndSign.do";
constexpr const char* kParsePath = "/jxapi/zmxyapi/parseParams.do";

// ---- The dial ----

class CreditDialTest : public SearchFixture {
protected:
    // The lambda's shared_ptr capture keeps the engine alive as long as the view keeps the
    // callable, so each view draws from its own sequence and the same seed repeats it. The
    // 320-point square is what the SVG coordinates 80, 160, 240 and 320 below depend on.
    std::shared_ptr<CreditView> dial(std::uint32_t seed = 7) {
        auto engine = std::make_shared<std::mt19937>(seed);
        return std::make_shared<CreditView>(ui::Rect{0, 0, 320, 320}, [engine] { return (*engine)(); });
    }
};

TEST_F(CreditDialTest, TheCountRisesToTheScoreAndStopsThere) {
    // The seed is the score itself, so each score counts along its own but repeatable path. The
    // cases cover a typical value, the 950 maximum, a low one and 1.
    for (int score : {712, 950, 350, 1}) {
        auto view = dial(static_cast<std::uint32_t>(score));
        view->showCreditMessage(score);
        // firings counts the first display too. The cap of 1000 steps of 0.1 s turns a count that
        // never stops into a failure instead of a hang.
        int last = 0, firings = 1;
        while (view->isCounting()) {
            // The shown digits are parsed back to an int. They must never go down and never pass
            // the target.
            const int shown = std::stoi(view->gradeView->grade());
            EXPECT_GE(shown, last) << score;
            EXPECT_LE(shown, score);
            last = shown;
            app.advance(0.1);
            ASSERT_LT(++firings, 1000) << "the count never ended for " << score;
        }
        EXPECT_EQ(view->gradeView->grade(), std::to_string(score));
        EXPECT_EQ(view->gradeView->textLabel->text(), std::to_string(score) + "分");
        // One more simulated second checks that no leftover timer rewrites the final text.
        app.advance(1);
        EXPECT_EQ(view->gradeView->grade(), std::to_string(score)) << "the final text stays";
    }
}

TEST_F(CreditDialTest, VerdictAndArcFollowTheScore) {
    // A score of 650 or more gives the success verdict. The arc's share is the score over 950,
    // clamped to [0, 1]: 649 gives 649/950, about 0.683, while -20 gives 0 and 1200 gives 1.
    const struct {
        int score;
        const char* verdict;
        double share;
    } cases[] = {{650, "授权成功", 650.0 / 950}, {649, "减免失败", 649.0 / 950}, {950, "授权成功", 1.0},
                 {0, "减免失败", 0.0},          {-20, "减免失败", 0.0},           {1200, "授权成功", 1.0}};
    for (const auto& c : cases) {
        auto view = dial();
        view->showCreditMessage(c.score);
        EXPECT_EQ(view->resultLabel->text(), c.verdict) << c.score;
        EXPECT_DOUBLE_EQ(view->progressView->strokeEnd(), c.share) << c.score;
    }
    // A score of 0 or below shows "0" at the first firing and counts no further.
    auto view = dial();
    view->showCreditMessage(-20);
    EXPECT_FALSE(view->isCounting());
    EXPECT_EQ(view->gradeView->grade(), "0");
}

TEST_F(CreditDialTest, TheArcHalvesAndTheDigitsAreDrawnInTheirGradients) {
    auto view = dial();
    view->showCreditMessage(712);
    // Ten simulated seconds is enough for 712 to finish counting, so the picture shows the final
    // state.
    app.advance(10);
    ASSERT_FALSE(view->isCounting());
    // The dial is rendered as SVG text, and the checks look for exact fragments of it, so
    // attribute order and number formatting matter.
    const std::string svg = ui::svgPicture(*view);
    // Left half: down from the deep blue; right half: up from the middle blue; each half of the 320-point dial.
    EXPECT_TRUE(has(svg, "x1=\"80\" y1=\"0\" x2=\"80\" y2=\"320\"><stop offset=\"0.3\" stop-color=\"#5762b8\"/>"
                         "<stop offset=\"1\" stop-color=\"#5871c8\"/>"))
        << svg;
    // x = 240 is the centre of the right half, as 80 is of the left. This gradient runs from the
    // bottom (y = 320) to the top, the reverse of the left one.
    EXPECT_TRUE(has(svg, "x1=\"240\" y1=\"320\" x2=\"240\" y2=\"0\"><stop offset=\"0.3\" stop-color=\"#5871c8\"/>"
                         "<stop offset=\"1\" stop-color=\"#4d79ce\"/>"))
        << svg;
    EXPECT_TRUE(has(svg, "stroke=\"url(#gradient1)\"") && has(svg, "stroke=\"url(#gradient2)\"")) << svg;
    // The digits and the unit take the colours of one gradient over the whole dial.
    EXPECT_TRUE(has(svg, "x1=\"160\" y1=\"0\" x2=\"160\" y2=\"320\"><stop offset=\"0\" stop-color=\"#4d79ce\"/>"
                         "<stop offset=\"0.5\" stop-color=\"#5871c8\"/><stop offset=\"1\" stop-color=\"#ff0000\"/>"))
        << svg;
    // The 50-point digits and the 20-point unit both fill with gradient3, the whole-dial gradient
    // checked just above.
    EXPECT_TRUE(has(svg, "font-size=\"50\" font-weight=\"bold\" fill=\"url(#gradient3)\">712</tspan>")) << svg;
    EXPECT_TRUE(has(svg, "font-size=\"20\" font-weight=\"bold\" fill=\"url(#gradient3)\">分</tspan>")) << svg;
}

// The view's only outside owner is dropped while it is still counting. The weak_ptr shows that the
// running count keeps it alive and that the finished count releases it.
TEST_F(CreditDialTest, ACountOutlivesItsScreenAndEndsOutOfSight) {
    std::weak_ptr<CreditView> left;
    {
        auto view = dial();
        view->showCreditMessage(900);
        app.advance(0.1);
        EXPECT_TRUE(view->isCounting());
        left = view;
    }
    ASSERT_FALSE(left.expired()) << "the running count holds its view";
    app.advance(10);
    EXPECT_TRUE(left.expired()) << "the ended count lets its view go";
}

// ---- The result screen's texts and the global state ----

TEST(CreditRulesTest, TheResultTextsTurnAt650) {
    // The tip turns at 650. Below it, the position button is offered and there is no about title.
    // At 650 or above, the given amount "500" is written into the tip.
    const auto low = credit::resultTexts(649, "500");
    EXPECT_EQ(low.tip, "您的分数不足650分，暂时不满足优惠资格\n您可以尝试在职认证");
    EXPECT_TRUE(low.showsPositionButton);
    EXPECT_EQ(low.aboutTitle, "");
    const auto reduced = credit::resultTexts(650, "500");
    EXPECT_EQ(reduced.tip, "成功减免，在下单支付时可\n减免500元押金");
    EXPECT_EQ(reduced.aboutTitle, "关于芝麻信用评分");
    EXPECT_FALSE(reduced.showsPositionButton);
}

// applyAuthorization returns whether "success" is "1". On success it copies only the fields the
// answer carries into the user model, so the "2" way survives an answer without one.
TEST(CreditRulesTest, AnAuthorisationTakesTheWayAndAmountItGives) {
    GlobalModel global;
    global.userModel.depositReducedWay = "2";
    global.userModel.discountDeposit = "1000";
    EXPECT_TRUE(credit::applyAuthorization(global, {{"success", "1"}, {"zmScore", "712"}, {"discountDeposit", "500"}}));
    EXPECT_EQ(global.userModel.depositReducedWay, "2") << "an answer without a way keeps the user's";
    EXPECT_EQ(global.userModel.discountDeposit, "500");
    EXPECT_EQ(global.zhimaInfoModel->zmScore, "712");

    // A refusal returns false, but it still rebuilds zhimaInfoModel from the answer. The earlier
    // discount is left untouched.
    EXPECT_FALSE(credit::applyAuthorization(global, {{"success", "0"}, {"stateDesc", "授权失败"}}));
    EXPECT_EQ(global.zhimaInfoModel->stateDesc, "授权失败") << "a refusal still replaces the record";
    EXPECT_EQ(global.userModel.discountDeposit, "500");
    EXPECT_TRUE(credit::applyAuthorization(global, {{"success", "1"}, {"depositReducedWay", "1"}}));
    EXPECT_EQ(global.userModel.depositReducedWay, "1");
    // The note under the rows follows the reduction it describes.
    EXPECT_TRUE(credit::applyAuthorization(global, {{"success", "1"}, {"depositReduceDescription", "押金减免500元"}}));
    EXPECT_EQ(credit::footerText(global.userModel), "押金减免500元");

    // footerText falls back to the default sentence both when there is no description and when it
    // is empty.
    UserModel user;
    EXPECT_EQ(credit::footerText(user), "通过芝麻信用或在职认证可减1000元押金。");
    user.depositReduceDescription = "";
    EXPECT_EQ(credit::footerText(user), "通过芝麻信用或在职认证可减1000元押金。");
    user.depositReduceDescription = "芝麻信用分700以上，押金减免500元";
    EXPECT_EQ(credit::footerText(user), "芝麻信用分700以上，押金减免500元");
}

// ---- The deposit reduction screen ----

class SesameScreenTest : public SearchFixture {
protected:
    // The fixture's user has tenant type "4". Tests that need a different renter change it before
    // opening the screen.
    void SetUp() override {
        auto& global = JXSingleton::shareInstance().global;
        global.userModel.token = "token-1";
        global.userModel.id = "10001";
        global.userModel.tenantType = "4";
        platform::NotificationCenter::defaultCenter().addObserver(
            this, "RefreshValidate", [this](const platform::Notification&) { ++refreshes; });
        // The simulated services are installed singletons, so a hook or recorded query from an
        // earlier test would otherwise leak into this one.
        credit().onQuery = nullptr;
        credit().queries.clear();
        analytics().events.clear();
    }
    // Removing the observer stops later notifications from reaching a destroyed fixture through
    // the captured this.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    static platform::SimulatedCreditScoreService& credit() { return platform::SimulatedCreditScoreService::installed(); }
    static platform::SimulatedAnalyticsService& analytics() { return platform::SimulatedAnalyticsService::installed(); }

    // authorizationAction is the opener's block. The tests count its runs and check when it runs
    // relative to the pushed result screen.
    void openSesame(std::function<void()> action = {}) {
        sesame = std::make_shared<SesameViewController>();
        sesame->authorizationAction = std::move(action);
        open(sesame);
    }
    // Row 0 starts the credit authorisation and row 1 opens job certification. settle lets the
    // pushes and requests caused by the tap finish.
    void tapRow(long row) {
        sesame->tableViewDidSelectRowAtIndexPath(*sesame->currentTableView, {0, row});
        settle();
    }
    std::vector<std::string> eventIds() const {
        std::vector<std::string> ids;
        for (const auto& event : analytics().events) ids.push_back(event.id);
        return ids;
    }

    std::shared_ptr<SesameViewController> sesame;
    int refreshes = 0;
};

TEST_F(SesameScreenTest, ARenterNotYetAuthenticatedIsSentToHisDocuments) {
    // Type "3" gets a prompt (activeView) instead of a request. Cancelling it pushes the documents
    // screen with material type 0 for the current user and clears the prompt.
    JXSingleton::shareInstance().global.userModel.tenantType = "3";
    openSesame();
    tapRow(0);
    ASSERT_TRUE(sesame->activeView);
    sesame->activeView->clickCancelBtn();
    settle();
    auto documents = std::dynamic_pointer_cast<RenterMaterialAuthViewController>(stack->topViewController());
    ASSERT_TRUE(documents);
    EXPECT_EQ(documents->materialType, 0);
    EXPECT_EQ(documents->userModel->id, "10001");
    EXPECT_TRUE(requestsTo(kParamsPath).empty());
    EXPECT_FALSE(sesame->activeView);
}

TEST_F(SesameScreenTest, AnAuthorisedRenterSeesHisScoreWithoutARequest) {
    // An already authorised record makes row 0 push the result screen straight away with the
    // stored score. Since 649 is under 650, the position button stays visible.
    JXSingleton::shareInstance().global.zhimaInfoModel = ZhimaInfoModel::fromJson({{"isAuthorized", "1"}, {"zmScore", "649"}});
    openSesame();
    tapRow(0);
    auto result = std::dynamic_pointer_cast<ZhiMaViewController>(stack->topViewController());
    ASSERT_TRUE(result);
    EXPECT_TRUE(requestsTo(kParamsPath).empty());
    EXPECT_EQ(eventIds(), std::vector<std::string>{"DepositExempition_ZmAuthSuccessClick"});
    EXPECT_EQ(result->grade, 649);
    EXPECT_FALSE(result->positionButton->isHidden());
    EXPECT_EQ(result->positionButton->currentTitle(), "在职认证减免1000元押金");
}

TEST_F(SesameScreenTest, AReducingAuthorisationRefreshesPushesTheResultAndRunsTheOpenersBlock) {
    server.route("POST", kParamsPath, okAnswer({{"sign", "s1"}, {"params", "p1"}}));
    server.route("POST", kParsePath, okAnswer({{"success", "1"}, {"isAuthorized", "1"}, {"zmScore", "712"},
                                               {"stateDesc", "已授权"}, {"depositReducedWay", "1"},
                                               {"discountDeposit", "500"}}));
    int actions = 0;
    openSesame([&] {
        ++actions;
        EXPECT_TRUE(std::dynamic_pointer_cast<ZhiMaViewController>(stack->topViewController()))
            << "the block runs after the result is pushed";
    });
    tapRow(0);
    // The tap sends exactly one query to the credit service, carrying the sign and params from the
    // first answer and no extra params.
    ASSERT_EQ(credit().queries.size(), 1u);
    EXPECT_EQ(credit().queries[0].appId, "4172839");
    EXPECT_EQ(credit().queries[0].sign, "s1");
    EXPECT_EQ(credit().queries[0].params, "p1");
    EXPECT_TRUE(credit().queries[0].extParams.empty());
    // Advancing by the service's own delay lets its reply arrive. That reply sets off the parse
    // request.
    app.advance(platform::SimulatedCreditScoreService::kAnswerDelay);
    waitForRequests(kParsePath, 1);
    settle();
    // The parse request sends the service's result ("authorized:" before the params) together with
    // the user's token.
    EXPECT_EQ(requestsTo(kParsePath)[0].form, (Pairs{{"params", "authorized:p1"}, {"token", "token-1"}}));
    // The refresh fires once, and the opener's block runs once after the result is on top. The
    // reply's way and amount are written into the global user model.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZhiMaViewController>(stack->topViewController()));
    const auto& global = JXSingleton::shareInstance().global;
    EXPECT_EQ(global.userModel.depositReducedWay, "1");
    EXPECT_EQ(global.userModel.discountDeposit, "500");
    // Row 0 now shows the reply's stateDesc as its detail.
    auto row = std::dynamic_pointer_cast<CommonTableViewCell>(
        sesame->currentTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->detailLabel->text(), "已授权");
    EXPECT_EQ(eventIds(), std::vector<std::string>{"DepositExempition_ZmAuthFailClick"});
}

TEST_F(SesameScreenTest, RefusalsAndFailuresShowNothing) {
    // Three failures: a refusal from parse, an error code from parse, and a failed sign request.
    const struct {
        json parseAnswer;
        bool paramsFail;
    } cases[] = {
        {okAnswer({{"success", "0"}, {"isAuthorized", "0"}, {"stateDesc", "授权失败"}}), false},
        {json{{"code", "1003"}, {"msg", "参数错误"}}, false},
        {json::object(), true},
    };
    for (const auto& c : cases) {
        server.route("POST", kParamsPath,
                     c.paramsFail ? json{{"code", "500"}, {"msg", "失败"}} : okAnswer({{"sign", "s"}, {"params", "p"}}));
        server.route("POST", kParsePath, c.parseAnswer);
        int actions = 0;
        openSesame([&] { ++actions; });
        tapRow(0);
        app.advance(1);
        settle();
        EXPECT_EQ(stack->topViewController(), sesame) << c.parseAnswer.dump();
        EXPECT_EQ(actions, 0);
        EXPECT_EQ(refreshes, 0);
        // The credit service is queried only when the sign request succeeded.
        EXPECT_EQ(credit().queries.empty(), c.paramsFail);
        // Clearing the queries keeps each case's check independent. refreshes is not reset, so it
        // must stay 0 through all three cases.
        credit().queries.clear();
    }
}

TEST_F(SesameScreenTest, PagesComeOverHttpsWithTheUserEscaped) {
    JXSingleton::shareInstance().global.userModel.id = "10 01&x";
    // The space and the ampersand in the id are percent-encoded, so they cannot split the query
    // string.
    EXPECT_EQ(credit::jobPageAddress("10 01&x"),
              "https://m.example/agreement/new/jobCertification/index.html?userId=10%2001%26x");
    openSesame();
    tapRow(1);
    auto job = std::dynamic_pointer_cast<JobCertificationViewController>(stack->topViewController());
    ASSERT_TRUE(job);
    EXPECT_EQ(eventIds(), std::vector<std::string>{"DepositExempition_ProfessionClick"});
    // The job screen is popped without animation so the rules button on the deposit screen can be
    // tapped next.
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(tap(sesame->rulesButton));
    auto rules = std::dynamic_pointer_cast<CommonWebViewController>(stack->topViewController());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->urlStr, "https://m.example/agreement/new/cashDerate.html");
    EXPECT_EQ(rules->titleStr, "规则说明");
}

}  // namespace
}  // namespace mulan::test
