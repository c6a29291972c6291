#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/ImageView.h"

namespace mulan {

class DatePickerViewActionSheet;
struct CustomSearchModel;
namespace ui {
class Button;
class Label;
}  // namespace ui

// The pick-up and return times of the search screens, side by side on the "time_bg" panel: each half an icon, a grey
// placeholder ("取车时间", "还车时间") and, once a time is chosen, that time on three lines in its place. A tap on a
// half opens the rent-time sheet for it over `sheetParent`, both halves disabled while the sheet is up. A confirmed
// time goes into the record's "byCarTime" or "backCarTime"; after a pick-up, while the record has no return time,
// the return sheet follows; a return before its wheel's minimum is taken as that minimum.
class RentTimePair : public ui::ImageView {
public:
    // Where the parts of each half stand, from the half's left edge: the icon, and the placeholder and the value
    // label from `textLeft` to `textInset` before the half's end. The divider's x is counted from the middle.
    struct Metrics {
        ui::Rect divider;
        ui::Rect icon;
        double textLeft = 0, textInset = 0;
        double placeholderTop = 0, placeholderHeight = 0;
        double valueTop = 0, valueHeight = 0;
    };

    RentTimePair(const ui::Rect& frame, const Metrics& metrics, std::shared_ptr<CustomSearchModel> record,
                 std::weak_ptr<ui::View> sheetParent);
    std::string className() const override { return "RentTimePair"; }

    // Opens the pick-up (true) or return sheet.
    void timeBtnClick(bool pickUp);
    void changeTimeViewWithCanTouch(bool canTouch);

    // Told before a sheet opens, whichever way it is opened.
    std::function<void(bool pickUp)> willOpenSheet;

    std::optional<double> byCarDate, backCarDate;
    std::shared_ptr<ui::Button> byTimeButton, backTimeButton;
    std::shared_ptr<ui::Label> byTimePlaceholder, backTimePlaceholder, byTimeLabel, backTimeLabel;
    std::weak_ptr<DatePickerViewActionSheet> timeSheet;  // the sheet open now

private:
    void pickedUp(double date);
    void givenBack(double date);

    std::shared_ptr<CustomSearchModel> record_;
    std::weak_ptr<ui::View> sheetParent_;
    double returnMinimum_ = 0;
};

}  // namespace mulan
