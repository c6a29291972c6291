#pragma once

#include <map>
#include <memory>
#include <string>

namespace mulan {

namespace platform {
class Config;
}
namespace ui {
class WebView;
}
struct GlobalModel;

// The page bridge: the script object "jxIOSParams" through which the service's own pages ask for the user's token
// and id and a position. It holds nothing: every call reads the global state of that moment.
class JSObjectUtil {
public:
    // The bridge parameters: "token" and "userId" of the logged-in user, "latitude" and "longitude" of the located
    // position when the located city is the selected one, else of the selected city. An absent value leaves its
    // key out; a position not located yet is given as empty texts.
    static std::map<std::string, std::string> getIOSParams(const GlobalModel& global);

    // Whether a page at `url` may have the bridge and open native screens: an https address whose host and port are
    // those of the configured "webHost" or of one of the "serviceHosts" ("host[:port]" texts), compared as parsed
    // host and port.
    static bool isServicePage(const std::string& url, const platform::Config& config);

    // Gives the document that the web view is loading (or shows) the object "jxIOSParams", and, with
    // `withCommandFunction`, the function "iOSParam" that ignores its arguments, then evaluates "getIOSParams()"
    // there (result and error ignored). Nothing for a document that is not a service page.
    static void loadJSObject(ui::WebView& webView, bool withCommandFunction);
};

}  // namespace mulan
