/*
 * Checks the order-reminder card the home builds from the reminder answer, for both login types.
 * For each button it covers the analytics event, the alert or screen the button leads to, and the
 * take-car or return request it sends only after confirmation. Tests answer kRemind with a
 * reminder(), open the home and press buttons by their text. press() advances the clock 0.2
 * seconds before settling, because the button's action runs only after that burst. An action
 * closes the card, so showCardAgain() rebuilds it before the next press; tip checks leave out the
 * side menu's tip caused by the fixture's failing detail route.
 */
#include "home/HomeFixture.h"

#include "booking/OrderCommitViewController.h"
#include "device/CarCheckViewController.h"
#include "misc/JXH5tmlViewController.h"
#include "orders/OrderMapViewController.h"
#include "platform/Services.h"
#include "platform/outside/UrlOpener.h"
#include "support/Answers.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

constexpr const char* kTakeCar = "/jxapi/orderapi/confirmByCar.do";
constexpr const char* kBackCar = "/jxapi/orderapi/confirmBackCar.do";

// The order is fixed as 30004 with car 20004. Only the login type, order state, return time (a
// seconds timestamp as a string) and device code vary.
json reminder(const char* role, const char* state, const char* backCarTime, const char* obd) {
    return {{"loginType", role},
            {"order",
             {{"id", "30004"},
              {"backCarTime", backCarTime},
              {"orderState", state},
              {"rentPhone", "13800000001"},
              {"rentUserName", "王晓明"},
              {"car",
               {{"id", "20004"},
                {"address", "成都市锦江区春熙路123号"},
                {"carName", "别克 英朗"},
                {"latitude", "30.657420"},
                {"longitude", "104.080940"},
                {"plateNum", "川A·2P5L9"},
                {"obdCode", obd},
                {"userPhone", "13800000004"},
                {"userName", "赵立新"}}}}}};
}

class HomeOrderActionsTest : public HomeFixture {
protected:
    // The card of this reminder over a new home screen.
    void openWith(const json& remind) {
        // The route must be set before open(), because the home asks for the reminder at start.
        server.route("POST", kRemind, okAnswer(remind));
        open();
    }
    // The card again, as the next reminder answer brings it.
    void showCardAgain() {
        // Rebuilding the card in place keeps the stack, the event log and the server's request
        // log, unlike a second open().
        home->setUpHomeOrderRemindView();
        settle();
    }
    // Taps the card's button; its action runs after the button's 0.2-second burst.
    void press(const char* title) {
        ASSERT_TRUE(tapText(title)) << screenOutline();
        // Without the 0.2-second advance, the tapped button's action would not have run yet.
        harness.advance(0.2);
        settle();
    }
    bool cardShown(const char* title) const { return !viewsWithText(title).empty(); }
    std::string alertMessage() const {
        auto alert = topAlert();
        return alert ? alert->message() : std::string();
    }
    std::vector<std::string> alertButtons() const {
        std::vector<std::string> titles;
        if (auto alert = topAlert()) {
            for (long i = 0; i < alert->numberOfButtons(); ++i) titles.push_back(alert->buttonTitleAtIndex(i));
        }
        return titles;
    }
    template <class Screen>
    std::shared_ptr<Screen> pushed() {
        settle();
        // Null both when nothing was pushed and when the top screen is of another type.
        return stack->viewControllers().size() > 1 ? std::dynamic_pointer_cast<Screen>(top()) : nullptr;
    }
    // The tips up now, without the side menu's own about its failed detail request.
    static std::vector<std::string> shownTips() {
        std::vector<std::string> shown;
        for (auto& text : tips()) {
            // "稍后再试" is the message of the fixture's failing kUserDetail route, which the side
            // menu shows at start.
            if (text != "稍后再试") shown.push_back(text);
        }
        return shown;
    }
    const std::vector<platform::UrlOpener::Request>& calls() { return platform::UrlOpener::shared().requests(); }
};

