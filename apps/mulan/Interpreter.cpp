#include "mulan/Interpreter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/UserModels.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/DateTexts.h"
#include "app/AppDelegate.h"
#include "controls/PlaceholderTextView.h"
#include "misc/QFChatToolBar.h"
#include "misc/WebViewController.h"
#include "mulan/CommandLine.h"
#include "mulan/MapCommands.h"
#include "mulan/Places.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/camera/Camera.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/image/QrCodes.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Push.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/WebView.h"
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

// Whether the client's loading overlay covers the screen: a request is under way that the screen waits for.
bool loadingOverlayShown() {
    bool shown = false;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (view->tag() == JXSingleton::kOverlayTag) shown = true;
    });
    return shown;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Whether some text a user can see now holds `text` (or, with Match::Prefix, begins with it): a label, a title, a
// field's text or its placeholder.
bool isVisible(std::string_view text, user::Match match) {
    auto holds = [&](const std::string& shown) {
        return match == user::Match::Prefix ? user::matches(shown, text, match) : contains(shown, text);
    };
    bool found = false;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (found) return;
        const std::string shown = user::shownText(*view);
        const bool hit = holds(shown) || (shown.empty() && holds(user::placeholder(*view)));
        if (hit && !user::visibleRectOnScreen(*view).isEmpty()) found = true;
    });
    return found;
}

std::string placeholderOf(const ui::View& view) {
    if (auto* textView = dynamic_cast<const PlaceholderTextView*>(&view)) return textView->placeholder().value_or("");
    if (auto* textView = dynamic_cast<const QFTextView*>(&view)) return textView->placeholder();
    return user::placeholder(view);
}

// A text that names a view, as tap, where and type take it: TEXT (the whole text), TEXT* (a text that begins with
// TEXT), and either with #N after it (the N-th such view in reading order, counting from 1). A text written as one
// quoted word is taken as it stands.
struct Target {
    std::string text;
    user::Match match = user::Match::Exact;
    std::size_t ordinal = 0;  // none given

    std::string said() const {
        return (match == user::Match::Prefix ? "a text beginning with \"" : "\"") + text + "\"";
    }
};

Target targetOf(std::string text, bool quoted) {
    Target target;
    if (!quoted) {
        // #1 to #999 after a text; anything else (#0, #x) is part of the text.
        const auto hash = text.rfind('#');
        const auto ordinal = hash == std::string::npos || hash == 0 ? std::nullopt : number(text.substr(hash + 1));
        if (ordinal && *ordinal >= 1 && *ordinal <= 999 && *ordinal == std::floor(*ordinal) &&
            text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
            target.ordinal = static_cast<std::size_t>(*ordinal);
            text.erase(hash);
        }
        if (text.size() > 1 && text.back() == '*') {
            target.match = user::Match::Prefix;
            text.pop_back();
        }
    }
    target.text = std::move(text);
    return target;
}

// The whole rest of the line from argument `index` as a target.
Target targetOf(const CommandLine& line, std::size_t index) {
    return targetOf(line.rest(index), line.argumentCount() == index + 1 && line.isQuoted(index));
}

// Of the views showing a target, the one it names: the N-th a tap reaches when #N is given, else the first. Null,
// with `error` set, when none fits.
std::shared_ptr<ui::View> viewOf(const Target& target, const std::vector<std::shared_ptr<ui::View>>& candidates,
                                 const std::string& command, std::string& error) {
    if (candidates.empty()) {
        error = command + ": no view shows " + target.said();
        return nullptr;
    }
    if (target.ordinal == 0) return user::chooseToTap(candidates);
    auto reachable = user::reachableInReadingOrder(candidates);
    if (target.ordinal <= reachable.size()) return reachable[target.ordinal - 1];
    // Tapping the one in the way tells what covers it.
    if (reachable.empty()) return user::chooseToTap(candidates);
    error = command + ": " + std::to_string(reachable.size()) + " view" + (reachable.size() == 1 ? "" : "s") +
            " showing " + target.said() + " can be tapped, not " + std::to_string(target.ordinal) +
            " (where lists them)";
    return nullptr;
}

