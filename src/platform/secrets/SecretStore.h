#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace mulan::platform {

// The keychain of the stand-in platform: small secrets (the session token, the password) by name.
//
// All secrets live in one file, encrypted as a whole with AES-256-GCM under a random 256-bit key. The sealed data
// (mode 0600, in a 0700 folder of the app home) and the key are kept apart, so that a copy of the home alone opens
// nothing: the key goes to the desktop's Secret Service when one runs, and otherwise to a 0600 file of the user's
// private configuration folder, named by the store's id (a random name kept beside the data, and again at the head of
// the sealed data, so that one damaged copy does not lose the key). Every change rewrites the data file atomically
// with a fresh nonce. A data file that cannot be decrypted (damaged, or its key lost) is set aside and the store
// starts empty, as a phone whose keychain was wiped; `takeLossNotice()` then tells it once. Values never reach a log.
class SecretStore {
public:
    // Where the key is kept.
    struct KeyPlace {
        std::filesystem::path folder;  // key files (created 0700); empty: none, keys live in memory only
        bool secretService = true;     // ask the desktop's Secret Service first, when a session bus is named
    };

    // Keeps its data in `folder` (created when missing) and its key at `keys`.
    SecretStore(std::filesystem::path folder, KeyPlace keys);

    // The store of the installed platform services: data in the app home's "Library/Keychain", key in the Secret
    // Service or in the "keys" folder of the user's configuration folder.
    static SecretStore& standard();

    std::optional<std::string> get(const std::string& name) const;
    // Stores `value` under `name`; false when it could not be written (the value is then kept in memory only).
    bool set(const std::string& name, const std::string& value);
    // Stores `value`, or removes the name when there is none.
    bool setOptional(const std::string& name, const std::optional<std::string>& value);
    bool remove(const std::string& name);
    bool contains(const std::string& name) const;
    // Whether secrets were set aside as unreadable when the store opened; true only for the first call after that.
    bool takeLossNotice();
    // Whether the data file's permissions refuse it to this user: it is then left as it is, never written over,
    // and the secrets of this run are kept in memory only. True only for the first call after the store opened.
    bool takeRefusalNotice();

    // The key file when the key is kept in a file (no Secret Service), empty when there is no folder for keys.
    std::filesystem::path keyFile() const;
    std::filesystem::path dataFile() const { return folder_ / "keychain.dat"; }
    // Where keys were kept beside the data once: read once, moved to the key's place.
    std::filesystem::path formerKeyFile() const { return folder_ / "keychain.key"; }

private:
    void load();
    bool loadKey(bool setAsideWhenBad);
    bool loadKeyFile(const std::filesystem::path& file, bool setAsideWhenBad);
    bool storeKey(const std::string& key);
    bool save();
    void setAside(const std::filesystem::path& file, const char* why);

    std::filesystem::path folder_;
    KeyPlace keys_;
    std::string id_;   // names the key in the Secret Service and the key file
    std::string key_;  // 32 bytes; empty when no key could be had (then nothing is written)
    std::map<std::string, std::string> secrets_;
    bool lost_ = false;  // secrets were set aside when the store opened, and nobody was told yet
    bool refused_ = false;        // the data file may not be read or written: it is left alone
    bool refusalUntold_ = false;  // ... and nobody was told yet
    mutable std::mutex mutex_;
};

}  // namespace mulan::platform
