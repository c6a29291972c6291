/*
 * Runs the client's application delegate. At launch it sets up the window, web user agent, stored
 * session and outside services, shows the launch screen, and once that is done picks the real
 * root: the guide, or a navigation stack over the home or login screen. Push messages are copied
 * into actionType, paramId and the global banner. A message that opens a screen is then routed
 * after an alert, or kept in pendingPush until a stack over home is the root. Returning URLs,
 * shortcuts and Spotlight activities are sorted by the intake helpers into payment, sharing or
 * screen pushes. An update prompt from the version check waits while the permission pre-prompt is
 * on screen, and comes up after that prompt's button is tapped.
 */
#include "app/AppDelegate.h"

#include "Services/AppHooks.h"
#include "Services/DataLossNotice.h"
#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/CarModels.h"
#include "Services/Models/Mapping.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCheckVersion.h"
#include "Services/Requests/NWGetCarTags.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/AppVersion.h"
#include "account/LoginViewController.h"
#include "app/AppFrameHooks.h"
#include "app/GuideViewController.h"
#include "app/IntakeRules.h"
#include "app/LaunchImageViewController.h"
#include "controls/BlockAlert.h"
#include "controls/JXCoverWindow.h"
#include "home/HomeViewController.h"
#include "orders/OrderListViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/image/ImageDownloader.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/CreditScore.h"
#include "platform/outside/Device.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Share.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "search/NearbyViewController.h"
#include "search/SearchCarListViewController.h"
#include "search/SearchViewController.h"

