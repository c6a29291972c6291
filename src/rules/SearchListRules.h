#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "Services/Network/RequestSlot.h"

namespace mulan {

struct GlobalModel;

// Paging of a car result list: pages of ten counted from 1, a page-1 answer replaces the list, later pages are
// appended, and a load-more goes out only while the last answer was exactly one full page. Every refresh starts a
// generation; an answer of an earlier generation only ends the refreshing states, so a slow answer of an old sort
// order never lands in the list of the new one.
class SearchListPaging {
public:
    static constexpr std::size_t kPageSize = 10;

    struct Request {
        unsigned page = 1;
        RequestSlot::Ticket generation = 0;
    };
    // What to do with an answer.
    struct Outcome {
        bool current = false;  // false: only end the refreshing states
        bool replace = false;  // empty the list (and scroll to the top) before appending
        bool append = false;   // append the answer's cars
    };

    // A pull-down or a sort change: page 1 of a new generation.
    Request refresh();
    // A pull-up: the next page while the last answer was one full page; nothing otherwise (the list shows
    // "已经是最后一页了").
    std::optional<Request> loadMore();
    // An answer (or its absence) to `request`, with the number of cars in its "carList".
    Outcome answer(const Request& request, bool success, std::size_t carsInAnswer, bool listHasCars);

    unsigned currentPage() const { return currentPage_; }
    std::size_t total() const { return total_; }

private:
    unsigned currentPage_ = 1;
    std::size_t total_ = 0;
    RequestSlot generations_;  // a refresh starts a generation; its further pages go with it
};

// The position a result list searches from. When the located city is the selected one: the position picked in
// the conditions, else the last located position, else the selected city's centre; otherwise always the centre of
// the selected city. Each coordinate is worked out on its own; "" when nothing is known.
struct SearchPosition {
    std::string longitude;
    std::string latitude;
};
SearchPosition searchPosition(const GlobalModel& global, const CustomSearchModel& conditions);

// The selected city's name as searches send it; "" while no city is chosen.
std::string selectedCityName(const GlobalModel& global);

// The online-service chat address: the configured page address (ending "partnerId="), the user's id escaped as a
// query value ("" without one) and "&type=" with the entry's type ("1" the no-result page, "2" the nearby page).
std::string onlineServiceChatUrl(const std::string& configuredAddress, const std::optional<std::string>& userId,
                                 const std::string& type);

}  // namespace mulan
