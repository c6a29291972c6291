/*
 * Sends the version check and the identifier upload, each through its NWCheckVersion row in the
 * request catalog.
 */
#include "Services/Requests/NWCheckVersion.h"

#include "Services/Requests/RequestCatalog.h"
#include "platform/Services.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWCheckVersion", name); }
}  // namespace

void NWCheckVersion::checkVersionRequest() {
    // The version is read from the current platform config at each call; the caller passes
    // nothing.
    request::run(*this, row("checkVersionRequest"), {platform::Services::current().config().optionalString("version")});
}

void NWCheckVersion::startRequestToSaveIFA(const RequestText& idfa) {
    request::run(*this, row("startRequestToSaveIFA:"), {idfa});
}

}  // namespace mulan
