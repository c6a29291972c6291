#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Services/Requests/NotifyPaths.h"
#include "Services/Requests/RequestCatalog.h"

namespace mulan::sandbox {

class Accounts;
class SandboxState;

using Params = std::map<std::string, std::string>;

// A path as the sandbox receives it: without its leading "/".
consteval std::string_view servedPath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

// The path of a client operation of the request class `owner`, from the client's request catalogue, as the sandbox
// receives it (without a leading "/"). The operation is named by its name or, when that names one operation alone,
// by the name's first part with its colon ("getNeedRentCarPlanningListWith:"); an operation the catalogue lacks, or
// a part that names two, does not compile.
consteval std::string_view clientPath(std::string_view owner, std::string_view name) {
    const request::Operation* found = nullptr;
    for (const request::Operation& operation : request::kCatalogue) {
        if (operation.owner != owner) continue;
        if (operation.name == name) {
            found = &operation;
            break;
        }
        if (name.ends_with(':') && operation.name.starts_with(name)) {
            if (found) throw "two client operations start so";
            found = &operation;
        }
    }
    if (!found) throw "no such client operation";
    return servedPath(found->path);
}

// One API request as the transport hands it over.
struct ApiRequest {
    std::string path;  // relative to the host, without query and leading '/': "jxapi/userapi/login.do"
    Params params;     // query parameters and form fields together
    Params files;      // the contents of multipart file parts, by field name
    std::optional<std::string> timestamp;  // the "timestamp" header
    std::optional<std::string> sign;       // the "sign" header
};

// What a handler gets: the request, and the signed-in user when it carried a valid token.
// A page of a list as a request asks for it: its number from 1 and its size.
struct Page {
    std::size_t number = 1, size = 10;
    // The index of the page's first entry.
    std::size_t first() const { return (number - 1) * size; }
};

// What a list takes as a page: "page" and the size (under `sizeKey`), whole numbers from 1 to kLargestPageNumber,
// the size at most `largestSize`.
struct PageRule {
    std::size_t largestSize = 50;
    std::optional<std::size_t> defaultSize;  // the size when none is sent; without it the size is required
    bool firstWhenAbsent = false;            // no "page" asks for the first page
    const char* sizeKey = "pageSize";        // none: every page has the default size, whatever is sent
    // A lenient list refuses no page: a missing or unreadable number is the first page or the default size, a number
    // out of range the nearest one allowed.
    bool lenient = false;
};

struct ApiCall {
    const ApiRequest& request;
    std::optional<std::string> userId;
    double now = 0;

    // The parameter's value, or the empty text.
    std::string param(const std::string& key) const;
    // The page the request asks for; nothing for a missing or bad number or a size over the rule's largest, unless
    // the rule is lenient.
    std::optional<Page> page(const PageRule& rule = {}) const;
};

struct ApiAnswer {
    int status = 200;
    nlohmann::json body;
};

// The answer envelope: {"code", "msg", "data"}.
namespace envelope {
inline constexpr std::string_view kSuccess = "200";
inline constexpr std::string_view kBadSign = "1001";
inline constexpr std::string_view kBadTimestamp = "1002";
inline constexpr std::string_view kNotSignedIn = "401";
inline constexpr std::string_view kBadParameter = "1003";

nlohmann::json success(nlohmann::json data = nlohmann::json::object(), std::string_view msg = "操作成功");
nlohmann::json failure(std::string_view code, std::string_view msg);
// The failure of a request the server could not carry out (a change it could not keep, a faulty handler).
nlohmann::json serverFailure();
// The failure for a request without a valid token.
nlohmann::json notSignedIn(bool hadToken);
}  // namespace envelope

// The API's dispatch: checks the signed headers of every request, then the token of operations that act for a
// user, then runs the operation's handler. Each request runs as one transaction of the sandbox's state, so
// handlers never see another request half done.
class Api {
public:
    using Handler = std::function<nlohmann::json(const ApiCall&)>;

    struct Secrets {
        std::string signingConstant;
    };

    Api(Secrets secrets, std::function<double()> now, Accounts& accounts, SandboxState& state);

