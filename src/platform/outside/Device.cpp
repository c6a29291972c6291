/*
 * Binds the device-info facility to its simulated form for shared() and installed().
 */
#include "platform/outside/Device.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

DeviceInfo& DeviceInfo::shared() { return sharedFacility<DeviceInfo, SimulatedDeviceInfo>(); }

SimulatedDeviceInfo& SimulatedDeviceInfo::installed() { return installedSimulation<DeviceInfo, SimulatedDeviceInfo>(); }

}  // namespace mulan::platform
