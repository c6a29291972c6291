#include "app/LeftViewController.h"

#include <algorithm>
#include <cctype>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/PersonCenterController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "app/AbsNavigationController.h"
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
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {


platform::NotificationCenter& notifications() { return platform::Services::current().notifications(); }

// One entry of the row table: the row and the prompt type that lights its dot (0: none).
struct RowSpec {
    const char* title;
    const char* icon;
    const char* selector;
    long long prompt;
    const char* tipTitle;
};

constexpr RowSpec kRenterOrders{"租车订单", "leftSlider_renter_order", "renterOrderAction", 200, ""};
constexpr RowSpec kCollect{"我的收藏", "leftSlider_collect", "collectAction", 0, ""};
constexpr RowSpec kScore{"驾驶评分", "leftslider_score", "scoreAction", 0, ""};
constexpr RowSpec kWallet{"钱包", "leftSlider_wallet", "walletAction", 300, "余额、优惠券"};
constexpr RowSpec kNews{"消息", "leftSlider_news", "newsAction", 600, ""};
constexpr RowSpec kHelp{"帮助中心", "leftSlider_help", "helpAction", 0, "常见问题、客服中心"};
constexpr RowSpec kSetUp{"设置", "leftSlider_set_up", "setUpAction", 0, ""};
constexpr RowSpec kOwnerOrders{"出租订单", "leftSlider_owner_order", "ownerOrderAction", 100, ""};
constexpr RowSpec kMyCar{"我的车辆", "leftSlider_my_car", "myCarAction", 500, ""};

// Prompt types that light the header's dot; 800 is also what the renter button reports as read.
constexpr long long kHeaderPrompts[] = {800, 902};
constexpr long long kRenterStatePrompt = 800;

// The row operations by name.
using RowAction = void (LeftViewController::*)();
const std::map<std::string, RowAction>& rowActions() {
    static const std::map<std::string, RowAction> actions = {
        {"renterOrderAction", &LeftViewController::renterOrderAction},
        {"collectAction", &LeftViewController::collectAction},
        {"scoreAction", &LeftViewController::scoreAction},
        {"walletAction", &LeftViewController::walletAction},
        {"newsAction", &LeftViewController::newsAction},
        {"helpAction", &LeftViewController::helpAction},
        {"setUpAction", &LeftViewController::setUpAction},
        {"ownerOrderAction", &LeftViewController::ownerOrderAction},
        {"myCarAction", &LeftViewController::myCarAction},
    };
    return actions;
}

// The prompt types of an answer as numbers: numbers as they are, texts by their leading number.
std::optional<std::vector<long long>> promptNumbers(const std::optional<mapping::List>& list) {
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
std::string queryValue(const std::optional<std::string>& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value.value_or("")) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

long long integerOf(const std::optional<std::string>& text) { return text ? mapping::leadingInteger(*text) : 0; }

GlobalModel& global() { return JXSingleton::shareInstance().global; }

void report(const std::string& event, const platform::AnalyticsService::Attributes& attributes = {}) {
    platform::AnalyticsService::shared().event(event, attributes);
}

platform::AnalyticsService::Attributes identity() {
    return {{"Identity", AbsViewController::getUserAuthenID()}};
}

platform::AnalyticsService::Attributes redDot() {
    return {{"RedDot", global().isPrompt == "0" ? "否" : "有"}};
}

}  // namespace

LeftViewController::~LeftViewController() {
    if (platform::Services::isInstalled()) notifications().removeObserver(this);
}

std::shared_ptr<LeftViewController> LeftViewController::self() {
    return std::static_pointer_cast<LeftViewController>(shared_from_this());
}

std::string LeftViewController::webBaseAddress() {
    return "https://" + platform::Services::current().config().string("webHost");
}

// ---- Loading ----

void LeftViewController::viewDidLoad() {
    QvBlurSidebar::viewDidLoad();
    addTopView();
    ed = leftTopView->rentButton->titleEdgeInsets();
    redpointRect = leftTopView->redPointImageView->frame();
    addTableView();
    addInviteView();
    initData();
}

void LeftViewController::addTopView() {
    leftTopView = std::make_shared<LeftTopView>(ui::Rect{0, 0, panelWidth(), LeftTopView::kHeight});
    std::weak_ptr<LeftViewController> weak = self();
    leftTopView->jumpPersonCenterVC = [weak] {
        if (auto menu = weak.lock()) menu->jumpPersonCenterVC();
    };
    leftTopView->jumpRentValidateVC = [weak] {
        if (auto menu = weak.lock()) menu->jumpRentValidateVC();
    };
    leftTopView->jumpOwnerValidateVC = [weak] {
        if (auto menu = weak.lock()) menu->jumpOwnerValidateVC();
    };
    contentView->addSubview(leftTopView);
}

void LeftViewController::addTableView() {
    const double panel = panelWidth();
    const double height = ui::Application::shared().screenBounds().height();
    const double banner = static_cast<int>(panel - 30) / 5.4;
    leftTableView = std::make_shared<ui::TableView>(ui::Rect{0, 150, panel, height - 180 - banner},
                                                    ui::TableViewStyle::Plain);
    leftTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    leftTableView->setTableDelegate(self());
    leftTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    leftTableView->setBackgroundColor(ui::Color::clear());
    leftTableView->setShowsHorizontalScrollIndicator(false);
    leftTableView->setShowsVerticalScrollIndicator(false);
    contentView->addSubview(leftTableView);
}

void LeftViewController::addInviteView() {
    const double height = ui::Application::shared().screenBounds().height();
    const int n = static_cast<int>(panelWidth() - 30);
    inviteImageView = std::make_shared<ui::ImageView>(ui::Rect{15, height - n / 5.4 - 30, static_cast<double>(n),
                                                               n / 5.4 + 15});
    inviteImageView->setUserInteractionEnabled(true);
    std::weak_ptr<LeftViewController> weak = self();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto menu = weak.lock()) menu->inviteTapGesture();
    });
    inviteImageView->addGestureRecognizer(tap);
    contentView->addSubview(inviteImageView);
}

