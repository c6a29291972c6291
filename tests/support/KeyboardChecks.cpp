/*
 * Judges, from an SVG picture of the screen, whether an edited field or a given text lies wholly
 * above the on-screen keyboard. Both checks take the keyboard's top as the y of the first rect of
 * kind "keyboard". editedAboveTheKeyboard also lays out first and subtracts the field's accessory
 * bar. It then requires the typed text to be drawn inside the field's on-screen box.
 */
#include "support/KeyboardChecks.h"

#include "platform/ui/Application.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UserInput.h"
#include "support/PictureMarks.h"

namespace mulan::test {

namespace {

// The top of the keyboard the picture draws, if it draws one.
std::optional<double> keyboardTop(const std::string& svg) {
    // Only the first keyboard rect counts, and its y is taken as the keyboard's top.
    const auto keys = picture::tagsOfKind(svg, "rect", "keyboard");
    if (keys.empty()) return std::nullopt;
    return picture::number(keys.front(), "y");
}

std::string extent(const picture::Extent& e) {
    return "from " + ui::formatNumber(e.top) + " to " + ui::formatNumber(e.bottom);
}

}  // namespace

::testing::AssertionResult editedAboveTheKeyboard(const ui::View& field, const std::string& typed) {
    // Pending layout is applied before the picture is taken, so the field's frame and the drawn
    // picture agree.
    ui::Application::shared().layoutIfNeeded();
    const std::string svg = ui::svgPictureOfScreen();
    const auto top = keyboardTop(svg);
    if (!top) return ::testing::AssertionFailure() << "the picture shows no keyboard";
    const auto* input = dynamic_cast<const ui::TextInput*>(&field);
    if (input == nullptr || !input->isEditing()) {
        return ::testing::AssertionFailure() << "the field is not being edited";
    }
    // With a bar 44 high over a keyboard whose top is at 500, the field must end by 456.
    const double bar = input->inputAccessoryView() ? input->inputAccessoryView()->frame().height() : 0;
    const double limit = *top - bar;
    const ui::Rect box = ui::user::frameOnScreen(field);
    if (box.minY() < 0 || box.maxY() > limit) {
        return ::testing::AssertionFailure() << "the field lies " << ui::toString(box) << ", the keyboard"
                                             << (bar > 0 ? " and its bar begin" : " begins") << " at " << limit;
    }
    // The field's own drawing of the text: other views may show the same words elsewhere.
    std::string elsewhere;
    for (const auto& text : picture::texts(svg)) {
        if (text.text.find(typed) == std::string::npos) continue;
        // A one-point slack on each side still counts a text whose band barely pokes past the
        // field as inside it.
        if (text.box.top >= box.minY() - 1 && text.box.bottom <= box.maxY() + 1) return ::testing::AssertionSuccess();
        elsewhere += " " + extent(text.box);
    }
    // Empty means no drawn text held `typed` at all; otherwise each match outside the field was
    // listed with its extent.
    if (elsewhere.empty()) return ::testing::AssertionFailure() << "the picture does not draw \"" << typed << "\"";
    return ::testing::AssertionFailure() << "\"" << typed << "\" is drawn only out of the field " << ui::toString(box)
                                         << ":" << elsewhere;
}

::testing::AssertionResult drawnAboveTheKeyboard(const std::string& text) {
    const std::string svg = ui::svgPictureOfScreen();
    const auto top = keyboardTop(svg);
    if (!top) return ::testing::AssertionFailure() << "the picture shows no keyboard";
    const auto texts = picture::texts(svg);
    const auto* shown = picture::textHolding(texts, text);
    if (shown == nullptr) return ::testing::AssertionFailure() << "the picture does not draw \"" << text << "\"";
    // Both the screen's top and the keyboard's top bound the text, so a text scrolled above the
    // screen fails too.
    if (shown->box.top < 0 || shown->box.bottom > *top) {
        return ::testing::AssertionFailure() << "\"" << text << "\" is drawn " << extent(shown->box)
                                             << ", the keyboard begins at " << *top;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mulan::test
