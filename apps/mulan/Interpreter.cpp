#include "mulan/Interpreter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "misc/WebViewController.h"
#include "mulan/CommandLine.h"
#include "mulan/MapCommands.h"
#include "mulan/Names.h"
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

// What a finger waits for before it touches the screen, as a person does: the loading overlay to go and a push, a
// pop or a fade under way to end. A screen that appears may start a request, and its overlay, when its push ends:
// the overlay is waited for again then, up to the overlay's wait in all.
void waitForAFinger() {
    const double start = platform::RunLoop::main().clock().now();
    while (true) {
        const double left = Interpreter::expectSeconds() - (platform::RunLoop::main().clock().now() - start);
        if (left <= 0) return;
        waitUntil([] { return !loadingOverlayShown(); }, left);
        waitUntil([] { return !ui::isAnimating(); }, Interpreter::settleSeconds());
        // What the end of a push started (a request with its overlay) runs on the main loop first.
        waitUntil([] { return false; }, 0);
        if (!loadingOverlayShown()) return;
    }
}

// Whether some text a user can see now is named by the target (expect looks for a text that holds TEXT): a label,
// a field's text or its placeholder, a text a view draws. A button's title counts where its title label is drawn, so
// a title slid off the screen with its button's icon left in sight is not seen.
bool isVisible(const Target& target) {
    bool found = false;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (found || dynamic_cast<const ui::Button*>(view.get()) != nullptr) return;
        const std::string shown = user::shownText(*view);
        const bool hit = user::matches(shown, target.text, target.match) ||
                         (shown.empty() && user::matches(user::placeholder(*view), target.text, target.match));
        if (hit && !user::visibleRectOnScreen(*view).isEmpty()) found = true;
    });
    return found || !drawnTexts(target).empty();
}

