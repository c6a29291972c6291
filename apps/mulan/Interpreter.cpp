#include "mulan/Interpreter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/UserModels.h"
#include "Services/Requests/NWUserInfo.h"
#include "app/AppDelegate.h"
#include "controls/PlaceholderTextView.h"
#include "mulan/CommandLine.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/outside/Location.h"
#include "platform/outside/Push.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "screen/AbsViewController.h"

namespace mulan::shell {

namespace {

using ui::user::Outcome;
namespace user = ui::user;

constexpr double kLongestWait = 3600;  // seconds a wait may ask for
constexpr int kSwipeSteps = 10;

ui::Application& app() { return ui::Application::shared(); }

Reply fail(std::string error) {
    Reply reply;
    reply.error = std::move(error);
    return reply;
}

Reply said(std::string output) {
    Reply reply;
    reply.output = std::move(output);
    return reply;
}

Reply replyOf(const Outcome& outcome) { return outcome ? Reply{} : fail(outcome.error); }

// A whole text as a finite number.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Runs the client until `done` holds or `seconds` have passed on its clock (on the virtual clock of tests, time
// moves on in small steps while answers from worker threads come in).
bool waitUntil(const std::function<bool()>& done, double seconds) {
    auto& loop = platform::RunLoop::main();
    if (!loop.clock().isVirtual()) return loop.waitFor(done, seconds);
    constexpr double kStep = 0.05;
    for (double waited = 0;; waited += kStep) {
        if (loop.waitFor(done, 0.002)) return true;
        if (waited >= seconds) return false;
        loop.advance(kStep);
    }
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Whether some text a user can see now holds `text`: a label, a title, a field's text or its placeholder.
bool isVisible(std::string_view text) {
    bool found = false;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (found) return;
        const std::string shown = user::shownText(*view);
        const bool hit = contains(shown, text) || (shown.empty() && contains(user::placeholder(*view), text));
        if (hit && !user::visibleRectOnScreen(*view).isEmpty()) found = true;
    });
    return found;
}

std::string placeholderOf(const ui::View& view) {
    if (auto* textView = dynamic_cast<const PlaceholderTextView*>(&view)) return textView->placeholder().value_or("");
    return user::placeholder(view);
}

// --- the commands ---

Reply screenCommand(const CommandLine&, const Interpreter::Hooks&) { return said(Interpreter::display()); }

Reply tapCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string text = line.rest();
    if (text.empty()) return fail("usage: tap TEXT | tap @X,Y");
    if (line.argumentCount() == 1 && !line.isQuoted(0) && text.front() == '@') {
        const std::string point = text.substr(1);
        const auto comma = point.find(',');
        auto x = number(std::string_view(point).substr(0, comma));
        auto y = number(comma == std::string::npos ? std::string_view() : std::string_view(point).substr(comma + 1));
        if (!x || !y) return fail("tap: a point is written @X,Y, as in @187,300");
        return replyOf(user::tapPoint({*x, *y}));
    }
    return replyOf(user::tapText(text, true));
}

Reply typeCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() < 2) return fail("usage: type PLACEHOLDER TEXT");
    const std::string& placeholder = line.argument(0);
    std::vector<std::shared_ptr<ui::View>> fields;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (!placeholder.empty() && placeholderOf(*view) == placeholder) fields.push_back(view);
    });
    auto field = user::chooseToTap(fields);
    if (!field) return fail("type: no field has the placeholder \"" + placeholder + "\"");
    return replyOf(user::typeText(field, line.rest(1)));
}

Reply alertCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string title = line.rest();
    if (title.empty()) return fail("usage: alert BUTTON");
    // Alerts, and the client's own popups (alert menus, cards), sit in windows above the normal level.
    auto windows = app().windows();
    auto top = windows.rbegin();
    if (top == windows.rend() || (*top)->windowLevel() <= ui::WindowLevel::Normal) return fail("alert: none is up");
    const auto& window = *top;
    if (auto alert = user::topAlert(); alert && alert->window() == window.get()) {
        return replyOf(user::pressAlertButton(title));
    }
    std::vector<std::shared_ptr<ui::View>> buttons;
    for (const auto& view : user::viewsWithText(title)) {
        if (view->window() == window.get()) buttons.push_back(view);
    }
    if (auto button = user::chooseToTap(buttons)) return replyOf(user::tap(button));
    return fail("alert: the popup on top has no button \"" + title + "\"");
}