void LeftViewController::initData() {
    const UserModel& user = global().userModel;
    const std::string headPic = user.headPic.value_or("");
    if (headPic.starts_with("default_head")) {
        leftTopView->headImageView->setImage(ui::imageNamed(headPic));
    } else {
        setImageWithURL(user.headPic, *leftTopView->headImageView, "login_head_portrait", false);
    }
    const auto stored = platform::Services::current().defaults().string(user.phone.value_or("") + "nickName");
    if (stored && !stored->empty()) {
        leftTopView->nameLabel->setText(*stored);
    } else {
        leftTopView->nameLabel->setText(user.nickname.value_or("个人中心"));
    }
    leftTopView->phoneLabel->setText(stringHiddenPhoneCenterNum(user.phone.value_or("")));
    refreshValidateService();

    auto owner = self();
    std::weak_ptr<LeftViewController> weak = owner;
    notifications().addObserver(owner, "changeUserPic", [weak](const platform::Notification&) {
        if (auto menu = weak.lock()) menu->changeUserPic();
    });
    notifications().addObserver(owner, "RefreshValidate", [weak](const platform::Notification&) {
        if (auto menu = weak.lock()) menu->refreshValidateService();
    });
    notifications().addObserver(owner, "changeNickName", [weak](const platform::Notification&) {
        if (auto menu = weak.lock()) menu->changeNickName();
    });
}

void LeftViewController::changeNickName() {
    const auto phone = global().userModel.phone.value_or("");
    leftTopView->nameLabel->setText(platform::Services::current().defaults().string(phone + "nickName").value_or(""));
}

void LeftViewController::changeUserPic() {
    setImageWithURL(global().userModel.headPic, *leftTopView->headImageView, "leftslider_head", false);
}

// ---- The user's detail ----

void LeftViewController::refreshValidateService() {
    const auto& token = global().userModel.token;
    if (!token || token->empty()) return;
    auto request = std::make_shared<NWUserInfo>();
    // The answer updates the menu even when it arrives after the menu was closed.
    request->setCompletion([menu = self()](const std::optional<nlohmann::json>& answer, bool success) {
        if (!success || !answer) return;
        const auto* object = answer->is_object() ? &*answer : nullptr;
        const auto data = object != nullptr && object->contains("data") ? (*object)["data"] : nlohmann::json();
        menu->handleDetail(data);
    });
    request->userDetailRequest();
}

void LeftViewController::handleDetail(const nlohmann::json& data) {
    GlobalModel& state = global();
    const std::optional<PointModel> point = PointModel::fromJson(data);
    state.isPrompt = point ? point->isPrompt : std::nullopt;
    state.carId = point ? point->carId : std::nullopt;
    state.carState = point ? point->carState : std::nullopt;
    redPointArray = promptNumbers(point ? point->promptTypes : std::nullopt);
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
    const auto& way = state.userModel.depositReducedWay;
    leftTopView->positionImageView->setImage(
        ui::imageNamed(way && mapping::leadingInteger(*way) != 0 ? "position_orange" : "position_gray"));

    refreshValidateState();
    initDataArray();
    leftTableView->reloadData();
    notifications().post("kRedPoint");
}

