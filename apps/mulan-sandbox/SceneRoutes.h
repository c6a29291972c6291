#pragma once

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class CarCatalogue;

// The home scenes' car lists and map: the hot brands and their cars, the banner lists (monthly rent, promotions)
// and the cars of a scene inside a map region (SceneRoutes.cpp; demo data in scenes.json). Also answers the
// scene and topic lists of discover.json's "sceneLists", paged, as before.
void registerSceneRoutes(Api& api, const CarCatalogue& cars, const RouteSettings& settings);

}  // namespace mulan::sandbox
