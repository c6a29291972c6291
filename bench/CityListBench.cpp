#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Services/Models/CityModel.h"
#include "support/AppHarness.h"

namespace {

// Storing the server's city list in the public database, as the home screen does on every start: the list is
// written in one transaction, so even a list far longer than the service's keeps the main loop for well under a
// second.
void BM_StoreCityList(benchmark::State& state) {
    mulan::test::AppHarness harness;
    std::vector<mulan::CityModel> cities(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < cities.size(); ++i) {
        cities[i].id = std::to_string(i);
        cities[i].dicName = "城市" + std::to_string(i);
        cities[i].longitude = "116.40";
        cities[i].latitude = "39.90";
    }
    for (auto _ : state) benchmark::DoNotOptimize(mulan::CityModel::replaceAll(cities));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StoreCityList)->Arg(300)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
