/*
 * Carries out a catalogue row. resolve() applies each key's Missing rule to the argument values.
 * run() then either writes the entries as a query into the path or copies them to params, applies
 * the row's flag bits to the request, and starts a GET or POST. Problems in the values are logged,
 * not thrown: a count mismatch produces an error line and an absent Required value a warning, and
 * the request still goes out.
 */
#include "Services/Requests/RequestCatalog.h"

#include <utility>
#include <vector>

#include "Services/Network/BaseNetwork.h"
#include "platform/base/Log.h"
#include "platform/net/HttpEngine.h"

namespace mulan::request {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

void warnMissing(const Operation& operation, const Key& key) {
    std::string message = std::string(operation.owner) + "::" + std::string(operation.name) +
                          " called without its required \"" + std::string(key.name) + "\"; the key is left out";
    platform::log::warn(message);
}

// The keys with their values, after each key's rule for a missing argument.
Entries resolve(const Operation& operation, std::span<const RequestText> values) {
    // This is only logged. A short list leaves the remaining keys unsent whatever their rule, and
    // surplus values are ignored.
    if (values.size() != operation.keys.size()) {
        platform::log::error(std::string(operation.owner) + "::" + std::string(operation.name) + " got " +
                             std::to_string(values.size()) + " values for " +
                             std::to_string(operation.keys.size()) + " keys");
    }
    Entries entries;
    auto value = values.begin();
    for (const Key& key : operation.keys) {
        if (value == values.end()) break;
        const RequestText& given = *value++;
        switch (key.missing) {
            case Required:
                if (!given) {
                    warnMissing(operation, key);
                    continue;
                }
                break;
            case OrEmpty:
                entries.emplace_back(key.name, given.value_or(""));
                continue;
            case OrZero:
                entries.emplace_back(key.name, given.value_or("0"));
                continue;
            case OrOne:
                // Tests emptiness as well, unlike OrEmpty and OrZero, which only replace an absent
                // value.
                entries.emplace_back(key.name, given && !given->empty() ? *given : "1");
                continue;
            case IfGiven:
                if (!given) continue;
                break;
            case IfNotEmpty:
                if (!given || given->empty()) continue;
                break;
            case List:
                if (!given) return entries;
                break;
        }
        // Reached by Required, IfGiven, IfNotEmpty and List when a value is present; the value is
        // sent unchanged.
        entries.emplace_back(key.name, *given);
    }
    return entries;
}

// With no entries the path comes back as given, without "?".
std::string pathWithQuery(std::string_view path, const Entries& entries) {
    std::string result(path);
    char separator = '?';
    for (const auto& [key, value] : entries) {
        result += separator;
        result += key;
        result += '=';
        result += encodeQueryValue(value);
        separator = '&';
    }
    return result;
}

}  // namespace

RequestText number(long long value) { return std::to_string(value); }

std::string encodeQueryValue(std::string_view value) { return platform::HttpEngine::percentEscape(value); }

void run(BaseNetwork& request, const Operation& operation, std::span<const RequestText> values, bool argument) {
    Entries entries = resolve(operation, values);
    const unsigned flags = operation.flags;
    if (flags & QueryInPath) {
        request.path = pathWithQuery(operation.path, entries);
    } else {
        request.path = std::string(operation.path);
        // Rows with no keys leave params as they were. Rows whose keys all drop out still write an
        // empty set.
        if (operation.keys.size() > 0) request.params = RequestParams(entries.begin(), entries.end());
    }
    // This only ever sets the no-token flag, so a request that already carries it keeps it.
    if ((flags & NoToken) || ((flags & TokenByArgument) && !argument)) request.flag = BaseNetwork::kNoTokenFlag;
    if (flags & NoOverlay) request.showLoading = false;
    if (flags & NoTip) request.showAlert = false;
    // Applied after NoOverlay and NoTip, so the argument wins where both would apply.
    if (flags & OverlayByArgument) request.showLoading = argument;
    if (flags & TipByArgument) request.showAlert = argument;
    request.repeatable = (flags & Read) != 0;
    // Anything but Get, that is Post, goes to startPost().
    if (operation.method == Method::Get) {
        request.startGet();
    } else {
        request.startPost();
    }
}

}  // namespace mulan::request
