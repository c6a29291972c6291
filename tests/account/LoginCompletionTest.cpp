/*
 * Tests the end of a sign-in through the login fixture: the login request's form fields, how the
 * session is stored and announced, push alias retries, the saved-account table, and what reaches
 * storage and the log. They also cover the fuel-grade sheet that may come before the home screen,
 * failed answers, and the home stack built afterwards. Each test opens the login screen, signs in,
 * and waits for the home screen or for the server's answers. It then reads the fake server's
 * recorded requests, the shared global model, the user-defaults cache and the simulated push and
 * analytics services. One test snapshots all of this inside the login notification to check what
 * is already done when it is posted.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Database/LocalDatabases.h"
#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/GasView.h"
#include "account/LoginFixture.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/secrets/SecretStore.h"
#include "support/FakePush.h"

namespace mulan {
namespace {

using test::json;

bool isHexDigits(const std::string& text, std::size_t count) {
    // True only when the text has exactly count characters, all of them lowercase hex digits;
    // uppercase letters fail.
    return text.size() == count && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoginCompletionTest : public test::LoginFixture {
protected:
    GlobalModel& global() { return JXSingleton::shareInstance().global; }
    std::vector<AccountModel> saved() { return AccountModel::getAccount(); }
};

TEST_F(LoginCompletionTest, APasswordLoginSendsTheTypedValuesAndLandsOnTheHomeScreen) {
    open();
    signIn("13800000001", "mulan123");
    waitForHome();

    auto sent = requestsTo(test::kLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].formValue("phone"), "13800000001");
    EXPECT_EQ(sent[0].formValue("password"), "mulan123");
    EXPECT_EQ(sent[0].formValue("appType"), "IOS");
    EXPECT_EQ(sent[0].formValue("version"), test::kVersion);
    EXPECT_TRUE(isHexDigits(sent[0].formValue("deviceNum").value_or(""), 32));
    // The login request is sent without any token field at all.
    EXPECT_FALSE(sent[0].formValue("token"));

    // The fuel-grade check carries the new session.
    auto check = requestsTo(test::kFuelListPath);
    ASSERT_EQ(check.size(), 1u);
    // The check carries the token that this login's answer handed out.
    EXPECT_EQ(check[0].queryValue("token"), "tok-pw");

    // The home screen is the only screen of a new stack in the application window.
    auto root = std::dynamic_pointer_cast<AbsNavigationController>(AppDelegate::shared().window->rootViewController());
    ASSERT_TRUE(root);
    // The home screen sits in a new navigation stack, not in the fixture's stack.
    EXPECT_NE(root, stack);
    ASSERT_EQ(root->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeViewController>(root->viewControllers()[0]));
    EXPECT_EQ(login->view()->superview(), nullptr);
}

TEST_F(LoginCompletionTest, ACodeLoginSendsItsSevenParametersAndWritesNoSavedAccount) {
    open();
    ASSERT_TRUE(test::tapText("无密码登录"));
    signIn("13800000006", "135790");
    waitForHome();

    auto sent = requestsTo(test::kCodeLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    const test::Pairs expected{{"phone", "13800000006"}, {"authCode", "135790"}, {"appType", "IOS"},
                               {"inviteCode", ""},       {"channel", ""},        {"version", test::kVersion}};
    // The key is streamed into each check so a failure names the field.
    for (const auto& [key, value] : expected) EXPECT_EQ(sent[0].formValue(key), value) << key;
    EXPECT_TRUE(isHexDigits(sent[0].formValue("deviceNum").value_or(""), 32));
    // The phone of the user is the typed one, not the server's.
    EXPECT_EQ(global().userModel.phone, "13800000006");
    EXPECT_EQ(global().userModel.token, "tok-code");
    // A code login leaves the saved-account list empty.
    EXPECT_TRUE(saved().empty());
    // The login's one event comes first; the home screen's own follow it.
    const auto events = platform::SimulatedAnalyticsService::installed().eventIds();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "login_success");
    // The login logs exactly one success event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "login_success"), 1);
}

// Everything up to the notification happens before the fuel-grade answer, on the login screen, in this order.
TEST_F(LoginCompletionTest, TheCompletionStoresTheSessionBeforeItLeavesTheLoginScreen) {
    global().isShowLoginAlert = true;
    // These are preset so the snapshot proves the completion overwrote them: the id becomes "77"
    // and the flag false.
    global().userModel.id = "old";
    struct Seen {
        int posts = 0;
        std::string object;
        std::optional<std::string> userId, phone, storedToken, alias;
        // alertFlag and editing start true so that a handler that never runs fails their
        // expectations as well as the post count.
        bool alertFlag = true;
        std::vector<std::string> events, tips;
        std::size_t savedAccounts = 0;
        bool onLoginScreen = false;
        bool editing = true;
    };
    auto seen = std::make_shared<Seen>();
    // The handler snapshots the state while the notification is being posted, so each field
    // records what the completion had done by then.
    notify::observe(
        seen, notify::LoginInRefresh, [this](Seen& record, const std::string& text) {
            ++record.posts;
            record.object = text;
            record.userId = global().userModel.id;
            record.phone = global().userModel.phone;
            record.alertFlag = global().isShowLoginAlert;
            record.storedToken = PUserDefaultsCache::getUserDefaultsCacheInstance().token();
            record.alias = platform::SimulatedPushService::installed().alias;
            record.events = platform::SimulatedAnalyticsService::installed().eventIds();
            record.tips = test::tips();
            record.savedAccounts = saved().size();
            record.onLoginScreen = test::topScreen() == login;
            // True if either text field still has focus; the completion is expected to have ended
            // editing.
            record.editing = login->accountTextField->isFirstResponder() || login->passwordTextField->isFirstResponder();
        });
    open();
    signIn("13800000001", "mulan123");
    waitForHome();

    EXPECT_EQ(seen->posts, 1);
    EXPECT_EQ(seen->object, "LoginRefresh");
    EXPECT_EQ(seen->userId, "77");
    EXPECT_EQ(seen->phone, "13800000001");
    EXPECT_FALSE(seen->alertFlag);
    EXPECT_EQ(seen->storedToken, "tok-pw");
    EXPECT_EQ(seen->events, std::vector<std::string>{"login_success"});
    EXPECT_EQ(seen->tips, std::vector<std::string>{"登录成功"});
    EXPECT_EQ(seen->savedAccounts, 1u);
    EXPECT_TRUE(seen->onLoginScreen);
    EXPECT_FALSE(seen->editing);
    settle();
    EXPECT_EQ(platform::SimulatedPushService::installed().alias, "77");
    // The alias is set after the notification, and a successful call is made only once.
    EXPECT_EQ(platform::SimulatedPushService::installed().tagCalls, 1);  // a success is not retried
    EXPECT_TRUE(login->loginButton->isEnabled());

    // The session survives a restart of the client.
    app.restart();
    EXPECT_EQ(PUserDefaultsCache::getUserDefaultsCacheInstance().token(), "tok-pw");
}

TEST_F(LoginCompletionTest, AFailingAliasIsSetFourTimesInAll) {
    auto push = std::make_shared<test::FakePush>();
    // Replaces the push service for this test only, so the alias calls go to the fake.
    platform::Services::current().set<platform::PushService>(push);
    open();
    signIn("13800000001", "mulan123");
    waitForHome();
    settle();
    EXPECT_EQ(push->aliases(), (std::vector<std::optional<std::string>>(4, std::string("77"))));
    // After settling, the alias was set four times and the screen's tryCount ends at 4.
    EXPECT_EQ(login->tryCount, 4);
}

TEST_F(LoginCompletionTest, TheSavedAccountIsInsertedThenRewrittenWithoutASecondRow) {
    open();
    signIn("13800000001", "first-pw");
    waitForHome();
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].password, "first-pw");
    EXPECT_EQ(saved()[0].headPic, "/upload/head/head-1.png");

    // Another phone in between, then the first again with a new password: it moves to the top.
    app.advance(5);
    server.route("POST", test::kLoginPath, test::signedIn(test::user("80", "13800000002", "tok-2")));
    open();
    ASSERT_TRUE(test::clearText(login->accountTextField));
    signIn("13800000002", "second-pw");
    waitForHome();
    app.advance(5);
    server.route("POST", test::kLoginPath, test::signedIn(test::user("77", "13800000001", "tok-3")));
    open();
    ASSERT_TRUE(test::clearText(login->accountTextField));
    signIn("13800000001", "changed-pw");
    waitForHome();

    auto rows = saved();
    // Signing in again with the first phone rewrites its row instead of adding one, and moves it
    // ahead of the second phone.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].phone, "13800000001");
    EXPECT_EQ(rows[0].password, "changed-pw");
    EXPECT_EQ(rows[1].phone, "13800000002");
}

TEST_F(LoginCompletionTest, NoPasswordReachesTheDatabaseTheDefaultsOrTheLog) {
    std::string logged;
    const auto level = platform::log::level();
    // Logs at debug level so the widest output is captured; the old sink and level are put back
    // before the checks run.
    platform::log::setLevel(platform::log::Level::Debug);
    auto previous = platform::log::setSink([&](platform::log::Level, std::string_view message) {
        logged += std::string(message) + "\n";
    });
    const std::string password = "Zq7-unique-pw";
    open();
    signIn("13800000001", password);
    waitForHome();
    // Flushes the defaults so their file is on disk before it is scanned.
    platform::Defaults::standard().synchronize();
    platform::log::setSink(previous);
    platform::log::setLevel(level);

    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].password, password);  // from the secret store
    const auto documents = platform::Services::current().home().documents();
    std::size_t databaseFiles = 0;
    // Scans every file in the documents directory for the password's raw bytes.
    for (const auto& entry : std::filesystem::directory_iterator(documents)) {
        ++databaseFiles;
        EXPECT_EQ(fileBytes(entry.path()).find(password), std::string::npos) << entry.path();
    }
    // At least one file must exist, so the scan above actually checks something.
    EXPECT_GE(databaseFiles, 1u);
    EXPECT_EQ(fileBytes(platform::Defaults::standard().file()).find(password), std::string::npos);
    // The secret store's own data file must not hold the password as plain bytes either.
    EXPECT_EQ(fileBytes(platform::SecretStore::standard().dataFile()).find(password), std::string::npos);
    // Some logging must have happened, so the absence check is meaningful.
    EXPECT_FALSE(logged.empty());
    EXPECT_EQ(logged.find(password), std::string::npos);
    // The table's own password column stays empty.
    auto db = LocalDatabases::openPublic();
    ASSERT_TRUE(db);
    auto rows = db->executeQuery("SELECT password FROM account");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("password"), "");
}

TEST_F(LoginCompletionTest, AnOwnerWithCarsLackingAFuelGradeSeesTheSheetFirst) {
    const json cars = json::array({{{"carId", "c1"}, {"carName", "大众朗逸"}, {"plateNum", "粤A12345"}},
                                   {{"carId", "c2"}, {"carName", "丰田卡罗拉"}, {"plateNum", "粤B54321"}}});
    server.route("GET", test::kFuelListPath, test::okAnswer({{"list", cars}}));
    open();
    signIn("13800000004", "mulan123");
    // Waits for the sheet to be created, then drains the run loop so its layout and contents are
    // in place.
    ASSERT_TRUE(app.waitFor([&] { return login->gasView != nullptr; }));
    app.runLoop().runUntilIdle();

    EXPECT_EQ(test::topScreen(), login);
    EXPECT_EQ(login->gasView->superview(), login->view().get());
    // The sheet covers the whole login view, and the login screen stays on top until it ends.
    EXPECT_EQ(login->gasView->frame(), login->view()->bounds());
    EXPECT_FALSE(test::viewsWithText("确认您爱车的燃油标号").empty());
    EXPECT_FALSE(test::viewsWithText("丰田卡罗拉").empty());
    ASSERT_TRUE(test::tapText("下次再说"));
    EXPECT_TRUE(homeIsRoot());
    // Choosing later leads home without any save request.
    EXPECT_TRUE(requestsTo(test::kFuelSavePath).empty());
}

TEST_F(LoginCompletionTest, AFailedFuelGradeCheckStillLeadsHome) {
    // Tries a refused answer, a success without a list, and a list that is not an array; each one
    // must still lead home without a sheet.
    for (const json& answer : {test::refusedAnswer("500", "服务器繁忙"), test::okAnswer(json::object()),
                               test::okAnswer({{"list", "none"}})}) {
        // Labels any failure with the answer being tried.
        SCOPED_TRACE(answer.dump());
        server.route("GET", test::kFuelListPath, answer);
        open();
        ASSERT_TRUE(test::clearText(login->accountTextField));
        signIn("13800000001", "mulan123");
        waitForHome();
        EXPECT_FALSE(login->gasView);
    }
}

TEST_F(LoginCompletionTest, AFailedLoginShowsTheServersMessageAndKeepsTheFields) {
    server.route("POST", test::kLoginPath, test::refusedAnswer("1004", "手机号或密码错误"));
    open();
    signIn("13800000001", "wrong-pw");
    ASSERT_TRUE(app.waitFor([&] { return !test::tips().empty(); }));
    EXPECT_EQ(test::tips(), std::vector<std::string>{"手机号或密码错误"});
    EXPECT_EQ(test::topScreen(), login);
    EXPECT_EQ(login->passwordTextField->text(), "wrong-pw");
    EXPECT_TRUE(login->loginButton->isEnabled());
    // A refused login stores no token and no saved account.
    EXPECT_FALSE(PUserDefaultsCache::getUserDefaultsCacheInstance().token());
    EXPECT_TRUE(saved().empty());

    // A success without the user's record is no session either.
    server.route("POST", test::kLoginPath, test::okAnswer(json::object(), "成功"));
    ASSERT_TRUE(test::tap(login->loginButton));
    waitForRequests(test::kLoginPath, 2);
    // Waits for the second request and for its answer before checking that no session was stored.
    waitForAnswers();
    EXPECT_FALSE(PUserDefaultsCache::getUserDefaultsCacheInstance().token());
    EXPECT_EQ(test::topScreen(), login);
}

TEST_F(LoginCompletionTest, TheButtonStaysDisabledWhileTheRequestRuns) {
    open();
    signIn("13800000001", "mulan123");
    EXPECT_FALSE(login->loginButton->isEnabled());
    // The tap fails because the loading overlay covers the screen, so only one request goes out.
    EXPECT_FALSE(test::tap(login->loginButton));  // the loading overlay covers the screen
    waitForHome();
    EXPECT_EQ(requestsTo(test::kLoginPath).size(), 1u);
}

TEST_F(LoginCompletionTest, ALoginPushedOverAnotherScreenEndsOnAFreshHomeStack) {
    ui::Application::shared().setScreenSize({375, 667});
    auto home = std::make_shared<HomeViewController>();
    auto navigation = std::make_shared<AbsNavigationController>(home);
    AppDelegate::shared().window = test::showInWindow(navigation);
    // The home screen's own loads answer first: a late answer must not show anything over the login being typed in.
    ASSERT_TRUE(app.settle());
    login = std::make_shared<LoginViewController>();
    navigation->pushViewController(login, true);
    // Waits out the push transition so the login screen is on top before signing in.
    app.advance(ui::kTransitionDuration);
    ASSERT_EQ(test::topScreen(), login);
    signIn("13800000001", "mulan123");
    waitForHome();
    auto root = std::dynamic_pointer_cast<AbsNavigationController>(AppDelegate::shared().window->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_NE(root, navigation);
    ASSERT_EQ(root->viewControllers().size(), 1u);
    // The new root holds a newly created home screen, not the one the login was pushed over.
    EXPECT_NE(root->viewControllers()[0], home);
}

}  // namespace
}  // namespace mulan
