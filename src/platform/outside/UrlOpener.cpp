/*
 * Records system URL openings for the simulated opener. Each accepted URL is kept in request order
 * and written to the phone activity with a readable note of what it opens.
 */
#include "platform/outside/UrlOpener.h"

#include "platform/Services.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

namespace {
// What opening the URL does on a phone, for the activity a person watches.
std::string whatOpens(const std::string& url) {
    if (url.starts_with("tel:")) return "a phone call";
    if (url.starts_with("prefs:") || url.starts_with("app-settings:")) return "the phone's settings";
    if (url.starts_with("itms-apps:") || url.find("itunes.apple.com") != std::string::npos ||
        url.find("apps.apple.com") != std::string::npos) {
        return "the App Store";
    }
    if (url.starts_with("http://") || url.starts_with("https://")) return "the browser";
    return "another app";
}
}  // namespace

UrlOpener& UrlOpener::shared() {
    return Services::current().get<UrlOpener>([] { return std::make_shared<UrlOpener>(); });
}

bool UrlOpener::canOpenURL(const std::string& url) const {
    const auto colon = url.find(':');
    return colon != std::string::npos && colon > 0 && installedSchemes_.contains(url.substr(0, colon));
}

bool UrlOpener::openURL(const std::string& url, bool confirmFirst) {
    if (url.empty()) return false;
    requests_.push_back({url, confirmFirst});
    PhoneActivity::shared().record("opened " + url + " (" + whatOpens(url) + (confirmFirst ? ", asking first)" : ")"));
    return true;
}

}  // namespace mulan::platform
