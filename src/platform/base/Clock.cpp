#include "platform/base/Clock.h"

#include <chrono>
#include <cstdlib>

namespace mulan::platform {

namespace {

// Seconds that MULAN_CLOCK_SHIFT moves the wall clock by (0 when it is not a number), read once: tests run the
// client and the sandbox at another hour of the day with it, both reading the one moved clock (SystemClock is the
// clock of the shell and the sandbox).
double clockShift() {
    static const double shift = [] {
        const char* given = std::getenv("MULAN_CLOCK_SHIFT");
        if (given == nullptr || *given == '\0') return 0.0;
        char* end = nullptr;
        const double seconds = std::strtod(given, &end);
        return end != nullptr && *end == '\0' ? seconds : 0.0;
    }();
    return shift;
}

}  // namespace

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + clockShift();
}

}  // namespace mulan::platform
