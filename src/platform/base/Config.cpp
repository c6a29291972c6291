/*
 * Loads the client's settings from JSON objects. readObject reads one file and parses it, and
 * returns nothing, after a warning, when the file is unreadable or not an object. load merges the
 * bundle's file first and then the file named by $MULAN_CONFIG, key by key, so the later file wins
 * on a shared key.
 */
#include "platform/base/Config.h"

#include <cstdlib>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::platform {

namespace {
std::optional<nlohmann::json> readObject(const std::filesystem::path& path) {
    auto text = files::read(path);
    if (!text) {
        log::warn("configuration file not readable: " + path.string());
        return std::nullopt;
    }
    // Parsing with exceptions off turns bad JSON into a discarded value instead of throwing.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        log::warn("configuration file is not a JSON object: " + path.string());
        return std::nullopt;
    }
    return json;
}
}  // namespace

Config Config::load(const std::filesystem::path& bundleConfig) {
    Config config;
    if (auto base = readObject(bundleConfig)) config.merge(*base);
    if (const char* overridePath = std::getenv("MULAN_CONFIG"); overridePath && *overridePath) {
        if (auto overrides = readObject(overridePath)) config.merge(*overrides);
    }
    return config;
}

void Config::merge(const nlohmann::json& overrides) {
    if (!overrides.is_object()) return;
    // Top-level keys only: a nested object replaces the old one whole.
    for (const auto& [key, value] : overrides.items()) values_[key] = value;
}

std::optional<std::string> Config::optionalString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // Arrays and objects give no text; other scalars give their JSON text, e.g. 8080 → "8080",
    // true → "true".
    if (it->is_structured()) return std::nullopt;
    return it->dump();
}

std::string Config::string(const std::string& key) const { return optionalString(key).value_or(std::string()); }

}  // namespace mulan::platform
