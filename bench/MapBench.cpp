#include <benchmark/benchmark.h>

#include <memory>

#include "controls/MapPins.h"
#include "platform/ui/MapView.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

// A change of the map's region with 1,000 car pins spread over a city: the pins in sight are placed (their views
// taken from the reuse queue as the map moves), the others only projected. Its cost should follow the pins in sight
// more than the pins on the map.
namespace {

using mulan::platform::Coordinate;

struct PinMaker : mulan::ui::MapViewDelegate {
    std::shared_ptr<mulan::ui::AnnotationView> mapViewViewForAnnotation(
        mulan::ui::MapView& map, const std::shared_ptr<mulan::ui::Annotation>& annotation) override {
        auto view = map.dequeueReusableAnnotationViewWithIdentifier(mulan::kMapPinReuseIdentifier);
        if (!view) view = std::make_shared<mulan::CarDetailAnnotationView>(annotation, mulan::kMapPinReuseIdentifier);
        return view;
    }
};

void BM_MapRegionChange(benchmark::State& state) {
    mulan::test::AppHarness harness;
    auto window = std::make_shared<mulan::ui::Window>(mulan::ui::Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto map = std::make_shared<mulan::ui::MapView>(mulan::ui::Rect{0, 64, 375, 603});
    auto maker = std::make_shared<PinMaker>();
    map->setDelegate(maker);
    window->addSubview(map);
    map->setZoomLevel(static_cast<double>(state.range(1)), false);
    std::vector<std::shared_ptr<mulan::ui::Annotation>> pins;
    for (int i = 0; i < state.range(0); ++i) {
        pins.push_back(std::make_shared<mulan::ui::PointAnnotation>(
            Coordinate{39.80 + (i % 40) * 0.008, 116.20 + (i / 40) * 0.016}));
    }
    map->addAnnotations(pins);
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the city, a little further each time.
        map->setCenterCoordinate({39.90 + (step % 20) * 0.004, 116.40 + (step % 13) * 0.006}, false);
        harness.runLoop().runUntilIdle();  // the change's report
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_MapRegionChange)->Args({1000, 12})->Args({1000, 15})->Args({100, 15})->Unit(benchmark::kMicrosecond);
