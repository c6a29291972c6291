/*
 * Shows all of a car's comments page by page in a table that sits above a bottom price bar with a
 * rent button. viewDidLoad builds the table, attaches a pull-down header bound to headerRereshing
 * and a footer bound to footerRereshing, then starts the header. Each load goes through
 * getCommentWithIsHeaderRefresh to didLoadComments, which appends the page, moves currentPage
 * forward and sets total; footerRereshing reads total to decide whether to ask for another page.
 * Every row is built and measured from a copy of its comment with isOpen set to "1". The rent
 * button passes the car and its dates to RentExits.
 */
#include "cardetail/MoreCommentViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarComment.h"
#include "Services/Singleton/GlobalModel.h"
#include "cardetail/CarDetailRules.h"
#include "cardetail/DetailRows.h"
#include "cardetail/RentExits.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsViewControllerToolbox.h"
#include "Utils/Money.h"

namespace mulan {

namespace {
// The bar's height, which is also taken off the table's height so the last rows end above the bar.
constexpr double kCommentsRentBar = 44;
constexpr const char* kCommentRow = "CommentCellIdentifier";

// Builds three runs: the yuan sign in its own size and colour, then the amount and the unit in
// `colour` at the sizes `money` and `suffix`.
std::vector<ui::TextRun> moneyRuns(const std::string& amount, const std::string& unit, double yuan, double money,
                                   double suffix, const ui::Color& yuanColour, const ui::Color& colour) {
    return {{"￥", ui::Font::system(yuan), yuanColour}, {amount, ui::Font::system(money), colour},
            {unit, ui::Font::system(suffix), colour}};
}
}  // namespace

void MoreCommentViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("查看更多评价");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table starts below the navigation bar and ends kCommentsRentBar points above the screen
    // bottom, where configureRentNow puts the price bar.
    commentTableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight - kCommentsRentBar});
    commentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    commentTableView->setBackgroundColor(ui::Color::clear());
    commentTableView->setDataSource(weakOf(*this));
    commentTableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &MoreCommentViewController::headerRereshing));
    refreshHeader->attachTo(*commentTableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &MoreCommentViewController::footerRereshing));
    refreshFooter->attachTo(*commentTableView);
    view()->addSubview(commentTableView);
    // The list is emptied before the first load, so that request goes out with showAlert false and
    // a failure is shown in the list instead.
    commentValueArray.clear();
    refreshHeader->beginRefreshing();
    // The bar is added after the table, so it lies over the table.
    configureRentNow();
}

void MoreCommentViewController::headerRereshing() {
    currentPage = 1;
    getCommentWithIsHeaderRefresh(true);
}

void MoreCommentViewController::footerRereshing() {
    // total is 1 only when the last answer held exactly kPageSize comments. For example, a page of
    // 20 gives 20 / 20 = 1 and the pull asks for the next page, while a page of 7 gives 0 and the
    // pull shows the last-page message.
    if (total == 1) return getCommentWithIsHeaderRefresh(false);
    showMessage("已经是最后一页了");
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
}

void MoreCommentViewController::getCommentWithIsHeaderRefresh(bool headerRefresh) {
    auto request = std::make_shared<NWCarComment>();
    // headerRefresh is captured so that, when the answer arrives, it can tell whether to replace
    // the list or extend it.
    request->setCompletion(bindWeak(*this, [headerRefresh](MoreCommentViewController& screen, const ApiAnswer& answer) {
        screen.didLoadComments(headerRefresh, answer);
    }));
    request->showAlert = !commentValueArray.empty();  // a list without comments tells a failure in their place
    // The page and its size are sent as decimal text, for example "1" and "20" on the first load.
    request->startRequestWithCarId(carDetailModel.id, std::to_string(currentPage), std::to_string(kPageSize));
}

void MoreCommentViewController::didLoadComments(bool headerRefresh, const ApiAnswer& answer) {
    // Both controls are stopped, because a load can be started by either one.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (!answer.ok()) {
        // The comments shown stay; a list with none tells the failure in their place, with a new ask.
        if (commentValueArray.empty()) {
            CommonNoDataView::showFailureIn(*commentTableView, answer.failureTip(),
                                            bindWeak(*this, &MoreCommentViewController::headerRereshing));
        }
        return;
    }
    // On every successful answer the no-data view is set with false and no tip, whatever an
    // earlier failure put there.
    CommonNoDataView::showIn(*commentTableView, false, "");
    // A missing or unreadable "listComment" counts as an empty page.
    auto comments = answer.records<CarCommentModel>("listComment").value_or(std::vector<CarCommentModel>{});
    // An empty page neither clears the list nor moves currentPage. So a header refresh that
    // returns nothing keeps the old comments, and the next pull asks for the same page again.
    if (!comments.empty()) {
        if (headerRefresh) commentValueArray.clear();
        ++currentPage;
    }
    // Integer division: 20 comments give 1, and 0 to 19 give 0.
    total = static_cast<unsigned>(comments.size() / kPageSize);
    refreshFooter->setNoMoreData(paging::listComplete(comments.size(), kPageSize, total == 1));
    // The page is appended after the clear above, so a header refresh replaces the list and a
    // footer load extends it.
    commentValueArray.insert(commentValueArray.end(), comments.begin(), comments.end());
    commentTableView->reloadData();
}

