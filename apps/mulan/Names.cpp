/*
 * Works out what a user means by a text given to the shell: fields named by placeholder, row label
 * or contents, pictures whose images draw the words, and texts drawn inside drawing views.
 * targetOf turns an argument into a Target holding the text, how it must match and an optional
 * ordinal; the finders then compare shown texts against it with user::matches. A field's row label
 * is found among labels placed to its left or just above it. A field counts as hidden when the
 * screen's edge, its scroll view or the keyboard cuts it off. nearestTexts ranks the shown texts
 * by their likeness to a wanted one.
 */
#include "mulan/Names.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "Services/Singleton/JXSingleton.h"
#include "controls/PlaceholderTextView.h"
#include "misc/QFChatToolBar.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Utf16.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace mulan::shell {

namespace {

namespace user = ui::user;

// How far above a field the label of its row may end, in points.
constexpr double kLabelAbove = 50;

// Blanks, tabs and line breaks are stripped at both ends, so "  Name \n" gives "Name" and an
// all-blank text gives "".
std::string trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) + 1 - first));
}

// Two text-view kinds keep their own placeholder; an unset one on PlaceholderTextView reads as "",
// and any other view falls back to user::placeholder.
std::string placeholderOf(const ui::View& view) {
    if (auto* textView = dynamic_cast<const PlaceholderTextView*>(&view)) return textView->placeholder().value_or("");
    if (auto* textView = dynamic_cast<const QFTextView*>(&view)) return textView->placeholder();
    return user::placeholder(view);
}

bool isField(const ui::View& view) { return dynamic_cast<const ui::TextInput*>(&view) != nullptr; }

// A view is seen when some part of it is visible on screen, whatever lies in front of it.
bool seen(const ui::View& view) { return !user::visibleRectOnScreen(view).isEmpty(); }

// Seen, and not under a view in front of it (the screen a pushed one covers).
bool inSight(const ui::View& view) {
    if (!seen(view)) return false;
    bool covered = false;
    // Only the covered flag is used; the returned reason is ignored.
    user::unreachableReason(view, &covered);
    return !covered;
}

// The labels a user sees, with their frames on screen.
std::vector<std::pair<std::string, ui::Rect>> labelsOnScreen() {
    std::vector<std::pair<std::string, ui::Rect>> labels;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (dynamic_cast<const ui::Label*>(view.get()) == nullptr || !inSight(*view)) return;
        if (auto text = trimmed(user::shownText(*view)); !text.empty()) {
            labels.emplace_back(std::move(text), user::frameOnScreen(*view));
        }
    });
    return labels;
}

// The labels shown in a window, seen or not, with their frames on screen.
std::vector<std::pair<std::string, ui::Rect>> labelsShownIn(const ui::Window* window) {
    std::vector<std::pair<std::string, ui::Rect>> labels;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        // Labels are matched by window alone, so ones scrolled away or covered still count for a
        // field in the same window.
        if (dynamic_cast<const ui::Label*>(view.get()) == nullptr || view->window() != window) return;
        if (auto text = trimmed(user::shownText(*view)); !text.empty()) {
            labels.emplace_back(std::move(text), user::frameOnScreen(*view));
        }
    });
    return labels;
}

// The label of a field's row: the nearest text left of the field's middle on its row, else the nearest one ending
// right above it over the same columns.
std::string rowLabel(const ui::Rect& field, const std::vector<std::pair<std::string, ui::Rect>>& labels) {
    const std::pair<std::string, ui::Rect>* left = nullptr;
    const std::pair<std::string, ui::Rect>* above = nullptr;
    for (const auto& label : labels) {
        const ui::Rect& frame = label.second;
        const double middle = frame.center().y;
        // Left of the field's middle, starting no later than the field does (a label over a wide field's left part
        // names it; the field's own placeholder inside it does not).
        if (middle >= field.minY() && middle <= field.maxY() && frame.minX() <= field.minX() &&
            frame.maxX() <= field.center().x && (left == nullptr || frame.maxX() > left->second.maxX())) {
            left = &label;
        }
        // The label and the field must overlap horizontally.
        const bool overColumns = frame.minX() < field.maxX() && frame.maxX() > field.minX();
        // The label may end at most 1 point below the field's top and at most kLabelAbove points
        // above it, and the lowest one wins. For a field whose top is at 200, a label ending at
        // 160 qualifies and one ending at 140 does not.
        if (overColumns && frame.maxY() <= field.minY() + 1 && field.minY() - frame.maxY() <= kLabelAbove &&
            (above == nullptr || frame.maxY() > above->second.maxY())) {
            above = &label;
        }
    }
    // A label on the left takes precedence over one above.
    if (left != nullptr) return left->first;
    return above != nullptr ? above->first : std::string();
}

