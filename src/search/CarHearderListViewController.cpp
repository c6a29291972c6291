/*
 * Shows a home scene's cars as a paged table. A pull-down, a sort change or a brand change
 * restarts from the first page through headerRereshing, and a pull-up asks `list` for the next
 * page. getCarList sends the scene-image or hot-brand request, and didLoadCars passes the answer
 * to `list`, adds a header on the first successful load, stops both refresh controls and reloads.
 * isSmall picks compact or large rows and is restored from user defaults and saved back to them.
 */
#include "search/CarHearderListViewController.h"

#include <iterator>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Singleton/GlobalModel.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CarListInfoCell.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/NearByDetailCell.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Refresh.h"
#include "rules/SearchListRules.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {


// Replaces only the first "/天"; text without it comes back unchanged, e.g. "300/天" becomes
// "300/月".
std::string replaceDayWithMonth(std::string text) {
    const std::string day = "/天";
    if (auto at = text.find(day); at != std::string::npos) text.replace(at, day.size(), "/月");
    return text;
}

}  // namespace

CarHearderListViewController::CarHearderListViewController() { setTitle("车辆列表"); }

void CarHearderListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    setBarTitle(titleStr.value_or(""));
    // Restores the row layout last saved in user defaults; viewWillDisappear writes the current
    // one back.
    isSmall = userDefaults->getTheCommonListHeadViewIsSmall();

    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->registerCellFactory(kLargeRow, [](const std::string& id) { return std::make_shared<CarListInfoCell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &CarHearderListViewController::headerRereshing));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &CarHearderListViewController::footerRereshing));
    refreshFooter->setTitle(ui::RefreshState::NoMoreData, list.style().endTip);  // the tip's own words
    refreshFooter->attachTo(*tableView);
    AbsViewController::setExtraCellLineHidden(*tableView);
    view()->addSubview(tableView);

    // The first page is asked for only after the table and both refresh controls exist, because
    // didLoadCars stops those controls and reloads the table.
    headerRereshing();
}

void CarHearderListViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    userDefaults->saveListHeadViewIsSmallWithIsSmall(isSmall);
}

void CarHearderListViewController::setBarTitle(const std::string& title) { mCustomBar()->addNavigationBarTitle(title); }

void CarHearderListViewController::headerRereshing() { getCarList(list.refresh()); }

void CarHearderListViewController::footerRereshing() {
    // With no next request, every page is already in: the end tip is shown and no network call is
    // made.
    auto next = list.loadMore();
    if (!next) {
        showMessage(list.style().endTip);
        refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
        return;
    }
    getCarList(*next);
}

void CarHearderListViewController::getCarList(const CarPageList::Request& request) {
    // Location and city are read from the global model when each page is sent, so a change between
    // pages affects the next page asked for.
    const auto position = listPosition(*globalModel);
    const std::string city = selectedCityName(*globalModel), page = std::to_string(request.page),
                      pageSize = std::to_string(CarPageList::kPageSize);
    auto service = std::make_shared<NWHomeService>();
    // The request is captured by value so that each answer is matched with the page it was for,
    // even after a newer refresh has started.
    service->setCompletion(bindWeak(*this, [request](CarHearderListViewController& screen, const ApiAnswer& answer) {
        screen.didLoadCars(request, answer);
    }));
    service->showAlert = !list.rows.empty();  // a list without cars tells a failure in their place
    // Any non-zero fromType uses the scene-image request, which takes no category; 0 uses the
    // hot-brand request filtered by categoryId ("" for all brands).
    if (fromType != 0) {
        service->getCarListSceneImgWithSceneId(sceneId, position.latitude, position.longitude, city, orderType, page,
                                               pageSize);
    } else {
        service->getHotBrandCarListWithSceneId(sceneId, position.latitude, position.longitude, city, categoryId,
                                               orderType, page, pageSize);
    }
}

void CarHearderListViewController::didLoadCars(const CarPageList::Request& request, const ApiAnswer& answer) {
    // Both controls are stopped before any return below, whichever one started the load, so a
    // failed or outdated answer still ends the spinner.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    // Stays nullopt on failure, which `list` and the failure view treat differently from a
    // successful answer holding zero cars.
    std::optional<std::vector<CarModel>> cars;
    if (answer.ok()) {
        // Added only for a first-page answer while no rows are shown and no header exists, so
        // later refreshes do not stack headers.
        if (request.fromFirst && list.rows.empty() && !tableView->tableHeaderView()) {
            if (fromType == 0) {
                addHotBrandHeader();
            } else if (fromType == 1 || fromType == 2) {
                addBannerHeader(answer.record<CampaignPage>().value_or(CampaignPage{}).bannerImg.value_or(""));
            }
        }
        // A successful answer without a "listcar" array counts as zero cars, not as a failure.
        cars = answer.records<CarModel>("listcar").value_or(std::vector<CarModel>{});
    }
    if (!list.apply(request, cars)) return;  // a newer refresh was asked for since
    // Left untouched on failure, so the footer can still load more after a retry.
    if (cars) refreshFooter->setNoMoreData(list.completeAfter(cars->size()));
    if (cars && !cars->empty() && titleStr.value_or("").empty()) {
        setBarTitle(campaignTitle(std::nullopt, answer.record<CampaignPage>().value_or(CampaignPage{}).subjectName));
    }
    tableView->reloadData();
    // Only a failure with no rows on screen replaces the table with the failure view; a failed
    // later page keeps its rows and relies on the alert enabled in getCarList.
    if (!cars && list.rows.empty()) {
        // Not "no cars": the failure is told in their place, with a new ask.
        return CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                               bindWeak(*this, &CarHearderListViewController::headerRereshing));
    }
    CommonNoDataView::showIn(*tableView, list.showsNoData(), list.style().emptyText);
}

