// How the screens tell an answer that failed: no answer at all, an HTTP error without an envelope, a body that is
// not JSON, and an HTTP error whose envelope says why. The words are the request layer's (or the envelope's own),
// said once; a list or a count never reads as empty or zero because its answer failed.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "account/BindingPhoneNumberViewController.h"
#include "account/EmergencyContactViewController.h"
#include "account/FindPasswordViewController.h"
#include "account/JXUpdatePasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/PersonCenterController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "account/SecurityCodeControl.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "booking/AllNeedRentCarViewController.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/OwnerResponseDetailViewController.h"
#include "booking/OwnerResponseListViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "cardetail/MoreCommentViewController.h"
#include "controls/CommonNoDataView.h"
#include "device/CarCheckViewController.h"
#include "device/DriverScoreViewController.h"
#include "device/ErrorCodeCheckViewController.h"
#include "device/PeccancyListViewController.h"
#include "home/ActivityTopicViewController.h"
#include "home/CarListViewController.h"
#include "home/HomeFoundViewController.h"
#include "misc/MessageListViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/RentOrderDetailViewController.h"
#include "owner/AutoOrderViewController.h"
#include "owner/CarConfigurationViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/CarPriceViewController.h"
#include "owner/MyRentPlanningViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "owner/OwnerViewController.h"
#include "owner/PromotionToolsViewController.h"
#include "payment/CouponViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/CommonTableViewCell.h"
#include "payment/SesameViewController.h"
#include "payment/SettingPaymentDetailsViewController.h"
#include "payment/YiPayViewController.h"
#include "payment/ShowCashRecordViewController.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "search/CarHearderListViewController.h"
#include "search/NearByDetailController.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

// Request paths tried with more than one failure kind. Each failure is routed onto one of them by
// method and path.
constexpr const char* kLogin = "/jxapi/userapi/login.do";
constexpr const char* kSendCode = "/jxapi/userapi/sendMessage.do";
constexpr const char* kOrders = "/jxapi/orderapi/listOrder.do";
constexpr const char* kMoney = "/jxapi/userapi/getUserMoney.do";
constexpr const char* kCoupons = "/jxapi/couponapi/getCoupon.do";

// The request layer's words for a request with no answer, and for an answer that cannot be read as
// an envelope. The screens must show exactly these texts.
constexpr const char* kNoAnswer = "网络连接失败，请检查网络后重试";
constexpr const char* kBadAnswer = "服务器异常，请稍后重试";

// One way an answer fails, and the words that tell it.
struct Failure {
    // Labels the case in SCOPED_TRACE, so a failed expectation names the failure kind.
    const char* name;
    // Arranges the failure for one method and path. The first kind ignores both and changes the
    // app's config instead.
    std::function<void(TestServer& server, AppHarness& app, const std::string& method, const std::string& path)> set;
    // The exact text the screen or tip must show for this failure.
    std::string told;
};

// Builds a fresh list on each call. The "no answer" kind points apiHost at a closed host, so every
// later request fails, not just the named one. That is why each test sets apiHost back to
// server.host() before arming the next request.
std::vector<Failure> failures() {
    return {
        {"no answer",
         [](TestServer&, AppHarness& app, const std::string&, const std::string&) {
             app.services().config().set("apiHost", TestServer::closedHost());
         },
         kNoAnswer},
        {"503 without an envelope",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             // An HTTP error with an HTML body has no envelope to read, so the layer's kBadAnswer
             // is expected rather than any words from the body.
             server.route(method, path, Reply::text("<html>busy</html>", 503, "text/html"));
         },
         kBadAnswer},
        {"a body that is not JSON",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             // Status 200 does not save a body that is not JSON: it still counts as a bad answer.
             server.route(method, path, Reply::text("oops", 200));
         },
         kBadAnswer},
        {"503 with an envelope",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             // Only here do the screens show the envelope's own msg, in place of the layer's
             // words.
             server.route(method, path, json{{"code", "503"}, {"msg", "服务器繁忙"}}, 503);
         },
         "服务器繁忙"},
    };
}

