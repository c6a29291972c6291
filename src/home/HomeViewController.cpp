/*
 * The home screen builds one table: its header is the banner view (with an optional ticker), its
 * rows are template cells and its footer is the footer controller's car list. A pull to refresh
 * calls headerRereshing after a delay, which sends the banner, scene and recommended-car requests.
 * The scene answer sets the rows, header height, right bar button and floating entries. The
 * recommended-car answer chains into the browsing-history request, whose answer sizes the footer.
 * The controller also observes push, quick-receive, red-point and order-remind notifications,
 * fades the bar as the list scrolls, and times the user's stay between each appearance and
 * disappearance. State is shared through the singleton's global model: the selected city, the
 * user, cached scenes and the flags written here.
 */
#include "home/HomeViewController.h"


#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWGetCoreSpotlightDatas.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "controls/VnMenu.h"
#include "home/HomeFooterViewController.h"
#include "home/HomeFoundViewController.h"
#include "home/HomeRules.h"
#include "home/QuickReceiveButton.h"
#include "home/RentPlanSpeedyEntryView.h"
#include "misc/QrCodeViewController.h"
#include "orders/HomeCommentAlertViewController.h"
#include "platform/Services.h"
#include "Services/Notifications.h"
#include "platform/base/WeakBind.h"
#include "platform/base/RunLoop.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Shortcuts.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "search/SearchCarListViewController.h"

namespace mulan {

namespace {

// Every read and write of the shared global model here goes through this: the selected city, the
// user, cached scenes, categoryID, isAkeyRentByCity and holidays.
GlobalModel& homeViewControllerGlobal() { return JXSingleton::shareInstance().global; }
void homeViewControllerEvent(const std::string& id) { platform::AnalyticsService::shared().event(id); }

// The height of a JXHomeRefreshHeader: the list's header of its own, taller than the shared one.
class JXHomeRefreshHeader : public JXRefreshHeader {
public:
    // The home list's pull header is 80 points high.
    static constexpr double kHomeHeight = 80;
    std::string className() const override { return "JXHomeRefreshHeader"; }
    void prepare() override {
        JXRefreshHeader::prepare();
        // The height is replaced after the base prepare, keeping the x, y and width it set.
        setFrame({frame().x(), frame().y(), frame().width(), kHomeHeight});
    }
};

}  // namespace

HomeViewController::HomeViewController() { setTitle("沐岚租车"); }

HomeViewController::~HomeViewController() {
    // Clears the place search's delegate, so it no longer holds this controller as its delegate.
    if (loactionPlaceSearch) loactionPlaceSearch->setDelegate({});
}

std::shared_ptr<HomeViewController> HomeViewController::self() {
    // Requires this controller to be owned by a shared_ptr already; shared_from_this throws
    // std::bad_weak_ptr otherwise.
    return std::static_pointer_cast<HomeViewController>(shared_from_this());
}

// ---- Start ----

void HomeViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    homeViewControllerEvent("HomePage_ShowPage");
    addNavigationTitle();

    const double w = deviceScreenFrame.width(), h = deviceScreenFrame.height();
    // The starting height is the banner plus 54 points. handleScenes resizes the header with
    // home::headerHeight once it knows whether the ticker is shown.
    headerTableView = std::make_shared<HomeHeaderTableView>(ui::Rect{0, 0, w, home::bannerHeight(w) + 54});
    headerTableView->setUp();
    headerTableView->delegate = self();

    homeFooterVc = std::make_shared<HomeFooterViewController>();
    homeFooterVc->hostViewController = weak_from_this();
    // Calling view() loads the footer controller's view, so its tableView exists before its frame
    // is set.
    homeFooterVc->view();
    // The starting height is three car rows plus 50 points; layFooter replaces it after the
    // browsing-history answer.
    homeFooterVc->tableView->setFrame({0, 40, w, home::carRowHeight(w) * 3 + 50});

    homeTableView = std::make_shared<ui::TableView>(ui::Rect{0, 0, w, h});
    homeTableView->setDataSource(weakOf(*this));
    homeTableView->setTableDelegate(weakOf(*this));
    homeTableView->setBackgroundColor(style::paper());
    homeTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    homeTableView->setShowsVerticalScrollIndicator(false);
    homeTableView->setShowsHorizontalScrollIndicator(false);
    homeTableView->setAlwaysBounceVertical(true);
    homeTableView->registerCellFactory(HomeTableViewCell::kReuseIdentifier,
                                       [](const std::string& id) { return std::make_shared<HomeTableViewCell>(id); });
    homeTableView->setTableHeaderView(headerTableView);
    homeTableView->setTableFooterView(homeFooterVc->tableView);
    refreshHeader = ui::makeRefresh<JXHomeRefreshHeader>(bindWeak(*this, &HomeViewController::startRefresh));
    refreshHeader->attachTo(*homeTableView);
    // Index 0 puts the list beneath every other subview, so the bar, city panel and floating
    // entries added later stay above it.
    view()->insertSubview(homeTableView, 0);

