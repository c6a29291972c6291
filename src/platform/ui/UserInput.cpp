#include "platform/ui/UserInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Services.h"
#include "platform/base/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui::user {

namespace {

Application& app() { return Application::shared(); }

bool isShown(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

void visit(const std::shared_ptr<View>& view, const std::function<void(const std::shared_ptr<View>&)>& fn) {
    if (!isShown(*view)) return;
    fn(view);
    for (const auto& sub : view->subviews()) visit(sub, fn);
}

bool isTextInput(const View& view) { return dynamic_cast<const TextInput*>(&view) != nullptr; }

// Whether the view lies inside another of the candidates (a button's title label inside the button).
bool insideAnother(const View& view, const std::vector<std::shared_ptr<View>>& candidates) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const auto& other) { return other.get() != &view && view.isDescendantOf(*other); });
}

// Whether `under` is drawn before `view` (an ancestor of it, or in an earlier branch or window), so lies under it.
bool paintedBehind(const View& under, const View& view) {
    bool seenUnder = false;
    bool behind = false;
    for (const auto& window : app().windows()) {
        visit(window, [&](const std::shared_ptr<View>& v) {
            if (v.get() == &under) seenUnder = true;
            if (v.get() == &view) behind = seenUnder;
        });
    }
    return behind;
}

// A control that draws nothing of its own: no title, no picture, no background.
bool isInvisibleControl(const View& view) {
    if (dynamic_cast<const Control*>(&view) == nullptr || !view.backgroundColor().isClear()) return false;
    for (const auto& sub : view.subviews()) {
        auto* picture = dynamic_cast<const ImageView*>(sub.get());
        if (isShown(*sub) && (!shownText(*sub).empty() || (picture != nullptr && picture->image()))) {
            return false;
        }
    }
    auto* button = dynamic_cast<const Button*>(&view);
    return button == nullptr || (button->currentTitle().empty() && !button->currentImage() &&
                                 !button->currentBackgroundImage());
}

// The screen's point at the centre of the view.
// Where a finger goes: the centre of the part a user sees (a row half scrolled under a bar is touched where it
// shows, not under the bar), or of the whole view when none of it shows.
// A view the keyboard covers in part is touched where it shows above the keyboard.
Point centreOnScreen(const View& view) {
    Rect visible = visibleRectOnScreen(view);
    if (auto keys = app().keyboard(); keys && !visible.isEmpty()) {
        const Rect above =
            visible.intersection({visible.x(), visible.y(), visible.width(), keys->frame().y() - visible.y()});
        if (!above.isEmpty()) visible = above;
    }
    return visible.isEmpty() ? frameOnScreen(view).center() : visible.center();
}

// Where a view wholly outside the screen lies, for a message: "below its bottom edge"…; empty when some of it is
// on the screen.
std::string offTheScreen(const View& view) {
    const Rect frame = frameOnScreen(view);
    const Rect screen = app().screenBounds();
    if (!frame.intersection(screen).isEmpty()) return {};
    if (frame.minY() >= screen.maxY()) return "below its bottom edge";
    if (frame.maxY() <= screen.minY()) return "above its top edge";
    return frame.minX() >= screen.maxX() ? "beyond its right edge" : "beyond its left edge";
}

}  // namespace

std::string describe(const View& view) {
    std::string text = view.className() + " " + toString(view.frame());
    if (auto description = view.outlineDescription(); !description.empty()) text += " " + description;
    return text;
}

std::string shownText(const View& view) {
    if (auto* label = dynamic_cast<const Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<const Button*>(&view)) {
        // A button whose title label was taken out of it shows no title, as its picture shows none.
        const auto& label = button->titleLabel();
        return label && label->superview() == button ? button->currentTitle() : std::string();
    }
    // A secure field shows one bullet per character, never the text.
    if (auto* field = dynamic_cast<const TextField*>(&view)) return field->shownText();
    if (auto* input = dynamic_cast<const TextInput*>(&view)) return input->text();
    return {};
}

std::string placeholder(const View& view) {
    auto* field = dynamic_cast<const TextField*>(&view);
    return field != nullptr ? field->placeholder() : std::string();
}

bool clipsSubviews(const View& view) {
    return view.clipsToBounds() || dynamic_cast<const ScrollView*>(&view) != nullptr;
}

