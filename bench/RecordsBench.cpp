/*
 * Measures decoding a 1,000-car search answer in two ways: parsing the JSON text alone, and
 * parsing it and then mapping its "carList" into car models. Both benchmarks share one serialized
 * answer, which is built on first use and then reused, so building it stays outside every timed
 * loop. The difference between the two timings is what the model mapping adds to the parse. Both
 * report bytes processed against the text's length, so results read as throughput.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Services/Models/CarModels.h"

namespace {

using nlohmann::json;

// A search answer's "carList" of 1,000 cars, shaped as the server sends it: mostly texts, some numbers and flags.
const std::string& carListAnswer() {
    // A static initialized from a lambda runs once; every later call returns the same string.
    static const std::string text = [] {
        json cars = json::array();
        for (int i = 0; i < 1000; ++i) {
            cars.push_back({{"id", std::to_string(100000 + i)},
                            {"carCategoryId", 300 + i % 40},
                            {"address", "上海市浦东新区世纪大道" + std::to_string(i) + "号"},
                            {"carName", "大众 朗逸 2016款 1.6L 自动舒适版"},
                            {"carState", "3"},
                            {"distance", std::to_string(i % 50) + ".3km"},
                            {"imagePic", "/upload/car/2016/05/" + std::to_string(i) + "/cover.jpg"},
                            {"latitude", 31.2 + i * 0.0001},
                            {"longitude", 121.5 + i * 0.0001},
                            {"money", 150 + i % 300},
                            {"plateNum", "沪A" + std::to_string(10000 + i)},
                            {"transmission", "2"},
                            {"collectTimes", i % 17},
                            {"praiseTimes", i % 23},
                            {"isPreferred", "0"},
                            {"orderRate", "98%"},
                            {"state", "0"},
                            {"paltformState", "1"},
                            {"carOwnerName", "张先生"},
                            {"headpic", "default_head_1"},
                            {"isRed", 0},
                            {"recommendId", nullptr},
                            {"isAutoReceived", "1"},
                            {"isCarDoor", i % 2 == 0},
                            {"isConvenient", "0"},
                            {"isResponse", "1"},
                            {"isZeroBrokerage", "0"},
                            {"isDeductible", "1"},
                            {"isCarPromotion", "0"},
                            {"carPromotionDesc", "满3天9折"},
                            {"ownerLevel", "gold"},
                            {"tags", json::array({"1", "4"})}});
        }
        // dump() with no indent gives compact text, as it would arrive on the wire, with the cars
        // under data.carList beside the total.
        return json{{"code", "200"}, {"msg", "成功"}, {"data", {{"carList", cars}, {"total", 1000}}}}.dump();
    }();
    return text;
}

void BM_ParseCarList(benchmark::State& state) {
    const auto& text = carListAnswer();
    for (auto _ : state) {
        // With no callback and exceptions turned off, bad input would yield a discarded value
        // instead of a throw.
        auto answer = json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(answer);
    }
    // For example, 10 iterations over a text of N bytes report 10·N bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCarList)->Unit(benchmark::kMillisecond);

void BM_MapCarList(benchmark::State& state) {
    const auto& text = carListAnswer();
    for (auto _ : state) {
        // The parse sits inside the loop, so this time is BM_ParseCarList's time plus the mapping.
        const auto answer = json::parse(text, nullptr, false);
        const auto& data = answer["data"];
        auto cars = mulan::CarModel::listFromJson(data["carList"]);
        benchmark::DoNotOptimize(cars);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapCarList)->Unit(benchmark::kMillisecond);

}  // namespace
