/*
 * Lists renters' car needs page by page through NWNeedRentCar and lets an owner recommend one of
 * his cars for a need. viewDidLoad builds the table, the refresh header and footer, and the
 * floating publish button, then loads page 1. didLoadPage replaces the rows on page 1 or appends
 * them otherwise. The footer asks for a next page only while total is 1. A recommendation runs
 * allNeedRentCarLstRecommendCarAction → didLoadCars → showCarPicker → recommend, sharing
 * willRecommendRow, carPickerDataSource and recommendCarID across those steps. Row taps arrive
 * through AllNeedRentCarTableViewCellDelegate, and the request completions are bound with bindWeak
 * rather than holding the screen.
 */
#include "booking/AllNeedRentCarViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "account/AuthenticationTipViewController.h"
#include "account/LoginViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "booking/MyCarPickerView.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "booking/NewNeedRentCarViewController.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"
#include "rules/WebPageRules.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsNavigationController.h"
#include "search/DetailLocalMapViewController.h"

namespace mulan {

namespace {

// Sends an analytics event with no parameters.
void allNeedsEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }

UserModel& allNeedsUser() { return JXSingleton::shareInstance().global.userModel; }

}  // namespace

void AllNeedRentCarViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // "我的发布" is added only when tenantType parses to a number above 3. newNeedRentCarPlanAction
    // treats 4 to 6 as allowed to publish.
    if (Extensions::intValue(allNeedsUser().tenantType.value_or("")) > 3) {
        mCustomBar()->addRightTitle("我的发布", this, bindWeak(*this, [](AllNeedRentCarViewController& screen, ui::Control&) {
                                        screen.onRightButtonPress();
                                    }),
                                    std::nullopt, std::nullopt);
    }
    // Resets the paging state, so the first request always asks for page 1 of an empty list.
    myDataSource.clear();
    total = 0;
    currentPage = 1;

    const ui::Rect bounds = ui::Application::shared().screenBounds();
    // The table sits under the bar and fills the rest of the screen.
    myTableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight});
    myTableView->setBackgroundColor(style::paper());
    myTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView->registerCellFactory(AllNeedRentCarTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<AllNeedRentCarTableViewCell>(id);
    });
    myTableView->setDataSource(weakOf(*this));
    myTableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &AllNeedRentCarViewController::headerRereshing));
    refreshHeader->attachTo(*myTableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &AllNeedRentCarViewController::footerRereshing));
    refreshFooter->attachTo(*myTableView);
    view()->addSubview(myTableView);

    // Fixed near the bottom-right corner, 5 points from the right edge. Example: on a 375 × 667
    // screen its frame starts at (309, 422).
    publishButton = std::make_shared<ui::Button>(ui::Rect{bounds.width() - 61 - 5, bounds.height() - 245, 61, 45});
    publishButton->setBackgroundImage(ui::imageNamed("NeedRentCarPlan_newRentCarPlanBtnBG"));
    publishButton->setTitle("发布需求");
    publishButton->setTitleColor(ui::Color::whiteColor());
    publishButton->titleLabel()->setFont(style::smallFont());
    publishButton->addTarget(this, "newNeedRentCarPlanAction", ui::ControlEvent::TouchUpInside,
                             bindWeak(*this, [](AllNeedRentCarViewController& screen, ui::Control&) {
                                 screen.newNeedRentCarPlanAction();
                             }));
    view()->addSubview(publishButton);
    getNeedRentCarPlanningList();
}

// ---- Pages ----

void AllNeedRentCarViewController::getNeedRentCarPlanningList() {
    auto request = std::make_shared<NWNeedRentCar>();
    request->setCompletion(bindWeak(*this, &AllNeedRentCarViewController::didLoadPage));
    request->showAlert = !myDataSource.empty();  // a list without needs tells a failure in their place
    const auto& city = JXSingleton::shareInstance().global.selectedCity;
    // The city name is sent only when a city is selected; otherwise the parameter is left out as
    // nullopt.
    request->getNeedRentCarPlanningListWith("0", std::to_string(currentPage), std::to_string(needs::kPageSize),
                                            city ? city->dicName : std::nullopt);
}