// server, app, open, tap, tips, stack, window and the other helpers used here are not declared in
// this class, so they come from SearchFixture.
class FailedAnswersTest : public SearchFixture {
protected:
    void SetUp() override {
        // Hooks are installed before each test so service-layer tips reach tips(). A token is set
        // here, and openLogin clears it again.
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "token-1";
    }
    // An ASSERT in a void helper returns only from the helper. The failure is still recorded, but
    // the calling test keeps running.
    void settleAll() { ASSERT_TRUE(app.settle()); }
    // The empty-list view laid over `list` that tells a failure (it has "重新加载"), if any.
    static std::shared_ptr<CommonNoDataView> failureView(const ui::View& list) {
        // Searches only the direct subviews of list. A CommonNoDataView counts only when it has a
        // retry button, so a plain empty-list view is never taken for a failure. The first match
        // wins.
        for (const auto& child : list.subviews()) {
            auto view = std::dynamic_pointer_cast<CommonNoDataView>(child);
            if (view && view->retryButton) return view;
        }
        return nullptr;
    }
    static bool holdsText(const ui::View& view, const std::string& text) {
        // Depth-first over view and every descendant. Only a Label whose text equals text exactly
        // counts, never a substring.
        if (auto label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
        for (const auto& child : view.subviews()) {
            if (holdsText(*child, text)) return true;
        }
        return false;
    }
    static std::size_t count(const std::vector<std::string>& texts, const std::string& text) {
        // Exact matches only: tips {"A", "B", "A"} with "A" give 2. This is how "told once" is
        // checked.
        return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
    }
    std::shared_ptr<LoginViewController> openLogin() {
        // Clears the token, puts a new login screen alone in a new stack and window, makes that
        // the delegate's window, and runs the loop until idle so the screen is laid out before
        // text is typed.
        JXSingleton::shareInstance().global.userModel.token.reset();
        auto login = std::make_shared<LoginViewController>();
        stack = std::make_shared<AbsNavigationController>(login);
        window = showInWindow(stack);
        AppDelegate::shared().window = window;
        app.runLoop().runUntilIdle();
        return login;
    }
};

// The login and the code request send requests that tip nothing themselves: the screen tells every failure, once.
TEST_F(FailedAnswersTest, TheLoginAndTheCodeRequestTellEveryFailureOnce) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        // Reset first because the "no answer" kind of the previous round left apiHost on the
        // closed host.
        app.services().config().set("apiHost", server.host());
        // Only the login POST is armed here; the code request gets its own failure below.
        failure.set(server, app, "POST", kLogin);
        auto login = openLogin();
        ASSERT_TRUE(typeText(login->accountTextField, "13800000001"));
        ASSERT_TRUE(typeText(login->passwordTextField, "mulan123"));
        ASSERT_TRUE(tap(login->loginButton));
        settleAll();
        // Exactly one tip in the failure's words, so the request and the screen do not both tell
        // it.
        EXPECT_EQ(count(tips(), failure.told), 1u) << screenOutline();
        // The login button must be enabled again so the user can try once more.
        EXPECT_TRUE(login->loginButton->isEnabled());
        // Lets the tip expire so the code request's count starts from none.
        app.advance(3);  // the tip goes

        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "GET", kSendCode);
        ASSERT_TRUE(tap(login->noPasswordLoginButton));  // the code mode starts with an empty phone
        ASSERT_TRUE(typeText(login->accountTextField, "13800000001"));
        ASSERT_TRUE(tapText("获取验证码"));
        settleAll();
        EXPECT_EQ(count(tips(), failure.told), 1u) << screenOutline();
        // The label keeps its text, so no countdown started for the failed send.
        EXPECT_EQ(login->securitycodeLabel->text(), "获取验证码") << "no countdown for a code never sent";
        app.advance(3);
    }
}