// The whole rest of the line from argument `index` as a target.
Target targetOf(const CommandLine& line, std::size_t index) {
    return shell::targetOf(line.rest(index), line.argumentCount() == index + 1 && line.isQuoted(index));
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

// The field a FIELD argument names (its placeholder, its row's label, its text, or #N among the fields on screen),
// or an error reply.
std::shared_ptr<ui::View> fieldOf(const CommandLine& line, const std::string& command, Reply& failure) {
    const std::string& name = line.argument(0);
    if (auto ordinal = name.starts_with('#') && !line.isQuoted(0) ? ordinalOf(name.substr(1)) : std::nullopt) {
        const auto fields = fieldsOnScreen();
        if (*ordinal <= fields.size()) return fields[*ordinal - 1].view;
        failure = fail(command + ": the screen shows " + std::to_string(fields.size()) + " field" +
                       (fields.size() == 1 ? "" : "s") + ", not " + name + " (where lists them)");
        return nullptr;
    }
    const Target target = shell::targetOf(name, line.isQuoted(0));
    auto fields = fieldsNamed(target);
    if (fields.empty()) {
        // A field out of sight (under the keyboard or its bar, past the screen's edge) is named with what hides it.
        if (const auto hidden = hiddenFieldsNamed(target); !hidden.empty()) {
            failure = fail(command + ": " + user::unreachableReason(*hidden.front()));
            return nullptr;
        }
        failure = fail(command + ": no field has the placeholder, row label or text " + target.said() +
                       " (where lists the fields)");
        return nullptr;
    }
    std::string error;
    auto field = viewOf(target, fields, command, error);
    if (!field) failure = fail(error);
    return field;
}

// A point "@X,Y" when the line's only argument is one (unquoted).
std::optional<ui::Point> pointOf(const CommandLine& line) {
    if (line.argumentCount() != 1 || line.isQuoted(0) || !line.argument(0).starts_with('@')) return std::nullopt;
    const std::string_view point = std::string_view(line.argument(0)).substr(1);
    const auto comma = point.find(',');
    auto x = number(point.substr(0, comma));
    auto y = number(comma == std::string_view::npos ? std::string_view() : point.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return ui::Point{*x, *y};
}

const std::map<std::string, ui::Point> kSwipeDirections = {
    {"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, -1}}, {"down", {0, 1}}};

// The last argument of a swipe as a distance in points, when it is a number written without quotes: after a text
// (`swipe left 150 120`), or alone (`swipe up 300`).
std::optional<double> swipeDistance(const CommandLine& line) {
    if (line.argumentCount() < 2 || line.isQuoted(line.argumentCount() - 1)) return std::nullopt;
    return number(line.argument(line.argumentCount() - 1));
}

// Where a word is drawn in a picture (a guide's "我知道了") and no view has it as a text: the picture, its frame
// and the point that taps it, for the first picture that draws it. Empty when none does.
std::string drawnInAPicture(const Target& target) {
    const auto pictures = picturesSaying(target);
    if (pictures.empty()) return {};
    const auto& first = pictures.front();
    const ui::Point centre = first.frame.center();
    char point[48];
    std::snprintf(point, sizeof point, "@%.0f,%.0f", centre.x, centre.y);
    return "the picture \"" + first.picture + "\" of " + first.view->className() + " " + ui::toString(first.frame) +
           " draws it: tap " + point + " taps it";
}

// --- the commands ---

Reply screenCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const bool absolute = line.argumentCount() == 1;  // --absolute
    // A push, a pop or a fade under way ends first, so that the screen never shows two screens half-way.
    waitUntil([] { return !ui::isAnimating(); }, Interpreter::settleSeconds());
    return said(Interpreter::display(absolute ? ui::OutlineFrames::OnScreen : ui::OutlineFrames::InParent));
}

// For a view that takes no touches itself inside holders that all do, the holder a finger on its middle touches.
std::shared_ptr<ui::View> holderTakingTouches(const ui::View& view) {
    if (view.isUserInteractionEnabled()) return nullptr;
    for (const ui::View* holder = view.superview(); holder != nullptr; holder = holder->superview()) {
        if (!holder->isUserInteractionEnabled()) return nullptr;
    }
    const ui::Rect seen = user::visibleRectOnScreen(view);
    auto hit = seen.isEmpty() ? nullptr : app().hitTest(seen.center());
    return hit && view.isDescendantOf(*hit) ? hit : nullptr;
}

Reply tapCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (auto point = pointOf(line)) return replyOf(user::tapPoint(*point));
    const Target target = targetOf(line, 0);
    const auto candidates = user::viewsWithText(target.text, true, target.match);
    // The first view a user reads with that text is the one meant: when it takes no touch (a past day of a calendar)
    // the tap does not move on to a later one (the same day of the next month). A view scrolled out of sight or
    // covered by another one in front of it (a sheet, a popup) is not seen, so the one seen is meant.
    for (const auto& view : target.ordinal == 0 ? user::outermostInReadingOrder(candidates)
                                                : std::vector<std::shared_ptr<ui::View>>{}) {
        bool covered = false;
        const std::string why = user::unreachableReason(*view, &covered);
        if (covered || user::visibleRectOnScreen(*view).isEmpty()) continue;
        const auto reachable = user::reachableInReadingOrder(candidates);
        if (!why.empty() && !reachable.empty()) {
            return fail("tap: the first view showing " + target.said() + " takes no touch (" + why + "); " +
                        line.rest() + "#1 taps " + onScreen(*reachable.front()) + " (where lists them)");
        }
        break;
    }
    if (candidates.empty()) {
        // A word drawn in a picture (a guide's "我知道了") is no text of a view: the shell names the picture and the
        // point that reaches it.
        if (const auto picture = drawnInAPicture(target); !picture.empty()) {
            return fail("tap: no view shows " + target.said() + " as a text; " + picture);
        }
    }
    std::string error;
    auto view = viewOf(target, candidates, "tap", error);
    if (!view) return fail(error);
    // A tap on a disabled control does nothing, as on the phone; the shell says why. Asked before the tap: a control
    // that disables itself while its action runs (a sign-in under way) was tapped while enabled.
    const auto* control = dynamic_cast<const ui::Control*>(view.get());
    const bool disabled = control != nullptr && !control->isEnabled();
    // A control drawn as the face of what holds it (a comment tag on its cell) takes no touch itself: a finger on it
    // touches the holder, and the shell names it.
    if (auto holder = control != nullptr ? holderTakingTouches(*view) : nullptr) {
        const std::string passed = onScreen(*view) + " takes no touch: the tap went to " + onScreen(*holder);
        if (auto tapped = user::tapPoint(user::visibleRectOnScreen(*view).center()); !tapped) return fail(tapped.error);
        return said(passed);
    }
    if (auto tapped = user::tap(view); !tapped) return fail(tapped.error);
    if (disabled) return said("tapped a disabled control: " + user::describe(*view));
    return {};
}

// The fields on screen with the names that reach them.
std::string listFields() {
    std::string out;
    std::size_t ordinal = 0;
    for (const auto& field : fieldsOnScreen()) {
        out += "#" + std::to_string(++ordinal) + " " + onScreen(*field.view) + ":";
        std::string names;
        for (const auto& [kind, name] : {std::pair{"placeholder", &field.placeholder}, std::pair{"row", &field.label},
                                         std::pair{"text", &field.text}}) {
            if (!name->empty()) names += std::string(names.empty() ? " " : ", ") + kind + " \"" + *name + "\"";
        }
        out += names + "\n";
    }
    return out;
}

Reply whereCommand(const CommandLine& line, const Interpreter::Hooks&) {
    if (line.argumentCount() == 0) {
        std::string fields = listFields();
        return fields.empty() ? fail("where: the screen shows no field") : said(std::move(fields));
    }
    const Target target = targetOf(line, 0);
    auto candidates = user::viewsWithText(target.text, true, target.match);
    const auto drawn = drawnTexts(target);
    if (candidates.empty() && drawn.empty()) {
        // As tap names it: a word drawn in a picture is found where the picture is.
        if (const auto picture = drawnInAPicture(target); !picture.empty() && target.ordinal == 0) {
            return said("   no view shows " + target.said() + " as a text; " + picture + "\n");
        }
        return fail("where: no view shows " + target.said());
    }
    const auto reachable = user::reachableInReadingOrder(candidates);
    std::string out;
    for (const auto& view : user::outermostInReadingOrder(candidates)) {
        const auto at = std::find(reachable.begin(), reachable.end(), view);
        const std::size_t ordinal = at == reachable.end() ? 0 : static_cast<std::size_t>(at - reachable.begin()) + 1;
        if (target.ordinal != 0 && ordinal != target.ordinal) continue;
        if (ordinal == 0) {
            out += "   " + onScreen(*view) + ": cannot be tapped (" + user::unreachableReason(*view) + ")\n";
        } else {
            // Where the finger goes: in the part in sight that a touch reaches (a strip above the keyboard).
            const ui::Point point = user::touchPoint(*view);
            out += "#" + std::to_string(ordinal) + " " + onScreen(*view) + ": tap @" + ui::formatNumber(point.x) +
                   "," + ui::formatNumber(point.y) + "\n";
        }
    }
    // Texts a view draws (a ruler's marks) are swiped from, not tapped.
    for (const auto& text : drawn) {
        if (target.ordinal != 0) break;
        out += "   " + onScreen(*text.view) + " draws \"" + text.text + "\" at " + ui::toString(text.frame) +
               ": swipe from it\n";
    }
    if (out.empty()) {
        return fail("where: no view showing " + target.said() + " can be tapped as #" + std::to_string(target.ordinal));
    }
    return said(out);
}

// The pad of digits a field types with, as a person names it: "number pad" (digits only), "decimal pad" (and the
// point), "phone pad" (and +*#); "keyboard" for one with letters.
std::string keyboardName(const ui::View& field) {
    const auto* input = dynamic_cast<const ui::TextInput*>(&field);
    switch (input != nullptr ? input->keyboardType() : ui::KeyboardType::Default) {
        case ui::KeyboardType::NumberPad: return "number pad";
        case ui::KeyboardType::DecimalPad: return "decimal pad";
        case ui::KeyboardType::PhonePad: return "phone pad";
        default: return "keyboard";
    }
}

Reply typeCommand(const CommandLine& line, const Interpreter::Hooks&) {
    Reply failure;
    auto field = fieldOf(line, "type", failure);
    if (!field) return failure;
    const std::string text = line.rest(1);
    user::Keystrokes keys;
    if (auto typed = user::typeText(field, text, &keys); !typed) return fail(typed.error);
    std::string out;
    // A field that kept its text when the keyboard came (a price field the client filled) gets the new text after
    // it, as on a phone; the shell says so, and what the field holds now.
    if (!keys.held.empty()) {
        const auto* textField = dynamic_cast<const ui::TextField*>(field.get());
        const bool secure = textField != nullptr && textField->isSecureTextEntry();
        const auto* input = dynamic_cast<const ui::TextInput*>(field.get());
        out = "typed after the text the field held, " + ui::outlineText(keys.held, secure) +
              " (clear FIELD empties it first); it holds " + ui::outlineText(input ? input->text() : "", secure);
    }
    if (keys.refused == 0 && keys.untyped == 0) return out.empty() ? Reply{} : said(out);
    std::string why;
    // What the keyboard has no key for never reaches the field; the field's own rules drop the rest.
    if (keys.keyless != 0) why = std::to_string(keys.keyless) + " not on its " + keyboardName(*field);
    if (keys.refused > keys.keyless) {
        why += (why.empty() ? "" : "; ") + std::to_string(keys.refused - keys.keyless) + " dropped by its own rules";
    }
    if (keys.untyped != 0) {
        why += (why.empty() ? "" : "; ") + std::to_string(keys.untyped) +
               " not typed: the field stopped editing, the client moved the keyboard on";
    }
    return said((out.empty() ? "" : out + "\n") + "the field took " + std::to_string(keys.typed - keys.refused) +
                " of " + std::to_string(keys.typed + keys.untyped) + " characters (" + why + ")");
}

Reply clearCommand(const CommandLine& line, const Interpreter::Hooks&) {
    Reply failure;
    auto field = fieldOf(line, "clear", failure);
    if (!field) return failure;
    return replyOf(user::clearText(field));
}

// The client's popups, top first: alerts and popups on windows above the normal level, then views a popup lays
// straight on a window over its screen (the version popup); the tips are not popups.
std::vector<std::shared_ptr<ui::View>> popups() {
    std::vector<std::shared_ptr<ui::View>> found;
    auto windows = app().windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!(*window)->isVisibleOnScreen()) continue;
        if ((*window)->windowLevel() > ui::WindowLevel::Normal) {
            found.push_back(*window);
            continue;
        }
        const auto root = (*window)->rootViewController();
        if (!root || !root->isViewLoaded()) continue;
        const auto& laid = (*window)->subviews();
        for (auto view = laid.rbegin(); view != laid.rend(); ++view) {
            if (view->get() == root->view().get()) continue;
            if (!isPopup(**view)) continue;
            if (!user::visibleRectOnScreen(**view).isEmpty()) found.push_back(*view);
        }
    }
    return found;
}

