/*
 * Runs the side menu. On load it builds the header, the row table and the invite banner, fills the
 * header from the session's user and subscribes to picture, nickname and refresh notifications. A
 * refresh can be started by the RefreshValidate notification, the sidebar's slide or committed
 * renter documents. Each refresh asks the server for the user's detail; handleDetail writes it
 * into the global state, redraws the header states, rebuilds the rows with their prompt dots,
 * reloads the table and posts the red-point notification. Taps push a screen and close the menu. A
 * row tapped while prompts are pending is reported as read, and success starts another refresh.
 */
#include "app/LeftViewController.h"

#include <algorithm>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Requests/RequestCatalog.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/PersonCenterController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "app/LeftTableViewCell.h"
#include "device/DriverScoreViewController.h"
#include "home/HomeViewController.h"
#include "home/InviteFriendViewController.h"
#include "misc/HelpViewController.h"
#include "misc/MessageListViewController.h"
#include "misc/SettingViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "owner/OwnerViewController.h"
#include "payment/MyWalletViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/ui/Application.h"
#include "rules/WebPageRules.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {


// Comes from the installed services; the destructor checks that they are still installed before
// using it.
platform::NotificationCenter& notifications() { return platform::Services::current().notifications(); }

// One entry of the row table: the row, its operation and the prompt type that lights its dot (0: none).
struct RowSpec {
    const char* title;
    const char* icon;
    void (LeftViewController::*action)();
    // 0 gives the row an empty prompt code and never a dot.
    long long prompt;
    const char* tipTitle;
};

// The rows are defined once here; initDataArray chooses which of them appear, in which section.
const RowSpec kRenterOrders{"租车订单", "leftSlider_renter_order", &LeftViewController::renterOrderAction, 200, ""};
const RowSpec kCollect{"我的收藏", "leftSlider_collect", &LeftViewController::collectAction, 0, ""};
const RowSpec kScore{"驾驶评分", "leftslider_score", &LeftViewController::scoreAction, 0, ""};
const RowSpec kWallet{"钱包", "leftSlider_wallet", &LeftViewController::walletAction, 300, "余额、优惠券"};
const RowSpec kNews{"消息", "leftSlider_news", &LeftViewController::newsAction, 600, ""};
const RowSpec kHelp{"帮助中心", "leftSlider_help", &LeftViewController::helpAction, 0, "常见问题、客服中心"};
const RowSpec kSetUp{"设置", "leftSlider_set_up", &LeftViewController::setUpAction, 0, ""};
const RowSpec kOwnerOrders{"出租订单", "leftSlider_owner_order", &LeftViewController::ownerOrderAction, 100, ""};
const RowSpec kMyCar{"我的车辆", "leftSlider_my_car", &LeftViewController::myCarAction, 500, ""};

// Prompt types that light the header's dot; 800 is also what the renter button reports as read.
constexpr long long kHeaderPrompts[] = {800, 902};
constexpr long long kRenterStatePrompt = 800;

// The prompt types of an answer as numbers: numbers as they are, texts by their leading number.
std::optional<std::vector<long long>> promptNumbers(const std::optional<mapping::List>& list) {
    // An absent list stays absent, so no dot lights. Elements that are neither numbers nor texts
    // are skipped. For example, [800, "902", 300.7] gives 800, 902, 300: a fraction is cut off.
    if (!list) return std::nullopt;
    std::vector<long long> numbers;
    for (const auto& element : *list) {
        if (element.is_number_integer()) {
            numbers.push_back(element.get<long long>());
        } else if (element.is_number()) {
            numbers.push_back(static_cast<long long>(element.get<double>()));
        } else if (element.is_string()) {
            numbers.push_back(mapping::leadingInteger(element.get<std::string>()));
        }
    }
    return numbers;
}

// A value for a query of a web page address: everything but unreserved characters percent-encoded.
std::string queryValue(const std::optional<std::string>& value) { return request::encodeQueryValue(value.value_or("")); }

// An absent text counts as 0, the same as a text without a leading number.
long long integerOf(const std::optional<std::string>& text) { return text ? mapping::leadingInteger(*text) : 0; }