// The account forms whose requests tip their failures and which tell them again on the screen: a refusal whose
// message reads "操作成功" is told as what it is, a damaged answer, and never in its own words.
TEST_F(FailedAnswersTest, TheAccountFormsNeverTellARefusalAsASuccess) {
    // name goes into the trace, path is the route replaced with a refusal, and act drives the
    // screen until that request is sent.
    struct Form {
        const char* name;
        const char* path;
        std::function<void()> act;  // opens the form and sends the request
    };
    // Opens a fresh emergency-contact screen with a phone filled in. Three of the forms start from
    // it.
    const auto emergency = [this] {
        auto contact = std::make_shared<EmergencyContactViewController>();
        contact->EmergencyContactString = "13900000000";
        open(contact);
        return contact;
    };
    const std::vector<Form> forms{
        {"紧急联系人: the code", "/jxapi/userapi/getEmergentPhoneValidateCode.do",
         [&] { ASSERT_TRUE(tap(emergency()->getVerification)); }},
        {"紧急联系人: saving", "/jxapi/userapi/saveEmergentPhone.do",
         [&] {
             auto contact = emergency();
             ASSERT_TRUE(typeText(contact->VerificationTextfiled, "135790"));
             contact->view()->endEditing(true);
             ASSERT_TRUE(tap(contact->finishButton));
         }},
        {"语音验证码", "/jxapi/userapi/outCall.do", [&] { emergency()->securityCode->clickVoiceSecurityCodeBtn(); }},
        {"绑定手机号", "/jxapi/userapi/wxLoginBind.do",
         [&] {
             auto binding = std::make_shared<BindingPhoneNumberViewController>();
             binding->openid = "oMLnew";
             open(binding);
             ASSERT_TRUE(typeText(binding->accountTextField, "13900000077"));
             ASSERT_TRUE(typeText(binding->securityCodeTextField, "135790"));
             ASSERT_TRUE(tap(binding->nextBtn));
         }},
        {"重置密码", "/jxapi/userapi/forGetPwd.do",
         [&] {
             auto reset = std::make_shared<FindPasswordViewController>();
             reset->forgetAccount = "13800000001";
             open(reset);
             ASSERT_TRUE(typeText(reset->securityCodeTextField, "135790"));
             ASSERT_TRUE(typeText(reset->passwordTextField, "mulan456"));
             ASSERT_TRUE(tap(reset->nextBtn));
         }},
        {"修改密码", "/jxapi/userapi/updatePwd.do",
         [&] {
             auto change = std::make_shared<JXUpdatePasswordViewController>();
             open(change);
             ASSERT_TRUE(typeText(change->currentPasswordTextField, "mulan123"));
             ASSERT_TRUE(typeText(change->resetPasswordTextField, "mulan456"));
             ASSERT_TRUE(typeText(change->confirmPasswordTextField, "mulan456"));
             change->view()->endEditing(true);
             ASSERT_TRUE(tap(change->updatePasswordButton));
         }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // A refusal (code "500") carrying a success message. The expectations below need it
        // treated as a damaged answer.
        server.route("POST", form.path, json{{"code", "500"}, {"msg", "操作成功"}});
        form.act();
        settleAll();
        // Proves the request was really sent, so empty tip counts cannot pass merely because the
        // form never called the server.
        ASSERT_FALSE(requestsTo(form.path).empty());
        EXPECT_EQ(count(tips(), "操作成功"), 0u) << screenOutline();
        EXPECT_EQ(count(tips(), kBadAnswer), 1u) << screenOutline();
        // Lets the kBadAnswer tip expire so the next form's count starts at zero.
        app.advance(3);  // the tip goes
    }
}

// A list whose first answer failed tells the failure where its empty text would stand, and "重新加载" asks again;
// a count or an amount never answered reads "--".
TEST_F(FailedAnswersTest, ListsAndCountsNeverReadAsEmptyWhenTheirAnswerFailed) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        app.services().config().set("apiHost", server.host());
        // Only the orders list is armed; the wallet and coupon requests are armed in turn below.
        failure.set(server, app, "POST", kOrders);
        auto orders = std::make_shared<OrderListViewController>();
        open(orders);
        settleAll();
        // Neither the empty-list text nor its 去找车 action may appear for a failed load.
        EXPECT_TRUE(viewsWithText("您还没有进行中的订单").empty()) << screenOutline();
        EXPECT_TRUE(viewsWithText("去找车").empty());
        auto failed = failureView(*orders->orderTable);
        ASSERT_TRUE(failed) << screenOutline();
        EXPECT_TRUE(holdsText(*failed, failure.told));
        // The failure view stands in place of the rows, so a tip beside it would tell the failure
        // twice.
        EXPECT_TRUE(tips().empty()) << "told once, in place of the rows";
        app.services().config().set("apiHost", server.host());
        // Host reset and a one-order answer routed before the retry, so the list must end with
        // exactly that one row and no failure view.
        server.route("POST", kOrders, okAnswer({{"listOrder", json::array({{{"id", "30101"}, {"orderState", "1"}}})}}));
        ASSERT_TRUE(tap(failed->retryButton));
        settleAll();
        EXPECT_EQ(orders->orderListArray.size(), 1u);
        EXPECT_FALSE(failureView(*orders->orderTable));

        // Re-arms the failure for the money request. For "no answer" this points apiHost at the
        // closed host again.
        failure.set(server, app, "POST", kMoney);
        auto wallet = std::make_shared<MyWalletViewController>();
        open(wallet);
        settleAll();
        // Both the balance and the first row's detail read "--", never an amount such as 0.
        EXPECT_EQ(wallet->balanceLabel->text(), "--");
        EXPECT_EQ(wallet->tableView->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), "--");
        app.services().config().set("apiHost", server.host());
        // Unlike the lists, the wallet tells its failure as a tip, so that tip must expire before
        // the coupon check of tips().empty().
        app.advance(3);  // the wallet's tip goes

        failure.set(server, app, "POST", kCoupons);
        auto coupons = std::make_shared<CouponViewController>();
        open(coupons);
        settleAll();
        EXPECT_TRUE(viewsWithText("暂无优惠券").empty()) << screenOutline();
        ASSERT_TRUE(failureView(*coupons->tableView)) << screenOutline();
        EXPECT_TRUE(holdsText(*failureView(*coupons->tableView), failure.told));
        // Holds only because the wallet's tip was advanced away above.
        EXPECT_TRUE(tips().empty());
        app.services().config().set("apiHost", server.host());
    }
}

