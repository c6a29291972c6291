/*
 * Shows a car's fault codes in two side-by-side tables, current and history, inside a horizontally
 * paging scroll view that a two-button tab row switches. Both lists come from one fault request
 * whose flag picks current or history. Current faults load on page 1 when the screen loads;
 * history loads when its page is first reached, then by pull-down (page 1) and by the footer (the
 * next page). Each record is one section, and a parallel vector of row states keeps each
 * description's open flag and last laid-out height; it is reset to all collapsed whenever its list
 * is replaced or extended.
 */
#include "device/ErrorCodeCheckViewController.h"

#include <algorithm>

#include "Services/Requests/NWJXBot.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "device/JXBotPanels.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "rules/Paging.h"

namespace mulan {

MULAN_RECORD(ErrorCodeCheckModel, MULAN_FIELD(faultCode), MULAN_FIELD(define), MULAN_FIELD(genTime))

namespace {
// Cap, in points, on a collapsed description's height, and also the least recorded row height at
// which a tap may open it.
constexpr double kCollapsedHeight = 60;
// Cells and the height probe all measure against the screen width, so a probe and a shown cell lay
// out to the same height.
double faultScreenWidth() { return ui::Application::shared().screenBounds().width(); }
}  // namespace

namespace faultcodes {

// Example: a 90-point text is 60 when collapsed and 90 when open; a 40-point text is 40 either
// way.
double descriptionHeight(double fullHeight, bool open) { return open ? fullHeight : std::min(fullHeight, kCollapsedHeight); }

// Only rows of the current-fault table toggle; on that table a row whose recorded height is under
// 60 (an empty description gives 43 + 0 + 15 = 58) stays as it is.
bool opensOnTap(bool currentPage, double rowHeight) { return currentPage && rowHeight >= kCollapsedHeight; }

}  // namespace faultcodes

// --- ErrorCodeCell ---

ErrorCodeCell::ErrorCodeCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    const double W = faultScreenWidth();
    setBackgroundColor(style::paper());
    contentView()->setBackgroundColor(style::paper());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The card is inset 15 points on each side; its 120-point height is replaced by show() on
    // every use.
    bgView = std::make_shared<ui::View>(ui::Rect{15, 0, W - 30, 120});
    bgView->setBackgroundColor(style::white());
    contentView()->addSubview(bgView);
    errorCode = device::label("", {10, 15, 150, 18}, 18, style::ink());
    time = device::label("", {W - 30 - 110, 15, 100, 18}, 10, style::grey());
    time->setTextAlignment(ui::TextAlignment::Right);
    // Description width W - 50 leaves 10 points on each side inside the W - 30 card; show()
    // measures with the same width.
    errorDes = device::label("", {10, 43, W - 50, 20}, 15, style::grey());
    for (const auto& part : {errorCode, time, errorDes}) bgView->addSubview(part);
}

// Returns the card's bottom, which the controller uses both as the row height and as the stored
// height for the tap rule.
double ErrorCodeCell::show(const ErrorCodeCheckModel& record, bool open) {
    const double W = faultScreenWidth();
    errorCode->setText("故障码:" + record.faultCode.value_or(""));
    time->setText(record.genTime.value_or(""));
    const std::string text = record.define.value_or("");
    errorDes->setText(text);
    errorDes->setNumberOfLines(open ? 0 : 3);
    // Example: a 90-point description, collapsed, is capped to 60 and the card ends at 43 + 60 +
    // 15 = 118; opened, it ends at 148.
    const double full = text.empty() ? 0 : AbsViewController::calculateTextHeight(text, W - 50, 15);
    const double height = faultcodes::descriptionHeight(full, open);
    errorDes->setFrame({10, 43, W - 50, height});
    const double bottom = 43 + height + 15;
    bgView->setFrame({15, 0, W - 30, bottom});
    return bottom;
}

// --- ErrorCodeCheckViewController ---

void ErrorCodeCheckViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("错误码检测");
    historyPageCount = 1;
    const ui::Rect bounds = view()->bounds();
    // Delegates are given as weak pointers to this screen, so the tab row and scroll view don't
    // keep it alive.
    auto self = std::static_pointer_cast<ErrorCodeCheckViewController>(weakOf<ui::ViewController>(*this).lock());

    tabView = std::make_shared<ButtonTabView>(std::vector<std::string>{"当前故障", "历史故障"}, AbsNavigationBar::kHeight);
    tabView->setDelegate(std::weak_ptr<TabViewDelegate>(self));
    view()->addSubview(tabView);

    const double top = AbsNavigationBar::kHeight + ButtonTabView::kHeight;
    containScrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, top, bounds.width(), bounds.height() - top});
    // Twice the width holds the two tables, one per page.
    containScrollView->setContentSize({bounds.width() * 2, bounds.height() - top});
    containScrollView->setPagingEnabled(true);
    containScrollView->setShowsHorizontalScrollIndicator(false);
    containScrollView->setShowsVerticalScrollIndicator(false);
    containScrollView->setBackgroundColor(style::paper());
    containScrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(containScrollView);

    currentTableView = makeTable(0);
    // The history table starts one page width to the right, beside the current one.
    historyTableView = makeTable(bounds.width());
    historyHeader = ui::makeRefresh<JXRefreshHeader>(
        bindWeak(*this, &ErrorCodeCheckViewController::tableviewHistoryHeaderReresh));
    historyHeader->attachTo(*historyTableView);
    historyFooter = ui::makeRefresh<ui::RefreshFooter>(
        bindWeak(*this, &ErrorCodeCheckViewController::tableViewHistoryFooterRefresh));
    historyFooter->attachTo(*historyTableView);
    // Only current faults are fetched here; history waits until its page is shown.
    getCurrentFaultCodeData();
}