GlobalModel& global() { return JXSingleton::shareInstance().global; }

void report(const std::string& event, const platform::AnalyticsService::Attributes& attributes = {}) {
    platform::AnalyticsService::shared().event(event, attributes);
}

platform::AnalyticsService::Attributes identity() {
    return {{"Identity", AbsViewController::getUserAuthenID()}};
}

platform::AnalyticsService::Attributes redDot() {
    // Only the exact text "0" reports no dot; any other value, absent included, reports one.
    return {{"RedDot", global().isPrompt == "0" ? "否" : "有"}};
}

}  // namespace

LeftViewController::~LeftViewController() {
    // A menu destroyed after the services are torn down must not reach for their notification
    // centre.
    if (platform::Services::isInstalled()) notifications().removeObserver(this);
}

std::shared_ptr<LeftViewController> LeftViewController::self() {
    // Needs the menu to be owned by a shared pointer; callbacks and row actions use it to keep the
    // menu alive.
    return std::static_pointer_cast<LeftViewController>(shared_from_this());
}

std::string LeftViewController::webBaseAddress() {
    return "https://" + platform::Services::current().config().string("webHost");
}

// ---- Loading ----

void LeftViewController::viewDidLoad() {
    QvBlurSidebar::viewDidLoad();
    addTopView();
    // The rent title's insets and the dot's frame are taken right after the header is built,
    // before any state changes them. refreshValidateState and resetLeftTopViewFrame always work
    // from these baselines.
    ed = leftTopView->rentButton->titleEdgeInsets();
    redpointRect = leftTopView->redPointImageView->frame();
    addTableView();
    addInviteView();
    // Runs last because the detail answer it starts touches the header, the banner and the table,
    // which must all exist by then.
    initData();
}

void LeftViewController::addTopView() {
    leftTopView = LeftTopView::initWithFrame(ui::Rect{0, 0, panelWidth(), LeftTopView::kHeight});
    leftTopView->jumpPersonCenterVC = bindWeak(*this, &LeftViewController::jumpPersonCenterVC);
    leftTopView->jumpRentValidateVC = bindWeak(*this, &LeftViewController::jumpRentValidateVC);
    leftTopView->jumpOwnerValidateVC = bindWeak(*this, &LeftViewController::jumpOwnerValidateVC);
    contentView->addSubview(leftTopView);
}

void LeftViewController::addTableView() {
    const double panel = panelWidth();
    const double height = ui::Application::shared().screenBounds().height();
    // The banner's height: for a 270-point panel, 240 / 5.4 is about 44.4. The table runs from y
    // 150 down to 30 plus that height above the screen's bottom, which is exactly where
    // addInviteView puts the banner's top.
    const double banner = static_cast<int>(panel - 30) / 5.4;
    leftTableView = std::make_shared<ui::TableView>(ui::Rect{0, 150, panel, height - 180 - banner},
                                                    ui::TableViewStyle::Plain);
    // The table reaches the menu weakly and does not keep it alive.
    leftTableView->setDataSource(weakOf(*this));
    leftTableView->setTableDelegate(weakOf(*this));
    leftTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    leftTableView->setBackgroundColor(ui::Color::clear());
    leftTableView->setShowsHorizontalScrollIndicator(false);
    leftTableView->setShowsVerticalScrollIndicator(false);
    contentView->addSubview(leftTableView);
}

void LeftViewController::addInviteView() {
    const double height = ui::Application::shared().screenBounds().height();
    const int n = static_cast<int>(panelWidth() - 30);
    // Computed the same way as the table's height, from the panel width truncated to an integer.
    // The banner is inset 15 on the left and its bottom sits 15 points above the screen's bottom.
    inviteImageView = std::make_shared<ui::ImageView>(ui::Rect{15, height - n / 5.4 - 30, static_cast<double>(n),
                                                               n / 5.4 + 15});
    inviteImageView->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction(bindWeak(*this, &LeftViewController::inviteTapGesture));
    inviteImageView->addGestureRecognizer(tap);
    contentView->addSubview(inviteImageView);
}

