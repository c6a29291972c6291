#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::platform {

// The key-value defaults store: text, integer, boolean, number and list values by key, kept in one JSON file
// (mode 0600, written atomically). Registered defaults answer for keys never set and are not stored.
// Secrets never go here: they belong in the SecretStore.
class Defaults {
public:
    // A file larger than this holds no defaults the client wrote: it is not read.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads `file` if it exists. A damaged file, or one over kMaxFileBytes, is renamed aside ("<file>.damaged") and
    // the store starts empty. A file this user may not read or write is left as it is, never written over: the
    // store starts empty and keeps its changes in memory.
    explicit Defaults(std::filesystem::path file);

    static Defaults& standard();

    // Typed reads with the platform's conversions: numbers read as text give their decimal text, texts read as
    // numbers give their leading number (0 when none), booleans accept "YES"/"true"/non-zero numbers.
    std::optional<std::string> string(const std::string& key) const;
    long long integer(const std::string& key) const;
    double number(const std::string& key) const;
    bool boolean(const std::string& key) const;
    std::optional<std::vector<std::string>> stringList(const std::string& key) const;
    // The raw stored (or registered) value; null when absent.
    nlohmann::json object(const std::string& key) const;
    bool contains(const std::string& key) const;

    void set(const std::string& key, nlohmann::json value);
    void setString(const std::string& key, const std::string& value) { set(key, value); }
    void setInteger(const std::string& key, long long value) { set(key, value); }
    void setBool(const std::string& key, bool value) { set(key, value); }
    void remove(const std::string& key);
    void registerDefaults(const nlohmann::json& values);

    // Writes the file now. Every change already schedules a write; this forces it and reports success.
    bool synchronize();
    const std::filesystem::path& file() const { return file_; }
    // Whether the stored values were set aside as damaged when the store opened; true only for the first call after.
    bool takeLossNotice() { return std::exchange(lost_, false); }
    // Whether the file could not be used for its permissions; true only for the first call after the store opened.
    bool takeRefusalNotice() { return std::exchange(refusalUntold_, false); }
    const nlohmann::json& stored() const { return values_; }

private:
    void changed();
    const nlohmann::json* find(const std::string& key) const;

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    nlohmann::json registered_ = nlohmann::json::object();
    bool lost_ = false;           // the file was set aside as damaged, and nobody was told yet
    bool refused_ = false;        // the file may not be read or written: it is left alone
    bool refusalUntold_ = false;
};

}  // namespace mulan::platform
