#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class NavigationController;

enum class StatusBarStyle { Default, LightContent };  // Default: dark content
// How a presented screen covers its presenter: FullScreen takes the presenter's view off the window until the
// dismissal; OverCurrentContext leaves it under the presented view (which may let it show through), and the
// presenter neither disappears nor appears again.
enum class ModalPresentationStyle { FullScreen, OverCurrentContext };

// How long an animated push, pop, presentation or dismissal takes; the "did" calls come after it.
constexpr double kTransitionDuration = 0.35;

// A screen: owns a view that is made when it is first asked for (loadView, then viewDidLoad) and is told when it
// appears and disappears. Screens override the life-cycle calls and call the base first. A screen lives in a
// window as its root, in a navigation stack, or presented modally over another screen. Touches that its view and
// what that view holds do not handle come to the screen; those it does not handle go on to the view that holds its
// view.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual std::string className() const { return "ViewController"; }

    // The view, loaded on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // Life cycle.
    virtual void loadView();  // a plain view of the screen's size
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }

    // Where the screen is.
    ViewController* parentViewController() const { return parent_; }
    NavigationController* navigationController() const;
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const;

    // Modal presentation over this screen (over the outermost screen that holds it). The presented screen's view
    // covers the window; the completion runs when the transition is over.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the screen this one presents, or, when it presents none, this screen itself.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // Set before presenting.
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;

    // The status bar.
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }

    // The view that holds this screen's view (the window for a root screen), if any.
    Responder* nextResponder() const override;

    // Appearance calls, made by windows, containers and presentation; containers forward them to their children.
    virtual void beginAppearanceTransition(bool appearing, bool animated);
    virtual void endAppearanceTransition();

protected:
    // Containers adopt and release their children.
    void adoptChild(ViewController& child) { child.parent_ = this; }
    void releaseChild(ViewController& child) {
        if (child.parent_ == this) child.parent_ = nullptr;
    }
    // Runs `finish` now, or after the transition's duration when animated; a later transition first finishes
    // the one still running.
    void runTransition(bool animated, std::function<void()> finish);
    void finishTransition();
    // Appearing or appeared: children that come in now must be told they appear.
    bool isOnScreen() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    ViewController* root();
    void adoptView();

    std::shared_ptr<View> view_;
    std::string title_;
    ViewController* parent_ = nullptr;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<View> presenterView_;  // the presenting screen's view, taken off the window while covered
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::function<void()> pendingTransition_;
    platform::Timer transitionTimer_;
};

}  // namespace mulan::ui
