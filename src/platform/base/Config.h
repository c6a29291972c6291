#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mulan::platform {

// Settings of the client: API and web hosts, signing and other constants, service keys. Read from the bundle's
// "config.json"; a JSON file named by $MULAN_CONFIG overrides its keys one by one. No key or secret lives in code.
class Config {
public:
    Config() = default;
    explicit Config(nlohmann::json values) : values_(std::move(values)) {}

    // The bundle's file, then $MULAN_CONFIG over it. A missing or damaged file is reported and skipped.
    static Config load(const std::filesystem::path& bundleConfig);

    // Text value of `key`; numbers and booleans come as their JSON text. Empty text when absent.
    std::string string(const std::string& key) const;
    std::optional<std::string> optionalString(const std::string& key) const;
    const nlohmann::json& values() const { return values_; }

    void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    // Every key of `overrides` replaces the one here.
    void merge(const nlohmann::json& overrides);

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace mulan::platform
