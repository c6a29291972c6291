/*
 * Runs the owner's car wheel. make fills the list and builds the toolbar and the wheel; with the
 * warnings on, it puts the wheel on the first car whose state is not 1. Each wheel move stores the
 * row and, with the warnings on, shows or hides the warning line and greys "完成" to match. Without
 * warnings, "完成" goes straight to handBack; otherwise it follows the verdict for the car's state.
 * handBack hands the car to finishPicker and then lets the base finish the sheet.
 */
#include "booking/MyCarPickerView.h"

#include "booking/NeedRentCarRules.h"
#include "controls/BlockAlert.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "screen/AbsViewController.h"

namespace mulan {

std::shared_ptr<MyCarPickerView> MyCarPickerView::make(const ui::Rect& frame, const std::string& title,
                                                       std::vector<CarModel> data, bool isShowTips) {
    auto sheet = std::make_shared<MyCarPickerView>(frame);
    sheet->dataSource = std::move(data);
    sheet->selectedRow = 0;
    sheet->isShowTips = isShowTips;
    sheet->build(title);
    return sheet;
}

void MyCarPickerView::build(const std::string& title) {
    toolsBarWithTitleItem(title);
    pickerView = addSheetWheel(*this);
    pickerView->selectRow(0, 0, false);
    // Without warnings the wheel stays on row 0 and no warning label is ever made, so showWarning
    // only touches the done item.
    if (!isShowTips) return;
    tips = std::make_shared<ui::Label>(ui::Rect{0, kToolbarHeight, screenWidth(), 14});
    tips->setFont(style::detailFont());
    tips->setTextColor(style::warning());
    tips->setTextAlignment(ui::TextAlignment::Center);
    tips->setText(needs::kRepeatWarning);
    addSubview(tips);
    // Walks the cars in order. Each state-1 car leaves the warning shown and moves on, and the
    // first other car goes under the wheel with the warning hidden. For states 1, 1, 0 the wheel
    // lands on row 2.
    for (std::size_t i = 0; i < dataSource.size(); ++i) {
        selectedRow = static_cast<long>(i);
        if (needs::carStateOf(dataSource[i]) != 1) {
            pickerView->selectRow(selectedRow, 0, false);
            showWarning(false);
            return;
        }
        showWarning(true);
    }
    // Every car was recommended already: the wheel stays on the first one, "完成" stays grey.
    selectedRow = 0;
}

void MyCarPickerView::showWarning(bool warn) {
    if (tips) tips->setHidden(!warn);
    if (doneItem) doneItem->setEnabled(!warn);
}

// Out-of-range rows give no title. A missing name or plate counts as empty, so a car with neither
// reads as a lone space.
std::optional<std::string> MyCarPickerView::titleForRow(ui::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(dataSource.size())) return std::nullopt;
    const auto& car = dataSource[static_cast<std::size_t>(row)];
    return car.carName.value_or("") + " " + car.plateNum.value_or("");
}

std::shared_ptr<ui::View> MyCarPickerView::viewForRow(ui::PickerView& picker, long row, long component) {
    auto content =
        pickerRowLabel({0, 0, screenWidth(), kRowHeight}, titleForRow(picker, row, component).value_or(""), 18);
    // A long car name and plate shrink to the row's width rather than lose their end.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(content)) label->setAdjustsFontSizeToFitWidth(true);
    return content;
}

void MyCarPickerView::didSelectRow(ui::PickerView&, long row, long) {
    selectedRow = row;
    // The row is stored even when it is out of range; handBack and done check it before using it.
    if (!isShowTips || row < 0 || row >= static_cast<long>(dataSource.size())) return;
    showWarning(needs::carStateOf(dataSource[static_cast<std::size_t>(row)]) == 1);
}

void MyCarPickerView::handBack() {
    // For an out-of-range row nothing is handed back and the base's done is not called.
    if (selectedRow < 0 || selectedRow >= static_cast<long>(dataSource.size())) return;
    const CarModel car = dataSource[static_cast<std::size_t>(selectedRow)];
    if (finishPicker) finishPicker(car);
    CustomActionSheetBase::done(nullptr);
}

void MyCarPickerView::done(ui::BarButtonItem*) {
    if (!isShowTips) return handBack();
    // While the warning line shows, "完成" does nothing, on top of the item being greyed by
    // showWarning.
    if (tips && !tips->isHidden()) return;
    if (selectedRow < 0 || selectedRow >= static_cast<long>(dataSource.size())) return;
    const auto verdict = needs::pickerVerdict(needs::carStateOf(dataSource[static_cast<std::size_t>(selectedRow)]));
    switch (verdict.answer) {
        case needs::PickerAnswer::Inert:
            return;
        case needs::PickerAnswer::Refuse:
            return AbsViewController::alertViewDefault(verdict.message);
        case needs::PickerAnswer::HandBack:
            return handBack();
        case needs::PickerAnswer::Confirm: {
            auto alert = AlertView::make("提示", verdict.message, "再想想", {"确定推荐"});
            // Button 1 is "确定推荐"; "再想想" (0) only closes the alert, and the sheet stays on the same
            // car.
            AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](MyCarPickerView& sheet, long index) {
                                                     if (index == 1) sheet.handBack();
                                                 }));
            return;
        }
    }
}

void MyCarPickerView::cancel(ui::BarButtonItem* sender) {
    // The base cancel runs first, then cancelPicker if one is set.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
