/*
 * Keeps a stack of screens and shows the top one's view under a NavigationBar inside a container
 * view that it creates in loadView. Every stack change goes through replaceStack. It adopts the
 * kept and new screens as children, releases those that left, swaps the top views in the container
 * and sends the appearance calls. The container's layout calls layoutChildren back through a weak
 * pointer. The bar and all placement exist only once the view has loaded, so each method that
 * touches them checks isViewLoaded first.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan::ui {

namespace {

// The stack's own view: lays out the bar and the top screen.
class NavigationView : public View {
public:
    NavigationView(const Rect& frame, std::weak_ptr<ViewController> owner) : View(frame), owner_(std::move(owner)) {}
    void layoutSubviews() override {
        // The cast assumes the owner is a NavigationController; loadView is the only place that
        // makes this view, passing weak_from_this(). Once the controller is gone, layout does
        // nothing.
        if (auto owner = std::static_pointer_cast<NavigationController>(owner_.lock())) owner->layoutChildren();
    }

private:
    // Weak, so that the view does not by itself keep its controller alive.
    std::weak_ptr<ViewController> owner_;
};

// Matches by pointer identity, not by value.
bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const std::shared_ptr<ViewController>& vc) {
    return std::find(list.begin(), list.end(), vc) != list.end();
}

}  // namespace

NavigationBar::NavigationBar(const Rect& frame)
    : View(frame), titleLabel_(std::make_shared<Label>()), backButton_(std::make_shared<Button>(Rect{}, ButtonType::System)) {
    setBackgroundColor(Color::white(0.97));
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    backButton_->setTitle("返回");
    addSubview(backButton_);
    addSubview(titleLabel_);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // A null root leaves the stack empty.
    if (root) {
        adoptChild(*root);
        stack_.push_back(std::move(root));
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    // Called only so that the view, and with it bar_, has been loaded before bar_ is returned.
    view();
    return bar_;
}

void NavigationController::loadView() {
    // Without an Application the default Screen bounds are used.
    const Rect bounds = Application::find() != nullptr ? Application::find()->screenBounds() : Screen{}.bounds();
    auto container = std::make_shared<NavigationView>(bounds, weak_from_this());
    setView(container);
    bar_ = std::make_shared<NavigationBar>(Rect{0, 0, bounds.width(), kBarHeight});
    bar_->setHidden(barHidden_);
    bar_->backButton()->addTarget(this, "popViewControllerAnimated", ControlEvent::TouchUpInside,
                                  platform::bindWeak(*this, [](NavigationController& navigation) {
                                      navigation.popViewControllerAnimated(true);
                                  }));
    container->addSubview(bar_);
    // Only the top screen's view goes into the container. It sits below the bar so the bar stays
    // in front.
    if (auto top = topViewController()) container->insertSubviewBelow(top->view(), *bar_);
    layoutChildren();
}

Rect NavigationController::childFrame() const {
    // view() is not const, hence the cast. Before loading the bounds are an empty rect. With a
    // loaded 320x568 view and the bar shown, the result is {0, 64, 320, 504}.
    const Rect bounds = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds() : Rect{};
    if (barHidden_) return bounds;
    return {0, kBarHeight, bounds.width(), bounds.height() - kBarHeight};
}

void NavigationController::layoutChildren() {
    // bar_ is only created in loadView, so nothing may run before that.
    if (!isViewLoaded()) return;
    const auto& container = view();
    bar_->setFrame({0, 0, container->bounds().width(), kBarHeight});
    bar_->setHidden(barHidden_);
    auto top = topViewController();
    bar_->titleLabel()->setText(top ? top->title() : std::string());
    // The title keeps 80 points clear on each side, the back button's width. On a 320-wide bar
    // that gives {80, 20, 160, 44}. The width is clamped at 0 for bars narrower than 160.
    bar_->titleLabel()->setFrame({80, 20, std::max(0.0, bar_->frame().width() - 160), 44});
    bar_->backButton()->setFrame({0, 20, 80, 44});
    // There is only somewhere to go back to with two or more screens.
    bar_->backButton()->setHidden(stack_.size() < 2);
    for (const auto& vc : stack_) {
        // Only views sitting in the container are resized. During a transition that includes the
        // outgoing top's view as well as the new one.
        if (vc->isViewLoaded() && vc->view()->superview() == container.get()) vc->view()->setFrame(childFrame());
    }
}

// The animated flag is ignored; the bar shows or hides at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) layoutChildren();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    // A null or already stacked controller is ignored, so a push never creates a duplicate.
    if (!controller || contains(stack_, controller)) return;
    auto stack = stack_;
    stack.push_back(controller);
    replaceStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped.
    if (stack_.size() < 2) return nullptr;
    auto stack = stack_;
    stack.pop_back();
    auto removed = replaceStack(std::move(stack), animated);
    // Only the old top left the stack, so it is the one returned.
    return removed.empty() ? nullptr : removed.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return {};
    return replaceStack({stack_.front()}, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController& controller,
                                                                                       bool animated) {
    // Matched by address. The found controller stays as the new top. When it is not in the stack,
    // nothing changes and nothing is returned.
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& vc) { return vc.get() == &controller; });
    if (it == stack_.end()) return {};
    return replaceStack({stack_.begin(), it + 1}, animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    replaceStack(std::move(controllers), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::replaceStack(
    std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    finishTransition();
    // Null entries are dropped, so topViewController never returns a null from a non-empty stack.
    std::erase(stack, nullptr);
    const auto oldStack = stack_;
    const auto oldTop = topViewController();
    stack_ = std::move(stack);
    for (const auto& vc : stack_) adoptChild(*vc);
    const auto newTop = topViewController();

    std::vector<std::shared_ptr<ViewController>> removed;
    for (const auto& vc : oldStack) {
        if (contains(stack_, vc)) continue;
        removed.push_back(vc);
        // Releasing the old top is deferred until it has been told it disappeared, either just
        // below or in the transition's completion.
        if (vc != oldTop) releaseChild(*vc);
    }
    const bool oldTopRemoved = oldTop && !contains(stack_, oldTop);
    // With the same top, or no view yet, there are no views to swap and no appearance calls; the
    // stack change only needs a relayout.
    if (oldTop == newTop || !isViewLoaded()) {
        if (oldTopRemoved) releaseChild(*oldTop);
        if (isViewLoaded()) layoutChildren();
        return removed;
    }

    const auto& container = view();
    // Pushing means the new top was not in the old stack. For [A] to [A, B], B goes in right below
    // the bar, over A. For [A, B] to [A], A goes in below B's view so B covers it until the
    // completion removes B.
    const bool pushing = newTop && !contains(oldStack, newTop);
    const bool onScreen = isOnScreen();
    if (newTop) {
        const auto& incoming = newTop->view();
        incoming->setFrame(childFrame());
        const bool outgoingShown = oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == container.get();
        if (!pushing && outgoingShown) {
            container->insertSubviewBelow(incoming, *oldTop->view());
        } else {
            container->insertSubviewBelow(incoming, *bar_);
        }
        // "Will" calls reach the screens only while the stack itself is on screen; the matching
        // "did" calls come in the completion.
        if (onScreen) newTop->beginAppearanceTransition(true, animated);
    }
    if (oldTop && onScreen) oldTop->beginAppearanceTransition(false, animated);
    layoutChildren();
    // The captured shared pointers keep both screens and the container alive until the completion
    // runs. It runs animated only when on screen.
    runTransition(animated && onScreen, [this, oldTop, newTop, oldTopRemoved, onScreen, container] {
        // The old view is removed only if it is still in this container.
        if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == container.get()) {
            oldTop->view()->removeFromSuperview();
        }
        // A screen that left the stack has no navigation controller any more when it hears it disappeared.
        if (oldTopRemoved) releaseChild(*oldTop);
        if (onScreen) {
            if (oldTop) oldTop->endAppearanceTransition();
            if (newTop) newTop->endAppearanceTransition();
        }
    });
    // Removed screens keep their old-stack order, root side first.
    return removed;
}

void NavigationController::beginAppearanceTransition(bool appearing, bool animated) {
    ViewController::beginAppearanceTransition(appearing, animated);
    // The stack's own appearance is passed on to its top screen, after the base class has handled
    // it.
    if (auto top = topViewController()) top->beginAppearanceTransition(appearing, animated);
}

void NavigationController::endAppearanceTransition() {
    ViewController::endAppearanceTransition();
    // Ends the top screen's transition after the base class, in the same order as the begin call.
    if (auto top = topViewController()) top->endAppearanceTransition();
}

}  // namespace mulan::ui
