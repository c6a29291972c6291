#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Network/RequestSlot.h"

namespace mulan {

// The paging and grouping of the push message list: ten messages a page, grouped by the year of "createTime",
// newest year first. Each request carries its page and the refresh it belongs to; an answer of an older refresh
// is dropped. No toolkit: the screen sends the requests this class asks for and hands back each answer.
class MessageListRules {
public:
    static constexpr int kPageSize = 10;

    struct Request {
        int page = 1;
        RequestSlot::Ticket generation = 0;
    };

    // The height of a message text at the label's width; measured once per message as its page arrives.
    using Measure = float (*)(const std::string& text, double width);

    explicit MessageListRules(double textWidth, Measure measure) : textWidth_(textWidth), measure_(measure) {}

    // Pull-down (and opening): page 1 of a new refresh.
    Request refresh();
    // Pull-up: the next page, or nothing when the last answer did not hold a full page.
    std::optional<Request> loadMore();
    // The answer to `request`: its records, or nothing when it failed. False when it belongs to an older refresh
    // and changed nothing.
    bool apply(const Request& request, const std::optional<nlohmann::json>& messages);

    bool empty() const { return groupDic.empty(); }
    const std::vector<nlohmann::json>& messagesOf(std::size_t section) const;

    // Year ("" for a message without a full time) → its messages with "contentHeight" added, in arrival order.
    std::map<std::string, std::vector<nlohmann::json>> groupDic;
    // The years of groupDic, larger first.
    std::vector<std::string> groupArray;
    int currentPage = 1;
    // The records of the last successful answer divided by ten: 1 when another page may follow.
    int total = 0;

private:
    void filterData(const nlohmann::json& messages);
    void sortGroups();

    double textWidth_;
    Measure measure_;
    RequestSlot generations_;  // a refresh starts a generation; its further pages go with it
};

// The parts of a message's "createTime" (yyyy-MM-dd HH:mm…) a row shows; all "" when it is shorter than that.
struct MessageTime {
    std::string year;
    std::string day;   // MM-dd
    std::string time;  // HH:mm
};
MessageTime messageTime(const std::string& createTime);

}  // namespace mulan
