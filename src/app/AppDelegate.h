#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/Models/SearchModels.h"
#include "app/JXVersionUpdateMenu.h"
#include "controls/JXActiveMenu.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Payment.h"
#include "platform/outside/Push.h"
#include "platform/outside/Shortcuts.h"
#include "platform/outside/Spotlight.h"
#include "screen/AppDelegateInterface.h"

namespace mulan {

namespace ui {
class Window;
class ViewController;
}
class LaunchImageViewController;
class PUserDefaultsCache;

// The application's delegate: one per run of the client (a facility of the installed platform services). Screens
// reach what they need of it (window, social-login flag, payment callback) through AbsViewController::appDelegate,
// typed as the screen floor's AppDelegateInterface.
//
// At launch it sets the client up (window, web user agent, session, outside services), shows the launch screen and,
// when that is done, chooses the real root: the first-launch guide after an installation or update, else a stack
// over the home screen for a stored session or over the login screen. It is also the client's door for what comes
// from outside the running screens: push messages, URLs with which payment and social apps return, home-screen
// shortcuts and Spotlight results, and the application's life-cycle events. Main thread only.
class AppDelegate : public AppDelegateInterface,
                    public std::enable_shared_from_this<AppDelegate>,
                    public platform::PushReceiver,
                    public platform::ChatPayResponder,
                    public JXActiveMenuDelegate,
                    public JXVersionUpdateMenuDelegate {
public:
    // The launch option that holds a home-screen shortcut.
    static constexpr const char* kLaunchShortcutItemKey = "UIApplicationLaunchOptionsShortcutItemKey";
    // The dotted version for which the guide was last left; "AppVersion" keeps the joined-digit number beside it
    // for installs that read only that.
    static constexpr const char* kShortVersionKey = "AppShortVersion";

    // The running client's delegate, made on first use.
    static AppDelegate& shared();

    PUserDefaultsCache* userDefaultsCache = nullptr;
    std::int64_t currentAppVersionNum = 0;  // the running short version with its dots removed
    std::int64_t appVersionNum = 0;         // the same of the server's newest version
    std::optional<AppVersionModel> versionModel;
    std::shared_ptr<LaunchImageViewController> launchImageViewController;  // kept for the whole run
    std::int64_t badgeTotal = 0;
    std::int64_t actionType = 0;            // type of the last push message
    std::optional<std::string> paramId;     // its parameter (an order or car id…)
    nlohmann::json launchOptions = nlohmann::json::object();

    // A push message whose screen was asked for while no home screen existed yet (the launch screen or the guide
    // was the root): kept, and told to the home screen when a stack over it becomes the root.
    struct PendingPush {
        std::int64_t actionType = 0;
        std::optional<std::string> paramId;
        std::optional<BannerModel> banner;
        // The user info of "PushNotification" that routes this message: "actionType", "paramId", "banner".
        nlohmann::json userInfo() const;
    };
    std::optional<PendingPush> pendingPush;

    // --- Launch and root choice ---

    // Launch: returns true, or false when a home-screen shortcut started the client (it is not acted on).
    bool didFinishLaunchingWithOptions(const nlohmann::json& options);
    // Registers the web views' agent: the platform's own, then "/JXiOS" and the short version.
    void setWebViewUserAgent();
    // The launch screen is done: the permission pre-prompt while location is undetermined, then the root.
    void jumpFromLaunchScreen();
    // First root choice: the guide after an installation or update, else push registration, a stack over home or
    // login, and the version check.
    void removeNewGuideVC();
    // Root choice when the guide's start button is pressed: records the version, then a stack over home or login.
    void setWelcomeToRootViewController();
    // Whether the guide is due: the stored version is older than the running one.
    bool isGuideDue() const;
    void configureMapAPIKey();
    void configQFPlateInfo();
    void analyticsTrack();
    void configQF();
    // Sends the user back to the login screen with a message: clears the push alias, stops observing
    // "RefreshValidate", alerts the text and makes a stack over the login screen the root.
    void showLoginViewController(const std::string& text);
    // The analytics service's online configuration arrived; the client uses none of it.
    void onlineConfigCallBack(const platform::Notification&) {}

    // --- Life cycle ---

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    // Tells the launch screen the city to refresh the boot page for.
    void loadLaunchImage();

    // --- Push ---

    // Push registration (the permission pre-prompt's button; the first root choice).
    void activeMenuDidClickDestructiveButton(JXActiveMenu& menu) override;
    void registerForPushMessages();
    void didRegisterUserNotificationSettings(unsigned types) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& deviceToken) override;
    void didReceiveRemoteNotification(const nlohmann::json& payload,
                                      std::function<void(platform::FetchResult)> completion) override;
    // Older systems: the payload goes to the push service only.
    void didReceiveRemoteNotification(const nlohmann::json& payload) override;
    // The alert of a message that opens a screen: "取消" and "查看".
    void pushMethod(const std::string& text);
    // With a stack over the home screen at the root: restores a kept message into actionType, paramId and the
    // global banner, and posts "PushNotification" for the home screen. The root choices and the shortcut call it
    // after they put a home screen up; a home screen reached otherwise (after a login) calls it when it loads.
    void actOnPendingPush();

    // --- URLs and payments ---

    // A URL with which another app returned to the client; true when it was taken.
    bool returnUrl(const std::string& url);
    bool openURL(const std::string& url) { return returnUrl(url); }
    // Starts a payment of the chat-and-pay platform with the server's answer to the payment request.
    void payWithWxPay(const nlohmann::json& answer) override;
    void onResp(const platform::ChatPayResponse& response) override;

    // --- Shortcuts, Spotlight, car labels ---

    void performActionForShortcutItem(const platform::ShortcutItem& item, const std::function<void(bool)>& completion);
    bool continueUserActivity(const platform::UserActivity& activity);
    // The whole text is one integer (blanks around it allowed).
    static bool isPureInt(const std::string& text);
    // Loads the car labels and the map pins they name.
    void getCarListTags();

    // --- Version check ---

    void checkVersion();
    void onCheckVersionAction();
    // Shows the update prompt; while the permission pre-prompt is up it waits until that is answered, since the
    // later cover would take the key window and leave the pre-prompt's button out of reach.
    void showActiveMenuWithUpdateFlag(bool forced);
    void versionUpdateMenuDidClickCancelButton(JXVersionUpdateMenu& menu) override;
    void versionUpdateMenuDidClickUpdateButton(JXVersionUpdateMenu& menu) override;

private:
    // Whether the window's root is a stack over a home screen.
    bool homeIsRoot() const;
    std::weak_ptr<JXActiveMenu> authorizationMenu_;  // the permission pre-prompt while it lives
    std::optional<bool> waitingUpdatePrompt_;         // an update prompt (forced or not) waiting for it
    bool isAuthorizationMenuUp() const;

    // A new stack over the home screen when a session token is stored, else over the login screen, as the root.
    void showRootStack();
    std::shared_ptr<ui::ViewController> rootScreenForSession() const;
};

}  // namespace mulan