Rect frameOnScreen(const View& view) {
    Rect rect = view.convertRectTo(view.bounds(), nullptr);
    if (const Window* window = view.window()) rect.origin = rect.origin + window->frame().origin;
    return rect;
}

Rect visibleRectOnScreen(const View& view) {
    if (!view.isVisibleOnScreen()) return {};
    Rect visible = frameOnScreen(view).intersection(app().screenBounds());
    for (const View* v = view.superview(); v != nullptr && !visible.isEmpty(); v = v->superview()) {
        if (clipsSubviews(*v) || v->superview() == nullptr) visible = visible.intersection(frameOnScreen(*v));
    }
    return visible.isEmpty() ? Rect{} : visible;
}

void forEachShownView(const std::function<void(const std::shared_ptr<View>&)>& fn) {
    app().layoutIfNeeded();
    for (const auto& window : app().windows()) visit(window, fn);
}

namespace {
std::string_view withoutEndBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}
}  // namespace

bool matches(std::string_view shownText, std::string_view askedText, Match match) {
    // A line break reads as a blank: a name over its plate ("大众 朗逸" over "京A·3K721") is "大众 朗逸 京A·3K721".
    std::string flatShown(withoutEndBlanks(shownText)), flatAsked(withoutEndBlanks(askedText));
    std::replace(flatShown.begin(), flatShown.end(), '\n', ' ');
    std::replace(flatAsked.begin(), flatAsked.end(), '\n', ' ');
    const std::string_view shown = flatShown, text = flatAsked;
    if (text.empty()) return false;
    switch (match) {
        case Match::Exact: return shown == text;
        case Match::Prefix: return shown.starts_with(text);
        case Match::Suffix: return shown.ends_with(text);
        case Match::Contains: return shown.find(text) != std::string_view::npos;
    }
    return false;
}

std::vector<std::shared_ptr<View>> viewsWithText(std::string_view text, bool placeholders, Match match) {
    std::vector<std::shared_ptr<View>> found;
    if (text.empty()) return found;
    forEachShownView([&](const std::shared_ptr<View>& view) {
        const bool field = isTextInput(*view);
        if (field && !placeholders) return;
        if (matches(shownText(*view), text, match) || (placeholders && matches(placeholder(*view), text, match))) {
            found.push_back(view);
        }
    });
    return found;
}

