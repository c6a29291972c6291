#pragma once

#include "Services/Models/Mapping.h"

namespace mulan {

// A city of the service, from the server's city list and from the local table "city".
struct CityModel : mapping::Record<CityModel> {
    mapping::Text id;
    mapping::Text dicName;
    mapping::Text longitude;
    mapping::Text latitude;
    MULAN_FIELDS(CityModel);
};

}  // namespace mulan
