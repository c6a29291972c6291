/*
 * Runs the renter's list of published needs. viewDidLoad builds the table with pull-down (page 1)
 * and pull-up (next page) refresh and an optional "发布计划" button, then starts the first load.
 * didLoadPage merges each page's needs with their recommended cars into myDataSource, and every
 * cell event comes back through the cell delegate methods. Publishing a new need brings back flags
 * that may show the prompt view, whose choices lead to the profile, the credit-score flow or a web
 * page. The credit flow sets isShowSDK, so the navigation bar shows while the outside service is
 * up and is hidden again on return.
 */
#include "booking/MyNeedRentCarViewController.h"

#include <nlohmann/json.hpp>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/PersonCenterController.h"
#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "booking/NewNeedRentCarViewController.h"
#include "booking/OptimizeInfoTipsView.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "screen/CommonWebViewController.h"
#include "payment/CreditRules.h"
#include "payment/ZhiMaViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/CreditScore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"
#include "rules/WebPageRules.h"
#include "screen/AbsNavigationBar.h"
#include "screen/CommonWebViewController.h"
#include "search/DetailLocalMapViewController.h"

namespace mulan {

namespace {

// Space kept under the table for the publish button when fromType is 1.
constexpr double kMyNeedsButtonGap = 49;

GlobalModel& myNeedsGlobal() { return JXSingleton::shareInstance().global; }

}  // namespace

void MyNeedRentCarViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    myDataSource.clear();
    _total = 0;
    _currentPage = 1;
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    // Only fromType 1 has the bottom button, so only then does the table stop 49 points short of
    // the screen's bottom.
    const double bottom = fromType == 1 ? kMyNeedsButtonGap : 0;
    myTableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight - bottom});
    myTableView->setBackgroundColor(style::paper());
    myTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myTableView->registerCellFactory(MyNeedRentCarTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<MyNeedRentCarTableViewCell>(id);
    });
    // The table holds the screen weakly as its data source and delegate.
    myTableView->setDataSource(weakOf(*this));
    myTableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &MyNeedRentCarViewController::headerRereshing));
    refreshHeader->attachTo(*myTableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &MyNeedRentCarViewController::footerRereshing));
    refreshFooter->attachTo(*myTableView);
    view()->addSubview(myTableView);
    if (fromType == 1) {
        publishButton = std::make_shared<ui::Button>(
            ui::Rect{0, bounds.height() - style::kButtonHeight, bounds.width(), style::kButtonHeight});
        publishButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
        publishButton->setTitle("发布计划");
        publishButton->setTitleColor(ui::Color::whiteColor());
        publishButton->titleLabel()->setFont(style::titleFont());
        publishButton->addTarget(this, "newNeedRentCarPlanAction", ui::ControlEvent::TouchUpInside,
                                 bindWeak(*this, [](MyNeedRentCarViewController& screen, ui::Control&) {
                                     screen.newNeedRentCarPlanAction();
                                 }));
        view()->addSubview(publishButton);
    }
    // The first page loads at once; the prompt shows over the list when the opener set isPrompt.
    headerRereshing();
    if (isPrompt) showPrompt();
}

void MyNeedRentCarViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // isShowSDK is set just before the credit-score service opens. On the way back this hides the
    // bar once more and clears the flag.
    if (!isShowSDK) return;
    isShowSDK = false;
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void MyNeedRentCarViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    // The credit-score service's pages need the platform's own bar.
    if (!isShowSDK) return;
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

// ---- Pages ----

void MyNeedRentCarViewController::headerRereshing() {
    _currentPage = 1;
    getNeedRentCarListMethod();
}

void MyNeedRentCarViewController::footerRereshing() {
    // _total is a flag, not a count: needs::pageTotal sets it to 1 while another page may follow.
    // Only then does pulling up ask for one.
    if (_total == 1) {
        ++_currentPage;
        getNeedRentCarListMethod();
        return;
    }
    showMessage(needs::kLastPageTip);
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
}

