#include "platform/outside/Maps.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

MapServices& MapServices::shared() { return sharedFacility<MapServices, SimulatedMapServices>(); }

SimulatedMapServices& SimulatedMapServices::installed() {
    return installedSimulation<MapServices, SimulatedMapServices>();
}

void PlaceSearch::reGeocodeSearch(const ReGeocodeRequest& request) {
    std::weak_ptr<PlaceSearch> weak = weak_from_this();
    MapServices::shared().reGeocode(request, [weak, request](const std::optional<ReGeocode>& answer,
                                                             const SearchError& error) {
        auto self = weak.lock();
        if (!self) return;
        auto delegate = self->delegate();
        if (!delegate) return;
        if (answer) {
            delegate->onReGeocodeSearchDone(*self, request, *answer);
        } else {
            delegate->didFailWithError(*self, error);
        }
    });
}

void SimulatedMapServices::reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) {
    reGeocodeRequests.push_back(request);
    if (!answer) return;
    RunLoop::main().post([answer = std::move(answer), result = address] {
        answer(result, result ? SearchError{} : SearchError{1, "no address at this position"});
    });
}

}  // namespace mulan::platform
