/*
 * Lists the owner's cars in pages and routes each row and row button to the matching screen. Each
 * load sends the current page number; the answer clears the list only when it is for page 1,
 * appends the rows, and tells the footer whether more can follow. The empty-road view appears only
 * when an answer leaves the list with no cars. A failure shows in place of the table only while no
 * cars are shown. Row buttons carry their row and look up the car when tapped, so they act on
 * whatever car is at that row at that moment.
 */
#include "owner/OwnerViewController.h"

#include "Services/AppHooks.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/Extensions.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "controls/VnMenu.h"
#include "device/CarCheckViewController.h"
#include "device/JXBotBindViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/CalculatorController.h"
#include "owner/CarBaseInfoViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/OwnerCarTableViewCell.h"
#include "owner/OwnerRentConditionController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

namespace {

// Splits "a,b" into its parts; nothing for "".
mapping::List splitDates(const std::optional<std::string>& dates) {
    // Trace for "a,b": the first comma is at 1, giving "a"; the next find returns npos, so substr
    // from 2 gives "b" and the loop stops. "a," gives "a" and "", and a text with no comma gives
    // just itself.
    mapping::List parts;
    const std::string text = dates.value_or("");
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (auto comma = text.find(','); ; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
}  // namespace

void OwnerViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆管理");
    carListArray.clear();
    paging = {};
    // Any RefreshCarInfo notice reloads from the first page, just as a pull-down does.
    notify::observe(weakOf(*this).lock(), notify::RefreshCarInfo, &OwnerViewController::pullDownAction);

    const auto screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, AbsNavigationBar::kHeight, screen.width(), screen.height() - AbsNavigationBar::kHeight),
        ui::TableViewStyle::Plain);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setBackgroundColor(style::paper());
    tableView->registerCellFactory(kCellIdentifier, [](const std::string& identifier) {
        return std::make_shared<OwnerCarTableViewCell>(identifier);
    });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Both refresh controls are bound weakly, so a pull after the screen is gone does nothing.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OwnerViewController::pullDownAction));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &OwnerViewController::loadMoreAction));
    refreshFooter->attachTo(*tableView);
    view()->addSubview(tableView);

    mCustomBar()->rightButton->setImage(ui::imageNamed("common_add_black"));
    mCustomBar()->rightButton->setHidden(false);
    // The empty view is built hidden before the first load; only an answer that leaves the list
    // with no cars reveals it.
    buildEmptyView();
    pullDownAction();

    auto& defaults = platform::Services::current().defaults();
    // The flag is set once the coach mark is up, whether or not the owner taps through it.
    if (!defaults.boolean(kCoachMarkKey) && AppHooks::coachMark("pushGuide_calculator", "pushGuide_ok", 100)) {
        defaults.setBool(kCoachMarkKey, true);
        defaults.synchronize();
    }
}

void OwnerViewController::buildEmptyView() {
    const auto screen = ui::Application::shared().screenBounds();
    const double height = screen.height() - AbsNavigationBar::kHeight;
    // Covers the whole area under the bar. Interaction is enabled so the add button inside it can
    // receive taps.
    bgImageView = std::make_shared<ui::ImageView>(ui::Rect(0, AbsNavigationBar::kHeight, screen.width(), height));
    bgImageView->setImage(ui::imageNamed("common_bg_road"));
    bgImageView->setUserInteractionEnabled(true);
    bgImageView->setHidden(true);

    // On a 667-point-high screen the button top is 279.5; the two text lines then sit at 209.5 and
    // 229.5.
    const double buttonTop = screen.height() / 2 - 54;
    emptyAddButton = std::make_shared<ui::Button>(ui::Rect((screen.width() - 200) / 2, buttonTop, 200, 44));
    emptyAddButton->setTitle("+立即上传车辆");
    emptyAddButton->setTitleColor(style::white());
    emptyAddButton->setBackgroundImage(ui::imageNamed("common_button_whiteline"));
    emptyAddButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &OwnerViewController::addCarAction));
    bgImageView->addSubview(emptyAddButton);
    for (auto [text, top] : {std::pair{"您当前还没有添加任何车辆", buttonTop - 70}, std::pair{"请上传后查看", buttonTop - 50}}) {
        auto line = std::make_shared<ui::Label>(ui::Rect(0, top, screen.width(), 20));
        line->setText(text);
        line->setFont(style::bodyFont());
        line->setTextColor(style::white());
        line->setTextAlignment(ui::TextAlignment::Center);
        bgImageView->addSubview(line);
    }
    view()->addSubview(bgImageView);
}