    addCityPanel();
    // A dot near the bar's left button, hidden until refreshRedPointMethod shows it.
    redPointView = std::make_shared<ui::ImageView>(ui::Rect{40, 30, 8, 8});
    redPointView->setImage(ui::imageNamed("point"));
    redPointView->setHidden(true);
    mCustomBar()->addSubview(redPointView);

    addSideMenu();

    loactionPlaceSearch = std::make_shared<platform::PlaceSearch>();
    loactionPlaceSearch->setDelegate(self());
    tableArray.clear();
    colorArray.clear();
    tryCount = 0;
    isTouchAkeyAction = false;

    // Scenes cached in the global model are shown at once, before any request answers.
    if (homeViewControllerGlobal().homeSenceArray) tableArray = *homeViewControllerGlobal().homeSenceArray;
    homeTableView->reloadData();

    getCity();
    getHolidays();
    addShortcutItems();
    observe();
    getCoreSpotlightDatas();
    // A category chosen before the home screen loaded opens the search list once; categoryID is
    // cleared before the push so it is not opened again.
    if (homeViewControllerGlobal().categoryID) {
        auto list = std::make_shared<SearchCarListViewController>();
        auto search = std::make_shared<CustomSearchModel>();
        search->categoryId = homeViewControllerGlobal().categoryID;
        list->searchModel = search;
        homeViewControllerGlobal().categoryID.reset();
        push(list);
    }
    setUpHomeOrderRemindView();
    // A push message kept while no home screen was up (the guide, the login screen) is routed now.
    platform::RunLoop::main().post([] {
        if (auto act = HomeFrame::current().actOnPendingPush) act();
    });
}

void HomeViewController::addNavigationTitle() {
    auto& bar = *mCustomBar();
    bar.setBackgroundColor(ui::Color::clear());
    // The bar itself stays clear, and scrollViewDidScroll tints this view instead. The shadow
    // image is inserted at index 1, just above it.
    barBackground_ = std::make_shared<ui::View>(bar.bounds());
    barBackground_->setUserInteractionEnabled(false);
    bar.insertSubview(barBackground_, 0);
    barShadowView = std::make_shared<ui::ImageView>(bar.bounds());
    barShadowView->setImage(ui::imageNamed("home_shadow_top"));
    barShadowView->setUserInteractionEnabled(false);
    bar.insertSubview(barShadowView, 1);
    bar.lineImageView->setHidden(true);
    bar.leftButton->setTitle("");
    bar.leftButton->setImage(ui::imageNamed("home_navigation"));
    // Existing targets are removed so the left button only opens the side menu.
    bar.leftButton->removeTarget(nullptr);
    bar.leftButton->addAction(ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](HomeViewController& home, ui::Control&) { home.onLeftButtonAction(); }));
    bar.rightButton->setTitle("");
    bar.titleLabel->setText("");
    bar.titleLabel->setUserInteractionEnabled(true);
    bar.titleLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        bindWeak(*this, [](HomeViewController& home, ui::GestureRecognizer&) { home.changeCity(); })));
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setFont(style::largeFont());
    titleLabel->setTextColor(ui::Color::whiteColor());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    arrowImg = std::make_shared<ui::ImageView>();
    arrowImg->setImage(ui::imageNamed("home_drop_down"));
    bar.titleLabel->addSubview(titleLabel);
    bar.titleLabel->addSubview(arrowImg);
    // Runs last because it needs the bar title label's width and the label and arrow just added.
    calculateTitleWidth();
}