std::u32string codePoints(std::string_view text) {
    std::u32string points;
    // Each step decodes one character at byte i and advances by the length decode reports in n.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) points += utf16::decode(text, i, &n);
    return points;
}

// The length of the longest common subsequence of two texts, in characters.
std::size_t likeness(const std::u32string& a, const std::u32string& b) {
    // Uses one row of dynamic programming: row[j] is the result for the part of a read so far
    // against the first j characters of b. diagonal carries the previous pass's row[j-1]. For
    // "field" and "filed" the result is 4.
    std::vector<std::size_t> row(b.size() + 1, 0);
    for (char32_t c : a) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = c == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    // An empty b leaves a one-element row of 0.
    return row.back();
}

}  // namespace

std::optional<std::size_t> ordinalOf(std::string_view digits) {
    // Only one to three digits without a leading zero pass, "1" to "999"; "0", "07", "1000", "+1"
    // and "" give nothing.
    if (digits.empty() || digits.size() > 3 || digits.front() == '0') return std::nullopt;
    std::size_t value = 0;
    auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || at != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string Target::said() const {
    switch (match) {
        case user::Match::Prefix: return "a text beginning with \"" + text + "\"";
        case user::Match::Suffix: return "a text ending with \"" + text + "\"";
        case user::Match::Contains: return "a text holding \"" + text + "\"";
        case user::Match::Exact: break;
    }
    return "\"" + text + "\"";
}

Target targetOf(std::string text, bool quoted, user::Match whole, bool ordinals) {
    Target target;
    target.match = whole;
    // Quoted text is taken literally: it gets no ordinal and no wildcards.
    if (!quoted) {
        // #1 to #999 after a text; anything else (#0, #x) is part of the text.
        const auto hash = text.rfind('#');
        // The last '#' counts, and one at the start does not, so "#2" stays a text. "Save#2"
        // becomes "Save" with ordinal 2, and "A#1#2" becomes "A#1" with ordinal 2.
        if (ordinals && hash != std::string::npos && hash != 0) {
            if (auto ordinal = ordinalOf(std::string_view(text).substr(hash + 1))) {
                target.ordinal = *ordinal;
                text.erase(hash);
            }
        }
        // Wildcards are read after the ordinal is removed, so "Pay*#2" is a prefix "Pay" with
        // ordinal 2. "*Pay*" means contains, "Pay*" a prefix and "*Pay" a suffix. A lone "*" is
        // plain text, and "**" is a prefix "*".
        const bool ends = text.size() > 1 && text.back() == '*';
        const bool begins = text.size() > 1 && text.front() == '*';
        if (begins && ends && text.size() > 2) {
            target.match = user::Match::Contains;
            text = text.substr(1, text.size() - 2);
        } else if (ends) {
            target.match = user::Match::Prefix;
            text.pop_back();
        } else if (begins) {
            target.match = user::Match::Suffix;
            text.erase(0, 1);
        }
    }
    target.text = std::move(text);
    return target;
}

std::string onScreen(const ui::View& view) {
    // Gives the class name, the frame on screen and, when present, the outline description,
    // separated by blanks.
    std::string text = view.className() + " " + ui::toString(user::frameOnScreen(view));
    if (auto description = view.outlineDescription(); !description.empty()) text += " " + description;
    return text;
}

namespace {

// The shown fields in sight, or those out of sight, with their names; the labels of the rows of those out of sight
// are looked for among every label shown in the same window.
std::vector<Field> fieldsWithNames(bool hidden) {
    std::vector<std::shared_ptr<ui::View>> views;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        // With hidden set, it keeps shown fields that are not in sight; otherwise it keeps those
        // that are.
        if (isField(*view) && inSight(*view) != hidden) views.push_back(view);
    });
    // Fields in sight share one list of visible labels; each hidden field searches every label in
    // its own window instead.
    const auto labels = hidden ? std::vector<std::pair<std::string, ui::Rect>>() : labelsOnScreen();
    std::vector<Field> fields;
    for (auto& view : user::outermostInReadingOrder(views)) {
        const auto rowLabels = hidden ? labelsShownIn(view->window()) : labels;
        Field field{view, placeholderOf(*view), rowLabel(user::frameOnScreen(*view), rowLabels),
                    user::shownText(*view)};
        fields.push_back(std::move(field));
    }
    return fields;
}

