// The car lists of campaigns: a home scene's or a topic's, and an activity's.

#include <nlohmann/json.hpp>

#include "Services/Network/ApiAnswer.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Requests/NWHomeService.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/Style.h"
#include "home/ActivityViewController.h"
#include "home/CarListViewController.h"
#include "platform/base/WeakBind.h"
#include "rules/SearchListRules.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

// The scene and topic list's look; the activity list builds its own with the second flag set to
// true.
const CarPageListViewController::Look kCampaignLook{style::paper(), false, false, true};

// An empty coordinate goes out as the request layer's "1", and the check code hashes what goes out.
std::string sentCoordinate(const std::string& value) { return value.empty() ? "1" : value; }

// Leaves the bar alone when a non-empty title was given. Otherwise it reads the answer's
// CampaignPage, or a default one when there is none, and gives campaignTitle both the title (which
// may be present but empty) and the subject name.
void retitleCampaign(AbsViewController& screen, const std::optional<std::string>& titleStr, const ApiAnswer& answer) {
    if (titleStr && !titleStr->empty()) return;
    const auto page = answer.record<CampaignPage>().value_or(CampaignPage{});
    screen.mCustomBar()->addNavigationBarTitle(campaignTitle(titleStr, page.subjectName));
}

}  // namespace

// Both lists use CarPageList::campaign() paging, ten cars a page.
CarListViewController::CarListViewController() : CarPageListViewController(CarPageList::campaign(), kCampaignLook) {}

// The city sent is the one selected in the global model when the page is asked for.
void CarListViewController::sendPage(const CarPageList::Request& request) {
    getCarListWithCity(selectedCityName(*globalModel), request);
}

void CarListViewController::getCarListWithCity(const std::string& city, const CarPageList::Request& request) {
    const ListPosition position = listPosition(*globalModel);
    auto list = std::make_shared<NWHomeService>();
    // The request is copied into the completion, so didLoadPage learns which page this answer
    // belongs to even if another page was asked for meanwhile.
    list->setCompletion(bindWeak(*this, [request](CarListViewController& screen, const ApiAnswer& answer) {
        screen.didLoadPage(request, answer, "listcar");
    }));
    list->showAlert = !paging.rows.empty();  // a list without cars tells a failure in their place
    // Coordinates go out as they are here; only the activity request maps an empty one to "1". The
    // page number and page size go out as decimal strings, such as "2" and "10".
    list->getCarListByScene(sceneId, position.latitude, position.longitude, city, std::to_string(request.page),
                            std::to_string(CarPageList::kPageSize), viewType, "", "", "", "", "0");
}

void CarListViewController::didTakeCars(const ApiAnswer& answer) { retitleCampaign(*this, titleStr, answer); }

ActivityViewController::ActivityViewController()
    : CarPageListViewController(CarPageList::campaign(), {style::paper(), true, false, true}) {}

void ActivityViewController::sendPage(const CarPageList::Request& request) {
    getCarListWithCity(selectedCityName(*globalModel), request);
}

void ActivityViewController::getCarListWithCity(const std::string& city, const CarPageList::Request& request) {
    const ListPosition position = listPosition(*globalModel);
    // Both coordinates are mapped before they reach the request and activityValicode. For example,
    // an empty longitude becomes "1" in both places, so the check code covers exactly what is
    // sent.
    const std::string longitude = sentCoordinate(position.longitude), latitude = sentCoordinate(position.latitude);
    // A missing subject is sent as the empty string and hashed the same way.
    const std::string subject = subjectId.value_or("");
    auto list = std::make_shared<NWHomeService>();
    list->setCompletion(bindWeak(*this, [request](ActivityViewController& screen, const ApiAnswer& answer) {
        screen.didLoadPage(request, answer, "listcar");
    }));
    list->showAlert = !paging.rows.empty();  // a list without cars tells a failure in their place
    // The page number is hashed as a number while the request carries its string form.
    list->activityServiceWithLongitude(longitude, latitude, "1000000", city, std::to_string(request.page),
                                       std::to_string(CarPageList::kPageSize), subject,
                                       activityValicode(request.page, longitude, latitude, subject));
}

// Retitles only when no non-empty title was set, the same as the scene and topic list.
void ActivityViewController::didTakeCars(const ApiAnswer& answer) { retitleCampaign(*this, titleStr, answer); }

}  // namespace mulan
