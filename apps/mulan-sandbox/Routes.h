#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Fixtures.h"

namespace mulan::sandbox {

class Accounts;
class Uploads;
class CarCatalogue;
class Garage;
class SandboxState;

struct RouteSettings {
    std::string voiceCodeConstant;  // the voice-code request's "key" is MD5 of this followed by the phone
    double tokenLifetime = 0;       // seconds
    bool forceUpdate = false;       // the version check asks for a compulsory update
    std::filesystem::path dataDir;  // the demo data folder, for catalogues read by stateful handlers
    Uploads* uploads = nullptr;     // where uploaded pictures are kept for the web host
    SandboxState* state = nullptr;  // where the stores keep what changes
    bool offerUpdate = false;       // the version check offers the next version, not compulsory
    std::string desKey, desIv;      // the cipher of account numbers, as the client deciphers them
    std::string bestPayVerifyConstant;  // the constant of the card payment's "verify"
};

// Puts the fixed answers, the stateful handlers and the list of public operations into `api`.
// `cars` is the one store of cars (the demo cars and those owners add), read by every handler that lists, shows or
// changes a car; the stores keep what changes in `state`.
void registerRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, CarCatalogue& cars,
                    SandboxState& state, const RouteSettings& settings);

// The newest version the version check reports when an update is forced: the client's version with its last
// number raised by one ("3.1.9" gives "3.1.10"), so that it compares as newer however the client counts.
// The personal centre's and the renter documents' handlers (PersonRoutes.cpp); an upload for a car goes to its
// owner's pictures in the garage.
void registerPersonRoutes(Api& api, Accounts& accounts, std::shared_ptr<Garage> garage,
                          const RouteSettings& settings);

std::string newerVersion(const std::string& version);

// The answer of every successful sign-in: the user's record with a new token.
nlohmann::json signedIn(Accounts& accounts, const ApiCall& call, const std::string& userId, double lifetime);

// Helpers of the handlers that read catalogues of the data folder (PersonRoutes.cpp): the file's JSON object (an
// empty one, with a warning, when it is missing or not an object), a text field of an object ("" when absent or
// not a text). The mainland mobile rule is `isMobile` (Api.h).
nlohmann::json catalogueObject(const std::filesystem::path& file);
std::string catalogueText(const nlohmann::json& object, const char* key);

// The page of the needs' and plans' lists: the first when "page" is absent, ten when "pageSize" is.
inline constexpr PageRule kListPage{.largestSize = 50, .defaultSize = 10, .firstWhenAbsent = true};
// The page of the bills and the withdrawals: any page, a hundred records when no size is sent.
inline constexpr PageRule kRecordPage{.largestSize = kLargestPageNumber, .defaultSize = 100, .lenient = true};

}  // namespace mulan::sandbox