std::vector<std::shared_ptr<ui::View>> fieldsCalled(const Target& target, const std::vector<Field>& fields) {
    if (target.text.empty()) return {};
    // Placeholders are tried first, then row labels, then contents. The first kind that names any
    // field decides, so a placeholder match hides label matches.
    for (auto name : {&Field::placeholder, &Field::label, &Field::text}) {
        std::vector<std::shared_ptr<ui::View>> named;
        for (const auto& field : fields) {
            if (user::matches(field.*name, target.text, target.match)) named.push_back(field.view);
        }
        if (!named.empty()) return named;
    }
    return {};
}

}  // namespace

std::vector<Field> fieldsOnScreen() { return fieldsWithNames(false); }

std::vector<std::shared_ptr<ui::View>> fieldsNamed(const Target& target) {
    return target.text.empty() ? std::vector<std::shared_ptr<ui::View>>() : fieldsCalled(target, fieldsOnScreen());
}

namespace {

// Whether what a user sees of a field lies past the screen's edge or out of its scroll view, or under the keyboard
// or its bar, as against under another screen or sheet laid over it.
bool hiddenByTheEdgeOrTheKeyboard(const ui::View& field) {
    const ui::Rect seenPart = user::visibleRectOnScreen(field);
    // A field with nothing visible at all counts as cut off by the edge.
    if (seenPart.isEmpty()) return true;
    auto& app = ui::Application::shared();
    // The middle of the visible part is hit-tested. Hitting nothing means not hidden this way;
    // hitting the keyboard, or the editing input's accessory bar or a view inside it, means
    // hidden.
    const auto hit = app.hitTest(seenPart.center());
    if (!hit) return false;
    if (hit == app.keyboard()) return true;
    const ui::TextInput* editing = app.editingInput();
    const auto& bar = editing != nullptr ? editing->inputAccessoryView() : nullptr;
    return bar && (hit == bar || hit->isDescendantOf(*bar));
}

}  // namespace

std::vector<std::shared_ptr<ui::View>> hiddenFieldsNamed(const Target& target) {
    if (target.text.empty()) return {};
    auto fields = fieldsCalled(target, fieldsWithNames(true));
    // Fields covered by another screen or sheet are dropped; only those cut off by the edge or the
    // keyboard remain.
    std::erase_if(fields, [](const auto& field) { return !hiddenByTheEdgeOrTheKeyboard(*field); });
    return fields;
}

namespace {

// The words each picture of the bundle's table draws: a banner's text (each line of it, and the lines together),
// a button's or an outline's label=TEXT.
std::map<std::string, std::vector<std::string>> readPictureWords() {
    std::map<std::string, std::vector<std::string>> words;
    const auto table = platform::Services::current().home().resource("images.txt");
    // A missing resource or an unreadable file gives an empty table.
    const auto text = table ? platform::files::read(*table) : std::nullopt;
    if (!text) return words;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        // Empty lines and lines starting with '#' are skipped.
        if (line.empty() || line.front() == '#') continue;
        // Words split at blanks outside double quotes, the quotes taken away.
        std::vector<std::string> parts;
        std::string part;
        bool quoted = false, any = false;
        for (char c : line) {
            // A quote toggles quoting and marks a word as present, so "" yields an empty word.
            if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (!quoted && (c == ' ' || c == '\t')) {
                if (any) parts.push_back(std::move(part));
                part.clear();
                any = false;
            } else {
                part += c;
                any = true;
            }
        }
        if (any) parts.push_back(std::move(part));
        // parts[0] names the image and parts[2] its kind, so a line with fewer than three words is
        // skipped.
        if (parts.size() < 3) continue;
        std::vector<std::string> said;
        // A banner's text is the sixth word, with a written backslash-n splitting lines.
        // "Hello\nWorld" gives "Hello", "World" and "HelloWorld".
        if (parts[2] == "banner" && parts.size() >= 6 && !parts[5].empty()) {
            std::string whole;
            for (std::size_t from = 0; from <= parts[5].size();) {
                std::size_t cut = parts[5].find("\\n", from);
                if (cut == std::string::npos) cut = parts[5].size();
                said.push_back(parts[5].substr(from, cut - from));
                whole += said.back();
                from = cut + 2;
            }
            if (said.size() > 1) said.push_back(whole);
        }
        // label= words are taken from the fourth word onward, for any kind.
        for (std::size_t i = 3; i < parts.size(); ++i) {
            if (parts[i].starts_with("label=")) said.push_back(parts[i].substr(6));
        }
        // A later line for the same image replaces an earlier one.
        if (!said.empty()) words[parts[0]] = std::move(said);
    }
    return words;
}

