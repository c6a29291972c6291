#pragma once

#include <optional>
#include <string>

namespace mulan::test {

// Sets the process's time zone (TZ, then tzset) for the life of the object and puts the previous one back.
// POSIX zone strings ("EST5EDT,M3.2.0,M11.1.0") need no zone database.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace mulan::test
