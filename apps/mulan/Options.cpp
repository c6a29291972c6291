/*
 * Turns the shell's arguments into Options and writes the usage text. parseOptions walks the
 * arguments left to right. Flags set booleans, and each option with a value takes the next
 * argument and checks it with small parsers. Checks that need every argument run after the loop:
 * the smallest screen, --ca-file and --web-host needing --api-host, the update flags excluding it,
 * and the home falling back to defaultHome. The first failure sets `error` and returns nothing,
 * while --help returns at once and skips the later checks.
 */
#include "mulan/Options.h"

#include <charconv>
#include <cstdlib>
#include <set>

namespace mulan::shell {

namespace {

// The upper bound for either side in screenSize; a side above it is a bad value, not a screen that
// is too small.
constexpr int kLargestScreenSide = 4096;
// The smallest phone the client's screens are laid out for.
constexpr int kSmallestScreenWidth = 320;
constexpr int kSmallestScreenHeight = 480;

// from_chars reads decimal digits with an optional leading minus, and fails on empty text, a '+',
// blanks or an int overflow; a trailing character also fails because `end` stops there ("12a"
// gives none, "-5" gives -5, and callers refuse it).
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH" in points, as in 375x667.
std::optional<ui::Size> screenSize(const std::string& text) {
    // Splits at the first 'x': "375x667" gives 375 and 667; "375X667" has no 'x', and "3x4x5"
    // fails because "4x5" is not whole.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto width = wholeNumber(std::string_view(text).substr(0, x));
    auto height = wholeNumber(std::string_view(text).substr(x + 1));
    // Any side from 1 to 4096 passes here; the 320x480 minimum is checked after the loop so that
    // its message names the minimum.
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kLargestScreenSide ||
        *height > kLargestScreenSide) {
        return std::nullopt;
    }
    return ui::Size{static_cast<double>(*width), static_cast<double>(*height)};
}

std::string formatSize(const ui::Size& size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// "HOST:PORT" with a port from 1 to 65535 and a host without blanks or slashes.
bool isHostAndPort(const std::string& text) {
    // rfind puts the port after the last colon; a colon at 0 leaves no host, and "host:" fails
    // because its empty port is not a number.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Blanks, slashes, '@', '?' and '#' are refused anywhere, port included.
    if (text.find_first_of(" \t/\\@?#") != std::string::npos) return false;
    auto port = wholeNumber(std::string_view(text).substr(colon + 1));
    // "example:0" and "example:65536" fail; "example:443" passes.
    return port && *port > 0 && *port < 65536;
}

}  // namespace

std::optional<std::filesystem::path> defaultHome() {
    // XDG_DATA_HOME counts only when it is absolute; an empty or relative value falls through to
    // HOME, which needs only to be non-empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "mulan";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "mulan";
    }
    return std::nullopt;
}

std::string usage() {
    return "usage: mulan [--home DIR] [--api-host HOST:PORT] [--web-host HOST:PORT] [--ca-file PEM]\n"
           "             [--screen WxH] [--script FILE] [--force-update]\n"
           "             [--offer-update]\n"
           "  --home DIR            the app's home folder (default: $XDG_DATA_HOME/mulan or ~/.local/share/mulan)\n"
           "  --api-host HOST:PORT  talk to this API host instead of starting the sandbox\n"
           "  --web-host HOST:PORT  with --api-host: load web pages and pictures from this host\n"
           "  --ca-file PEM         with --api-host: trust this CA instead of the system's\n"
           "  --screen WxH          the screen's size in points (default: 375x667, at least 320x480)\n"
           "  --script FILE         run the commands of FILE, one a line, instead of the prompt\n"
           "  --force-update        the sandbox's version check asks for a compulsory update\n"
           "  --offer-update        the sandbox's version check offers the next version, not compulsory\n"
           "Type help at the prompt for the commands.\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    std::optional<std::filesystem::path> home;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Returns before the remaining arguments and all cross-checks, so "--help --bogus" prints
        // the usage while "--bogus --help" is an error.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return options;
        }
        if (option == "--force-update") {
            options.forceUpdate = true;
            continue;
        }
        if (option == "--offer-update") {
            options.offerUpdate = true;
            continue;
        }
        // Each of these takes the next argument whatever it looks like: "--home --script" makes
        // "--script" the home. A repeated option overwrites the earlier value.
        static const std::set<std::string> kWithValue = {"--home",    "--api-host", "--web-host",
                                                         "--ca-file", "--script",   "--screen"};
        if (!kWithValue.contains(option)) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        // An empty value is bad for every option; the host options and --screen replace this test
        // with their own parsers.
        bool good = !value.empty();
        if (option == "--home") {
            home = value;
        } else if (option == "--api-host" || option == "--web-host") {
            good = isHostAndPort(value);
            (option == "--api-host" ? options.apiHost : options.webHost) = value;
        } else if (option == "--ca-file") {
            // Made absolute against the working directory at parse time.
            if (good) options.caFile = std::filesystem::absolute(value);
        } else if (option == "--script") {
            options.script = value;
        } else if (auto size = screenSize(value)) {
            options.screen = *size;
        } else {
            good = false;
        }
        if (!good) {
            error = "bad value for " + option + ": \"" + value + "\"";
            return std::nullopt;
        }
    }
    // Runs after the loop so that the default 375x667 is checked too; "--screen 300x600" fails
    // here with the "too small" message.
    if (options.screen.width < kSmallestScreenWidth || options.screen.height < kSmallestScreenHeight) {
        error = "--screen " + formatSize(options.screen) + " is too small: the screen must be at least " +
                std::to_string(kSmallestScreenWidth) + "x" + std::to_string(kSmallestScreenHeight) + " points";
        return std::nullopt;
    }
    if ((options.caFile || options.webHost) && !options.apiHost) {
        error = std::string(options.caFile ? "--ca-file" : "--web-host") +
                " goes with --api-host (the sandbox serves both hosts with its own CA)";
        return std::nullopt;
    }
    if ((options.forceUpdate || options.offerUpdate) && options.apiHost) {
        error = std::string(options.forceUpdate ? "--force-update" : "--offer-update") +
                " sets up the sandbox, which --api-host replaces";
        return std::nullopt;
    }
    // --home wins; relative homes are made absolute against the working directory ("--home data"
    // in /tmp gives /tmp/data).
    if (!home) home = defaultHome();
    if (!home) {
        error = "no home folder: give --home DIR (neither XDG_DATA_HOME nor HOME is set)";
        return std::nullopt;
    }
    options.home = std::filesystem::absolute(*home);
    return options;
}

}  // namespace mulan::shell
