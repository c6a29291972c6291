#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "controls/CustomActionSheetBase.h"
#include "platform/ui/PickerView.h"

namespace mulan::ui {
class Label;
}

namespace mulan {

// The sheet in which an owner picks one of his cars: a wheel of "brand model plate" rows, the chosen car handed
// back by "完成". With the warnings on (recommending a car for a renter's need) each car carries its state towards
// the need's span: a car recommended already shows the warning line and greys "完成" (disabled); a car with an
// order in the span is refused with an alert; a paused or not-rentable car asks first. With the warnings off (rent
// plans) the car under the wheel is handed back at once. Callers check that there is at least one car.
class MyCarPickerView : public CustomActionSheetBase,
                        public ui::PickerViewDataSource,
                        public ui::PickerViewDelegate {
public:
    static constexpr double kRowHeight = 30;

    // initWithFrame:title:data:isShowTips:
    static std::shared_ptr<MyCarPickerView> make(const ui::Rect& frame, const std::string& title,
                                                 std::vector<CarModel> data, bool isShowTips);
    explicit MyCarPickerView(const ui::Rect& frame) : CustomActionSheetBase(frame) {}
    std::string className() const override { return "MyCarPickerView"; }

    void setIsShowTips(bool show) { isShowTips = show; }
    void done(ui::BarButtonItem* sender) override;
    void cancel(ui::BarButtonItem* sender) override;

    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(dataSource.size()); }
    double rowHeightForComponent(ui::PickerView&, long) override { return kRowHeight; }
    std::optional<std::string> titleForRow(ui::PickerView&, long row, long component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, long row, long component) override;
    void didSelectRow(ui::PickerView&, long row, long component) override;

    std::vector<CarModel> dataSource;
    long selectedRow = 0;
    std::shared_ptr<ui::Label> tips;
    bool isShowTips = false;
    std::shared_ptr<ui::PickerView> pickerView;
    std::function<void(const CarModel& car)> finishPicker;
    std::function<void()> cancelPicker;

private:
    void build(const std::string& title);
    // Shows or hides the warning line and greys "完成" for the car of the row.
    void showWarning(bool warn);
    void handBack();
};

}  // namespace mulan