void LeftViewController::initData() {
    const UserModel& user = global().userModel;
    const std::string headPic = user.headPic.value_or("");
    // Bundled default pictures are named "default_head…" and are loaded by name. Any other value,
    // an empty one included, goes through URL loading with the placeholder.
    if (headPic.starts_with("default_head")) {
        leftTopView->headImageView->setImage(ui::imageNamed(headPic));
    } else {
        setImageWithURL(user.headPic, *leftTopView->headImageView, "login_head_portrait", false);
    }
    showName();
    leftTopView->phoneLabel->setText(stringHiddenPhoneCenterNum(user.phone.value_or("")));
    refreshValidateService();

    // The observers are bound to the shared menu; the destructor removes them by this pointer.
    const auto owner = self();
    notify::observe(owner, notify::changeUserPic, &LeftViewController::changeUserPic);
    notify::observe(owner, notify::RefreshValidate, &LeftViewController::refreshValidateService);
    notify::observe(owner, notify::changeNickName, &LeftViewController::changeNickName);
}

void LeftViewController::showName() {
    const UserModel& user = global().userModel;
    const auto stored = platform::Services::current().defaults().string(user.phone.value_or("") + "nickName");
    // A nickname stored under the phone plus "nickName" wins over the record's; an empty stored
    // text counts as none.
    if (stored && !stored->empty()) {
        leftTopView->nameLabel->setText(*stored);
    } else {
        leftTopView->nameLabel->setText(user.nickname.value_or("个人中心"));
    }
}

void LeftViewController::changeNickName() {
    const auto phone = global().userModel.phone.value_or("");
    // Reads only the stored nickname; an absent key leaves the label empty.
    leftTopView->nameLabel->setText(platform::Services::current().defaults().string(phone + "nickName").value_or(""));
}

void LeftViewController::changeUserPic() {
    setImageWithURL(global().userModel.headPic, *leftTopView->headImageView, "leftslider_head", false);
}

// ---- The user's detail ----

void LeftViewController::refreshValidateService() {
    const auto& token = global().userModel.token;
    // Without a token (signed out) no detail is asked, and the dots and rows stay as they were.
    if (!token || token->empty()) return;
    auto request = std::make_shared<NWUserInfo>();
    // Strong: the detail updates the session's user state, which must happen even when the menu has gone.
    request->setCompletion([menu = self()](const ApiAnswer& answer) {
        if (answer.ok()) menu->handleDetail(answer);
    });
    request->userDetailRequest();
}

void LeftViewController::handleDetail(const ApiAnswer& answer) {
    GlobalModel& state = global();
    const std::optional<PointModel> point = answer.record<PointModel>();
    // An answer without a record clears each of these global fields rather than keeping the old
    // values.
    state.isPrompt = point ? point->isPrompt : std::nullopt;
    state.carId = point ? point->carId : std::nullopt;
    state.carState = point ? point->carState : std::nullopt;
    redPointArray = promptNumbers(point ? point->promptTypes : std::nullopt);
    // The banner picture comes from the answer; without one the placeholder is shown.
    setImageWithURL(point ? point->buttomPic : std::nullopt, *inviteImageView, "leftSlider_banner", false);
    state.zhimaInfoModel = point ? point->zhimaInfo : std::nullopt;
    state.positionModel = point ? point->userOccupation : std::nullopt;

    // Only a "user" object replaces the global user, which keeps its phone and, when the new record carries none,
    // its token: a detail answer without the user must not sign the user out of every later request.
    if (point && point->user) {
        UserModel user = *point->user;
        user.phone = state.userModel.phone;
        if (!user.token || user.token->empty()) user.token = state.userModel.token;
        state.userModel = std::move(user);
        userDefaults->saveUserTenantInfo(state.userModel);
    }
    // After a relaunch the session's user has no nickname until this answer brings it, and the personal centre
    // may have stored one since the menu was built: the name follows both.
    showName();
    // A reduction way whose leading number is nonzero lights the orange marker; absent or 0 shows
    // the grey one.
    const auto& way = state.userModel.depositReducedWay;
    leftTopView->positionImageView->setImage(
        ui::imageNamed(way && mapping::leadingInteger(*way) != 0 ? "position_orange" : "position_gray"));

    // The states are drawn before the rows because initDataArray reads the renter and owner states
    // of the user just replaced. The rows must be rebuilt before the reload.
    refreshValidateState();
    initDataArray();
    leftTableView->reloadData();
    notify::post(notify::kRedPoint);
}