// The nearby list's request tips nothing itself: a first page that failed is told once, on the page, never as
// "no cars near this place"; "重新加载" asks again.
TEST_F(FailedAnswersTest, TheNearbyListTellsAFailedFirstPageOnceAndAsksAgain) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "POST", kSearchPath);
        auto model = std::make_shared<CustomSearchModel>(CustomSearchModel::forNearbyMap());
        // A nearby search needs a position, so one is set on the model before the screen takes it.
        model->userLatitude = "39.9968";
        model->userLongitude = "116.481";
        auto list = std::make_shared<NearByDetailController>();
        list->setSearchModel(model);
        list->setCity("北京");
        open(list);
        settleAll();
        EXPECT_TRUE(viewsWithText("该位置附近暂无车辆").empty()) << screenOutline();
        ASSERT_TRUE(list->noDataView && list->noDataView->retryButton) << screenOutline();
        // The failure's words appear exactly once anywhere on the screen, which rules out a tip as
        // well as a second label.
        EXPECT_EQ(viewsWithText(failure.told).size(), 1u) << "told once, on the page, with no tip beside it";
        EXPECT_TRUE(tips().empty());

        app.services().config().set("apiHost", server.host());
        server.route("POST", kSearchPath, okAnswer({{"sum", "1"}, {"carList", cars(1)}}));
        ASSERT_TRUE(tap(list->noDataView->retryButton));
        settleAll();
        // One page entry, because the retried answer carries cars(1).
        EXPECT_EQ(list->pages.shown().size(), 1u);
        // After a good answer, noDataView is cleared to null rather than merely hidden, and the
        // car table exists.
        EXPECT_FALSE(list->noDataView);
        EXPECT_TRUE(list->tableViewCarList);
    }
}

// A screen that loads a list or a record, where it tells a failure, what it must not say then, and an answer that
// loads it.
struct LoadingScreen {
    // One row of the table-driven test: method and path of the screen's loading request, make
    // builds a fresh screen for each round, and place picks the view whose direct subviews
    // failureView searches.
    const char* name;
    const char* method;
    const char* path;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    std::function<ui::View&(ui::ViewController&)> place;  // the view the failure is laid over
    std::vector<std::string> emptyTexts;                  // what it says of nothing, never of a failure
    json loaded;                                          // the data of an answer that loads it
    // When set, a button title that must be absent while the load has failed and present once the
    // retry succeeds.
    const char* save = nullptr;  // a form's button, never offered before the record loaded (its defaults)
};