// "Button (20, 300, 100, 44) [登录]" with the frame in screen coordinates.
std::string onScreen(const ui::View& view) {
    std::string text = view.className() + " " + ui::toString(user::frameOnScreen(view));
    if (auto description = view.outlineDescription(); !description.empty()) text += " " + description;
    return text;
}

// The text fields and text views with that placeholder.
std::vector<std::shared_ptr<ui::View>> fieldsWithPlaceholder(const Target& target) {
    std::vector<std::shared_ptr<ui::View>> fields;
    if (target.text.empty()) return fields;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (dynamic_cast<const ui::TextInput*>(view.get()) == nullptr) return;
        if (user::matches(placeholderOf(*view), target.text, target.match)) fields.push_back(view);
    });
    return fields;
}

// The field a FIELD argument names, or an error reply.
std::shared_ptr<ui::View> fieldOf(const CommandLine& line, const std::string& command, Reply& failure) {
    const Target target = targetOf(line.argument(0), line.isQuoted(0));
    auto fields = fieldsWithPlaceholder(target);
    if (fields.empty()) {
        failure = fail(command + (target.match == user::Match::Exact ? ": no field has the placeholder \""
                                                                      : ": no field has a placeholder beginning with \"") +
                       target.text + "\"");
        return nullptr;
    }
    std::string error;
    auto field = viewOf(target, fields, command, error);
    if (!field) failure = fail(error);
    return field;
}

// --- the commands ---

Reply screenCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const bool absolute = line.argumentCount() == 1 && line.argument(0) == "--absolute";
    if (line.argumentCount() != 0 && !absolute) return fail("usage: screen [--absolute]");
    // A push, a pop or a fade under way ends first, so that the screen never shows two screens half-way.
    waitUntil([] { return !ui::isAnimating(); }, Interpreter::kSettleSeconds);
    return said(Interpreter::display(absolute ? ui::OutlineFrames::OnScreen : ui::OutlineFrames::InParent));
}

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
    const Target target = targetOf(line, 0);
    std::string error;
    auto view = viewOf(target, user::viewsWithText(target.text, true, target.match), "tap", error);
    if (!view) return fail(error);
    // A tap on a disabled control does nothing, as on the phone; the shell says why. Asked before the tap: a control
    // that disables itself while its action runs (a sign-in under way) was tapped while enabled.
    const auto* control = dynamic_cast<const ui::Control*>(view.get());
    const bool disabled = control != nullptr && !control->isEnabled();
    if (auto tapped = user::tap(view); !tapped) return fail(tapped.error);
    if (disabled) return said("tapped a disabled control: " + user::describe(*view));
    return {};
}

Reply whereCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const Target target = targetOf(line, 0);
    if (target.text.empty()) return fail("usage: where TEXT");
    auto candidates = user::viewsWithText(target.text, true, target.match);
    if (candidates.empty()) return fail("where: no view shows " + target.said());
    const auto reachable = user::reachableInReadingOrder(candidates);
    std::string out;
    for (const auto& view : user::outermostInReadingOrder(candidates)) {
        const auto at = std::find(reachable.begin(), reachable.end(), view);
        const std::size_t ordinal = at == reachable.end() ? 0 : static_cast<std::size_t>(at - reachable.begin()) + 1;
        if (target.ordinal != 0 && ordinal != target.ordinal) continue;
        if (ordinal == 0) {
            out += "   " + onScreen(*view) + ": cannot be tapped (" + user::unreachableReason(*view) + ")\n";
        } else {
            const ui::Point centre = user::frameOnScreen(*view).center();
            out += "#" + std::to_string(ordinal) + " " + onScreen(*view) + ": tap @" + ui::formatNumber(centre.x) +
                   "," + ui::formatNumber(centre.y) + "\n";
        }
    }
    if (out.empty()) return fail("where: no view showing " + target.said() + " can be tapped as #" + std::to_string(target.ordinal));
    return said(out);
}

