// What the home screen's tiles, banners, ticker and rent-plan entry open.
#include <map>

#include "Services/Models/CarModels.h"
#include "Services/Requests/NWAKeyRent.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/AuthenticationTipViewController.h"
#include "account/LoginViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "booking/AKeyRentViewController.h"
#include "booking/AllNeedRentCarViewController.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/ResponseListViewController.h"
#include "cardetail/OpenCarDetail.h"
#include "home/ActivityTopicViewController.h"
#include "home/ActivityViewController.h"
#include "home/CarListViewController.h"
#include "home/HomeImages.h"
#include "home/HomeRules.h"
#include "home/HomeViewController.h"
#include "misc/WebViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/MyRentPlanningViewController.h"
#include "payment/SesameViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"
#include "search/CarHearderListViewController.h"
#include "search/NearbyViewController.h"
#include "search/SearchViewController.h"

namespace mulan {

namespace {

// Every helper here reads and writes the one GlobalModel held by JXSingleton, so the scene,
// click-type and analytics fields set below stay there for later screens to read.
GlobalModel& homeViewControllerActionsGlobal() { return JXSingleton::shareInstance().global; }
// Attributes default to empty, so the fixed-name events below are sent with no attributes.
void homeViewControllerActionsEvent(const std::string& id, const platform::AnalyticsService::Attributes& attributes = {}) {
    platform::AnalyticsService::shared().event(id, attributes);
}
// Empty when no city is selected or the selected one has no dicName.
std::string homeViewControllerActionsSelectedName() { return homeViewControllerActionsGlobal().selectedCity ? homeViewControllerActionsGlobal().selectedCity->dicName.value_or("") : ""; }

// The attribute set of a scene event: the user's kind, the city, and both together.
platform::AnalyticsService::Attributes sceneAttributes() {
    // The combined attribute is a plain concatenation with the city first: for the city "广州" and
    // an identity "2" it is "广州2".
    const std::string identity = AbsViewControllerToolbox::getUserAuthenID(), city = homeViewControllerActionsSelectedName();
    return {{"Identity", identity}, {"City", city}, {"City-Identity", city + identity}};
}

std::shared_ptr<WebViewController> webPage(const mapping::Text& url, const mapping::Text& title) {
    auto page = std::make_shared<WebViewController>();
    page->urlStr = url;
    page->titleStr = title;
    return page;
}

// The caller picks fromType: 0 for action 12, 2 for actions 13 and 15, and 1 for action 16.
std::shared_ptr<CarHearderListViewController> sceneCars(const HomeScenesModel& scene, int fromType) {
    auto list = std::make_shared<CarHearderListViewController>();
    list->titleStr = scene.sceneName;
    list->sceneId = scene.id;
    list->fromType = fromType;
    return list;
}

}  // namespace

// The global scene id, click type 1 and analytics key are written before the switch, so even an
// action that opens nothing leaves them set. With no analytics key, the event name is just
// "HomePage_".
void HomeViewController::touchButtonActions(const HomeScenesModel& scene) {
    auto& g = homeViewControllerActionsGlobal();
    g.sceneStr = scene.id;
    g.clickType = 1;
    g.analyticsKey = scene.analyticsKey;
    const std::string sceneEvent = "HomePage_" + g.analyticsKey.value_or("");
    std::shared_ptr<ui::ViewController> next;
    // Only actions 1, 2, 4, 12 and 13 send the scene event with attributes; 5, 6 and 7 send fixed
    // names, and 3, 8, 11, 15 and 16 send no event here.
    switch (home::integerValue(scene.actionId)) {
        case 1:
            homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
            next = webPage(scene.wapUrl, scene.shareTitle);
            break;
        case 2: {
            homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
            auto list = std::make_shared<CarListViewController>();
            list->titleStr = scene.sceneName;
            list->sceneId = scene.id;
            list->viewType = "1";
            next = list;
            break;
        }
        case 3: {
            // The detail screen gets a car whose only field set is the id, taken from the scene's
            // id.
            CarModel car;
            car.id = scene.id;
            next = carDetailScreen(car);
            break;
        }
        case 4:
            homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
            next = std::make_shared<SearchViewController>();
            break;
        case 5:
            homeViewControllerActionsEvent("HomePage_NearbyCar", sceneAttributes());
            next = std::make_shared<NearbyViewController>();
            break;
        case 6:
            homeViewControllerActionsEvent("HomePage_myCollection");
            next = std::make_shared<MyCollectionViewController>();
            break;
        case 7:
            homeViewControllerActionsEvent("HomePage_CarOrder");
            next = std::make_shared<OrderListViewController>();
            break;
        case 8:
            next = std::make_shared<OrderOwnerListViewController>();
            break;
        case 9:
            // Returns before the push at the end: aKeyRentCheck pushes its own screen once the
            // server answers.
            return aKeyRentCheck(sceneEvent);
        case 11: {
            auto topics = std::make_shared<ActivityTopicViewController>();
            topics->titleStr = scene.sceneName;
            next = topics;
            break;
        }
        case 12:
            homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
            next = sceneCars(scene, 0);
            break;
        case 13:
            homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
            next = sceneCars(scene, 2);
            break;
        case 15:
        case 16:
            // These two actions replace the scene id written above with the scene's name.
            g.sceneStr = scene.sceneName;
            g.clickType = 1;
            next = sceneCars(scene, home::integerValue(scene.actionId) == 15 ? 2 : 1);
            break;
        default:
            return;  // 10, 14, 0, 17 and above, or no number: the fields above only
    }
    // Every case that breaks has set next, so a screen is always pushed here.
    push(next);
}

void HomeViewController::aKeyRentCheck(const std::string& sceneEvent) {
    // The event is sent only after this guard, so taps made while a check is running are neither
    // counted nor sent.
    if (isTouchAkeyAction) return;  // a check is running
    homeViewControllerActionsEvent(sceneEvent, sceneAttributes());
    isTouchAkeyAction = true;
    // The position is taken from the global model and sent with the request.
    const auto position = home::requestPosition(homeViewControllerActionsGlobal(), true);
    auto request = std::make_shared<NWAKeyRent>();
    // The completion is bound weakly to this controller.
    request->setCompletion(bindWeak(*this, [](HomeViewController& home, const ApiAnswer& answer) {
        // The flag is cleared before the result is checked, so a failed answer still lets the next
        // tap start a new check.
        home.isTouchAkeyAction = false;
        if (!answer.ok()) return;
        auto running = answer.record<AKeyRentSearchCarListModel>();
        std::shared_ptr<ui::ViewController> next;
        // Answers are shown only when the record has a non-empty car list; a missing record, a
        // missing list or an empty list opens the request form.
        if (running && running->listCar && !running->listCar->empty()) {
            auto answers = std::make_shared<ResponseListViewController>();
            answers->carArray = *running;
            next = answers;
        } else {
            next = std::make_shared<AKeyRentViewController>();
        }
        home.push(next);
    }));
    // The request takes the longitude first and then the latitude.
    request->aKeyRentClickSmartRentCarRequest(position.longitude, position.latitude);
}

void HomeViewController::didSelectBannerView(const BannerModel& banner) {
    // The banner event is sent before the type is checked, so taps on unknown types are counted
    // too. For the city "广州" and the id "12", City-BannerID is "广州12".
    const std::string city = homeViewControllerActionsSelectedName(), id = banner.id.value_or("");
    homeViewControllerActionsEvent("HomePage_Banner", {{"BannerID", id}, {"City", city}, {"City-BannerID", city + id}});
    auto& g = homeViewControllerActionsGlobal();
    const std::string type = banner.responseType.value_or("");
    std::shared_ptr<ui::ViewController> next;
    if (type == "1" || type == "4") {
        // Only a title that is present but empty stops the tap. A banner with no title at all
        // still opens the page.
        if (banner.shareTitle && banner.shareTitle->empty()) return;
        next = webPage(banner.externalUrl, banner.shareTitle);
    } else if (type == "2") {
        CarModel car;
        car.id = banner.carId;
        next = carDetailScreen(car);
    } else if (type == "3") {
        auto activity = std::make_shared<ActivityViewController>();
        // The title falls back to "活动" when it is absent or empty.
        activity->titleStr = banner.shareTitle.value_or("").empty() ? "活动" : *banner.shareTitle;
        activity->subjectId = banner.subjectId;
        next = activity;
    } else if (type == "5") {
        homeViewControllerActionsEvent("Banner_DepositExempitionClick");
        next = std::make_shared<SesameViewController>();
    } else {
        return;
    }
    // Deposit-exemption banners leave the global scene fields alone. The other types record the
    // banner title with click type 2, where scenes record click type 1.
    if (type != "5") {
        g.sceneStr = banner.shareTitle;
        g.clickType = 2;
    }
    push(next);
}

void HomeViewController::didSelectJXReportView() {
    push(std::make_shared<AllNeedRentCarViewController>());
}

void HomeViewController::goRentPlanningVC() {
    // Unlike the other actions, which use push, this one goes through the navigation controller
    // and does nothing when there is none.
    auto* navigation = navigationController();
    if (navigation == nullptr) return;
    const auto& user = homeViewControllerActionsGlobal().userModel;
    // An authenticated car owner goes straight to the rent plans. Everyone else gets the CarPlan
    // event and is routed by login and tenant state.
    if (user.carownerState() == AuthState::Authenticated) {
        homeViewControllerActionsEvent("RentPlan_Homepage_Click");
        auto plans = std::make_shared<MyRentPlanningViewController>();
        plans->formType = 1;
        navigation->pushViewController(plans, true);
        return;
    }
    homeViewControllerActionsEvent("CarPlan_Homepage_Click");
    // A missing token counts the same as an empty one and leads to login.
    if (user.token.value_or("").empty()) {
        navigation->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    // Tenant states 0 and 3 open the renter material form, and 4 through 6 open the user's own
    // rent needs. Any other value, including 1, 2 and 7 or more, opens the authentication tip page
    // for this user.
    const long state = home::integerValue(user.tenantType);
    if (state == 0 || state == 3) {
        auto documents = std::make_shared<RenterMaterialAuthViewController>();
        documents->userModel = user;
        documents->materialType = 0;
        navigation->pushViewController(documents, true);
    } else if (state >= 4 && state <= 6) {
        homeViewControllerActionsEvent("CarPlan_Release_HistoricClick");
        auto needs = std::make_shared<MyNeedRentCarViewController>();
        needs->fromType = 1;
        navigation->pushViewController(needs, true);
    } else {
        auto tip = std::make_shared<AuthenticationTipViewController>();
        tip->fromIdentity = 0;
        tip->typeAuth = 0;
        tip->urlStr = renterStatePage(webHostAddress(), user.id);
        navigation->pushViewController(tip, true);
    }
}

// These two send their own event and then run touchButtonActions, which may send the scene event
// as a second one.
void HomeViewController::leftButtonBAction(const HomeScenesModel& scene) {
    homeViewControllerActionsEvent("HomePage_TravelCar");
    touchButtonActions(scene);
}

void HomeViewController::centerButtonBAction(const HomeScenesModel& scene) {
    homeViewControllerActionsEvent("HomePage_OfficialCar");
    touchButtonActions(scene);
}

}  // namespace mulan
