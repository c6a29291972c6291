/*
 * Wraps libsecret's synchronous password calls for the keychain. A single schema with one string
 * attribute, "store", tells the stored texts apart. Lookups separate found, missing and
 * unreachable, and each error is logged by its message and then freed.
 */
#include "platform/secrets/SecretService.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "platform/base/Log.h"

namespace mulan::platform::secretservice {

namespace {

const SecretSchema* schema() {
    // Static, so the pointer handed to libsecret stays valid for the whole run; the unlisted
    // attribute entries are zeroed, which ends the list.
    static const SecretSchema kSchema = {
        "org.mulan.Keychain", SECRET_SCHEMA_NONE, {{"store", SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return &kSchema;
}

// Logs the error's message (never a value) and frees it.
void dropError(GError* error, const char* what) {
    log::info(std::string("secret service: ") + what + ": " + (error->message ? error->message : "failed"));
    g_error_free(error);
}

}  // namespace

bool sessionBusNamed() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset variable and an empty one both count as no bus.
    return bus && *bus;
}

Lookup lookup(const std::string& storeId, std::string& value) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "store", storeId.c_str(), nullptr);
    // The error is checked first, so a failing service reads as Unreachable rather than Missing.
    if (error) {
        dropError(error, "lookup");
        return Lookup::Unreachable;
    }
    if (!found) return Lookup::Missing;
    // The text is copied before secret_password_free releases libsecret's buffer.
    value = found;
    secret_password_free(found);
    return Lookup::Found;
}

bool store(const std::string& storeId, const std::string& value) {
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "mulan keychain key",
                                                       value.c_str(), nullptr, &error, "store", storeId.c_str(),
                                                       nullptr);
    if (error) {
        dropError(error, "store");
        return false;
    }
    return stored;
}

}  // namespace mulan::platform::secretservice