void HomeViewController::calculateTitleWidth() {
    // Falls back to kDefaultCityName when no city is selected or its name is empty.
    std::string name = homeViewControllerGlobal().selectedCity ? homeViewControllerGlobal().selectedCity->dicName.value_or("") : "";
    if (name.empty()) name = kDefaultCityName;
    const auto w = static_cast<long>(AbsViewControllerToolbox::calculateTextWidth(name, 20, 20));
    const double area = mCustomBar()->titleLabel->frame().width();
    titleLabel->setText(name);
    // Integer maths centres the name and arrow together. For example, with area 200 and w 81: x =
    // 100 − 40 − 9 = 51, the label spans 51 to 132 and the arrow 137 to 155, so the pair is
    // centred near 103.
    titleLabel->setFrame({static_cast<double>(static_cast<long>(area) / 2 - w / 2 - 9), 0, static_cast<double>(w), 44});
    arrowImg->setFrame({titleLabel->frame().maxX() + 5, 13, 18, 18});
}

void HomeViewController::changeNavRightButtonStateWithImageName(const std::string& image, bool scanner) {
    auto& button = *mCustomBar()->rightButton;
    button.setImage(ui::imageNamed(image));
    // Old targets are removed so the scanner and the menu never both fire from one tap.
    button.removeTarget(nullptr);
    button.addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [scanner](HomeViewController& home, ui::Control&) {
        if (scanner) {
            home.onRightButtonAction();
        } else {
            home.showMenuFromNavigationBarItem();
        }
    }));
}

void HomeViewController::addShortcutItems() {
    // Three home-screen shortcuts, with the identifiers "one", "two" and "three".
    platform::ShortcutService::shared().setShortcutItems({{"one", "搜索车辆", "", "touch_search"},
                                                          {"two", "附近的车", "", "touch_nearby"},
                                                          {"three", "租车订单", "", "touch_renter"}});
}

void HomeViewController::observe() {
    // Every observer is registered with this controller as its owner.
    const auto owner = self();
    notify::observe(owner, notify::PushNotification,
                    [](HomeViewController& home, const nlohmann::json& message) { home.pushAction(message); });
    notify::observe(owner, notify::QuickReceiveOrder, &HomeViewController::quickReceiveOrderPush);
    notify::observe(owner, notify::kRedPoint, &HomeViewController::refreshRedPointMethod);
    notify::observe(owner, notify::kHomeOrderRemind, &HomeViewController::setUpHomeOrderRemindView);
}

void HomeViewController::addSideMenu() {
    // One forwarding action serves both the screen-edge pan on the view and the menu's own pan. It
    // does nothing while the side menu has no pan handler.
    auto forward = bindWeak(*this, [](HomeViewController& home, ui::GestureRecognizer& recognizer) {
        if (home.sidebarVC.panDetected) home.sidebarVC.panDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    view()->addGestureRecognizer(std::make_shared<ui::ScreenEdgePanGestureRecognizer>(forward));
    auto make = HomeFrame::current().makeSideMenu;
    // Without a menu factory or screen, the edge gesture is still added but forwards nothing.
    if (!make) return;
    sidebarVC = make(self());
    if (!sidebarVC.screen) return;
    auto& menuView = sidebarVC.screen->view();
    menuView->setFrame(view()->bounds());
    view()->addSubview(menuView);
    // The menu moves sideways: a vertical drag is left to its list.
    auto menuPan = std::make_shared<ui::PanGestureRecognizer>(forward);
    menuPan->axis = ui::PanGestureRecognizer::Axis::Horizontal;
    menuView->addGestureRecognizer(menuPan);
}

// ---- Content ----

void HomeViewController::headerRereshing() {
    // Resetting the count lets every refresh retry one empty scene answer.
    tryCount = 0;
    requestBanners();
    requestScenes();
    requestRecommendedCars();
}

void HomeViewController::startRefresh() {
    platform::RunLoop::main().after(kRefreshDelay, bindWeak(*this, &HomeViewController::headerRereshing));
}

void HomeViewController::requestBanners() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        auto& header = *home.headerTableView;
        header.setBannerArray(answer.records<BannerModel>("imgUrls").value_or(std::vector<BannerModel>{}));
        // With no banners, the carousel shows a pattern background instead of staying clear.
        header.carousel->setBackgroundColor(header.bannerArray.empty() ? ui::Color::pattern("banner_01")
                                                                       : ui::Color::clear());
        header.startTimer();
    }));
    // The area code is the selected city's id, or none when no city is selected.
    request->startRequestWithAreaCode(homeViewControllerGlobal().selectedCity ? homeViewControllerGlobal().selectedCity->id : std::nullopt);
}