// ---- Rows, dots and the push tag ----

std::string LeftViewController::pushTag(const std::optional<std::string>& tenantType,
                                        const std::optional<std::string>& carownerType) {
    const bool renter = tenantType == "4";
    const bool owner = carownerType == "4";
    if (renter && owner) return "3";
    if (renter) return "1";
    if (owner) return "2";
    return "0";
}

void LeftViewController::initDataArray() {
    dataArray.emplace();
    const auto holds = [this](long long code) {
        return redPointArray && std::find(redPointArray->begin(), redPointArray->end(), code) != redPointArray->end();
    };
    leftTopView->redPointImageView->setHidden(true);
    for (long long code : kHeaderPrompts) {
        if (holds(code)) leftTopView->redPointImageView->setHidden(false);
    }
    const auto row = [&](const RowSpec& item) {
        return Row{{"title", item.title},
                   {"icon", item.icon},
                   {"selector", item.selector},
                   {"showPoint", item.prompt != 0 && holds(item.prompt) ? "Y" : "N"},
                   {"tipTitle", item.tipTitle}};
    };
    const UserModel& user = global().userModel;
    const bool renterVerified = user.tenantType == "4";
    const bool ownerVerified = user.carownerType == "4";
    // A missing owner state counts as "not 0": the owner section shows.
    if (user.carownerType != "0") dataArray->push_back({row(kOwnerOrders), row(kMyCar)});
    std::vector<Row> renter{row(kRenterOrders), row(kCollect)};
    if (renterVerified || ownerVerified) renter.push_back(row(kScore));
    dataArray->push_back(std::move(renter));
    dataArray->push_back({row(kWallet), row(kNews)});
    dataArray->push_back({row(kHelp), row(kSetUp)});
    setPushTagsAndAlias();
}

void LeftViewController::setPushTagsAndAlias() {
    const UserModel& user = global().userModel;
    const std::set<std::string> tags{pushTag(user.tenantType, user.carownerType)};
    std::weak_ptr<LeftViewController> weak = self();
    const auto alias = user.id;
    platform::PushService::shared().setTags(tags, alias, [weak, tags, alias](int code) {
        if (auto menu = weak.lock()) menu->tagsAliasCallback(code, tags, alias);
    });
}

void LeftViewController::tagsAliasCallback(int resultCode, const std::optional<std::set<std::string>>&,
                                           const std::optional<std::string>& alias) {
    if (resultCode == 0) return;
    const std::int32_t before = tryCount++;
    if (before >= kMaxAliasRetries) return;
    // The alias alone is asked again; the tag is not retried.
    std::weak_ptr<LeftViewController> weak = self();
    platform::PushService::shared().setTags(std::nullopt, alias, [weak, alias](int code) {
        if (auto menu = weak.lock()) menu->tagsAliasCallback(code, std::nullopt, alias);
    });
}

// ---- Header states ----