void MyNeedRentCarViewController::getNeedRentCarListMethod() {
    auto request = std::make_shared<NWNeedRentCar>();
    request->setCompletion(bindWeak(*this, &MyNeedRentCarViewController::didLoadPage));
    request->showAlert = !myDataSource.empty();  // a list without needs tells a failure in their place
    // The first argument stays "1" on every page; page numbers start at 1.
    request->getNeedRentCarPlanningListWith("1", std::to_string(_currentPage), std::to_string(needs::kPageSize),
                                            std::nullopt);
}

void MyNeedRentCarViewController::didLoadPage(const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (answer.ok()) {
        // The same "list" is read twice, once as needs and once for their recommended cars, and
        // the two are paired by position.
        auto page = answer.records<NeedRentCarModel>("list").value_or(std::vector<NeedRentCarModel>{});
        const auto recommended = answer.records<RecommendedCars>("list").value_or(std::vector<RecommendedCars>{});
        // A first-page answer replaces the list; later pages append.
        if (_currentPage == 1) myDataSource.clear();
        _total = needs::pageTotal(page.size());
        // The footer says there is no more when paging::listComplete judges this page the last.
        refreshFooter->setNoMoreData(paging::listComplete(page.size(), needs::kPageSize, _total == 1));
        for (std::size_t i = 0; i < page.size(); ++i) {
            // The recommended cars come under "recommendCarList".
            page[i].recommendCars =
                i < recommended.size() ? recommended[i].recommendCarList.value_or(mapping::List{}) : mapping::List{};
            // A need without a matching entry, or whose entry lacks the list, gets no recommended
            // cars.
            myDataSource.push_back(needs::shownNeed(std::move(page[i])));
        }
        showNoDataView(myDataSource.empty());
    } else if (myDataSource.empty()) {
        // The needs shown stay; a list with none tells the failure and offers to ask again.
        CommonNoDataView::showFailureIn(*myTableView, answer.failureTip(),
                                        bindWeak(*this, &MyNeedRentCarViewController::headerRereshing));
    }
    // The table reloads on every answer, including failures that keep the old rows.
    myTableView->reloadData();
}

void MyNeedRentCarViewController::showNoDataView(bool show) { CommonNoDataView::showIn(*myTableView, show, kEmptyText); }

// ---- Rows ----

long MyNeedRentCarViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(myDataSource.size());
}

std::shared_ptr<ui::TableViewCell> MyNeedRentCarViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MyNeedRentCarTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(MyNeedRentCarTableViewCell::kReuseIdentifier, path));
    // The cell keeps only a weak pointer to the screen.
    cell->delegate = weakOf(*this).lock();
    cell->loadData(myDataSource[static_cast<std::size_t>(path.row)], path.row);
    return cell;
}

double MyNeedRentCarViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Heights come from the shared measuring cell, not from a cell on screen.
    return MyNeedRentCarTableViewCell::instance().getCellheight(myDataSource[static_cast<std::size_t>(path.row)]);
}

void MyNeedRentCarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Only the deselection happens here; the taps that act land on the cell's own buttons.
    table.deselectRowAtIndexPath(path, true);
}

void MyNeedRentCarViewController::myNeedRentCarDeleteSuccess(long row) {
    // The row was captured when the delete was confirmed; a row no longer in the list is ignored.
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    myDataSource.erase(myDataSource.begin() + row);
    myTableView->reloadData();
    // Deleting the last need brings back the empty view.
    if (myDataSource.empty()) showNoDataView(true);
}

void MyNeedRentCarViewController::recommendCarDidSelect(long row, long catTag) {
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    auto& need = myDataSource[static_cast<std::size_t>(row)];
    const auto cars = needs::recommendCarsOf(need);
    if (catTag < 0 || static_cast<std::size_t>(catTag) >= cars.size()) return;
    const CarModel car = cars[static_cast<std::size_t>(catTag)];
    platform::AnalyticsService::shared().event("CarPlan_Historic_RecommendCar_Click", {});
    // needs::markCarSeen updates the stored need at that car's index before the detail opens.
    needs::markCarSeen(need, static_cast<std::size_t>(catTag));
    // The answer does not matter: the mark stays off here whatever the server says.
    std::make_shared<NWNeedRentCar>()->cancelRecommendCarRed(car.recommendId);
    auto detail = carDetailScreen(car);
    push(detail);
}

