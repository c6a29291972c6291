/*
 * Supplies the owner's side of the shared order detail screen. It registers and fills the owner
 * header cell, and it measures the header's height with a throwaway cell. It also maps each bar
 * action to an owner handler. Accepting and refusing the order, or its renewal, go through handle,
 * which passes string action and target codes to handleOrder. Refusing first shows a reason sheet;
 * renewal answers and the return confirmation first pass a state check and a confirmation dialog.
 * Header taps open the car detail, call the renter or push the renter's web page, and the page
 * commands come from orderpage::ownerCommands.
 */
#include "orders/OwnerOrderDetailViewController.h"

#include "Services/Requests/NWOrder.h"
#include "device/CarCheckViewController.h"
#include "orders/OrderPageCommands.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "platform/base/WeakBind.h"

namespace mulan {

// Registers a factory under the header's identifier, so the dequeue in headerCell can build a new
// OwnerOrderHeaderCell when none is free for reuse.
void OwnerOrderDetailViewController::registerHeaderCell(ui::TableView& table) {
    table.registerCellFactory(OwnerOrderHeaderCell::kReuseIdentifier,
                              [](const std::string& id) { return std::make_shared<OwnerOrderHeaderCell>(id); });
}

std::shared_ptr<ui::TableViewCell> OwnerOrderDetailViewController::headerCell(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
    // The cell keeps its delegate only as a weak_ptr, so handing it this shared self does not keep
    // the screen alive through the header.
    auto self = weakOf(*this).lock();
    auto header = std::dynamic_pointer_cast<OwnerOrderHeaderCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OwnerOrderHeaderCell::kReuseIdentifier, path));
    header->setDelegate(std::static_pointer_cast<OwnerOrderHeaderCellDelegate>(self));
    // Before the order has loaded, an empty OrderDetailModel is shown, so the header still fills
    // and lays out, with blank texts.
    header->setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
    return header;
}

double OwnerOrderDetailViewController::headerHeight() const {
    // A throwaway cell is filled with the same order as headerCell. setOrderDetail also lays the
    // cell out, so cellHeigh returns the height that the shown header will have.
    OwnerOrderHeaderCell measure;
    measure.setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
    return measure.cellHeigh();
}

void OwnerOrderDetailViewController::performAction(orderstate::Action action) {
    using enum orderstate::Action;
    // Only owner actions are dispatched; any other action reaches default and is ignored.
    switch (action) {
    case Accept: return acceptOrderClicked();
    case Refuse: return refuseOrderClicked();
    case AcceptRelet: return acceptReletOrderClicked();
    case RefuseRelet: return refuseReletOrderClicked();
    case ConfirmBackCar: return confirmBackCarClicked();
    case Comment: return commentOrderClicked();
    default: return;  // the renter's, or offered only in the list
    }
}

// ---- Actions ----

void OwnerOrderDetailViewController::handle(const char* action, const char* target, const std::string& successTip,
                                            const std::string& comment, const std::string& choice) {
    // The codes are copied into std::string so that == compares their contents. As the callers use
    // them, action "0" accepts and "2" refuses, and target "0" is the order and "1" its renewal.
    // Only the two order-level pairs get a detailEvent follow-up for handleOrder; renewal answers
    // pass an empty function.
    const std::string actionCode = action, targetCode = target;
    std::function<void()> after;
    if (actionCode == "0" && targetCode == "0") after = [] { detailEvent("Accept"); };
    if (actionCode == "2" && targetCode == "0") after = [] { detailEvent("Refuse"); };
    handleOrder(actionCode, targetCode, successTip, comment, choice, std::move(after));
}

void OwnerOrderDetailViewController::acceptOrderClicked() {
    detailEvent("OrderDetail_Owner_AgreementButtonClick_V3.1.0");
    handle("0", "0", "接受订单成功");
}

void OwnerOrderDetailViewController::refuseOrderClicked() {
    detailEvent("OrderDetail_Owner_RefuseButtonClick_V3.1.0");
    // A sheet left over from an earlier tap is removed first, so only one sheet is shown and
    // refuseView refers to it.
    if (refuseView) refuseView->removeFromSuperview();
    refuseView = OrderOwnerDetailRefuseView::create(view()->bounds());
    // The sheet reports its cancel and refuse taps to the two handlers below through this
    // delegate.
    refuseView->delegate = weakOf(*this).lock();
    view()->addSubview(refuseView);
}