// The view a member of the screen holds.
template <class Screen, class Place>
std::function<ui::View&(ui::ViewController&)> at(std::shared_ptr<Place> Screen::*member) {
    // Turns a pointer to a shared_ptr member into a place function. The cast is static, so each
    // entry must pair the member with the very screen type its make returns.
    return [member](ui::ViewController& screen) -> ui::View& { return *(static_cast<Screen&>(screen).*member); };
}

std::vector<LoadingScreen> loadingScreens() {
    // An empty array as the retried list: the retry then succeeds with no rows, which still must
    // remove the failure view.
    const json none = json::array();
    // For screens whose failure view is laid over their root view instead of a table or scroll
    // view.
    const auto whole = [](ui::ViewController& screen) -> ui::View& { return *screen.view(); };
    return {
        {"我的消息", "POST", "/jxapi/userapi/pushMessageList.do", [] { return std::make_shared<MessageListViewController>(); },
         at(&MessageListViewController::tableView), {"暂无消息记录"}, {{"pushMessageList", none}}},
        {"收支明细", "POST", "/jxapi/userapi/getUserBillList.do",
         [] { return std::make_shared<SettingPaymentDetailsViewController>(); },
         at(&SettingPaymentDetailsViewController::tableView), {"暂未有相关数据"}, {{"billRecord", none}}},
        {"提现记录", "GET", "/jxapi/userapi/listTKitingApply.do",
         [] { return std::make_shared<ShowCashRecordViewController>(); }, at(&ShowCashRecordViewController::tableView),
         {"暂未有相关数据"}, {{"listTKitingApply", none}}},
        {"车辆管理", "POST", "/jxapi/carapi/listUserCar.do",
         [] {
             // Stored in the defaults before the screen is built, so the screen starts with its
             // coach mark already marked seen.
             platform::Services::current().defaults().setBool(OwnerViewController::kCoachMarkKey, true);  // seen
             return std::make_shared<OwnerViewController>();
         },
         at(&OwnerViewController::tableView), {}, {{"listcar", none}}},
        {"我的发布", "POST", "/jxapi/carapi/needCarPlanList.do", [] { return std::make_shared<MyNeedRentCarViewController>(); },
         at(&MyNeedRentCarViewController::myTableView), {}, {{"list", none}}},
        {"租车需求", "POST", "/jxapi/carapi/needCarPlanList.do", [] { return std::make_shared<AllNeedRentCarViewController>(); },
         at(&AllNeedRentCarViewController::myTableView), {}, {{"list", none}}},
        {"租客认证", "POST", "/jxapi/userapi/tenantPictures.do",
         [] {
             auto screen = std::make_shared<RenterMaterialAuthViewController>();
             screen->userModel = JXSingleton::shareInstance().global.userModel;
             return screen;
         },
         at(&RenterMaterialAuthViewController::slotView), {}, {{"images", none}}},
        {"车主认证", "POST", "/jxapi/carapi/getCarCertificatePic.do",
         [] {
             auto screen = std::make_shared<OwnerMaterialAuthViewController>();
             screen->materialType = 1;
             screen->carId = "20032";
             return screen;
         },
         at(&OwnerMaterialAuthViewController::materialView), {}, {{"images", none}}},
        {"车辆详情", "POST", "/jxapi/carapi/carDetail.do",
         [] {
             auto screen = std::make_shared<CarDetailViewController>();
             // carModel starts empty, so it is emplaced before its id is set.
             screen->carModel.emplace();
             screen->carModel->id = "20002";
             return screen;
         },
         [](ui::ViewController& screen) -> ui::View& { return *screen.view(); }, {"暂无评价"},
         {{"car", {{"id", "20002"}, {"carName", "大众 朗逸"}}}}},
        {"全部评价", "POST", "/jxapi/carapi/carComment.do",
         [] {
             auto screen = std::make_shared<MoreCommentViewController>();
             screen->carDetailModel.id = "20002";
             return screen;
         },
         at(&MoreCommentViewController::commentTableView), {}, {{"listComment", none}}},
        {"车辆资料", "POST", "/jxapi/carapi/carManageDetail.do",
         [] {
             auto screen = std::make_shared<CarManageDetailViewController>();
             screen->carManageModel.carId = "20002";
             return screen;
         },
         at(&CarManageDetailViewController::scrollView), {}, {{"car", {{"id", "20002"}, {"plateNum", "京A12345"}}}}},
        {"车辆照片", "POST", "/jxapi/carapi/getCarImg.do",
         [] {
             auto screen = std::make_shared<OwnerCarImagesViewController>();
             screen->carId = "20002";
             return screen;
         },
         at(&OwnerCarImagesViewController::scrollView), {}, {{"images", none}}},
        {"计划出租", "POST", "/jxapi/carapi/searchCarRentPlan.do",
         [] {
             auto screen = std::make_shared<MyRentPlanningViewController>();
             screen->formType = 2;
             screen->carId = "20002";
             return screen;
         },
         at(&MyRentPlanningViewController::tableView), {}, {{"list", none}}},
        {"违章查询", "POST", "/jxapi/carapi/listCarIllegal.do",
         [] {
             auto screen = std::make_shared<PeccancyListViewController>();
             screen->plateNum = "京A12345";
             return screen;
         },
         at(&PeccancyListViewController::tableView), {"暂无数据"}, {{"list", none}}},
        {"我的收藏", "POST", "/jxapi/carapi/collectCarList.do", [] { return std::make_shared<MyCollectionViewController>(); },
         at(&MyCollectionViewController::tableView), {}, {{"carList", none}}},
        {"场景车辆", "POST", "/jxapi/appindexapi/getCarListByScene.do",
         [] { return std::make_shared<CarListViewController>(); }, at(&CarListViewController::tableView), {},
         {{"listcar", none}}},
        {"热门品牌", "POST", "/jxapi/appindexapi/getHotBrandCarList.do",
         [] {
             auto screen = std::make_shared<CarHearderListViewController>();
             screen->sceneId = "621";
             screen->fromType = 0;
             return screen;
         },
         at(&CarHearderListViewController::tableView), {}, {{"listcar", none}}},
        {"发现", "POST", "/jxapi/appindexapi/getFeatureList.do", [] { return std::make_shared<HomeFoundViewController>(); },
         at(&HomeFoundViewController::homeScenesTableView), {}, {{"tIndexScenes", none}}},
        {"专题", "POST", "/jxapi/appindexapi/getFeatureList.do", [] { return std::make_shared<ActivityTopicViewController>(); },
         at(&ActivityTopicViewController::tableView), {"未找到合适的车辆哦!"}, {{"featureList", none}}},
        {"订单详情", "POST", "/jxapi/orderapi/orderDetailApp.do",
         [] {
             auto screen = std::make_shared<RentOrderDetailViewController>();
             screen->orderId = "30101";
             return screen;
         },
         at(&RentOrderDetailViewController::tableView), {}, {{"orderState", "1"}}},
        {"租车请求", "POST", "/jxapi/smartCarApi/carRentalRequest.do",
         [] {
             auto screen = std::make_shared<OwnerResponseDetailViewController>();
             screen->transitId = "7";
             return screen;
         },
         [](ui::ViewController& screen) -> ui::View& { return *screen.view(); }, {},
         {{"listCar", {{"transitId", "7"}, {"carName", "大众 朗逸"}}}}},
        {"一键租车应答", "POST", "/jxapi/smartCarApi/carRentalRequestList.do",
         [] { return std::make_shared<OwnerResponseListViewController>(); },
         at(&OwnerResponseListViewController::aKeyTableView), {}, {{"listCar", none}}},
        // The setting forms: their defaults are not the car's values.
        {"自动接单", "POST", "/jxapi/carapi/getAutoConnectConfig.do",
         [] {
             auto form = std::make_shared<AutoOrderViewController>();
             form->carDetailModel->id = "20002";
             return form;
         },
         whole, {}, {{"car", {{"id", "20002"}}}}, "保存"},
        {"促销工具", "POST", "/jxapi/carapi/getCarDiscount.do",
         [] {
             auto form = std::make_shared<PromotionToolsViewController>();
             form->carId = "20002";
             return form;
         },
         whole, {}, {{"discount3", "9.5"}}, "保存"},
        {"出租价格", "GET", "/jxapi/dicapi/getCarCategoryByCarId.do", [] { return std::make_shared<CarPriceViewController>(); },
         whole, {}, {{"rent", "200"}, {"minRent", "100"}, {"maxRent", "300"}}, "保存"},
        {"车辆配置", "POST", "/jxapi/carapi/carConfigList.do",
         [] { return std::make_shared<CarConfigurationViewController>(); }, whole, {},
         {{"carConfigList", json::array({{{"carConfig", "倒车雷达"}}})}}, "完成"},
        {"个人中心", "POST", "/jxapi/userapi/searchUserInfo.do", [] { return std::make_shared<PersonCenterController>(); },
         at(&PersonCenterController::tableViewPerson), {}, {{"baseUser", {{"nickName", "小林"}}}}},
        {"驾驶评分", "POST", "/jxapi/obdapi/rentDriveData.do", [] { return std::make_shared<DriverScoreViewController>(); },
         at(&DriverScoreViewController::tableView), {}, {{"driveData", none}}},
        {"翼支付", "POST", "/jxapi/bestpayapi/bestpayCardList.do", [] { return std::make_shared<YiPayViewController>(); },
         at(&YiPayViewController::tableView), {}, {{"listCard", none}}},
        {"故障码", "GET", "/jxapi/obdapi/getCarFaults.do",
         [] {
             auto faults = std::make_shared<ErrorCodeCheckViewController>();
             faults->carId = "20002";
             return faults;
         },
         at(&ErrorCodeCheckViewController::currentTableView), {"暂无数据"}, {{"faults", none}}},
        {"车况检测", "GET", "/jxapi/obdapi/carDetection.do",
         [] {
             auto check = std::make_shared<CarCheckViewController>();
             check->carId = "20002";
             return check;
         },
         whole, {"暂无数据"}, {{"carDetection", {{"voltage", "12.6"}}}}},
    };
}

