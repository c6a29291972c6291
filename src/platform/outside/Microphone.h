#pragma once

#include <functional>

namespace mulan::platform {

// The phone's microphone permission, simulated: a request is answered later on the main loop with `granted`,
// as the system's prompt answers after the user chose. A facility of the installed platform services.
class Microphone {
public:
    static Microphone& shared();

    void requestRecordPermission(std::function<void(bool granted)> answer);

    bool granted = true;
    // How many times the client asked.
    int requests = 0;
};

}  // namespace mulan::platform