Reply backCommand(const CommandLine&, const Interpreter::Hooks&) {
    auto screen = user::topScreen();
    if (!screen) return fail("back: no screen is shown");
    auto shows = [](const std::shared_ptr<ui::View>& view) {
        return view && !user::visibleRectOnScreen(*view).isEmpty();
    };
    if (auto* own = dynamic_cast<AbsViewController*>(screen.get()); own && own->mCustomBar()) {
        if (shows(own->mCustomBar()->leftButton)) return replyOf(user::tap(own->mCustomBar()->leftButton));
    }
    if (auto* stack = screen->navigationController(); stack && !stack->isNavigationBarHidden()) {
        const auto& button = stack->navigationBar()->backButton();
        if (shows(button)) return replyOf(user::tap(button));
    }
    return fail("back: the screen shows no back button");
}

Reply swipeCommand(const CommandLine& line, const Interpreter::Hooks&) {
    static const std::map<std::string, ui::Point> kDirections = {
        {"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, -1}}, {"down", {0, 1}}};
    auto direction = line.argumentCount() == 1 ? kDirections.find(line.argument(0)) : kDirections.end();
    if (direction == kDirections.end()) return fail("usage: swipe left|right|up|down");
    const ui::Rect screen = app().screenBounds();
    const ui::Point centre = screen.center();
    std::shared_ptr<ui::ScrollView> scroll;
    for (auto view = app().hitTest(centre); view && !scroll;
         view = view->superview() ? view->superview()->shared() : nullptr) {
        scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
    }
    if (!scroll) return fail("swipe: no scroll view under the centre of the screen");
    // One screen, or one page of a paging scroll view.
    const ui::Size span = scroll->isPagingEnabled() ? scroll->bounds().size : screen.size;
    const ui::Point move{direction->second.x * span.width, direction->second.y * span.height};
    std::vector<ui::Point> points;
    for (int i = 0; i <= kSwipeSteps; ++i) {
        const double share = static_cast<double>(i) / kSwipeSteps;
        points.push_back({centre.x + move.x * share, centre.y + move.y * share});
    }
    return replyOf(user::drag(points));
}

Reply waitCommand(const CommandLine& line, const Interpreter::Hooks&) {
    auto seconds = number(line.argumentCount() == 1 ? line.argument(0) : std::string());
    if (!seconds || *seconds < 0 || *seconds > kLongestWait) return fail("usage: wait SECONDS (0 to 3600)");
    user::letTimePass(*seconds);
    return {};
}

Reply expectText(const CommandLine& line, bool shown) {
    const std::string text = line.rest();
    if (text.empty()) return fail(shown ? "usage: expect TEXT" : "usage: expect-not TEXT");
    if (waitUntil([&] { return isVisible(text) == shown; }, Interpreter::kExpectSeconds)) return {};
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%g", Interpreter::kExpectSeconds);
    return fail(std::string(shown ? "expect" : "expect-not") + ": \"" + text + "\" " +
                (shown ? "did not show" : "still shows") + " within " + seconds + " seconds");
}

Reply pushCommand(const CommandLine& line, const Interpreter::Hooks&) {
    auto payload = nlohmann::json::parse(line.rest(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        return fail("usage: push JSON (an object, as the push service sends it)");
    }
    if (!platform::SimulatedPushService::installed().deliver(payload)) {
        return fail("push: the client has not registered for push messages yet");
    }
    return {};
}

Reply openCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string url = line.rest();
    if (url.empty() || line.argumentCount() != 1) return fail("usage: open URL");
    return AppDelegate::shared().openURL(url) ? Reply{} : fail("open: the client did not take the URL");
}

Reply locationCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const bool two = line.argumentCount() == 2;
    auto latitude = number(two ? line.argument(0) : std::string());
    auto longitude = number(two ? line.argument(1) : std::string());
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) {
        return fail("usage: location LATITUDE LONGITUDE (degrees, as in location 30.27 120.15)");
    }
    auto& location = platform::SimulatedLocationService::installed();
    location.position = platform::Coordinate{*latitude, *longitude};
    location.deliver({*location.position, 10, platform::RunLoop::main().now()});
    return {};
}

Reply shotCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string file = line.rest();
    if (file.size() <= 4 || !file.ends_with(".svg")) return fail("usage: shot FILE.svg");
    app().layoutIfNeeded();
    using std::filesystem::perms;
    const auto mode = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    if (!platform::files::writeAtomically(file, ui::svgPictureOfScreen(), mode)) {
        return fail("shot: could not write " + file);
    }
    return said("wrote " + file);
}

