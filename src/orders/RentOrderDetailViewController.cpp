/*
 * Supplies the renter's side of the shared order detail screen. It registers, fills and measures
 * the renter header cell in the same way as the owner screen, and it dispatches the renter's bar
 * actions. The handlers push payment, deposit, renewal, chat and car detail screens, or confirm
 * pickup and return after a dialog through sendAction. The return confirmation is followed by
 * commentOrderClicked. The header's entries open the order map, call the owner, or open the bill
 * page and the help pages on detailWebHost.
 */
#include "orders/RentOrderDetailViewController.h"

#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "booking/OrderCommitViewController.h"
#include "cardetail/OpenCarDetail.h"
#include "misc/HelpOnlineServiceController.h"
#include "orders/OrderPageCommands.h"
#include "payment/PayDepositViewController.h"
#include "payment/PayViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"
#include "rules/SearchListRules.h"

namespace mulan {

void RentOrderDetailViewController::registerHeaderCell(ui::TableView& table) {
    // The factory lets the dequeue in headerCell build a new RentOrderHeaderCell when none can be
    // reused.
    table.registerCellFactory(RentOrderHeaderCell::kReuseIdentifier,
                              [](const std::string& id) { return std::make_shared<RentOrderHeaderCell>(id); });
}

std::shared_ptr<ui::TableViewCell> RentOrderDetailViewController::headerCell(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto self = weakOf(*this).lock();
    auto header = std::dynamic_pointer_cast<RentOrderHeaderCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(RentOrderHeaderCell::kReuseIdentifier, path));
    // The header holds this screen only weakly through setDelegate.
    header->setDelegate(std::static_pointer_cast<RentOrderHeaderCellDelegate>(self));
    header->setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
    return header;
}

double RentOrderDetailViewController::headerHeight() const {
    // A throwaway header filled with the same order gives the height of the shown one, with an
    // empty model before the order loads.
    RentOrderHeaderCell measure;
    measure.setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
    return measure.height();
}

void RentOrderDetailViewController::performAction(orderstate::Action action) {
    using enum orderstate::Action;
    // Only renter actions are dispatched; any other action is ignored.
    switch (action) {
    case PayRent: return payRentOrderClicked();
    case PayRelet: return payReletOrderClicked();
    case PayDeposit: return payDepositOrderClicked();
    case ConfirmTakeCar: return confirmToTakeCarClicked();
    case ConfirmBackCar: return confirmToBackCarClicked();
    case ReletCar: return reletCarClicked();
    case Comment: return commentOrderClicked();
    case ContactService: return contactOrderClicked();
    case SearchHitch: return searchHitchClicked();
    case AgainRentCar: return againRentCarClicked();
    default: return;  // the owner's, or offered only in the list
    }
}

// ---- Actions ----

void RentOrderDetailViewController::payRentOrderClicked() {
    detailEvent("OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = orderId;
    pay->titleStr = "支付租金";
    // payType 0 is used for the rent; the renewal payment below uses 2.
    pay->payType = 0;
    push(pay);
}

void RentOrderDetailViewController::payReletOrderClicked() {
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = orderId;
    pay->payType = 2;
    pay->titleStr = "支付续租租金";
    push(pay);
}

void RentOrderDetailViewController::payDepositOrderClicked() {
    detailEvent("OrderDetail_Tenant_PayDepositButtonClick_V3.1.0");
    // Nothing happens until the order has loaded.
    if (!orderDetail) return;
    // orderType "2" counts as monthly, which selects both the deposit window and its tip.
    const bool monthly = orderDetail->orderType == "2";
    // The window is checked against the pickup time (empty when missing) and detailNow(). When the
    // window is closed, only the tip is shown and no payment screen opens.
    if (!orderstate::depositWindowOpen(orderDetail->byCarTime.value_or(""), monthly, detailNow())) {
        showMessage(orderstate::depositWindowTip(monthly));
        return;
    }
    auto pay = std::make_shared<PayDepositViewController>();
    pay->titleStr = "支付押金";
    pay->orderId = orderId;
    pay->depositMoneyStr = orderDetail->depositeMoney;
    push(pay);
}

void RentOrderDetailViewController::confirmToTakeCarClicked() {
    detailEvent("OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    ask("您确认取车吗？", "取消", {"确定"}, bindWeak(*this, [](RentOrderDetailViewController& screen, long index) {
            if (index != 1) return;
            // The id is copied so that the request does not read the screen again later.
            const auto id = screen.orderId;
            screen.sendAction([id](NWOrder& request) { request.confirmTakeCarRequestWithOrderId(id); }, "");
        }));
}