Reply typeCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() < 2) return fail("usage: type FIELD TEXT");
    Reply failure;
    auto field = fieldOf(line, "type", failure);
    if (!field) return failure;
    const std::string text = line.rest(1);
    user::Keystrokes keys;
    if (auto typed = user::typeText(field, text, &keys); !typed) return fail(typed.error);
    if (keys.refused == 0 && keys.untyped == 0) return {};
    std::string why;
    if (keys.refused != 0) why = std::to_string(keys.refused) + " dropped by its own rules";
    if (keys.untyped != 0) {
        why += (why.empty() ? "" : "; ") + std::to_string(keys.untyped) +
               " not typed: the field stopped editing, the client moved the keyboard on";
    }
    return said("the field took " + std::to_string(keys.typed - keys.refused) + " of " +
                std::to_string(keys.typed + keys.untyped) + " characters (" + why + ")");
}

Reply clearCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() != 1) return fail("usage: clear FIELD");
    Reply failure;
    auto field = fieldOf(line, "clear", failure);
    if (!field) return failure;
    return replyOf(user::clearText(field));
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
    // The general web page hides the bar's button under its own, which steps back through the page history.
    if (auto* page = dynamic_cast<WebViewController*>(screen.get()); page && shows(page->backButton)) {
        return replyOf(user::tap(page->backButton));
    }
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
    auto direction = line.argumentCount() >= 1 ? kDirections.find(line.argument(0)) : kDirections.end();
    if (direction == kDirections.end()) return fail("usage: swipe left|right|up|down [TEXT]");
    const ui::Rect screen = app().screenBounds();
    ui::Point centre = screen.center();
    if (line.argumentCount() > 1) {
        // From the view showing TEXT, such as a row that a swipe opens for deleting.
        const Target target = targetOf(line, 1);
        std::string error;
        auto view = viewOf(target, user::viewsWithText(target.text, true, target.match), "swipe", error);
        if (!view) return fail(error);
        centre = user::frameOnScreen(*view).center();
    }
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

// The text a picker row shows: its own, or that of the first view inside it that shows one.
std::string rowText(const ui::View& row) {
    if (auto text = user::shownText(row); !text.empty()) return text;
    for (const auto& subview : row.subviews()) {
        if (auto text = rowText(*subview); !text.empty()) return text;
    }
    return {};
}

// Turns one column of the picker to the row showing `text` by tapping rows, as a person turns a wheel: up to the
// first row the column lets it reach, then down until the row shows; a tapped row that does not settle (a date
// wheel keeps to its earliest time) ends that direction.
Outcome turnColumn(ui::PickerView& picker, long column, const std::string& text) {
    auto visibleRowShowing = [&]() -> std::optional<long> {
        const long selected = picker.selectedRowInComponent(column);
        for (long row = selected - ui::PickerView::kVisibleRowsAround; row <= selected + ui::PickerView::kVisibleRowsAround; ++row) {
            auto view = row >= 0 ? picker.viewForRow(row, column) : nullptr;
            if (view && rowText(*view) == text) return row;
        }
        return std::nullopt;
    };
    auto tapRow = [&](long row) {
        const ui::Point centre = picker.centerOfRow(row, column);
        const ui::Point origin = user::frameOnScreen(picker).origin;
        return user::tapPoint({origin.x + centre.x, origin.y + centre.y});
    };
    // Each step moves the column by up to the rows shown above or below the middle one.
    const long steps = picker.numberOfRowsInComponent(column) + 1;
    for (int direction : {-1, 1}) {
        for (long step = 0; step < steps; ++step) {
            if (auto row = visibleRowShowing()) {
                if (*row == picker.selectedRowInComponent(column)) return Outcome::done();
                if (auto tapped = tapRow(*row); !tapped) return tapped;
                if (picker.selectedRowInComponent(column) == *row) return Outcome::done();
                return Outcome::failed("pick: the row " + text + " of column " + std::to_string(column + 1) +
                                       " did not stay chosen");
            }
            const long selected = picker.selectedRowInComponent(column);
            const long next = std::clamp(selected + direction * ui::PickerView::kVisibleRowsAround, 0L,
                                         picker.numberOfRowsInComponent(column) - 1);
            if (next == selected) break;
            if (auto tapped = tapRow(next); !tapped) return tapped;
            if (picker.selectedRowInComponent(column) == selected) break;
        }
    }
    return Outcome::failed("pick: no row of column " + std::to_string(column + 1) + " shows " + text);
}