// Signs in with the client's own login request and keeps the session as the login screen does, so that the next
// launch finds it. Neither the password nor the token is printed.
Reply signInCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() != 2) return fail("usage: sign-in PHONE PASSWORD");
    struct Answer {
        bool done = false;
        ApiAnswer answer;
    };
    auto answer = std::make_shared<Answer>();
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion([answer](const ApiAnswer& result) {
        answer->done = true;
        answer->answer = result;
    });
    // As the login screen signs in, less its one-off device number.
    const std::string version = platform::Services::current().config().string("version");
    request->loginService(line.argument(0), line.argument(1), std::string(), std::string("IOS"), false, version);
    if (!waitUntil([answer] { return answer->done; }, Interpreter::kSignInSeconds)) {
        return fail("sign-in: the server did not answer");
    }
    if (!answer->answer.ok()) return fail("sign-in: " + answer->answer.message.value_or("failed"));
    const std::optional<UserModel> signedIn = answer->answer.record<UserModel>("user");
    if (!signedIn || !signedIn->token || signedIn->token->empty()) {
        return fail("sign-in: the answer holds no session");
    }
    auto& cache = PUserDefaultsCache::getUserDefaultsCacheInstance();
    cache.saveUserInfo(*signedIn);
    cache.setUpUserInfos();
    platform::Services::current().defaults().synchronize();
    return said("signed in as " + signedIn->userName.value_or(line.argument(0)));
}

Reply expectCommand(const CommandLine& line, const Interpreter::Hooks&) { return expectText(line, true); }
Reply expectNotCommand(const CommandLine& line, const Interpreter::Hooks&) { return expectText(line, false); }

Reply restartCommand(const CommandLine& line, const Interpreter::Hooks& hooks) {
    if (line.argumentCount() != 0) return fail("usage: restart");
    if (!hooks.restart) return fail("restart: not available here");
    const std::string error = hooks.restart();
    return error.empty() ? Reply{} : fail("restart: " + error);
}

Reply helpCommand(const CommandLine&, const Interpreter::Hooks&) { return said(Interpreter::help()); }

Reply quitCommand(const CommandLine&, const Interpreter::Hooks&) {
    Reply reply;
    reply.quit = true;
    return reply;
}

struct Command {
    const char* name;
    const char* usage;
    const char* description;
    Reply (*run)(const CommandLine&, const Interpreter::Hooks&);
};

// The commands in the order help lists them.
constexpr Command kCommands[] = {
    {"screen", "screen", "print the screen: its outline, the tips and alerts that are up", screenCommand},
    {"tap", "tap TEXT | tap @X,Y", "tap the view showing TEXT (text, title or placeholder), or a point", tapCommand},
    {"type", "type PLACEHOLDER TEXT", "type TEXT into the field with that placeholder", typeCommand},
    {"alert", "alert BUTTON", "press a button of the alert on top", alertCommand},
    {"back", "back", "press the navigation bar's back button", backCommand},
    {"swipe", "swipe left|right|up|down", "drag the scroll view under the centre by a screen or a page", swipeCommand},
    {"wait", "wait SECONDS", "let the client run", waitCommand},
    {"expect", "expect TEXT", "wait up to 5 seconds until a text on screen holds TEXT", expectCommand},
    {"expect-not", "expect-not TEXT", "wait up to 5 seconds until no text on screen holds TEXT", expectNotCommand},
    {"push", "push JSON", "deliver a push message with this payload", pushCommand},
    {"open", "open URL", "deliver a URL with which another app returns to the client", openCommand},
    {"location", "location LAT LON", "move the phone to this position", locationCommand},
    {"shot", "shot FILE.svg", "write a picture of the screen", shotCommand},
    {"sign-in", "sign-in PHONE PASSWORD", "sign in and keep the session for the next launch", signInCommand},
    {"restart", "restart", "quit the client and launch it again over the same home", restartCommand},
    {"help", "help", "list the commands", helpCommand},
    {"quit", "quit", "end the session", quitCommand},
};

}  // namespace

Reply Interpreter::execute(std::string_view text) {
    std::string error;
    auto line = CommandLine::parse(text, error);
    if (!line) return fail(error);
    if (line->isEmpty()) return {};
    for (const auto& command : kCommands) {
        if (command.name == line->name()) return command.run(*line, hooks_);
    }
    return fail("unknown command \"" + line->name() + "\" (help lists the commands)");
}

std::string Interpreter::display() {
    std::string out = user::screenOutline();
    for (const auto& tip : user::tips()) out += "tip: " + tip + "\n";
    for (const auto& alert : ui::visibleAlerts()) {
        out += "alert: " + alert->title();
        if (!alert->message().empty()) out += " — " + alert->message();
        for (long i = 0; i < alert->numberOfButtons(); ++i) out += " [" + alert->buttonTitleAtIndex(i) + "]";
        out += "\n";
    }
    return out;
}

std::string Interpreter::help() {
    std::size_t width = 0;
    for (const auto& command : kCommands) width = std::max(width, std::string_view(command.usage).size());
    std::string out;
    for (const auto& command : kCommands) {
        const std::string usage = command.usage;
        out += usage + std::string(width + 2 - usage.size(), ' ') + command.description + "\n";
    }
    return out;
}

}  // namespace mulan::shell
