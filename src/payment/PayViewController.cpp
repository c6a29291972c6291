/*
 * Runs the order payment screen. It loads the pay information and the coupon list, rebuilds its
 * PayRows through payrules after each answer and counts down the time left to pay. It then pays
 * either entirely from the wallet (the submit button, shown only when nothing remains due) or
 * through one of five channels, optionally after the service holds the balance. Each channel start
 * makes an Attempt, stored in `attempt` and captured by its completions. finish and abandon end an
 * attempt only once, spending or giving back its BalanceHold, so any later answer for it does
 * nothing. Answers arriving after the screen is gone go to LatePaymentAnswers or end the captured
 * attempt themselves.
 */
#include "payment/PayViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCoupon.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Requests/NWPay.h"
#include "Utils/Money.h"
#include "controls/BlockAlert.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "orders/OrderListViewController.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/AlipayOrder.h"
#include "payment/BalanceHold.h"
#include "payment/CouponViewController.h"
#include "payment/LatePaymentAnswers.h"
#include "payment/PayCells.h"
#include "payment/UPPayObject.h"
#include "payment/YiPayViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screen/AppDelegateInterface.h"

namespace mulan {

namespace {

// The countdown bar sits between the navigation bar and the table, which starts below both.
constexpr double kTimeBarHeight = 30;
// alertView pops the screen only for alerts carrying this tag.
constexpr int kResultAlertTag = 2222;
constexpr const char* kPayMode = "00";
constexpr const char* kNoTradeNumberTip = "获取银联交易流水号失败";
// How often, and how far apart, the server is asked to confirm a provider's success before the screen gives up.
constexpr int kConfirmChecks = 3;
constexpr double kConfirmInterval = 3;

namespace pr = payrules;

// A single default-built model that readers take by reference while orderPayInfoModel is empty.
// Read through readAmounts, it marks every amount unreadable.
const OrderPayInfoModel& emptyPayInfo() {
    static const OrderPayInfoModel empty;
    return empty;
}

// True only when the stack's top screen is the order list or an order's detail; a null or empty
// stack gives false.
bool leavesForOrders(const ui::NavigationController* navigation) {
    if (!navigation || navigation->viewControllers().empty()) return false;
    const auto* top = navigation->viewControllers().back().get();
    return dynamic_cast<const OrderListViewController*>(top) || dynamic_cast<const RentOrderDetailViewController*>(top);
}

}  // namespace

// Both timers stop with the screen. An Alipay or WeChat attempt still with its provider is passed
// on, but only while platform services are installed.
PayViewController::~PayViewController() {
    timer.cancel();
    confirmTimer.cancel();
    if (platform::Services::isInstalled()) leaveAnswerToCome();
}

// Only an attempt that was handed to a provider's app and not paid is passed on, and only for
// Alipay and WeChat.
void PayViewController::leaveAnswerToCome() {
    if (!attempt || !attempt->handedOver || attempt->paid) return;
    if (attempt->channel != pr::Channel::Alipay && attempt->channel != pr::Channel::WeChat) return;
    LatePaymentAnswers::shared().await(attempt->channel,
                                       orderPayInfoModel ? orderPayInfoModel->orderNum : std::nullopt);
    // Clearing handedOver makes a second call (viewDidDisappear, then the destructor) return
    // early; abandon then ends the attempt and gives back any hold.
    attempt->handedOver = false;
    // Whatever the provider answers now is told without this screen.
    abandon(attempt);
}

void PayViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(titleStr);
    auto self = weakOf(*this).lock();
    // The notification's "code" is read as text. A missing field, or info that is not an object,
    // passes an empty status, which alipayResult reports as a failure, and only when the current
    // attempt is an Alipay one.
    notify::observe(self, notify::AlipayResult, [](PayViewController& screen, const nlohmann::json& info) {
        const auto code = info.is_object() ? mapping::text(info.value("code", nlohmann::json())) : std::nullopt;
        screen.alipayResult(code.value_or(""));
    });
    // Another screen can ask for the pay information to be loaded again.
    notify::observe(self, notify::ReloadPayVC, [](PayViewController& screen) { screen.getPayInfo(); });

    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double top = style::kBarHeight + kTimeBarHeight;
    payListTableView = std::make_shared<ui::TableView>(ui::Rect{10, top, screen.width() - 20, screen.height() - top});
    payListTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    payListTableView->setBackgroundColor(style::paper());
    payListTableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*payListTableView);
    payListTableView->setDataSource(weakOf(*this));
    payListTableView->setTableDelegate(weakOf(*this));
    view()->addSubview(payListTableView);
    // The request goes out before the submit button exists; updateSubmitVisibility does nothing
    // until both the button and the first answer are there.
    getPayInfo();

    submitButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - style::kButtonHeight, screen.width(), style::kButtonHeight});
    submitButton->setBackgroundColor(style::brand());
    submitButton->setTitle("提交");
    submitButton->setTitleColor(ui::Color::whiteColor());
    submitButton->addTarget(this, "onSubmitClick", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &PayViewController::onSubmitClick));
    // The button stays hidden until the first answer shows readable amounts with nothing left due.
    submitButton->setHidden(true);
    view()->addSubview(submitButton);

    // A fresh switch and a first list are built from the empty model, so the table has its
    // sections before any answer arrives.
    balance = {};
    resetThePayListTableView();
    // Page 1 of up to 100 coupons; the same request runs again each time the screen appears.
    getCouponListWithPage(1);
}

void PayViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // The flag is set only when the card-payment screen is pushed. Coming back here means that
    // attempt ended there, so it is abandoned and its hold given back.
    if (leftForBestPay_) {
        // Back from the card payment without paying: it ended there.
        leftForBestPay_ = false;
        abandon(attempt);
    }
    // The coupon count is refreshed each time the screen comes back, e.g. from the coupon screen;
    // before the view loads, viewDidLoad asks for it instead.
    if (isViewLoaded()) getCouponListWithPage(1);
}

void PayViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // The stack is kept weakly, so the screen never keeps its own navigation controller alive.
    if (auto* navigation = navigationController()) stack_ = weakOf(*static_cast<ui::ViewController*>(navigation));
}

void PayViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // A pop has taken the screen off its stack already: ask the stack it was shown in.
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(stack_.lock());
    // The countdown stops only when the screen gives way to the order list or detail; a push of
    // the coupon or card screen leaves it running.
    if (leavesForOrders(stack ? stack.get() : navigationController())) timer.cancel();
    // With no navigation controller the screen has been taken off its stack, so a pending provider
    // answer is passed on.
    if (!navigationController()) leaveAnswerToCome();
}

// ---- Pay information and coupons ----

void PayViewController::getPayInfo() {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &PayViewController::applyPayInfo));
    // payType goes as its decimal text, as in every request of this screen.
    request->orderPayInfoRequestWithOrderId(orderId, std::to_string(payType));
}

void PayViewController::applyPayInfo(const ApiAnswer& answer) {
    // A failed answer changes nothing on the screen.
    if (!answer.ok()) return;
    // A missing record gives a default model, whose amounts all read as unreadable.
    OrderPayInfoModel model = answer.record<OrderPayInfoModel>("orderPayInfo").value_or(OrderPayInfoModel{});
    // The same "orderPayInfo" record is read a second time as the balance model.
    model.userBalance = answer.record<UserMoneyModel>("orderPayInfo");
    // The id and payType are this screen's own, whatever the answer holds; later requests read
    // them from the model.
    model.id = orderId;
    model.payType = std::to_string(payType);
    orderPayInfoModel = std::move(model);
    // From now on updateSubmitVisibility may show the submit button.
    payInfoLoaded_ = true;
    resetThePayListTableView();
    // The countdown starts from the leading integer of the answer's expirationTime.
    tempTime = mapping::leadingInteger(orderPayInfoModel->expirationTime.value_or(""));
    // The bar is built on the first answer only; later answers only restart the count.
    if (!timeBar) {
        const double width = ui::Application::shared().screenBounds().width();
        timeBar = std::make_shared<ui::View>(ui::Rect{0, style::kBarHeight, width, kTimeBarHeight});
        timeBar->setBackgroundColor(style::accent());
        auto caption = std::make_shared<ui::Label>(ui::Rect{0, 0, width / 2, kTimeBarHeight});
        caption->setText("剩余支付时间：");
        caption->setTextAlignment(ui::TextAlignment::Right);
        caption->setFont(style::captionFont());
        caption->setTextColor(ui::Color::whiteColor());
        timeBar->addSubview(caption);
        timeLabel = std::make_shared<ui::Label>(ui::Rect{width / 2 + 5, 0, width / 2 - 5, kTimeBarHeight});
        timeLabel->setText("00:00");
        timeLabel->setFont(style::captionFont());
        timeLabel->setTextColor(ui::Color::whiteColor());
        timeBar->addSubview(timeLabel);
        view()->addSubview(timeBar);
    }
    payListTableView->reloadData();
    updateSubmitVisibility();
    // An unreadable answer shows its tip whether or not time remains.
    if (amounts.unreadable()) showMessage(pr::kUnreadableAmountTip);
    // With time left, the countdown restarts from the new value.
    if (tempTime > 0) return startCountdown();
    timer.cancel();
    // An answer that could not be read tells no expiry: its tip stands.
    if (!amounts.unreadable()) showExpiryAlert();
}

