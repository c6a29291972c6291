#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/CustomActionSheetBase.h"
#include "platform/ui/PickerView.h"

namespace mulan {

// The sheet of a province, a city and a district from the area list shipped with the client. "完成" hands the
// three joined by single spaces (a city and district that repeat the province, or a district that repeats the
// city, are left empty; the spaces stay) and the province's row.
//
// The area list, as readAreaList gives it: {"0": {"<province>": {"0": {"<city>": ["<district>", …]}, …}}, …}, every
// key the decimal position of its entry; entries are taken in the numeric order of their keys.
class AreaPickerViewActionSheet : public CustomActionSheetBase,
                                  public ui::PickerViewDataSource,
                                  public ui::PickerViewDelegate {
public:
    explicit AreaPickerViewActionSheet(const ui::Rect& frame);
    std::string className() const override { return "AreaPickerViewActionSheet"; }

    // The area list of the bundle, read from its file on every call; an empty object when it cannot be read.
    static nlohmann::json readAreaList();
    // The result text of a choice, after the join rule above.
    static std::string joinArea(const std::string& province, std::string city, std::string district);

    // customView:pickerTitle:defaultRow:defaultCompent: — reads the area list, fills the columns as if the first
    // province were chosen, adds the tool bar and the wheel, and selects the row in the column. The custom view
    // is ignored.
    void customView(const std::shared_ptr<ui::View>& customView, const std::string& pickerTitle, long defaultRow,
                    long defaultCompent);
    void cancel(ui::BarButtonItem* sender) override;
    void done(ui::BarButtonItem* sender) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    long numberOfRowsInComponent(ui::PickerView&, long component) override;
    double widthForComponent(ui::PickerView&, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long component) override;
    void didSelectRow(ui::PickerView& picker, long row, long component) override;

    nlohmann::json areaDic;
    std::vector<std::string> province;
    std::vector<std::string> city;
    std::vector<std::string> district;
    std::string selectedProvince;
    std::string finishStr;
    std::shared_ptr<ui::PickerView> pickerView;
    std::function<void(const std::string& text, long provinceRow)> finishPicker;
    std::function<void()> cancelPicker;

private:
    const std::vector<std::string>& column(long component) const;
    // The cities of the province at that row (and their districts under the cities' entries).
    const nlohmann::json* citiesOfProvince(long provinceRow) const;
    void chooseProvince(long row);
    void chooseCity(long row);
};

}  // namespace mulan
