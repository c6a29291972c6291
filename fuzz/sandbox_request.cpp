// Requests to the sandbox's API as its transport hands them over, against a fresh server state per input, so that
// a finding replays alone. An input is a few requests separated by lines "--"; each begins with a line
// "FLAGS PATH" and goes on with "name=value" parameters, "@name=content" file parts and "timestamp: T" or
// "sign: S" headers. Flags: "s" signs the request as the client does, "t" adds a signed-in demo user's token,
// "p" asks for the path's per-request web page instead of its API answer.
// Every answer is an envelope object with a code; nothing reaches a handler unsigned.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/Fixtures.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/SandboxServer.h"
#include "mulan-sandbox/SandboxState.h"
#include "mulan-sandbox/Uploads.h"
#include "platform/crypto/Crypto.h"

namespace {

using namespace mulan;
using namespace mulan::sandbox;

constexpr double kNow = 1'765'000'000.0;
constexpr std::string_view kSigningConstant = "Mu1anRent26x";

const std::filesystem::path& dataDir() {
    static const auto dir = SandboxServer::defaultDataDirectory();
    return dir;
}

const Fixtures& fixtures() {
    static const Fixtures loaded = [] {
        std::string error;
        auto made = loadFixtures(dataDir(), error);
        fuzz::require(made.has_value(), "the demo answers do not load");
        return *made;
    }();
    return loaded;
}

// A new state folder, seeded from the demo data, for each input.
std::unique_ptr<SandboxState> freshState() {
    const auto folder = fuzz::scratch() / "state";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::string error;
    auto state = SandboxState::open(folder, error);
    fuzz::require(state != nullptr, "the sandbox's state does not open");
    return state;
}

// One server's state, as `SandboxServer` makes it at start.
struct Server {
    std::unique_ptr<SandboxState> state = freshState();
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<CarCatalogue> cars;
    Uploads uploads{fuzz::scratch() / "uploads"};
    std::unique_ptr<Api> api;
    std::string token;

    Server() {
        std::string error;
        accounts = Accounts::load(dataDir() / "users.json", *state, error);
        if (accounts) cars = CarCatalogue::load(dataDir(), *state, error);
        fuzz::require(accounts && cars, "the demo data does not load");
        api = std::make_unique<Api>(Api::Secrets{std::string(kSigningConstant)}, [] { return kNow; }, *accounts,
                                    *state);
        RouteSettings settings{"Mu1anVoice7k", 7 * 24 * 3600.0, false, dataDir(), &uploads};
        settings.state = state.get();
        registerRoutes(*api, fixtures(), *accounts, *cars, *state, settings);
        token = accounts->issueToken(accounts->userIdForPhone("13800000001").value_or(""), kNow, 3600);
    }
};

std::string_view takeLine(std::string_view& text) {
    const auto end = text.find('\n');
    const auto line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

void send(Server& server, std::string_view block) {
    const auto head = takeLine(block);
    const auto blank = head.find(' ');
    const std::string_view flags = blank == std::string_view::npos ? std::string_view() : head.substr(0, blank);
    ApiRequest request;
    request.path = std::string(blank == std::string_view::npos ? head : head.substr(blank + 1));
    while (!block.empty()) {
        const auto line = takeLine(block);
        if (line.starts_with("timestamp: ")) {
            request.timestamp = std::string(line.substr(11));
            continue;
        }
        if (line.starts_with("sign: ")) {
            request.sign = std::string(line.substr(6));
            continue;
        }
        const bool file = line.starts_with('@');
        const auto field = file ? line.substr(1) : line;
        const auto equals = field.find('=');
        auto& into = file ? request.files : request.params;
        into.emplace(std::string(field.substr(0, equals)),
                     equals == std::string_view::npos ? std::string() : std::string(field.substr(equals + 1)));
    }
    const bool signs = flags.find('s') != std::string_view::npos;
    if (signs) {
        request.timestamp = std::to_string(static_cast<long long>((kNow + 1970) * 1000));
        request.sign = platform::crypto::md5Hex(std::string(kSigningConstant) + *request.timestamp);
    }
    if (flags.find('t') != std::string_view::npos) request.params["token"] = server.token;

    if (flags.find('p') != std::string_view::npos) {
        (void)server.api->page(request);
        return;
    }
    const auto answer = server.api->answer(request);
    fuzz::require(answer.body.is_object() && answer.body.contains("code"), "an answer without an envelope");
    fuzz::require(answer.status == 200 || answer.status == 404, "an answer with another status");
    (void)answer.body.dump();  // what goes on the wire must be writable
    const std::string expectedSign =
        request.timestamp ? platform::crypto::md5Hex(std::string(kSigningConstant) + *request.timestamp) : "";
    if (answer.status == 200 && (!request.sign || *request.sign != expectedSign)) {
        // Only a provider's notice, which carries its own proof, goes through without the client's signature.
        const auto& code = answer.body["code"];
        fuzz::require(!code.is_string() || code != "401", "an unsigned request reached the token check");
    }
}

}  // namespace

void mulan::fuzz::prepare() { (void)fixtures(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Server server;
    std::string_view input = fuzz::text(data, size);
    for (int requests = 0; !input.empty() && requests < 8; ++requests) {
        const auto end = input.find("\n--\n");
        send(server, input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
    }
    return 0;
}
