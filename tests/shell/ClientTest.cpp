/*
 * Runs a whole client in a temporary home folder: each test builds a Client from Options, starts
 * it, drives it through the shell's Interpreter or the platform services, then checks what stays
 * in the home after stop. Without an API host the client brings up its own sandbox; with one it
 * uses the given host and CA file. LogCapture routes every log line into one string so a test can
 * search it. Tests that restart or start a second client rely on the stores in the home, not on
 * memory, to bring back sessions, permissions and the phone's position.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "Services/Singleton/JXSingleton.h"
#include "app/AppDelegate.h"
#include "app/LaunchImageViewController.h"
#include "mulan-sandbox/SandboxServer.h"
#include "mulan/Client.h"
#include "mulan/Interpreter.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/outside/Location.h"
#include "platform/outside/Push.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/TextChecks.h"

namespace mulan::shell {
namespace {

namespace fs = std::filesystem;

using test::has;

// Every log line of the test, at every level.
class LogCapture {
public:
    // Saves the current level and raises it to Debug so that lines below the usual level are
    // captured too; setSink hands back the sink it replaces, which is kept for the destructor.
    LogCapture() : level_(platform::log::level()) {
        platform::log::setLevel(platform::log::Level::Debug);
        previous_ = platform::log::setSink([this](platform::log::Level, std::string_view message) {
            // The sink may be called from threads other than the test's, so appends here and reads
            // in text() share one mutex.
            std::lock_guard lock(mutex_);
            text_.append(message).append("\n");
        });
    }
    // Puts the earlier sink back before the level, so no line reaches this object once it is being
    // destroyed.
    ~LogCapture() {
        platform::log::setSink(std::move(previous_));
        platform::log::setLevel(level_);
    }
    std::string text() {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    platform::log::Level level_;
    platform::log::Sink previous_;
    std::mutex mutex_;
    std::string text_;
};

class ClientTest : public ::testing::Test {
protected:
    ClientTest() { options.home = home.path() / "mulan"; }
    // The destructor body runs before any member is destroyed, so the client is torn down while
    // home and options still exist.
    ~ClientTest() override { client.reset(); }

    // Client::start returns an error text, which is empty on success.
    void start() {
        client = std::make_unique<Client>(options);
        ASSERT_EQ(client->start(), "");
    }
    // A missing or unreadable file reads as an empty string, so a check that a secret is absent
    // would pass on it; the keychain is therefore also checked to be non-empty.
    std::string file(const fs::path& relative) { return platform::files::read(options.home / relative).value_or(""); }

    test::TempDir home;
    Options options;
    std::unique_ptr<Client> client;
};

// Without apiHost in the options, start brings up the built-in sandbox and points both hosts and
// the CA file of the configuration at it; the default screen is 375 by 667 points.
TEST_F(ClientTest, ARunAgainstTheSandboxKeepsItsDatabaseAndDefaultsInTheHome) {
    start();
    auto* sandbox = client->sandbox();
    ASSERT_NE(sandbox, nullptr);
    auto& config = platform::Services::current().config();
    EXPECT_EQ(config.string("apiHost"), sandbox->host());
    EXPECT_EQ(config.string("webHost"), sandbox->host());
    EXPECT_EQ(config.string("caFile"), sandbox->caFile().string());
    EXPECT_EQ(platform::Services::current().home().root(), options.home);
    EXPECT_EQ(ui::Application::shared().screen().size, (ui::Size{375, 667}));
    // Launched as the phone launches: the launch screen is the window's root.
    EXPECT_TRUE(std::dynamic_pointer_cast<LaunchImageViewController>(AppDelegate::shared().window->rootViewController()));
    // The database exists in Documents right after start; the boot page picture awaited next only
    // lands there after the HTTPS request has passed the certificate check against the sandbox's
    // CA.
    EXPECT_TRUE(fs::is_regular_file(options.home / "Documents" / "raZodaDaz-public.sqlite"));

    // The boot page request goes over real HTTPS to the sandbox, whose certificate the client checks against its CA.
    ASSERT_TRUE(platform::RunLoop::main().waitFor([&] { return fs::exists(options.home / "Documents" / "adsPic.png"); }, 20));

    // stop writes the defaults file and uninstalls the platform services, so every config check
    // has to come before it.
    client->stop();
    EXPECT_TRUE(fs::is_regular_file(options.home / "Library" / "Preferences" / "defaults.json"));
    EXPECT_FALSE(platform::Services::isInstalled());
}

TEST_F(ClientTest, NoSecretReachesTheDefaultsTheLogsOrThePrintedScreen) {
    // Installed before start, so the log of the whole run, sign-in requests included, lands in
    // log.
    LogCapture log;
    options.screen = {320, 568};
    start();
    EXPECT_EQ(ui::Application::shared().screen().size, (ui::Size{320, 568}));
    // Location is allowed, so that no pre-prompt comes up while the sign-ins run (the phone keeps the answer).
    platform::SimulatedLocationService::installed().setAuthorizationStatus(
        platform::AuthorizationStatus::AuthorizedWhenInUse);
    // restart works only for an Interpreter given this callback; without one the command answers
    // that it is not available.
    Interpreter shell({.restart = [this] { return client->restart(); }});

    // The password typed into a secure field shows as bullets.
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    // A separate alert-level window holds the secure field while the password is typed and the
    // screen is printed both as text and as an SVG picture.
    window->setWindowLevel(ui::WindowLevel::Alert);
    auto password = std::make_shared<ui::TextField>(ui::Rect{20, 100, 280, 40});
    password->setPlaceholder("请输入密码");
    password->setSecureTextEntry(true);
    window->addSubview(password);
    window->makeKeyAndVisible();
    ASSERT_EQ(shell.execute("type 请输入密码 mulan123").error, "");
    ASSERT_EQ(password->text(), "mulan123");
    // printed keeps everything shown while the password field was on screen, to be searched for
    // the secrets at the end.
    std::string printed = shell.execute("screen").output + ui::svgPictureOfScreen();
    // Dropping the window takes the field off the screen before the sign-ins run.
    window.reset();

    // The failed attempt sends the password too, so its request is also in the log that is
    // searched later.
    EXPECT_EQ(shell.execute("sign-in 13800000001 wrong-password").error, "sign-in: 手机号或密码错误");
    Reply signedIn = shell.execute("sign-in 13800000001 mulan123");
    ASSERT_EQ(signedIn.error, "");
    EXPECT_EQ(signedIn.output, "signed in as 王晓明");
    // The token stored by the sign-in is read back from the secret store; it is the main value the
    // final loop looks for.
    const std::string token = platform::SecretStore::standard().get("token").value_or("");
    ASSERT_FALSE(token.empty());

    // The next launch restores the session from the stores.
    ASSERT_EQ(shell.execute("restart").error, "");
    // After restart the client starts over on the same home, and the user model is filled again
    // from the stores alone.
    EXPECT_EQ(JXSingleton::shareInstance().global.userModel.token, token);
    EXPECT_EQ(JXSingleton::shareInstance().global.userModel.phone, "13800000001");
    EXPECT_NE(client->sandbox(), nullptr);
    EXPECT_EQ(platform::SimulatedLocationService::installed().authorizationStatus(),
              platform::AuthorizationStatus::AuthorizedWhenInUse);
    printed += shell.execute("screen").output;
    client->stop();

    // Read after stop, when the stores have been written; the phone number is expected in the
    // defaults, and only the token and the password must stay out.
    const std::string defaults = file("Library/Preferences/defaults.json");
    EXPECT_TRUE(has(defaults, "\"13800000001\"")) << defaults;
    const std::string keychain = file("Library/Keychain/keychain.dat");
    EXPECT_FALSE(keychain.empty());
    const std::string database = file("Documents/raZodaDaz-public.sqlite");
    const std::string logged = log.text();
    // Shows that the sink saw the sign-in request, so an empty log cannot make the absence checks
    // pass.
    EXPECT_TRUE(has(logged, "login.do")) << "the log is captured";
    // Each secret is searched in the defaults, the keychain, the database, the whole log,
    // everything printed and the sign-in reply.
    for (const std::string& secret : {token, std::string("mulan123")}) {
        EXPECT_FALSE(has(defaults, secret)) << defaults;
        EXPECT_FALSE(has(keychain, secret));
        EXPECT_FALSE(has(database, secret));
        EXPECT_FALSE(has(logged, secret)) << logged;
        EXPECT_FALSE(has(printed, secret)) << printed;
        EXPECT_FALSE(has(signedIn.output, secret));
    }
}

// Permission answers, the position and the push answer must survive in the home across two Client
// lifetimes.
TEST_F(ClientTest, ThePhoneRemembersPermissionsAcrossProcessesOverOneHome) {
    start();
    auto& location = platform::SimulatedLocationService::installed();
    ASSERT_EQ(location.authorizationStatus(), platform::AuthorizationStatus::NotDetermined);
    // The person answers the prompts of the first launch and moves the phone.
    auto manager = std::make_shared<platform::LocationManager>();
    manager->requestWhenInUseAuthorization();
    platform::PushService::shared().registerForRemoteNotificationTypes(7, std::nullopt);
    Interpreter shell;
    // The location command moves the simulated phone; the wait lets the when-in-use request be
    // answered on the run loop.
    ASSERT_EQ(shell.execute("location 30.2741 120.1551").error, "");
    ASSERT_TRUE(platform::RunLoop::main().waitFor(
        [&] { return location.authorizationStatus() == platform::AuthorizationStatus::AuthorizedWhenInUse; }, 5));
    // stop and then reset end the first client completely before a second one is made over the
    // same home.
    client->stop();
    client.reset();

    // A new process over the same home: nothing is asked again, and the phone is where it was.
    start();
    // installed() is asked again because the new client installs a fresh service, whose values can
    // only come from the home.
    auto& again = platform::SimulatedLocationService::installed();
    EXPECT_EQ(again.authorizationStatus(), platform::AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(again.position, (platform::Coordinate{30.2741, 120.1551}));
    EXPECT_EQ(platform::SimulatedPushService::installed().notificationsAnswer, true);
    // No authorization request was made: the second launch found the stored answer and did not
    // prompt.
    EXPECT_EQ(again.authorizationRequests, 0);
}

// The test runs its own SandboxServer and passes its host and CA file as an outside API host, so
// the client starts no sandbox of its own and takes both hosts exactly as given.
TEST_F(ClientTest, AnotherHostIsUsedAsGivenWithItsCaFile) {
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    options.apiHost = server.host();
    options.webHost = "127.0.0.1:9";
    options.caFile = server.caFile();
    start();
    EXPECT_EQ(client->sandbox(), nullptr);
    auto& config = platform::Services::current().config();
    EXPECT_EQ(config.string("apiHost"), server.host());
    EXPECT_EQ(config.string("webHost"), "127.0.0.1:9");
    EXPECT_EQ(config.string("caFile"), server.caFile().string());
    Interpreter shell;
    // Signing in over the given host succeeds only if the given CA file is used to check its
    // certificate.
    EXPECT_EQ(shell.execute("sign-in 13800000002 mulan123").output, "signed in as 李建国");
    // The client is stopped before the server it talks to.
    client->stop();
    server.stop();
}

}  // namespace
}  // namespace mulan::shell
