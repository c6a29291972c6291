#include "orders/OrderPageCommands.h"

#include <algorithm>

#include "platform/net/HttpEngine.h"

namespace mulan::orderpage {

namespace {
constexpr std::string_view kScheme = "ios://";
constexpr std::string_view kPageKey = "?htmlUrl=";
constexpr std::string_view kPushPage = "pushH5HtmlDocuments";
}  // namespace

std::optional<Command> parse(std::string_view url) {
    if (!url.starts_with(kScheme)) return std::nullopt;
    const std::string_view rest = url.substr(kScheme.size());
    const auto question = rest.find('?');
    if (question == std::string_view::npos || question == 0) return std::nullopt;
    Command command{std::string(rest.substr(0, question)), {}};
    if (command.name == kPushPage) {
        const auto key = rest.find(kPageKey);
        if (key != question) return std::nullopt;
        command.argument = std::string(rest.substr(key + kPageKey.size()));
    } else {
        const std::string_view query = rest.substr(question + 1);
        const auto equals = query.rfind('=');
        command.argument = std::string(equals == std::string_view::npos ? query : query.substr(equals + 1));
    }
    if (command.argument.empty()) return std::nullopt;
    return command;
}

bool isOnWebHost(std::string_view url, std::string_view webHost) {
    constexpr std::string_view kHttps = "https://";
    if (webHost.empty() || !url.starts_with(kHttps)) return false;
    const std::string_view rest = url.substr(kHttps.size());
    if (!rest.starts_with(webHost)) return false;
    const std::string_view after = rest.substr(webHost.size());
    return after.empty() || after.front() == '/' || after.front() == '?' || after.front() == '#';
}

std::optional<Command> accepted(std::string_view link, std::string_view fromPage, std::string_view webHost,
                                const std::vector<std::string>& allowed) {
    if (!isOnWebHost(fromPage, webHost)) return std::nullopt;
    auto command = parse(link);
    if (!command || std::ranges::find(allowed, command->name) == allowed.end()) return std::nullopt;
    if (command->name == kPushPage && !isOnWebHost(command->argument, webHost)) return std::nullopt;
    return command;
}

const std::vector<std::string>& renterCommands() {
    static const std::vector<std::string> kRenter{"searchHitchWithOrderId", "commentOrderWithOrderId",
                                                  std::string(kPushPage)};
    return kRenter;
}

const std::vector<std::string>& ownerCommands() {
    static const std::vector<std::string> kOwner{"searchHitchWithOrderId", "commentOrderWithOrderId",
                                                 std::string(kPushPage), "byCarAddressWithCarId",
                                                 "carCheckViewWithCarId"};
    return kOwner;
}

std::string orderPageAddress(std::string_view webHost, std::string_view page, std::string_view token,
                             std::string_view orderId, std::string_view role) {
    // The token and order id are percent-escaped; the page and the role are added as given.
    return "https://" + std::string(webHost) + std::string(page) +
           "?token=" + platform::HttpEngine::percentEscape(std::string(token)) +
           "&orderId=" + platform::HttpEngine::percentEscape(std::string(orderId)) + "&type=" + std::string(role);
}

std::string renterPageAddress(std::string_view webHost, std::string_view userId, std::string_view orderId,
                              std::string_view token) {
    return "https://" + std::string(webHost) + "/activities/tenantInfo/index.html?userId=" +
           platform::HttpEngine::percentEscape(std::string(userId)) +
           "&orderId=" + platform::HttpEngine::percentEscape(std::string(orderId)) +
           "&token=" + platform::HttpEngine::percentEscape(std::string(token));
}

}  // namespace mulan::orderpage
