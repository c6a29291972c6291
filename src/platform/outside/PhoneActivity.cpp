/*
 * Appends activity lines to the instance held by the installed services; since returns only lines
 * whose serial is past the last one a reader saw.
 */
#include "platform/outside/PhoneActivity.h"

#include "platform/Services.h"

namespace mulan::platform {

PhoneActivity& PhoneActivity::shared() {
    return Services::current().get<PhoneActivity>([] { return std::make_shared<PhoneActivity>(); });
}

void PhoneActivity::record(std::string line) {
    // Function-local static, so serials keep growing across every PhoneActivity instance.
    static std::uint64_t lastSerial = 0;  // the main thread's
    entries_.push_back({++lastSerial, std::move(line)});
}

std::vector<PhoneActivity::Entry> PhoneActivity::since(std::uint64_t seen) const {
    std::vector<Entry> news;
    for (const auto& entry : entries_) {
        if (entry.serial > seen) news.push_back(entry);
    }
    return news;
}

}  // namespace mulan::platform