// ---- Rows, dots and the push tag ----

std::string LeftViewController::pushTag(const std::optional<std::string>& tenantType,
                                        const std::optional<std::string>& carownerType) {
    // For example, an authenticated renter who is not an authenticated owner gets "1", both give
    // "3" and neither gives "0".
    const bool renter = authStateOf(tenantType) == AuthState::Authenticated;
    const bool owner = authStateOf(carownerType) == AuthState::Authenticated;
    if (renter && owner) return "3";
    if (renter) return "1";
    if (owner) return "2";
    return "0";
}

void LeftViewController::initDataArray() {
    // Replaces any earlier rows with an empty list, so each answer rebuilds the sections from
    // scratch.
    dataArray.emplace();
    const auto holds = [this](long long code) {
        return redPointArray && std::find(redPointArray->begin(), redPointArray->end(), code) != redPointArray->end();
    };
    // The header's dot is hidden first, then shown if any header prompt type is in the answer, so
    // a prompt that has been cleared switches it off.
    leftTopView->redPointImageView->setHidden(true);
    for (long long code : kHeaderPrompts) {
        if (holds(code)) leftTopView->redPointImageView->setHidden(false);
    }
    const auto row = [&](const RowSpec& item) {
        // The row keeps its prompt type as text, such as "200", for reportRead. Its dot shows only
        // when that type is among the answer's prompts.
        return Row{item.title, item.icon, item.tipTitle, item.action,
                   item.prompt != 0 ? std::to_string(item.prompt) : std::string(),
                   item.prompt != 0 && holds(item.prompt)};
    };
    const UserModel& user = global().userModel;
    const bool renterVerified = user.tenantState() == AuthState::Authenticated;
    const bool ownerVerified = user.carownerState() == AuthState::Authenticated;
    // A missing owner state counts as "not 0": the owner section shows.
    if (user.carownerState() != AuthState::NotAuthenticated) dataArray->push_back({row(kOwnerOrders), row(kMyCar)});
    std::vector<Row> renter{row(kRenterOrders), row(kCollect)};
    if (renterVerified || ownerVerified) renter.push_back(row(kScore));
    dataArray->push_back(std::move(renter));
    dataArray->push_back({row(kWallet), row(kNews)});
    dataArray->push_back({row(kHelp), row(kSetUp)});
    setPushTagsAndAlias();
}

void LeftViewController::setPushTagsAndAlias() {
    const UserModel& user = global().userModel;
    // A single tag from pushTag, with the user's id as the alias.
    const std::set<std::string> tags{pushTag(user.tenantType, user.carownerType)};
    const auto alias = user.id;
    platform::PushService::shared().setTags(
        tags, alias, bindWeak(*this, [tags, alias](LeftViewController& menu, int code) {
            menu.tagsAliasCallback(code, tags, alias);
        }));
}

void LeftViewController::tagsAliasCallback(int resultCode, const std::optional<std::set<std::string>>&,
                                           const std::optional<std::string>& alias) {
    // 0 is success, and nothing is asked again.
    if (resultCode == 0) return;
    // tryCount is compared before it is raised, so each failure retries only while the earlier
    // count is below kMaxAliasRetries.
    const std::int32_t before = tryCount++;
    if (before >= kMaxAliasRetries) return;
    // The alias alone is asked again; the tag is not retried.
    platform::PushService::shared().setTags(
        std::nullopt, alias, bindWeak(*this, [alias](LeftViewController& menu, int code) {
            menu.tagsAliasCallback(code, std::nullopt, alias);
        }));
}

// ---- Header states ----

