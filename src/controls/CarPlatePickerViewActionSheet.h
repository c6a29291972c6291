#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CustomActionSheetBase.h"
#include "platform/ui/PickerView.h"

namespace mulan {

// The plate sheet: a province abbreviation and a letter. "完成" hands the two joined ("京A") and remembers both
// rows under kFirstRowKey and kSecondRowKey for every later plate sheet, across restarts.
class CarPlatePickerViewActionSheet : public CustomActionSheetBase,
                                      public ui::PickerViewDataSource,
                                      public ui::PickerViewDelegate {
public:
    static constexpr const char* kFirstRowKey = "Component0";
    static constexpr const char* kSecondRowKey = "Component1";

    explicit CarPlatePickerViewActionSheet(const ui::Rect& frame);
    std::string className() const override { return "CarPlatePickerViewActionSheet"; }

    // customView:withTwoRowData:pickerTitle:defaultRow:defaultCompent: — keeps both lists, adds the tool bar and
    // the wheel, and opens on the remembered rows (0 when none; a row beyond a list is taken as its last). The row
    // and column arguments have no effect.
    void customView(std::vector<std::string> firstColumn, std::vector<std::string> withTwoRowData,
                    const std::string& pickerTitle, long defaultRow, long defaultCompent);
    void cancel(ui::BarButtonItem* sender) override;
    void done(ui::BarButtonItem* sender) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long component) override;

    std::vector<std::string> firstRowArray;
    std::vector<std::string> secondRowArray;
    std::shared_ptr<ui::PickerView> pickerView;
    std::function<void(const std::string& text)> finishPicker;
    std::function<void()> cancelPicker;

private:
    const std::vector<std::string>& column(long component) const;
};

}  // namespace mulan