// Every screen that loads a list or a record tells a first answer that failed on its page, in the failure's own
// words and once, never in the words of an empty list; "重新加载" asks again and a good answer takes its place.
TEST_F(FailedAnswersTest, EveryListAndRecordScreenTellsAFailedLoadOnItsPageAndAsksAgain) {
    // Every screen meets every failure kind: 31 screens by 4 kinds is 124 rounds, each with a new
    // screen.
    for (const auto& screen : loadingScreens()) {
        for (const auto& failure : failures()) {
            SCOPED_TRACE(std::string(screen.name) + ", " + failure.name);
            app.services().config().set("apiHost", server.host());
            // Arms only this screen's loading request. Its other requests stay unrouted and fail
            // on their own.
            failure.set(server, app, screen.method, screen.path);
            auto shown = screen.make();
            open(shown);
            settleAll();
            // Resolved after settling, since the view the failure is laid over may only exist once
            // the screen has loaded.
            ui::View& place = screen.place(*shown);
            auto failed = failureView(place);
            ASSERT_TRUE(failed) << screenOutline();
            EXPECT_TRUE(holdsText(*failed, failure.told)) << screenOutline();
            // The empty-list texts must be absent, so a failure never reads as "nothing here".
            for (const auto& text : screen.emptyTexts) EXPECT_TRUE(viewsWithText(text).empty()) << text;
            if (screen.save) {
                EXPECT_TRUE(viewsWithText(screen.save).empty()) << "defaults offered to save";
            }
            // The screen's other requests, unrouted, fail in the layer's words; the envelope's are this one's alone.
            if (failure.told != kNoAnswer && failure.told != kBadAnswer) {
                EXPECT_EQ(count(tips(), failure.told), 0u) << "told once, on the page";
            }

            app.services().config().set("apiHost", server.host());
            server.route(screen.method, screen.path, okAnswer(screen.loaded));
            // The retry must send the request again and show the routed good answer.
            ASSERT_TRUE(tap(failed->retryButton));
            settleAll();
            EXPECT_FALSE(failureView(place)) << screenOutline();
            if (screen.save) {
                EXPECT_FALSE(viewsWithText(screen.save).empty()) << screenOutline();
            }
            // Lets the other requests' tips expire so they cannot reach the next round's counts.
            app.advance(3);  // the tips of the screen's other requests go
        }
    }
}