void LeftViewController::refreshValidateState() {
    const UserModel& user = global().userModel;
    auto& header = *leftTopView;
    const auto renter = [&](const char* icon, const char* title) {
        header.rentIconImageView->setImage(ui::imageNamed(icon));
        header.rentButton->setTitle(std::string(title));
    };
    // Not authenticated restores the baseline insets and dot frame, and failure shifts them.
    // Authenticated uses the baseline insets, shifted for licence states 1 to 3. Every other state
    // leaves insets and dot where they were.
    if (user.tenantState() == AuthState::NotAuthenticated) {
        renter("left_approve_icon_02", "租客未认证");
        header.rentButton->setTitleEdgeInsets(ed);
        header.redPointImageView->setFrame(redpointRect);
    } else if (user.tenantState() == AuthState::Failed) {
        renter("left_approve_icon_01", "租客认证失败");
        resetLeftTopViewFrame();
    } else if (user.tenantState() == AuthState::Authenticated) {
        // The licence state's leading number picks the title and icon; values other than 1, 2 and
        // 3 show the plain authenticated title.
        switch (integerOf(user.driverLicenseState)) {
            case 1: renter("left_approve_icon_01", "驾驶证将过期"); break;
            case 2: renter("left_approve_icon_01", "驾驶证已过期"); break;
            case 3: renter("left_approve_icon_04", "驾驶证复核中"); break;
            default: renter("left_approve_icon_03", "租客已认证"); break;
        }
        header.rentButton->setTitleEdgeInsets(ed);
        const long long license = integerOf(user.driverLicenseState);
        if (license >= 1 && license <= 3) resetLeftTopViewFrame();
    } else {
        renter("left_approve_icon_04", "租客认证中");
    }

    const auto owner = [&](const char* icon, const char* title) {
        header.ownerIconImageView->setImage(ui::imageNamed(icon));
        header.ownerButton->setTitle(std::string(title));
    };
    if (user.carownerState() == AuthState::NotAuthenticated) {
        owner("left_approve_icon_02", "车主未认证");
    } else if (user.carownerState() == AuthState::Failed) {
        owner("left_approve_icon_01", "车主认证失败");
    } else if (user.carownerState() == AuthState::Authenticated) {
        owner("left_approve_icon_03", "车主已认证");
    } else {
        owner("left_approve_icon_04", "车主认证中");
    }
}

void LeftViewController::resetLeftTopViewFrame() {
    const double width = ui::Application::shared().screenBounds().width();
    auto& header = *leftTopView;
    // Always starts from the baselines, so repeated calls never add up. On a 320-point screen the
    // title moves 12 left; on 375 the left inset drops by 5 and the right grows by 10; on 414 the
    // dot moves 5 right; any other width keeps both baselines.
    ui::EdgeInsets insets = ed;
    ui::Rect dot = redpointRect;
    if (width <= 320) {
        insets.left -= 12;
        insets.right += 12;
    } else if (width == 375) {
        insets.left -= 5;
        insets.right += 10;
    } else if (width == 414) {
        dot.origin.x += 5;
    }
    header.rentButton->setTitleEdgeInsets(insets);
    header.redPointImageView->setFrame(dot);
}

// ---- Table ----

long LeftViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Before the first detail answer there are no rows, so the table is empty.
    return dataArray ? static_cast<long>(dataArray->size()) : 0;
}

long LeftViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!dataArray || section < 0 || section >= static_cast<long>(dataArray->size())) return 0;
    return static_cast<long>((*dataArray)[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> LeftViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    // A reused cell keeps its old texts and dot until the lines below overwrite every field.
    auto cell = std::dynamic_pointer_cast<LeftTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<LeftTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const Row& row = (*dataArray)[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    cell->label->setText(row.title);
    cell->iconImage->setImage(ui::imageNamed(row.icon));
    cell->tipLabel->setText(row.tipTitle);
    cell->redPointImageView->setHidden(!row.showPoint);
    // Placed after the text is set, since a reused cell's title can differ in length.
    cell->showPointFrame();
    return cell;
}

std::shared_ptr<ui::View> LeftViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    // The first section has no header; each later one gets a 15-point strip with a line starting
    // at x 40.
    if (section == 0) return nullptr;
    const double panel = panelWidth();
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, panel, 15});
    header->setBackgroundColor(ui::Color::clear());
    auto line = std::make_shared<ui::ImageView>(ui::Rect{40, 10, panel - 40, 0.5});
    line->setImage(ui::imageNamed("leftSlider_line"));
    header->addSubview(line);
    return header;
}

double LeftViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? 0 : 15;
}

void LeftViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!dataArray || indexPath.section >= static_cast<long>(dataArray->size())) return;
    const auto& section = (*dataArray)[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row >= static_cast<long>(section.size())) return;
    const Row row = section[static_cast<std::size_t>(indexPath.row)];  // a copy: the action may rebuild the rows
    // Holds the menu during the action, which may push a screen and hide the menu.
    auto keep = self();
    if (row.action != nullptr) (this->*row.action)();
    // While any prompt is pending, the row's prompt code is reported as read after its action,
    // even an empty code.
    if (global().isPrompt == "1") reportRead(row.promptCode);
}

void LeftViewController::reportRead(const std::string& code) {
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion([](const ApiAnswer& answer) {
        // Success posts RefreshValidate, whose refresh brings the new prompts and so clears the
        // dots.
        if (answer.ok()) notify::post(notify::RefreshValidate);
    });
    request->updateRedDotState(global().userModel.id, code);
}

void LeftViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != leftTableView.get()) return;
    const double y = scrollView.contentOffset().y;
    // The top inset follows the offset up to 20. At offset 12 the inset is −12, and past 20 it
    // stays at −20. A negative offset leaves the inset as it was.
    if (y >= 0 && y < 20) {
        scrollView.setContentInset({-y, 0, 0, 0});
    } else if (y >= 20) {
        scrollView.setContentInset({-20, 0, 0, 0});
    }
}

// ---- Screens ----

// The menu closes at once behind the pushed screen, so that back returns to the plain home.
void LeftViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    auto navigation = navigationVC.lock();
    // Without a navigation controller nothing is pushed and the menu stays open.
    if (!navigation) return;
    navigation->pushViewController(screen, true);
    // Closes without animation: movement is cleared, the panel is moved a full width to the left
    // and its view is hidden.
    isMoving = false;
    setSidebarOriginX(-panelWidth());
    view()->setHidden(true);
}

void LeftViewController::renterOrderAction() {
    report("Mainmenu_CarOrder", redDot());
    global().sceneStr = "租车订单";
    // The scene and click type are written to the global state before the screen is pushed.
    global().clickType = 2;
    pushScreen(std::make_shared<OrderListViewController>());
}

void LeftViewController::collectAction() {
    report("Mainmenu_myCollection", identity());
    global().sceneStr = "我的收藏";
    global().clickType = 2;
    global().analyticsKey = "myCollection";
    pushScreen(std::make_shared<MyCollectionViewController>());
}

void LeftViewController::scoreAction() { pushScreen(std::make_shared<DriverScoreViewController>()); }

void LeftViewController::walletAction() {
    report("Mainmenu_myWallet", redDot());
    pushScreen(std::make_shared<MyWalletViewController>());
}

void LeftViewController::newsAction() {
    report("Mainmenu_myMessage", identity());
    global().sceneStr = "消息";
    global().clickType = 2;
    pushScreen(std::make_shared<MessageListViewController>());
}

void LeftViewController::helpAction() {
    report("Mainmenu_HelpGuide", identity());
    pushScreen(std::make_shared<HelpViewController>());
}

void LeftViewController::setUpAction() {
    report("Mainmenu_Setting", identity());
    pushScreen(std::make_shared<SettingViewController>());
}

void LeftViewController::ownerOrderAction() {
    report("Mainmenu_RentOrder", redDot());
    global().sceneStr = "出租订单";
    global().clickType = 2;
    pushScreen(std::make_shared<OrderOwnerListViewController>());
}

void LeftViewController::myCarAction() {
    report("Mainmenu_myCar");
    global().sceneStr = "我的车辆";
    global().clickType = 2;
    pushScreen(std::make_shared<OwnerViewController>());
}

