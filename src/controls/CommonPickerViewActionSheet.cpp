/*
 * Shows one column of items in a bottom sheet. customView stores the items, builds the base's tool
 * bar, adds the wheel with this sheet as its data source and delegate, and preselects a row; the
 * wheel then asks viewForRow for each row's label. done hands the selected stored item to
 * finishPicker before the base closes the sheet, while cancel closes the sheet first and runs
 * cancelPicker after.
 */
#include "controls/CommonPickerViewActionSheet.h"

#include "platform/ui/Label.h"

namespace mulan {

std::shared_ptr<ui::View> pickerRowLabel(const ui::Rect& frame, const std::string& text, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

CommonPickerViewActionSheet::CommonPickerViewActionSheet(const ui::Rect& frame) : CustomActionSheetBase(frame) {}

void CommonPickerViewActionSheet::customView(std::vector<Item> items, const std::string& pickerTitle,
                                             long defaultRow, long defaultCompent) {
    data = std::move(items);
    toolsBarWithTitleItem(pickerTitle);
    pickerView = addSheetWheel(*this);
    // Runs after data is stored, because the wheel takes its row count from data.size().
    pickerView->selectRow(defaultRow, defaultCompent, true);
}

void CommonPickerViewActionSheet::customView(std::vector<Item> items, long arrayStyle,
                                                           const std::string& pickerTitle, long defaultRow,
                                                           long defaultCompent) {
    // The style is set before the shared overload runs, so the first labels the wheel builds
    // already follow it.
    dataArrayStyle = arrayStyle;
    customView(std::move(items), pickerTitle, defaultRow, defaultCompent);
}

std::shared_ptr<ui::View> CommonPickerViewActionSheet::viewForRow(ui::PickerView&, long row, long) {
    std::string text;
    if (row >= 0 && row < static_cast<long>(data.size())) {
        const Item& item = data[static_cast<std::size_t>(row)];
        // A company item under style 0 matches neither branch and gets an empty label; a string
        // item shows its text under either style.
        if (const auto* company = std::get_if<InsuranceCompanyModel>(&item); company && dataArrayStyle == 1) {
            text = company->company_name.value_or("");
        } else if (const auto* plain = std::get_if<std::string>(&item)) {
            text = *plain;
        }
    }
    return pickerRowLabel({10, 0, 300, 22}, text);
}

void CommonPickerViewActionSheet::done(ui::BarButtonItem* sender) {
    // Without a wheel the row is -1, which fails the range check below, so finishPicker is
    // skipped.
    const long row = pickerView ? pickerView->selectedRowInComponent(0) : -1;
    if (finishPicker && row >= 0 && row < static_cast<long>(data.size())) {
        finishPicker(data[static_cast<std::size_t>(row)], row);
    }
    CustomActionSheetBase::done(sender);
}

void CommonPickerViewActionSheet::cancel(ui::BarButtonItem* sender) {
    CustomActionSheetBase::cancel(sender);
    if (cancelPicker) cancelPicker();
}

}  // namespace mulan
