#pragma once

// Records of the in-car device's answers.

#include "Services/Models/Mapping.h"

namespace mulan {

// Where the car's in-car device last reported the car ("obdUpMain" of the location answer), and how far that is
// from the position sent. The server sends each as a text or as a number.
struct DevicePosition : mapping::Record<DevicePosition> {
    mapping::Text latitude;
    mapping::Text longitude;
    mapping::Text distance;
    MULAN_FIELDS(DevicePosition);
};

}  // namespace mulan
