/*
 * Queues toast messages and shows them one at a time in a window of their own.
 * postToastWithMessage queues a message and calls showNext when no timer runs. showNext drops
 * messages whose screen has left, builds the label and window, and schedules itself again after
 * kDuration. place sizes and positions the window, and runs again whenever the keyboard comes or
 * goes.
 */
#include "platform/ui/ToastCenter.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/TipPlacement.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {
constexpr double kToastLevel = WindowLevel::Alert + 1;
constexpr double kTextInset = 12;
constexpr double kBottomGap = 80;
}  // namespace

ToastCenter::ToastCenter() {
    std::weak_ptr<int> alive = life_;
    // The weak pointer to life_ expires when the centre is destroyed, so a keyboard callback
    // already posted to the run loop does nothing afterwards.
    observeKeyboardForTips(life_, [this, alive] {
        // After the move of the keyboard has settled (the bar shown, the form lifted).
        platform::RunLoop::main().post([this, alive] {
            if (!alive.expired()) place();
        });
    });
}

// Cancelling keeps the pending showNext, which captures this, from running after destruction.
ToastCenter::~ToastCenter() { timer_.cancel(); }

ToastCenter& ToastCenter::defaultCenter() {
    return platform::Services::current().get<ToastCenter>([] { return std::make_shared<ToastCenter>(); });
}

void ToastCenter::postToastWithMessage(const std::string& message) {
    if (message.empty()) return;
    posted_.push_back(message);
    // A message is still recorded in posted_ above, but it is not queued a second time while it
    // waits or shows.
    const bool waiting = std::any_of(queue_.begin(), queue_.end(), [&](const Waiting& w) { return w.message == message; });
    if (waiting || currentMessage() == message) return;
    auto screen = Application::find() != nullptr ? user::topScreen() : nullptr;
    // hadScreen tells a message posted with no screen apart from one whose screen has since gone,
    // because both weak pointers lock to null.
    queue_.push_back({message, screen, screen != nullptr});
    if (!timer_.isValid()) showNext();
}

std::string ToastCenter::currentMessage() const {
    return window_ && !window_->isHidden() && label_ ? label_->text() : std::string();
}

std::vector<std::string> ToastCenter::waitingMessages() const {
    std::vector<std::string> messages;
    for (const auto& waiting : queue_) messages.push_back(waiting.message);
    return messages;
}

void ToastCenter::showNext() {
    if (window_) {
        window_->setHidden(true);
        if (auto* app = Application::find()) app->releaseWindow(*window_);
        window_.reset();
    }
    // A message whose screen has left since it was posted would speak over another screen.
    const auto top = Application::find() != nullptr ? user::topScreen() : nullptr;
    while (!queue_.empty() && queue_.front().hadScreen && queue_.front().screen.lock() != top) queue_.pop_front();
    if (queue_.empty()) {
        timer_ = {};
        return;
    }
    const std::string message = queue_.front().message;
    queue_.pop_front();

    auto& app = Application::shared();
    label_ = std::make_shared<Label>();
    label_->setText(message);
    label_->setFont(Font::system(15));
    label_->setTextColor(Color::white(1));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    window_ = std::make_shared<Window>(Rect{});
    window_->setWindowLevel(kToastLevel);
    window_->setBackgroundColor(Color::white(0, 0.8));
    window_->setCornerRadius(6);
    window_->setUserInteractionEnabled(false);
    window_->addSubview(label_);
    // The window is placed before it is retained and shown, so it first appears at its final
    // frame.
    place();
    app.retainWindow(window_);
    window_->setHidden(false);
    timer_ = platform::RunLoop::main().after(kDuration, [this] { showNext(); });
}

// Near the bottom of the screen, or above the keyboard and the bar on it while they are up.
void ToastCenter::place() {
    auto* app = Application::find();
    if (!window_ || !label_ || app == nullptr) return;
    const Rect screen = app->screenBounds();
    const double maxWidth = screen.width() * 0.8;
    const Size text = label_->sizeThatFits({maxWidth - 2 * kTextInset, 0});
    const double width = std::min(maxWidth, text.width + 2 * kTextInset), height = text.height + 2 * kTextInset;
    // Example: on a 320 × 480 screen, a label fitting 100 × 18 gives a 124 × 42 box at (98, 358),
    // 80 above the bottom, before tipLift raises it over the keyboard.
    Rect frame{(screen.width() - width) / 2, screen.height() - kBottomGap - height, width, height};
    frame.origin.y -= tipLift(frame);
    window_->setFrame(frame);
    label_->setFrame({kTextInset, kTextInset, width - 2 * kTextInset, text.height});
}

}  // namespace mulan::ui
