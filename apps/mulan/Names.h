#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/UserInput.h"

namespace mulan::ui {
class View;
}

namespace mulan::shell {

// A text that names a view, as tap, where, swipe, type and clear take it: TEXT (the whole text), TEXT* (a text that
// begins with TEXT), *TEXT (one that ends with it), *TEXT* (one that holds it), and any of them with #N after it
// (the N-th such view in reading order, counting from 1). A text written as one quoted word is taken as it stands.
// Blanks at either end of a shown text never count.
struct Target {
    std::string text;
    ui::user::Match match = ui::user::Match::Exact;
    std::size_t ordinal = 0;  // none given

    // "\"登录\"", "a text beginning with \"跳过\""…, for messages.
    std::string said() const;
};

// `whole` is how a text without stars matches (expect looks for a text that holds it). `ordinals` says whether #N
// is read.
Target targetOf(std::string text, bool quoted, ui::user::Match whole = ui::user::Match::Exact, bool ordinals = true);

// The number of "1" to "999" as an ordinal; none for anything else ("0", "01", "x").
std::optional<std::size_t> ordinalOf(std::string_view digits);

// "Button (20, 300, 100, 44) [登录]" with the frame in screen coordinates.
std::string onScreen(const ui::View& view);

// The text fields and text views on screen, in reading order, with the names that reach them: the placeholder, the
// label of the row (the text left of it on its row, else the one right above it) and the text it holds.
struct Field {
    std::shared_ptr<ui::View> view;
    std::string placeholder;
    std::string label;
    std::string text;
};
std::vector<Field> fieldsOnScreen();
// The fields a target names, by placeholder; when none has it, by row label; when none has that, by current text.
std::vector<std::shared_ptr<ui::View>> fieldsNamed(const Target& target);
// The same among the shown fields out of sight under the keyboard or its bar, or past the screen's edge, for a
// message naming what hides them; their row labels may be out of sight with them.
std::vector<std::shared_ptr<ui::View>> hiddenFieldsNamed(const Target& target);

// A text drawn by a view that draws itself (a ruler's marks), with the place it is drawn on screen.
struct DrawnText {
    std::shared_ptr<ui::View> view;
    std::string text;
    ui::Rect frame;
};
// The drawn texts a target names, in reading order, those a user can see only.
std::vector<DrawnText> drawnTexts(const Target& target);

// A word a picture on screen draws (a button whose picture carries its title, a guide's "我知道了"), known from the
// bundle's picture table (images.txt: a banner's text, a button's label=), with the view showing the picture.
struct PictureWord {
    std::shared_ptr<ui::View> view;
    std::string picture;
    ui::Rect frame;  // what is seen of the view on screen
};
// The views on screen whose picture draws a word the target names, those a user can see only.
std::vector<PictureWord> picturesSaying(const Target& target);

// Whether a view laid straight on a window over its screen is one of the client's popups (the version popup); tips
// and the loading overlay are not.
bool isPopup(const ui::View& view);

// Up to `count` distinct texts a user sees on screen, the likest to `wanted` first (sharing the most characters in
// their order); in reading order when `wanted` is empty or none is like it.
std::vector<std::string> nearestTexts(std::string_view wanted, std::size_t count);

}  // namespace mulan::shell
