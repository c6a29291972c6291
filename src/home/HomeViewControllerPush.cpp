// The home screen's routing of push messages: the screen that belongs to a message's type, or, when a screen of
// that kind is on the stack already, the notification that refreshes it.
#include <algorithm>
#include <functional>

#include "Services/Models/CarModels.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/RenterMaterialAuthViewController.h"
#include "booking/AllNeedRentCarViewController.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/OwnerResponseListViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "home/HomeRules.h"
#include "home/HomeViewController.h"
#include "misc/MessageListViewController.h"
#include "misc/WebViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "owner/OwnerViewController.h"
#include "payment/CouponViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/SesameViewController.h"
#include "Services/Notifications.h"
#include "home/HomeFrame.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// The shared model: the banner, clickType and sceneStr written here live there.
GlobalModel& homeViewControllerPushGlobal() { return JXSingleton::shareInstance().global; }

// Whether a screen of the class, or of a subclass of it, is on the stack.
template <class Screen>
bool onStack(ui::NavigationController& navigation) {
    const auto& stack = navigation.viewControllers();
    // dynamic_pointer_cast also matches subclasses, so any screen derived from Screen counts as on
    // the stack.
    return std::any_of(stack.begin(), stack.end(),
                       [](const auto& screen) { return std::dynamic_pointer_cast<Screen>(screen) != nullptr; });
}

// One push type's route: the screen looked for on the stack, the notification posted when it is there (none:
// nothing happens), and the screen opened otherwise.
struct Route {
    // Filled by route<Screen> with onStack<Screen>.
    std::function<bool(ui::NavigationController&)> isOnStack;
    std::optional<notify::Name<notify::None>> refresh;
    // Called only when no matching screen is on the stack, so its side effects happen only when a
    // screen is really opened.
    std::function<std::shared_ptr<ui::ViewController>()> open;
};

template <class Screen>
Route route(std::optional<notify::Name<notify::None>> refresh, std::function<std::shared_ptr<ui::ViewController>()> open = [] {
    return std::make_shared<Screen>();
}) {
    return {&onStack<Screen>, refresh, std::move(open)};
}

}  // namespace