namespace mulan {

namespace {

// Title of every alert this file shows: the return to login, the plain push alert and the push
// alert with a view button.
constexpr const char* kAppName = "沐岚租车";
constexpr const char* kStoreChannel = "App Store";
// Only written into the global model's channel; the analytics service itself is started with
// kStoreChannel.
constexpr const char* kDistributionChannel = "9101";

// Each of these looks the service or singleton up again on every call, so nothing here is cached
// across calls.
platform::Config& config() { return platform::Services::current().config(); }
platform::Defaults& appDefaults() { return platform::Services::current().defaults(); }
GlobalModel& appGlobal() { return JXSingleton::shareInstance().global; }

// The service's web site: scheme and host, no trailing "/".
std::string webSite() { return "https://" + config().string("webHost"); }

}  // namespace

// Installed before main(): wherever this file is linked in, the delegate screens reach is the application's.
const bool kMakerInstalled = AppDelegateInterface::installMaker([] { return std::make_shared<AppDelegate>(); });

AppDelegate& AppDelegate::shared() {
    (void)kMakerInstalled;
    return dynamic_cast<AppDelegate&>(AppDelegateInterface::current());
}

// --- Launch ---

bool AppDelegate::didFinishLaunchingWithOptions(const nlohmann::json& options) {
    // A missing or non-object value becomes an empty object, so push setup and the shortcut test
    // at the end always see an object.
    launchOptions = options.is_object() ? options : nlohmann::json::object();
    installAppFrameHooks();
    // weak_from_this needs the delegate to be owned by a shared_ptr already, as the installed
    // maker makes it; the push service gets no ownership.
    platform::PushService::shared().setReceiver(weak_from_this());
    platform::AnalyticsService::shared().event("APP_Start");
    platform::CreditScoreService::shared().registerApp();

    // The window comes before the user agent, the session cache and the launch screen, which all
    // rely on it existing.
    window = std::make_shared<ui::Window>(ui::Application::shared().screenBounds());
    window->setBackgroundColor(ui::Color::whiteColor());
    setWebViewUserAgent();

    // The first use of the singleton: it comes after the window, on which its loading overlay lies.
    userDefaultsCache = &PUserDefaultsCache::getUserDefaultsCacheInstance();
    userDefaultsCache->setUpUserInfos();
    // Kept for the guide test and saved by setWelcomeToRootViewController under the older
    // joined-digit key.
    currentAppVersionNum = AppVersion::versionNumber(AppVersion::shortVersion());

    launchImageViewController = std::make_shared<LaunchImageViewController>();
    launchImageViewController->jumpClick = bindWeak(*this, &AppDelegate::jumpFromLaunchScreen);
    // The launch screen is the root and visible before the outside services below are configured
    // and the tags request starts.
    window->setRootViewController(launchImageViewController);
    window->makeKeyAndVisible();

    configureMapAPIKey();
    configQFPlateInfo();
    analyticsTrack();
    configQF();
    // The same configured id is used for the share keys and for recognising returning URLs in
    // returnUrl.
    platform::ChatPayPlatform::shared().registerApp(config().string("chatPayAppId"));
    getCarListTags();

    // The tool bar setting holds for every launch; a shortcut that starts the client only starts it.
    ui::KeyboardManager::shared().enableAutoToolbar = false;
    // Options holding kLaunchShortcutItemKey give false; any other options, an empty object
    // included, give true.
    return !launchOptions.contains(kLaunchShortcutItemKey);
}

void AppDelegate::setWebViewUserAgent() {
    // A throwaway web view, used only to read the platform's default agent string.
    auto probe = std::make_shared<ui::WebView>();
    const std::string agent =
        probe->stringByEvaluatingJavaScriptFromString("navigator.userAgent") + "/" + "JXiOS" + AppVersion::shortVersion();
    // Example: a default agent "A" and short version "2.1" register "A/JXiOS2.1" under both keys,
    // with nothing between the marker and the version.
    appDefaults().registerDefaults({{"UserAgent", agent}, {"User-Agent", agent}});
}

void AppDelegate::configureMapAPIKey() {
    auto& maps = platform::MapServices::shared();
    // The map and search services both take the same configured key.
    maps.setMapApiKey(config().string("mapApiKey"));
    maps.setSearchApiKey(config().string("mapApiKey"));
}

void AppDelegate::configQFPlateInfo() {
    auto& share = platform::ShareService::shared();
    share.setAppKey(config().string("serviceAppKey"));
    // Two platforms use the site root from webSite() as their redirect; the microblog platform
    // uses its own configured URL.
    share.setPlatformKeys(platform::SocialPlatform::ChatAndPay,
                          {config().string("chatPayAppId"), config().string("chatPayAppSecret"), webSite()});
    share.setPlatformKeys(platform::SocialPlatform::InstantMessaging,
                          {config().string("instantMessagingAppId"), config().string("instantMessagingAppKey"),
                           webSite()});
    share.setPlatformKeys(platform::SocialPlatform::Microblog,
                          {config().string("microblogAppKey"), config().string("microblogAppSecret"),
                           config().string("microblogRedirectUrl")});
}

void AppDelegate::analyticsTrack() {
    auto& analytics = platform::AnalyticsService::shared();
    analytics.setCrashReportEnabled(true);
    analytics.setAppVersion(AppVersion::shortVersion());
    analytics.startWithAppkey(config().string("serviceAppKey"), 0, kStoreChannel);
    // The channel here is kDistributionChannel, not the store channel passed just above.
    appGlobal().channel = kDistributionChannel;
    analytics.updateOnlineConfig();
}

void AppDelegate::configQF() {
    auto& feedback = platform::FeedbackService::shared();
    feedback.setAppKey(config().string("serviceAppKey"));
    feedback.setAudioEnabled(false);
}

// --- Root choice ---

void AppDelegate::jumpFromLaunchScreen() {
    // The pre-prompt appears only when location services are on and the user has not yet been
    // asked. In every case root choice runs at once beneath it.
    if (platform::LocationManager::locationServicesEnabled() &&
        platform::LocationManager::authorizationStatus() == platform::AuthorizationStatus::NotDetermined) {
        auto menu = std::make_shared<JXActiveMenu>("activeMenu_requestAuthorization", "需要您的授权",
                                                   "1.开启通知，第一时间获知新信息\n2.获取定位，为您更精准推送车辆",
                                                   std::static_pointer_cast<JXActiveMenuDelegate>(shared_from_this()),
                                                   std::nullopt, "我知道了");
        menu->show();
        // Held weakly, so the delegate never keeps a dismissed pre-prompt alive;
        // isAuthorizationMenuUp also requires it to have a superview.
        authorizationMenu_ = menu;
    }
    removeNewGuideVC();
}

bool AppDelegate::isGuideDue() const {
    if (auto stored = appDefaults().string(kShortVersionKey)) {
        // Example: a stored "2.1" against a running "2.2" orders the stored version first, so the
        // guide is due; equal versions give 0 and no guide.
        return AppVersion::compareVersions(*stored, AppVersion::shortVersion()) < 0;
    }
    // An install that kept only the joined-digit number compares numbers, as it always did.
    return appDefaults().integer("AppVersion") < currentAppVersionNum;
}

void AppDelegate::removeNewGuideVC() {
    // On the guide path this returns before push registration, the root stack and the version
    // check; the guide's start button leads to setWelcomeToRootViewController.
    if (isGuideDue()) {
        window->setRootViewController(std::make_shared<GuideViewController>());
        // Lost settings bring the guide back: it says why, and the screen after it has nothing more to tell.
        if (auto notice = takeDataLossNotice()) AppHooks::tip(*notice);
        auto upload = std::make_shared<NWCheckVersion>();
        // The advertising identifier is sent with the check-version request only on the guide
        // path.
        upload->startRequestToSaveIFA(platform::DeviceInfo::shared().advertisingIdentifier());
        return;
    }
    // Order matters: push registration, then the root (which may act on a pending push), then the
    // version check, whose prompt may have to wait for the pre-prompt.
    registerForPushMessages();
    showRootStack();
    checkVersion();
}

void AppDelegate::showLoginViewController(const std::string& text) {
    platform::PushService::shared().setTags(std::nullopt, std::string());
    // RefreshValidate is posted on each return to the foreground; this stops the delegate reacting
    // to it after a logout.
    platform::Services::current().notifications().removeObserver(this, "RefreshValidate");
    auto alert = AlertView::make(kAppName, text, "确定");
    alert->show();
    AppHooks::loginRoot();
}

void AppDelegate::setWelcomeToRootViewController() {
    // Both version forms are written, so the next launch's isGuideDue finds the stored version
    // equal to the running one.
    userDefaultsCache->saveIOSVersion(currentAppVersionNum);
    appDefaults().setString(kShortVersionKey, AppVersion::shortVersion());
    appDefaults().setBool("firstLaunch", false);
    appDefaults().synchronize();
    showRootStack();
}

std::shared_ptr<ui::ViewController> AppDelegate::rootScreenForSession() const {
    // No token and an empty token are the same case: the login screen.
    if (userDefaultsCache->token().value_or("").empty()) return std::make_shared<LoginViewController>();
    return std::make_shared<HomeViewController>();
}

void AppDelegate::showRootStack() {
    // A new stack every call; the previous root and its screens are dropped.
    window->setRootViewController(std::make_shared<AbsNavigationController>(rootScreenForSession()));
    // The login screen tells what was lost as it loads; a home screen is told here.
    if (auto notice = takeDataLossNotice()) AppHooks::tip(*notice);
    // Runs after the new root is in place, so homeIsRoot sees it.
    actOnPendingPush();
}

// --- Life cycle ---

void AppDelegate::applicationWillResignActive() { platform::FeedbackService::shared().applicationWillResignActive(); }

void AppDelegate::applicationDidEnterBackground() {
    // The badge is 0 in the background and at termination, and badgeTotal otherwise; in this file
    // badgeTotal is only ever set to 0, on each push.
    platform::PushService::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground() {
    platform::PushService::shared().setApplicationIconBadgeNumber(static_cast<long>(badgeTotal));
    notify::post(notify::RefreshValidate);
}

void AppDelegate::applicationDidBecomeActive() {
    platform::PushService::shared().setApplicationIconBadgeNumber(static_cast<long>(badgeTotal));
    platform::ShareService::shared().applicationDidBecomeActive();
    // Every activation posts the launch-image city again.
    loadLaunchImage();
}

void AppDelegate::applicationWillTerminate() { platform::PushService::shared().setApplicationIconBadgeNumber(0); }

void AppDelegate::loadLaunchImage() {
    std::optional<std::string> city;
    // Example: with location denied and no selected city, nothing is set and an empty string is
    // posted; when location is allowed, the located city name is used, or empty if it is absent.
    if (platform::LocationManager::authorizationStatus() == platform::AuthorizationStatus::Denied) {
        if (appGlobal().selectedCity) city = appGlobal().selectedCity->dicName;
    } else {
        city = appGlobal().locationCityName;
    }
    notify::post(notify::LaunchImageNotification, city.value_or(""));
}

// --- Push ---

void AppDelegate::activeMenuDidClickDestructiveButton(JXActiveMenu&) {
    // Pressing the pre-prompt's button registers for push; the root choice may register as well.
    registerForPushMessages();
    if (!waitingUpdatePrompt_) return;
    // Once the pre-prompt and its cover have gone (after this tap), the waiting update prompt comes up.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Posted to the main run loop so it runs after this tap has been handled and the pre-prompt is
    // gone; a destroyed delegate or an already handled prompt is skipped.
    platform::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self || !self->waitingUpdatePrompt_) return;
        const bool forced = *self->waitingUpdatePrompt_;
        // Cleared before the call, so if the pre-prompt still counts as up,
        // showActiveMenuWithUpdateFlag stores the flag again and it is not lost.
        self->waitingUpdatePrompt_.reset();
        self->showActiveMenuWithUpdateFlag(forced);
    });
}

