/*
 * Keeps the push message list's pages and year groups. refresh and loadMore hand out requests
 * tagged with a generation. apply takes the answers back, drops those of an older refresh, merges
 * records into groupDic and rebuilds the sorted year list. A pull-down clears the groups only when
 * its answer arrives, so the old list stays meanwhile.
 */
#include "misc/MessageListRules.h"
#include "Services/Models/Mapping.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace mulan {

using nlohmann::json;

namespace {

constexpr std::size_t kFullTimeLength = 16;  // yyyy-MM-dd HH:mm

// Non-numeric years, the empty one included, parse as 0 and so sort after all positive years.
long yearValue(const std::string& year) {
    long value = 0;
    std::from_chars(year.data(), year.data() + year.size(), value);
    return value;
}

}  // namespace

MessageTime messageTime(const std::string& createTime) {
    // Fixed positions: characters 0–3, 5–9 and 11–15, skipping the separators between them.
    if (createTime.size() < kFullTimeLength) return {};
    return {createTime.substr(0, 4), createTime.substr(5, 5), createTime.substr(11, 5)};
}

MessageListRules::Request MessageListRules::refresh() {
    currentPage = 1;
    // A new generation makes every earlier request stale, pending load-mores included.
    return {currentPage, generations_.next()};
}

std::optional<MessageListRules::Request> MessageListRules::loadMore() {
    // total is 1 only after an answer of 10 to 19 records. A shorter answer, or a longer one,
    // stops paging.
    if (total != 1) return std::nullopt;
    ++currentPage;
    // Keeps the current generation, so a later refresh can overtake this page.
    return Request{currentPage, generations_.current()};
}

bool MessageListRules::apply(const Request& request, const std::optional<json>& messages) {
    if (!generations_.isCurrent(request.generation)) return false;  // a load-more overtaken by a pull-down
    if (!messages) {
        // A failed load-more is asked for again by the next pull-up.
        if (request.page > 1 && currentPage == request.page) --currentPage;
        sortGroups();
        return true;
    }
    // Clearing here rather than in refresh keeps the old list when a pull-down fails.
    if (request.page == 1) groupDic.clear();
    const bool isList = messages->is_array();
    if (isList && !messages->empty()) filterData(*messages);
    // Integer division: 7 records give 0, 10 give 1, 25 give 2, and a non-array answer gives 0.
    total = isList ? static_cast<int>(messages->size()) / kPageSize : 0;
    sortGroups();
    return true;
}

void MessageListRules::filterData(const json& messages) {
    for (const auto& record : messages) {
        if (!record.is_object()) continue;
        json message = record;
        // The height is stored as "%f" text, so 34.5 becomes "34.500000"; the screen parses it
        // back.
        char height[64];
        std::snprintf(height, sizeof height, "%f",
                      static_cast<double>(measure_(mapping::textAt(record, "message").value_or(""), textWidth_)));
        message["contentHeight"] = height;
        // Records without a full createTime go under the empty year.
        groupDic[messageTime(mapping::textAt(record, "createTime").value_or("")).year].push_back(std::move(message));
    }
}

void MessageListRules::sortGroups() {
    groupArray.clear();
    for (const auto& [year, list] : groupDic) groupArray.push_back(year);
    // A stable sort keeps the map's string order among equal numeric years, such as all
    // non-numeric ones.
    std::stable_sort(groupArray.begin(), groupArray.end(),
                     [](const std::string& a, const std::string& b) { return yearValue(a) > yearValue(b); });
}

const std::vector<json>& MessageListRules::messagesOf(std::size_t section) const {
    static const std::vector<json> none;
    // A section out of range gives a shared empty list instead of failing.
    if (section >= groupArray.size()) return none;
    auto it = groupDic.find(groupArray[section]);
    return it == groupDic.end() ? none : it->second;
}

}  // namespace mulan
