// What a web page can ask of the client: an "ios://" link from the order page, a page command, a chat link, and
// the page's address itself, which decides whether it gets the bridge. Input: the link, a newline, the address of
// the page that sent it, a newline, a user id. Whatever the texts, a page counts as the service's only when curl,
// which loads it, would connect to the service's host and port.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "controls/JSObjectUtil.h"
#include "orders/OrderPageCommands.h"
#include "platform/base/Config.h"
#include "platform/ui/WebDocument.h"
#include "rules/WebPageRules.h"

namespace {

constexpr std::string_view kWebHost = "m.mulanzuche.example:443";

// Host and port as curl reads an address; nothing when curl refuses it.
std::optional<std::pair<std::string, std::string>> curlHostAndPort(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) return std::nullopt;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return std::nullopt;
    curl_url_get(handle.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    std::pair<std::string, std::string> out{host, port ? port : ""};
    curl_free(host);
    curl_free(port);
    for (auto& c : out.first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An address curl refuses is never loaded, so it reaches nobody.
void requireServiceHost(const std::string& url, std::string_view what) {
    const auto parsed = curlHostAndPort(url);
    mulan::fuzz::require(!parsed || (parsed->first == "m.mulanzuche.example" && parsed->second == "443"), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    static const platform::Config config(nlohmann::json{{"webHost", std::string(kWebHost)}});
    std::string_view input = fuzz::text(data, size);
    std::string parts[3];
    for (auto& part : parts) {
        const auto end = input.find('\n');
        part = std::string(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    const auto& [link, page, user] = parts;

    // The page's address: the bridge and the native screens only for the service's own pages.
    if (JSObjectUtil::isServicePage(page, config)) requireServiceHost(page, "a page of another host gets the bridge");
    (void)ui::resolveURL(page, link);

    // The order page's "ios://" links.
    if (auto command = orderpage::parse(link)) {
        fuzz::require(!command->name.empty() && !command->argument.empty(), "a command without name or argument");
    }
    for (const auto* allowed : {&orderpage::renterCommands(), &orderpage::ownerCommands()}) {
        if (auto command = orderpage::accepted(link, page, kWebHost, *allowed)) {
            requireServiceHost(page, "a command is taken from a page of another host");
            if (command->name == "pushH5HtmlDocuments") {
                requireServiceHost(command->argument, "a page of another host is pushed");
            }
        }
    }

    // The help and detail pages' commands and the chat link.
    (void)isPageCommand(link);
    if (auto command = findPageCommand(link, {"CarList", "CarDetail", "CarSearch", "CarWebDetail", "ButtonClick"})) {
        fuzz::require(link.find(command->word) != std::string::npos, "a page command names a word not in the link");
    }
    const std::optional<std::string> userId = user.empty() ? std::nullopt : std::optional<std::string>(user);
    if (auto chat = chatLinkAddress(link, "https://kefu.mulanzuche-chat.example/chat/h5/index.html?sysNum=M", userId)) {
        fuzz::require(chat->starts_with("https://kefu.mulanzuche-chat.example/chat"),
                      "a chat link leads elsewhere than the chat host");
    }
    (void)helpCentreAddress(page, userId);
    return 0;
}
