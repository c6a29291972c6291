#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Outline.h"

namespace mulan::shell {

// What a command came to.
struct Reply {
    std::string output;  // what it prints (the screen, a confirmation); may be empty
    std::string error;   // one line saying what went wrong; empty on success
    std::string hint;    // after an error: one line with the texts on screen nearest to what was looked for
    bool quit = false;
};

// The commands of the client shell, run one line at a time on the main thread against the running client: they
// read the screen, act as a user does (every touch goes through hit-testing) and deliver the phone's outside events.
// A bad line gets an error reply, never a crash.
class Interpreter {
public:
    // What only the program around the interpreter can do.
    struct Hooks {
        // Quits the client and launches it again over the same home, as the phone does; an error text on failure.
        std::function<std::string()> restart;
        // The moment the sandbox the client runs against started, by its clock (none without one): a fresh home's
        // demo orders count from it.
        std::function<std::optional<double>()> sandboxStart;
    };

    // How long expect and expect-not wait.
    static constexpr double kExpectSeconds = 5;
    // How long sign-in waits for the server.
    static constexpr double kSignInSeconds = 35;
    // The longest screen, and a finger on the screen, wait for a transition or an animation to end.
    static constexpr double kSettleSeconds = 2;
    // The waits above hold for a build as fast as the plain one. A slower one (the sanitizers', on a loaded
    // machine) stretches every one of them by the factor in MULAN_WAIT_SCALE: a number from 1 to 20, 1 when it is
    // not set or no such number.
    static double waitScale();
    static double expectSeconds() { return kExpectSeconds * waitScale(); }
    static double settleSeconds() { return kSettleSeconds * waitScale(); }

    Interpreter() = default;
    explicit Interpreter(Hooks hooks) : hooks_(std::move(hooks)) {}

    Reply execute(std::string_view line);
    // Whether a line would run: its quotes, its command and its arguments; the error execute would give, or
    // nothing. Reads no screen, so a script is checked whole before its first line runs.
    static std::string check(std::string_view line);

    // What the screen shows: the outline of every visible window, then a line for each tip and alert that is up.
    static std::string display(ui::OutlineFrames frames = ui::OutlineFrames::InParent);
    // One line per command.
    static std::string help();
    // A command line with "$WEB" standing for the https address of the web host, "$OUTSIDE" for that of the
    // other site the sandbox serves (its outside name, "localhost", at the same port), "$TMP" for the folder for
    // temporary files ($TMPDIR, else /tmp), and "$DAY+N" for the day of the month, in Beijing time, N days from now.
    // "$DAY+Nh" is the day N hours after the moment the sandbox's demo orders count from ("N" in its orders: its
    // start rounded up to the quarter hour), as `sandboxStart` gives it, or else after now: a day chosen so keeps
    // to the demo orders' times whatever the hour the script runs at.
    static std::string expandAddresses(std::string_view line, std::optional<double> sandboxStart = std::nullopt);

private:
    Hooks hooks_;
};

}  // namespace mulan::shell