TEST_F(HomeOrderActionsTest, ARentersCardBeforePickUpOpensTheNoticeShowsThePlaceAndOffersTheOwnersCall) {
    json remind = reminder("0", "3", "", "");
    // Overriding the id and address shows that the card uses the answer's own values.
    remind["order"]["id"] = "30003";
    remind["order"]["car"]["address"] = "北京市海淀区中关村大街27号";
    openWith(remind);
    ASSERT_TRUE(cardShown("待取车"));

    press("取车地点");
    // Using any button closes the card.
    EXPECT_FALSE(cardShown("待取车"));
    EXPECT_EQ(alertMessage(), "您的取车地点为:北京市海淀区中关村大街27号");
    EXPECT_EQ(alertButtons(), std::vector<std::string>{"知道了"});
    ASSERT_TRUE(pressAlertButton("知道了"));
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    showCardAgain();
    press("取还车须知");
    auto notice = pushed<JXH5tmlViewController>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->navigationBarTitle, "取还车须知");
    // The notice URL is built on the web host, which options() set to the loopback server.
    EXPECT_EQ(notice->htmlUrl, "https://" + server.host() + "/wap/helpCenter/carChange.html");
    stack->popToRootViewControllerAnimated(false);

    showCardAgain();
    press("联系车主");
    EXPECT_EQ(alertMessage(), "赵立新 : 13800000004");
    ASSERT_TRUE(pressAlertButton("呼叫"));
    ASSERT_FALSE(calls().empty());
    // The call goes to the owner's phone from the car's userPhone field.
    EXPECT_EQ(calls().back().url, "tel://13800000004");
}

TEST_F(HomeOrderActionsTest, ConfirmingThePickUpReportsAtTheTapAndSendsOnlyOnConfirm) {
    openWith(reminder("0", "3", "", ""));
    // Counting before the press isolates the one event the press adds.
    const std::size_t before = events().size();
    press("确认取车");
    // The event is in before the question is answered, and the card is already gone.
    ASSERT_EQ(events().size(), before + 1);
    EXPECT_EQ(events().back(), "OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    EXPECT_FALSE(cardShown("待取车"));
    EXPECT_EQ(alertMessage(), "您确认取车吗？");
    ASSERT_TRUE(pressAlertButton("取消"));
    settle();
    // Cancelling sends nothing and leaves the card closed.
    EXPECT_TRUE(requestsTo(kTakeCar).empty());
    EXPECT_FALSE(cardShown("待取车"));

    // A failed envelope, so the request layer shows the answer's msg as a tip.
    server.route("POST", kTakeCar, json{{"code", "1008"}, {"msg", "订单状态已变化，请刷新"}});
    showCardAgain();
    press("确认取车");
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    const auto sent = requestsTo(kTakeCar);
    ASSERT_EQ(sent.size(), 1u);
    // The order id comes from the reminder and the token from the signed-in user.
    EXPECT_EQ(sent[0].formValue("orderId"), "30004");
    EXPECT_EQ(sent[0].formValue("token"), "tok");
    // The request layer's tip, then the screen's own in its place: one shows.
    EXPECT_EQ(shownTips(), (std::vector<std::string>{"订单状态已变化，请刷新"}));
}

TEST_F(HomeOrderActionsTest, ARentersCarInUseIsExtendedOrReturned) {
    // The extension gets the return time as the card writes it, in Beijing time whatever the phone's zone.
    ScopedTimeZone zone("America/New_York");
    openWith(reminder("0", "4", "4102444800", ""));  // 2100-01-01 08:00 in Beijing
    press("续租");
    EXPECT_EQ(events().back(), "OrderDetail_Tenant_RenewalClick_V3.1.0");
    auto extension = pushed<OrderCommitViewController>();
    ASSERT_TRUE(extension);
    // Formatted in Beijing time even though the process zone is New York.
    EXPECT_EQ(extension->preBackCarTime, "2100-01-01 08:00");
    EXPECT_EQ(extension->txCarId, "20004");
    EXPECT_EQ(extension->orderId, "30004");
    EXPECT_EQ(extension->orderCommitEnterType, 1);
    stack->popToRootViewControllerAnimated(false);

    showCardAgain();
    press("联系客服");
    // The hotline comes from the client configuration and must not be empty, or the alert check
    // below would prove nothing.
    const std::string hotline = platform::Services::current().config().string("hotline");
    ASSERT_FALSE(hotline.empty());
    EXPECT_EQ(alertMessage(), "拨打客服电话：" + hotline);
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "呼叫"}));
    const std::size_t callsBefore = calls().size();
    ASSERT_TRUE(pressAlertButton("取消"));
    // Cancelling places no call.
    EXPECT_EQ(calls().size(), callsBefore);

    // Overdue: the return, whose confirmation gets no answer at all and so shows no tip of the screen.
    server.route("POST", kRemind, okAnswer(reminder("0", "4", "1000000000", "")));
    // A 502 with a plain-text body carries no envelope, so there is no msg for the screen to show.
    server.route("POST", kBackCar, Reply::text("down", 502));
    showCardAgain();
    press("确认还车");
    EXPECT_EQ(events().back(), "OrderDetail_Tenant_PickupConfirmButtonClick_V3.1.0");
    EXPECT_EQ(alertMessage(), "您确认还车吗？");
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    const auto sent = requestsTo(kBackCar);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("orderId"), "30004");
    // The loginType sent is the card's own, "0".
    EXPECT_EQ(sent[0].formValue("loginType"), "0");
    EXPECT_EQ(shownTips(), std::vector<std::string>{"服务器异常，请稍后重试"}) << "the request layer's, none of the screen";
}

