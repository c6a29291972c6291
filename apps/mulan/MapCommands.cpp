/*
 * Runs three shell commands against the shown views: moving the front map to a position, tapping a
 * map pin by title or index, and pressing return in the field being edited. Each command walks the
 * shown views through forEachShownView and keeps only the kind of view it needs. It answers with
 * an empty Reply on success, or with a Reply whose only filled part is an error line.
 */
#include "mulan/MapCommands.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/ui/MapView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UserInput.h"

namespace mulan::shell {

namespace {

// Only the error line is filled; output and hint stay empty and quit stays false.
Reply mapFailure(std::string error) {
    Reply reply;
    reply.error = std::move(error);
    return reply;
}

// The whole text must parse as a number no larger than limit in size, limit itself allowed. With
// limit 90, "45.5" and "-90" pass, while "", "45x", "nan", "inf" and "91" give nothing; from_chars
// also refuses a leading blank or '+'.
std::optional<double> mapDegrees(const std::string& text, double limit) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || !std::isfinite(value) || std::abs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

// The maps on screen, back to front.
std::vector<std::shared_ptr<ui::MapView>> mapsOnScreen() {
    std::vector<std::shared_ptr<ui::MapView>> maps;
    ui::user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        if (auto map = std::dynamic_pointer_cast<ui::MapView>(view)) maps.push_back(map);
    });
    return maps;
}

}  // namespace

Reply mapCommand(const CommandLine& line, const Interpreter::Hooks&) {
    // Latitude is held to ±90 and longitude to ±180, so swapped arguments such as "120 30" fail
    // here.
    auto latitude = mapDegrees(line.argument(0), 90);
    auto longitude = mapDegrees(line.argument(1), 180);
    if (!latitude || !longitude) return mapFailure("map: no such position");
    auto maps = mapsOnScreen();
    if (maps.empty()) return mapFailure("map: no map on screen");
    // The last map collected is the front one, following the back-to-front order of mapsOnScreen.
    maps.back()->dragTo({*latitude, *longitude});
    return {};
}

Reply pinCommand(const CommandLine& line, const Interpreter::Hooks&) {
    // Everything after the command is the text, so a pin title may hold blanks.
    const std::string text = line.rest();
    auto maps = mapsOnScreen();
    if (maps.empty()) return mapFailure("pin: no map on screen");
    // Maps are searched front to back, and the first pin that matches on a map ends the search, so
    // a matching pin on a front map shadows one behind it.
    for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
        for (const auto& annotation : (*it)->annotations()) {
            auto* point = dynamic_cast<ui::PointAnnotation*>(annotation.get());
            // Both the title and a PointAnnotation's index must equal the text exactly; no
            // wildcard or prefix matching applies here.
            const bool named = annotation->title() == text || (point && point->index == text);
            if (!named) continue;
            // If the tap fails, the command answers with an error at once; no later pin with the
            // same name is tried.
            if (!(*it)->tapAnnotation(annotation)) return mapFailure("pin: \"" + text + "\" lies outside the map");
            return {};
        }
    }
    return mapFailure("pin: no pin \"" + text + "\" on the map");
}

// A text view's return key types a line break, which the screen may take as its Done key.
Reply enterCommand(const CommandLine&, const Interpreter::Hooks&) {
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::TextView> textView;
    ui::user::forEachShownView([&](const std::shared_ptr<ui::View>& view) {
        // If several views are editing, the last one visited wins.
        if (auto editing = std::dynamic_pointer_cast<ui::TextField>(view); editing && editing->isEditing()) {
            field = editing;
        } else if (auto box = std::dynamic_pointer_cast<ui::TextView>(view); box && box->isEditing()) {
            textView = box;
        }
    });
    // An editing text field takes precedence over an editing text view.
    if (field) {
        field->pressReturn();
    } else if (textView) {
        textView->pressReturn();
    } else {
        return mapFailure("enter: no field is being edited");
    }
    return {};
}

}  // namespace mulan::shell
