#include "platform/base/Clock.h"

#include <chrono>

namespace mulan::platform {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace mulan::platform