void MoreCommentViewController::configureRentNow() {
    const ui::Rect area = ui::Application::shared().screenBounds();
    auto bar = std::make_shared<ui::View>(
        ui::Rect{0, area.height() - kCommentsRentBar, area.width(), kCommentsRentBar});
    bar->setBackgroundColor(ui::Color::whiteColor());
    // The monthly view shows longRentPrice per "/月", the daily view shows money per "/天".
    const std::string amount =
        money::sentAmountText(isLongRent ? carDetailModel.longRentPrice : carDetailModel.money);
    auto price = std::make_shared<ui::Label>();
    price->setAttributedText(moneyRuns(amount, isLongRent ? "/月" : "/天", 18, 30, 15, style::price(),
                                       style::accent()));
    // The price label is 30 points wider than the measured "￥" plus the amount at size 30; the
    // hourly label starts 15 points past it.
    const double priceWidth = AbsViewControllerToolbox::calculateTextWidth("￥" + amount, 30, 44) + 30;
    price->setFrame({30, 0, priceWidth, kCommentsRentBar});
    bar->addSubview(price);
    // The hourly price appears only in the daily view.
    if (!isLongRent) {
        const std::string hourlyAmount = money::sentAmountText(carDetailModel.hourlyMoney);
        auto hourly = std::make_shared<ui::Label>();
        const ui::Color grey = style::ink();
        hourly->setAttributedText(moneyRuns(hourlyAmount, "/时", 13, 16, 8, grey, grey));
        hourly->setFrame({30 + priceWidth + 15, 5,
                          AbsViewControllerToolbox::calculateTextWidth("￥" + hourlyAmount + "//", 16, 44),
                          kCommentsRentBar - 5});
        bar->addSubview(hourly);
    }
    // The button covers the right third of the bar.
    rentNow = std::make_shared<ui::Button>(ui::Rect{area.width() * 2 / 3, 0, area.width() / 3, kCommentsRentBar});
    rentNow->setBackgroundImage(ui::imageNamed("common_button_blue"));
    rentNow->setBackgroundColor(style::brand());
    rentNow->setTitle("立即租用");
    rentNow->setTitleColor(ui::Color::whiteColor());
    rentNow->titleLabel()->setFont(style::headingFont());
    rentNow->addAction(ui::ControlEvent::TouchUpInside,
                       bindWeak(*this, [](MoreCommentViewController& screen, ui::Control&) { screen.rentNowBtnClicked(); }));
    bar->addSubview(rentNow);
    view()->addSubview(bar);
}

// Logs the event, then builds RentExits from this screen's car, dates and pick-up time and goes
// where rentDecision leads for the current user.
void MoreCommentViewController::rentNowBtnClicked() {
    platform::AnalyticsService::shared().event("CarDetail_PromptlyRental");
    RentExits exits{carDetailModel, allDayNotRentDates, partTimeNotRentDates, preBackCarTime, isLongRent};
    exits.perform(*this, CarDetailRules::rentDecision(globalModel->userModel, carDetailModel));
}

long MoreCommentViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(commentValueArray.size());
}

std::shared_ptr<ui::TableViewCell> MoreCommentViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<DetailCommentCell>(table.dequeueReusableCellWithIdentifier(kCommentRow));
    // A new cell is made whenever the table has none to reuse under kCommentRow.
    if (!cell) cell = std::make_shared<DetailCommentCell>(kCommentRow);
    // A copy is opened, so every row shows the whole text while the stored comment stays as
    // loaded.
    auto comment = commentValueArray[static_cast<std::size_t>(path.row)];
    comment.isOpen = "1";
    cell->setCarCommentModel(comment);
    return cell;
}

double MoreCommentViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // A separate cell is filled the same way as in tableViewCellForRowAtIndexPath, so the height
    // matches the opened text the row shows.
    DetailCommentCell measure(kCommentRow);
    auto comment = commentValueArray[static_cast<std::size_t>(path.row)];
    comment.isOpen = "1";
    measure.setCarCommentModel(comment);
    return measure.cellHeigh();
}

}  // namespace mulan