namespace {

// Whether a finger at `point` touches the view: the hit is the view or inside it, or, for a view that passes its
// touches on (`passes`), what lies under it or a control drawn as its face.
bool touches(const View& view, Point point, bool passes, std::shared_ptr<View>* hit = nullptr) {
    auto found = app().hitTest(point);
    if (hit != nullptr) *hit = found;
    if (!found) return false;
    if (found.get() == &view || found->isDescendantOf(view)) return true;
    // A view that takes no touches (a label, an image, a row of a picker wheel) passes a finger on it to what lies
    // under it: an ancestor, or the button its text is drawn over. Only a view in front of it covers it.
    if (passes && paintedBehind(*found, view)) return true;
    // A button that draws nothing laid over a text (an agreement's link) is the text's own control.
    return passes && isInvisibleControl(*found);
}

// Where a finger reaching the view goes, when its centre is covered: the point nearest that centre, of a grid over
// the part a user sees, that a touch reaches (a button of which a strip shows above a bar), if any.
std::optional<Point> uncoveredPoint(const View& view, bool passes, const std::shared_ptr<View>& hitAtCentre) {
    const Rect visible = visibleRectOnScreen(view);
    if (visible.isEmpty()) return std::nullopt;
    // What covers the centre covers it all when it spans all of it (a sheet, a screen pushed over it): every
    // point of it touches that or what lies in front of it.
    if (hitAtCentre && !view.isDescendantOf(*hitAtCentre) &&
        frameOnScreen(*hitAtCentre).intersection(visible) == visible) {
        return std::nullopt;
    }
    const Point centre = visible.center();
    const int columns = std::clamp(static_cast<int>(std::ceil(visible.width() / 16)), 1, 8);
    const int rows = std::clamp(static_cast<int>(std::ceil(visible.height() / 4)), 1, 12);
    std::optional<Point> best;
    double bestDistance = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point point{visible.x() + visible.width() * (column + 0.5) / columns,
                              visible.y() + visible.height() * (row + 0.5) / rows};
            const double distance = std::hypot(point.x - centre.x, point.y - centre.y);
            if (best && distance >= bestDistance) continue;
            if (touches(view, point, passes)) {
                best = point;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// How a finger reaches the view: the point it touches, or why none does.
struct Reach {
    Point point;
    std::string why;
    bool covered = false;
};

Reach reach(const View& view) {
    app().layoutIfNeeded();
    Reach reached{centreOnScreen(view), {}, false};
    if (!view.isVisibleOnScreen()) return {reached.point, "not on screen: " + describe(view), false};
    if (const std::string where = offTheScreen(view); !where.empty()) {
        return {reached.point, "off the screen, " + where + ": " + describe(view), false};
    }
    const bool control = dynamic_cast<const Control*>(&view) != nullptr;
    bool passes = !view.isUserInteractionEnabled();
    for (const View* v = view.superview(); v != nullptr; v = v->superview()) {
        if (v->isUserInteractionEnabled()) continue;
        if (control) return {reached.point, "inside a view that takes no touches: " + describe(view), false};
        passes = true;
    }
    if (control && !view.isUserInteractionEnabled()) {
        return {reached.point, "the control takes no touches: " + describe(view), false};
    }
    std::shared_ptr<View> hit;
    if (touches(view, reached.point, passes, &hit)) return reached;
    if (auto point = uncoveredPoint(view, passes, hit)) return {*point, {}, false};
    if (!hit) return {reached.point, "nothing takes a touch at the centre of " + describe(view), false};
    return {reached.point, describe(view) + " is covered by " + describe(*hit), true};
}

}  // namespace

std::string unreachableReason(const View& view, bool* covered) {
    Reach reached = reach(view);
    if (covered != nullptr) *covered = reached.covered;
    return std::move(reached.why);
}

Point touchPoint(const View& view) { return reach(view).point; }

std::shared_ptr<View> viewToTap(std::string_view text, bool placeholders) {
    return chooseToTap(viewsWithText(text, placeholders));
}

std::vector<std::shared_ptr<View>> outermostInReadingOrder(const std::vector<std::shared_ptr<View>>& candidates) {
    // Front-most first, so that the stable sort keeps it first among views at one place.
    std::vector<std::shared_ptr<View>> found;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!insideAnother(**it, candidates)) found.push_back(*it);
    }
    std::vector<std::pair<Point, std::shared_ptr<View>>> placed;
    for (const auto& view : found) placed.emplace_back(frameOnScreen(*view).origin, view);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    found.clear();
    for (auto& [origin, view] : placed) found.push_back(std::move(view));
    return found;
}

std::vector<std::shared_ptr<View>> reachableInReadingOrder(const std::vector<std::shared_ptr<View>>& candidates) {
    auto found = outermostInReadingOrder(candidates);
    std::erase_if(found, [](const auto& view) { return !unreachableReason(*view).empty(); });
    return found;
}

std::shared_ptr<View> chooseToTap(const std::vector<std::shared_ptr<View>>& candidates) {
    auto reachable = reachableInReadingOrder(candidates);
    // A control before a plain view: a screen's title and its button may say the same.
    for (const auto& view : reachable) {
        if (dynamic_cast<const Control*>(view.get())) return view;
    }
    if (!reachable.empty()) return reachable.front();
    // None is reachable: the front-most, so that tapping it tells what is in the way.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!insideAnother(**it, candidates)) return *it;
    }
    return nullptr;
}

Outcome tap(const std::shared_ptr<View>& view) {
    if (!view) return Outcome::failed("tap: no view");
    const Reach reached = reach(*view);
    if (!reached.why.empty()) return Outcome::failed("tap: " + reached.why);
    app().tap(reached.point);
    return Outcome::done();
}

Outcome tapPoint(Point point) {
    if (auto keys = app().keyboard(); keys && keys->frame().contains(point)) {
        return Outcome::failed("tap: (" + formatNumber(point.x) + ", " + formatNumber(point.y) + ") is covered by " +
                               describe(*keys));
    }
    if (!app().tap(point)) {
        return Outcome::failed("tap: nothing takes a touch at (" + formatNumber(point.x) + ", " + formatNumber(point.y) +
                               ")");
    }
    return Outcome::done();
}

