#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/secrets/SecretStore.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

namespace fs = std::filesystem;
using platform::SecretStore;

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

std::string contentsOf(const fs::path& path) { return platform::files::read(path).value_or(""); }

class SecretStoreTest : public ::testing::Test {
protected:
    test::AppHarness app;
};

TEST_F(SecretStoreTest, SecretsSurviveARestartAndAreNeverInTheClearOnDisk) {
    const std::string token = "tok-7c1e9a55d0b24f3e";
    const std::string password = std::string("p\0ss\xff\xfe word", 11);  // any bytes, not only text
    {
        auto& store = SecretStore::standard();
        ASSERT_TRUE(store.set("token", token));
        ASSERT_TRUE(store.set("password", password));
        ASSERT_TRUE(store.set("scratch", "gone soon"));
        ASSERT_TRUE(store.remove("scratch"));
    }
    app.restart();
    auto& store = SecretStore::standard();
    EXPECT_EQ(store.get("token"), token);
    EXPECT_EQ(store.get("password"), password);
    EXPECT_FALSE(store.get("scratch").has_value());

    // Nothing readable anywhere in the home: not in the keychain files, not in the defaults.
    for (const auto& entry : fs::recursive_directory_iterator(app.home())) {
        if (!entry.is_regular_file()) continue;
        const auto text = contentsOf(entry.path());
        EXPECT_EQ(text.find(token), std::string::npos) << entry.path();
        EXPECT_EQ(text.find("ss\xff\xfe word"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(modeOf(store.keyFile()), 0600u);
    EXPECT_EQ(modeOf(store.dataFile()), 0600u);
    EXPECT_EQ(modeOf(store.keyFile().parent_path()), 0700u);
    EXPECT_EQ(fs::file_size(store.keyFile()), 32u);
}

// The key lives apart from the home: whoever copies the home alone cannot open the sealed secrets.
TEST_F(SecretStoreTest, TheKeyIsKeptOutsideTheHome) {
    auto& store = SecretStore::standard();
    ASSERT_TRUE(store.set("token", "secret-token"));
    const auto keyFile = store.keyFile();
    ASSERT_FALSE(keyFile.empty());
    EXPECT_EQ(keyFile.string().rfind(app.home().string(), 0), std::string::npos) << keyFile;
    EXPECT_EQ(modeOf(keyFile), 0600u);
    const auto key = contentsOf(keyFile);
    ASSERT_EQ(key.size(), 32u);
    for (const auto& entry : fs::recursive_directory_iterator(app.home())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(contentsOf(entry.path()).find(key), std::string::npos) << entry.path();
    }

    // The home copied elsewhere, opened by someone with another configuration folder: nothing comes out.
    test::TempDir copy;
    test::TempDir otherKeys;
    fs::copy(app.home(), copy.path(), fs::copy_options::recursive);
    const auto keychain = fs::path("Library") / "Keychain";
    SecretStore copied(copy.path() / keychain, {otherKeys.path(), false});
    EXPECT_FALSE(copied.get("token").has_value());
    // The same copy with the owner's key folder still opens: the key is found by the store's id.
    SecretStore owners(app.home() / keychain, {keyFile.parent_path(), false});
    EXPECT_EQ(owners.get("token"), "secret-token");
}

// A home whose key still lies beside the data keeps its secrets, and the key moves out of the home.
TEST_F(SecretStoreTest, AKeyBesideTheDataMovesOut) {
    test::TempDir keys;
    const auto folder = app.home() / "Keychain";
    {
        SecretStore store(folder, {keys.path(), false});
        ASSERT_TRUE(store.set("token", "kept"));
        fs::rename(store.keyFile(), store.formerKeyFile());
    }
    SecretStore store(folder, {keys.path(), false});
    EXPECT_EQ(store.get("token"), "kept");
    EXPECT_FALSE(fs::exists(store.formerKeyFile()));
    EXPECT_EQ(fs::file_size(store.keyFile()), 32u);
}

TEST_F(SecretStoreTest, EveryWriteUsesAFreshNonce) {
    auto& store = SecretStore::standard();
    ASSERT_TRUE(store.set("token", "same"));
    const auto first = contentsOf(store.dataFile());
    ASSERT_TRUE(store.remove("token"));
    ASSERT_TRUE(store.set("token", "same"));
    EXPECT_NE(contentsOf(store.dataFile()), first);
}

// A keychain that cannot be read back starts empty and keeps working; the unreadable file is set aside.
TEST_F(SecretStoreTest, DamagedOrOrphanedDataStartsEmpty) {
    enum class Damage { FlippedByte, Truncated, KeyLost, ForeignKey, Unreadable };
    for (auto damage : {Damage::FlippedByte, Damage::Truncated, Damage::KeyLost, Damage::ForeignKey, Damage::Unreadable}) {
        test::AppHarness fresh;
        fs::path dataFile;
        fs::path keyFile;
        {
            auto& store = SecretStore::standard();
            ASSERT_TRUE(store.set("token", "secret-token"));
            dataFile = store.dataFile();
            keyFile = store.keyFile();
        }
        auto data = contentsOf(dataFile);
        switch (damage) {
            case Damage::FlippedByte:
                data[data.size() / 2] ^= 0x01;
                ASSERT_TRUE(platform::files::writeAtomically(dataFile, data));
                break;
            case Damage::Truncated:
                ASSERT_TRUE(platform::files::writeAtomically(dataFile, data.substr(0, 10)));
                break;
            case Damage::KeyLost:
                fs::remove(keyFile);
                break;
            case Damage::ForeignKey:
                ASSERT_TRUE(platform::files::writeAtomically(keyFile, std::string(32, 'k')));
                break;
            case Damage::Unreadable:  // something there that no read gets through
                fs::remove(dataFile);
                fs::create_directory(dataFile);
                break;
        }
        fresh.restart();
        std::vector<std::string> warnings;
        auto previous = platform::log::setSink([&](platform::log::Level, std::string_view m) { warnings.emplace_back(m); });
        auto& store = SecretStore::standard();
        platform::log::setSink(previous);
        EXPECT_FALSE(warnings.empty()) << "the loss is in the log too";
        EXPECT_FALSE(store.get("token").has_value()) << static_cast<int>(damage);
        EXPECT_TRUE(fs::exists(dataFile.string() + ".damaged")) << static_cast<int>(damage);
        EXPECT_TRUE(store.takeLossNotice()) << static_cast<int>(damage);
        EXPECT_FALSE(store.takeLossNotice()) << "told once";
        ASSERT_TRUE(store.set("token", "new-token"));
        fresh.restart();
        EXPECT_EQ(SecretStore::standard().get("token"), "new-token") << static_cast<int>(damage);
        EXPECT_FALSE(SecretStore::standard().takeLossNotice()) << static_cast<int>(damage);
    }
}

// A data file this user may not read is no damaged file: it is left as it is and never written over, the secrets
// of the run stay in memory, and the refusal is told once. Root reads every file, so the check runs as an
// unprivileged user in a child process when the test runs as root.
TEST_F(SecretStoreTest, ADataFileThatMayNotBeReadIsToldAndLeftAlone) {
    fs::path dataFile;
    {
        auto& store = SecretStore::standard();
        ASSERT_TRUE(store.set("token", "secret-token"));
        dataFile = store.dataFile();
    }
    const auto before = contentsOf(dataFile);
    ASSERT_EQ(::chmod(dataFile.c_str(), 0), 0);
    const auto check = [&] {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        bool logged = false;
        auto previous = platform::log::setSink([&](platform::log::Level, std::string_view) { logged = true; });
        SecretStore store(dataFile.parent_path(), {});
        const bool kept = !store.set("token", "other") && store.get("token") == "other";
        platform::log::setSink(previous);
        const bool told = store.takeRefusalNotice() && !store.takeRefusalNotice() && logged;
        std::error_code unseen;  // the home is not this user's to look into
        const bool alone = !store.takeLossNotice() && !fs::exists(dataFile.string() + ".damaged", unseen);
        std::_Exit(told && alone && kept ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(::chmod(dataFile.c_str(), 0600), 0);
    EXPECT_EQ(contentsOf(dataFile), before);
    EXPECT_FALSE(fs::exists(dataFile.string() + ".damaged"));
}

// The id only names the key; it is kept twice, so a damaged or missing copy loses nothing and is mended.
TEST_F(SecretStoreTest, ADamagedIdKeepsTheSecrets) {
    enum class Damage { HexDigitChanged, NotHex, IdFileGone, CopyInDataChanged };
    for (auto damage : {Damage::HexDigitChanged, Damage::NotHex, Damage::IdFileGone, Damage::CopyInDataChanged}) {
        test::AppHarness fresh;
        fs::path idFile, dataFile;
        std::string id;
        {
            auto& store = SecretStore::standard();
            ASSERT_TRUE(store.set("token", "secret-token"));
            dataFile = store.dataFile();
            idFile = dataFile.parent_path() / "keychain.id";
            id = contentsOf(idFile);
            ASSERT_EQ(id.size(), 32u);
        }
        std::string changed = id;
        changed[7] = changed[7] == 'a' ? 'b' : 'a';
        switch (damage) {
            case Damage::HexDigitChanged:
                ASSERT_TRUE(platform::files::writeAtomically(idFile, changed));
                break;
            case Damage::NotHex:
                ASSERT_TRUE(platform::files::writeAtomically(idFile, id.substr(0, 31) + "\xc3"));
                break;
            case Damage::IdFileGone:
                fs::remove(idFile);
                break;
            case Damage::CopyInDataChanged: {
                auto data = contentsOf(dataFile);
                const auto at = data.find(id);
                ASSERT_NE(at, std::string::npos);
                data.replace(at, id.size(), changed);
                ASSERT_TRUE(platform::files::writeAtomically(dataFile, data));
                break;
            }
        }
        fresh.restart();
        auto& store = SecretStore::standard();
        EXPECT_EQ(store.get("token"), "secret-token") << static_cast<int>(damage);
        EXPECT_FALSE(store.takeLossNotice()) << static_cast<int>(damage);
        EXPECT_EQ(contentsOf(idFile), id) << static_cast<int>(damage);
        EXPECT_FALSE(fs::exists(dataFile.string() + ".damaged")) << static_cast<int>(damage);
    }
}

TEST_F(SecretStoreTest, ABadKeyFileIsReplaced) {
    auto& first = SecretStore::standard();
    ASSERT_TRUE(first.set("token", "t"));
    ASSERT_TRUE(platform::files::writeAtomically(first.keyFile(), "short"));
    app.restart();
    auto& store = SecretStore::standard();
    EXPECT_FALSE(store.get("token").has_value());
    ASSERT_TRUE(store.set("token", "t2"));
    EXPECT_EQ(fs::file_size(store.keyFile()), 32u);
}

}  // namespace
}  // namespace mulan
