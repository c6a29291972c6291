#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/Outline.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class AlertView;
class ViewController;

// Acting on the screen as a user does, for the tests' user actions and the client shell. Every touch goes through
// hit-testing, so a hidden, covered or non-interactive view cannot be reached; a failed action says why, naming the
// view. They work on the application of the installed platform services, on the main thread.
namespace user {

// What an action came to: done, or the reason it could not be done.
struct Outcome {
    std::string error;
    explicit operator bool() const { return error.empty(); }
    static Outcome done() { return {}; }
    static Outcome failed(std::string why) { return {std::move(why)}; }
};

// "Button (x, y, w, h) "登录"": a view as messages name it.
std::string describe(const View& view);
// The text a view shows: a label's text, a button's current title (none once its title label was taken out of it),
// the text of a text field or text view.
std::string shownText(const View& view);
// A text field's placeholder; empty for other views.
std::string placeholder(const View& view);

// Whether the view cuts its subviews off at its bounds (clipping views, and scroll views as on the phone).
bool clipsSubviews(const View& view);
// The view's bounds in screen coordinates.
Rect frameOnScreen(const View& view);
// The part of the view a user can see: its frame on screen cut by the screen and by every ancestor that clips.
// Empty when the view is not shown (hidden or transparent itself or through an ancestor, or not in a visible
// window) or lies wholly outside.
Rect visibleRectOnScreen(const View& view);

// Calls `visit` for every shown view (hidden and transparent views are skipped with everything inside them) of
// every visible window, lowest window first, each view before its subviews, back to front.
void forEachShownView(const std::function<void(const std::shared_ptr<View>&)>& visit);

// How a text names a view: the whole of what it shows, its beginning (a label that changes as one reads it, such as a
// countdown), its end (a title after a changing part, "27:06  立即响应") or any part of it. Blanks at either end of
// the shown text do not count, so " 联系车主" is named by "联系车主".
enum class Match { Exact, Prefix, Suffix, Contains };
bool matches(std::string_view shown, std::string_view text, Match match);

// The shown views whose shownText is `text` (and, with `placeholders`, text fields whose placeholder is), back to
// front: the front-most last.
std::vector<std::shared_ptr<View>> viewsWithText(std::string_view text, bool placeholders = false,
                                                 Match match = Match::Exact);
// Empty when a tap at the view's centre reaches it (or the nearest ancestor that takes its touches); otherwise the
// reason it does not: off the screen (and past which edge), or covered by what takes the touch there. `covered`,
// when given, is set when the reason is a view in front of it (a sheet, a popup, the keyboard), as against a view a
// user sees but that takes no touch. A view the keyboard covers in part is touched in its part above the keyboard.
// When the centre is covered but some part of what a user sees of the view is not (a button of which a strip shows
// above the keyboard's bar), a finger goes there instead, and the view is reachable.
std::string unreachableReason(const View& view, bool* covered = nullptr);
// The point of the screen where a tap on the view goes (see unreachableReason): in the part a user sees and a touch
// reaches, at its centre where it can; the centre of what shows of it when nothing reaches it.
Point touchPoint(const View& view);
// Of `candidates` (back to front), the ones a tap reaches, in reading order (top to bottom, then left to right; the
// front-most first among equals); a candidate inside another one (a button's title label) is part of it and left
// out.
std::vector<std::shared_ptr<View>> reachableInReadingOrder(const std::vector<std::shared_ptr<View>>& candidates);
// The candidates less those inside another candidate, in reading order.
std::vector<std::shared_ptr<View>> outermostInReadingOrder(const std::vector<std::shared_ptr<View>>& candidates);
// Of `candidates` (back to front), the one a user means: the first control that a tap reaches in reading order (top
// to bottom, then left to right; the front-most first among equals), else the first such view of any kind. When none is reachable, the front-most one, so
// that tapping it tells what is in the way. Null when there are none.
std::shared_ptr<View> chooseToTap(const std::vector<std::shared_ptr<View>>& candidates);
// The view a tap on `text` means: chooseToTap of the views showing it.
std::shared_ptr<View> viewToTap(std::string_view text, bool placeholders = false);

// Taps the centre of the view; fails when it is not on screen or another view takes the touch.
Outcome tap(const std::shared_ptr<View>& view);
// Taps a point of the screen; fails when nothing takes it, or the keyboard does (naming it).
Outcome tapPoint(Point point);
// Taps the view viewToTap chooses.
Outcome tapText(std::string_view text, bool placeholders = false);
// Drags through points of the screen, letting `secondsPerStep` pass between them.
Outcome drag(const std::vector<Point>& points, double secondsPerStep = 0.016);

// Taps a text field or text view (so that it edits) and types the text one character at a time at the end of what
// it holds, each keystroke asking the field's delegate; a character its keyboard has no key for (a letter on a
// number pad) and refused characters are simply not typed, and when the field stops editing half-way (the client
// moved the focus on) the rest is not typed (`keystrokes`, when given, counts each). Fails when the field does not
// start editing. pasteText puts the whole text in as one change, less what the keyboard has no key for. clearText empties the field as a user does: with the field's clear button when it shows, else by
// selecting all and deleting (one change the delegate is asked about); it fails when the field refuses.
struct Keystrokes {
    std::size_t typed = 0;    // one per character typed
    std::size_t refused = 0;  // of those, the ones the field dropped
    std::size_t keyless = 0;  // of those refused, the ones its keyboard has no key for
    std::size_t untyped = 0;  // the characters left when the field stopped editing half-way (focus moved on)
    std::string held;         // what the field held when the first key came (the caret at its end)
};
Outcome typeText(const std::shared_ptr<View>& field, std::string_view text, Keystrokes* keystrokes = nullptr);
Outcome pasteText(const std::shared_ptr<View>& field, std::string_view text);
Outcome clearText(const std::shared_ptr<View>& field);

// The top alert on screen, if any.
std::shared_ptr<AlertView> topAlert();
// Presses the top alert's button with that title by tapping it.
Outcome pressAlertButton(std::string_view title);

// The texts of the text tips shown now, in every window, back to front.
std::vector<std::string> tips();
// The same, each with the serial of its showing (ProgressHUD::showSerial), so that a tip shown again is told apart.
struct Tip {
    std::string text;
    std::uint64_t serial = 0;
};
std::vector<Tip> tipsWithSerials();
// The screen a user sees in the key normal-level window: the root, what it presents, the top of a stack.
std::shared_ptr<ViewController> topScreen();
// The outline of every visible window, after pending layout.
std::string screenOutline(OutlineFrames frames = OutlineFrames::InParent);

// Lets the client run for that long: the virtual clock moves on at once; on the system clock the run loop runs
// for that much real time.
void letTimePass(double seconds);

}  // namespace user
}  // namespace mulan::ui