void HomeViewController::requestScenes() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        // Only the scene answer ends the pull refresh, and it does so even when the answer failed.
        home.refreshHeader->endRefreshing();
        if (answer.ok()) home.handleScenes(answer.data());
    }));
    const auto position = home::requestPosition(homeViewControllerGlobal());
    request->homeSceneRequesWithCity(homeViewControllerGlobal().selectedCity ? homeViewControllerGlobal().selectedCity->dicName : std::nullopt,
                                     position.latitude, position.longitude,
                                     home::sceneLoginType(homeViewControllerGlobal().userModel), true);
}

void HomeViewController::handleScenes(const nlohmann::json& data) {
    const auto found = mapping::textAt(data, "isFound");
    // "0" sets the scanner icon and "1" sets the add icon with its menu. Any other value leaves
    // the right button and isShowFoundPage as they were. The black icons are used while the city
    // panel is open.
    if (found == "0") {
        isShowFoundPage = false;
        changeNavRightButtonStateWithImageName(isCityPanelOpen() ? "home_scanning_black" : "home_scanning", true);
    } else if (found == "1") {
        isShowFoundPage = true;
        changeNavRightButtonStateWithImageName(isCityPanelOpen() ? "common_add_black" : "common_add_white", false);
    }
    // Cleared first, so a missing or empty scene answer leaves the list empty.
    tableArray.clear();
    const auto scenes = data.is_object() && data.contains("scene") ? HomeTemplateModel::listFromJson(data["scene"])
                                                                   : std::nullopt;
    const double w = deviceScreenFrame.width();
    if (!scenes || scenes->empty()) {
        // An empty answer retries once: the first makes tryCount 1 and requests again, and a
        // second empty answer makes it 2 and stops. The header is not touched on this path.
        ++tryCount;
        if (tryCount <= 1) requestScenes();
        homeTableView->reloadData();
    } else {
        tableArray = *scenes;
        const auto& user = homeViewControllerGlobal().userModel;
        auto needs = data.contains("needPlanList") ? NeedRentCarModel::listFromJson(data["needPlanList"]) : std::nullopt;
        // The ticker appears only for an authenticated owner with a non-empty need list. Setting
        // the header view again makes the table take up the new height.
        const bool ticker = user.carownerState() == AuthState::Authenticated && needs && !needs->empty();
        headerTableView->setHomeJXReportData(ticker ? needs : std::nullopt);
        auto frame = headerTableView->frame();
        headerTableView->setFrame({frame.x(), frame.y(), frame.width(), home::headerHeight(w, ticker)});
        homeTableView->setTableHeaderView(headerTableView);
        homeTableView->reloadData();
        headerTableView->ifNeedAddJXReportView();
    }
    // Both floating entries are removed and rebuilt on every scene answer so they follow the
    // current city and user. After an empty answer, tableArray is empty, so isAkeyRentByCity
    // becomes false.
    if (reviceButton) reviceButton->removeFromSuperview();
    reviceButton.reset();
    homeViewControllerGlobal().isAkeyRentByCity = home::offersAKeyRent(tableArray);
    if (home::showsQuickReceive(tableArray, homeViewControllerGlobal().userModel)) addResponseAKey();
    if (rentPlanSpeedyEntryView) rentPlanSpeedyEntryView->removeFromSuperview();
    rentPlanSpeedyEntryView.reset();
    if (home::rentPlanEntryType(homeViewControllerGlobal().userModel)) addGoRentPlannSpeedyEntry();
}

void HomeViewController::requestRecommendedCars() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        // The recommended cars replace all footer lists with one list. The history request may
        // append a second list, and is sent only when this answer succeeds.
        home.homeFooterVc->carListArray = {answer.records<CarModel>("tCars").value_or(std::vector<CarModel>{})};
        home.requestBrowsingHistory();
    }));
    const auto position = home::requestPosition(homeViewControllerGlobal());
    request->homeGetRecommendedVehicle(position.latitude, position.longitude);
}

void HomeViewController::requestBrowsingHistory() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        auto& lists = home.homeFooterVc->carListArray;
        if (answer.ok()) {
            auto cars = answer.records<CarModel>("tCars");
            if (cars && !cars->empty()) lists.push_back(*cars);
        }
        // The counts are the first list's size and the second list's size, each 0 when missing.
        // layFooter runs whether or not the history answer succeeded.
        const std::size_t recommended = lists.empty() ? 0 : lists[0].size();
        const std::size_t history = lists.size() > 1 ? lists[1].size() : 0;
        home.layFooter(home::footerHeight(home.deviceScreenFrame.width(), recommended, history));
        home.homeFooterVc->tableView->reloadData();
    }));
    const auto position = home::requestPosition(homeViewControllerGlobal());
    request->homeGetBrowsingHistory(position.latitude, position.longitude);
}

