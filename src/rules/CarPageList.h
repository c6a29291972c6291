#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Network/RequestSlot.h"

namespace mulan {

struct GlobalModel;

// The paging of the car lists that grow ten cars a page with pull-to-refresh and pull-up: the favourites and the
// campaign lists of scenes, topics and activities. What differs between them is a parameter (Style); the screens
// send the requests this class asks for and hand back each answer with the request it belongs to. No toolkit.
class CarPageList {
public:
    static constexpr std::size_t kPageSize = 10;

    struct Style {
        // Favourites: the page advances when a further page is asked for, and a failure puts it back. Campaign
        // lists: `currentPage` is the next page to ask for and advances with each answer that holds cars.
        bool advanceOnRequest = false;
        // Favourites: an empty answer counts (it empties the list on page 1 and sets `total`); campaign lists
        // ignore it.
        bool emptyAnswerCounts = false;
        std::string endTip;     // the tip of a pull-up when no further page may follow
        std::string emptyText;  // the empty-list view's text
        // Scene and hot-brand lists: a refresh without cars empties the list (a new sort order or brand has none);
        // a load-more without cars still changes nothing.
        bool emptyRefreshClears = false;
    };
    static Style favourites();
    static Style campaign();
    static Style sceneList();

    // One request: the page to send, whether it starts again from the first page, and which refresh it belongs to.
    struct Request {
        std::size_t page = 1;
        bool fromFirst = true;
        RequestSlot::Ticket generation = 0;
    };

    explicit CarPageList(Style style) : style_(std::move(style)) {}
    const Style& style() const { return style_; }

    // Pull-to-refresh (and opening): page 1.
    Request refresh();
    // Pull-up: the next page, or nothing when the last answer did not hold exactly a page (show endTip).
    std::optional<Request> loadMore();
    // The answer to `request`: its cars, or nothing when it failed. False when it was dropped because a newer
    // refresh had been asked for since (its rows would double those of the refresh).
    bool apply(const Request& request, const std::optional<std::vector<CarModel>>& cars);

    // Whether the empty-list view shows.
    bool showsNoData() const { return rows.empty(); }
    // Whether the list has come to its end after an answer of `answerRows` cars was applied (the footer says so).
    bool completeAfter(std::size_t answerRows) const;

    std::vector<CarModel> rows;
    std::size_t currentPage = 1;
    // The cars of the last counted answer divided by 10: 1 means another page may follow.
    std::size_t total = 0;

private:
    Style style_;
    RequestSlot generations_;  // a refresh starts a generation; its further pages go with it
    std::size_t pageBeforeRefresh_ = 1;
};

// The position the car lists send: the located one when it has a non-empty longitude, else the selected city's
// centre; "" for what is missing.
struct ListPosition {
    std::string latitude;
    std::string longitude;
    bool located = false;  // the phone's own position, not the selected city's
};
ListPosition listPosition(const GlobalModel& global);

// The overlay of a car that cannot be rented: "平台下线" when taken off the platform, "暂不出租" when paused by its
// owner, else nothing.
std::optional<std::string> unableRentText(const CarModel& car);

// The activity list's check code: MD5 of the page, "10", the longitude, the latitude and the subject id.
std::string activityValicode(std::size_t page, const std::string& longitude, const std::string& latitude,
                             const std::string& subjectId);

// The bar title of a campaign list: the opener's title, else the answer's subject name, else "活动".
std::string campaignTitle(const std::optional<std::string>& opener, const std::optional<std::string>& subjectName);

}  // namespace mulan
