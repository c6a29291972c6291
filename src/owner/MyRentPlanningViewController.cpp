/*
 * Shows the chosen car's rent plans page by page and lets the owner delete plans or publish a new
 * one. With formType 1 the screen first loads the owner's cars. No car ends the screen after an
 * alert, one car is taken directly, and several show a car bar and a picker whose choice sets
 * carId. Any other formType loads at once with the carId the opener set. Pull-down and pull-up
 * both lead to getRentPlanningListMethod, and pageLoaded merges its answer into myDataSource only
 * if it is still for the current carId. Cells, deletion and publishing all read myDataSource and
 * carId.
 */
#include "owner/MyRentPlanningViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWOrder.h"
#include "booking/MyCarPickerView.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "owner/MyRentPlanningTableViewCell.h"
#include "owner/RentPlanRules.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"

namespace mulan {

void MyRentPlanningViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    myDataSource.clear();
    currentPage = 1;
    pageFlag = 0;
    const ui::Rect bounds = view()->bounds();
    // formType 1 reserves room for the car bar at the top and the publish button at the bottom.
    // carsLoaded moves the table up again when there is only one car.
    const double top = formType == 1 ? style::kBarHeight + kCarBarHeight : style::kBarHeight;
    const double bottom = formType == 1 ? kButtonHeight : 0;
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, top, bounds.width(), bounds.height() - top - bottom});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->registerCellFactory(MyRentPlanningTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<MyRentPlanningTableViewCell>(id);
    });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &MyRentPlanningViewController::headerRereshing));
    refreshHeader->attachTo(*tableView);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &MyRentPlanningViewController::footerRereshing));
    refreshFooter->attachTo(*tableView);
    view()->addSubview(tableView);
    // Other forms have no button and no car bar and start loading now. headerRereshing alerts
    // instead if carId is empty.
    if (formType != 1) return headerRereshing();

    publishButton = std::make_shared<ui::Button>(
        ui::Rect{0, bounds.height() - kButtonHeight, bounds.width(), kButtonHeight});
    publishButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    publishButton->setTitle("发布计划");
    publishButton->setTitleColor(ui::Color::whiteColor());
    publishButton->titleLabel()->setFont(style::titleFont());
    publishButton->addTarget(this, "newRentPlanningAction", ui::ControlEvent::TouchUpInside,
                             bindWeak(*this, [](MyRentPlanningViewController& screen, ui::Control&) {
                                 screen.newRentPlanningAction();
                             }));
    view()->addSubview(publishButton);
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &MyRentPlanningViewController::carsLoaded));
    request->getOrderPlateNumRequest();
}

void MyRentPlanningViewController::leave() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- The owner's cars ----

void MyRentPlanningViewController::carsLoaded(const ApiAnswer& answer) {
    if (!answer.ok()) return;  // the request layer has shown the server's message
    // A missing carList counts as no cars, which leads to the alert and then leaving the screen.
    carPickerDataSource = answer.records<CarModel>("carList").value_or(std::vector<CarModel>{});
    const ui::Rect bounds = view()->bounds();
    if (carPickerDataSource.empty()) {
        auto alert = AlertView::make("提示", rentplan::kNoCars, "确定");
        AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](MyRentPlanningViewController& screen, long) {
            screen.leave();
        }));
        return;
    }
    // With one car there is no car bar, so the table starts under the navigation bar and keeps the
    // button's space at the bottom.
    if (carPickerDataSource.size() == 1) {
        carId = carPickerDataSource.front().id.value_or("");
        tableView->setFrame({0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight - kButtonHeight});
        return headerRereshing();
    }
    carBar = std::make_shared<ui::View>(ui::Rect{0, style::kBarHeight, bounds.width(), kCarBarHeight});
    auto box = std::make_shared<ui::ImageView>(ui::Rect{15, 10, bounds.width() - 30, 40});
    box->setImage(ui::imageNamed("time_bg"));
    box->setUserInteractionEnabled(true);
    carBar->addSubview(box);
    selectRentCarBtn = std::make_shared<ui::Button>(ui::Rect{0, 0, bounds.width() - 30, 40});
    selectRentCarBtn->setTitle(rentplan::kChooseCar);
    selectRentCarBtn->setTitleColor(style::ink());
    selectRentCarBtn->titleLabel()->setFont(style::detailFont());
    selectRentCarBtn->addTarget(this, "selectRentCatAction", ui::ControlEvent::TouchUpInside,
                                bindWeak(*this, [](MyRentPlanningViewController& screen, ui::Control&) {
                                    screen.selectRentCatAction();
                                }));
    box->addSubview(selectRentCarBtn);
    view()->addSubview(carBar);
    // With several cars the picker opens straight away, because nothing can load until a car is
    // chosen.
    addMyCarPickerView();
}

