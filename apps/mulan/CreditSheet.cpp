/*
 * Hooks the simulated credit-score service so that each query opens a sheet whose two buttons
 * consent or refuse on the installed service.
 */
#include "mulan/CreditSheet.h"

#include "mulan/ShellSheet.h"
#include "platform/outside/CreditScore.h"
#include "platform/ui/Label.h"

namespace mulan::shell {

namespace {

void showCreditSheet(const platform::SimulatedCreditScoreService::Query&) {
    auto panel = openSheet(220, "芝麻信用授权");
    const double width = panel->frame().width();
    // The note spans the panel less 20 points on each side and wraps to two lines.
    auto note = sheetLabel({20, 44, width - 40, 44}, "沐岚租车申请查询您的芝麻信用分", 14, ui::Color::rgb(102, 102, 102));
    note->setNumberOfLines(2);
    panel->addSubview(note);
    // The sheet answers once and goes.
    addSheetButtons(*panel, 20,
                    {{"同意授权", [] { platform::SimulatedCreditScoreService::installed().consent(); }, true},
                     {"取消授权", [] { platform::SimulatedCreditScoreService::installed().refuse(); }}},
                    ui::Color::rgb(0, 161, 233));
}

}  // namespace

// Replaces whatever onQuery handler the installed service held.
void installCreditSheet() { platform::SimulatedCreditScoreService::installed().onQuery = showCreditSheet; }

}  // namespace mulan::shell
