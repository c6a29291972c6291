/*
 * Runs the renter's one-key rent screen in one of two modes. Opened with answers already held in
 * carArray, it lists them at once. Otherwise it shows the search countdown view and polls the
 * server in rounds, each sending the round number, batchId and requestId, and puts new owner
 * answers on top of the list while the countdown's window lasts. A one-second card timer lowers
 * every car's remaining time and refreshes the visible cards. Renting a car drops that answer and
 * pushes the order list; hasRented and hasLeft make late poll answers and timers do nothing, and
 * leave stops all timers before popping once or to the root.
 */
#include "booking/ResponseListViewController.h"

#include <algorithm>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Services/Singleton/GlobalModel.h"
#include "booking/AKeyRentRules.h"
#include "booking/ResponseListCell.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/BlockAlert.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/Style.h"
#include "orders/OrderListViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {


// Shows a "提示" alert with an optional cancel and other buttons; the completion gets the tapped
// button's index, which rightAction reads as 1 for "确定".
void responseListAlert(const std::string& message, std::optional<std::string> cancel, std::vector<std::string> others,
                       AlertView::CompletionBlock completion) {
    auto alert = AlertView::make("提示", message, std::move(cancel), others);
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

}  // namespace

// Both timers are cancelled so neither keeps firing for a destroyed screen.
ResponseListViewController::~ResponseListViewController() {
    pollTimer.cancel();
    tableTimer.cancel();
}

void ResponseListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double width = screen.width(), height = screen.height();
    const ui::Color page = style::paper();
    view()->setBackgroundColor(page);
    mCustomBar()->addNavigationBarTitle("一键租车");
    mCustomBar()->leftButton->setImage(ui::imageNamed("common_return"));
    mCustomBar()->rightButton->setTitle("取消");
    mCustomBar()->setNavigationBarButtonHidden(false, false);
    // An edge swipe that ends leaves to the root, like the bar's left button.
    view()->addGestureRecognizer(std::make_shared<ui::ScreenEdgePanGestureRecognizer>(
        bindWeak(*this, [](ResponseListViewController& list, ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureRecognizer::State::Ended) list.leave(true);
        })));

    auto self = weakOf(*this).lock();
    // The countdown view covers the area under the bar and reports back through its delegate, set
    // to this screen.
    timeView = std::make_shared<AkeyRentTimeView>(ui::Rect{0, style::kBarHeight, width, height - style::kBarHeight});
    timeView->delegate = self;
    view()->addSubview(timeView);

    // The table leaves the bottom kButtonHeight free for the response-count bar.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{10, style::kBarHeight, width - 20, height - style::kBarHeight - style::kButtonHeight});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setBackgroundColor(page);
    tableView->registerCellFactory(ResponseListCell::kIdentifier,
                                   [](const std::string&) { return std::make_shared<ResponseListCell>(); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    bottomView = std::make_shared<ui::ImageView>(ui::Rect{0, height - style::kButtonHeight, width, style::kButtonHeight});
    // bottomView is created as an ImageView just above, so this cast holds.
    std::static_pointer_cast<ui::ImageView>(bottomView)->setImage(ui::imageNamed("akey_tips_02"));
    bottomView->setBackgroundColor(style::brand());  // under the picture, for the white count
    bottomView->setUserInteractionEnabled(false);
    bottomLabel = JXCustom::labelWithTitle("", {15, 0, 200, style::kButtonHeight}, 20, ui::Color::whiteColor(),
                                           ui::TextAlignment::Left);
    bottomView->addSubview(bottomLabel);
    view()->addSubview(bottomView);

    // listCar exists from here on, so the dereferences in the ticking, cell and rent code always
    // have a vector to read.
    if (!carArray.listCar) carArray.listCar.emplace();
    if (carCount() > 0) {
        // Answers of an earlier request: listed at once, no search.
        showList();
        // The card timer starts on a later turn of the main loop; no poll timer is set in this
        // mode.
        platform::RunLoop::main().post(bindWeak(*this, &ResponseListViewController::tableStartTimer));
        return;
    }
    timeView->setHidden(false);
    tableView->setHidden(true);
    bottomView->setHidden(true);
    timeView->startTimer();
    // Search mode resets the shared round counter to 1 before the first round, which waits
    // kFirstPollDelay.
    globalModel->requestNum = 1;
    pollTimer = platform::RunLoop::main().after(kFirstPollDelay, bindWeak(*this, &ResponseListViewController::delayMethod));
}

void ResponseListViewController::showList() {
    timeView->setHidden(true);
    tableView->setHidden(false);
    bottomView->setHidden(false);
    bottomLabel->setText(std::to_string(carCount()) + " 位车主响应");
    tableView->reloadData();
}

// --- Search rounds ---

void ResponseListViewController::delayMethod() {
    // Nothing is sent once the renter has left or rented, even if a round was already scheduled.
    if (hasLeft || hasRented) return;
    // Without searchModel every condition takes the default model's value.
    const CustomSearchModel conditions = searchModel.value_or(CustomSearchModel{});
    const auto position =
        AKeyRentRules::searchPosition(conditions, globalModel->currentLocation, globalModel->selectedCity);
    const auto city = globalModel->selectedCity ? globalModel->selectedCity->dicName : std::nullopt;
    auto request = std::make_shared<NWAKeyRent>();
    request->setCompletion(bindWeak(*this, &ResponseListViewController::didPoll));
    // Each round carries the batchId and requestId held in carArray, which earlier successful
    // rounds update.
    request->aKeyRentSearchCarRequest(conditions.byCarTime, conditions.backCarTime, position.latitude,
                                      position.longitude, conditions.transmission, conditions.peopleNumber,
                                      std::to_string(globalModel->requestNum), carArray.batchId, carArray.requestId,
                                      city);
}

void ResponseListViewController::didPoll(const ApiAnswer& answer) {
    // After a rent the order list lies on top: a late round must neither list cars nor close a screen.
    if (hasLeft || hasRented) return;
    if (!answer.ok()) {
        // A failed round ends the search: the countdown stops, its tip is cleared, and dismissing
        // the alert pops just this screen.
        timeView->stopTimer();
        timeView->tipLabel->setText("");
        responseListAlert(answer.failureTip(), std::nullopt, {"确定"},
                          bindWeak(*this, [](ResponseListViewController& screen, long) { screen.leave(false); }));
        return;
    }
    const auto round = answer.record<AKeyRentSearchCarListModel>().value_or(AKeyRentSearchCarListModel{});
    // An answer without ids keeps the ones held.
    if (round.batchId) carArray.batchId = round.batchId;
    if (round.requestId) carArray.requestId = round.requestId;
    // Counted only for successful rounds; the next request sends the new number.
    ++globalModel->requestNum;
    if (round.listCar && !round.listCar->empty()) {
        // Newest answers on top, in the order received; nothing is merged.
        carArray.listCar->insert(carArray.listCar->begin(), round.listCar->begin(), round.listCar->end());
    }
    // The list replaces the countdown only once some car has answered; an empty round leaves the
    // countdown showing.
    if (carCount() > 0) showList();
    // Each successful round restarts the card timer, which cancels the running one first.
    platform::RunLoop::main().post(bindWeak(*this, &ResponseListViewController::tableStartTimer));
    // Polling goes on every kPollInterval while the countdown's elapsed value is between 1 and
    // kSearchSeconds; outside that window the countdown stops and no round is scheduled.
    if (timeView->timeTravel >= 1 && timeView->timeTravel <= AkeyRentTimeView::kSearchSeconds) {
        pollTimer = platform::RunLoop::main().after(kPollInterval, bindWeak(*this, &ResponseListViewController::delayMethod));
    } else {
        timeView->stopTimer();
    }
}

// --- Cards ---

void ResponseListViewController::tableStartTimer() {
    // A screen that has left starts no card timer, and the old timer is cancelled before a new one
    // is made, so only one runs.
    if (hasLeft) return;
    tableTimer.cancel();
    tableTimer = platform::RunLoop::main().every(1.0, bindWeak(*this, &ResponseListViewController::tickCards));
    tableTimer.fire();
}

void ResponseListViewController::tickCards() {
    for (auto& car : *carArray.listCar) {
        // Every car loses 1000 ms per tick, stored back as text: "5000" becomes "4000", and a
        // missing or unparseable value becomes "-1000" and keeps falling, which the cell shows as
        // expired.
        car.surplusTime = std::to_string(AKeyRentRules::milliseconds(car.surplusTime).value_or(0) - 1000);
    }
    // Only visible cells are refreshed; cars are indexed by section, and sections past the list's
    // end are skipped.
    for (const auto& path : tableView->indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<ResponseListCell>(tableView->cellForRowAtIndexPath(path));
        if (cell && path.section < static_cast<long>(carCount())) cell->setCarListModel((*carArray.listCar)[path.section]);
    }
}

// One section per car.
long ResponseListViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(carCount()); }

