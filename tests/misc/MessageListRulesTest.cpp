/*
 * Tests the message list's paging and year grouping without a screen. refresh() and loadMore()
 * each hand out a request for a page. apply() merges that request's answer, or a failure given as
 * nullopt, into groups of messages keyed by year, newest year first. A stub measurer returns 20
 * points for every text and records the width it was asked at, so the tests can check both the
 * stored height and the measuring width.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "misc/MessageListRules.h"

namespace mulan {
namespace {

using nlohmann::json;

// Every text measures 20 points; the width is recorded to show what the rules measure at.
double measuredWidth = 0;
// Overwrites the width on each call, so tests read the width of the last measurement.
float twentyPoints(const std::string&, double width) {
    measuredWidth = width;
    return 20;
}

json message(const std::string& createTime, const std::string& text = "m") {
    return {{"createTime", createTime}, {"message", text}};
}

json page(int count, const std::string& createTime) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(message(createTime, "m" + std::to_string(i)));
    return list;
}

std::vector<std::string> textsOf(const MessageListRules& rules, std::size_t section) {
    std::vector<std::string> texts;
    for (const auto& m : rules.messagesOf(section)) texts.push_back(m.at("message"));
    return texts;
}

TEST(MessageListRulesTest, GroupsYearsNewestFirstAndLaterPagesAppendToTheirYear) {
    MessageListRules rules(253.4, &twentyPoints);
    auto first = rules.refresh();
    // The first page has ten messages, eight from 2016 and two from 2015, split into two groups.
    json answer = page(8, "2016-05-01 10:00:00");
    answer.push_back(message("2015-12-30 09:00:00", "old-1"));
    answer.push_back(message("2015-11-02 08:00:00", "old-2"));
    ASSERT_TRUE(rules.apply(first, answer));
    EXPECT_EQ(rules.groupArray, (std::vector<std::string>{"2016", "2015"}));
    // After a full page of ten, total reads 1 and a second page can be asked for. After the
    // one-message page it reads 0 and loadMore gives nothing.
    EXPECT_EQ(rules.total, 1);
    // The height is stored as text with six decimals.
    EXPECT_EQ(rules.messagesOf(0).front().at("contentHeight"), "20.000000");
    EXPECT_DOUBLE_EQ(measuredWidth, 253.4);

    auto second = rules.loadMore();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    // Page two's 2015 message joins the 2015 group already shown instead of starting a new one.
    ASSERT_TRUE(rules.apply(*second, json::array({message("2015-10-01 10:00:00", "old-3")})));
    EXPECT_EQ(textsOf(rules, 1), (std::vector<std::string>{"old-1", "old-2", "old-3"}));
    EXPECT_EQ(rules.total, 0);
    EXPECT_FALSE(rules.loadMore()) << "a page of fewer than ten ends the list";

    // A pull-down replaces everything by the first page.
    auto again = rules.refresh();
    ASSERT_TRUE(rules.apply(again, json::array({message("2017-01-01 00:00:00")})));
    EXPECT_EQ(rules.groupArray, (std::vector<std::string>{"2017"}));
    // Applying an empty first page clears every group.
    ASSERT_TRUE(rules.apply(rules.refresh(), json::array()));
    EXPECT_TRUE(rules.empty());
    EXPECT_TRUE(rules.groupArray.empty());
}

TEST(MessageListRulesTest, ALoadMoreOvertakenByAPullDownIsDroppedAndAFailedOneIsAskedAgain) {
    MessageListRules rules(216, &twentyPoints);
    ASSERT_TRUE(rules.apply(rules.refresh(), page(10, "2016-05-01 10:00:00")));
    auto more = rules.loadMore();
    ASSERT_TRUE(more);
    auto refresh = rules.refresh();
    ASSERT_TRUE(rules.apply(refresh, page(10, "2016-04-01 10:00:00")));
    // The loadMore was issued before the refresh that was applied, so its answer is rejected and
    // the refreshed first page is kept.
    EXPECT_FALSE(rules.apply(*more, page(10, "2014-01-01 10:00:00"))) << "stale";
    EXPECT_EQ(rules.groupArray, (std::vector<std::string>{"2016"}));
    EXPECT_EQ(rules.messagesOf(0).size(), 10u);
    EXPECT_EQ(rules.currentPage, 1);

    auto next = rules.loadMore();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 2);
    // A failed page is accepted but leaves the shown messages and currentPage at 1, so the next
    // loadMore asks for page 2 again.
    ASSERT_TRUE(rules.apply(*next, std::nullopt));
    EXPECT_EQ(rules.currentPage, 1);
    EXPECT_EQ(rules.messagesOf(0).size(), 10u) << "a failure keeps what is shown";
    auto retried = rules.loadMore();
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->page, 2);
}

TEST(MessageListRulesTest, YearsSortByValueAndAShortTimeGoesLastWithoutDayOrTime) {
    MessageListRules rules(216, &twentyPoints);
    // The year is the first four characters of the time: "1000" from the five-digit year and
    // "999-" from the three-digit one. "2016-01-01" lacks a time and the last message has no
    // createTime, so both fall into the "" group.
    json answer = json::array({message("2016-01-01", "short"), message("999-01-01 00:00:00", "odd"),
                               message("2016-01-01 00:00:00"), message("10000-01-01 00:00:0", "long")});
    answer.push_back({{"message", "no time"}});
    ASSERT_TRUE(rules.apply(rules.refresh(), answer));
    // Years compare as numbers, not texts: "999-" reads 999 and follows "1000"; "" reads 0 and comes last.
    EXPECT_EQ(rules.groupArray, (std::vector<std::string>{"2016", "1000", "999-", ""}));
    EXPECT_EQ(textsOf(rules, 3), (std::vector<std::string>{"short", "no time"}));

    // A time cut short yields an empty year, day and time alike. A full one splits into year,
    // month-day and hour-minute, with the seconds dropped.
    const MessageTime none = messageTime("2016-01-01 10:0");
    EXPECT_EQ(none.year + none.day + none.time, "");
    const MessageTime full = messageTime("2016-06-18 10:00:00");
    EXPECT_EQ(full.year, "2016");
    EXPECT_EQ(full.day, "06-18");
    EXPECT_EQ(full.time, "10:00");
}

}  // namespace
}  // namespace mulan