// The number of "+N" or "-N" (1 to 999 rows), else nothing.
std::optional<long> rowSteps(const std::string& text) {
    if (text.size() < 2 || text.size() > 4 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    if (text.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    const long steps = std::stol(text.substr(1));
    return text[0] == '+' ? steps : -steps;
}

Reply pickCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() == 0) return fail("usage: pick TEXT [TEXT ...]");
    std::shared_ptr<ui::PickerView> picker;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (auto wheel = std::dynamic_pointer_cast<ui::PickerView>(view)) picker = wheel;
    });
    if (!picker) return fail("pick: no picker on screen");
    if (static_cast<long>(line.argumentCount()) > picker->numberOfComponents()) {
        return fail("pick: the picker has " + std::to_string(picker->numberOfComponents()) + " columns");
    }
    for (std::size_t column = 0; column < line.argumentCount(); ++column) {
        const std::string text = line.argument(column);
        if (text == "-" && !line.isQuoted(column)) continue;
        // "+N" / "-N": N rows below or above the one the column stands on, whatever they show, a row at a time.
        if (auto steps = rowSteps(text); steps && !line.isQuoted(column)) {
            const auto at = static_cast<long>(column);
            const long target = picker->selectedRowInComponent(at) + *steps;
            if (target < 0 || target >= picker->numberOfRowsInComponent(at)) {
                return fail("pick: column " + std::to_string(column + 1) + " has no row " + text + " from its own");
            }
            while (picker->selectedRowInComponent(at) != target) {
                const long next = picker->selectedRowInComponent(at) + (*steps > 0 ? 1 : -1);
                auto view = picker->viewForRow(next, at);
                if (!view) return fail("pick: the row " + text + " of column " + std::to_string(column + 1) + " is out of reach");
                if (auto turned = turnColumn(*picker, at, rowText(*view)); !turned) return fail(turned.error);
            }
            continue;
        }
        if (auto turned = turnColumn(*picker, static_cast<long>(column), text); !turned) return fail(turned.error);
    }
    return {};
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
    // TEXT* asks for a text that begins with TEXT; #N has no meaning here and stays part of the text.
    const bool prefix = !(line.argumentCount() == 1 && line.isQuoted(0)) && text.size() > 1 && text.back() == '*';
    const std::string wanted = prefix ? text.substr(0, text.size() - 1) : text;
    const auto match = prefix ? user::Match::Prefix : user::Match::Exact;
    if (waitUntil([&] { return isVisible(wanted, match) == shown; }, Interpreter::kExpectSeconds)) return {};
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
    return AppDelegate::shared().openURL(url) ? Reply{} : fail("open: no part of the client handles " + url);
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
    platform::SimulatedMapServices::installed().address = shell::placeNear(*location.position);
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

// Runs a script in the page shown, as the page's own script would, and prints its answer. The session's token is
// never printed: it shows as "***".
Reply scriptCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string script = line.rest();
    if (script.empty()) return fail("usage: script TEXT");
    std::shared_ptr<ui::WebView> page;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (!page && !user::visibleRectOnScreen(*view).isEmpty()) page = std::dynamic_pointer_cast<ui::WebView>(view);
    });
    if (!page) return fail("script: no web page is shown");
    const ui::ScriptOutcome outcome = page->runScript(script);
    std::string answer = outcome.error.value_or(outcome.value);
    for (const auto& token : {PUserDefaultsCache::getUserDefaultsCacheInstance().token(),
                              JXSingleton::shareInstance().global.userModel.token}) {
        if (!token || token->empty()) continue;
        for (auto at = answer.find(*token); at != std::string::npos; at = answer.find(*token, at + 3)) {
            answer.replace(at, token->size(), "***");
        }
    }
    return said(answer);
}

