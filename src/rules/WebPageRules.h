#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan {

// A page command: an address holding "htp://iOSParam" by which one of the service's pages asks for a native screen.
struct PageCommand {
    std::string word;               // the first of the screen's words the address holds
    std::optional<std::string> id;  // everything after the first "id=" (not cut at "&"); none without "id="
};

inline constexpr std::string_view kPageCommandMark = "htp://iOSParam";

bool isPageCommand(std::string_view url);
// The command of an address holding the mark: the first of `words`, in their order, found anywhere in the address.
std::optional<PageCommand> findPageCommand(std::string_view url, const std::vector<std::string_view>& words);

// The customer-service address for a chat link of a help page: an address beginning "htp://", the chat host
// (host and port of the configured chat page `chatPageUrl`) and "/chat" gets "https://" for its leading "htp://"
// and the user's id appended percent-encoded (nothing appended without a user). None for any other address.
std::optional<std::string> chatLinkAddress(std::string_view url, std::string_view chatPageUrl,
                                           const std::optional<std::string>& userId);

// The help centre's address for a tab ("0" renter help, "1" owner help; none: "?tab=" with an empty value).
std::string helpCentreAddress(std::string_view webSite, const std::optional<std::string>& tab);

// The web host's address ("https://host:port") from the configuration.
std::string webHostAddress();
// The renter's state page, opened after a submission and from the menus.
std::string renterStatePage(const std::string& webHost, const std::optional<std::string>& userId);

// The service's agreement documents, by the type their openers give.
enum AgreementType {
    AgreementTypeCarOwnerHelp = 97,
    AgreementTypeCarRentHelp = 98,
    AgreementTypeMember = 99,
    AgreementTypeOwner = 100,
    AgreementTypeRent = 101,
    AgreementTypePlatformRegular = 102,
    AgreementTypeCarOnline = 103,
    AgreementTypeOrder = 104,
};

struct AgreementPage {
    std::string title;
    std::string page;  // the file under "/agreement/new/"
};

// The title and page of a type; none for a value outside the table.
std::optional<AgreementPage> agreementPage(int type);

}  // namespace mulan
