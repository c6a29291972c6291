#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mulan::platform {

// What the client asked of the phone outside itself, as a person watching the phone would see it happen: a URL or
// a call handed to the system, another app opened to pay or to log in, a permission prompt, a location request.
// The simulated services write one line each; the client shell prints the lines as they come. A facility of the
// installed platform services.
class PhoneActivity {
public:
    struct Entry {
        std::uint64_t serial = 0;  // grows across every installation of the services, so a restart loses nothing
        std::string line;
    };

    static PhoneActivity& shared();

    void record(std::string line);
    // Every entry so far, oldest first.
    const std::vector<Entry>& entries() const { return entries_; }
    // The entries with a serial above `seen`.
    std::vector<Entry> since(std::uint64_t seen) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace mulan::platform