void AllNeedRentCarViewController::didLoadPage(const ApiAnswer& answer) {
    // Both controls are ended whichever of them started the load, and also for the first load,
    // which neither started.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (answer.ok()) {
        auto page = answer.records<NeedRentCarModel>("list").value_or(std::vector<NeedRentCarModel>{});
        // Page 1 clears the rows only after a successful answer, so a failed pull-to-refresh keeps
        // the old list.
        if (currentPage == 1) myDataSource.clear();
        // total comes from the size of this page. total == 1 is what lets footerRereshing ask for
        // another page, and it also feeds the no-more-data decision.
        total = needs::pageTotal(page.size());
        refreshFooter->setNoMoreData(paging::listComplete(page.size(), needs::kPageSize, total == 1));
        // Each record goes through needs::shownNeed before it is stored.
        for (auto& need : page) myDataSource.push_back(needs::shownNeed(std::move(need)));
        CommonNoDataView::showIn(*myTableView, false, "");
    } else if (myDataSource.empty()) {
        // The needs shown stay; a list with none tells the failure and offers to ask again.
        CommonNoDataView::showFailureIn(*myTableView, answer.failureTip(),
                                        bindWeak(*this, &AllNeedRentCarViewController::headerRereshing));
    }
    // Reloads on every answer, including a failure that keeps the current rows.
    myTableView->reloadData();
}

void AllNeedRentCarViewController::headerRereshing() {
    // The old rows stay on screen until a successful page-1 answer clears them in didLoadPage.
    currentPage = 1;
    getNeedRentCarPlanningList();
}

void AllNeedRentCarViewController::footerRereshing() {
    // Example: after a page where total came out as 1, currentPage goes from 1 to 2 and page 2 is
    // requested. With any other total, no request is made.
    if (total == 1) {
        ++currentPage;
        getNeedRentCarPlanningList();
        return;
    }
    showMessage(needs::kLastPageTip);
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
}

// ---- Rows ----

long AllNeedRentCarViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // The table has a single section, one row per stored need.
    return static_cast<long>(myDataSource.size());
}

std::shared_ptr<ui::TableViewCell> AllNeedRentCarViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    // The factory registered in viewDidLoad makes only AllNeedRentCarTableViewCell for this
    // identifier.
    auto cell = std::dynamic_pointer_cast<AllNeedRentCarTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(AllNeedRentCarTableViewCell::kReuseIdentifier, path));
    // The cell's delegate field is a weak_ptr, so the cell does not keep the screen alive.
    cell->delegate = weakOf(*this).lock();
    // The row passed here is the index that the place and recommend taps report back.
    cell->loadData(myDataSource[static_cast<std::size_t>(path.row)], path.row);
    return cell;
}

double AllNeedRentCarViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Heights come from the shared measuring cell, so no table cell is dequeued just to measure.
    return AllNeedRentCarTableViewCell::instance().getCellheight(myDataSource[static_cast<std::size_t>(path.row)]);
}

void AllNeedRentCarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // A row tap only clears the selection. The actions live on the cell's own buttons.
    table.deselectRowAtIndexPath(path, true);
}

// ---- Recommending ----

void AllNeedRentCarViewController::allNeedRentCarLstRecommendCarAction(long row) {
    // The event is logged before any check, so rejected taps are counted too.
    allNeedsEvent("CarPlan_List_RecommendClick");
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    // Stored before the request so that recommend knows which need the picked car is for.
    willRecommendRow = row;
    const auto& need = myDataSource[static_cast<std::size_t>(row)];
    // A need with no userId is never treated as the user's own.
    if (need.userId && need.userId == allNeedsUser().id) return showMessage("不可以推荐车辆给您自己的计划");
    auto request = std::make_shared<NWNeedRentCar>();
    request->setCompletion(bindWeak(*this, &AllNeedRentCarViewController::didLoadCars));
    request->getMyCarListForRecommend(need.planId);
}

void AllNeedRentCarViewController::didLoadCars(const ApiAnswer& answer) {
    if (!answer.ok()) {
        // When needs::isNotAnOwner matches the answer data, the server's own message is shown in
        // an alert; other failures show a short tip.
        if (needs::isNotAnOwner(answer.data())) return alertViewDefault(answer.message.value_or(""));
        return showMessage(answer.failureTip());
    }
    carPickerDataSource = answer.records<CarModel>("list").value_or(std::vector<CarModel>{});
    // An empty car list shows an alert and never opens the picker.
    if (carPickerDataSource.empty()) return alertViewDefault("请确保车辆为可出租状态");
    showCarPicker();
}

