/*
 * Builds and animates the bottom sheet that the picker subclasses fill. toolsBarWithTitleItem adds
 * a tool bar whose two items call the virtual cancel and done. showInView adds the sheet to the
 * parent, slides it up and then slips a dimming view under it. dismissCustomActionSheet slides it
 * down and removes both; showBlackView is the state those two share.
 */
#include "controls/CustomActionSheetBase.h"

#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

namespace mulan {

CustomActionSheetBase::CustomActionSheetBase(const ui::Rect& frame) : ui::View(frame) {}

double CustomActionSheetBase::screenWidth() { return ui::Application::shared().screenBounds().width(); }

void CustomActionSheetBase::toolsBarWithTitleItem(const std::string& title) {
    const double width = screenWidth();
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, width, kToolbarHeight});
    toolBar->setBarStyle(ui::Toolbar::BarStyle::Default);
    // The items are bound weakly, so they do not keep the sheet alive, and the virtual call
    // reaches a subclass's override.
    auto cancelItem = ui::BarButtonItem::withTitle(
        "取消", ui::BarButtonItem::Style::Bordered,
        bindWeak(*this, [](CustomActionSheetBase& sheet, ui::BarButtonItem& item) { sheet.cancel(&item); }));
    doneItem = ui::BarButtonItem::withTitle(
        "完成", ui::BarButtonItem::Style::Done,
        bindWeak(*this, [](CustomActionSheetBase& sheet, ui::BarButtonItem& item) { sheet.done(&item); }));
    toolBar->setItems({cancelItem, ui::BarButtonItem::flexibleSpace(), toolbarTitleItem(title),
                       ui::BarButtonItem::flexibleSpace(), doneItem});
    addSubview(toolBar);
    setBackgroundColor(style::sheetLine());
}

std::shared_ptr<ui::BarButtonItem> CustomActionSheetBase::toolbarTitleItem(const std::string& title) {
    // The title is inset 80 points on each side, so on a 375-point screen it is 215 points wide.
    auto label = std::make_shared<ui::Label>(ui::Rect{80, 11, screenWidth() - 160, 21});
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(style::headingFont());
    label->setTextColor(style::ink());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title);
    return ui::BarButtonItem::withCustomView(label);
}

void CustomActionSheetBase::cancel(ui::BarButtonItem*) {
    if (pickerDimissed) pickerDimissed();
    dismissCustomActionSheet();
}

void CustomActionSheetBase::done(ui::BarButtonItem*) {
    if (pickerDimissed) pickerDimissed();
    dismissCustomActionSheet();
}

void CustomActionSheetBase::showInView(const std::shared_ptr<ui::View>& parentView) {
    if (!parentView) return;
    // Iterates over a copy because removal changes the parent's list; any dimming left from an
    // earlier showing is dropped, so only one remains.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(parentView->subviews())) {
        if (sub->tag() == kDimmingTag) sub->removeFromSuperview();
    }
    showBlackView = std::make_shared<ui::View>(parentView->bounds());
    showBlackView->setTag(kDimmingTag);
    showBlackView->setBackgroundColor(style::dimmer());
    parentView->addSubview(shared_from_this());

    auto sheet = self<CustomActionSheetBase>();
    std::weak_ptr<ui::View> weakParent = parentView;
    std::weak_ptr<ui::View> dimming = showBlackView;
    // Brings the sheet's bottom edge to the parent's bottom edge: a 667-point parent and a
    // 260-point sheet give 407.
    const double top = parentView->bounds().height() - frame().height();
    ui::animate(
        kSlideDuration, [&] { setFrame({frame().x(), top, frame().width(), frame().height()}); },
        [sheet, weakParent, dimming](bool) {
            auto parent = weakParent.lock();
            auto dim = dimming.lock();
            // The dimming is inserted only after the slide, and only if the sheet is still in that
            // parent, so a sheet closed in the meantime gets none.
            if (parent && dim && sheet->superview() == parent.get()) parent->insertSubviewBelow(dim, *sheet);
        });
    parentView->endEditing(true);

    // A tap on the dimming closes the sheet directly, so only touchView runs and pickerDimissed
    // does not.
    showBlackView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(bindWeak(sheet, &CustomActionSheetBase::dismissCustomActionSheet)));
}

void CustomActionSheetBase::dismissCustomActionSheet() {
    auto sheet = self<CustomActionSheetBase>();
    // The parent's height puts the sheet just below its visible area; with no parent, the sheet
    // keeps its current y.
    const double bottom = superview() ? superview()->bounds().height() : frame().y();
    ui::animate(
        kSlideDuration, [&] { setFrame({frame().x(), bottom, frame().width(), frame().height()}); },
        [sheet](bool) {
            // The block holds `sheet`, which keeps it alive until the slide ends and both views
            // are removed.
            if (sheet->showBlackView) sheet->showBlackView->removeFromSuperview();
            sheet->showBlackView = nullptr;
            sheet->removeFromSuperview();
        });
    // Runs at once, before the slide-down finishes.
    if (touchView) touchView();
}

}  // namespace mulan
