/*
 * Drives the two-column plate picker. customView stores both lists, builds the tool bar and the
 * wheel, and selects the remembered rows; the data-source methods read the lists. done joins the
 * chosen texts for finishPicker and saves both rows in the user defaults; cancel calls
 * cancelPicker.
 */
#include "controls/CarPlatePickerViewActionSheet.h"

#include "controls/CommonPickerViewActionSheet.h"
#include "platform/Services.h"

namespace mulan {

CarPlatePickerViewActionSheet::CarPlatePickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}

void CarPlatePickerViewActionSheet::customView(std::vector<std::string> firstColumn,
                                               std::vector<std::string> withTwoRowData,
                                               const std::string& pickerTitle, long, long) {
    // The lists are stored before the wheel is added and its rows are selected, because both steps
    // read them.
    firstRowArray = std::move(firstColumn);
    secondRowArray = std::move(withTwoRowData);
    toolsBarWithTitleItem(pickerTitle);
    pickerView = addSheetWheel(*this);
    auto& defaults = platform::Services::current().defaults();
    // The picker keeps a row within its column, so a remembered row beyond a shorter list lands on the last one.
    pickerView->selectRow(static_cast<long>(defaults.integer(kFirstRowKey)), 0, true);
    pickerView->selectRow(static_cast<long>(defaults.integer(kSecondRowKey)), 1, true);
}

const std::vector<std::string>& CarPlatePickerViewActionSheet::column(long component) const {
    return component == 0 ? firstRowArray : secondRowArray;
}

long CarPlatePickerViewActionSheet::numberOfRowsInComponent(ui::PickerView&, long component) {
    return static_cast<long>(column(component).size());
}

std::shared_ptr<ui::View> CarPlatePickerViewActionSheet::viewForRow(ui::PickerView&, long row, long component) {
    const auto& texts = column(component);
    const bool inside = row >= 0 && row < static_cast<long>(texts.size());
    // A row outside its list gets an empty label rather than an out-of-range read.
    return pickerRowLabel({10, 0, 150, 22}, inside ? texts[static_cast<std::size_t>(row)] : std::string());
}

void CarPlatePickerViewActionSheet::done(ui::BarButtonItem* sender) {
    // Without a wheel, or with a column that has no chosen row, the row is −1; then nothing is
    // handed on or saved, but the base done still runs. E.g. row 0 of ["京", …] and row 0 of ["A",
    // …] hand on "京A".
    const long first = pickerView ? pickerView->selectedRowInComponent(0) : -1;
    const long second = pickerView ? pickerView->selectedRowInComponent(1) : -1;
    if (first >= 0 && second >= 0) {
        if (finishPicker) {
            finishPicker(firstRowArray[static_cast<std::size_t>(first)] + secondRowArray[static_cast<std::size_t>(second)]);
        }
        auto& defaults = platform::Services::current().defaults();
        defaults.setInteger(kFirstRowKey, first);
        defaults.setInteger(kSecondRowKey, second);
        // Written out at once, so the rows survive a restart.
        defaults.synchronize();
    }
    CustomActionSheetBase::done(sender);
}

void CarPlatePickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    // Here the base runs first and the block after, the other way round from done.
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