void HomeViewController::layFooter(double height) {
    auto& table = homeFooterVc->tableView;
    table->setFrame({0, table->frame().y(), deviceScreenFrame.width(), height});
    // The footer view is set again so the table takes up its new height.
    homeTableView->setTableFooterView(table);
}

void HomeViewController::getHolidays() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion([](const ApiAnswer& answer) {
        if (!answer.ok()) return;
        // Holidays are stored in the global model only when the answer succeeds and holds a
        // record.
        if (auto holidays = answer.record<CommonHolidaysModel>()) homeViewControllerGlobal().holidaysModel = *holidays;
    });
    request->getHolidays();
}

void HomeViewController::getCoreSpotlightDatas() {
    auto request = std::make_shared<NWGetCoreSpotlightDatas>();
    request->setCompletion([](const ApiAnswer& answer) {
        auto brands = answer.ok() ? answer.records<CoreSpotlightModel>("list") : std::nullopt;
        auto save = HomeFrame::current().saveHotBrands;
        // Brands are saved only when the list is present and the frame provides a saver.
        if (brands && save) save(*brands);
    });
    request->getCoreSpotlightDatas();
}

void HomeViewController::setUpHomeOrderRemindView() {
    auto request = std::make_shared<NWHomeService>();
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        auto remind = answer.ok() ? answer.record<HomeOrderRemindModel>() : std::nullopt;
        // Nothing is shown without a record, or when it has neither order nor isComment. An
        // isComment of 1 (e.g. " 1", read by integerValue) opens the comment prompt; any other
        // value shows the remind card.
        if (!remind || (!remind->order && !remind->isComment)) return;
        if (home::integerValue(remind->isComment) == 1) {
            auto prompt = std::make_shared<HomeCommentAlertViewController>();
            prompt->type = static_cast<int>(home::integerValue(remind->loginType));
            prompt->orderId = remind->orderId;
            prompt->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
            home.presentViewController(prompt, true);
            return;
        }
        auto card = HomeOrderRemindView::create(*remind);
        card->delegate = home.self();
        card->show();
    }));
    request->getHomeOrderRemindInfo();
}

// ---- Floating controls, side menu, bar ----

void HomeViewController::addResponseAKey() {
    const double w = deviceScreenFrame.width(), h = deviceScreenFrame.height();
    // The button starts 70 points further right than full view, 166 points above the screen's
    // bottom. The head tap slides it 70 left when closed and 70 right when open, flipping isOpen
    // each time.
    reviceButton = std::make_shared<QuickReceiveButton>(
        ui::Rect{w - QuickReceiveButton::kWidth + 70, h - 166, QuickReceiveButton::kWidth, QuickReceiveButton::kHeight});
    reviceButton->headClickBlock = bindWeak(*reviceButton, [](QuickReceiveButton& control) {
        const auto frame = control.frame();
        control.setFrame({frame.x() + (control.isOpen ? 70 : -70), frame.y(), frame.width(), frame.height()});
        control.isOpen = !control.isOpen;
    });
    reviceButton->finishClickBlock = bindWeak(*this, [](HomeViewController& home) {
        // The finish tap opens the owner response list only while the button is open.
        if (home.reviceButton && home.reviceButton->isOpen) home.jumpToOwnerResponseList();
    });
    view()->insertSubviewAbove(reviceButton, *homeTableView);
}

void HomeViewController::quickReceiveOrderPush() {
    // A quick-receive push opens the button the way a head tap does; with no button, or one
    // already open, it does nothing.
    if (!reviceButton || reviceButton->isOpen) return;
    auto frame = reviceButton->frame();
    reviceButton->setFrame({frame.x() - 70, frame.y(), frame.width(), frame.height()});
    reviceButton->isOpen = true;
}

void HomeViewController::addGoRentPlannSpeedyEntry() {
    const double w = deviceScreenFrame.width(), h = deviceScreenFrame.height();
    // Type 2 for an authenticated owner, else 1, the two kinds home::rentPlanEntryType allows.
    const int type = homeViewControllerGlobal().userModel.carownerState() == AuthState::Authenticated ? 2 : 1;
    // 99 points wide from w − 70, so 29 points lie past the right edge.
    rentPlanSpeedyEntryView = std::make_shared<RentPlanSpeedyEntryView>(ui::Rect{w - 70, h - 247.5, 99, 49}, type);
    rentPlanSpeedyEntryView->mainBtnBlock = bindWeak(*this, &HomeViewController::goRentPlanningVC);
    view()->insertSubviewAbove(rentPlanSpeedyEntryView, *homeTableView);
}

