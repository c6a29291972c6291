#include "platform/ui/KeyboardManager.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

KeyboardManager& KeyboardManager::shared() {
    return platform::Services::current().get<KeyboardManager>([] { return std::make_shared<KeyboardManager>(); });
}

namespace {

// A scroll view that moves its content up and down for a finger: not a paging one (a carousel), nor one that
// does not scroll.
bool scrollsVertically(const ScrollView& scroll) { return scroll.isScrollEnabled() && !scroll.isPagingEnabled(); }

// Moves what the view holds up by `by` points (down for a negative one): its bounds' origin moves, so that the
// view's own frame, which its window lays out, is left alone.
void lift(View& view, double by) {
    Rect bounds = view.bounds();
    bounds.origin.y += by;
    view.setBounds(bounds);
}

}  // namespace

void KeyboardManager::inputDidBeginEditing(View& input, double barHeight) {
    inputWillEndEditing();
    auto* app = Application::find();
    if (!enable || app == nullptr) return;
    app->layoutIfNeeded();
    Window* window = input.window();
    if (window == nullptr || !input.isVisibleOnScreen()) return;
    const double keyboardTop = app->screen().size.height - kKeyboardHeight - barHeight;
    // An input that the keyboard leaves wholly in sight (a chat's bar the screen set on the keyboard) stays put.
    double covered = user::frameOnScreen(input).maxY() - keyboardTop;
    if (covered <= 0) return;
    covered += kAvoidanceMargin;
    for (View* holder = input.superview(); holder != nullptr && covered > 0; holder = holder->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(holder);
        if (scroll == nullptr || !scrollsVertically(*scroll)) continue;
        const Rect box = user::frameOnScreen(*scroll);
        Scrolled step{std::static_pointer_cast<ScrollView>(scroll->shared()), 0,
                      std::max(0.0, box.maxY() - keyboardTop)};
        EdgeInsets inset = scroll->contentInset();
        inset.bottom += step.insetAdded;
        scroll->setContentInset(inset);
        // As far as the content goes, and never so far that the input's top leaves the scroll view's top.
        const double room = scroll->maximumContentOffset().y - scroll->contentOffset().y;
        const double headroom = user::frameOnScreen(input).minY() - std::max(box.minY(), 0.0);
        step.by = std::max(0.0, std::min({covered, room, headroom}));
        if (step.by > 0) {
            const Point offset = scroll->contentOffset();
            scroll->setContentOffset({offset.x, offset.y + step.by});
            covered -= step.by;
        }
        if (step.by > 0 || step.insetAdded > 0) scrolled_.push_back(std::move(step));
    }
    if (covered <= 0) return;
    // The screen's content: the view of the window that holds the input. Its top stays on the screen.
    View* content = &input;
    while (content->superview() != nullptr && content->superview() != window) content = content->superview();
    lift_ = std::max(0.0, std::min(covered, user::frameOnScreen(input).minY()));
    if (lift_ <= 0) return;
    lift(*content, lift_);
    lifted_ = content->shared();
}

void KeyboardManager::inputWillEndEditing() {
    if (auto content = lifted_.lock()) lift(*content, -lift_);
    lifted_.reset();
    lift_ = 0;
    for (auto step = scrolled_.rbegin(); step != scrolled_.rend(); ++step) {
        auto scroll = step->view.lock();
        if (!scroll) continue;
        EdgeInsets inset = scroll->contentInset();
        inset.bottom = std::max(0.0, inset.bottom - step->insetAdded);
        scroll->setContentInset(inset);
        const Point offset = scroll->contentOffset();
        const double back = std::max(-inset.top, std::min(offset.y - step->by, scroll->maximumContentOffset().y));
        if (back != offset.y) scroll->setContentOffset({offset.x, back});
    }
    scrolled_.clear();
}

}  // namespace mulan::ui
