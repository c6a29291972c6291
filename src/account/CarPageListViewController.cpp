/*
 * Base screen for paged car lists. viewDidLoad builds the table with header and footer refreshers
 * and asks for the first page at once. Each pull gets its Request from paging; the subclass's
 * sendPage sends it and calls didLoadPage. didLoadPage lets paging accept or drop the answer,
 * updates the footer, and chooses between the failure view and the empty view. Rows come straight
 * from paging.rows, and a tap passes a copy of the car to willOpenCar before pushing its detail.
 */
#include "account/CarPageListViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Refresh.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

CarPageListViewController::CarPageListViewController(CarPageList::Style style, Look look)
    : paging(std::move(style)), look_(std::move(look)) {}

void CarPageListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(barTitle());
    configureTableView();
    // The first page is requested directly, without the pull animation.
    headerRereshing();
}

void CarPageListViewController::configureTableView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table frame comes from the screen's bounds, not the view's, and starts below the bar.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    tableView->setBackgroundColor(look_.background);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setSeparatorStyle(look_.separators ? ui::TableViewCellSeparatorStyle::SingleLine
                                                  : ui::TableViewCellSeparatorStyle::None);
    tableView->setSeparatorInset({0, 10, 0, 0});
    // Lines under the last row are hidden only when separators are on.
    if (look_.separators) AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->registerCellFactory(CarListInfoCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<CarListInfoCell>(id); });
    // The table holds the screen weakly as its data source and delegate.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &CarPageListViewController::headerRereshing));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &CarPageListViewController::footerRereshing));
    refreshFooter->setTitle(ui::RefreshState::NoMoreData, paging.style().endTip);  // the tip's own words
    refreshFooter->attachTo(*tableView);
    view()->addSubview(tableView);
}

void CarPageListViewController::headerRereshing() { sendPage(paging.refresh()); }

void CarPageListViewController::footerRereshing() {
    // loadMore returns no request once paging knows the list is complete. The end tip then shows
    // as a message and the footer switches to its no-more-data state.
    if (auto next = paging.loadMore()) return sendPage(*next);
    showMessage(paging.style().endTip);
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
}

void CarPageListViewController::didLoadPage(const CarPageList::Request& request, const ApiAnswer& answer,
                                            const char* listKey, bool measuredFromPhone) {
    // Both refreshers stop first, so even an answer that paging drops ends the spinners.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    std::optional<std::vector<CarModel>> cars;
    // A failed answer leaves cars as nullopt, while a success with nothing under listKey becomes
    // an empty vector. This keeps "failed" and "no cars" apart below.
    if (answer.ok()) cars = answer.records<CarModel>(listKey).value_or(std::vector<CarModel>{});
    if (cars && !measuredFromPhone) {
        // Distances measured from a position other than the phone's are cleared, so the cell shows
        // none.
        for (auto& car : *cars) car.distance.reset();
    }
    if (!paging.apply(request, cars)) return;  // overtaken by a newer refresh
    // Only a successful answer moves the footer; completeAfter judges from this page's count
    // whether more can follow.
    if (cars) refreshFooter->setNoMoreData(paging.completeAfter(cars->size()));
    if (cars && !cars->empty()) didTakeCars(answer);
    tableView->reloadData();
    if (!cars && paging.rows.empty()) {
        // A list with no cars tells the failure in their place, never as empty, and offers to ask again.
        return CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                               bindWeak(*this, &CarPageListViewController::headerRereshing));
    }
    // After a failure that left rows on screen, the empty view is updated only when the look asks
    // for it.
    if (cars || look_.noDataAfterFailure) showNoDataView(paging.showsNoData());
}

void CarPageListViewController::showNoDataView(bool show) {
    CommonNoDataView::showIn(*tableView, show, paging.style().emptyText);
}

long CarPageListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(paging.rows.size());
}

std::shared_ptr<ui::TableViewCell> CarPageListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CarListInfoCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(CarListInfoCell::kReuseIdentifier, path));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The row count reported above is paging.rows.size(), so the row indexes rows directly.
    const CarModel& car = paging.rows[static_cast<std::size_t>(path.row)];
    cell->setCarListModel(car);
    // A reused cell may still carry another car's overlay, so the overlay is hidden before the
    // check.
    cell->bgUnableRentView->setHidden(true);
    cell->unableRentLabel->setHidden(true);
    if (look_.unableRentOverlay) {
        if (auto text = unableRentText(car)) {
            cell->unableRentLabel->setText(*text);
            cell->unableRentLabel->setHidden(false);
            cell->bgUnableRentView->setHidden(false);
        }
    }
    return cell;
}

double CarPageListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return CarListInfoCell::rowHeight();
}

void CarPageListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // A tap on a row no longer in rows, after a reload, is ignored.
    if (static_cast<std::size_t>(path.row) >= paging.rows.size()) return;
    // A copy, so the car outlives any change to rows while willOpenCar or the push runs.
    const CarModel car = paging.rows[static_cast<std::size_t>(path.row)];
    willOpenCar(car);
    auto detail = carDetailScreen(car);
    push(detail);
}

}  // namespace mulan