void PayViewController::getCouponListWithPage(int page) {
    auto request = std::make_shared<NWCoupon>();
    // A failed answer counts 0 coupons; either way the list is rebuilt so the count row shows the
    // new number.
    request->setCompletion(bindWeak(*this, [](PayViewController& screen, const ApiAnswer& answer) {
        if (answer.ok()) {
            screen.tempArray = answer.records<OrderCouponModel>("couponList").value_or(std::vector<OrderCouponModel>{});
            screen.couponListCount = screen.tempArray.size();
        } else {
            screen.couponListCount = 0;
        }
        screen.resetThePayListTableView();
    }));
    request->getOrderCouponListRequestWithPage(std::to_string(page), "100", orderId);
}

void PayViewController::resetThePayListTableView() {
    // The amounts are read again from the model each time, so the list always follows the latest
    // answer.
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    amounts = pr::readAmounts(model);
    // The switch turns on at the first answer with a balance, unless the renter has already
    // toggled it.
    balance.rebuild(amounts);
    // The previous list goes in so that a balance that disappeared leaves its wallet rows at zero
    // height rather than removing them.
    payRows = pr::payRows(amounts, payType, balance.on, payRows);
    // isBalance is the text that the Apple Pay and WeChat requests send along.
    if (orderPayInfoModel) orderPayInfoModel->isBalance = balance.on ? "1" : "0";
    if (payListTableView) payListTableView->reloadData();
    updateSubmitVisibility();
}

// A toggle changes only the remaining row: the balance row shows min(total, balance) whatever the
// switch says. With 10000 due and 3000 of balance, the remaining row shows 7000 fen when on and
// 10000 when off.
void PayViewController::checkBoxClicked() {
    balance.toggle();
    if (orderPayInfoModel) orderPayInfoModel->isBalance = balance.on ? "1" : "0";
    if (auto* remaining = payRows.row(pr::PayRowId::Remaining)) {
        remaining->value = pr::remainingRow(amounts, balance.on).money;
    }
    payListTableView->reloadData();
    updateSubmitVisibility();
}

void PayViewController::updateSubmitVisibility() {
    if (!payInfoLoaded_ || !submitButton) return;
    // Anything still due is paid through a channel, so the button shows only when the amounts are
    // readable and amountDue() is not above 0.
    submitButton->setHidden(amounts.unreadable() || amountDue() > 0);
}

// ---- Countdown ----

void PayViewController::startCountdown() {
    // The old timer is cancelled first, so at most one repeating tick runs.
    timer.cancel();
    timer = platform::RunLoop::main().every(1, bindWeak(*this, &PayViewController::tick));
}

void PayViewController::tick() {
    // The count drops before it is shown: from 3 the label reads "00:02", "00:01", then "00:00",
    // and the expiry alert follows on that third tick.
    --tempTime;
    if (timeLabel) timeLabel->setText(pr::countdownText(tempTime));
    if (tempTime > 0) return;
    timer.cancel();
    showExpiryAlert();
}

void PayViewController::showExpiryAlert() {
    // The alert's only button pops the screen.
    auto alert = AlertView::make("", "您超时未支付，订单已失效", "确定");
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](PayViewController& screen) {
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
}

// ---- Paying from the balance ----

void PayViewController::onSubmitClick() {
    if (amounts.unreadable()) return;
    // With the switch off the wallet request goes out at once, without a question.
    if (!balance.on) return noMoneyPay();
    // With the switch on, the renter confirms first; the message quotes the whole total.
    auto alert = AlertView::make("支付确认", pr::balanceConfirmMessage(amounts), "取消", {"确定"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](PayViewController& screen, long index) {
        // Button index 1 is "确定"; "取消" does nothing.
        if (index == 1) screen.noMoneyPay();
    }));
}

