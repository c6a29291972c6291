#include <benchmark/benchmark.h>

#include <memory>

#include "owner/ZVScrollSlider.h"
#include "support/AppHarness.h"

// One step of a finger dragging the price ruler: the value under the line goes into the field and the segments in
// sight are laid out again from the few segment views the ruler keeps. A scale of a million values should cost a
// drag step no more than one of a thousand.
namespace {

void BM_PriceRulerDragStep(benchmark::State& state) {
    mulan::test::AppHarness harness;
    const int end = static_cast<int>(state.range(0));
    auto slider = mulan::ZVScrollSlider::initWithFrame(mulan::ui::Rect{10, 20, 355, 170}, "", 0, end, 1, "", 0, 0,
                                                        end, true);
    slider->setAdviceValue("500");
    slider->showRentValue();
    auto& ruler = *slider->collectionView;
    slider->scrollViewWillBeginDragging(ruler);
    const double span = slider->maxContentOffSet;
    double x = 0;
    for (auto _ : state) {
        x += 7.3;
        if (x > span) x = 0;
        ruler.setContentOffset({x, 0});
    }
    state.counters["segmentViews"] = static_cast<double>(ruler.segmentViews().size());
}

}  // namespace

BENCHMARK(BM_PriceRulerDragStep)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
