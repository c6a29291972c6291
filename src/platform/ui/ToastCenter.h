#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"

namespace mulan::ui {

class Label;
class ViewController;
class Window;

// The toast centre: short messages shown one after another in a dark box near the bottom of the screen (above the
// keyboard while one is up), above every window, each for `kDuration` seconds; touches pass through them. A message
// belongs to the screen on top when it is posted: one still waiting when that screen has left (popped, or covered
// by another) is dropped, never shown over the screens that follow. A message that is showing or waiting already is
// not queued again. A facility of the installed platform services, which also records every message posted.
class ToastCenter {
public:
    static constexpr double kDuration = 2.0;

    ToastCenter();
    ~ToastCenter();
    static ToastCenter& defaultCenter();

    void postToastWithMessage(const std::string& message);
    // The message on screen now, or the empty text.
    std::string currentMessage() const;
    // Every message posted, in order (copies that were not queued again too).
    const std::vector<std::string>& postedMessages() const { return posted_; }
    // The messages waiting for their turn.
    std::vector<std::string> waitingMessages() const;

private:
    struct Waiting {
        std::string message;
        std::weak_ptr<ViewController> screen;  // the screen on top when it was posted
        bool hadScreen = false;                // false: posted with no screen up, shown whatever comes
    };
    void showNext();
    void place();

    std::deque<Waiting> queue_;
    std::vector<std::string> posted_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<Label> label_;
    platform::Timer timer_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // the keyboard observer's owner
};

}  // namespace mulan::ui
