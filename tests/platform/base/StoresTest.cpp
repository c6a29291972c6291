/*
 * Tests the persistent stores and helpers the platform layer builds on. Defaults keeps typed
 * values in a private file that is reread on restart. It converts between text and numbers and
 * clamps integers. It sets a damaged or oversized file aside, and leaves an unreadable one
 * untouched. Config lays an override file over the bundled one key by key. The file helpers write
 * atomically, and the log masks secrets before they reach its sink.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

TEST(DefaultsTest, ValuesSurviveARestartAndTheFileIsPrivate) {
    test::AppHarness app;
    app.defaults().setString("cityName", "杭州市");
    app.defaults().setInteger("AppVersion", 330);
    app.defaults().setBool("firstLaunch", true);
    app.defaults().set("Component0", nlohmann::json::array({"浙", "A"}));
    // Registered values act only as fallbacks for reads; they are never written to the file.
    app.defaults().registerDefaults({{"registeredOnly", "x"}});

    // restart() rebuilds the store from its file, so each read below shows only what was
    // persisted.
    app.restart();

    auto& defaults = app.defaults();
    EXPECT_EQ(defaults.string("cityName"), "杭州市");
    EXPECT_EQ(defaults.integer("AppVersion"), 330);
    // The integer was stored as a number but reads back as its text "330".
    EXPECT_EQ(defaults.string("AppVersion"), "330");
    EXPECT_TRUE(defaults.boolean("firstLaunch"));
    EXPECT_EQ(defaults.stringList("Component0"), (std::vector<std::string>{"浙", "A"}));
    EXPECT_FALSE(defaults.contains("registeredOnly"));  // registered defaults are not stored

    struct stat info {};
    ASSERT_EQ(::stat(defaults.file().c_str(), &info), 0);
    // Only the owner may read or write the file: 0600 after masking the type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(DefaultsTest, ConversionsBetweenTextAndNumbers) {
    test::AppHarness app;
    auto& defaults = app.defaults();
    defaults.setString("n", "42abc");
    defaults.setString("yes", "YES");
    defaults.registerDefaults({{"fallback", 7}});
    // "42abc" reads its leading digits as 42, and the text "YES" reads as true.
    EXPECT_EQ(defaults.integer("n"), 42);
    EXPECT_TRUE(defaults.boolean("yes"));
    EXPECT_EQ(defaults.integer("fallback"), 7);
    // A missing key gives 0 as an integer but nullopt as a string, so only string() or contains()
    // tells absence from zero.
    EXPECT_EQ(defaults.integer("missing"), 0);
    EXPECT_EQ(defaults.string("missing"), std::nullopt);
    defaults.remove("n");
    EXPECT_FALSE(defaults.contains("n"));
    // Setting null removes the key, as remove() does.
    defaults.set("yes", nullptr);
    EXPECT_FALSE(defaults.contains("yes"));
}

TEST(DefaultsTest, IntegersBeyondTheRangeGiveItsNearestEnd) {
    test::AppHarness app;
    auto& defaults = app.defaults();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    // Text too long for the range, an exponent past it, the double 1e300 and the unsigned maximum
    // all clamp to the nearest end. "nan" gives 0, and in-range values such as LLONG_MAX and
    // -9007199254740992 come back exactly.
    const std::pair<nlohmann::json, long long> cases[] = {
        {"1701111111111111111111111111111111111114038400000", kMax},  // a damaged "upTime"
        {"-1e83", kMin},
        {1e300, kMax},
        {18446744073709551615ull, kMax},
        {"nan", 0},
        {"9223372036854775807", kMax},
        {"-9007199254740992", -9007199254740992LL},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.dump());
        defaults.set("upTime", stored);
        EXPECT_EQ(defaults.integer("upTime"), expected);
    }
}

TEST(DefaultsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    test::AppHarness app;
    app.defaults().setString("token", "kept?");
    const auto file = app.defaults().file();
    // Overwrites the saved file with an unfinished JSON object, so the restart below meets a file
    // it cannot parse.
    std::ofstream(file, std::ios::trunc) << "{\"token\": \"tr";
    std::vector<std::string> warnings;
    // Captures every log message during the restart; the previous sink is put back right after it.
    auto previous = log::setSink([&](log::Level, std::string_view m) { warnings.emplace_back(m); });

    app.restart();

    log::setSink(previous);
    EXPECT_FALSE(app.defaults().contains("token"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    // The loss notice is reported once, then cleared.
    EXPECT_TRUE(app.defaults().takeLossNotice());
    EXPECT_FALSE(app.defaults().takeLossNotice()) << "told once";
    ASSERT_FALSE(warnings.empty());
    // After the reset the store still takes and returns new values.
    app.defaults().setString("after", "1");
    EXPECT_EQ(app.defaults().string("after"), "1");
}

// A file this user may not read is no damaged file: it is left as it is and never written over, the store starts
// empty, and the refusal is told once. Root reads every file, so the check runs as an unprivileged user in a child
// process when the test runs as root.
TEST(DefaultsTest, AFileThatMayNotBeReadIsToldAndLeftAlone) {
    test::AppHarness app;
    const auto file = app.defaults().file();
    std::ofstream(file, std::ios::trunc) << R"({"cityName": "北京"})";
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const auto check = [&] {
        // If dropping root fails, the child exits with code 3, which EXPECT_EXIT reports as a
        // failure.
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        auto previous = log::setSink([](log::Level, std::string_view) {});
        // Built straight on the unreadable file; setString still succeeds in memory.
        Defaults defaults(file);
        defaults.setString("cityName", "上海");
        log::setSink(previous);
        const bool told = defaults.takeRefusalNotice() && !defaults.takeRefusalNotice();
        // synchronize() returning false shows the store refuses to write over a file it could not
        // read.
        const bool alone = !defaults.takeLossNotice() && !defaults.synchronize() &&
                           !std::filesystem::exists(file.string() + ".damaged");
        // std::_Exit ends the child without unwinding, so this Defaults never runs its destructor
        // and only the exit code carries the result.
        std::_Exit(told && alone && defaults.string("cityName") == "上海" ? 0 : 1);
    };
    // EXPECT_EXIT runs check() in a child process, so setuid never changes the test process
    // itself.
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
    // The mode is restored so the parent can read the file and confirm its text is unchanged.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(platform::files::read(file), R"({"cityName": "北京"})");
}

// A well-formed file of a size no client writes is not read at launch (it would cost seconds and gigabytes): it is
// set aside like a damaged one. One under the limit is read as usual.
TEST(DefaultsTest, AnOversizedFileIsSetAsideUnread) {
    test::AppHarness app;
    const auto file = app.defaults().file();
    auto writeWithPadding = [&](std::uintmax_t padding) {
        std::ofstream(file, std::ios::trunc) << R"({"city": "北京", "pad": ")" << std::string(padding, 'a') << "\"}";
    };
    // The JSON around the padding adds 29 bytes, so this file is kMaxFileBytes - 35 bytes and
    // stays under the limit; the second one below is kMaxFileBytes + 29 and goes over it.
    writeWithPadding(Defaults::kMaxFileBytes - 64);
    app.restart();
    EXPECT_EQ(app.defaults().string("city"), "北京");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));

    writeWithPadding(Defaults::kMaxFileBytes);
    std::vector<std::string> warnings;
    auto previous = log::setSink([&](log::Level, std::string_view m) { warnings.emplace_back(m); });
    app.restart();
    log::setSink(previous);
    EXPECT_FALSE(app.defaults().contains("city"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    // Setting the file aside logs exactly one warning, and that warning names the size.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("too large"), std::string::npos) << warnings[0];
}

TEST(ConfigTest, OverrideFileReplacesKeysOneByOne) {
    test::AppHarness app;
    const auto overridePath = app.home() / "override.json";
    std::ofstream(overridePath) << R"({"apiHost": "127.0.0.1:9443", "extra": 5})";
    ::setenv("MULAN_CONFIG", overridePath.c_str(), 1);
    Config config = Config::load(app.services().home().bundle() / "config.json");
    ::unsetenv("MULAN_CONFIG");

    EXPECT_EQ(config.string("apiHost"), "127.0.0.1:9443");
    // A number in the override reads back as text.
    EXPECT_EQ(config.string("extra"), "5");
    // Keys absent from the override keep their bundled values.
    EXPECT_EQ(config.string("signingConstant").size(), 12u);  // kept from the bundle
    EXPECT_EQ(config.optionalString("absent"), std::nullopt);
}

TEST(FilesTest, AtomicWriteReplacesContentsAndHomeHasItsFolders) {
    test::AppHarness app;
    auto& home = app.services().home();
    EXPECT_TRUE(std::filesystem::is_directory(home.documents()));
    EXPECT_TRUE(std::filesystem::is_directory(home.caches()));
    EXPECT_TRUE(home.resource("config.json").has_value());
    EXPECT_FALSE(home.resource("missing.png").has_value());

    const auto path = home.documents() / "a.txt";
    ASSERT_TRUE(files::writeAtomically(path, "one"));
    ASSERT_TRUE(files::writeAtomically(path, "two"));
    EXPECT_EQ(files::read(path), "two");
    // A single entry in documents shows that neither write left a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.documents()), {}), 1);
}

TEST(LogTest, SecretsAreMaskedInEveryForm) {
    struct Case {
        std::string in, out;
    };
    // Query, JSON and "key: value" forms are all masked, and so are suffixed names such as
    // userToken and lists of several keys. A bare word with no value is left alone, and so is a
    // key such as phone that is not on the secret list.
    const std::vector<Case> cases{
        {"token=abc123&page=1", "token=***&page=1"},
        {R"({"password":"mulan123","phone":"138"})", R"({"password":"***","phone":"138"})"},
        {"sign: 0a1b2c, ok", "sign: ***, ok"},
        {"userToken=xyz", "userToken=***"},
        {"cvn2=123 cardNo=6222", "cvn2=*** cardNo=***"},
        {"tokens are fine without a value", "tokens are fine without a value"},
        {"phone=13800000001", "phone=13800000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(log::redact(c.in), c.out) << c.in;

    std::string seen;
    auto previous = log::setSink([&](log::Level, std::string_view m) { seen = m; });
    log::error("login failed for token=secretvalue");
    log::setSink(previous);
    // log::error applies the same redaction before the message reaches the sink.
    EXPECT_EQ(seen.find("secretvalue"), std::string::npos);
}

}  // namespace
}  // namespace mulan::platform