std::shared_ptr<ui::TableView> ErrorCodeCheckViewController::makeTable(double x) {
    const ui::Rect area = containScrollView->bounds();
    auto table = std::make_shared<ui::TableView>(ui::Rect{x, 0, area.width(), area.height()}, ui::TableViewStyle::Grouped);
    table->setBackgroundColor(style::paper());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    // A blank 15-point footer view leaves space under the last card.
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, area.width(), 15}));
    table->setDataSource(weakOf(*this));
    table->setTableDelegate(weakOf(*this));
    containScrollView->addSubview(table);
    return table;
}

void ErrorCodeCheckViewController::requestFaults(bool history, int page) {
    auto request = std::make_shared<NWJXBot>();
    const bool first = page == 1;
    // The completion holds the screen weakly, so an answer that arrives after the screen is gone
    // does nothing.
    request->setCompletion(bindWeak(*this, [history, first](ErrorCodeCheckViewController& screen,
                                                             const ApiAnswer& answer) {
        if (!answer.ok()) {
            // A first history page was started by the header and a later one by the footer, so
            // only the matching spinner is stopped.
            if (history && first) screen.historyHeader->endRefreshing();
            if (history && !first) screen.historyFooter->endRefreshing();
            // What is shown stays (the tip told the failure); a table with nothing tells it in its place.
            const bool shown = history ? !screen.arrOfHistoryTableData.empty() : !screen.arrOfCurrentTableData.empty();
            if (shown) return;
            auto& table = history ? *screen.historyTableView : *screen.currentTableView;
            // The tip's retry asks again for page 1 of the same list.
            return screen.noHistorySearchTipsWithView(table, true, answer.failureTip(), history);
        }
        auto rows = answer.ok() ? answer.records<ErrorCodeCheckModel>("faults").value_or(std::vector<ErrorCodeCheckModel>{})
                                : std::vector<ErrorCodeCheckModel>{};
        if (!history) {
            // An empty current answer shows the no-data tip over the table without clearing rows
            // already held.
            if (rows.empty()) return screen.noHistorySearchTipsWithView(*screen.currentTableView, true);
            screen.arrOfCurrentTableData = std::move(rows);
            // A new list gets all-collapsed states with no height yet, one per record.
            screen.arrCurrentCellHeight.assign(screen.arrOfCurrentTableData.size(), {});
            screen.noHistorySearchTipsWithView(*screen.currentTableView, false);
            screen.currentTableView->reloadData();
            return;
        }
        // A short page (an empty one too) is the last: the footer says so; a failure leaves it offering more.
        screen.historyFooter->setNoMoreData(answer.ok() && paging::listComplete(rows.size(), kPageSize));
        // A first page replaces the history list and makes page 2 the next one the footer asks
        // for.
        if (first) {
            screen.historyHeader->endRefreshing();
            if (rows.empty()) return screen.noHistorySearchTipsWithView(*screen.historyTableView, true);
            screen.arrOfHistoryTableData = std::move(rows);
            screen.historyPageCount = 2;
        } else {
            if (rows.empty()) return;  // the same page is asked again next time
            for (auto& row : rows) screen.arrOfHistoryTableData.push_back(std::move(row));
            // Each appended page moves the next page number on by one.
            ++screen.historyPageCount;
        }
        // Every history row goes back to collapsed whenever the list grows.
        screen.arrHistoryCellHeight.assign(screen.arrOfHistoryTableData.size(), {});
        screen.noHistorySearchTipsWithView(*screen.historyTableView, false);
        screen.historyTableView->reloadData();
    }));
    // Set only when the list already has rows, the case where a failure keeps those rows and puts
    // no tip in the table.
    request->showAlert = !(history ? arrOfHistoryTableData : arrOfCurrentTableData).empty();
    request->jxbotGetCarFaultsWithCarId(carId.value_or(""), history ? "1" : "0", std::to_string(page),
                                        std::to_string(kPageSize));
}