void AppDelegate::registerForPushMessages() {
    const std::string identifier = platform::DeviceInfo::shared().advertisingIdentifier();
    auto& push = platform::PushService::shared();
    push.registerForRemoteNotificationTypes(
        platform::NotificationType::Alert | platform::NotificationType::Badge | platform::NotificationType::Sound,
        std::nullopt);
    // launchOptions are passed so the push service also sees a message that launched the client.
    push.setupWithOption(launchOptions, config().string("pushAppKey"), kStoreChannel, true, identifier);
}

void AppDelegate::didRegisterUserNotificationSettings(unsigned) {
    // The launch screen starts its image download once the notification settings are registered.
    if (launchImageViewController) launchImageViewController->downImg();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& deviceToken) {
    platform::PushService::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::didReceiveRemoteNotification(const nlohmann::json& payload,
                                               std::function<void(platform::FetchResult)> completion) {
    platform::AnalyticsService::shared().event("Push");
    const auto message = intake::readPushMessage(payload);
    // Each message overwrites these shared fields, which is why pushMethod takes a copy of them.
    badgeTotal = 0;
    actionType = message.actionType;
    paramId = message.paramId;
    appGlobal().gBannerModel = message.banner;

    // The quick-receive-order notice is posted whether or not an alert follows.
    if (message.quickReceiveOrder()) notify::post(notify::QuickReceiveOrder);
    if (message.opensScreen()) {
        pushMethod(message.alert);
    } else {
        auto plain = AlertView::make(kAppName, message.alert, "确定");
        plain->show();
    }
    platform::PushService::shared().handleRemoteNotification(payload);
    // The completion, when given, always reports new data.
    if (completion) completion(platform::FetchResult::NewData);
}

void AppDelegate::didReceiveRemoteNotification(const nlohmann::json& payload) {
    platform::PushService::shared().handleRemoteNotification(payload);
}

void AppDelegate::pushMethod(const std::string& text) {
    auto alert = AlertView::make(kAppName, text, "取消", {"查看"});
    // The message this alert is about: a later message replaces the delegate's fields.
    PendingPush message{actionType, paramId, appGlobal().gBannerModel};
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [message](AppDelegate& app, long index) {
        // Index 1 is the second button; the cancel button, index 0, does nothing.
        if (index != 1) return;
        if (!app.homeIsRoot()) {
            // Only the latest kept message survives; an earlier one waiting here is replaced.
            app.pendingPush = message;  // the launch screen, the guide or the login screen is up
            return;
        }
        notify::post(notify::PushNotification, message.userInfo());
    }));
}

