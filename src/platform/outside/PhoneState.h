#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/outside/Location.h"

namespace mulan::platform {

// What the simulated phone remembers about the client between its launches, as a phone keeps it outside the app:
// the user's answers to the location and notification prompts, where the phone is, and the id of the account its
// chat-and-pay app is signed in with (the one a social login hands the client). It lives in a file of the
// home folder, so that a new process over the same home finds the answers given before and asks nothing again.
struct PhoneState {
    std::optional<AuthorizationStatus> locationAuthorization;
    std::optional<bool> notificationsAllowed;
    std::optional<Coordinate> position;
    std::optional<std::string> socialAccountId;

    // The file in a home folder.
    static std::filesystem::path fileIn(const std::filesystem::path& home);
    // A missing file is a phone that was never asked. A file that cannot be read, is no JSON object or holds a key
    // of the wrong kind is told in a warning and set aside (left as it is when its permissions refuse it); what
    // it held that reads is kept.
    static PhoneState read(const std::filesystem::path& file);
    bool write(const std::filesystem::path& file) const;

    // The state of the installed simulated services, and the other way round. Applying gives the services only what
    // the state holds and leaves the rest as it is.
    static PhoneState capture();
    void apply() const;

    friend bool operator==(const PhoneState&, const PhoneState&) = default;
};

}  // namespace mulan::platform