void PayViewController::noMoneyPay() {
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](PayViewController& screen, const ApiAnswer& answer) {
        // The request layer told the failure; the screen stays, showing what the order owes now.
        if (!answer.ok()) return screen.reloadAfterLostAnswer(answer);
        // After a wallet payment the order screens reload, then this screen pops.
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
        auto* navigation = screen.navigationController();
        if (navigation) navigation->popViewControllerAnimated(true);
        // The tip stands over the screen the renter is back on.
        const auto under = navigation && !navigation->viewControllers().empty()
                               ? navigation->viewControllers().back()->view()
                               : screen.view();
        // The answer's message is shown on the view that is now on top, or on this screen's view
        // when there is no stack.
        screen.progressHUD->showMessageTip(answer.message, under);
    }));
    // holdBalanceThenPay sends this same request; here the wallet is expected to cover the whole
    // amount.
    request->balancePayWithOrderId(model.id, std::to_string(payType));
}

// ---- Rows ----

long PayViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return payRows.rowCount(section);
}

double PayViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Zero-height rows, such as kept wallet rows, take no space but still exist in the section.
    return payRows.at({indexPath.section, indexPath.row}).height;
}

double PayViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return payRows.headerHeight(section);
}

std::shared_ptr<ui::View> PayViewController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    // Every header view is 10 points high and clear; the space each one takes comes from
    // payRows.headerHeight.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), 10});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

std::shared_ptr<ui::TableViewCell> PayViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    const pr::PayRow& row = payRows.at({indexPath.section, indexPath.row});
    if (row.kind == pr::PayRowKind::Channel) {
        auto cell = std::dynamic_pointer_cast<PayStyleCell>(table.dequeueReusableCellWithIdentifier("PayStyleCell"));
        if (!cell) cell = std::make_shared<PayStyleCell>("PayStyleCell");
        cell->payIconImv->setImage(ui::imageNamed(row.icon));
        cell->payTitleLabel->setText(row.title);
        cell->payDesLabel->setText(row.description);
        // The card network's mark is shown only on the Apple Pay row.
        cell->uppayQuickImageView->setHidden(row.id != pr::PayRowId::ApplePay);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        // When nothing is due, or the amounts are unreadable, the channel rows are hidden but keep
        // their height.
        cell->setHidden(amounts.unreadable() || amountDue() <= 0);
        // The submit button's state is checked again whenever a channel row is drawn.
        updateSubmitVisibility();
        return cell;
    }
    if (row.kind == pr::PayRowKind::ChosenCoupon) {
        auto cell = std::dynamic_pointer_cast<PayCouponCell>(table.dequeueReusableCellWithIdentifier("PayCouponCell"));
        if (!cell) cell = std::make_shared<PayCouponCell>("PayCouponCell");
        // The name comes from the amounts, not from the row, which carries only the "已选: " title.
        cell->nameLabel->setText(amounts.couponName);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<MoneyCell>(table.dequeueReusableCellWithIdentifier("MoneyCell"));
    if (!cell) cell = std::make_shared<MoneyCell>("MoneyCell");
    // A reused MoneyCell may have been a wallet or coupon-count row, so its check box, accessory
    // and value are reset first.
    cell->hideCheckBox();
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->moneyLabel->setText("");
    // The coupon count is drawn as three runs of one font, and only the digits get the blue
    // colour.
    if (row.kind == pr::PayRowKind::CouponCount) {
        const auto count = pr::couponCountText(couponListCount);
        const ui::Font font = style::titleFont();
        cell->titleLabel->setAttributedText({{count.before, font, std::nullopt},
                                             {count.count, font, style::countBlue()},
                                             {count.after, font, std::nullopt}});
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    cell->titleLabel->setText(row.title);
    cell->moneyLabel->setText(row.value);
    if (row.kind == pr::PayRowKind::BalanceSwitch) {
        // resetFrame shows the check box and moves the value to make room for it.
        cell->resetFrame();
        cell->checkBox->setSelected(balance.on);
        // The old target is removed first, so a reused cell calls checkBoxClicked once per tap
        // rather than once for each time it was drawn.
        cell->checkBox->removeTarget(this);
        cell->checkBox->addTarget(this, "checkBoxClicked", ui::ControlEvent::TouchUpInside,
                                  bindWeak(*this, &PayViewController::checkBoxClicked));
    }
    return cell;
}

void PayViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const pr::PayRow& row = payRows.at({indexPath.section, indexPath.row});
    // The coupon screen gets the list already loaded and the bound coupon, so it can open without
    // a request of its own.
    if (row.kind == pr::PayRowKind::CouponCount) {
        auto coupons = std::make_shared<CouponViewController>();
        coupons->appearStyle = 1;
        coupons->orderId = orderId;
        coupons->couponListArray = tempArray;
        if (orderPayInfoModel && orderPayInfoModel->coupon) coupons->selectedCouponModel = orderPayInfoModel->coupon;
        push(coupons);
        return;
    }
    // Only channel rows act, and only with readable amounts and something due; every other row
    // does nothing.
    if (!row.channel || amounts.unreadable() || amountDue() <= 0) return;
    // With the switch on, the service holds the balance first, and the attempt is made only once
    // it agrees.
    if (balance.on) return holdBalanceThenPay(*row.channel);
    // Without the balance the attempt has no hold, so ending it gives nothing back.
    attempt = makeAttempt(*row.channel, false);
    startChannel(*row.channel);
}