TEST_F(HomeOrderActionsTest, AnOwnersCardOpensTheMapAndCheckAndConfirmsOnlyAReturnedCar) {
    // A device code is given so the card offers the map and the live check.
    openWith(reminder("1", "5", "4102444800", "JXB2004"));
    press("交车地点");
    auto map = pushed<OrderMapViewController>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->carId, "20004");
    // The map screen gets a detail model whose car carries the reminder's coordinates and address.
    ASSERT_TRUE(map->detailModel && map->detailModel->car);
    EXPECT_EQ(map->detailModel->car->latitude, "30.657420");
    EXPECT_EQ(map->detailModel->car->longitude, "104.080940");
    EXPECT_EQ(map->detailModel->car->address, "成都市锦江区春熙路123号");
    stack->popToRootViewControllerAnimated(false);

    showCardAgain();
    press("实时检测");
    auto check = pushed<CarCheckViewController>();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->carId, "20004");
    stack->popToRootViewControllerAnimated(false);

    showCardAgain();
    press("联系租客");
    EXPECT_EQ(alertMessage(), "王晓明 : 13800000001");
    ASSERT_TRUE(pressAlertButton("取消"));

    // A failed confirmation shows only the request layer's tip.
    server.route("POST", kBackCar, json{{"code", "1008"}, {"msg", "订单状态已变化，请刷新"}});
    showCardAgain();
    press("确认还车");
    EXPECT_EQ(events().back(), "OrderDetail_Owner_PickupConfirmButtonClick_V3.1.0");
    EXPECT_EQ(alertMessage(), "确认租客已还车吗？");
    ASSERT_TRUE(pressAlertButton("确定"));
    settle();
    const auto sent = requestsTo(kBackCar);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("orderId"), "30004");
    // The owner's card sends loginType "1".
    EXPECT_EQ(sent[0].formValue("loginType"), "1");
    EXPECT_EQ(shownTips(), std::vector<std::string>{"订单状态已变化，请刷新"});
}

// Operations the card of these states does not offer, reached through the delegate itself.
TEST_F(HomeOrderActionsTest, TheOwnersConfirmationWaitsForTheRenterAndAMapNeedsADevice) {
    openWith(json::object());
    // Owner role, state "4" and no device code: the delegate is called directly for operations
    // this card would not offer.
    auto model = HomeOrderRemindModel::fromJson(reminder("1", "4", "4102444800", ""));
    ASSERT_TRUE(model);
    auto card = HomeOrderRemindView::create(*model);
    card->show();
    home->HomeOrderRemindViewconfirmBackCarBtnDidClick(*card, *model);
    settle();
    // The card removes itself even though the confirmation is refused.
    EXPECT_FALSE(card->superview());
    EXPECT_EQ(events().back(), "OrderDetail_Owner_PickupConfirmButtonClick_V3.1.0");
    // The refusal shows a tip saying the renter has not confirmed the return yet; there is no
    // alert and no request.
    EXPECT_EQ(shownTips(), std::vector<std::string>{"租客还未确认还车，请等待"});
    EXPECT_FALSE(topAlert());
    EXPECT_TRUE(requestsTo(kBackCar).empty());

    // An empty device code brings up an alert instead of pushing the map.
    home->HomeOrderRemindViewarJXbotMapBtnDidClick(*card, *model);
    EXPECT_EQ(alertMessage(), "您的车辆没有安装JXBot设备,如需帮助,请联系客服!");
    EXPECT_EQ(alertButtons(), std::vector<std::string>{"知道了"});
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace mulan::test