// A list or a record already shown stays when a later answer fails: the failure is a tip over it.
TEST_F(FailedAnswersTest, WhatWasShownStaysWhenALaterAnswerFails) {
    server.route("POST", "/jxapi/userapi/pushMessageList.do",
                 okAnswer({{"pushMessageList", json::array({{{"id", "1"}, {"message", "您的订单已确认"},
                                                             {"createTime", "2016-05-18 10:00:00"}}})}}));
    auto messages = std::make_shared<MessageListViewController>();
    open(messages);
    settleAll();
    ASSERT_FALSE(messages->messages.empty());
    server.route("POST", "/jxapi/userapi/pushMessageList.do", Reply::text("<html>busy</html>", 503, "text/html"));
    // Called directly, in place of a pull, to reload the list after the route was switched to a
    // failure.
    messages->headerRereshing();
    settleAll();
    // The loaded message stays in the model and on screen, once.
    EXPECT_FALSE(messages->messages.empty());
    EXPECT_EQ(viewsWithText("您的订单已确认").size(), 1u) << screenOutline();
    // Data was already shown, so there is no failure view over the list; the failure goes to a
    // single tip instead.
    EXPECT_FALSE(failureView(*messages->tableView));
    EXPECT_EQ(count(tips(), kBadAnswer), 1u);
    app.advance(3);

    server.route("POST", "/jxapi/carapi/carDetail.do", okAnswer({{"car", {{"id", "20002"}, {"carName", "大众 朗逸"}}}}));
    auto detail = std::make_shared<CarDetailViewController>();
    detail->carModel.emplace();
    detail->carModel->id = "20002";
    open(detail);
    settleAll();
    ASSERT_TRUE(detail->carDetail);
    server.route("POST", "/jxapi/carapi/carDetail.do", json{{"code", "503"}, {"msg", "服务器繁忙"}}, 503);
    // Asks for the detail again, now against the 503 envelope.
    detail->getDetailInfo();
    settleAll();
    EXPECT_TRUE(detail->carDetail);
    // The detail record and its table stay visible, with no failure view over the root.
    EXPECT_FALSE(detail->tableView->isHidden());
    EXPECT_FALSE(failureView(*detail->view()));
    EXPECT_EQ(count(tips(), "服务器繁忙"), 1u);
}

