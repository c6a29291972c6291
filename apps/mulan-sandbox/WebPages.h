#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace mulan::sandbox {

// Fills the placeholders of a web page the web host serves: "{{webHost}}" becomes the sandbox's own address
// ("127.0.0.1:PORT") and "{{outsideHost}}" the same server under its other name ("localhost:PORT"), which pages use
// to stand for another site. Other files pass unchanged.
void fillWebPage(const httplib::Request& request, httplib::Response& response);

// The page text with its placeholders filled for a server on `port`.
std::string filledWebPage(std::string page, int port);

// An answer of the API as the sandbox sends it: addresses on the service's web site ("https://" and the configured
// `webHost`, as the demo data writes them) name the sandbox's own web host on `port` instead.
std::string withOwnWebSite(std::string answer, const std::string& webHost, int port);

// The text with the characters that HTML reads as markup (& < > " ') written as entities.
std::string escapeHtml(const std::string& text);

}  // namespace mulan::sandbox