void LeftViewController::inviteTapGesture() {
    report("Mainmenu_ShareBanner", identity());
    pushScreen(std::make_shared<InviteFriendViewController>());
}

// Opening the menu triggers a fresh detail request through the same notification the menu
// observes.
void LeftViewController::slideToRightOccured() { notify::post(notify::RefreshValidate); }

// ---- Header actions ----

void LeftViewController::jumpPersonCenterVC() {
    report("Mainmenu_PersonalCenter", identity());
    pushScreen(std::make_shared<PersonCenterController>());
}

void LeftViewController::pushRenterStatePage(int typeAuth) {
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 0;
    page->typeAuth = typeAuth;
    // The page's address is built from the web host and the user's id.
    page->urlStr = renterStatePage(webBaseAddress(), global().userModel.id);
    pushScreen(page);
}

void LeftViewController::pushRenterDocuments() {
    auto documents = std::make_shared<RenterMaterialAuthViewController>();
    documents->userModel = global().userModel;
    documents->materialType = 0;
    pushScreen(documents);
    // Set after the push. Once the documents are committed it refreshes the detail, weakly, so a
    // closed menu is not kept alive.
    documents->finishCommit = bindWeak(*this, &LeftViewController::refreshValidateService);
}

void LeftViewController::jumpRentValidateVC() {
    const UserModel& user = global().userModel;
    // Prompt 800 is reported as read only when the header's dot is showing and the last answer
    // held it.
    if (!leftTopView->redPointImageView->isHidden() && redPointArray &&
        std::find(redPointArray->begin(), redPointArray->end(), kRenterStatePrompt) != redPointArray->end()) {
        reportRead(std::to_string(kRenterStatePrompt));
    }
    const long long reject = integerOf(user.rejectState);
    // A reject state other than 0 or 1 opens the renter state page with type 1, whatever the other
    // states are.
    if (reject != 0 && reject != 1) {
        pushRenterStatePage(1);
        return;
    }
    // The checks run in order. Not authenticated or failed opens the documents. Tenant type "1" or
    // "2" opens the state page with type 0. Authenticated with licence state 1 or 2 opens the
    // documents. Any other case does nothing.
    if (user.tenantState() == AuthState::NotAuthenticated || user.tenantState() == AuthState::Failed) {
        pushRenterDocuments();
    } else if (user.tenantType == "1" || user.tenantType == "2") {
        pushRenterStatePage(0);
    } else if (user.tenantState() == AuthState::Authenticated) {
        const long long license = integerOf(user.driverLicenseState);
        if (license == 1 || license == 2) pushRenterDocuments();
    }
}

void LeftViewController::jumpOwnerValidateVC() {
    const UserModel& user = global().userModel;
    const long long reject = integerOf(user.rejectState);
    if (reject != 0 && reject != 1) {
        auto page = std::make_shared<AuthenticationTipViewController>();
        page->fromIdentity = 1;
        page->typeAuth = 1;
        // Each query value is percent-encoded, and an absent value becomes empty.
        page->urlStr = webBaseAddress() + "/activities/ownerState/index.html?userId=" + queryValue(user.id) +
                       "&carownerType=" + queryValue(user.carownerType) + "&carState=" +
                       queryValue(global().carState);
        pushScreen(page);
        return;
    }
    // Owner types "1" to "3" open the car wizard on the stored car id. Only a plainly
    // unauthenticated owner gets the enlist page; other states do nothing.
    if (user.carownerType == "1" || user.carownerType == "2" || user.carownerType == "3") {
        auto wizard = std::make_shared<AddCarViewController>();
        wizard->carDetailModel = CarDetailModel{};
        wizard->carDetailModel.id = global().carId;
        pushScreen(wizard);
    } else if (user.carownerState() == AuthState::NotAuthenticated) {
        auto page = std::make_shared<BecomeCarOwnerViewController>();
        page->urlStr = webBaseAddress() + "/activities/ownerEnlist/index.html";
        page->titleStr = "车主认证";
        pushScreen(page);
    }
}

}  // namespace mulan
