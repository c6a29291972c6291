#pragma once

#include <string>
#include <vector>

namespace mulan::sandbox {

class SandboxState;

// The users' favourite cars, kept in the sandbox's state: what the favourites list shows and what the car answers
// and the favourite switch read and change. A user's list keeps the demo order; a car made a favourite goes first.
class FavouriteCars {
public:
    explicit FavouriteCars(SandboxState& state);

    // The user's starting favourites, in the order they are listed; a list the state keeps already stays.
    void start(const std::string& userId, std::vector<std::string> carIds);
    bool contains(const std::string& userId, const std::string& carId) const;
    // Adds or removes; true when this changed the list (a second add or remove changes nothing).
    bool set(const std::string& userId, const std::string& carId, bool favourite);
    std::vector<std::string> of(const std::string& userId) const;

private:
    SandboxState& state_;
};

}  // namespace mulan::sandbox
