// What the buttons of the order reminder card do: open the hand-over notice, the order map, the car check or the
// order extension, offer calls, and send the pick-up and return confirmations.
#include "Services/Models/OrderModels.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWOrder.h"
#include "booking/OrderCommitViewController.h"
#include "controls/BlockAlert.h"
#include "device/CarCheckViewController.h"
#include "home/HomeImages.h"
#include "home/HomeOrderRemindContent.h"
#include "home/HomeViewController.h"
#include "misc/JXH5tmlViewController.h"
#include "orders/OrderMapViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"

namespace mulan {

namespace {

// Passed through home::webAddress to build the hand-over notice page.
constexpr const char* kHandOverNoticePath = "/wap/helpCenter/carChange.html";

// A model without an order gives a default order, so callers read empty optionals instead of
// failing.
RemindOrderModel handleOrderOrder(const HomeOrderRemindModel& model) { return model.order.value_or(RemindOrderModel{}); }
RemindCarModel handleOrderCar(const HomeOrderRemindModel& model) {
    // Likewise, an order without a car gives a default car.
    return handleOrderOrder(model).car.value_or(RemindCarModel{});
}

// Sends the event with no parameters.
void handleOrderEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }

// An alert without title: the message with "取消" and the other buttons, answering through the block.
void handleOrderAsk(const std::string& message, const char* cancel, std::vector<std::string> others,
                    AlertView::CompletionBlock completion) {
    // Empty title. A null completion, as in openOrderMap, means a plain notice with no action.
    auto alert = AlertView::make("", message, cancel, std::move(others));
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

}  // namespace

void HomeViewController::HomeOrderRemindViewByBackNoticeBtnDidClick(HomeOrderRemindView& card,
                                                                    const HomeOrderRemindModel&) {
    // Every handler here hides the card first, whatever it does next.
    card.hidden();
    auto notice = std::make_shared<JXH5tmlViewController>();
    notice->navigationBarTitle = "取还车须知";
    notice->htmlUrl = home::webAddress(kHandOverNoticePath);
    push(notice);
}

void HomeViewController::openOrderMap(const HomeOrderRemindModel& model, const std::string& noDeviceMessage) {
    const RemindCarModel car = handleOrderCar(model);
    // The map needs the car's device code; without it the caller's message is shown instead, with
    // a single "知道了" button.
    if (car.obdCode.value_or("").empty()) {
        handleOrderAsk(noDeviceMessage, "知道了", {}, nullptr);
        return;
    }
    auto map = std::make_shared<OrderMapViewController>();
    map->carId = car.id;
    OrderCarModel place;
    place.latitude = car.latitude;
    place.longitude = car.longitude;
    place.address = car.address;
    // A fresh detail model is created that carries only the car's position and address.
    map->detailModel.emplace().car = place;
    push(map);
}

void HomeViewController::HomeOrderRemindViewbyCarAddressBtnDidClick(HomeOrderRemindView& card,
                                                                    const HomeOrderRemindModel& model) {
    card.hidden();
    // For the pick-up address button, the no-device case shows the address itself.
    openOrderMap(model, "您的取车地点为:" + handleOrderCar(model).address.value_or(""));
}

void HomeViewController::HomeOrderRemindViewarJXbotMapBtnDidClick(HomeOrderRemindView& card,
                                                                  const HomeOrderRemindModel& model) {
    card.hidden();
    openOrderMap(model, "您的车辆没有安装JXBot设备,如需帮助,请联系客服!");
}

void HomeViewController::HomeOrderRemindViewcontactOwnerBtnDidClick(HomeOrderRemindView& card,
                                                                    const HomeOrderRemindModel& model) {
    card.hidden();
    const RemindCarModel car = handleOrderCar(model);
    // Calls the car's owner, by the name and phone on the remind's car.
    callRentOrOwnerWithName(car.userName.value_or(""), car.userPhone);
}

void HomeViewController::HomeOrderRemindViewcontactCompanyBtnDidClick(HomeOrderRemindView& card,
                                                                      const HomeOrderRemindModel&) {
    card.hidden();
    // The hotline number comes from the platform config and is only shown in the message.
    const std::string hotline = platform::Services::current().config().string("hotline");
    handleOrderAsk("拨打客服电话：" + hotline, "取消", {"呼叫"}, [](long index) {
        // Index 1 is "呼叫".
        if (index == 1) makingACall();
    });
}

// Two steps: ask the question, then build an NWOrder only on "确定". The send callback chooses which
// confirmation the request makes.
void HomeViewController::confirmOrder(const std::string& question, std::function<void(NWOrder&)> send,
                                      bool tipOnFailure) {
    handleOrderAsk(question, "取消", {"确定"},
                   bindWeak(*this, [send = std::move(send), tipOnFailure](HomeViewController& home, long index) {
                       if (index != 1) return;
                       auto request = std::make_shared<NWOrder>();
                       // The completion is set before send runs, so the request already has it
                       // when it starts.
                       request->setCompletion(bindWeak(home, [tipOnFailure](HomeViewController& screen,
                                                                           const ApiAnswer& answer) {
                           // Without an envelope the request layer's own tip is the only one.
                           if (!answer.ok() && tipOnFailure && answer.message) screen.showMessage(answer.failureTip());
                       }));
                       send(*request);
                   }));
}

void HomeViewController::HomeOrderRemindViewconfirmToTakeCarBtnDidClick(HomeOrderRemindView& card,
                                                                        const HomeOrderRemindModel& model) {
    handleOrderEvent("OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    card.hidden();
    // Only the id is captured, so the closure keeps no copy of the whole model.
    const mapping::Text orderId = handleOrderOrder(model).id;
    confirmOrder("您确认取车吗？", [orderId](NWOrder& request) { request.confirmTakeCarRequestWithOrderId(orderId); },
                 true);
}

void HomeViewController::HomeOrderRemindViewreletCarBtnDidClick(HomeOrderRemindView& card,
                                                                const HomeOrderRemindModel& model) {
    handleOrderEvent("OrderDetail_Tenant_RenewalClick_V3.1.0");
    card.hidden();
    const RemindOrderModel order = handleOrderOrder(model);
    auto extension = std::make_shared<OrderCommitViewController>();
    // The same Beijing-time text the card shows: the order screens read server times so.
    extension->preBackCarTime = home::returnTimeText(order);
    extension->txCarId = handleOrderCar(model).id;
    extension->orderId = order.id;
    extension->orderCommitEnterType = 1;
    push(extension);
}

void HomeViewController::HomeOrderRemindViewconfirmToBackCarBtnDidClick(HomeOrderRemindView& card,
                                                                        const HomeOrderRemindModel& model) {
    handleOrderEvent("OrderDetail_Tenant_PickupConfirmButtonClick_V3.1.0");
    card.hidden();
    const mapping::Text orderId = handleOrderOrder(model).id;
    // The tenant's return confirmation sends "0"; the owner's version below sends "1".
    confirmOrder("您确认还车吗？",
                 [orderId](NWOrder& request) { request.confirmBackCarRequestWithOrderId(orderId, "0"); }, true);
}

void HomeViewController::HomeOrderRemindViewcarCheckBtnDidClick(HomeOrderRemindView& card,
                                                                const HomeOrderRemindModel& model) {
    card.hidden();
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = handleOrderCar(model).id;
    push(check);
}

void HomeViewController::HomeOrderRemindViewcontactRentBtnDidClick(HomeOrderRemindView& card,
                                                                   const HomeOrderRemindModel& model) {
    card.hidden();
    const RemindOrderModel order = handleOrderOrder(model);
    callRentOrOwnerWithName(order.rentUserName.value_or(""), order.rentPhone);
}

void HomeViewController::HomeOrderRemindViewconfirmBackCarBtnDidClick(HomeOrderRemindView& card,
                                                                      const HomeOrderRemindModel& model) {
    handleOrderEvent("OrderDetail_Owner_PickupConfirmButtonClick_V3.1.0");
    card.hidden();
    const RemindOrderModel order = handleOrderOrder(model);
    // The owner can confirm only when the order state is "5"; any other state shows the wait
    // message and sends nothing.
    if (order.orderState.value_or("") != "5") {
        showMessage("租客还未确认还车，请等待");
        return;
    }
    const mapping::Text orderId = order.id;
    confirmOrder("确认租客已还车吗？",
                 [orderId](NWOrder& request) { request.confirmBackCarRequestWithOrderId(orderId, "1"); }, false);
}

}  // namespace mulan
