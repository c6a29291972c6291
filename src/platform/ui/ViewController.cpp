/*
 * Makes the screen's view on first use and drives its appear and disappear calls, modal
 * presentation and dismissal. view() runs loadView, falls back to a plain view, links that view
 * back to this screen as its next responder, then calls viewDidLoad. begin/endAppearanceTransition
 * step through four states and ignore a second call in the same direction. Presentation always
 * works on the outermost screen (root). It adds or removes views in the window at once and defers
 * the "did" calls and the completion through runTransition, which keeps one pending finish and a
 * timer; each new transition first runs the pending one through finishTransition.
 */
#include "platform/ui/ViewController.h"

#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    transitionTimer_.cancel();
    // The link is cleared only while it still points here, since setView on another screen may
    // have taken the view over.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        loadView();
        // A loadView override that sets no view still gets a plain one, so view() never returns
        // null.
        if (!view_) view_ = std::make_shared<View>();
        adoptView();
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    view_ = std::move(view);
    adoptView();
}

// The view hands the touches it does not handle to this screen.
void ViewController::adoptView() {
    if (view_) view_->controller_ = this;
}

Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

void ViewController::loadView() {
    // With no application the bounds of a default Screen are used.
    const Rect bounds = Application::find() != nullptr ? Application::find()->screenBounds() : Screen{}.bounds();
    view_ = std::make_shared<View>(bounds);
    view_->setBackgroundColor(Color::whiteColor());
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // The parent's view is marked for layout because it may show this title; a parent whose view
    // is not loaded is left alone, so setTitle never forces a load.
    if (parent_ != nullptr && parent_->isViewLoaded()) parent_->view_->setNeedsLayout();
}

NavigationController* ViewController::navigationController() const {
    // The walk starts at the parent, not at this screen, so a navigation controller gets the one
    // that holds it, not itself.
    for (ViewController* vc = parent_; vc != nullptr; vc = vc->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(vc)) return nav;
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    // The walk starts at this screen, so a child inside a presented container finds the screen
    // that presented the container.
    for (const ViewController* vc = this; vc != nullptr; vc = vc->parent_) {
        if (vc->presenting_ != nullptr) return vc->presenting_;
    }
    return nullptr;
}

ViewController* ViewController::root() {
    ViewController* vc = this;
    while (vc->parent_ != nullptr) vc = vc->parent_;
    return vc;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Repeated calls are ignored, so viewWillAppear runs once per appearance; view() loads the
        // view first so overrides can use it.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition() {
    // The "did" call gets the animated flag recorded at the matching begin; in a settled state
    // nothing happens.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
}

void ViewController::runTransition(bool animated, std::function<void()> finish) {
    // An earlier pending finish runs first, so its "did" calls and completion come before this
    // transition's.
    finishTransition();
    if (!animated || !platform::Services::isInstalled()) {
        finish();
        return;
    }
    // The transition is under way until its finish has run (or is dropped with this screen).
    pendingTransition_ = [finish = std::move(finish), underWay = beginAnimation()] { finish(); };
    // A weak pointer, so a timer that fires after the screen is gone does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    transitionTimer_ = platform::RunLoop::main().after(kTransitionDuration, [weak] {
        if (auto self = weak.lock()) self->finishTransition();
    });
}

void ViewController::finishTransition() {
    transitionTimer_.cancel();
    if (!pendingTransition_) return;
    auto finish = std::move(pendingTransition_);
    // Cleared explicitly because a moved-from std::function is left in an unspecified state; this
    // also stops a finish that starts another transition from running twice.
    pendingTransition_ = nullptr;
    finish();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    // Presenting from a child, such as a screen in a navigation stack, presents over the whole
    // outermost screen.
    ViewController* host = root();
    Window* window = host->isViewLoaded() ? host->view_->window() : nullptr;
    // Refuses a null screen, a second presentation, a host whose view is not in a window, and the
    // host presenting itself.
    if (!controller || host->presented_ || window == nullptr || controller.get() == host) {
        platform::log::warn("ui: a screen can only present one screen, and only while it is in a window");
        return;
    }
    host->finishTransition();
    host->presented_ = controller;
    controller->presenting_ = host;
    const auto& presentedView = controller->view();
    // The presented view fills the window and goes in front of every other subview.
    presentedView->setFrame(window->bounds());
    window->addSubview(presentedView);
    const bool overContext = controller->modalPresentationStyle == ModalPresentationStyle::OverCurrentContext;
    controller->beginAppearanceTransition(true, animated);
    // Over the current context the host stays in its appearance state, so it gets neither call.
    if (!overContext) host->beginAppearanceTransition(false, animated);
    host->runTransition(animated, [host, controller, overContext, completion = std::move(completion)] {
        // A full-screen presentation takes the covered screen's view off the window until the dismissal.
        if (!overContext && host->view_->window() != nullptr && host->view_->window() == controller->view_->window()) {
            host->presenterView_ = host->view_;
            host->view_->removeFromSuperview();
        }
        controller->endAppearanceTransition();
        if (!overContext) host->endAppearanceTransition();
        if (completion) completion();
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    // When the outermost screen presents something, that is dismissed; otherwise this screen was
    // itself presented and its presenter dismisses it.
    ViewController* host = root()->presented_ ? root() : presentingViewController();
    if (host == nullptr || !host->presented_) return;
    host->finishTransition();
    auto presented = host->presented_;
    // A presentation nested on top is dismissed first, without animation.
    if (presented->presented_) presented->dismissViewControllerAnimated(false);
    Window* window = presented->view_->window();
    // The covered view goes back only if nothing else has re-parented it, and below the presented
    // view so that view stays in front while it animates out.
    if (auto covered = host->presenterView_.lock(); covered && window != nullptr && covered->superview() == nullptr) {
        window->insertSubviewBelow(covered, *presented->view_);
    }
    host->presenterView_.reset();
    const bool overContext = presented->modalPresentationStyle == ModalPresentationStyle::OverCurrentContext;
    presented->beginAppearanceTransition(false, animated);
    if (!overContext) host->beginAppearanceTransition(true, animated);
    host->runTransition(animated, [host, presented, overContext, completion = std::move(completion)] {
        presented->view_->removeFromSuperview();
        presented->endAppearanceTransition();
        if (!overContext) host->endAppearanceTransition();
        // The links are cleared only when the transition ends, so presentingViewController still
        // finds the host during the animation.
        host->presented_.reset();
        presented->presenting_ = nullptr;
        if (completion) completion();
    });
}

}  // namespace mulan::ui