void OwnerViewController::pullDownAction() {
    // Restarting the paging first makes loadPage fetch page 1, which clears the list when the
    // answer arrives.
    paging.restart();
    loadPage();
}

void OwnerViewController::loadMoreAction() {
    // When the paging refuses another page, the footer is marked finished instead of sending a
    // request.
    if (!paging.loadMore()) {
        showMessage("已经是最后一页了");
        refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, not "点击或上拉加载更多"
        return;
    }
    loadPage();
}

void OwnerViewController::loadPage() {
    // Only a page-1 load clears the footer's no-more state, because a fresh first page may have
    // pages after it.
    if (paging.currentPage == 1) refreshFooter->resetNoMoreData();  // a new first page may have more after it
    auto request = std::make_shared<NWCarManage>();
    // The completion is bound weakly; if the screen is gone when the answer arrives, nothing here
    // runs.
    request->setCompletion(bindWeak(*this, [](OwnerViewController& screen, const ApiAnswer& answer) {
        screen.refreshHeader->endRefreshing();
        screen.refreshFooter->endRefreshing();
        if (answer.ok()) {
            CommonNoDataView::showIn(*screen.tableView, false, "");
            auto rows = answer.records<CarManageModel>("listcar").value_or(std::vector<CarManageModel>{});
            // The list is cleared only when a page-1 answer succeeds, so a failed refresh keeps
            // the cars already shown.
            if (screen.paging.currentPage == 1) screen.carListArray.clear();
            screen.paging.answered(rows.size());
            screen.refreshFooter->setNoMoreData(
                paging::listComplete(rows.size(), ownercars::CarListPaging::kPageSize, screen.paging.total == 1));
            // A later page with no rows leaves the empty view as it was. A page-1 answer with none
            // shows it, because the list was just cleared.
            if (!rows.empty()) {
                screen.carListArray.insert(screen.carListArray.end(), rows.begin(), rows.end());
                screen.bgImageView->setHidden(true);
            } else if (screen.carListArray.empty()) {
                screen.bgImageView->setHidden(false);
            }
        } else {
            // The paging is told of the failure so that a later load can ask for the same page
            // again.
            screen.paging.failed();
            // The cars shown stay; a list with none tells the failure in their place and offers to ask again.
            if (screen.carListArray.empty()) {
                CommonNoDataView::showFailureIn(*screen.tableView, answer.failureTip(),
                                                bindWeak(screen, &OwnerViewController::pullDownAction));
            }
        }
        // The table reloads after every answer, success or failure, so rows and the empty or
        // failure state stay in step.
        screen.tableView->reloadData();
    }));
    // The request's own alert is used only while cars are on screen; otherwise the failure view
    // inside the table reports it.
    request->showAlert = !carListArray.empty();  // a list without cars tells a failure in their place
    request->ownerCarListRequestWithPage(std::to_string(paging.currentPage),
                                         std::to_string(ownercars::CarListPaging::kPageSize));
}

std::shared_ptr<ui::TableViewCell> OwnerViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    // The static cast depends on the factory registered in viewDidLoad, which always builds
    // OwnerCarTableViewCell for this identifier.
    auto cell = std::static_pointer_cast<OwnerCarTableViewCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, indexPath));
    const long row = indexPath.row;
    const CarManageModel* car = carAt(row);
    // A row outside the list gets the dequeued cell without new content or targets.
    if (!car) return cell;
    cell->configure(*car);

    const auto buttons = ownercars::rowButtons(*car);
    auto wire = [&](const std::shared_ptr<ui::Button>& button, const std::string& selector) {
        // Cells are reused, so the earlier row's target is removed before this row's is added;
        // otherwise one tap could fire for two rows.
        button->removeTarget(this);
        button->setTag(row);
        // Any selector other than the first two opens the device action.
        auto action = selector == "baseDataAction:"      ? &OwnerViewController::baseDataAction
                      : selector == "notRentDateAction:" ? &OwnerViewController::notRentDateAction
                                                         : &OwnerViewController::bindJXBotAction;
        button->addTarget(this, selector, ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [action, row](OwnerViewController& screen) { (screen.*action)(row); }));
    };
    wire(cell->leftButton, buttons[0].selector);
    wire(cell->rightButton, buttons[1].selector);
    // The insurance target is always removed and re-added only for an insured car, so a reused
    // cell cannot open an earlier car's policy.
    cell->insuranceButton->removeTarget(this);
    if (ownercars::hasInsurance(*car)) {
        cell->insuranceButton->setTag(row);
        cell->insuranceButton->addTarget(this, "qtaAction:", ui::ControlEvent::TouchUpInside,
                                         bindWeak(*this, [row](OwnerViewController& screen) { screen.qtaAction(row); }));
    }
    return cell;
}

double OwnerViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return OwnerCarTableViewCell::kRowHeight;
}

const CarManageModel* OwnerViewController::carAt(long row) const {
    // Returns null for any row outside the list. The pointer stays valid only until carListArray
    // is next changed.
    return row >= 0 && row < static_cast<long>(carListArray.size()) ? &carListArray[static_cast<std::size_t>(row)]
                                                                    : nullptr;
}

void OwnerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const CarManageModel* car = carAt(indexPath.row);
    if (!car) return;
    // A car whose state calls for the wizard goes back to the add-car flow with only its id; any
    // other car opens management with the id and a copy of the whole row.
    if (ownercars::rowTarget(car->carState) == ownercars::RowTarget::AddCarWizard) {
        auto wizard = std::make_shared<AddCarViewController>();
        wizard->carDetailModel.id = car->carId;
        push(wizard);
        return;
    }
    auto management = std::make_shared<CarManageDetailViewController>();
    management->carDetailModel->id = car->carId;
    management->carManageModel = *car;
    push(management);
}

void OwnerViewController::baseDataAction(long row) {
    const CarManageModel* car = carAt(row);
    if (!car) return;
    auto screen = std::make_shared<CarBaseInfoViewController>();
    screen->carDetailModel.id = car->carId;
    screen->carDetailModel.carState = car->carState;
    push(screen);
}

void OwnerViewController::notRentDateAction(long row) {
    const CarManageModel* car = carAt(row);
    if (!car) return;
    auto screen = std::make_shared<OwnerRentConditionController>();
    CarDetailModel& model = *screen->carDetailModel;
    // The rent screen gets a new record filled from the listed car; its not-rent dates arrive as
    // one comma-joined text and are split here.
    model.notRentDate = splitDates(car->notRentDate);
    model.holidayMoney = car->holidayMoney;
    model.id = car->carId;
    model.isSetTakeCarPeriod = car->isSetTakeCarPeriod;
    model.byCarPeriod = car->byCarPeriod;
    model.backCarPeriod = car->backCarPeriod;
    model.state = car->state;
    model.isAutoReceived = car->isAutoReceived;
    push(screen);
}

void OwnerViewController::bindJXBotAction(long row) {
    const CarManageModel* car = carAt(row);
    if (!car) return;
    // A car with an active device opens the condition check; otherwise the bind screen gets the
    // car's device location and OBD state.
    if (ownercars::deviceIsActive(*car)) {
        platform::AnalyticsService::shared().event("OBD_CarConditionCheck");
        auto check = std::make_shared<CarCheckViewController>();
        check->carId = car->carId;
        push(check);
        return;
    }
    auto bind = std::make_shared<JXBotBindViewController>();
    bind->carId = car->carId;
    bind->jxbotLocation = car->jxbotLocation;
    bind->obdState = car->obdState;
    push(bind);
}

void OwnerViewController::qtaAction(long row) {
    const CarManageModel* car = carAt(row);
    if (!car) return;
    auto page = std::make_shared<CommonWebViewController>();
    page->titleStr = "启途安保单";
    // A missing insurance order id or token is passed as an empty text.
    page->urlStr = ownercars::insurancePageUrl(platform::Services::current().config().string("mobileWebHost"),
                                               car->insuranceOrderId.value_or(""),
                                               globalModel->userModel.token.value_or(""));
    push(page);
}

void OwnerViewController::addCarAction() {
    platform::AnalyticsService::shared().event("addcar");
    push(std::make_shared<AddCarViewController>());
}

void OwnerViewController::calculatorAction() {
    platform::AnalyticsService::shared().event("Mainmenu_CarCostingCalc");
    push(std::make_shared<CalculatorController>());
}

void OwnerViewController::showMenuFromNavigationBarItem() {
    const auto self = weakOf<ui::ViewController>(*this);
    std::vector<std::shared_ptr<VnMenuItem>> items{
        VnMenuItem::menuItem("添加车辆", ui::imageNamed("leftslider_car"), self,
                             bindWeak(*this, &OwnerViewController::addCarAction)),
        VnMenuItem::menuItem("养车计算器", ui::imageNamed("leftslider_calculator"), self,
                             bindWeak(*this, &OwnerViewController::calculatorAction))};
    VnMenu::setTintColor(style::menuTint());
    const double width = ui::Application::shared().screenBounds().width();
    // The menu is anchored at the screen's right edge, 50 wide, 69 down, with zero height, and
    // hangs from the bar's right button.
    VnMenu::showMenuInView(view(), ui::Rect(width - 50, 69, 50, 0), std::move(items), mCustomBar()->rightButton);
}

}  // namespace mulan