// The comments of a car shown whose answer failed are not known: "租客评价(--)", never "暂无评价". The deposit
// reduction's states never answered read "--", never an empty row.
TEST_F(FailedAnswersTest, CountsAndStatesNeverAnsweredReadDashes) {
    server.route("POST", "/jxapi/carapi/carDetail.do", okAnswer({{"car", {{"id", "20002"}, {"carName", "大众 朗逸"}}}}));
    // The detail itself loads, but the comments answer is not JSON, so the comment count stays
    // unknown.
    server.route("POST", "/jxapi/carapi/carComment.do", Reply::text("oops", 200));
    auto detail = std::make_shared<CarDetailViewController>();
    detail->carModel.emplace();
    detail->carModel->id = "20002";
    open(detail);
    settleAll();
    EXPECT_TRUE(viewsWithText("暂无评价").empty()) << screenOutline();
    // The unknown count reads "--" inside the heading, never as zero or "no comments".
    EXPECT_FALSE(viewsWithText("租客评价(--)").empty()) << screenOutline();
    app.advance(3);

    auto& global = JXSingleton::shareInstance().global;
    // Both shared models are cleared, so the rows cannot be filled from values an earlier test
    // left behind.
    global.zhimaInfoModel.reset();
    global.positionModel.reset();
    auto sesame = std::make_shared<SesameViewController>();
    open(sesame);
    settleAll();
    for (long row : {0, 1}) {
        // A cell of another type casts to null, which the ASSERT then catches.
        auto cell = std::dynamic_pointer_cast<CommonTableViewCell>(sesame->currentTableView->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        // Rows 0 and 1 of the first section both read "--", never an empty detail.
        EXPECT_EQ(cell->detailLabel->text(), "--");
    }
}

}  // namespace
}  // namespace mulan::test
