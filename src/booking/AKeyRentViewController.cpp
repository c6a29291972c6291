/*
 * Builds the one-key rent form under the bar, becomes the form's delegate, reports an analytics
 * event with the user's identity and city, then opens the pick-up sheet. aKeyRentAction runs the
 * full rule check, showing an alert or a tip on refusal. Otherwise it saves the dates and pushes
 * ResponseListViewController with the conditions. byCarAddressAction pushes a map picker, centred
 * on any picked position, whose result goes back to the form's placePicked.
 */
#include "booking/AKeyRentViewController.h"

#include <cstdlib>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/GlobalModel.h"
#include "booking/AKeyRentRules.h"
#include "booking/ResponseListViewController.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {
}

void AKeyRentViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("一键租车");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    conditionView = std::make_shared<AKeyRentView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    // The form keeps only a weak reference, so it does not keep this screen alive.
    conditionView->rentDelegate = weakOf(*this).lock();
    view()->addSubview(conditionView);
    // Starts from the form's initial conditions. Each aKeyRentAction replaces them.
    searchModel = conditionView->searchModel;

    const std::string identity = getUserAuthenID();
    // With no selected city the city is empty, so "City-Identity" is the identity alone.
    const std::string city = globalModel->selectedCity ? globalModel->selectedCity->dicName.value_or("") : "";
    platform::AnalyticsService::shared().event("HomePage_FastestRentCar",
                                              {{"Identity", identity}, {"City", city}, {"City-Identity", city + identity}});
    // The pick-up sheet opens by itself once the screen is built.
    platform::RunLoop::main().post(bindWeak(conditionView, [](AKeyRentView& form) { form.timeBtnClick(true); }));
}

void AKeyRentViewController::aKeyRentAction(const CustomSearchModel& conditions) {
    searchModel = conditions;
    const auto located = globalModel->currentLocation.find("longitude");
    // The phone counts as located when currentLocation has a non-empty longitude. searchPosition
    // uses the same rule.
    const bool phoneLocated = located != globalModel->currentLocation.end() && !located->second.empty();
    const double now = platform::Services::current().clock().now();
    if (auto refusal = AKeyRentRules::check(searchModel, now, phoneLocated)) {
        // An alert is used only for the time-order refusal. Every other refusal shows as a tip.
        if (refusal->kind == AKeyRentRules::Refusal::Kind::Alert) return alertViewWithTitle("提示", refusal->text);
        return showMessage(refusal->text);
    }
    // The dates are saved only once every check has passed.
    userDefaults->saveOrderCarDateWithByCarDate(searchModel.byCarTime, searchModel.backCarTime);
    auto waiting = std::make_shared<ResponseListViewController>();
    waiting->setSearchModel(searchModel);
    push(waiting);
}

void AKeyRentViewController::byCarAddressAction(const CustomSearchModel& conditions) {
    auto picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 0;
    const std::string longitude = conditions.userLongitude.value_or(""), latitude = conditions.userLatitude.value_or("");
    // Both coordinates must be present to centre the picker. atof reads unparsable text as 0, and
    // Coordinate takes the latitude first.
    if (!longitude.empty() && !latitude.empty()) {
        picker->centerPoint = platform::Coordinate{std::atof(latitude.c_str()), std::atof(longitude.c_str())};
        picker->centerName = "取车位置";
    }
    // The picked place, longitude and latitude go straight to the form's placePicked.
    picker->locationCompletion = bindWeak(conditionView, &AKeyRentView::placePicked);
    push(picker);
}

}  // namespace mulan