void CarHearderListViewController::addBannerHeader(const std::string& bannerImg) {
    if (bannerImg.empty()) return;
    auto banner = std::make_shared<ui::ImageView>();
    // The header comes once the picture has arrived and its proportions are known; none when it cannot load.
    AbsViewControllerToolbox::setImageWithURL(
        bannerImg, *banner, platform::Image{}, false, bindWeak(*this, [banner](CarHearderListViewController& screen,
                                                                                 const platform::Image& image) {
            // The header is checked again because the image arrives later and another answer may
            // have set a header in the meantime; a null or empty image adds none.
            if (!image || image->empty() || screen.tableView->tableHeaderView()) return;
            const double width = ui::Application::shared().screenBounds().width();
            // Keeps the picture's proportions at full screen width, e.g. a 750×300 image on a
            // 375-point screen gives 150, and the header adds kBannerMargin below that.
            const double height = width * image->height() / image->width();
            auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, height + kBannerMargin});
            header->setBackgroundColor(screen.tableView->backgroundColor());
            banner->setFrame({0, 0, width, height});
            header->addSubview(banner);
            screen.tableView->setTableHeaderView(header);
        }));
}

void CarHearderListViewController::addHotBrandHeader() {
    const double width = ui::Application::shared().screenBounds().width();
    // The header is 120 tall: the 100-point brand strip, a half-point rule along its bottom edge,
    // and the remaining gap in the table's colour.
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kBrandHeaderHeight});
    header->setBackgroundColor(tableView->backgroundColor());
    hotBrandView = SearchHotBrandView::create({0, 0, width, kBrandStripHeight});
    hotBrandView->hotBrandDelegate = weakOf(*this);
    header->addSubview(hotBrandView);
    auto line = std::make_shared<ui::View>(ui::Rect{0, kBrandStripHeight, width, 0.5});
    line->setBackgroundColor(style::rule());
    header->addSubview(line);
    tableView->setTableHeaderView(header);
}

long CarHearderListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(list.rows.size());
}

std::shared_ptr<ui::TableViewCell> CarHearderListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    const CarModel& car = list.rows[static_cast<std::size_t>(path.row)];
    if (isSmall) {
        auto cell = std::dynamic_pointer_cast<NearByDetailCell>(table.dequeueReusableCellWithIdentifier(kSmallRow));
        if (!cell) cell = std::make_shared<NearByDetailCell>(kSmallRow);
        cell->setCarModel(car);
        // For monthly rent (fromType 1), the per-day price text that setCarModel filled in is
        // rewritten to per-month.
        if (fromType == 1) cell->dayPrice->setText(replaceDayWithMonth(cell->dayPrice->text()));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<CarListInfoCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kLargeRow, path));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setCarListModel(car);
    if (fromType == 1) cell->suffixLabel->setText("/月");
    return cell;
}

double CarHearderListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return isSmall ? NearByDetailCell::rowHeight() : CarListInfoCell::rowHeight();
}

double CarHearderListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    // An empty list gets a near-zero height and no view, so the sort bar appears only above rows.
    return list.rows.empty() ? 0.001 : CommonListHeadView::kHeight;
}

std::shared_ptr<ui::View> CarHearderListViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    if (list.rows.empty()) return nullptr;
    // Made once, with the layout current at that moment, and then kept; later layout switches come
    // back through listHeadView.
    if (!listHead) listHead = CommonListHeadView::carListSortHead(weakOf(*this), isSmall);
    return listHead;
}

void CarHearderListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto detail = carDetailScreen(list.rows[static_cast<std::size_t>(path.row)], fromType == 1);
    push(detail);
}

void CarHearderListViewController::listHeadView(CommonListHeadView&, int commonListType) {
    // Type 1 is the compact layout and any other value means large rows. A reload is enough
    // because row height and cell kind are both read from isSmall.
    isSmall = commonListType == 1;
    tableView->reloadData();
}

void CarHearderListViewController::listHeadView(CommonListHeadView&, long, long currentSelectIndex) {
    const auto& orders = CommonListHeadView::sortOrderTypes;
    // An index outside sortOrderTypes keeps the current order, but the list still reloads from the
    // first page.
    if (currentSelectIndex >= 0 && currentSelectIndex < static_cast<long>(std::size(orders))) {
        orderType = orders[currentSelectIndex];
    }
    headerRereshing();
}

void CarHearderListViewController::searchHotBrandViewDidSelectBrand(const SearchListBrandModel& brand) {
    // A brand with a category id filters the list and names the bar after itself; a brand without
    // one returns to all brands and the title passed in.
    if (brand.categoryId) {
        categoryId = *brand.categoryId;
        setBarTitle(brand.cateName.value_or(""));
    } else {
        categoryId.clear();
        setBarTitle(titleStr.value_or(""));
    }
    headerRereshing();
}

}  // namespace mulan