void HomeViewController::pushAction(const nlohmann::json& message) {
    // The alert's own message; the application's last one for the fields the notification does not carry.
    const auto last = HomeFrame::current().lastPushMessage;
    // Fields missing from the alert's message are read from the last stored message, or from an
    // empty object when none is kept.
    const auto target = home::readPushTarget(message, last ? last() : nlohmann::json::object());
    const std::optional<std::string> paramId = target.paramId;
    // Stored before the navigation check, so the banner is saved even when nothing can be opened.
    // The WebPage opener reads it back from the shared model.
    if (target.banner) homeViewControllerPushGlobal().gBannerModel = *target.banner;
    auto* navigation = navigationController();
    if (navigation == nullptr) return;

    // Captured by value in the openers below, so each screen gets the user as it was when the push
    // arrived.
    const auto& user = homeViewControllerPushGlobal().userModel;
    // One opener factory for both owner document screens: materialType 2 for the car licence, 1
    // for the owner's identity.
    auto ownerDocuments = [paramId, user](int materialType) {
        return [paramId, user, materialType]() -> std::shared_ptr<ui::ViewController> {
            auto screen = std::make_shared<OwnerMaterialAuthViewController>();
            screen->userModel = user;
            screen->materialType = materialType;
            screen->carId = paramId;
            return screen;
        };
    };
    const auto kind = home::pushScreenFor(target.type);
    if (!kind) return;  // 400 and unknown types open nothing
    using home::PushScreen;
    Route chosen;
    switch (*kind) {
        case PushScreen::OwnerResponseList:
            chosen = route<OwnerResponseListViewController>(notify::RefreshAkeyOwnerList);
            break;
        case PushScreen::OrderOwnerList:
            chosen = route<OrderOwnerListViewController>(notify::ReloadOrderOwnerList);
            break;
        case PushScreen::OrderList:
            chosen = route<OrderListViewController>(notify::ReloadOrderList);
            break;
        case PushScreen::Wallet:
            chosen = route<MyWalletViewController>(notify::RefreshCoupon);
            break;
        case PushScreen::Coupons:
            chosen = route<CouponViewController>(notify::RefreshCoupon);
            break;
        case PushScreen::OwnerCars:
            chosen = route<OwnerViewController>(notify::RefreshCarInfo);
            break;
        case PushScreen::CarDetail:
            chosen = route<CarDetailViewController>(std::nullopt, [paramId] {
                auto screen = std::make_shared<CarDetailViewController>();
                screen->carModel.emplace().id = paramId;
                // clickType is set only when the detail screen is actually opened, not when one is
                // already on the stack.
                homeViewControllerPushGlobal().clickType = 2;
                return screen;
            });
            break;
        case PushScreen::CarManageDetail:
            chosen = route<CarManageDetailViewController>(std::nullopt, [paramId] {
                auto screen = std::make_shared<CarManageDetailViewController>();
                screen->carManageModel.carId = paramId;
                screen->carDetailModel->id = paramId;
                return screen;
            });
            break;
        case PushScreen::OwnerCarLicence:
            chosen = route<OwnerMaterialAuthViewController>(std::nullopt, ownerDocuments(2));
            break;
        case PushScreen::OwnerCarImages:
            chosen = route<OwnerCarImagesViewController>(std::nullopt, [paramId] {
                auto screen = std::make_shared<OwnerCarImagesViewController>();
                screen->carId = paramId;
                return screen;
            });
            break;
        case PushScreen::Messages:
            chosen = route<MessageListViewController>(notify::RefreshMessageList);
            break;
        case PushScreen::WebPage:
            chosen = route<WebViewController>(std::nullopt, [] {
                auto screen = std::make_shared<WebViewController>();
                // A missing banner gives empty URL and title.
                const auto banner = homeViewControllerPushGlobal().gBannerModel.value_or(BannerModel{});
                screen->urlStr = banner.externalUrl;
                screen->titleStr = banner.shareTitle;
                screen->setTitle(banner.shareTitle.value_or(""));
                homeViewControllerPushGlobal().sceneStr = banner.shareTitle;
                homeViewControllerPushGlobal().clickType = 2;
                return screen;
            });
            break;
        case PushScreen::RenterDocuments:
            // The renter documents, wallet, coupons and deposit exemption routes all post
            // RefreshCoupon when their screen is already open.
            chosen = route<RenterMaterialAuthViewController>(notify::RefreshCoupon, [user] {
                auto screen = std::make_shared<RenterMaterialAuthViewController>();
                screen->userModel = user;
                screen->materialType = 0;
                return screen;
            });
            break;
        case PushScreen::DepositExemption:
            chosen = route<SesameViewController>(notify::RefreshCoupon, [] {
                // The analytics event is sent only when the screen opens, not when an open one is
                // just refreshed.
                platform::AnalyticsService::shared().event("Push_DepositExempitionClick");
                return std::make_shared<SesameViewController>();
            });
            break;
        case PushScreen::OwnerIdentity:
            chosen = route<OwnerMaterialAuthViewController>(std::nullopt, ownerDocuments(1));
            break;
        case PushScreen::MyNeeds:
            chosen = route<MyNeedRentCarViewController>(std::nullopt, [] {
                auto screen = std::make_shared<MyNeedRentCarViewController>();
                screen->fromType = 1;
                return screen;
            });
            break;
        case PushScreen::AllNeeds:
            chosen = route<MyNeedRentCarViewController>(std::nullopt, [] { return std::make_shared<AllNeedRentCarViewController>(); });
            break;
    }
    // A screen of the route's kind is never pushed twice. When one is on the stack it gets the
    // refresh notification, or nothing when the route has none.
    if (chosen.isOnStack(*navigation)) {
        if (chosen.refresh) notify::post(*chosen.refresh);
        return;
    }
    navigation->pushViewController(chosen.open(), true);
}

// The same rule as the OwnerResponseList push route, applied without a message: refresh the open
// list or push a new one.
void HomeViewController::jumpToOwnerResponseList() {
    auto* navigation = navigationController();
    if (navigation == nullptr) return;
    if (onStack<OwnerResponseListViewController>(*navigation)) {
        notify::post(notify::RefreshAkeyOwnerList);
        return;
    }
    navigation->pushViewController(std::make_shared<OwnerResponseListViewController>(), true);
}

}  // namespace mulan
