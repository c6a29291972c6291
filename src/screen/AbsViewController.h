#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

class AppDelegateInterface;
class JXProgressHUD;
class PUserDefaultsCache;
struct GlobalModel;

// The base of nearly every screen: the four shared references, the client's own navigation bar with its back and
// right actions, short tips, and class operations for alerts and phone calls (the rest of the toolbox, the user's
// verification-state name among it, comes from AbsViewControllerToolbox). Screens that override viewDidLoad
// call the base's first: it installs the bar that their own set-up then fills. Main thread only.
class AbsViewController : public ui::ViewController,
                          public AbsViewControllerToolbox,
                          public AbsNavigationBarDelegate {
public:
    AbsViewController();
    std::string className() const override { return "AbsViewController"; }

    // The same objects for every screen, taken at creation.
    AppDelegateInterface* appDelegate;
    std::shared_ptr<JXProgressHUD> progressHUD;
    GlobalModel* globalModel;
    PUserDefaultsCache* userDefaults;

    // The screen's own bar, made when the view loads.
    const std::shared_ptr<AbsNavigationBar>& mCustomBar() const { return mCustomBar_; }
    // The application frame when the view loaded.
    ui::Rect deviceScreenFrame;

    void viewDidLoad() override;
    // Makes the bar, titles it with the screen's title, becomes its delegate and adds it to the view.
    void addNavigationBar();

    // Back: in a stack of two or more screens, lowers the loading overlay's count by one and pops this screen with
    // animation; otherwise nothing.
    void onLeftButtonPress() override;
    void onRightButtonPress() override {}

    // Pushes the screen onto this screen's navigation stack; nothing when this screen is in none.
    void push(const std::shared_ptr<ui::ViewController>& screen, bool animated = true);

    // A two-second tip over the screen's view.
    void showMessage(const std::optional<std::string>& text);

    // --- Alerts, calls and links ---

    // A platform alert with an empty title, the message and the single button "确定".
    static void alertViewDefault(const std::string& message);
    static void alertViewWithTitle(const std::string& title, const std::string& withMessageStr);
    // Places a call after the system's own confirmation; nothing for an absent or empty number; a device that cannot
    // call is told so in an alert.
    static void callTelephoneWithPhone(const std::optional<std::string>& phone, AbsViewController* atViewController);
    // Calls the service's hotline without a question.
    static void makingACall();
    // Asks "<name> : <phone>" with "取消" (0) and "呼叫" (1), and calls on 1.
    static void callRentOrOwnerWithName(const std::string& name, const std::optional<std::string>& phone);
    // Opens a download link through the system; only an https address with a host is opened (the link comes from
    // the server, and "tel://…" or an app's own scheme would act instead of showing the store).
    static void jumpToAppStore(const std::string& url);
    static bool isStoreAddress(const std::string& url);
    // The "tel://" address of a phone text: only digits, "+" and "-" are kept. Absent when none is left.
    static std::optional<std::string> telephoneURL(const std::optional<std::string>& phone);

private:
    std::shared_ptr<AbsNavigationBar> mCustomBar_;
};

}  // namespace mulan
