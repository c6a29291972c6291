#include "platform/ui/ToastCenter.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {
constexpr double kToastLevel = WindowLevel::Alert + 1;
constexpr double kTextInset = 12;
constexpr double kBottomGap = 80;
}  // namespace

ToastCenter::ToastCenter() = default;

ToastCenter::~ToastCenter() { timer_.cancel(); }

ToastCenter& ToastCenter::defaultCenter() {
    return platform::Services::current().get<ToastCenter>([] { return std::make_shared<ToastCenter>(); });
}

void ToastCenter::postToastWithMessage(const std::string& message) {
    if (message.empty()) return;
    posted_.push_back(message);
    queue_.push_back(message);
    if (!timer_.isValid()) showNext();
}

std::string ToastCenter::currentMessage() const {
    return window_ && !window_->isHidden() && label_ ? label_->text() : std::string();
}

void ToastCenter::showNext() {
    if (window_) {
        window_->setHidden(true);
        if (auto* app = Application::find()) app->releaseWindow(*window_);
        window_.reset();
    }
    if (queue_.empty()) {
        timer_ = {};
        return;
    }
    const std::string message = queue_.front();
    queue_.pop_front();

    auto& app = Application::shared();
    const Rect screen = app.screenBounds();
    label_ = std::make_shared<Label>();
    label_->setText(message);
    label_->setFont(Font::system(15));
    label_->setTextColor(Color::white(1));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    const double maxWidth = screen.width() * 0.8;
    const Size text = label_->sizeThatFits({maxWidth - 2 * kTextInset, 0});
    const double width = std::min(maxWidth, text.width + 2 * kTextInset), height = text.height + 2 * kTextInset;
    window_ = std::make_shared<Window>(
        Rect{(screen.width() - width) / 2, screen.height() - kBottomGap - height, width, height});
    window_->setWindowLevel(kToastLevel);
    window_->setBackgroundColor(Color::white(0, 0.8));
    window_->setCornerRadius(6);
    window_->setUserInteractionEnabled(false);
    label_->setFrame({kTextInset, kTextInset, width - 2 * kTextInset, text.height});
    window_->addSubview(label_);
    app.retainWindow(window_);
    window_->setHidden(false);
    timer_ = platform::RunLoop::main().after(kDuration, [this] { showNext(); });
}

}  // namespace mulan::ui