bool AppDelegate::homeIsRoot() const {
    // The root must be a navigation controller whose bottom screen is a HomeViewController; a
    // login-based stack or a bare screen gives false.
    auto stack = window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    return stack && !stack->viewControllers().empty() &&
           std::dynamic_pointer_cast<HomeViewController>(stack->viewControllers().front());
}

nlohmann::json AppDelegate::PendingPush::userInfo() const {
    return intake::pushUserInfo(actionType, paramId, banner);
}

void AppDelegate::actOnPendingPush() {
    if (!pendingPush) return;
    if (!homeIsRoot()) return;  // the login screen came first: the message waits for a home screen
    // Moved out and cleared before posting, so a handler that calls back in cannot route the same
    // message twice.
    auto message = std::move(*pendingPush);
    pendingPush.reset();
    // The fields are restored so code reading actionType, paramId or the global banner sees this
    // message, not a later one.
    actionType = message.actionType;
    paramId = message.paramId;
    appGlobal().gBannerModel = message.banner;
    notify::post(notify::PushNotification, message.userInfo());
}

// --- URLs and payments ---

bool AppDelegate::returnUrl(const std::string& url) {
    // Sorting uses the client's own scheme, the chat-pay id and whether a social login is under
    // way. The share case drops to the share service after the switch.
    switch (intake::returnUrlHandler(url, kURLScheme, config().string("chatPayAppId"), isWechatLogin)) {
    case intake::ReturnUrlHandler::PaymentResult:
        platform::PaymentAppService::shared().processOrderWithPaymentResult(url, [](const nlohmann::json& result) {
            // The payment app's resultStatus, or an empty string when it is missing, is posted as
            // "code".
            nlohmann::json info = {{"code", mapping::textAt(result, "resultStatus").value_or("")}};
            notify::post(notify::AlipayResult, info);
        });
        return true;
    case intake::ReturnUrlHandler::OwnScheme:
        return true;
    case intake::ReturnUrlHandler::ChatPay:
        return platform::ChatPayPlatform::shared().handleOpenURL(url, weak_from_this());
    case intake::ReturnUrlHandler::ShareService:
        break;
    }
    return platform::ShareService::shared().handleOpenURL(url);
}