    // Who may call a route: a signed-in user, or anyone.
    enum class Access { SignedIn, Public };
    // Registers the one handler of a path ("jxapi/group/op.do") and who may call it; a second handler of the same
    // path is a fault of the registration, logged and left out.
    void handle(std::string_view path, Handler handler, Access access = Access::SignedIn);
    // One line of a registration table: a path, its handler and who may call it.
    struct Route {
        std::string_view path;
        Handler handler;
        Access access = Access::SignedIn;
    };
    // Registers a table of routes.
    void handle(std::initializer_list<Route> routes);
    // Registers the demo answer of a path and who may call it, given where no handler serves the path, whenever
    // either is registered. Where a handler serves the path, the handler's route says who may call it.
    void answerWith(const std::string& path, nlohmann::json answer, Access access = Access::SignedIn);
    // Registers the handler of a payment provider's notice: it comes from the provider, not from the client, so
    // it carries neither the client's signed headers nor a token; the handler checks the notice's own proof.
    void handleNotice(std::string_view path, Handler handler);
    // Whether a path is open to anyone; every other path needs a signed-in user's token.
    bool isPublic(const std::string& path) const;

    ApiAnswer answer(const ApiRequest& request) const;
    // The user of a request that carries current signed headers and a valid token; nothing for any other.
    std::optional<std::string> signedUser(const ApiRequest& request) const;

    // A web page made per request: its handler gets the query (path without the leading '/') with the user of its
    // "token", and answers the page, or nothing to leave the request to the web folder's file. A page may carry
    // another HTTP status than 200 (a refused page: 403).
    struct WebPage {
        WebPage(std::string text, int code = 200) : html(std::move(text)), status(code) {}
        std::string html;
        int status = 200;
    };
    using PageHandler = std::function<std::optional<WebPage>(const ApiCall&)>;
    void handlePage(std::string_view path, PageHandler handler);
    bool hasPage(const std::string& path) const;
    std::optional<WebPage> page(const ApiRequest& request) const;
    // The server's clock.
    double now() const { return now_(); }

    // The server's reading of a "timestamp": within five minutes of its own clock plus 1,970 seconds.
    static bool timestampIsCurrent(std::string_view timestamp, double now);

private:
    ApiAnswer answerNow(const ApiRequest& request) const;
    std::optional<WebPage> pageNow(const ApiRequest& request) const;
    bool signatureIsValid(const ApiRequest& request) const;

    Secrets secrets_;
    std::function<double()> now_;
    Accounts& accounts_;
    SandboxState& state_;
    std::map<std::string, Handler, std::less<>> routes_;
    std::map<std::string, nlohmann::json, std::less<>> demoAnswers_;
    std::set<std::string, std::less<>> public_;            // routes open to anyone
    std::set<std::string, std::less<>> publicDemoAnswers_;  // demo answers open to anyone
    std::set<std::string, std::less<>> notices_;
    std::map<std::string, PageHandler, std::less<>> pages_;
};

// A handler of an operation that acts for the signed-in user (the dispatch lets no other call through).
Api::Handler forUser(std::function<nlohmann::json(const ApiCall&, const std::string& userId)> handler);
// A named handler of an area's object as the handler of a route: `(area->*handler)(call)`.
template <class Area>
Api::Handler handlerOf(std::shared_ptr<Area> area,
                       nlohmann::json (std::remove_const_t<Area>::*handler)(const ApiCall&) const) {
    return [area = std::move(area), handler](const ApiCall& call) { return ((*area).*handler)(call); };
}
// The same for the signed-in user: `(area->*handler)(call, userId)`.
template <class Area>
Api::Handler forUser(std::shared_ptr<Area> area,
                     nlohmann::json (std::remove_const_t<Area>::*handler)(const ApiCall&, const std::string&) const) {
    return forUser([area = std::move(area), handler](const ApiCall& call, const std::string& userId) {
        return ((*area).*handler)(call, userId);
    });
}

// A mainland mobile number: eleven digits, the first a 1.
bool isMobile(std::string_view phone);

// The one reader of the numbers requests carry: a whole number in decimal digits (a leading "-" for a negative
// one); nothing for an empty text, any other character or a number too large.
std::optional<long long> wholeNumber(std::string_view text);
// A whole number from 1, else nothing.
std::optional<long long> positiveNumber(std::string_view text);
// A page number or a page size: a whole number from 1 to kLargestPageNumber, else nothing.
inline constexpr std::size_t kLargestPageNumber = 999'999;
std::optional<std::size_t> pageNumber(std::string_view text);

}  // namespace mulan::sandbox