Reply expectCommand(const CommandLine& line, const Interpreter::Hooks&) { return expectText(line, true); }
Reply expectNotCommand(const CommandLine& line, const Interpreter::Hooks&) { return expectText(line, false); }

Reply restartCommand(const CommandLine& line, const Interpreter::Hooks& hooks) {
    if (line.argumentCount() != 0) return fail("usage: restart");
    if (!hooks.restart) return fail("restart: not available here");
    const std::string error = hooks.restart();
    return error.empty() ? Reply{} : fail("restart: " + error);
}

Reply cameraCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string state = line.argumentCount() == 1 ? line.argument(0) : std::string();
    if (state != "on" && state != "off") return fail("usage: camera on|off");
    // Off: the phone has no camera the client may use; on: its back and front cameras again.
    platform::Camera::shared().setDevices(state == "on" ? platform::Camera().devices()
                                                        : std::vector<std::shared_ptr<platform::CaptureDevice>>{});
    return {};
}

// Holds a QR code of TEXT before the phone's camera until a scanner has read it.
Reply scanCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string text = line.rest();
    if (text.empty()) return fail("usage: scan TEXT");
    if (platform::Camera::shared().devices().empty()) return fail("scan: the phone has no camera (camera on)");
    if (!platform::Camera::shared().holdCode(text)) return fail("scan: the text does not fit a QR code");
    return {};
}

// Puts a photo of a QR code of TEXT into the phone's photo library, as "二维码".
Reply qrPhotoCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string text = line.rest();
    if (text.empty()) return fail("usage: qr-photo TEXT");
    constexpr int kSide = 600;
    auto code = platform::qr::encode(text, kSide);
    if (!code) return fail("qr-photo: the text does not fit a QR code");
    platform::PhotoLibrary::shared().photos.push_back({"二维码", code->pixelWidth, code->pixelHeight, code});
    return {};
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
    // A command a finger does on the screen first waits while the loading overlay covers it, as a person waits
    // for the spinner to go, and for a push, a pop or a fade under way to end.
    bool touches = false;
};

// The commands in the order help lists them.
constexpr Command kCommands[] = {
    {"screen", "screen [--absolute]", "print the screen (frames on screen with --absolute), tips and alerts",
     screenCommand},
    {"tap", "tap TEXT | tap @X,Y", "tap the view showing TEXT (TEXT* its start, TEXT#2 the 2nd), or a point",
     tapCommand, true},
    {"where", "where TEXT", "list the views showing TEXT with their frames on screen and points to tap", whereCommand},
    {"type", "type FIELD TEXT", "type TEXT at the end of the field with the placeholder FIELD", typeCommand, true},
    {"clear", "clear FIELD", "empty the field with the placeholder FIELD", clearCommand, true},
    {"alert", "alert BUTTON", "press a button of the alert on top", alertCommand},
    {"back", "back", "press the navigation bar's back button", backCommand, true},
    {"swipe", "swipe left|right|up|down [TEXT]", "drag the scroll view under the centre (or under TEXT) by a screen or a page", swipeCommand,
     true},
    {"pick", "pick TEXT [TEXT ...]", "turn the picker's columns, left to right, to the rows showing these texts (- keeps one, +N/-N moves N rows)",
     pickCommand, true},
    {"wait", "wait SECONDS", "let the client run", waitCommand},
    {"expect", "expect TEXT", "wait up to 5 seconds until a text on screen holds TEXT", expectCommand},
    {"expect-not", "expect-not TEXT", "wait up to 5 seconds until no text on screen holds TEXT", expectNotCommand},
    {"push", "push JSON", "deliver a push message with this payload", pushCommand},
    {"open", "open URL", "deliver a URL with which another app returns to the client", openCommand},
    {"location", "location LAT LON", "move the phone to this position", locationCommand},
    {"camera", "camera on|off", "give the phone its cameras, or take them away", cameraCommand},
    {"scan", "scan TEXT", "hold a QR code of TEXT before the camera until a scanner reads it", scanCommand},
    {"qr-photo", "qr-photo TEXT", "add a photo 二维码 of a QR code of TEXT to the photo library", qrPhotoCommand},
    {"shot", "shot FILE.svg", "write a picture of the screen", shotCommand},
    {"map", "map LAT LON", "move the map on screen to this position, as a drag does", mapCommand},
    {"pin", "pin TEXT", "tap the map's pin whose index or title is TEXT", pinCommand},
    {"enter", "enter", "press the return key of the field being edited", enterCommand},
    {"script", "script TEXT", "run TEXT in the web page shown and print its answer", scriptCommand},
    {"sign-in", "sign-in PHONE PASSWORD", "sign in and keep the session for the next launch", signInCommand},
    {"restart", "restart", "quit the client and launch it again over the same home", restartCommand},
    {"help", "help", "list the commands", helpCommand},
    {"quit", "quit", "end the session", quitCommand},
};

}  // namespace

