/*
 * Reads and builds the addresses the client's web pages use. It covers page commands that ask for
 * a native screen, help-page chat links rewritten to https with the user's id, help-centre and
 * renter-state addresses, and agreement pages by type. Each function works only on the texts it is
 * given and keeps no state; only webHostAddress reads the platform configuration.
 */
#include "rules/WebPageRules.h"

#include <map>

#include "Services/Requests/RequestCatalog.h"
#include "platform/Services.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

bool isPageCommand(std::string_view url) { return url.find(kPageCommandMark) != std::string_view::npos; }

std::optional<PageCommand> findPageCommand(std::string_view url, const std::vector<std::string_view>& words) {
    if (!isPageCommand(url)) return std::nullopt;
    for (const auto word : words) {
        if (url.find(word) == std::string_view::npos) continue;
        PageCommand command{std::string(word), std::nullopt};
        // id + 3 skips "id=" itself, so an address ending "?id=42&x=1" gives the id "42&x=1".
        if (auto id = url.find("id="); id != std::string_view::npos) command.id = std::string(url.substr(id + 3));
        return command;
    }
    return std::nullopt;
}

std::optional<std::string> chatLinkAddress(std::string_view url, std::string_view chatPageUrl,
                                           const std::optional<std::string>& userId) {
    constexpr std::string_view kLinkScheme = "htp://";
    // The chat host as the configured address writes it: what lies between "//" and the next "/".
    const auto start = chatPageUrl.find("//");
    if (start == std::string_view::npos) return std::nullopt;
    const std::string_view rest = chatPageUrl.substr(start + 2);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return std::nullopt;
    const std::string prefix = std::string(kLinkScheme) + std::string(host) + "/chat";
    // An address shorter than the prefix yields a shorter substring, which fails the comparison
    // instead of reading past the end.
    if (url.substr(0, prefix.size()) != prefix) return std::nullopt;
    // Only the six-character scheme is swapped; the path and query after it are kept exactly as
    // they are.
    std::string address = "https://" + std::string(url.substr(kLinkScheme.size()));
    if (userId) address += platform::HttpEngine::percentEscape(*userId);
    return address;
}

std::string helpCentreAddress(std::string_view webSite, const std::optional<std::string>& tab) {
    return std::string(webSite) + "/wap/helpCenter/index.html?tab=" + tab.value_or("");
}

std::optional<AgreementPage> agreementPage(int type) {
    // The table is built once, on the first call; a type outside its eight entries gives none.
    static const std::map<int, AgreementPage> kPages = {
        {AgreementTypeCarOwnerHelp, {"车主帮助", "CarOwnerHelp.html"}},
        {AgreementTypeCarRentHelp, {"租客帮助", "CarRentHelp.html"}},
        {AgreementTypeMember, {"沐岚租车会员服务协议", "MemberAgreement.html"}},
        {AgreementTypeOwner, {"沐岚租车车主认证及车辆上线协议", "OwnerAgreement.html"}},
        {AgreementTypeRent, {"沐岚租车租客认证协议", "RentAgreement.html"}},
        {AgreementTypePlatformRegular, {"平台规则", "PlatformRegular.html"}},
        {AgreementTypeCarOnline, {"沐岚租车车辆上线协议", "carOnlineAgreement.html"}},
        {AgreementTypeOrder, {"沐岚租车订单协议", "orderAgreement.html"}},
    };
    auto found = kPages.find(type);
    return found == kPages.end() ? std::nullopt : std::optional<AgreementPage>(found->second);
}

std::string webHostAddress() { return "https://" + platform::Services::current().config().string("webHost"); }

std::string renterStatePage(const std::string& webHost, const std::optional<std::string>& userId) {
    return webHost + "/activities/renterState/index.html?userId=" + request::encodeQueryValue(userId.value_or(""));
}

}  // namespace mulan