void AppDelegate::payWithWxPay(const nlohmann::json& answer) {
    // Without a "data" object nothing is sent and no callback follows.
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object()) return;
    const auto& data = answer["data"];
    platform::ChatPayRequest request;
    request.openID = mapping::textAt(data, "appId").value_or("");
    request.partnerId = mapping::textAt(data, "partnerId").value_or("");
    request.prepayId = mapping::textAt(data, "prepayId").value_or("");
    request.nonceStr = mapping::textAt(data, "nonceStr").value_or("");
    // The text is cut to its leading integer, then converted to 32 bits unsigned, which by the
    // language's rules wraps larger values modulo 2^32.
    request.timeStamp =
        static_cast<std::uint32_t>(mapping::leadingInteger(mapping::textAt(data, "timeStamp").value_or("")));
    // A constant; every other field comes from the server's answer.
    request.package = "Sign=WXPay";
    request.sign = mapping::textAt(data, "paySign").value_or("");
    platform::ChatPayPlatform::shared().sendReq(request);
}

void AppDelegate::onResp(const platform::ChatPayResponse& response) {
    // Only payment responses reach payBlock, and only when it is set; the platform's error code is
    // passed on unchanged.
    if (response.kind == platform::ChatPayResponse::Kind::Payment && payBlock) payBlock(response.errCode);
}

// --- Shortcuts, Spotlight, car labels ---

void AppDelegate::performActionForShortcutItem(const platform::ShortcutItem& item,
                                               const std::function<void(bool)>& completion) {
    std::shared_ptr<ui::ViewController> screen;
    switch (intake::shortcutScreen(item.type)) {
    case intake::ShortcutScreen::Search: screen = std::make_shared<SearchViewController>(); break;
    case intake::ShortcutScreen::Nearby: screen = std::make_shared<NearbyViewController>(); break;
    case intake::ShortcutScreen::OrderList: screen = std::make_shared<OrderListViewController>(); break;
    case intake::ShortcutScreen::None: break;
    }
    if (screen) {
        // A shortcut always replaces the root with a new stack over home, drops any waiting push
        // onto it, then pushes the chosen screen.
        auto stack = std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>());
        window->setRootViewController(stack);
        actOnPendingPush();
        stack->pushViewController(screen, true);
    }
    // An unknown type leaves the root untouched and reports false.
    if (completion) completion(screen != nullptr);
}

bool AppDelegate::isPureInt(const std::string& text) { return intake::isPureInt(text); }

bool AppDelegate::continueUserActivity(const platform::UserActivity& activity) {
    const auto request = intake::spotlightRequest(activity);
    // No Spotlight request: not handled. A request without a category id is handled but does
    // nothing.
    if (!request) return false;
    if (!request->categoryId) return true;
    const std::string& identifier = *request->categoryId;
    auto& state = appGlobal();
    // The scene and click type are set for every category request, before it is known whether a
    // stack exists.
    state.sceneStr = "iOS快捷搜索";
    state.clickType = 2;
    auto stack = window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    if (!stack) {
        // No navigation root yet (the launch screen or the guide is up).
        state.categoryID = identifier;  // the home screen opens the list when it loads
        return true;
    }
    // The stack is popped to its root even when, without a token, no list is pushed afterwards.
    stack->popToRootViewControllerAnimated(false);
    if (!userDefaultsCache->token().value_or("").empty()) {
        CustomSearchModel model;
        model.categoryId = identifier;
        auto list = std::make_shared<SearchCarListViewController>();
        list->setSearchModel(std::make_shared<CustomSearchModel>(model));
        stack->pushViewController(list, true);
    }
    return true;
}

