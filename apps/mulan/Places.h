#pragma once

#include <optional>

#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"

namespace mulan::shell {

// What the phone's reverse geocoding answers at a position in the shell: the address of the nearest of a few big
// cities when one lies within 60 km (Shanghai, a municipality, by its province only), else nothing (the search
// fails).
std::optional<platform::ReGeocode> placeNear(const platform::Coordinate& position);

}  // namespace mulan::shell