void RentOrderDetailViewController::confirmToBackCarClicked() {
    detailEvent("OrderDetail_Tenant_PickupConfirmButtonClick_V3.1.0");
    ask("您确认还车吗？", "取消", {"确定"}, bindWeak(*this, [](RentOrderDetailViewController& screen, long index) {
            if (index != 1) return;
            const auto id = screen.orderId;
            // The renter confirms the return with "0", where the owner uses "1". Once the action
            // is sent, commentOrderClicked is the follow-up.
            screen.sendAction([id](NWOrder& request) { request.confirmBackCarRequestWithOrderId(id, "0"); }, "",
                              bindWeak(screen, &RentOrderDetailViewController::commentOrderClicked));
        }));
}

void RentOrderDetailViewController::reletCarClicked() {
    detailEvent("OrderDetail_Tenant_RenewalClick_V3.1.0");
    if (!orderDetail) return;
    auto extension = std::make_shared<OrderCommitViewController>();
    const std::string back = orderDetail->backCarTime.value_or("");
    // The return time is cut to 16 characters when longer, so a time with seconds is passed to the
    // minute.
    extension->preBackCarTime = back.size() > 16 ? back.substr(0, 16) : back;
    extension->txCarId = carId();
    extension->orderId = orderId;
    extension->orderCommitEnterType = 1;
    push(extension);
}

void RentOrderDetailViewController::contactOrderClicked() {
    auto chat = std::make_shared<HelpOnlineServiceController>();
    // The chat address is built from the "onlineServiceChatUrl" config value, the signed-in user's
    // id and "3".
    chat->onlineServiceUrl = onlineServiceChatUrl(platform::Services::current().config().string("onlineServiceChatUrl"),
                                                  JXSingleton::shareInstance().global.userModel.id, "3");
    push(chat);
}

void RentOrderDetailViewController::againRentCarClicked() {
    detailEvent("RentAgain");
    // Builds a minimal CarModel from the order's car: id, name and the first image. A missing
    // order or car leaves the model empty.
    const OrderCarModel car = orderDetail ? orderDetail->car.value_or(OrderCarModel{}) : OrderCarModel{};
    CarModel model;
    model.id = car.id;
    model.carName = car.carName;
    if (car.tCarImages && !car.tCarImages->empty()) model.imagePic = car.tCarImages->front().imagePic;
    auto detail = carDetailScreen(model);
    push(detail);
}

// ---- Header entries ----

void RentOrderDetailViewController::gotoCarDetailClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_PictureClick_V3.1.0");
    openCarDetail();
}

void RentOrderDetailViewController::byCarAddressClick(RentOrderHeaderCell&) { openOrderMap(); }

void RentOrderDetailViewController::contactOwnerClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_ContactOwnerClick_V3.1.0");
    const OrderCarModel car = orderDetail ? orderDetail->car.value_or(OrderCarModel{}) : OrderCarModel{};
    // The owner's name and phone come from the order's car model, not from a separate owner
    // record.
    callOtherParty(car.userName.value_or(""), car.userPhone);
}

void RentOrderDetailViewController::billDetailClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_OrderInformationClick_V3.1.0");
    // The bill page gets the token, the order id and "0" through orderPageAddress.
    openPage("账单详情", orderpage::orderPageAddress(detailWebHost(), "/wap/app/bill/index.html", detailToken(),
                                                     orderId.value_or(""), "0"));
}

void RentOrderDetailViewController::byBackNoticeClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_PiclupRetureClick_V3.1.0");
    // The help pages are fixed paths on detailWebHost and need no order data.
    openPage("取还车须知", "https://" + detailWebHost() + "/wap/helpCenter/carChange.html");
}

void RentOrderDetailViewController::guideClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_UsedCarGuideClick_V3.1.0");
    openPage("用车指南", "https://" + detailWebHost() + "/wap/helpCenter/carGuide.html");
}

void RentOrderDetailViewController::helpClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_HelpCenterClick_V3.1.0");
    openPage("帮助中心", "https://" + detailWebHost() + "/wap/helpCenter/index.html?tab=");
}

const std::vector<std::string>& RentOrderDetailViewController::pageCommands() const {
    return orderpage::renterCommands();
}

}  // namespace mulan
