#pragma once

#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/outside/Location.h"

namespace mulan {
struct GlobalModel;
}

// The rules of the scene cars map, kept apart from its screen.
namespace mulan::sceneMap {

inline constexpr std::size_t kSearchTextLimit = 20;

// Whether the search bar takes a change of `current` that puts `replacement` in place of `replacedLength` UTF-16
// units: a change that only deletes always; else not when the inserted text is 20 characters or longer, nor while
// the text, trimmed of white space at both ends, already holds 20.
bool searchTextChangeAllowed(const std::string& current, std::size_t replacedLength, const std::string& replacement);

// The visible region's corners as the car request sends them: south-west and north-east.
struct Region {
    platform::Coordinate southWest;
    platform::Coordinate northEast;
};
Region regionFromCorners(const platform::Coordinate& northWest, const platform::Coordinate& southEast);

// The position sent with the car requests: the search record's when it has a longitude; else the last located one,
// or the selected city's centre while the located longitude is the empty text. Absent parts go out as "1".
struct Position {
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
};
Position carRequestPosition(const GlobalModel& global, const CustomSearchModel* searchModel);

}  // namespace mulan::sceneMap