void AppDelegate::getCarListTags() {
    auto request = std::make_shared<NWGetCarTags>();
    request->getCarTags();
    request->setCompletion([](const ApiAnswer& answer) {
        if (!answer.ok()) return;
        auto tags = answer.records<CarTagsModel>("list");
        if (!tags || tags->empty()) return;
        std::map<std::string, std::string> pictures;
        for (const auto& tag : *tags) {
            // Records lacking a type or a picture are skipped.
            if (tag.type && tag.pic) pictures[*tag.type] = *tag.pic;  // a later record of a type wins
        }
        // The label map is replaced whenever records arrive, but the pins load only when type
        // "100" is present; a set with just "101" loads no pin at all.
        appGlobal().carTagsDic = pictures;
        if (!pictures.contains("100")) return;
        // The map pins load through the image downloader and are set as each arrives.
        const std::pair<const char*, platform::Image GlobalModel::*> pins[] = {
            {"100", &GlobalModel::commonMapImage}, {"101", &GlobalModel::atMapImage}, {"102", &GlobalModel::mtMapImage}};
        for (const auto& [type, field] : pins) {
            auto it = pictures.find(type);
            if (it == pictures.end()) continue;
            auto url = AbsViewController::imageURLWithPath(it->second);
            if (!url) continue;
            // Each pin is written into the singleton as it arrives, in any order; a failed
            // download leaves the old image.
            platform::ImageDownloader::shared().download(*url, [field = field](platform::Image image) {
                if (image) JXSingleton::shareInstance().global.*field = image;
            });
        }
    });
}

// --- Version check ---

void AppDelegate::checkVersion() {
    auto request = std::make_shared<NWCheckVersion>();
    request->setCompletion(bindWeak(*this, [](AppDelegate& app, const ApiAnswer& answer) {
        auto model = answer.ok() ? answer.record<AppVersionModel>("ios") : std::nullopt;
        if (!model) return;
        app.versionModel = model;
        // Stored whatever the comparison gives, so appVersionNum tracks the server's newest
        // version.
        app.appVersionNum = AppVersion::versionNumber(model->iosVersion.value_or(""));
        if (AppVersion::compareVersions(AppVersion::shortVersion(), model->iosVersion.value_or("")) < 0) {
            app.onCheckVersionAction();
        }
    }));
    request->checkVersionRequest();
}

void AppDelegate::onCheckVersionAction() {
    if (!versionModel) return;
    const std::string server = versionModel->iosVersion.value_or("");
    const std::string running = AppVersion::shortVersion();
    // Forced only when iosIsUpdate is exactly the text "true".
    if (running != server && AppVersion::compareVersions(running, server) < 0) {
        showActiveMenuWithUpdateFlag(versionModel->iosIsUpdate == "true");
    }
}

bool AppDelegate::isAuthorizationMenuUp() const {
    auto menu = authorizationMenu_.lock();
    // Up means the menu still exists and sits in a view hierarchy.
    return menu && menu->superview() != nullptr;
}

void AppDelegate::showActiveMenuWithUpdateFlag(bool forced) {
    if (isAuthorizationMenuUp()) {
        // Only one prompt can wait; a later check's flag replaces an earlier one.
        waitingUpdatePrompt_ = forced;
        return;
    }
    // The cover goes up before the menu; versionUpdateMenuDidClickCancelButton takes it down
    // again.
    JXCover::show();
    auto menu = JXVersionUpdateMenu::show();
    menu->isForcedUpdate = forced;
    menu->delegate = std::static_pointer_cast<JXVersionUpdateMenuDelegate>(shared_from_this());
    // Without a stored model the menu gets a default-built one.
    menu->setAppVersionModel(versionModel.value_or(AppVersionModel{}));
}

void AppDelegate::versionUpdateMenuDidClickCancelButton(JXVersionUpdateMenu&) {
    // The cover is hidden only after the menu has finished hiding.
    JXVersionUpdateMenu::hideWithCompletionHandler([] { JXCover::hide(); });
}

void AppDelegate::versionUpdateMenuDidClickUpdateButton(JXVersionUpdateMenu&) {
    // With no model an empty path is passed.
    AbsViewController::jumpToAppStore(versionModel ? versionModel->iosDownPath.value_or("") : std::string());
}

}  // namespace mulan
