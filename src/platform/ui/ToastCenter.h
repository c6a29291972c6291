#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"

namespace mulan::ui {

class Label;
class Window;

// The toast centre: short messages shown one after another in a dark box near the bottom of the screen, above
// every window, each for `kDuration` seconds; touches pass through them. A facility of the installed platform
// services, which also records every message posted.
class ToastCenter {
public:
    static constexpr double kDuration = 2.0;

    ToastCenter();
    ~ToastCenter();
    static ToastCenter& defaultCenter();

    void postToastWithMessage(const std::string& message);
    // The message on screen now, or the empty text.
    std::string currentMessage() const;
    // Every message posted, in order.
    const std::vector<std::string>& postedMessages() const { return posted_; }

private:
    void showNext();

    std::deque<std::string> queue_;
    std::vector<std::string> posted_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<Label> label_;
    platform::Timer timer_;
};

}  // namespace mulan::ui
