/*
 * Turns a rent decision into navigation from a car screen: perform switches on the step and either
 * shows a message or alert or pushes a login, documents, state-page or order screen over `from`.
 * Both licence steps show a two-button alert whose answer leads to the documents or to the order.
 * The order screens get the car, both lists of dates not for rent and the pick-up time held in
 * this struct.
 */
#include "cardetail/RentExits.h"

#include <memory>

#include "Services/Singleton/GlobalModel.h"
#include "account/AuthenticationTipViewController.h"
#include "account/LoginViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "booking/LongRentOrderCommitViewController.h"
#include "booking/OrderCommitViewController.h"
#include "controls/BlockAlert.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {

std::shared_ptr<ui::AlertView> rentAlert(const char* message, const char* cancel, std::vector<std::string> others) {
    return AlertView::make("", message, cancel, std::move(others));
}

}  // namespace

void RentExits::perform(AbsViewController& from, CarDetailRules::RentStep step) const {
    using CarDetailRules::RentStep;
    // The callback captures a copy of this struct (exits = *this), so the alert's answer does not
    // need this RentExits to still exist when a button is tapped.
    auto licence = [&](const char* message) {
        // "上传证件" (0) leads to the documents, "继续租用" (1) to the order.
        AlertView::showWithCompletionHandler(rentAlert(message, "上传证件", {"继续租用"}),
                                  bindWeak(from, [exits = *this](AbsViewController& screen, long index) {
                                      // Index 1 is "继续租用"; any other index, including the cancel
                                      // button "上传证件" at 0, opens the documents.
                                      if (index == 1) {
                                          exits.jumpCommitOrder(screen);
                                      } else {
                                          exits.jumpToRentAuthVC(screen);
                                      }
                                  }));
    };
    switch (step) {
        // The message shown is the title rentButton gives for this car.
        case RentStep::NotForRent: return from.showMessage(CarDetailRules::rentButton(car).title);
        case RentStep::Login: return from.push(std::make_shared<LoginViewController>());
        case RentStep::RenterDocuments: return jumpToRentAuthVC(from);
        case RentStep::StatePage: return jumpAtuthTipVC(from);
        // A one-button alert whose callback does nothing.
        case RentStep::OwnCar: return AlertView::showWithCompletionHandler(rentAlert("您不可以租用自己的车哦！", "我知道了", {}), [](long) {});
        case RentStep::LicenceSoon: return licence("您提交的驾驶证即将过期，请您及时更新资料！");
        case RentStep::LicenceExpired: return licence("您提交的驾驶证已过期，请您及时更新资料！");
        case RentStep::Order: return jumpCommitOrder(from);
    }
}

void RentExits::jumpToRentAuthVC(AbsViewController& from) const {
    auto documents = std::make_shared<RenterMaterialAuthViewController>();
    documents->userModel = from.globalModel->userModel;
    documents->materialType = 0;
    from.push(documents);
}

void RentExits::jumpAtuthTipVC(AbsViewController& from) const {
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 0;
    page->typeAuth = 0;
    // The address is built from the configured "webHost" and the current user's id.
    page->urlStr = CarDetailRules::renterStatePageAddress(platform::Services::current().config().string("webHost"),
                                                          from.globalModel->userModel.id);
    from.push(page);
}

void RentExits::jumpCommitOrder(AbsViewController& from) const {
    // The monthly view leads to the long-rent order, which gets no orderCommitEnterType; the daily
    // order sets it to 0.
    if (isLongRent) {
        auto order = std::make_shared<LongRentOrderCommitViewController>();
        order->carDetailModel = car;
        order->allDayNotRentDates = allDayNotRentDates;
        order->partTimeNotRentDates = partTimeNotRentDates;
        order->preBackCarTime = preBackCarTime;
        return from.push(order);
    }
    auto order = std::make_shared<OrderCommitViewController>();
    order->carDetailModel = car;
    order->orderCommitEnterType = 0;
    order->allDayNotRentDates = allDayNotRentDates;
    order->partTimeNotRentDates = partTimeNotRentDates;
    order->preBackCarTime = preBackCarTime;
    from.push(order);
}

}  // namespace mulan