void MyRentPlanningViewController::selectRentCatAction() { addMyCarPickerView(); }

void MyRentPlanningViewController::addMyCarPickerView() {
    const ui::Rect bounds = view()->bounds();
    // The sheet's frame starts at the view's bottom edge, with the base class's sheet height.
    auto picker = MyCarPickerView::make(ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight},
                                        "我的车辆", carPickerDataSource, false);
    picker->finishPicker = bindWeak(*this, &MyRentPlanningViewController::carChosen);
    picker->cancelPicker = bindWeak(*this, [](MyRentPlanningViewController& screen) {
        if (screen.carId.empty()) screen.leave();  // the first picker: without a car the list has nothing to show
    });
    picker->showInView(view());
}

void MyRentPlanningViewController::carChosen(const CarModel& car) {
    const std::string chosen = car.id.value_or("");
    // The title is set even when the same car is picked again, but the list only reloads for a
    // different car.
    if (selectRentCarBtn) selectRentCarBtn->setTitle(car.plateNum.value_or(""));
    if (chosen == carId) return;
    carId = chosen;
    headerRereshing();
}

// ---- Pages ----

void MyRentPlanningViewController::headerRereshing() {
    // Ending the refresh keeps the header from spinning when there is no car to load.
    if (carId.empty()) {
        alertViewDefault(rentplan::kChooseCar);
        refreshHeader->endRefreshing();
        return;
    }
    // A pull-down restarts at page 1. The old rows stay until the answer arrives, and pageLoaded
    // clears them only then.
    currentPage = 1;
    getRentPlanningListMethod();
}

void MyRentPlanningViewController::footerRereshing() {
    // pageFlag is 1 only after a page that pageLoaded judged could have more following it. An
    // empty page sets it to 0, and so does a new screen.
    if (pageFlag != 1) {
        showMessage(rentplan::kLastPageTip);
        refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, until the next load
        return;
    }
    if (carId.empty()) {
        alertViewDefault(rentplan::kChooseCar);
        refreshFooter->endRefreshing();
        return;
    }
    // The page number rises before the request, and a failed answer lowers it again.
    ++currentPage;
    getRentPlanningListMethod();
}

void MyRentPlanningViewController::getRentPlanningListMethod() {
    auto request = std::make_shared<NWCarManage>();
    // carId is captured at request time so that an answer for a car no longer chosen can be
    // recognised.
    request->setCompletion(bindWeak(*this, [forCar = carId](MyRentPlanningViewController& screen, const ApiAnswer& answer) {
        screen.pageLoaded(forCar, answer);
    }));
    request->showAlert = !myDataSource.empty();  // a list without plans tells a failure in their place
    request->getMyCarRentPlanningListRequestWithPage(std::to_string(currentPage), std::to_string(rentplan::kPageSize),
                                                     carId);
}

void MyRentPlanningViewController::pageLoaded(const std::string& forCar, const ApiAnswer& answer) {
    if (forCar != carId) return;  // another car was chosen meanwhile; its own page follows
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (answer.ok()) {
        auto page = answer.records<RentPlanningModel>("list").value_or(std::vector<RentPlanningModel>{});
        // Each plan goes through rentplan::showPlan before it is kept.
        for (auto& plan : page) rentplan::showPlan(plan);
        // Page 1 replaces the list, and later pages are appended.
        if (currentPage == 1) myDataSource.clear();
        const int flag = rentplan::pageFlag(page.size());  // what pageFlag becomes (0 for an empty page)
        refreshFooter->setNoMoreData(paging::listComplete(page.size(), rentplan::kPageSize, flag == 1));
        // An empty page after earlier ones keeps the rows already shown. For example, an empty
        // page 3 leaves pages 1–2 in place, and the no-data view shows only when the whole list is
        // empty.
        if (!page.empty()) {
            pageFlag = rentplan::pageFlag(page.size());
            myDataSource.insert(myDataSource.end(), page.begin(), page.end());
            showNoDataView(false);
        } else {
            pageFlag = 0;
            showNoDataView(myDataSource.empty());
        }
    } else if (currentPage > 1) {
        --currentPage;  // the same page is asked for again by the next pull
    } else if (myDataSource.empty()) {
        // The plans shown stay; a list with none tells the failure and offers to ask again.
        CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                        bindWeak(*this, &MyRentPlanningViewController::getRentPlanningListMethod));
    }
    // Runs on every path, failures included, so the table always matches myDataSource.
    tableView->reloadData();
}

