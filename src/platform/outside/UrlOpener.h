#pragma once

#include <set>
#include <string>
#include <vector>

namespace mulan::platform {

// Phone calls and system URL opening: the phone hands a URL ("tel://…", a store link, another app's scheme) to the
// system, which opens it outside the client. The stand-in opens nothing: it records what it was asked, in order,
// and answers from what a test or the shell sets. A facility of the installed platform services.
class UrlOpener {
public:
    struct Request {
        std::string url;
        bool confirmFirst = false;  // the system asks the user before it acts (a call placed from a web page)
        friend bool operator==(const Request&, const Request&) = default;
    };

    // The installed services' opener, made on first use.
    static UrlOpener& shared();

    // The device's model name: "iPhone" on a phone; anything else (an iPod, a tablet) cannot place calls.
    const std::string& deviceModel() const { return deviceModel_; }
    void setDeviceModel(std::string model) { deviceModel_ = std::move(model); }

    // Hands the URL to the system. True when the system takes it (an empty URL is refused).
    bool openURL(const std::string& url, bool confirmFirst = false);
    // Whether an app on the phone takes the URL: its scheme ("baidumap://…") is one of the installed apps'. The
    // stand-in has none installed until a test or the shell installs one.
    bool canOpenURL(const std::string& url) const;
    void setInstalledSchemes(std::set<std::string> schemes) { installedSchemes_ = std::move(schemes); }
    const std::set<std::string>& installedSchemes() const { return installedSchemes_; }
    // What the system was asked so far, oldest first.
    const std::vector<Request>& requests() const { return requests_; }

private:
    std::string deviceModel_ = "iPhone";
    std::vector<Request> requests_;
    std::set<std::string> installedSchemes_;  // "baidumap", "iosamap"…
};

}  // namespace mulan::platform