void OwnerOrderDetailViewController::OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) {
    sheet.removeFromSuperview();
    // refuseView is cleared only when the dismissed sheet is the current one, so closing a stale
    // sheet keeps a newer one.
    if (refuseView.get() == &sheet) refuseView.reset();
}

void OwnerOrderDetailViewController::OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) {
    const auto reason = sheet.refuseReason();
    // Without a chosen reason the sheet stays open and only a message is shown.
    if (!reason) return showMessage("请选择拒绝理由");
    // The refusal is sent first, and then the sheet is dismissed through the cancel handler, so
    // refuseView is cleared by the same rule.
    handle("2", "0", "拒绝订单成功", reason->other, reason->choice);
    OrderOwnerDetailRefuseViewDidClickCancleButton(sheet);
}

void OwnerOrderDetailViewController::acceptReletOrderClicked() {
    detailEvent("Accept_RentAgain");
    // A renewal is only answered in state "-2"; in any other state the tap only logs its event.
    if (state() != "-2") return;
    handle("0", "1", "接受续租订单成功");
}

void OwnerOrderDetailViewController::refuseReletOrderClicked() {
    detailEvent("Refuse_RentAgain");
    // The name falls back to empty when the order, its rentInfo or the userName is missing, and
    // the question is then asked without a name.
    const std::string renter = orderDetail && orderDetail->rentInfo ? orderDetail->rentInfo->userName.value_or("") : "";
    ask("您确定拒绝" + renter + "的续租邀请吗？", "取消", {"确定"},
        bindWeak(*this, [](OwnerOrderDetailViewController& screen, long index) {
            // The state is checked again because it may have changed while the dialog was open.
            if (index != 1 || screen.state() != "-2") return;
            screen.handle("2", "1", "拒绝续租订单成功");
        }));
}

void OwnerOrderDetailViewController::confirmBackCarClicked() {
    detailEvent("OrderDetail_Owner_PickupConfirmButtonClick_V3.1.0");
    // The owner can only confirm the return in state "5". Otherwise a wait message is shown and no
    // dialog opens.
    if (state() != "5") return showMessage("租客还未确认还车，请等待");
    ask("确认租客已还车吗？", "取消", {"确定"}, bindWeak(*this, [](OwnerOrderDetailViewController& screen, long index) {
            if (index != 1) return;
            // The order id is copied into the request's lambda, and commentOrderClicked is passed
            // as the follow-up to sendAction. The owner confirms with "1"; the renter's
            // confirmation uses "0".
            const auto id = screen.orderId;
            screen.sendAction([id](NWOrder& request) { request.confirmBackCarRequestWithOrderId(id, "1"); }, "",
                              bindWeak(screen, &OwnerOrderDetailViewController::commentOrderClicked));
        }));
}

// ---- Header ----

void OwnerOrderDetailViewController::gotoCarDetailClick(OwnerOrderHeaderCell&) { openCarDetail(); }

void OwnerOrderDetailViewController::contactRentClick(OwnerOrderHeaderCell&) {
    detailEvent("OrderDetail_Owner_ContactOwnerClick_V3.1.0");
    // A missing order or renter gives a default OrderUserModel, so the call gets an empty name and
    // that model's phone.
    const OrderUserModel renter = orderDetail ? orderDetail->rentInfo.value_or(OrderUserModel{}) : OrderUserModel{};
    callOtherParty(renter.userName.value_or(""), renter.phone);
}

void OwnerOrderDetailViewController::gotoRenterInfoPage() {
    auto page = std::make_shared<RenterInfoPageWebViewController>();
    // Missing ids are passed as empty strings.
    page->urlStr = orderpage::renterPageAddress(detailWebHost(), userId.value_or(""), orderId.value_or(""),
                                                detailToken());
    push(page);
}

// ---- Page commands ----

const std::vector<std::string>& OwnerOrderDetailViewController::pageCommands() const { return orderpage::ownerCommands(); }

// The id argument is ignored; the check page takes the car from this order's carId().
void OwnerOrderDetailViewController::carCheckViewWithCarId(const std::string&) {
    detailEvent("OBD_CarConditionCheck");
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = carId();
    push(check);
}

}  // namespace mulan