void MyNeedRentCarViewController::byCarLocationBtnClick(long row) {
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    push(needviews::placeMap(myDataSource[static_cast<std::size_t>(row)]));
}

// ---- Publishing and the prompt ----

void MyNeedRentCarViewController::newNeedRentCarPlanAction() {
    auto form = std::make_shared<NewNeedRentCarViewController>();
    // After a save the form passes the server's data to published.
    form->saveSuccessBlock = bindWeak(*this, &MyNeedRentCarViewController::published);
    push(form);
}

void MyNeedRentCarViewController::published(const nlohmann::json& data) {
    // Each flag is read from the save's data. The prompt then shows if asked, and the list reloads
    // from page 1 so the new need appears.
    isHaveHeadPic = needs::flagOf(data, "isHaveHeadPic");
    isOccupationUser = needs::flagOf(data, "isOccupationUser");
    isPrompt = needs::flagOf(data, "isPrompt");
    isZmxyUser = needs::flagOf(data, "isZmxyUser");
    if (isPrompt) showPrompt();
    headerRereshing();
}

void MyNeedRentCarViewController::showPrompt() {
    std::vector<std::string> titles, logos;
    // Titles and logos keep the same order, one pair per item that needs::promptItems returns for
    // the three flags.
    for (const auto& item : needs::promptItems(isHaveHeadPic, isZmxyUser, isOccupationUser)) {
        titles.push_back(item.title);
        logos.push_back(item.logo);
    }
    // The tips view takes the whole screen's bounds and sits over the list.
    tipsView = std::make_shared<OptimizeInfoTipsView>(ui::Application::shared().screenBounds(), titles, logos);
    tipsView->setBlock(bindWeak(*this, &MyNeedRentCarViewController::promptChosen));
    view()->addSubview(tipsView);
}

// The choice is matched by its title text; an unknown title does nothing.
void MyNeedRentCarViewController::promptChosen(const std::string& title) {
    if (title == needs::kHeadItem) return push(std::make_shared<PersonCenterController>());
    if (title == needs::kCreditItem) {
        const auto& zhima = myNeedsGlobal().zhimaInfoModel;
        // Only an authorization of exactly "1" skips the credit flow and opens the credit screen.
        if (zhima && zhima->isAuthorized == "1") {
            return push(std::make_shared<ZhiMaViewController>());
        }
        return launchSDK();
    }
    if (title == needs::kJobItem) {
        auto page = std::make_shared<CommonWebViewController>();
        page->titleStr = "在职认证";
        // The page address is built from the web host and the user's id, which is empty when
        // unknown.
        page->urlStr = needs::jobPage(webHostAddress(), myNeedsGlobal().userModel.id.value_or(""));
        push(page);
    }
}

void MyNeedRentCarViewController::launchSDK() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](MyNeedRentCarViewController& screen, const ApiAnswer& answer) {
        // A failure shows its message; an answer lacking the sign or the params stops without a
        // word.
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        const auto credit = answer.record<CreditSign>().value_or(CreditSign{});
        if (!credit.sign || !credit.params) return;
        // The flag is set before the service opens, so viewWillDisappear shows the bar for it.
        screen.isShowSDK = true;
        // The app id comes from the platform config, and the service's answer comes back to
        // result.
        platform::CreditScoreService::shared().queryUserAuthReq(
            platform::Services::current().config().string("creditScoreAppId"), *credit.sign, *credit.params, {},
            bindWeak(screen, &MyNeedRentCarViewController::result));
    }));
    request->getZmxyParamsAndSign();
}

void MyNeedRentCarViewController::result(const std::map<std::string, std::string>& dictionary) {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](MyNeedRentCarViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        // The credit screen opens only when credit::applyAuthorization, given the shared global
        // model and the answer's data, returns true.
        if (credit::applyAuthorization(myNeedsGlobal(), answer.data())) {
            screen.push(std::make_shared<ZhiMaViewController>());
        }
    }));
    const auto params = dictionary.find("params");
    // The "params" entry of the service's answer is passed on, or nothing when it has none.
    request->parseParams(params == dictionary.end() ? std::optional<std::string>{} : std::optional{params->second});
}

}  // namespace mulan
