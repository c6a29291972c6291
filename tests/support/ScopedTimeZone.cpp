/*
 * Remembers TZ when it is set, installs the given zone and calls tzset; the destructor restores or
 * unsets TZ, then calls tzset again.
 */
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace mulan::test {

ScopedTimeZone::ScopedTimeZone(const std::string& zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (previous_) {
        ::setenv("TZ", previous_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace mulan::test