std::shared_ptr<PayViewController::Attempt> PayViewController::makeAttempt(pr::Channel channel, bool heldBalance) {
    // Each new attempt first calls LatePaymentAnswers::forget.
    LatePaymentAnswers::shared().forget();
    auto made = std::make_shared<Attempt>();
    made->channel = channel;
    // Only an attempt that uses the balance gets a BalanceHold.
    if (!heldBalance) return made;
    // The service keeps one hold per order: one that an earlier attempt left unended is this attempt's now.
    if (attempt && attempt->hold && !attempt->hold->ended()) {
        // The unended hold moves to the new attempt; the old attempt keeps no hold, so ending it
        // gives nothing back.
        made->hold = std::move(attempt->hold);
    } else {
        // Otherwise a new hold is made for the order's number and this payType.
        made->hold = std::make_shared<BalanceHold>(orderPayInfoModel ? orderPayInfoModel->orderNum : std::nullopt,
                                                   payType);
    }
    return made;
}

// ---- Channels ----

void PayViewController::holdBalanceThenPay(pr::Channel channel) {
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [channel](PayViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.reloadAfterLostAnswer(answer);  // the request layer said why; no channel starts
        // The attempt is made only after the service held the balance, so a refused hold starts no
        // channel.
        screen.attempt = screen.makeAttempt(channel, true);
        screen.startChannel(channel);
    }));
    request->balancePayWithOrderId(model.id, std::to_string(payType));
}

void PayViewController::payUtilsAction(pr::Channel channel) {
    // The hold is made from the switch's state alone, without asking the service first.
    attempt = makeAttempt(channel, balance.on);
    startChannel(channel);
}

void PayViewController::startChannel(pr::Channel channel) {
    switch (channel) {
    case pr::Channel::ApplePay: return startApplePay();
    case pr::Channel::UnionPay: {
        // When the control reports that it did not start, the attempt ends and its hold goes back.
        // The closure keeps the attempt itself, so this also works after the screen is gone.
        UPPayObject::startUpPayWithOrderModel(orderPayInfoModel.value_or(OrderPayInfoModel{}), kPayMode,
                                              weakOf(*this), false,
                                              [forAttempt = attempt, weakScreen = weakOf(*this)](
                                                  bool started, const ApiAnswer& answer) {
                                                  // A started payment ends later, in unionPayResult.
                                                  if (started) return;
                                                  // Without the screen the attempt still ends: its hold goes back.
                                                  if (auto live = weakScreen.lock()) return live->abandon(forAttempt, answer);
                                                  // These lines repeat abandon for the case where no
                                                  // screen remains: end once, then give back the hold.
                                                  if (forAttempt->ended) return;
                                                  forAttempt->ended = true;
                                                  if (forAttempt->hold) forAttempt->hold->giveBack();
                                              });
        return;
    }
    case pr::Channel::Alipay: return startAlipay();
    case pr::Channel::WeChat: return startWeChat();
    case pr::Channel::BestPay: {
        // The card payment runs on its own screen, which gets the model and payType.
        auto next = std::make_shared<YiPayViewController>();
        if (orderPayInfoModel) next->orderId = orderPayInfoModel->id;
        next->payOrderModel = orderPayInfoModel;
        next->payType = payType;
        // The flag lets viewWillAppear end this attempt when the renter comes back.
        leftForBestPay_ = true;
        push(next);
        return;
    }
    }
}

