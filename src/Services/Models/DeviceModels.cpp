/*
 * Lists the three text fields DevicePosition takes from the location answer.
 */
#include "Services/Models/DeviceModels.h"

namespace mulan {

MULAN_RECORD(DevicePosition, MULAN_FIELD(latitude), MULAN_FIELD(longitude), MULAN_FIELD(distance))

}  // namespace mulan