void HomeViewController::onLeftButtonAction() {
    homeViewControllerEvent("HomePage_Menu");
    if (sidebarVC.showHideSidebar) sidebarVC.showHideSidebar();
    notify::post(notify::RefreshValidate);
}

// Hidden only when isPrompt is exactly "0"; any other value shows the dot.
void HomeViewController::refreshRedPointMethod() { redPointView->setHidden(homeViewControllerGlobal().isPrompt == "0"); }

void HomeViewController::onRightButtonAction() {
    homeViewControllerEvent("HomePage_More_ScanQRCode");
    auto scanner = std::make_shared<QrCodeViewController>();
    scanner->qrCodeEnteType = 0;
    push(scanner);
}

void HomeViewController::showMenuFromNavigationBarItem() {
    homeViewControllerEvent("HomePage_More");
    std::weak_ptr<void> target = weak_from_this();
    std::vector<std::shared_ptr<VnMenuItem>> items{
        VnMenuItem::menuItem("扫一扫", ui::imageNamed("home_scanning_icon"), target,
                             bindWeak(*this, [](HomeViewController& home, VnMenuItem&) { home.onRightButtonAction(); })),
        VnMenuItem::menuItem("发现", ui::imageNamed("home_found_icon"), target,
                             bindWeak(*this, [](HomeViewController& home, VnMenuItem&) { home.onHomeFoundVCAction(); })),
    };
    VnMenu::setTintColor(style::menuTint());
    // The menu is anchored at the top right, a 50-point-wide spot 59 points down, next to the
    // bar's right button.
    VnMenu::showMenuInView(view(), {deviceScreenFrame.width() - 50, 59, 50, 0}, std::move(items),
                           mCustomBar()->rightButton);
}

void HomeViewController::onHomeFoundVCAction() {
    homeViewControllerEvent("HomePage_More_Discovery");
    push(std::make_shared<HomeFoundViewController>());
}

// ---- Scrolling and appearance ----

long HomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // One row per template.
    return static_cast<long>(tableArray.size());
}

std::shared_ptr<ui::TableViewCell> HomeViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<HomeTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(HomeTableViewCell::kReuseIdentifier, indexPath));
    // Set on every dequeue so a reused cell reports its taps to this controller.
    cell->delegate = self();
    cell->showContent(tableArray[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double HomeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Computed the same way as the cell's layout: the template's block plus 2 points, at screen
    // width.
    return home::rowHeight(tableArray[static_cast<std::size_t>(indexPath.row)], deviceScreenFrame.width());
}

void HomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The footer's cars are built only where the list shows them.
    if (&scrollView == homeTableView.get() && homeFooterVc && homeFooterVc->tableView) {
        homeFooterVc->tableView->setNeedsLayout();
        homeFooterVc->tableView->layoutIfNeeded();
    }
    // With no alpha, the bar is hidden above the top. Otherwise the bar background gets the brand
    // colour at that alpha, except while the city panel is open, when it is left unchanged.
    const auto alpha = home::barAlpha(scrollView.contentOffset().y);
    mCustomBar()->setHidden(!alpha);
    if (alpha && !isCityPanelOpen()) {
        auto background = style::brand();
        background.alpha = *alpha;
        barBackground_->setBackgroundColor(background);
    }
}

void HomeViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Each drag calls revertIdentity on the rent-plan entry, if it is shown.
    if (rentPlanSpeedyEntryView) rentPlanSpeedyEntryView->revertIdentity();
}

void HomeViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // The banner timer restarts only when banners exist; viewDidDisappear stops it.
    if (headerTableView && !headerTableView->bannerArray.empty()) headerTableView->startTimer();
    userDefaults->clearOrderCarDate();
}

void HomeViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // The time the user stays on the home screen, from each appearance to the next disappearance.
    platform::AnalyticsService::shared().beginEvent("HomePage_DwellTime");
}

void HomeViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    // Ends the dwell event begun in viewDidAppear, and stops the banner timer started in
    // viewWillAppear or requestBanners.
    platform::AnalyticsService::shared().endEvent("HomePage_DwellTime");
    if (headerTableView) headerTableView->stopTimer();
}

}  // namespace mulan