void PayViewController::startApplePay() {
    auto& control = platform::CardPayControl::shared();
    // A device that cannot pay gets a tip, and the attempt ends with its hold given back.
    if (!control.canMakePayments()) {
        showMessage("该设备不支持支付");
        return abandon(attempt);
    }
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    // The completion keeps the attempt current at this call, so a late answer can end only that
    // attempt.
    request->setCompletion(bindWeak(*this, [forAttempt = attempt](PayViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.abandon(forAttempt, answer);
        const auto tradeNumber = answer.record<TradeNumber>().value_or(TradeNumber{}).tn;
        if (!usableTradeNumber(tradeNumber)) {
            screen.showMessage(kNoTradeNumberTip);
            return screen.abandon(forAttempt);
        }
        auto& cards = platform::CardPayControl::shared();
        // Without a usable card of the network the attempt ends with no tip.
        if (!cards.canMakePaymentsUsingChinaUnionPay()) return screen.abandon(forAttempt);
        // The merchant id comes from the service configuration; the result arrives through
        // applePayResult.
        cards.startApplePay(*tradeNumber, kPayMode, weakOf(screen),
                            platform::Services::current().config().string("applePayMerchantId"));
    }));
    request->applePayPurchaseRequestWithOrderId(model.id, pr::applePayType(model.payType.value_or("")), model.isBalance);
}

void PayViewController::startAlipay() {
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [forAttempt = attempt](PayViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.abandon(forAttempt);
        const auto& payInfo = screen.orderPayInfoModel ? *screen.orderPayInfoModel : emptyPayInfo();
        // With the switch on and something left, Alipay is asked for the remainder; otherwise for
        // the total. With 10000 due and 3000 of balance that is 7000 when on and 10000 when off.
        const std::int64_t due = screen.balance.on && screen.amountDue() > 0 ? screen.amountDue() : screen.amounts.total;
        const AlipayOrder order = makeAlipayOrder(AlipayMerchant::fromConfig(), payInfo.orderNum.value_or(""),
                                                  money::yuanText(due), screen.payType != pr::kPayRent,
                                                  answer.record<PayExpiry>().value_or(PayExpiry{}).expiredTime);
        const std::string orderString = order.description();
        const auto signature = AlipaySigner::fromConfig().sign(orderString);
        // Without a signature the order is never sent; alipayOutcome("") shows the failure and
        // gives the hold back.
        if (!signature) return screen.finish(forAttempt, pr::alipayOutcome(""));
        // The attempt is marked before the app is opened, so leaving the screen now passes the
        // answer on.
        forAttempt->handedOver = true;
        platform::PaymentAppService::shared().payOrder(
            signedOrderString(orderString, *signature), AppDelegateInterface::kURLScheme,
            [weakScreen = weakOf(screen)](const nlohmann::json& result) {
                const auto status = result.is_object() ? mapping::text(result.value("resultStatus", nlohmann::json()))
                                                       : std::nullopt;
                // A live screen handles the status itself; once the screen is gone,
                // LatePaymentAnswers gets it.
                if (auto live = weakScreen.lock()) return live->alipayResult(status.value_or(""));
                // Unlike the WeChat block, this path leaves the attempt unended here; the screen's
                // teardown already passed it on through leaveAnswerToCome.
                LatePaymentAnswers::shared().alipayResult(status.value_or(""));
            });
    }));
    request->aliayAliExpiredTimeWithOrderNum(model.orderNum, pr::alipayOrderType(payType));
}