void ErrorCodeCheckViewController::getCurrentFaultCodeData() { requestFaults(false, 1); }

void ErrorCodeCheckViewController::tableviewHistoryHeaderReresh() { requestFaults(true, 1); }

void ErrorCodeCheckViewController::tableViewHistoryFooterRefresh() {
    // Before any history is loaded there is no next page, so the footer just stops.
    if (arrOfHistoryTableData.empty()) return historyFooter->endRefreshing();
    requestFaults(true, historyPageCount);
}

void ErrorCodeCheckViewController::noHistorySearchTipsWithView(ui::TableView& table, bool show,
                                                               const std::string& failure, bool history) {
    // The child list is copied first because removing a view changes the table's subviews while
    // they are being walked; any earlier tip goes before a new one is added.
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(table.subviews())) {
        if (dynamic_cast<CommonNoDataView*>(child.get())) child->removeFromSuperview();
    }
    if (!show) return;
    auto empty = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, table.frame().width(), table.frame().height()});
    if (failure.empty()) {
        empty->showNoDataViewWithText("暂无数据", "");
    } else {
        empty->showFailureWithText(failure, bindWeak(*this, [history](ErrorCodeCheckViewController& screen) {
            screen.requestFaults(history, 1);
        }));
    }
    table.addSubview(empty);
}

void ErrorCodeCheckViewController::tabClicked(unsigned long index) {
    const double W = containScrollView->frame().width();
    const double target = W * static_cast<double>(index);
    // A request for the page already shown does nothing, so no extra scroll event is raised.
    if (containScrollView->contentOffset().x == target) return;
    containScrollView->setContentOffset({target, 0}, false);
}

void ErrorCodeCheckViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only offsets of the paging container matter here; any other scroll view reporting to this
    // screen is ignored.
    if (&scrollView != containScrollView.get()) return;
    const double x = scrollView.contentOffset().x;
    const double W = scrollView.frame().width();
    // Reaching a page whose list is still empty loads its first page, which is how history is
    // first fetched.
    if (x == 0 && arrOfCurrentTableData.empty()) getCurrentFaultCodeData();
    if (x == W && arrOfHistoryTableData.empty()) tableviewHistoryHeaderReresh();
}

void ErrorCodeCheckViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != containScrollView.get()) return;
    // The underline follows a swipe.
    const auto page = static_cast<std::size_t>(scrollView.contentOffset().x / scrollView.frame().width() + 0.5);
    if (page < tabView->tabButtons.size()) tabView->buttonClicked(*tabView->tabButtons[page]);
}

std::vector<ErrorCodeRowState>& ErrorCodeCheckViewController::statesOf(const ui::TableView& table) {
    // Any table other than the current one maps to the history states.
    return &table == currentTableView.get() ? arrCurrentCellHeight : arrHistoryCellHeight;
}

std::vector<ErrorCodeCheckModel>& ErrorCodeCheckViewController::recordsOf(const ui::TableView& table) {
    return &table == currentTableView.get() ? arrOfCurrentTableData : arrOfHistoryTableData;
}

long ErrorCodeCheckViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return static_cast<long>(recordsOf(table).size());
}

std::shared_ptr<ui::TableViewCell> ErrorCodeCheckViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    const std::string identifier = &table == currentTableView.get() ? "currentCell" : "historyCell";
    auto cell = std::dynamic_pointer_cast<ErrorCodeCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<ErrorCodeCell>(identifier);
    // Each record is its own section, so the section number indexes the record and its state.
    const auto index = static_cast<std::size_t>(path.section);
    auto& states = statesOf(table);
    const auto& records = recordsOf(table);
    // The guard covers a reload that runs before the states have been sized to the records.
    if (index < records.size() && index < states.size()) {
        // The laid-out height is stored so that a later tap can check it against the 60-point
        // rule.
        states[index].height = cell->show(records[index], states[index].isOpen);
    }
    return cell;
}

double ErrorCodeCheckViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const auto& states = statesOf(table);
    const auto index = static_cast<std::size_t>(path.section);
    // Rows without a state fall back to 120, the card's starting height.
    if (index >= states.size()) return 120;
    // Laid out once to know its height.
    auto& records = recordsOf(table);
    // A throwaway cell lays the record out exactly as the shown one will, with its open state, so
    // the row height matches what is drawn.
    ErrorCodeCell probe("probe");
    return probe.show(records[index], states[index].isOpen);
}

void ErrorCodeCheckViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    auto& states = statesOf(table);
    const auto index = static_cast<std::size_t>(path.section);
    if (index >= states.size()) return;
    if (!faultcodes::opensOnTap(&table == currentTableView.get(), states[index].height)) return;
    // A full reload lays out every row again, so the toggled row gets its new height and text line
    // limit.
    states[index].isOpen = !states[index].isOpen;
    table.reloadData();
}

}  // namespace mulan
