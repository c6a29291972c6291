/*
 * Adapts text that the sandbox serves so that it points at the sandbox's own loopback server.
 * fillWebPage runs on a finished response and, only for HTML bodies, hands the body to
 * filledWebPage. withOwnWebSite rewrites the configured site address inside API answers. Both use
 * replaceAll, which edits the text in place.
 */
#include "mulan-sandbox/WebPages.h"

#include <httplib.h>

namespace mulan::sandbox {

namespace {

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // expanded again and the loop still ends.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

std::string filledWebPage(std::string page, int port) {
    replaceAll(page, "{{webHost}}", "127.0.0.1:" + std::to_string(port));
    replaceAll(page, "{{outsideHost}}", "localhost:" + std::to_string(port));
    return page;
}

std::string withOwnWebSite(std::string answer, const std::string& webHost, int port) {
    if (webHost.empty()) return answer;
    std::string site = "https://" + webHost;
    if (site.size() > 4 && site.compare(site.size() - 4, 4, ":443") == 0) site.resize(site.size() - 4);
    replaceAll(answer, site, "https://127.0.0.1:" + std::to_string(port));
    return answer;
}

void fillWebPage(const httplib::Request& request, httplib::Response& response) {
    // This is a prefix test, so "text/html; charset=utf-8" counts as HTML.
    if (response.get_header_value("Content-Type").rfind("text/html", 0) != 0) return;
    // The type is read before set_content so that any charset the handler gave survives the
    // rewrite.
    const std::string type = response.get_header_value("Content-Type");
    response.set_content(filledWebPage(std::move(response.body), request.local_port), type);
}

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace mulan::sandbox