namespace {

// "$DAY+N" (days) or "$DAY+Nh" (hours) at `at`: the day of the month, in Beijing time, that far from now, as a
// calendar cell writes it ("5", "15"). The length of the name is set; none when the text there is no such name.
std::optional<std::string> dayFromNow(std::string_view text, std::size_t at, std::size_t& length) {
    constexpr std::string_view kDay = "$DAY+";
    if (text.substr(at, kDay.size()) != kDay) return std::nullopt;
    const auto digits = text.substr(at + kDay.size());
    std::size_t count = 0;
    while (count < digits.size() && count < 4 && std::isdigit(static_cast<unsigned char>(digits[count]))) ++count;
    if (count == 0) return std::nullopt;
    int amount = 0;
    std::from_chars(digits.data(), digits.data() + count, amount);
    const bool hours = count < digits.size() && digits[count] == 'h';
    length = kDay.size() + count + (hours ? 1 : 0);
    const double moment = platform::Services::current().clock().now() + amount * (hours ? 3600.0 : 86400.0);
    const std::string date = dateTexts::confromOnlyDate(moment);  // "yyyy-MM-dd"
    return std::to_string(std::stoi(date.substr(8, 2)));
}

}  // namespace

std::string Interpreter::expandAddresses(std::string_view text) {
    std::string host = platform::Services::current().config().string("webHost");
    if (host.ends_with(":443")) host.resize(host.size() - 4);
    const auto colon = host.rfind(':');
    const std::string port = colon == std::string::npos ? std::string() : host.substr(colon);
    const std::pair<std::string_view, std::string> names[] = {{"$WEB", "https://" + host},
                                                              {"$OUTSIDE", "https://localhost" + port}};
    std::string expanded(text);
    for (const auto& [name, address] : names) {
        for (auto at = expanded.find(name); at != std::string::npos; at = expanded.find(name, at + address.size())) {
            expanded.replace(at, name.size(), address);
        }
    }
    for (auto at = expanded.find("$DAY+"); at != std::string::npos; at = expanded.find("$DAY+", at + 1)) {
        std::size_t length = 0;
        if (auto day = dayFromNow(expanded, at, length)) expanded.replace(at, length, *day);
    }
    return expanded;
}

Reply Interpreter::execute(std::string_view text) {
    std::string error;
    const std::string expanded = expandAddresses(text);
    auto line = CommandLine::parse(expanded, error);
    if (!line) return fail(error);
    if (line->isEmpty()) return {};
    for (const auto& command : kCommands) {
        if (command.name != line->name()) continue;
        if (command.touches) {
            waitUntil([] { return !loadingOverlayShown(); }, Interpreter::kExpectSeconds);
            waitUntil([] { return !ui::isAnimating(); }, Interpreter::kSettleSeconds);
        }
        return command.run(*line, hooks_);
    }
    return fail("unknown command \"" + line->name() + "\" (help lists the commands)");
}

std::string Interpreter::display(ui::OutlineFrames frames) {
    std::string out = user::screenOutline(frames);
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
