#include "mulan/ShellSheet.h"

#include "controls/JXCoverWindow.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan::shell {

namespace {

constexpr double kSheetButtonHeight = 44, kSheetButtonGap = 8;

// The sheet on screen.
struct SheetHolder {
    std::shared_ptr<JXCoverWindow> window;
};

SheetHolder& holder() {
    return platform::Services::current().get<SheetHolder>([] { return std::make_shared<SheetHolder>(); });
}

}  // namespace

std::shared_ptr<ui::View> openSheet(double height, const std::string& title) {
    closeSheet();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto window = std::make_shared<JXCoverWindow>(screen);
    window->show();
    auto panel = std::make_shared<ui::View>(ui::Rect{0, screen.height() - height, screen.width(), height});
    panel->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(panel);
    panel->addSubview(sheetLabel({0, 12, screen.width(), 26}, title, 18, ui::Color::rgb(51, 51, 51)));
    holder().window = window;
    return panel;
}

void closeSheet() {
    auto& sheet = holder();
    if (!sheet.window) return;
    sheet.window->hide();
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
    double y = panel.frame().height() - bottomMargin - count * kSheetButtonHeight - (count - 1) * kSheetButtonGap;
    for (const auto& entry : buttons) {
        auto button = std::make_shared<ui::Button>(ui::Rect{20, y, width - 40, kSheetButtonHeight});
        button->setTitle(entry.title);
        button->setTitleColor(entry.primary ? ui::Color::whiteColor() : ui::Color::rgb(51, 51, 51));
        button->setBackgroundColor(entry.primary ? primaryColour : ui::Color::rgb(240, 240, 240));
        // Run after the tap: closing the sheet takes this button away.
        button->addAction(ui::ControlEvent::TouchUpInside, [action = entry.action](ui::Control&) {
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