Outcome tapText(std::string_view text, bool placeholders) {
    auto view = viewToTap(text, placeholders);
    if (!view) return Outcome::failed("tap: no view shows \"" + std::string(text) + "\"");
    return tap(view);
}

Outcome drag(const std::vector<Point>& points, double secondsPerStep) {
    if (points.empty()) return Outcome::failed("drag: no points");
    if (!app().touchDown(points.front())) return Outcome::failed("drag: nothing takes a touch at the first point");
    for (std::size_t i = 1; i < points.size(); ++i) {
        letTimePass(secondsPerStep);
        app().touchMove(points[i]);
    }
    letTimePass(secondsPerStep);
    app().touchUp(points.back());
    return Outcome::done();
}

namespace {
// Taps the field unless it already edits; the field it turned out to be.
Outcome focus(const std::shared_ptr<View>& field, TextInput*& input) {
    input = dynamic_cast<TextInput*>(field.get());
    if (input == nullptr) return Outcome::failed("type: not a text field or text view");
    if (!input->isEditing()) {
        if (auto tapped = tap(field); !tapped) return tapped;
    }
    if (!input->isEditing()) return Outcome::failed("type: the field did not start editing: " + describe(*field));
    return Outcome::done();
}
}  // namespace

Outcome typeText(const std::shared_ptr<View>& field, std::string_view text, Keystrokes* keystrokes) {
    TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    Keystrokes counted;
    counted.held = input->text();
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        utf16::decode(text, i, &n);
        if (!input->isEditing()) {
            ++counted.untyped;
        } else {
            ++counted.typed;
            const std::string_view character = text.substr(i, n);
            if (typableOn(input->keyboardType(), character).empty()) ++counted.keyless;
            if (!input->insertText(character)) ++counted.refused;
        }
    }
    if (keystrokes != nullptr) *keystrokes = counted;
    return Outcome::done();
}

Outcome pasteText(const std::shared_ptr<View>& field, std::string_view text) {
    TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    input->paste(text);
    return Outcome::done();
}

Outcome clearText(const std::shared_ptr<View>& field) {
    TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    if (input->text().empty()) return Outcome::done();
    auto* textField = dynamic_cast<TextField*>(field.get());
    const bool cleared = textField != nullptr && textField->isClearButtonShown() ? textField->clear() : input->deleteAll();
    if (!cleared) return Outcome::failed("clear: the field refused to be emptied: " + describe(*field));
    return Outcome::done();
}

std::shared_ptr<AlertView> topAlert() {
    auto alerts = visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

Outcome pressAlertButton(std::string_view title) {
    auto alert = topAlert();
    if (!alert) return Outcome::failed("alert: none on screen");
    for (long i = 0; i < alert->numberOfButtons(); ++i) {
        if (alert->buttonTitleAtIndex(i) == title) return tap(alert->buttonAtIndex(i));
    }
    return Outcome::failed("alert \"" + alert->title() + "\": no button \"" + std::string(title) + "\"");
}

std::vector<std::string> tips() {
    std::vector<std::string> texts;
    for (auto& tip : tipsWithSerials()) texts.push_back(std::move(tip.text));
    return texts;
}

std::vector<Tip> tipsWithSerials() {
    std::vector<Tip> found;
    for (const auto& window : app().windows()) {
        for (const auto& hud : subviewsOfType<ProgressHUD>(*window, true)) {
            if (hud->mode() == ProgressHUD::Mode::Text && hud->isVisibleOnScreen()) {
                found.push_back({hud->labelText(), hud->showSerial()});
            }
        }
    }
    return found;
}

std::shared_ptr<ViewController> topScreen() {
    auto windows = app().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() != WindowLevel::Normal || !(*it)->rootViewController()) continue;
        auto vc = (*it)->rootViewController();
        for (;;) {
            if (vc->presentedViewController()) {
                vc = vc->presentedViewController();
            } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc); nav && nav->topViewController()) {
                vc = nav->topViewController();
            } else {
                return vc;
            }
        }
    }
    return nullptr;
}

std::string screenOutline(OutlineFrames frames) {
    app().layoutIfNeeded();
    return outlineOfScreen(frames);
}

void letTimePass(double seconds) {
    auto& loop = platform::RunLoop::main();
    if (loop.clock().isVirtual()) {
        loop.advance(seconds);
    } else {
        loop.waitFor([] { return false; }, seconds);
    }
}

}  // namespace mulan::ui::user
