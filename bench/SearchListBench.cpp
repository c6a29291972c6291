#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/outside/Location.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "search/SearchCarListViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

// The search result list with answers of 100 and 1,000 cars: mapping the answer and showing it, and scrolling a
// screen at a time. A scroll step reuses rows, so its cost should not grow with the list.
namespace {

using nlohmann::json;

json carList(int count) {
    json cars = json::array();
    for (int i = 0; i < count; ++i) {
        cars.push_back({{"id", std::to_string(20000 + i)}, {"carName", "大众 朗逸"}, {"money", std::to_string(100 + i % 300)},
                        {"address", "北京市朝阳区望京SOHO T1停车场"}, {"distance", "1.2km"}, {"praiseTimes", "36"},
                        {"imagePic", ""}, {"transmission", i % 2 ? "2" : "3"}, {"isAutoReceived", "1"},
                        {"isCarDoor", "1"}, {"isResponse", i % 3 ? "1" : "0"}, {"isCarPromotion", "1"}});
    }
    return cars;
}

// A list screen on a window, located nowhere (so it sends nothing), showing `count` cars in `small` rows.
struct ShownList {
    explicit ShownList(int count, bool small) {
        mulan::platform::SimulatedLocationService::installed().enabled = true;
        mulan::platform::SimulatedLocationService::installed().position.reset();
        mulan::ui::Application::shared().setScreenSize({375, 667});
        list = std::make_shared<mulan::SearchCarListViewController>();
        stack = std::make_shared<mulan::ui::NavigationController>(list);
        window = mulan::test::showInWindow(stack);
        list->isSmall = small;
        show(carList(count));
    }
    void show(const json& answer) {
        list->tableArray = *mulan::CarModel::listFromJson(answer);
        list->tableView->reloadData();
        mulan::ui::Application::shared().layoutIfNeeded();
    }
    mulan::test::AppHarness harness;
    std::shared_ptr<mulan::SearchCarListViewController> list;
    std::shared_ptr<mulan::ui::NavigationController> stack;
    std::shared_ptr<mulan::ui::Window> window;
};

void BM_SearchListMapAndShow(benchmark::State& state) {
    ShownList shown(0, false);
    const json answer = carList(static_cast<int>(state.range(0)));
    for (auto _ : state) shown.show(answer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchListMapAndShow)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SearchListScrollStep(benchmark::State& state) {
    ShownList shown(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto& table = *shown.list->tableView;
    const double page = table.bounds().height(), end = table.maximumContentOffset().y;
    double y = 0;
    for (auto _ : state) {
        y = y + page > end ? 0 : y + page;
        table.setContentOffset({0, y});
        benchmark::DoNotOptimize(table.visibleCells().size());
    }
}
// A step costs well under a 60 Hz frame (16.7 ms), and 1,000 cars within 1.2× of 100.
BENCHMARK(BM_SearchListScrollStep)->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
