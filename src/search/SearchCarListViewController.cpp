/*
 * Screen that lists the cars for a search. viewDidLoad builds the table and its pull-down and
 * pull-up controls, then asks the phone for one location fix. The fix, or a failure, stores the
 * coordinates in the global model and sets located_, which opens both refresh controls. A refresh
 * asks paging for a request and getCarList sends it. didLoadCars lets paging judge each answer,
 * then fills tableArray or shows the failure view, the empty view or the suggested cars. The
 * position is worked out once, at the first request, and kept for every later page and sort.
 */
#include "search/SearchCarListViewController.h"

#include <cstdio>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWSearch.h"
#include "Services/Singleton/GlobalModel.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/NearByDetailCell.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ToastCenter.h"
#include "rules/Paging.h"
#include "search/SearchNoResultTableView.h"

namespace mulan {

namespace {

// One tab of the list head's sort bar, in tab order.
struct SortTab {
    const char* title;
    const char* orderType;
    const char* event;  // nullptr: none
};
// Indexed by the head's selected tab: tab 2 ("价格最低") writes orderType "4" and sends
// "SearchResult_LowestPrice"; tab 0 sends no event.
constexpr SortTab kSortTabs[] = {{"综合排序", "1", nullptr},
                                 {"距离最近", "2", "SearchResult_MyNearest"},
                                 {"价格最低", "4", "SearchResult_LowestPrice"},
                                 {"接单率高", "5", "SearchResult_HighestOrders"}};

// "%f" writes six decimals, so 121.5 becomes "121.500000"; 32 bytes hold any latitude or
// longitude.
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

SearchCarListViewController::SearchCarListViewController() {
    setTitle("搜索结果");
    // A default record lets the screen run even when no opener calls setSearchModel.
    searchModel = std::make_shared<CustomSearchModel>();
}

void SearchCarListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->addNavigationBarTitle("搜索结果");
    // setSearchModel may have passed a null pointer, so the record is made again here.
    if (!searchModel) searchModel = std::make_shared<CustomSearchModel>();
    // Each load starts in sort order "1", which replaces any order in the shared record and
    // matches tab 0 of the head.
    searchModel->orderType = "1";
    // The row mode the user last chose comes back here and is saved again in viewWillDisappear.
    isSmall = userDefaults->getTheCommonListHeadViewIsSmall();

    // configureTableView
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    // Only the large row has a factory; compact cells are built on demand in
    // tableViewCellForRowAtIndexPath.
    tableView->registerCellFactory(kLargeRow, [](const std::string& id) { return std::make_shared<CarListInfoCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &SearchCarListViewController::headerRereshing));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &SearchCarListViewController::footerRereshing));
    refreshFooter->attachTo(*tableView);
    AbsViewController::setExtraCellLineHidden(*tableView);
    applyRowMode();
    view()->addSubview(tableView);

    getUserPositionMethod();
}

void SearchCarListViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    userDefaults->saveListHeadViewIsSmallWithIsSmall(isSmall);
}

void SearchCarListViewController::getUserPositionMethod() {
    locationManager = std::make_shared<platform::LocationManager>();
    locationManager->setDelegate(weakOf(*this));
    // With a distance filter of 1000 a new fix is reported only after about a kilometre of
    // movement, and only the first fix is used.
    locationManager->desiredAccuracy = platform::LocationManager::kAccuracyBest;
    locationManager->distanceFilter = 1000;
    locationManager->requestWhenInUseAuthorization();
    if (platform::LocationManager::locationServicesEnabled()) {
        locationManager->startUpdatingLocation();
        // Until the phone knows where it is there is nothing to list: say so, rather than an empty page.
        showPlaceholder("需要您的位置才能找车", "下拉重新定位");
        refreshFooter->setHidden(true);
        return;
    }
    // With location services off no callback will come, so located_ is set here. The refresh then
    // runs at once with whatever position the global model already holds.
    located_ = true;
    ui::ToastCenter::defaultCenter().postToastWithMessage("请开启定位功能");
    refreshHeader->beginRefreshing();
}

void SearchCarListViewController::didUpdateToLocation(platform::LocationManager& manager,
                                                      const platform::Location& newLocation,
                                                      const std::optional<platform::Location>&) {
    // Once located_ is set, later fixes and failures are ignored, so one search runs from one fix
    // only.
    if (located_) return;
    // The fix is stored as text in the global model, which getCarList passes to searchPosition.
    globalModel->currentLocation["longitude"] = coordinate(newLocation.coordinate.longitude);
    globalModel->currentLocation["latitude"] = coordinate(newLocation.coordinate.latitude);
    manager.stopUpdatingLocation();
    locationSettled();
}