// The button BUTTON of the alert or popup on top, when one is up that has it.
bool alertButtonUp(const std::string& title) {
    const auto up = popups();
    if (up.empty()) return false;
    if (auto alert = user::topAlert(); alert && alert->window() == up.front().get()) {
        for (long i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == title) return true;
        }
        return false;
    }
    return std::ranges::any_of(user::viewsWithText(title), [&](const std::shared_ptr<ui::View>& view) {
        return view == up.front() || view->isDescendantOf(*up.front());
    });
}

Reply alertCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string title = line.rest();
    // An alert comes when the client gets to it (a pre-prompt seconds after launch): the command waits for one with
    // that button as expect waits for a text.
    waitUntil([&] { return alertButtonUp(title); }, Interpreter::expectSeconds());
    const auto up = popups();
    if (up.empty()) {
        const auto picture = drawnInAPicture(shell::targetOf(title, false));
        return fail("alert: none is up" + (picture.empty() ? "" : "; \"" + title + "\" is on the screen: " + picture));
    }
    const auto& popup = up.front();
    if (auto alert = user::topAlert(); alert && alert->window() == popup.get()) {
        return replyOf(user::pressAlertButton(title));
    }
    std::vector<std::shared_ptr<ui::View>> buttons;
    for (const auto& view : user::viewsWithText(title)) {
        if (view == popup || view->isDescendantOf(*popup)) buttons.push_back(view);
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
    const ui::Point direction = kSwipeDirections.at(line.argument(0));
    const ui::Rect screen = app().screenBounds();
    ui::Point from = screen.center();
    const auto distance = swipeDistance(line);
    const bool fromText = line.argumentCount() > (distance ? 2u : 1u);
    if (fromText) {
        // From the view showing TEXT, such as a row that a swipe opens for deleting, or from a text a view draws
        // (a mark of the price ruler).
        const std::size_t last = line.argumentCount() - (distance ? 2 : 1);
        const Target target = shell::targetOf(line.textBetween(1, last), last == 1 && line.isQuoted(1));
        auto views = user::viewsWithText(target.text, true, target.match);
        if (!views.empty()) {
            std::string error;
            auto view = viewOf(target, views, "swipe", error);
            if (!view) return fail(error);
            const ui::Rect seen = user::visibleRectOnScreen(*view);
            from = seen.isEmpty() ? user::frameOnScreen(*view).center() : seen.center();
        } else {
            const auto drawn = drawnTexts(target);
            if (drawn.empty()) return fail("swipe: no view shows " + target.said());
            if (target.ordinal > drawn.size()) {
                return fail("swipe: " + target.said() + " is drawn " + std::to_string(drawn.size()) + " times, not " +
                            std::to_string(target.ordinal));
            }
            from = drawn[target.ordinal == 0 ? 0 : target.ordinal - 1].frame.center();
        }
    }
    // The first scroll view that scrolls, from what a finger there touches outwards.
    std::shared_ptr<ui::ScrollView> scroll;
    for (auto view = app().hitTest(from); view && !scroll;
         view = view->superview() ? view->superview()->shared() : nullptr) {
        scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
        if (scroll && !scroll->isScrollEnabled()) scroll = nullptr;
    }
    if (!scroll) {
        return fail(fromText ? "swipe: no scroll view under " + line.rest(1)
                             : "swipe: no scroll view under the centre of the screen");
    }
    // A given distance, else one screen, or one page of a paging scroll view.
    const ui::Size span = scroll->isPagingEnabled() ? scroll->bounds().size : screen.size;
    const ui::Point move = distance ? ui::Point{direction.x * *distance, direction.y * *distance}
                                    : ui::Point{direction.x * span.width, direction.y * span.height};
    std::vector<ui::Point> points;
    for (int i = 0; i <= kSwipeSteps; ++i) {
        const double share = static_cast<double>(i) / kSwipeSteps;
        points.push_back({from.x + move.x * share, from.y + move.y * share});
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
// wheel keeps to its earliest time) ends that direction. `match` is how the row's text is compared ("*月18日*" finds
// "12月18日 周五" whatever its month and weekday).
Outcome turnColumn(ui::PickerView& picker, long column, const std::string& text,
                   user::Match match = user::Match::Exact) {
    auto visibleRowShowing = [&]() -> std::optional<long> {
        const long selected = picker.selectedRowInComponent(column);
        for (long row = selected - ui::PickerView::kVisibleRowsAround; row <= selected + ui::PickerView::kVisibleRowsAround; ++row) {
            auto view = row >= 0 ? picker.viewForRow(row, column) : nullptr;
            if (view && user::matches(rowText(*view), text, match)) return row;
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
        const Target row = shell::targetOf(text, line.isQuoted(column), user::Match::Exact, false);
        if (auto turned = turnColumn(*picker, static_cast<long>(column), row.text, row.match); !turned) {
            return fail(turned.error);
        }
    }
    return {};
}

Reply waitCommand(const CommandLine& line, const Interpreter::Hooks&) {
    user::letTimePass(number(line.argument(0)).value_or(0));
    return {};
}

Reply expectText(const CommandLine& line, bool shown) {
    const std::string text = line.rest();
    // TEXT* asks for a text that begins with TEXT, *TEXT for one that ends with it; #N has no meaning here and stays
    // part of the text.
    const Target target =
        shell::targetOf(text, line.argumentCount() == 1 && line.isQuoted(0), user::Match::Contains, false);
    if (waitUntil([&] { return isVisible(target) == shown; }, Interpreter::expectSeconds())) return {};
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%g", Interpreter::expectSeconds());
    return fail(std::string(shown ? "expect" : "expect-not") + ": \"" + text + "\" " +
                (shown ? "did not show" : "still shows") + " within " + seconds + " seconds");
}

Reply pushCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const auto payload = nlohmann::json::parse(line.rest(), nullptr, false);
    if (!platform::SimulatedPushService::installed().deliver(payload)) {
        return fail("push: the client has not registered for push messages yet");
    }
    return {};
}

Reply openCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string url = line.rest();
    return AppDelegate::shared().openURL(url) ? Reply{} : fail("open: no part of the client handles " + url);
}

Reply locationCommand(const CommandLine& line, const Interpreter::Hooks&) {
    auto& location = platform::SimulatedLocationService::installed();
    location.position = platform::Coordinate{number(line.argument(0)).value_or(0), number(line.argument(1)).value_or(0)};
    platform::SimulatedMapServices::installed().address = shell::placeNear(*location.position);
    location.deliver({*location.position, 10, platform::RunLoop::main().now()});
    return {};
}

Reply shotCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string file = line.rest();
    // As the screen command: never two screens half-way through a push or a pop.
    waitUntil([] { return !ui::isAnimating(); }, Interpreter::settleSeconds());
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
    if (!waitUntil([answer] { return answer->done; }, Interpreter::kSignInSeconds * Interpreter::waitScale())) {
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

Reply restartCommand(const CommandLine&, const Interpreter::Hooks& hooks) {
    if (!hooks.restart) return fail("restart: not available here");
    const std::string error = hooks.restart();
    return error.empty() ? Reply{} : fail("restart: " + error);
}

Reply cameraCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string& state = line.argument(0);
    // Off: the phone has no camera the client may use; on: its back and front cameras again (the ones it has stay).
    auto& camera = platform::Camera::shared();
    if (state == "off") {
        camera.setDevices({});
    } else if (camera.devices().empty()) {
        camera.setDevices(platform::Camera().devices());
    }
    return {};
}

// Holds a QR code of TEXT before the phone's camera until a scanner has read it.
Reply scanCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string text = line.rest();
    if (platform::Camera::shared().devices().empty()) return fail("scan: the phone has no camera (camera on)");
    if (!platform::Camera::shared().holdCode(text)) return fail("scan: the text does not fit a QR code");
    return {};
}

