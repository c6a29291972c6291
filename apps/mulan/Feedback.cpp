/*
 * Remembers what a person has already been told, by serial numbers for phone requests and tips and
 * by a fingerprint of the screens up, so each call reports only what is new. The prompt calls
 * afterCommand after each command and unprompted while it waits; both move the same markers, so
 * each piece of news is printed once, whichever call reports it.
 */
#include "mulan/Feedback.h"

#include <algorithm>
#include <sstream>

#include "mulan/Interpreter.h"
#include "mulan/Names.h"
#include "platform/Services.h"
#include "platform/outside/PhoneActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mulan::shell {

namespace {
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}
}  // namespace

std::vector<std::string> Feedback::phoneNews() {
    std::vector<std::string> lines;
    // With no platform services installed there is nothing to ask, and the marker stays as it is.
    if (!platform::Services::isInstalled()) return lines;
    for (const auto& entry : platform::PhoneActivity::shared().since(phoneSeen_)) {
        lines.push_back("phone: " + entry.line);
        phoneSeen_ = std::max(phoneSeen_, entry.serial);
    }
    return lines;
}

std::vector<std::string> Feedback::tipNews() {
    std::vector<std::string> lines;
    if (!platform::Services::isInstalled()) return lines;
    // The marker moves to the highest serial reported, so a tip shown again under a new serial is
    // reported again.
    std::uint64_t newest = tipSeen_;
    for (const auto& tip : ui::user::tipsWithSerials()) {
        if (tip.serial <= tipSeen_) continue;
        lines.push_back("tip: " + tip.text);
        newest = std::max(newest, tip.serial);
    }
    tipSeen_ = newest;
    return lines;
}

std::string Feedback::afterCommand(const Reply& reply, const std::string& screen, std::string& shown) {
    std::string out = joined(phoneNews());
    const std::string tips = joined(tipNews());
    // The screen is printed when it changed and the command did not already print it; its tips are
    // then left out, since the screen shows them.
    if (screen != shown && screen != reply.output) {
        out += screen;  // its tips are in it
    } else {
        out += tips;
    }
    shown = screen;
    screensPrinted();
    if (out.empty() && reply.output.empty() && reply.error.empty()) out = "(no change)\n";
    return out;
}

std::string Feedback::unprompted(const std::function<std::string()>& settled, std::string& shown) {
    std::string out = joined(phoneNews());
    // Only a change in the screens-up fingerprint settles and prints the screen; phone news is
    // returned either way.
    if (!platform::Services::isInstalled() || screensUp() == screensSeen_) return out;
    shown = settled();
    screensPrinted();
    tipNews();  // the screen shows them
    return out + shown;
}

std::string Feedback::screensUp() {
    std::ostringstream up;
    for (const auto& window : ui::Application::shared().windows()) {
        if (!window->isVisibleOnScreen()) continue;
        // Addresses identify the windows, root screens and popups, so a new object of the same
        // kind counts as a change.
        up << window.get() << ":" << window->rootViewController().get();
        for (const auto& view : window->subviews()) {
            if (isPopup(*view) && !view->isHidden()) up << "," << view.get();
        }
        up << " ";
    }
    up << ui::user::topScreen().get();
    return up.str();
}

}  // namespace mulan::shell
