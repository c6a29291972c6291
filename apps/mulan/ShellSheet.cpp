/*
 * Shows one sheet at a time in a cover window over the client, with its state kept in a
 * SheetHolder fetched from the current Services. openSheet closes any earlier sheet, records the
 * screen in front as the owner and starts a 0.2-second timer. watchOwner closes the sheet and runs
 * ownerGone once that screen is no longer shown. A button posts its action to the main run loop,
 * where closeSheet runs before the action.
 */
#include "mulan/ShellSheet.h"

#include "controls/JXCoverWindow.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mulan::shell {

namespace {

constexpr double kSheetButtonHeight = 44, kSheetButtonGap = 8;
// How often a sheet looks whether the screen it belongs to is still there.
constexpr double kOwnerWatchSeconds = 0.2;

// The sheet on screen, and the screen it belongs to.
struct SheetHolder {
    std::shared_ptr<JXCoverWindow> window;
    std::weak_ptr<ui::ViewController> owner;
    std::function<void()> ownerGone;
    platform::Timer watch;
};

// Made on first use by the factory; later calls get the same holder from the current Services.
SheetHolder& holder() {
    return platform::Services::current().get<SheetHolder>([] { return std::make_shared<SheetHolder>(); });
}

// Whether a screen is still one of the client's: in a stack, presented, or a window's root.
bool stillShown(const ui::ViewController& screen) {
    if (screen.parentViewController() || screen.presentingViewController()) return true;
    auto& shown = const_cast<ui::ViewController&>(screen);
    // An unloaded view counts as not shown.
    return shown.isViewLoaded() && shown.view()->window() != nullptr;
}

void watchOwner() {
    auto& sheet = holder();
    auto owner = sheet.owner.lock();
    if (owner && stillShown(*owner)) return;
    // Taken out before closeSheet clears it, then run once the sheet is gone.
    auto gone = std::move(sheet.ownerGone);
    closeSheet();
    if (gone) gone();
}

}  // namespace

std::shared_ptr<ui::View> openSheet(double height, const std::string& title, std::function<void()> ownerGone) {
    // Closing first cancels the earlier sheet's watch without running its ownerGone.
    closeSheet();
    auto owner = ui::user::topScreen();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto window = std::make_shared<JXCoverWindow>(screen);
    window->show();
    // The panel sits at the bottom: on a 667-point screen a 280-point sheet starts at y = 387.
    auto panel = std::make_shared<ui::View>(ui::Rect{0, screen.height() - height, screen.width(), height});
    panel->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(panel);
    panel->addSubview(sheetLabel({0, 12, screen.width(), 26}, title, 18, ui::Color::rgb(51, 51, 51)));
    auto& sheet = holder();
    sheet.window = window;
    // With no screen in front there is no owner and no watch, and ownerGone is dropped; the sheet
    // stays until closeSheet or the next openSheet.
    if (owner) {
        sheet.owner = owner;
        sheet.ownerGone = std::move(ownerGone);
        sheet.watch = platform::RunLoop::main().every(kOwnerWatchSeconds, [] { watchOwner(); });
    }
    return panel;
}

void closeSheet() {
    auto& sheet = holder();
    sheet.watch.cancel();
    sheet.owner.reset();
    sheet.ownerGone = nullptr;
    if (!sheet.window) return;
    sheet.window->hide();
    // Iterates over a copy because removeFromSuperview changes the window's subview list.
    for (const auto& view : std::vector(sheet.window->subviews())) view->removeFromSuperview();
    sheet.window.reset();
}

std::shared_ptr<ui::Label> sheetLabel(const ui::Rect& frame, const std::string& text, double size, ui::Color color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

void addSheetButtons(ui::View& panel, double bottomMargin, const std::vector<SheetButton>& buttons,
                     ui::Color primaryColour) {
    const double width = panel.frame().width();
    const auto count = static_cast<double>(buttons.size());
    // Buttons stack up from the margin: on a 280-point panel with a margin of 12, three buttons
    // start at 120, 172 and 224, and the last ends at 268. With no buttons, nothing is drawn.
    double y = panel.frame().height() - bottomMargin - count * kSheetButtonHeight - (count - 1) * kSheetButtonGap;
    for (const auto& entry : buttons) {
        auto button = std::make_shared<ui::Button>(ui::Rect{20, y, width - 40, kSheetButtonHeight});
        button->setTitle(entry.title);
        button->setTitleColor(entry.primary ? ui::Color::whiteColor() : ui::Color::rgb(51, 51, 51));
        button->setBackgroundColor(entry.primary ? primaryColour : ui::Color::rgb(240, 240, 240));
        // Run after the tap: closing the sheet takes this button away.
        button->addAction(ui::ControlEvent::TouchUpInside, [action = entry.action](ui::Control&) {
            // Posted so that closeSheet, which removes this button, runs after the tap handling
            // has returned.
            platform::RunLoop::main().post([action] {
                closeSheet();
                action();
            });
        });
        panel.addSubview(button);
        y += kSheetButtonHeight + kSheetButtonGap;
    }
}

}  // namespace mulan::shell
