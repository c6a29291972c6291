#include "platform/outside/UrlOpener.h"

#include "platform/Services.h"

namespace mulan::platform {

UrlOpener& UrlOpener::shared() {
    return Services::current().get<UrlOpener>([] { return std::make_shared<UrlOpener>(); });
}

bool UrlOpener::openURL(const std::string& url, bool confirmFirst) {
    if (url.empty()) return false;
    requests_.push_back({url, confirmFirst});
    return true;
}

}  // namespace mulan::platform
