#pragma once

// The "ios://" links by which the order's web page asks the order detail for a native screen, read without a screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::orderpage {

struct Command {
    std::string name;      // "commentOrderWithOrderId"
    std::string argument;  // the order or car id, or for "pushH5HtmlDocuments" a page address
};

// The command of an "ios://" address: NAME?KEY=VALUE takes the text after the last "="; pushH5HtmlDocuments takes
// everything after its first "?htmlUrl=", a page address with a query of its own. Nothing for another address, a
// command without a name or without an argument.
std::optional<Command> parse(std::string_view url);

// Whether the address is an https page on the web host ("host:port" as configured).
bool isOnWebHost(std::string_view url, std::string_view webHost);

// The command of a link, when it counts: sent from a page on the web host, named in `allowed`, and for a page to
// push, one on the web host itself. Nothing otherwise.
std::optional<Command> accepted(std::string_view link, std::string_view fromPage, std::string_view webHost,
                                const std::vector<std::string>& allowed);

// The commands each order detail answers.
const std::vector<std::string>& renterCommands();
const std::vector<std::string>& ownerCommands();

// The address of an order page ("/wap/app/order/index.html", "/wap/app/bill/index.html") for the user, the order and
// the role ("0" renter, "1" owner) on the web host; the service's pages read the token in the query.
std::string orderPageAddress(std::string_view webHost, std::string_view page, std::string_view token,
                             std::string_view orderId, std::string_view role);

// The renter's page for an owner ("/activities/tenantInfo/index.html?userId=…&orderId=…") on the web host; the
// owner's token follows, so that the service shows the renter only to an owner of one of the renter's orders.
std::string renterPageAddress(std::string_view webHost, std::string_view userId, std::string_view orderId,
                              std::string_view token);

}  // namespace mulan::orderpage
