/*
 * Lists the user's favourite cars through the shared car page list, supplying only the request for
 * a page, the bar title and an analytics event when a car is opened.
 */
#include "account/MyCollectionViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarComment.h"
#include "Services/Singleton/GlobalModel.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"

namespace mulan {

MyCollectionViewController::MyCollectionViewController()
    : CarPageListViewController(CarPageList::favourites(), {ui::Color::whiteColor(), false, true, false}) {
    setTitle("我的收藏");
}

void MyCollectionViewController::viewDidLoad() {
    // The observer is registered before the base viewDidLoad runs, and a kCollectionCar notice
    // calls headerRereshing.
    notify::observe(weakOf(*this).lock(), notify::kCollectionCar,
                    &MyCollectionViewController::headerRereshing);
    CarPageListViewController::viewDidLoad();
}

void MyCollectionViewController::getCollectionList(const CarPageList::Request& request) {
    // The position is read once per request. Whether it was located travels with the request to
    // didLoadPage, which reads the cars under "carList".
    const ListPosition position = listPosition(*globalModel);
    auto collect = std::make_shared<NWCarComment>();
    collect->setCompletion(bindWeak(*this, [request, located = position.located](MyCollectionViewController& screen,
                                                                                const ApiAnswer& answer) {
        screen.didLoadPage(request, answer, "carList", located);
    }));
    collect->showAlert = !paging.rows.empty();  // a list without cars tells a failure in their place
    // A user without an id sends an empty one; the page number and the page size are sent as
    // decimal strings.
    collect->collectCarListRequestWithUserId(globalModel->userModel.id.value_or(""), position.longitude,
                                             position.latitude, std::to_string(request.page),
                                             std::to_string(CarPageList::kPageSize));
}

void MyCollectionViewController::willOpenCar(const CarModel&) {
    platform::AnalyticsService::shared().event("CarDetial_myCollection");
}

}  // namespace mulan