void PayViewController::startWeChat() {
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [forAttempt = attempt](PayViewController& screen, const ApiAnswer& answer) {
        // The WeChat request needs the answer's dictionary; a missing one ends the attempt and
        // triggers the lost-answer reload.
        if (!answer.ok() || !answer.dictionary()) return screen.abandon(forAttempt, answer);
        auto* delegate = screen.appDelegate;
        delegate->isWechatLogin = false;
        // The attempt and its hold stay with the block: a failure that comes back after the screen is gone still
        // gives the held balance back.
        delegate->payBlock = [weakScreen = weakOf(screen), forAttempt](int code) {
            // A success (code 0) on a live screen goes to the server before any alert; other codes
            // on a live screen finish at once.
            const auto outcome = pr::weChatOutcome(code);
            auto live = weakScreen.lock();
            if (live && outcome.queriesServer) return live->confirmPayment(forAttempt);
            if (live) return live->finish(forAttempt, outcome);
            // With the screen gone, LatePaymentAnswers gets the code, and a failure or cancel
            // still gives back the hold below, once.
            LatePaymentAnswers::shared().weChatResult(code);
            if (forAttempt->ended || !outcome.returnsHold) return;
            forAttempt->ended = true;
            if (forAttempt->hold) forAttempt->hold->giveBack();
        };
        forAttempt->handedOver = true;
        delegate->payWithWxPay(*answer.dictionary());
    }));
    request->getWxPayInfo(orderId, pr::weChatType(payType), model.isBalance);
}

// An ended attempt is never confirmed again.
void PayViewController::confirmPayment(const std::shared_ptr<Attempt>& forAttempt) {
    if (!forAttempt || forAttempt->ended) return;
    // The loading tip appears only on the first call for this attempt.
    if (!forAttempt->confirming) {
        forAttempt->confirming = true;
        progressHUD->showLoadingHUD(pr::kConfirmingText, view());
    }
    // A further success report (the provider's app coming back after a bare return) asks again at once.
    confirmTimer.cancel();
    // Any retry still waiting was cancelled just above, so only this query runs now.
    queryOrderState(forAttempt);
}

void PayViewController::queryOrderState(const std::shared_ptr<Attempt>& forAttempt) {
    if (!forAttempt || forAttempt->ended) return;
    const auto& model = orderPayInfoModel ? *orderPayInfoModel : emptyPayInfo();
    auto request = std::make_shared<NWPay>();
    // A failed query is retried after kConfirmInterval. The first two failures retry and the third
    // finishes, so the server is asked at most three times.
    request->setCompletion(bindWeak(*this, [forAttempt](PayViewController& screen, const ApiAnswer& answer) {
        // The attempt may have ended while the query was out, e.g. by another result; then the
        // answer is ignored.
        if (forAttempt->ended) return;
        if (!answer.ok() && ++forAttempt->checks < kConfirmChecks) {
            screen.confirmTimer = platform::RunLoop::main().after(
                kConfirmInterval, bindWeak(screen, [forAttempt](PayViewController& again) {
                    again.queryOrderState(forAttempt);
                }));
            return;
        }
        // A successful query confirms the payment. Otherwise the order screens reload, the hold
        // goes back and the "确认中" message is shown.
        screen.finish(forAttempt, pr::serverConfirmed(answer.ok()));
    }));
    // The screen says "支付结果确认中" itself while it asks, and the result alert tells the outcome.
    request->showLoading = false;
    // With the request layer's own spinner and alert off, only this screen's loading tip and
    // result alert are shown.
    request->showAlert = false;
    request->getWxOrderInfo(model.orderNum);
}

// ---- Results ----

void PayViewController::unionPayResult(const std::string& result) { finish(attempt, pr::unionPayOutcome(result)); }

void PayViewController::applePayResult(int status, const std::string& errorDescription) {
    finish(attempt, pr::applePayOutcome(status, errorDescription));
}

void PayViewController::alipayResult(const std::string& resultStatus) {
    // Results for other channels or older attempts are ignored; a notification may arrive with no
    // Alipay attempt running.
    if (!attempt || attempt->channel != pr::Channel::Alipay) return;
    const auto outcome = pr::alipayOutcome(resultStatus);
    // Success is not final until the server confirms it.
    if (outcome.queriesServer) return confirmPayment(attempt);
    finish(attempt, outcome);
}

void PayViewController::weChatResult(int errorCode) {
    // The WeChat code goes through the block set in startWeChat, which knows its own attempt.
    if (appDelegate && appDelegate->payBlock) appDelegate->payBlock(errorCode);
}

