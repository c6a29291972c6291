#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Utils/TextLayout.h"
#include "misc/MessageListRules.h"
#include "support/AppHarness.h"

// The message list growing by pages of ten up to 1,000 messages: grouping each page by year and measuring each
// message's text once, as it arrives. The counter "measured" shows the texts measured per message (1 when none is
// measured again as later pages come).
namespace {

using nlohmann::json;

long measuredTexts = 0;

float measureCounted(const std::string& text, double width) {
    ++measuredTexts;
    return mulan::textLayout::calculateTextHeight(text, width, 12);
}

json messagePage(int first) {
    json list = json::array();
    for (int i = first; i < first + mulan::MessageListRules::kPageSize; ++i) {
        const int year = 2016 - i / 300;
        list.push_back({{"createTime", std::to_string(year) + "-06-18 10:00:00"},
                        {"message", "您的订单" + std::to_string(30000 + i) + "车主已确认，请按时取车，祝您用车愉快"},
                        {"actionType", "200"}});
    }
    return list;
}

void BM_MessageListPagesUpTo1000(benchmark::State& state) {
    mulan::test::AppHarness harness;
    const int total = static_cast<int>(state.range(0));
    std::vector<json> pages;
    for (int first = 0; first < total; first += mulan::MessageListRules::kPageSize) pages.push_back(messagePage(first));
    measuredTexts = 0;
    for (auto _ : state) {
        mulan::MessageListRules rules(375 / 1.48, &measureCounted);
        rules.apply(rules.refresh(), pages.front());
        for (std::size_t i = 1; i < pages.size(); ++i) rules.apply(*rules.loadMore(), pages[i]);
        benchmark::DoNotOptimize(rules.groupArray.size());
    }
    state.SetItemsProcessed(state.iterations() * total);
    state.counters["measured"] = static_cast<double>(measuredTexts) / static_cast<double>(state.iterations() * total);
}
BENCHMARK(BM_MessageListPagesUpTo1000)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