void MyRentPlanningViewController::showNoDataView(bool show) { CommonNoDataView::showIn(*tableView, show, rentplan::kEmptyText); }

// ---- Rows ----

std::shared_ptr<ui::TableViewCell> MyRentPlanningViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                                const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MyRentPlanningTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(MyRentPlanningTableViewCell::kReuseIdentifier, path));
    // The row and the count let the cell hide the timeline ends on the first and last rows.
    cell->loadData(myDataSource[static_cast<std::size_t>(path.row)], path.row, static_cast<long>(myDataSource.size()));
    return cell;
}

double MyRentPlanningViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MyRentPlanningTableViewCell::kHeight;
}

std::shared_ptr<ui::View> MyRentPlanningViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    // An empty header in the page colour.
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(style::paper());
    return header;
}

void MyRentPlanningViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}

void MyRentPlanningViewController::tableViewCommitDeleteForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    platform::AnalyticsService::shared().event("RentPlan_Setup_MyReleaseClick");
    // The row is stored because the alert's callback only receives the index of the pressed
    // button.
    selectDeleteTag = path.row;
    auto alert = AlertView::make("", "确认删除吗？", "取消", {"确认"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](MyRentPlanningViewController& screen, long index) {
        // Index 0 is "取消" and index 1 is "确认".
        if (index == 1) screen.deletePlan(screen.selectDeleteTag);
    }));
}

void MyRentPlanningViewController::deletePlan(long row) {
    // The list may have changed between the swipe and the confirm, so the stored row is checked
    // against the current size.
    if (row < 0 || row >= static_cast<long>(myDataSource.size())) return;
    // A copy of the plan is taken so the request and its completion work from this plan and not
    // from whatever the row holds later.
    const auto plan = myDataSource[static_cast<std::size_t>(row)];
    auto request = std::make_shared<NWCarManage>();
    // The plan itself goes, wherever a reload in between has put it.
    request->setCompletion(bindWeak(*this, [row, plan](MyRentPlanningViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the plan stays
        if (!mapping::eraseActedOn(screen.myDataSource, static_cast<std::size_t>(row), plan)) return;
        screen.tableView->reloadData();
        // Deleting the last plan brings up the no-data view.
        if (screen.myDataSource.empty()) screen.showNoDataView(true);
    }));
    request->deleteMyCarRentPlanningWithRentPlanningId(plan.id);
}

// ---- Publishing ----

void MyRentPlanningViewController::newRentPlanningAction() {
    if (carId.empty()) return alertViewDefault(rentplan::kChooseCar);
    auto request = std::make_shared<NWCarManage>();
    // The editor opens only after checkIsCarRentPlan answers ok. A failed check opens nothing.
    request->setCompletion(bindWeak(*this, [](MyRentPlanningViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the request layer has shown why
        auto editor = std::make_shared<RentPlanningViewController>();
        editor->formType = 1;
        editor->carId = screen.carId;
        // With one car, the name passed on is its plate number. Otherwise it is the car button's
        // title, which carChosen set to the chosen plate. Without a car button, as on other forms,
        // it is an empty string.
        editor->selectedCar = screen.carPickerDataSource.size() == 1
                                  ? screen.carPickerDataSource.front().plateNum.value_or("")
                                  : (screen.selectRentCarBtn ? screen.selectRentCarBtn->currentTitle() : std::string());
        editor->delegate = std::static_pointer_cast<MyRentPlanningViewController>(weakOf(screen).lock());
        screen.push(editor);
    }));
    request->checkIsCarRentPlan(carId);
}

}  // namespace mulan
