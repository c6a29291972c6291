#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Services/Models/CarModels.h"
#include "controls/CustomActionSheetBase.h"
#include "platform/ui/PickerView.h"

namespace mulan {

// The sheet of one column of items: "完成" hands the item at the selected row (as it was given) and the row.
// Style 0 shows an item's text; style 1 shows an insurance company's `company_name`.
class CommonPickerViewActionSheet : public CustomActionSheetBase,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate {
public:
    using Item = std::variant<std::string, InsuranceCompanyModel>;

    explicit CommonPickerViewActionSheet(const ui::Rect& frame);
    std::string className() const override { return "CommonPickerViewActionSheet"; }

    // customView:pickerTitle:defaultRow:defaultCompent: — keeps the items, adds the tool bar and the wheel, and
    // selects the row in the column.
    void customView(std::vector<Item> items, const std::string& pickerTitle, long defaultRow, long defaultCompent);
    // customView:arrayStyle:pickerTitle:defaultRow:defaultCompent: — the same after setting the style.
    void customView(std::vector<Item> items, long arrayStyle, const std::string& pickerTitle,
                                  long defaultRow, long defaultCompent);
    void cancel(ui::BarButtonItem* sender) override;
    void done(ui::BarButtonItem* sender) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(data.size()); }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long component) override;

    std::vector<Item> data;
    long dataArrayStyle = 0;
    std::shared_ptr<ui::PickerView> pickerView;
    std::function<void(const Item& item, long row)> finishPicker;
    std::function<void()> cancelPicker;
};

// A row label of the list sheets: system font of 15 points, centred, on a clear background.
std::shared_ptr<ui::View> pickerRowLabel(const ui::Rect& frame, const std::string& text, double fontSize = 15);

// A white wheel under the tool bar with the selection indicator on, the sheet being its data source and delegate.
template <class Sheet>
std::shared_ptr<ui::PickerView> addSheetWheel(Sheet& sheet) {
    auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, CustomActionSheetBase::kToolbarHeight,
                                                           CustomActionSheetBase::screenWidth(),
                                                           CustomActionSheetBase::kWheelHeight});
    wheel->setBackgroundColor(ui::Color::whiteColor());
    wheel->setShowsSelectionIndicator(true);
    auto self = sheet.template self<Sheet>();
    wheel->setDelegate(self);
    wheel->setDataSource(self);
    sheet.addSubview(wheel);
    return wheel;
}

}  // namespace mulan