void SearchCarListViewController::didFailWithError(platform::LocationManager& manager, const platform::LocationError&) {
    if (located_) return;
    manager.stopUpdatingLocation();
    // A failed fix still settles: the list loads without a new position and a tip suggests turning
    // location on.
    showMessage("打开定位服务，搜索更精准");
    locationSettled();
}

void SearchCarListViewController::locationSettled() {
    // Set before beginRefreshing, because the refresh it starts runs headerRereshing, which would
    // otherwise restart location instead of asking for cars.
    located_ = true;
    // Removes the "need your position" placeholder laid down in getUserPositionMethod.
    showNoDataView(false);
    refreshFooter->setHidden(false);
    refreshHeader->beginRefreshing();
}

void SearchCarListViewController::headerRereshing() {
    if (!located_) {
        // Pulling down before the first fix asks the phone for its position again.
        refreshHeader->endRefreshing();
        // Only a pull-down can retry location; a pull-up before the fix just ends.
        locationManager->startUpdatingLocation();
        return;
    }
    // paging.refresh() gives the request for the first page, which didLoadCars later matches
    // against its answer.
    getCarList(paging.refresh());
}

void SearchCarListViewController::footerRereshing() {
    if (!located_) return refreshFooter->endRefreshing();  // no list yet, so no last page either
    // No request means paging has no further page.
    auto next = paging.loadMore();
    if (!next) {
        showMessage("已经是最后一页了");
        refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
        return;
    }
    getCarList(*next);
}

void SearchCarListViewController::getCarList(SearchListPaging::Request request) {
    // A sort change, pull-down or next page reuses this position even after the phone moves.
    if (!position) position = searchPosition(*globalModel, *searchModel);
    const CustomSearchModel& model = *searchModel;
    auto search = std::make_shared<NWSearch>();
    // The request is captured in the completion, so didLoadCars knows which page this answer
    // belongs to.
    search->setCompletion(bindWeak(*this, [request](SearchCarListViewController& screen, const ApiAnswer& answer) {
        screen.didLoadCars(request, answer);
    }));
    search->searchListtRequestWithLongitude(
        position->longitude, position->latitude, model.orderType, model.byCarTime, model.backCarTime, model.rentMoney,
        model.rentMoney2, model.transmission, model.peopleNumber, std::to_string(request.page),
        std::to_string(SearchListPaging::kPageSize), model.carType, model.address, selectedCityName(*globalModel),
        model.categoryId, model.conditionValue, model.subCategoryId, model.carConfig);
}

void SearchCarListViewController::didLoadCars(SearchListPaging::Request request, const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    // A failure and a success without "carList" both count as zero cars.
    const auto cars = answer.ok() ? answer.records<CarModel>("carList").value_or(std::vector<CarModel>{})
                                  : std::vector<CarModel>{};
    // paging decides from the request, the outcome, the count and whether rows are shown: whether
    // this answer is still current, and whether it replaces the rows or adds to them.
    const auto outcome = paging.answer(request, answer.ok(), cars.size(), !tableArray.empty());
    // Both controls have already stopped spinning above, even when the answer is dropped.
    if (!outcome.current) return;  // an answer of an earlier refresh
    if (answer.ok()) {
        // The footer's no-more state changes only on success, so a failed page can still be loaded
        // again with a pull-up.
        refreshFooter->setNoMoreData(paging::listComplete(cars.size(), SearchListPaging::kPageSize, paging.total() == 1));
    }
    if (outcome.replace) {
        tableArray.clear();
        // A replaced list scrolls back to its top, which sits at minus the top inset rather than
        // at 0.
        tableView->setContentOffset({0, -tableView->contentInset().top}, false);
    }
    if (outcome.append) tableArray.insert(tableArray.end(), cars.begin(), cars.end());
    tableView->reloadData();
    if (!answer.ok()) {
        // The request tips nothing itself. The cars shown stay and the failure is tipped over them; a list with
        // none tells the failure in place of "no cars" and offers to ask again.
        if (!tableArray.empty()) return showMessage(answer.failureTip());
        // Any empty view is removed first, so the failure view is the only one over the table.
        showNoDataView(false);
        return CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                               bindWeak(*this, &SearchCarListViewController::headerRereshing));
    }
    if (!tableArray.empty()) return showNoDataView(false);
    // Zero matches: the server's suggested cars, if any, take the place of the list.
    auto suggested = answer.records<CarModel>("recommendCarList").value_or(std::vector<CarModel>{});
    if (suggested.empty()) return showNoDataView(true);
    auto* navigation = navigationController();
    // The navigation controller is passed so the suggestions can open further screens; outside
    // one, null is passed.
    noResultView = SearchNoResultTableView::initWithCarModels(
        std::move(suggested),
        navigation ? std::static_pointer_cast<ui::NavigationController>(navigation->shared_from_this()) : nullptr);
    view()->addSubview(noResultView);
    // The table leaves the screen, and the no-result view stands in its place.
    tableView->removeFromSuperview();
}