void PayViewController::paymentAuthorizationViewController(
    platform::PaymentAuthorizationViewController&, const platform::AuthorizedPayment&,
    std::function<void(platform::PaymentAuthorizationStatus)> completion) {
    // The authorization is always reported as failed, and the current attempt's hold is given
    // back.
    if (completion) completion(platform::PaymentAuthorizationStatus::Failure);
    // The hold goes back but the attempt is not ended here; the Apple Pay result that follows ends
    // it.
    payReturnUserMoney();
}

void PayViewController::paymentAuthorizationViewControllerDidFinish(platform::PaymentAuthorizationViewController& sheet) {
    sheet.dismissViewControllerAnimated(true);
}

void PayViewController::finish(const std::shared_ptr<Attempt>& forAttempt, const pr::Outcome& outcome) {
    // Each attempt finishes once; later results for it do nothing.
    if (!forAttempt || forAttempt->ended) return;
    forAttempt->ended = true;
    // Paid means the order screens reload without the hold coming back: a plain success is paid,
    // an unconfirmed one is not.
    forAttempt->paid = outcome.reload && !outcome.returnsHold;
    // The loading tip and any pending retry belong to a confirmation, so they are cleared only
    // then.
    if (forAttempt->confirming) {
        confirmTimer.cancel();
        progressHUD->hideLoadingHUD(view());
    }
    // The order screens reload before the alert that pops this screen.
    if (outcome.reload) {
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
    }
    if (outcome.message) pushResultVCWithResult(*outcome.message);
    // Without a hold there is nothing to spend or give back.
    if (!forAttempt->hold) return;
    // A success's hold paid its part; an unconfirmed one stays with the service until it knows.
    if (outcome.returnsHold) {
        forAttempt->hold->giveBack();
    } else if (outcome.reload) {
        forAttempt->hold->spend();
    }
}

void PayViewController::abandon(const std::shared_ptr<Attempt>& forAttempt) {
    // Ends the attempt quietly, with no alert and no reload, giving back any hold.
    if (!forAttempt || forAttempt->ended) return;
    forAttempt->ended = true;
    // Once ended, the attempt is skipped by finish, abandon and confirmPayment.
    if (forAttempt->hold) forAttempt->hold->giveBack();
}

void PayViewController::abandon(const std::shared_ptr<Attempt>& forAttempt, const ApiAnswer& failed) {
    // The attempt ends before the reload, so a reloaded answer cannot find it still running.
    abandon(forAttempt);
    reloadAfterLostAnswer(failed);
}

void PayViewController::reloadAfterLostAnswer(const ApiAnswer& answer) {
    // The service may have carried the write out: the amounts come from it again, and the order screens under this
    // one load again too. The lost answer's tip stands: the reload tells no failure of its own. When the service no
    // longer offers the order for payment (it was paid, or its state moved on), the renter goes back to the screen
    // that opened this one, which shows the order as it stands, rather than stay before amounts nobody asks for.
    if (!answer.answerLost()) return;
    // Only an answer that was lost leads to the reload; any other failure leaves the screen as it
    // is.
    notify::post(notify::ReloadOrder);
    notify::post(notify::ReloadOrderList);
    auto request = std::make_shared<NWOrder>();
    // The reload's answer either refreshes the amounts or, when the service refuses, pops the
    // screen.
    request->setCompletion(bindWeak(*this, [](PayViewController& screen, const ApiAnswer& reload) {
        // Refused means the transport worked but the service said no. A transport failure goes to
        // applyPayInfo, which ignores a failed answer.
        const bool refused = reload.failure == TransportFailure::None && !reload.ok();
        if (!refused) return screen.applyPayInfo(reload);
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    // The reload shows no alert of its own, so the lost answer's tip is the only one shown.
    request->showAlert = false;
    request->orderPayInfoRequestWithOrderId(orderId, std::to_string(payType));
}

void PayViewController::payReturnUserMoney() {
    // Gives back the current attempt's hold, if there is one, without ending the attempt.
    if (attempt && attempt->hold) attempt->hold->giveBack();
}

void PayViewController::pushResultVCWithResult(const std::string& result) {
    auto alert = std::make_shared<ui::AlertView>("支付结果", result,
                                                 weakOf(*this).lock(),
                                                 "确定", std::vector<std::string>{});
    // The tag lets alertView pop the screen when this alert is closed.
    alert->setTag(kResultAlertTag);
    alert->show();
}

void PayViewController::alertView(ui::AlertView& alert, long) {
    if (alert.tag() != kResultAlertTag) return;
    // Any button of the result alert pops the screen.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
