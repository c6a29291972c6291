/*
 * Paging state of the car lists, plus helpers for their requests and rows. A screen takes a
 * Request from refresh or loadMore, sends it, and passes the answer back to apply with that same
 * Request; answers from before the latest refresh are dropped by generation. refresh saves the
 * page so that apply can restore it when the rows stay. The Style presets differ in when
 * currentPage moves and whether empty answers count.
 */
#include "rules/CarPageList.h"

#include "Services/Singleton/GlobalModel.h"
#include "Utils/Cipher.h"
#include "rules/Paging.h"

namespace mulan {

CarPageList::Style CarPageList::favourites() { return {true, true, "已加载完毕", "暂无收藏"}; }

CarPageList::Style CarPageList::campaign() { return {false, false, "已经是最后一页了", "未找到合适的车辆哦!"}; }

CarPageList::Style CarPageList::sceneList() {
    Style style = campaign();
    style.emptyRefreshClears = true;
    return style;
}

CarPageList::Request CarPageList::refresh() {
    // Restored by apply when this refresh's answer keeps the old rows.
    pageBeforeRefresh_ = currentPage;
    currentPage = 1;
    return {1, true, generations_.next()};
}

std::optional<CarPageList::Request> CarPageList::loadMore() {
    // total is 1 only after a counted answer of 10 to 19 cars; an answer of 7 cars gives 0 and
    // ends paging.
    if (total != 1) return std::nullopt;
    if (style_.advanceOnRequest) ++currentPage;
    return Request{currentPage, false, generations_.current()};
}

bool CarPageList::apply(const Request& request, const std::optional<std::vector<CarModel>>& cars) {
    if (!generations_.isCurrent(request.generation)) return false;
    // A refresh that changes no rows leaves the page where the rows reached, so that the next pull-up asks for
    // the page after them rather than for one that is already shown.
    const bool emptyCounts = style_.emptyAnswerCounts || (request.fromFirst && style_.emptyRefreshClears);
    // A campaign refresh answered with no cars keeps the rows and puts back the saved page.
    const bool rowsKept = !cars || (cars->empty() && !emptyCounts);
    if (rowsKept && request.fromFirst) currentPage = pageBeforeRefresh_;
    if (!cars) {
        // A failed further page is asked for again by the next pull-up, so no page is skipped.
        if (style_.advanceOnRequest && !request.fromFirst && currentPage == request.page) --currentPage;
        return true;
    }
    if (rowsKept) return true;
    if (request.fromFirst) rows.clear();
    // Campaign page 1 answered with 10 cars moves currentPage to 2.
    if (!style_.advanceOnRequest && !cars->empty()) ++currentPage;
    rows.insert(rows.end(), cars->begin(), cars->end());
    if (!cars->empty() || style_.emptyAnswerCounts) total = cars->size() / kPageSize;
    return true;
}

bool CarPageList::completeAfter(std::size_t answerRows) const {
    return paging::listComplete(answerRows, kPageSize, total == 1);
}

ListPosition listPosition(const GlobalModel& global) {
    auto located = [&](const char* key) {
        auto it = global.currentLocation.find(key);
        return it == global.currentLocation.end() ? std::string() : it->second;
    };
    // Latitude is taken as stored, possibly empty.
    if (!located("longitude").empty()) return {located("latitude"), located("longitude"), true};
    if (!global.selectedCity) return {};
    return {global.selectedCity->latitude.value_or(""), global.selectedCity->longitude.value_or("")};
}

std::optional<std::string> unableRentText(const CarModel& car) {
    if (car.paltformState == "0") return "平台下线";
    if (car.paltformState == "1" && car.state == "1") return "暂不出租";
    return std::nullopt;
}

std::string activityValicode(std::size_t page, const std::string& longitude, const std::string& latitude,
                             const std::string& subjectId) {
    // The parts are joined without separators; page 2 begins the text with "210".
    return cipher::md5(std::to_string(page) + std::to_string(CarPageList::kPageSize) + longitude + latitude +
                       subjectId);
}

std::string campaignTitle(const std::optional<std::string>& opener, const std::optional<std::string>& subjectName) {
    if (opener && !opener->empty()) return *opener;
    if (subjectName && !subjectName->empty()) return *subjectName;
    return "活动";
}

}  // namespace mulan