// Puts a photo of a QR code of TEXT into the phone's photo library, as "二维码".
Reply qrPhotoCommand(const CommandLine& line, const Interpreter::Hooks&) {
    const std::string text = line.rest();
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

// What a command's arguments must be, checked before any line of a script runs: the usage error, or nothing.
using Check = std::string (*)(const CommandLine&);

std::string noArguments(const CommandLine&) { return {}; }

std::string needsText(const CommandLine& line, const char* usage) {
    return line.argumentCount() == 0 ? std::string("usage: ") + usage : std::string();
}

std::string exactly(const CommandLine& line, std::size_t count, const char* usage) {
    return line.argumentCount() == count ? std::string() : std::string("usage: ") + usage;
}

std::string degrees(const CommandLine& line, const char* usage) {
    const bool two = line.argumentCount() == 2;
    auto latitude = number(two ? line.argument(0) : std::string());
    auto longitude = number(two ? line.argument(1) : std::string());
    const bool fine = latitude && longitude && std::abs(*latitude) <= 90 && std::abs(*longitude) <= 180;
    return fine ? std::string() : std::string("usage: ") + usage;
}

// Where a command's line names what it looks for on screen.
enum class Sought {
    Nothing,
    Line,       // the whole text after the command
    Field,      // the first word (FIELD)
    AfterWord,  // the text after the first word (swipe's TEXT)
};

std::string soughtText(Sought sought, const CommandLine& line) {
    switch (sought) {
        case Sought::Line: return line.rest(0);
        case Sought::Field: return line.argument(0);
        case Sought::AfterWord: return line.rest(1);
        case Sought::Nothing: break;
    }
    return {};
}

struct Command {
    const char* name;
    const char* usage;
    const char* description;
    Reply (*run)(const CommandLine&, const Interpreter::Hooks&);
    Check check;
    // A command a finger does on the screen first waits while the loading overlay covers it, as a person waits
    // for the spinner to go, and for a push, a pop or a fade under way to end.
    bool touches = false;
    // The text the command looks for on screen, if any: a failure shows the texts on screen nearest to it.
    Sought sought = Sought::Nothing;
};

// The commands in the order help lists them.
const Command kCommands[] = {
    {"screen", "screen [--absolute]", "print the screen (frames on screen with --absolute), tips and alerts",
     screenCommand, [](const CommandLine& line) {
         const bool fine = line.argumentCount() == 0 || (line.argumentCount() == 1 && line.argument(0) == "--absolute");
         return fine ? std::string() : std::string("usage: screen [--absolute]");
     }},
    {"tap", "tap TEXT | tap @X,Y", "tap the view showing TEXT (TEXT* its start, *TEXT its end, TEXT#2 the 2nd), or a point",
     tapCommand,
     [](const CommandLine& line) {
         if (line.argumentCount() == 0) return std::string("usage: tap TEXT | tap @X,Y");
         const bool point = line.argumentCount() == 1 && !line.isQuoted(0) && line.argument(0).starts_with('@');
         return point && !pointOf(line) ? std::string("tap: a point is written @X,Y, as in @187,300") : std::string();
     },
     true, Sought::Line},
    {"where", "where [TEXT]", "list the views showing TEXT with their frames and points to tap; the fields without TEXT",
     whereCommand, noArguments, true, Sought::Line},
    {"type", "type FIELD TEXT", "type TEXT at the end of the field FIELD (its placeholder, row label, text or #N)",
     typeCommand, [](const CommandLine& line) {
         return line.argumentCount() < 2 ? std::string("usage: type FIELD TEXT") : std::string();
     }, true, Sought::Field},
    {"clear", "clear FIELD", "empty the field FIELD (its placeholder, row label, text or #N)", clearCommand,
     [](const CommandLine& line) { return exactly(line, 1, "clear FIELD"); }, true, Sought::Field},
    {"alert", "alert BUTTON", "press a button of the alert or the client's own popup on top (waits up to 5 s for one)",
     alertCommand,
     [](const CommandLine& line) { return needsText(line, "alert BUTTON"); }, false, Sought::Line},
    {"back", "back", "press the navigation bar's back button", backCommand,
     [](const CommandLine& line) { return exactly(line, 0, "back"); }, true},
    {"swipe", "swipe left|right|up|down [TEXT [POINTS]]",
     "drag the scroll view under the centre (or under TEXT) by a screen, a page or POINTS (swipe up 300)", swipeCommand,
     [](const CommandLine& line) {
         const bool fine = line.argumentCount() >= 1 && kSwipeDirections.contains(line.argument(0)) &&
                           (!swipeDistance(line) || *swipeDistance(line) > 0);
         return fine ? std::string() : std::string("usage: swipe left|right|up|down [TEXT [POINTS]]");
     },
     true, Sought::AfterWord},
    {"pick", "pick TEXT [TEXT ...]", "turn the picker's columns, left to right, to the rows showing these texts (- keeps one, +N/-N moves N rows; "
     "TEXT*, *TEXT and *TEXT* as for tap)",
     pickCommand, [](const CommandLine& line) { return needsText(line, "pick TEXT [TEXT ...]"); }, true},
    {"wait", "wait SECONDS", "let the client run", waitCommand,
     [](const CommandLine& line) {
         auto seconds = number(line.argumentCount() == 1 ? line.argument(0) : std::string());
         const bool fine = seconds && *seconds >= 0 && *seconds <= kLongestWait;
         return fine ? std::string() : std::string("usage: wait SECONDS (0 to 3600)");
     }},
    {"expect", "expect TEXT", "wait up to 5 seconds until a text on screen holds TEXT (TEXT* begins, *TEXT ends with it)",
     expectCommand, [](const CommandLine& line) { return needsText(line, "expect TEXT"); }, false, Sought::Line},
    {"expect-not", "expect-not TEXT", "wait up to 5 seconds until no text on screen holds TEXT", expectNotCommand,
     [](const CommandLine& line) { return needsText(line, "expect-not TEXT"); }, false, Sought::Line},
    {"push", "push JSON", "deliver a push message with this payload", pushCommand,
     [](const CommandLine& line) {
         const auto payload = nlohmann::json::parse(line.rest(), nullptr, false);
         const bool fine = !payload.is_discarded() && payload.is_object();
         return fine ? std::string() : std::string("usage: push JSON (an object, as the push service sends it)");
     }},
    {"open", "open URL", "deliver a URL with which another app returns to the client", openCommand,
     [](const CommandLine& line) { return exactly(line, 1, "open URL"); }},
    {"location", "location LAT LON", "move the phone to this position", locationCommand,
     [](const CommandLine& line) {
         return degrees(line, "location LATITUDE LONGITUDE (degrees, as in location 30.27 120.15)");
     }},
    {"camera", "camera on|off", "give the phone its cameras, or take them away", cameraCommand,
     [](const CommandLine& line) {
         const bool fine = line.argumentCount() == 1 && (line.argument(0) == "on" || line.argument(0) == "off");
         return fine ? std::string() : std::string("usage: camera on|off");
     }},
    {"scan", "scan TEXT", "hold a QR code of TEXT before the camera until a scanner reads it", scanCommand,
     [](const CommandLine& line) { return needsText(line, "scan TEXT"); }},
    {"qr-photo", "qr-photo TEXT", "add a photo 二维码 of a QR code of TEXT to the photo library", qrPhotoCommand,
     [](const CommandLine& line) { return needsText(line, "qr-photo TEXT"); }},
    {"shot", "shot FILE.svg", "write a picture of the screen", shotCommand,
     [](const CommandLine& line) {
         const std::string file = line.rest();
         return file.size() > 4 && file.ends_with(".svg") ? std::string() : std::string("usage: shot FILE.svg");
     }},
    {"map", "map LAT LON", "move the map on screen to this position, as a drag does", mapCommand,
     [](const CommandLine& line) { return degrees(line, "map LATITUDE LONGITUDE (degrees, as in map 39.99 116.48)"); }},
    {"pin", "pin TEXT", "tap the map's pin whose index or title is TEXT", pinCommand,
     [](const CommandLine& line) { return needsText(line, "pin TEXT (the pin's index or title)"); }},
    {"enter", "enter", "press the return key of the field or text view being edited", enterCommand,
     [](const CommandLine& line) { return exactly(line, 0, "enter"); }},
    {"script", "script TEXT", "run TEXT in the web page shown and print its answer", scriptCommand,
     [](const CommandLine& line) { return needsText(line, "script TEXT"); }},
    {"sign-in", "sign-in PHONE PASSWORD", "sign in and keep the session for the next launch", signInCommand,
     [](const CommandLine& line) { return exactly(line, 2, "sign-in PHONE PASSWORD"); }},
    {"restart", "restart", "quit the client and launch it again over the same home", restartCommand,
     [](const CommandLine& line) { return exactly(line, 0, "restart"); }},
    {"help", "help", "list the commands", helpCommand, noArguments},
    {"quit", "quit", "end the session", quitCommand, noArguments},
};

const Command* commandNamed(const std::string& name) {
    for (const auto& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// The line parsed and its command found and checked; an error reply otherwise.
const Command* checked(const std::optional<CommandLine>& line, const std::string& parseError, Reply& failure) {
    if (!line) {
        failure = fail(parseError);
        return nullptr;
    }
    const Command* command = commandNamed(line->name());
    if (!command) {
        failure = fail("unknown command \"" + line->name() + "\" (help lists the commands)");
        return nullptr;
    }
    if (std::string usage = command->check(*line); !usage.empty()) {
        failure = fail(std::move(usage));
        return nullptr;
    }
    return command;
}

// Where a failed command looked for a text: the texts on screen nearest to it, and how to see them all.
std::string nearbyTexts(const std::string& wanted) {
    constexpr std::size_t kNearest = 6;
    const auto texts = nearestTexts(wanted, kNearest);
    if (texts.empty()) return "the screen shows no text (screen prints it)";
    std::string hint = wanted.empty() ? "texts on screen:" : "texts on screen nearest to it:";
    for (const auto& text : texts) hint += " \"" + text + "\"";
    return hint + " (screen prints them all)";
}

}  // namespace

namespace {

// "$DAY+N" (days from now) or "$DAY+Nh" (hours from the sandbox's demo "now", its start rounded up to the quarter
// hour, when known) at `at`: the day of the month, in Beijing time, as a calendar cell writes it ("5", "15"). The
// length of the name is set; none when the text there is no such name.
std::optional<std::string> dayFromNow(std::string_view text, std::size_t at, std::size_t& length,
                                      std::optional<double> sandboxStart) {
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
    constexpr double kQuarter = 15 * 60.0;
    const double from = hours && sandboxStart ? std::ceil(*sandboxStart / kQuarter) * kQuarter
                                              : platform::Services::current().clock().now();
    const double moment = from + amount * (hours ? 3600.0 : 86400.0);
    const std::string date = dateTexts::confromOnlyDate(moment);  // "yyyy-MM-dd"
    return std::to_string(std::stoi(date.substr(8, 2)));
}

}  // namespace

std::string Interpreter::expandAddresses(std::string_view text, std::optional<double> sandboxStart) {
    std::string host = platform::Services::current().config().string("webHost");
    if (host.ends_with(":443")) host.resize(host.size() - 4);
    const auto colon = host.rfind(':');
    const std::string port = colon == std::string::npos ? std::string() : host.substr(colon);
    // The folder for temporary files: a script's run has its own (tests/e2e/run.sh).
    std::string temporary = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    while (temporary.size() > 1 && temporary.ends_with('/')) temporary.pop_back();
    const std::pair<std::string_view, std::string> names[] = {{"$WEB", "https://" + host},
                                                              {"$OUTSIDE", "https://localhost" + port},
                                                              {"$TMP", temporary.empty() ? "/tmp" : temporary}};
    std::string expanded(text);
    for (const auto& [name, address] : names) {
        for (auto at = expanded.find(name); at != std::string::npos; at = expanded.find(name, at + address.size())) {
            expanded.replace(at, name.size(), address);
        }
    }
    for (auto at = expanded.find("$DAY+"); at != std::string::npos; at = expanded.find("$DAY+", at + 1)) {
        std::size_t length = 0;
        if (auto day = dayFromNow(expanded, at, length, sandboxStart)) expanded.replace(at, length, *day);
    }
    return expanded;
}

double Interpreter::waitScale() {
    const char* given = std::getenv("MULAN_WAIT_SCALE");
    const auto scale = number(given ? given : "");
    return scale && *scale >= 1 && *scale <= 20 ? *scale : 1;
}

Reply Interpreter::execute(std::string_view text) {
    std::string error;
    const auto line =
        CommandLine::parse(expandAddresses(text, hooks_.sandboxStart ? hooks_.sandboxStart() : std::nullopt), error);
    if (line && line->isEmpty()) return {};
    Reply failure;
    const Command* command = checked(line, error, failure);
    if (!command) return failure;
    if (command->touches) waitForAFinger();
    Reply reply = command->run(*line, hooks_);
    if (!reply.error.empty() && reply.hint.empty()) reply.hint = nearbyTexts(soughtText(command->sought, *line));
    return reply;
}

std::string Interpreter::check(std::string_view text) {
    std::string error;
    const auto line = CommandLine::parse(expandAddresses(text), error);
    if (line && line->isEmpty()) return {};
    Reply failure;
    return checked(line, error, failure) ? std::string() : failure.error;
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
