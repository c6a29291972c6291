#pragma once

#include <string>

namespace mulan::platform {

// Facts about the device: the advertising identifier (a UUID text the user may reset) and the system's version.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    static DeviceInfo& shared();

    virtual std::string advertisingIdentifier() const = 0;
    virtual std::string systemVersion() const = 0;
};

class SimulatedDeviceInfo : public DeviceInfo {
public:
    static SimulatedDeviceInfo& installed();

    std::string advertisingIdentifier() const override { return identifier; }
    std::string systemVersion() const override { return version; }

    std::string identifier = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
    std::string version = "9.3";
};

}  // namespace mulan::platform