std::shared_ptr<ui::TableViewCell> ResponseListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<ResponseListCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(ResponseListCell::kIdentifier, indexPath));
    cell->setCarListModel((*carArray.listCar)[indexPath.section]);
    // The section is kept in the button's tag so a tap knows which car to rent.
    cell->nowRentBtn->setTag(static_cast<int>(indexPath.section));
    // A reused cell drops its old handler first, so one tap sends one rent request.
    cell->nowRentBtn->removeTarget(this, "nowRentAction:");
    cell->nowRentBtn->addTarget(this, "nowRentAction:", ui::ControlEvent::TouchUpInside,
                                bindWeak(*this, [](ResponseListViewController& screen, ui::Control& button) {
                                    screen.nowRentAction(button.tag());
                                }));
    return cell;
}

double ResponseListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The photo height plus the 54-point bar, e.g. 240 + 54 = 294 on a 375-wide screen.
    return ui::Application::shared().screenBounds().width() / 1.5625 + 54;
}

std::shared_ptr<ui::View> ResponseListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

void ResponseListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section >= static_cast<long>(carCount())) return;
    const auto& car = (*carArray.listCar)[indexPath.section];
    // An expired car, or one without a remaining time, opens nothing; a live one opens the car
    // detail knowing only the car id.
    if (AKeyRentRules::milliseconds(car.surplusTime).value_or(0) <= 0) return;
    CarModel model;
    model.id = car.carId;
    auto detail = carDetailScreen(model);
    push(detail);
}

// --- Renting and ending ---

void ResponseListViewController::nowRentAction(long index) {
    // Tags outside the current list are ignored.
    if (index < 0 || index >= static_cast<long>(carCount())) return;
    const auto& car = (*carArray.listCar)[index];
    if (!searchModel) {
        // List mode: the first rent takes the request's times from the car; later rents reuse them.
        searchModel = CustomSearchModel::forOwnerAnswers(AKeyRentRules::milliseconds(car.byCarTime).value_or(0),
                                                         AKeyRentRules::milliseconds(car.backCarTime).value_or(0));
    }
    const auto cityId = globalModel->selectedCity ? globalModel->selectedCity->id : std::nullopt;
    auto request = std::make_shared<NWAKeyRent>();
    // The transitId is captured by value, so the answer removes the rented car even if new rounds
    // have shifted the list in the meantime.
    request->setCompletion(bindWeak(*this, [transitId = car.transitId](ResponseListViewController& screen,
                                                                       const ApiAnswer& answer) {
        screen.didRent(transitId, answer);
    }));
    // Once searchModel is set, the times sent come from it, not from the car.
    request->aKeyRentCarRequest(car.transitId, searchModel->byCarTime, searchModel->backCarTime, car.carId, cityId,
                                carArray.batchId);
}

void ResponseListViewController::didRent(const std::optional<std::string>& transitId, const ApiAnswer& answer) {
    // A failed rent only shows the reason; the list, polling and timers go on.
    if (!answer.ok()) return alertViewWithTitle("提示", answer.failureTip());
    // Set first so that a poll answer arriving later is ignored.
    hasRented = true;
    pollTimer.cancel();
    timeView->stopTimer();
    // The answer taken is no longer offered when the renter comes back to this screen.
    std::erase_if(*carArray.listCar, [&](const AKeyRentSearchCarModel& car) { return car.transitId == transitId; });
    // The list and the count redraw after the removal, even when no car is left, before the order
    // list is pushed over this screen.
    showList();
    push(std::make_shared<OrderListViewController>());
}

// Ending asks for confirmation; only "确定" (index 1) sends the cancel request for the held batchId,
// and the screen goes back to the root only when that succeeds.
void ResponseListViewController::rightAction() {
    responseListAlert("确定要结束吗？", "取消", {"确定"}, bindWeak(*this, [](ResponseListViewController& screen, long index) {
                          if (index != 1) return;
                          auto request = std::make_shared<NWAKeyRent>();
                          request->setCompletion(bindWeak(screen, [](ResponseListViewController& self, const ApiAnswer& answer) {
                              if (answer.ok()) self.leave(true);
                          }));
                          request->aKeyCancelRequest(screen.carArray.batchId);
                      }));
}

// The bar's back button leaves to the root; the again button below pops only this screen.
void ResponseListViewController::onLeftButtonPress() { leave(true); }

void ResponseListViewController::againButtonAction() { leave(false); }

void ResponseListViewController::leave(bool toRoot) {
    // Leaving runs once; the flag also stops any later poll or card-timer callback that checks
    // hasLeft.
    if (hasLeft) return;
    hasLeft = true;
    pollTimer.cancel();
    tableTimer.cancel();
    timeView->stopTimer();
    auto* navigation = navigationController();
    // Without a navigation controller the screen only stops its work.
    if (!navigation) return;
    if (toRoot) {
        navigation->popToRootViewControllerAnimated(true);
    } else {
        navigation->popViewControllerAnimated(true);
    }
}

}  // namespace mulan
