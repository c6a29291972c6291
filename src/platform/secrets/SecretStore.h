#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace mulan::platform {

// The keychain of the stand-in platform: small secrets (the session token, the password) by name.
//
// All secrets live in one file, encrypted as a whole with AES-256-GCM under a random 256-bit key that is kept in a
// file of its own; both files have mode 0600 in a 0700 folder of the app home. Every change rewrites the data file
// atomically with a fresh nonce. A data file that cannot be decrypted (damaged, or its key lost) is set aside and the
// store starts empty, as a phone whose keychain was wiped. Values never reach a log.
class SecretStore {
public:
    // Keeps its files in `folder` (created when missing).
    explicit SecretStore(std::filesystem::path folder);

    // The store of the installed platform services, kept in the app home's "Library/Keychain".
    static SecretStore& standard();

    std::optional<std::string> get(const std::string& name) const;
    // Stores `value` under `name`; false when it could not be written (the value is then kept in memory only).
    bool set(const std::string& name, const std::string& value);
    // Stores `value`, or removes the name when there is none.
    bool setOptional(const std::string& name, const std::optional<std::string>& value);
    bool remove(const std::string& name);
    bool contains(const std::string& name) const;

    std::filesystem::path keyFile() const { return folder_ / "keychain.key"; }
    std::filesystem::path dataFile() const { return folder_ / "keychain.dat"; }

private:
    bool loadKey();
    void loadSecrets();
    bool save();
    void setAside(const std::filesystem::path& file, const char* why);

    std::filesystem::path folder_;
    std::string key_;  // 32 bytes; empty when no key could be had (then nothing is written)
    std::map<std::string, std::string> secrets_;
    mutable std::mutex mutex_;
};

}  // namespace mulan::platform
