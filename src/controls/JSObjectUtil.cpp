/*
 * Builds the parameters that the service's web pages receive through a script bridge, and decides
 * which pages get that bridge. isServicePage checks a page's https origin against the configured
 * hosts and rejects upload paths found by firstPathStep. loadJSObject installs the bridge only on
 * such pages, and its bridge method calls getIOSParams on the singleton's global state each time
 * the page asks.
 */
#include "controls/JSObjectUtil.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/Services.h"
#include "platform/base/Config.h"
#include "platform/ui/WebView.h"

namespace mulan {

std::map<std::string, std::string> JSObjectUtil::getIOSParams(const GlobalModel& global) {
    std::optional<std::string> latitude, longitude;
    auto located = [&](const char* key) -> std::optional<std::string> {
        auto found = global.currentLocation.find(key);
        return found == global.currentLocation.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    // Both names must be present and equal; a missing located or selected city sends control to
    // the selected-city branch, and with no selected city no position is set at all.
    const bool inLocatedCity = global.locationCityName && global.selectedCity &&
                               global.selectedCity->dicName == global.locationCityName;
    if (inLocatedCity) {
        latitude = located("latitude");
        longitude = located("longitude");
    } else if (global.selectedCity) {
        latitude = global.selectedCity->latitude;
        longitude = global.selectedCity->longitude;
    }
    std::map<std::string, std::string> params;
    // Absent values leave their keys out, so the map holds between zero and four keys.
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) params.emplace(key, *value);
    };
    put("token", global.userModel.token);
    put("userId", global.userModel.id);
    put("latitude", latitude);
    put("longitude", longitude);
    return params;
}

namespace {

// The first step of an address's path as a server reads it: percent escapes decoded, empty and "." steps skipped,
// ".." going one back.
std::string firstPathStep(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const auto pathStart = url.find('/', scheme + 3);
    if (pathStart == std::string::npos) return {};
    // The path runs from the first slash after the host to the first '?' or '#'. With neither,
    // find_first_of gives npos, and substr stops at the end of the text.
    const std::string raw = url.substr(pathStart, url.find_first_of("?#", pathStart) - pathStart);
    std::string path;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        // Decodes one escape per pass, so '%2e%2e' becomes '..' and then counts as a step back; a
        // backslash is read as a slash.
        if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) && hex(raw[i + 2])) {
            path += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += raw[i] == '\\' ? '/' : raw[i];
        }
    }
    std::vector<std::string> steps;
    // Splits on slashes, including the empty step before the leading slash, which is skipped.
    // Example: '/a/%2e%2e/Upload/x' decodes to '/a/../Upload/x', the steps become [Upload, x], and
    // the result is 'Upload'.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string step = path.substr(at, end - at);
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    return steps.empty() ? std::string() : steps.front();
}

}  // namespace

bool JSObjectUtil::isServicePage(const std::string& url, const platform::Config& config) {
    const std::string origin = ui::originOf(url);
    if (origin.rfind("https://", 0) != 0) return false;
    // Pictures users uploaded live on the service's hosts too; they are never its pages.
    std::string first = firstPathStep(url);
    // Lower-cased so that 'Upload' or 'UPLOAD' is rejected as well.
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    if (first == "upload") return false;
    // Each configured host is turned into an https address so that originOf parses its host and
    // port the same way as the page's; an empty host never matches.
    auto matches = [&origin](const std::string& host) {
        return !host.empty() && ui::originOf("https://" + host) == origin;
    };
    if (matches(config.string("webHost"))) return true;
    const auto& hosts = config.values().find("serviceHosts");
    // A missing or non-array "serviceHosts" leaves only "webHost" to match, and non-string entries
    // are skipped.
    if (hosts == config.values().end() || !hosts->is_array()) return false;
    for (const auto& host : *hosts) {
        if (host.is_string() && matches(host.get<std::string>())) return true;
    }
    return false;
}

void JSObjectUtil::loadJSObject(ui::WebView& webView, bool withCommandFunction) {
    const auto& request = webView.request();
    if (!request || !isServicePage(request->url, platform::Services::current().config())) return;
    auto bridge = std::make_shared<ui::BridgeObject>();
    bridge->methods["getIOSParams"] = [](const std::vector<std::string>&) {
        // Reads the singleton's state at each call and returns the parameter map as the text of a
        // JSON object.
        return nlohmann::json(getIOSParams(JXSingleton::shareInstance().global)).dump();
    };
    // Registered before the evaluation below, so the object exists when "getIOSParams()" runs in
    // the page.
    webView.setBridgeObject("jxIOSParams", bridge);
    webView.stringByEvaluatingJavaScriptFromString("getIOSParams()");
    if (withCommandFunction) {
        auto function = std::make_shared<ui::BridgeObject>();
        function->methods[""] = [](const std::vector<std::string>&) { return std::string(); };
        webView.setBridgeObject("iOSParam", function);
    }
}

}  // namespace mulan
