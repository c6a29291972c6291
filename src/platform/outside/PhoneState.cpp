/*
 * Converts the simulated phone's remembered answers between a JSON file in the home folder and the
 * installed location, push and social-login simulations. read checks each known key for its kind,
 * keeps the values that pass, and on any failure renames the file aside with a warning, so this
 * launch keeps what it read and the next starts without the bad file. write emits only the fields
 * that are set; capture and apply move the same four fields to and from the live services.
 */
#include "platform/outside/PhoneState.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/outside/Push.h"
#include "platform/outside/SocialLogin.h"

namespace mulan::platform {

namespace {

using nlohmann::json;

// statusNamed and nameOf both search this table, so each status needs exactly one distinct name.
constexpr std::array<std::pair<AuthorizationStatus, const char*>, 5> kStatusNames = {{
    {AuthorizationStatus::NotDetermined, "notDetermined"},
    {AuthorizationStatus::Restricted, "restricted"},
    {AuthorizationStatus::Denied, "denied"},
    {AuthorizationStatus::AuthorizedAlways, "authorizedAlways"},
    {AuthorizationStatus::AuthorizedWhenInUse, "authorizedWhenInUse"},
}};

// Accepts only a string equal to one of the five names; any other kind or text gives nullopt,
// which read counts as unread.
std::optional<AuthorizationStatus> statusNamed(const json& value) {
    if (!value.is_string()) return std::nullopt;
    for (const auto& [status, name] : kStatusNames) {
        if (value.get<std::string>() == name) return status;
    }
    return std::nullopt;
}

const char* nameOf(AuthorizationStatus status) {
    for (const auto& [known, name] : kStatusNames) {
        if (known == status) return name;
    }
    // Reached only for a value outside the table's five enumerators.
    return "notDetermined";
}

// Needs an object with numeric latitude and longitude; other keys are ignored.
std::optional<Coordinate> coordinateOf(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto latitude = value.find("latitude");
    auto longitude = value.find("longitude");
    if (latitude == value.end() || longitude == value.end() || !latitude->is_number() || !longitude->is_number()) {
        return std::nullopt;
    }
    Coordinate c{latitude->get<double>(), longitude->get<double>()};
    // Rejects NaN, infinities and out-of-range degrees, e.g. latitude 91 or longitude -180.5;
    // exactly 90 and 180 pass.
    if (!std::isfinite(c.latitude) || !std::isfinite(c.longitude) || std::abs(c.latitude) > 90 ||
        std::abs(c.longitude) > 180) {
        return std::nullopt;
    }
    return c;
}

}  // namespace

std::filesystem::path PhoneState::fileIn(const std::filesystem::path& home) { return home / "Phone" / "state.json"; }

PhoneState PhoneState::read(const std::filesystem::path& file) {
    PhoneState state;
    std::error_code ec;
    // A missing file, or an error while checking for it, gives the empty state of a phone never
    // asked.
    if (!std::filesystem::exists(file, ec)) return state;
    const auto setAside = [&](const std::string& why) {
        std::error_code ignored;
        // Rename errors are ignored; the warning is logged either way.
        std::filesystem::rename(file, file.string() + ".damaged", ignored);
        log::warn("the phone's state " + why + " and is set aside; the phone asks its questions again: " +
                  file.string());
    };
    // Checked before reading, so a file refused by its permissions is only warned about and never
    // renamed.
    if (files::isRefused(file)) {
        log::warn("the phone's state cannot be read for its permissions and is left as it is; the phone asks its "
                  "questions again: " + file.string());
        return state;
    }
    auto text = files::read(file);
    if (!text) {
        setAside("cannot be read");
        return state;
    }
    // Parses without exceptions; a syntax error yields a discarded value.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        setAside("was damaged");
        return state;
    }
    // A key of the wrong kind is as lost as a damaged file: what reads is kept, and the loss is told.
    std::vector<std::string> unread;
    if (auto it = root.find("location"); it != root.end()) {
        state.locationAuthorization = statusNamed(*it);
        if (!state.locationAuthorization) unread.push_back(it.key());
    }
    if (auto it = root.find("notifications"); it != root.end()) {
        if (it->is_boolean()) state.notificationsAllowed = it->get<bool>();
        else unread.push_back(it.key());
    }
    if (auto it = root.find("position"); it != root.end()) {
        state.position = coordinateOf(*it);
        if (!state.position) unread.push_back(it.key());
    }
    if (auto it = root.find("socialAccount"); it != root.end()) {
        // An empty id counts as the wrong kind.
        if (it->is_string() && !it->get<std::string>().empty()) state.socialAccountId = it->get<std::string>();
        else unread.push_back(it.key());
    }
    if (!unread.empty()) {
        std::string keys;
        for (const auto& key : unread) keys += (keys.empty() ? "" : ", ") + key;
        // One warning lists all failing keys, e.g. "location, position", and the file is renamed
        // even though the readable keys are still returned.
        setAside("held values of the wrong kind (" + keys + ")");
    }
    return state;
}

bool PhoneState::write(const std::filesystem::path& file) const {
    json root = json::object();
    if (locationAuthorization) root["location"] = nameOf(*locationAuthorization);
    // Unset fields become absent keys, which read turns back into empty optionals.
    if (notificationsAllowed) root["notifications"] = *notificationsAllowed;
    if (position) root["position"] = {{"latitude", position->latitude}, {"longitude", position->longitude}};
    if (socialAccountId) root["socialAccount"] = *socialAccountId;
    std::error_code ignored;
    // Creates the Phone folder on first write; its error is ignored and the result comes from
    // writeAtomically alone.
    std::filesystem::create_directories(file.parent_path(), ignored);
    return files::writeAtomically(file, root.dump(2) + "\n");
}

PhoneState PhoneState::capture() {
    PhoneState state;
    auto& location = SimulatedLocationService::installed();
    // NotDetermined stays unset: a phone that was never asked has nothing to remember.
    if (location.authorizationStatus() != AuthorizationStatus::NotDetermined) {
        state.locationAuthorization = location.authorizationStatus();
    }
    state.notificationsAllowed = SimulatedPushService::installed().notificationsAnswer;
    state.position = location.position;
    // Only a simulated social service with a signed-in account has an id to take; any other shared
    // service leaves it empty.
    if (auto* social = dynamic_cast<SimulatedSocialLoginService*>(&SocialLoginService::shared());
        social && social->response.account) {
        state.socialAccountId = social->response.account->usid;
    }
    return state;
}

void PhoneState::apply() const {
    auto& location = SimulatedLocationService::installed();
    // Each field is applied only when set, so a partial state leaves the service's other values as
    // they were.
    if (locationAuthorization) location.setAuthorizationStatus(*locationAuthorization);
    if (position) location.position = position;
    if (notificationsAllowed) SimulatedPushService::installed().notificationsAnswer = notificationsAllowed;
    // The id goes into an existing account only; with no account in the simulation nothing is
    // created.
    if (auto* social = dynamic_cast<SimulatedSocialLoginService*>(&SocialLoginService::shared());
        social && social->response.account && socialAccountId) {
        social->response.account->usid = *socialAccountId;
    }
}

}  // namespace mulan::platform
