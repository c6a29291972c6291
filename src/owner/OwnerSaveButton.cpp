/*
 * Builds the bottom save button of the owner's setting screens and switches a setting form between
 * its failed and loaded states. On failure the form is hidden and the failure view, with its
 * retry, takes its place under the bar. On load the failure view is removed and the form is shown
 * again.
 */
#include "owner/OwnerSaveButton.h"

#include "controls/CommonNoDataView.h"
#include "controls/Style.h"

namespace mulan {

namespace {

// Null entries are skipped, so callers may pass parts that are not built yet.
void setFormHidden(const std::vector<ui::View*>& form, bool hidden) {
    for (auto* part : form) {
        if (part) part->setHidden(hidden);
    }
}

}  // namespace

std::shared_ptr<ui::Button> addOwnerSaveButton(ui::View& view, const std::string& title) {
    const ui::Rect bounds = view.bounds();
    auto button = std::make_shared<ui::Button>(ui::Rect(0, bounds.height() - 44, bounds.width(), 44));
    button->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    view.addSubview(button);
    return button;
}

void showOwnerFormFailed(ui::View& view, const std::vector<ui::View*>& form, const std::string& tip,
                         std::function<void()> retry) {
    setFormHidden(form, true);
    CommonNoDataView::showFailureIn(view, tip, std::move(retry), style::kBarHeight);  // under the navigation bar
}

void showOwnerFormLoaded(ui::View& view, const std::vector<ui::View*>& form) {
    // Passing false to showIn removes the failure view before the form reappears.
    CommonNoDataView::showIn(view, false, "");
    setFormHidden(form, false);
}

}  // namespace mulan
