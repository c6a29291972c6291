#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mulan::shell {

struct Reply;

// What a person is told besides a command's own reply, so that every command says what it came to: what the
// simulated phone was asked ("phone: opened tel://…"), the tips that came up (a tip shown again with the same text
// too), and at the prompt the screen when it changed or "(no change)" when nothing at all happened.
class Feedback {
public:
    // "phone: …" lines for what the phone was asked since the last look (the first look: since the process began).
    std::vector<std::string> phoneNews();
    // "tip: …" lines for the tips that came up since the last look.
    std::vector<std::string> tipNews();

    // What the prompt prints after a command, besides its reply: the phone's news, then the screen as it is now
    // when it differs from the one printed last (`shown`, updated) and from what the command printed itself, else
    // the new tips; "(no change)" when neither the command nor anything else had something to say.
    std::string afterCommand(const Reply& reply, const std::string& screen, std::string& shown);
    // What the prompt prints while nobody types: the phone's news, and the screen (`settled` lets the client run
    // until it is still, and gives it) when another screen came up since the last look, such as the guide replacing
    // the launch screen or a popup; a list filling in or a tip coming and going is left for the next command.
    std::string unprompted(const std::function<std::string()>& settled, std::string& shown);
    // The screens up now have been printed.
    void screensPrinted() { screensSeen_ = screensUp(); }

private:
    // Which screens are up: the visible windows, the screen at each one's root and the popups laid on it, and the
    // screen on top.
    static std::string screensUp();

    std::string screensSeen_;
    std::uint64_t phoneSeen_ = 0;
    std::uint64_t tipSeen_ = 0;
};

}  // namespace mulan::shell
