#include "Services/Models/CityModel.h"

namespace mulan {

MULAN_RECORD(CityModel, MULAN_FIELD(id), MULAN_FIELD(dicName), MULAN_FIELD(longitude), MULAN_FIELD(latitude))

}  // namespace mulan