void LeftViewController::refreshValidateState() {
    const UserModel& user = global().userModel;
    auto& header = *leftTopView;
    const auto renter = [&](const char* icon, const char* title) {
        header.rentIconImageView->setImage(ui::imageNamed(icon));
        header.rentButton->setTitle(std::string(title));
    };
    if (user.tenantType == "0") {
        renter("left_approve_icon_02", "租客未认证");
        header.rentButton->setTitleEdgeInsets(ed);
        header.redPointImageView->setFrame(redpointRect);
    } else if (user.tenantType == "3") {
        renter("left_approve_icon_01", "租客认证失败");
        resetLeftTopViewFrame();
    } else if (user.tenantType == "4") {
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
    if (user.carownerType == "0") {
        owner("left_approve_icon_02", "车主未认证");
    } else if (user.carownerType == "3") {
        owner("left_approve_icon_01", "车主认证失败");
    } else if (user.carownerType == "4") {
        owner("left_approve_icon_03", "车主已认证");
    } else {
        owner("left_approve_icon_04", "车主认证中");
    }
}

void LeftViewController::resetLeftTopViewFrame() {
    const double width = ui::Application::shared().screenBounds().width();
    auto& header = *leftTopView;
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
    return dataArray ? static_cast<long>(dataArray->size()) : 0;
}

long LeftViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!dataArray || section < 0 || section >= static_cast<long>(dataArray->size())) return 0;
    return static_cast<long>((*dataArray)[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> LeftViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LeftTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = std::make_shared<LeftTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const Row& row = (*dataArray)[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    cell->label->setText(row.at("title"));
    cell->iconImage->setImage(ui::imageNamed(row.at("icon")));
    cell->tipLabel->setText(row.at("tipTitle"));
    cell->redPointImageView->setHidden(row.at("showPoint") != "Y");
    cell->showPointFrame();
    return cell;
}

std::shared_ptr<ui::View> LeftViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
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
    const std::string selector = section[static_cast<std::size_t>(indexPath.row)].at("selector");
    auto keep = self();
    if (auto action = rowActions().find(selector); action != rowActions().end()) (this->*(action->second))();
    if (global().isPrompt == "1") reportRead(promptCode(selector));
}

std::string LeftViewController::promptCode(const std::string& selector) {
    static const std::map<std::string, std::string> codes = {{"ownerOrderAction", "100"},
                                                             {"renterOrderAction", "200"},
                                                             {"walletAction", "300"},
                                                             {"myCarAction", "500"},
                                                             {"newsAction", "600"}};
    auto it = codes.find(selector);
    return it == codes.end() ? std::string() : it->second;
}

void LeftViewController::reportRead(const std::string& code) {
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion([](const std::optional<nlohmann::json>&, bool success) {
        if (success) notifications().post("RefreshValidate");
    });
    request->updateRedDotState(global().userModel.id, code);
}

void LeftViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != leftTableView.get()) return;
    const double y = scrollView.contentOffset().y;
    if (y >= 0 && y < 20) {
        scrollView.setContentInset({-y, 0, 0, 0});
    } else if (y >= 20) {
        scrollView.setContentInset({-20, 0, 0, 0});
    }
}

// ---- Screens ----

void LeftViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationVC.lock()) navigation->pushViewController(screen, true);
}

void LeftViewController::renterOrderAction() {
    report("Mainmenu_CarOrder", redDot());
    global().sceneStr = "租车订单";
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

void LeftViewController::slideToRightOccured() { notifications().post("RefreshValidate"); }

// ---- Header actions ----

void LeftViewController::jumpPersonCenterVC() {
    report("Mainmenu_PersonalCenter", identity());
    pushScreen(std::make_shared<PersonCenterController>());
}

void LeftViewController::pushRenterStatePage(int typeAuth) {
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 0;
    page->typeAuth = typeAuth;
    page->urlStr = webBaseAddress() + "/activities/renterState/index.html?userId=" + queryValue(global().userModel.id);
    pushScreen(page);
}

void LeftViewController::pushRenterDocuments() {
    auto documents = std::make_shared<RenterMaterialAuthViewController>();
    documents->userModel = global().userModel;
    documents->materialType = 0;
    pushScreen(documents);
    std::weak_ptr<LeftViewController> weak = self();
    documents->finishCommit = [weak] {
        if (auto menu = weak.lock()) menu->refreshValidateService();
    };
}

void LeftViewController::jumpRentValidateVC() {
    const UserModel& user = global().userModel;
    if (!leftTopView->redPointImageView->isHidden() && redPointArray &&
        std::find(redPointArray->begin(), redPointArray->end(), kRenterStatePrompt) != redPointArray->end()) {
        reportRead(std::to_string(kRenterStatePrompt));
    }
    const long long reject = integerOf(user.rejectState);
    if (reject != 0 && reject != 1) {
        pushRenterStatePage(1);
        return;
    }
    if (user.tenantType == "0" || user.tenantType == "3") {
        pushRenterDocuments();
    } else if (user.tenantType == "1" || user.tenantType == "2") {
        pushRenterStatePage(0);
    } else if (user.tenantType == "4") {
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
        page->urlStr = webBaseAddress() + "/activities/ownerState/index.html?userId=" + queryValue(user.id) +
                       "&carownerType=" + queryValue(user.carownerType) + "&carState=" +
                       queryValue(global().carState);
        pushScreen(page);
        return;
    }
    if (user.carownerType == "1" || user.carownerType == "2" || user.carownerType == "3") {
        auto wizard = std::make_shared<AddCarViewController>();
        wizard->carDetailModel = CarDetailModel{};
        wizard->carDetailModel.id = global().carId;
        pushScreen(wizard);
    } else if (user.carownerType == "0") {
        auto page = std::make_shared<BecomeCarOwnerViewController>();
        page->urlStr = webBaseAddress() + "/activities/ownerEnlist/index.html";
        page->titleStr = "车主认证";
        pushScreen(page);
    }
}

}  // namespace mulan