void AllNeedRentCarViewController::showCarPicker() {
    const ui::Rect bounds = view()->bounds();
    // The picker is framed just below the view's bottom edge, with the sheet height.
    auto picker = MyCarPickerView::make({0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight},
                                        "我的车辆", carPickerDataSource, true);
    picker->setIsShowTips(true);
    picker->showInView(view());
    // Set after showInView. The picked car goes straight to recommend.
    picker->finishPicker = bindWeak(*this, [](AllNeedRentCarViewController& screen, const CarModel& car) {
        screen.recommend(car);
    });
}

void AllNeedRentCarViewController::recommend(const CarModel& car) {
    // Checked again because the list may have been reloaded or shortened while the picker was
    // open.
    if (willRecommendRow < 0 || willRecommendRow >= static_cast<long>(myDataSource.size())) return;
    // Kept on the screen, because the completion reads it when it marks the recommendation on the
    // row.
    recommendCarID = car.id.value_or("");
    const auto planId = myDataSource[static_cast<std::size_t>(willRecommendRow)].planId;
    auto request = std::make_shared<NWNeedRentCar>();
    // The row and planId are captured at request time, so the completion can check that the row
    // still holds the same need.
    request->setCompletion(bindWeak(*this, [row = willRecommendRow, planId](AllNeedRentCarViewController& screen,
                                                                            const ApiAnswer& answer) {
        if (!answer.ok()) return;
        if (row >= static_cast<long>(screen.myDataSource.size())) return;
        auto& need = screen.myDataSource[static_cast<std::size_t>(row)];
        if (need.planId != planId) return;  // the list was reloaded meanwhile
        screen.showMessage("推荐成功");
        // applyRecommendation updates the stored need from the picker's car list and the chosen
        // car id, then the table redraws it.
        needs::applyRecommendation(need, screen.carPickerDataSource, screen.recommendCarID);
        screen.myTableView->reloadData();
    }));
    request->recommendMyCarToRentPlan(planId, car.id, car.state);
}

// ---- Other screens ----

void AllNeedRentCarViewController::onRightButtonPress() {
    allNeedsEvent("CarPlan_Release_HistoricClick");
    auto mine = std::make_shared<MyNeedRentCarViewController>();
    mine->fromType = 2;
    push(mine);
}

void AllNeedRentCarViewController::newNeedRentCarPlanAction() {
    allNeedsEvent("CarPlan_List_ReleaseClick");
    auto* navigation = navigationController();
    if (!navigation) return;
    const UserModel& user = allNeedsUser();
    // Without a token the user is sent to log in first.
    if (Extensions::isEmpty(user.token)) return navigation->pushViewController(std::make_shared<LoginViewController>(), true);
    const int state = Extensions::intValue(user.tenantType.value_or(""));
    // Example: state 0 or 3 opens the renter document form, 4 to 6 open the publishing form, and
    // every other value, such as 1, 2 or 7, opens the state tip page.
    if (state == 0 || state == 3) {
        auto documents = std::make_shared<RenterMaterialAuthViewController>();
        documents->userModel = user;
        documents->materialType = 0;
        return navigation->pushViewController(documents, true);
    }
    if (state >= 4 && state <= 6) {
        auto form = std::make_shared<NewNeedRentCarViewController>();
        // Handed the navigation controller only when it is an AbsNavigationController; otherwise
        // the field gets null.
        form->navigation = std::dynamic_pointer_cast<AbsNavigationController>(weakOf(*navigation).lock());
        return navigation->pushViewController(form, true);
    }
    auto tip = std::make_shared<AuthenticationTipViewController>();
    tip->fromIdentity = 0;
    tip->typeAuth = 0;
    // The tip page's address is built from the web host and the user's id.
    tip->urlStr = renterStatePage(webHostAddress(), user.id);
    navigation->pushViewController(tip, true);
}

void AllNeedRentCarViewController::goRenterInfoPageCtrClick(const std::string& userId) {
    auto page = std::make_shared<RenterInfoPageWebViewController>();
    // The renter page address is built from the web host and the id the cell passed.
    page->urlStr = needs::renterPage(webHostAddress(), userId);
    push(page);
}

void AllNeedRentCarViewController::byCarLocationBtnClick(long row) {
    // Out-of-range rows are ignored. The map is built from the whole need.
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    auto map = needviews::placeMap(myDataSource[static_cast<std::size_t>(row)]);
    push(map);
}

}  // namespace mulan