void SearchCarListViewController::showNoDataView(bool show) {
    if (show) return showPlaceholder("没有找到合适的车辆哦!", "请修改搜索条件");
    // The subview list is copied first, because removing views while walking the live list would
    // change it. Every CommonNoDataView subview is removed.
    for (const auto& subview : std::vector(tableView->subviews())) {
        if (dynamic_cast<CommonNoDataView*>(subview.get())) subview->removeFromSuperview();
    }
}

void SearchCarListViewController::showPlaceholder(const std::string& text, const std::string& subtext) {
    showNoDataView(false);
    // The placeholder covers the table's whole frame, from the table's own origin.
    auto empty = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, tableView->frame().width(), tableView->frame().height()});
    empty->showNoDataViewWithText(text, subtext);
    tableView->addSubview(empty);
}

void SearchCarListViewController::applyRowMode() {
    // Only compact rows draw separators; large photo rows have none.
    tableView->setSeparatorStyle(isSmall ? ui::TableViewCellSeparatorStyle::SingleLine
                                         : ui::TableViewCellSeparatorStyle::None);
}

long SearchCarListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(tableArray.size());
}

std::shared_ptr<ui::TableViewCell> SearchCarListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    // The row index comes from the table, which has tableArray.size() rows.
    const CarModel& car = tableArray[static_cast<std::size_t>(path.row)];
    if (isSmall) {
        // Compact cells have no registered factory, so this dequeue can give nothing and a new
        // cell is made.
        auto cell = std::dynamic_pointer_cast<NearByDetailCell>(table.dequeueReusableCellWithIdentifier(kSmallRow));
        if (!cell) cell = std::make_shared<NearByDetailCell>(kSmallRow);
        cell->setCarModel(car);
        return cell;
    }
    // The large row's factory was registered in viewDidLoad, so this dequeue gives a cell.
    auto cell = std::dynamic_pointer_cast<CarListInfoCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kLargeRow, path));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setCarListModel(car);
    return cell;
}

double SearchCarListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return isSmall ? NearByDetailCell::rowHeight() : CarListInfoCell::rowHeight();
}

double SearchCarListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    // With no rows the head is hidden: its height is near zero and tableViewViewForHeaderInSection
    // gives no view.
    return tableArray.empty() ? 0.001 : CommonListHeadView::kHeight;
}

std::shared_ptr<ui::View> SearchCarListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    if (tableArray.empty()) return nullptr;
    // The head is made once, with the row mode at that time, and the same head is given back from
    // then on.
    if (!listHead) listHead = CommonListHeadView::carListSortHead(weakOf(*this), isSmall);
    return listHead;
}

void SearchCarListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto detail = carDetailScreen(tableArray[static_cast<std::size_t>(path.row)]);
    push(detail);
}

void SearchCarListViewController::listHeadView(CommonListHeadView&, int commonListType) {
    // Type 1 means compact rows; any other value means large photo rows.
    isSmall = commonListType == 1;
    applyRowMode();
    tableView->reloadData();
}

void SearchCarListViewController::listHeadView(CommonListHeadView&, long, long currentSelectIndex) {
    // An index outside the four tabs keeps the current order but still reloads.
    if (currentSelectIndex >= 0 && currentSelectIndex < static_cast<long>(std::size(kSortTabs))) {
        const SortTab& tab = kSortTabs[currentSelectIndex];
        searchModel->orderType = tab.orderType;
        if (tab.event) platform::AnalyticsService::shared().event(tab.event);
    }
    // Any tab tap, even one out of range, reloads from the first page with the kept position.
    headerRereshing();
}

}  // namespace mulan
