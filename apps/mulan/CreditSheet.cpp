#include "mulan/CreditSheet.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/JXCoverWindow.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/outside/CreditScore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan::shell {

namespace {

constexpr double kCreditPanelHeight = 220, kCreditButtonHeight = 44;

struct CreditSheetHolder {
    std::shared_ptr<JXCoverWindow> window;
};

CreditSheetHolder& creditSheet() {
    return platform::Services::current().get<CreditSheetHolder>([] { return std::make_shared<CreditSheetHolder>(); });
}

void closeCreditSheet() {
    auto& sheet = creditSheet();
    if (!sheet.window) return;
    sheet.window->hide();
    for (const auto& view : std::vector(sheet.window->subviews())) view->removeFromSuperview();
    sheet.window.reset();
}

// The sheet answers once and goes; the answer runs after the tap, the sheet (and its button) gone first.
void answerCredit(bool agree) {
    closeCreditSheet();
    auto& service = platform::SimulatedCreditScoreService::installed();
    if (agree) {
        service.consent();
    } else {
        service.refuse();
    }
}

void showCreditSheet(const platform::SimulatedCreditScoreService::Query&) {
    closeCreditSheet();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto window = std::make_shared<JXCoverWindow>(screen);
    window->show();
    auto panel = std::make_shared<ui::View>(
        ui::Rect{0, screen.height() - kCreditPanelHeight, screen.width(), kCreditPanelHeight});
    panel->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(panel);
    auto title = std::make_shared<ui::Label>(ui::Rect{0, 12, screen.width(), 26});
    title->setText("芝麻信用授权");
    title->setFont(ui::Font::system(18));
    title->setTextColor(ui::Color::rgb(51, 51, 51));
    title->setTextAlignment(ui::TextAlignment::Center);
    panel->addSubview(title);
    auto note = std::make_shared<ui::Label>(ui::Rect{20, 44, screen.width() - 40, 44});
    note->setText("沐岚租车申请查询您的芝麻信用分");
    note->setNumberOfLines(2);
    note->setFont(ui::Font::system(14));
    note->setTextColor(ui::Color::rgb(102, 102, 102));
    note->setTextAlignment(ui::TextAlignment::Center);
    panel->addSubview(note);
    double y = kCreditPanelHeight - 2 * (kCreditButtonHeight + 8) - 12;
    for (const bool agree : {true, false}) {
        auto button = std::make_shared<ui::Button>(ui::Rect{20, y, screen.width() - 40, kCreditButtonHeight});
        button->setTitle(agree ? "同意授权" : "取消授权");
        button->setTitleColor(agree ? ui::Color::whiteColor() : ui::Color::rgb(51, 51, 51));
        button->setBackgroundColor(agree ? ui::Color::rgb(0, 161, 233) : ui::Color::rgb(240, 240, 240));
        button->addAction(ui::ControlEvent::TouchUpInside, [agree](ui::Control&) {
            platform::RunLoop::main().post([agree] { answerCredit(agree); });
        });
        panel->addSubview(button);
        y += kCreditButtonHeight + 8;
    }
    creditSheet().window = window;
}

}  // namespace

void installCreditSheet() { platform::SimulatedCreditScoreService::installed().onQuery = showCreditSheet; }

}  // namespace mulan::shell