const std::map<std::string, std::vector<std::string>>& pictureWords() {
    // The table is read once, on first use; later changes to the file are not seen.
    static const auto words = readPictureWords();
    return words;
}

}  // namespace

std::vector<PictureWord> picturesSaying(const Target& target) {
    std::vector<PictureWord> found;
    if (target.text.empty()) return found;
    const auto& words = pictureWords();
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        std::vector<platform::Image> shown;
        // A button offers its current image and background image, and an image view its image; any
        // other view offers none.
        if (auto* button = dynamic_cast<const ui::Button*>(view.get())) {
            shown = {button->currentImage(), button->currentBackgroundImage()};
        } else if (auto* picture = dynamic_cast<const ui::ImageView*>(view.get())) {
            shown = {picture->image()};
        }
        for (const auto& image : shown) {
            if (!image) continue;
            auto said = words.find(image->name);
            if (said == words.end()) continue;
            const bool hit = std::ranges::any_of(
                said->second, [&](const std::string& word) { return user::matches(word, target.text, target.match); });
            const ui::Rect seen = user::visibleRectOnScreen(*view);
            // A view is reported at most once, under the first of its images whose words match,
            // and only if part of it is visible.
            if (hit && !seen.isEmpty()) {
                found.push_back({view, image->name, seen});
                break;
            }
        }
    });
    return found;
}

std::vector<DrawnText> drawnTexts(const Target& target) {
    std::vector<DrawnText> found;
    if (target.text.empty()) return found;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        auto* drawing = dynamic_cast<ui::DrawingView*>(view.get());
        if (drawing == nullptr) return;
        const ui::Rect visible = user::visibleRectOnScreen(*view);
        if (visible.isEmpty()) return;
        const ui::Rect frame = user::frameOnScreen(*view);
        for (const auto& shape : drawing->drawing()) {
            if (shape.kind != ui::Shape::Kind::Text || !user::matches(shape.text, target.text, target.match)) continue;
            // The shape's rect is relative to the view, so it is shifted by the view's frame on
            // screen.
            const ui::Rect drawn{frame.x() + shape.rect.x(), frame.y() + shape.rect.y(), shape.rect.width(),
                                 shape.rect.height()};
            // A drawn text counts only if its middle lies within the view's visible part.
            if (visible.contains(drawn.center())) found.push_back({view, shape.text, drawn});
        }
    });
    // Results are sorted top to bottom, then left to right; the stable sort keeps drawing order
    // for equal origins.
    std::stable_sort(found.begin(), found.end(), [](const DrawnText& a, const DrawnText& b) {
        return a.frame.y() != b.frame.y() ? a.frame.y() < b.frame.y() : a.frame.x() < b.frame.x();
    });
    return found;
}

bool isPopup(const ui::View& view) {
    // A view counts as a popup unless it is a ProgressHUD or carries the overlay tag.
    return dynamic_cast<const ui::ProgressHUD*>(&view) == nullptr && view.tag() != JXSingleton::kOverlayTag;
}

std::vector<std::string> nearestTexts(std::string_view wanted, std::size_t count) {
    std::vector<std::pair<ui::Point, std::string>> placed;
    user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        // A button's title is its title label's text.
        if (dynamic_cast<const ui::Button*>(view.get()) != nullptr) return;
        std::string text = trimmed(user::shownText(*view));
        // An empty field falls back to its placeholder.
        if (text.empty() && isField(*view)) text = trimmed(placeholderOf(*view));
        if (!text.empty() && inSight(*view)) placed.emplace_back(user::frameOnScreen(*view).origin, std::move(text));
    });
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::vector<std::string> texts;
    for (auto& [origin, text] : placed) {
        // A repeated text is dropped and keeps its first place in reading order.
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
    }
    const std::u32string want = codePoints(wanted);
    std::vector<std::pair<std::size_t, std::size_t>> scored;  // likeness, place in reading order
    for (std::size_t i = 0; i < texts.size(); ++i) scored.emplace_back(likeness(want, codePoints(texts[i])), i);
    // The sort is stable, so texts of equal likeness stay in reading order.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // If no text shares a character with the wanted one, the first count texts in reading order
    // are given; otherwise only texts sharing some are given. For "Sav" against "Cancel", "Save"
    // and "Send" with count 2, the scores are 1, 3 and 1, giving "Save", then "Cancel".
    const bool anyAlike = !scored.empty() && scored.front().first > 0;
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < scored.size() && nearest.size() < count; ++i) {
        if (anyAlike && scored[i].first == 0) break;
        nearest.push_back(texts[anyAlike ? scored[i].second : i]);
    }
    return nearest;
}

}  // namespace mulan::shell
