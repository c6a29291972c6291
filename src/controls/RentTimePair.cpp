/*
 * Builds the two-halved time panel and runs its pick-up and return flow. Each half's button calls
 * timeBtnClick, which gets the wheel's limits from RentTimeRule using the clock and the dates
 * chosen so far, disables both halves and opens the sheet through showRentTimeSheet. A confirmed
 * date comes back through pickedUp or givenBack. They store it in byCarDate or backCarDate and as
 * a string in the record, and show it on three lines in place of the placeholder. The sheet's
 * `gone` callback enables both halves again.
 */
#include "controls/RentTimePair.h"

#include "Services/Models/SearchModels.h"
#include "Utils/RentTimeRule.h"
#include "Utils/ZRCalendarLogic.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/RentTimeSheet.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan {

RentTimePair::RentTimePair(const ui::Rect& frame, const Metrics& metrics, std::shared_ptr<CustomSearchModel> record,
                           std::weak_ptr<ui::View> sheetParent)
    : ui::ImageView(frame), record_(std::move(record)), sheetParent_(std::move(sheetParent)) {
    setImage(ui::imageNamed("time_bg"));
    setUserInteractionEnabled(true);
    const double half = frame.width() / 2, height = frame.height();
    ui::Rect divider = metrics.divider;
    divider.origin.x += half;
    auto line = std::make_shared<ui::ImageView>(divider);
    line->setImage(ui::imageNamed("search_time_line"));
    addSubview(line);
    // Both halves are built the same way; only the left offset differs. For example, with a frame
    // 320 wide, half is 160: the return half's icon, labels and button shift right by 160, and
    // each text spans half minus textInset.
    for (bool pickUp : {true, false}) {
        const double left = pickUp ? 0 : half, textWidth = half - metrics.textInset;
        ui::Rect iconFrame = metrics.icon;
        iconFrame.origin.x += left;
        auto icon = std::make_shared<ui::ImageView>(iconFrame);
        icon->setImage(ui::imageNamed(pickUp ? "time_03" : "time_04"));
        addSubview(icon);
        auto placeholder = JXCustom::labelWithTitle(
            pickUp ? "取车时间" : "还车时间",
            {left + metrics.textLeft, metrics.placeholderTop, textWidth, metrics.placeholderHeight}, 15, style::grey(),
            ui::TextAlignment::Left);
        auto value = JXCustom::labelWithTitle(
            "", {left + metrics.textLeft, metrics.valueTop, textWidth, metrics.valueHeight}, 12, style::ink(),
            ui::TextAlignment::Left);
        // Three lines match the three-line form that RentTimeRule::threeLineDate gives the chosen
        // time.
        value->setNumberOfLines(3);
        addSubview(placeholder);
        addSubview(value);
        auto button = std::make_shared<ui::Button>(ui::Rect{left, 0, half, height});
        // The button is the pair's own child: it can only call while the pair lives.
        button->addAction(ui::ControlEvent::TouchUpInside, [this, pickUp](ui::Control&) { timeBtnClick(pickUp); });
        addSubview(button);
        (pickUp ? byTimePlaceholder : backTimePlaceholder) = placeholder;
        (pickUp ? byTimeLabel : backTimeLabel) = value;
        (pickUp ? byTimeButton : backTimeButton) = button;
    }
}

void RentTimePair::changeTimeViewWithCanTouch(bool canTouch) {
    byTimeButton->setEnabled(canTouch);
    backTimeButton->setEnabled(canTouch);
}

void RentTimePair::timeBtnClick(bool pickUp) {
    // Without a live sheet parent the tap does nothing at all: no willOpenSheet call and no
    // disabling.
    auto parent = sheetParent_.lock();
    if (!parent) return;
    if (willOpenSheet) willOpenSheet(pickUp);
    // Disabling first keeps a second tap from opening another sheet; only the sheet's `gone`
    // callback enables the halves again.
    changeTimeViewWithCanTouch(false);
    const double now = platform::Services::current().clock().now();
    // The pick-up wheel depends on now and the pick-up date; the return wheel also takes the
    // current return date.
    const auto wheel = pickUp ? RentTimeRule::pickUp(now, byCarDate) : RentTimeRule::giveBack(now, byCarDate, backCarDate);
    // Kept so givenBack can raise a return time that comes back below the return wheel's minimum.
    if (!pickUp) returnMinimum_ = wheel.minimum;
    timeSheet = showRentTimeSheet(
        parent, pickUp, wheel, bindWeak(*this, [pickUp](RentTimePair& pair, double date) {
            pickUp ? pair.pickedUp(date) : pair.givenBack(date);
        }),
        bindWeak(*this, [](RentTimePair& pair) { pair.changeTimeViewWithCanTouch(true); }));
}

void RentTimePair::pickedUp(double date) {
    byCarDate = date;
    // The record keeps the ZRCalendarLogic string form, while byCarDate keeps the number.
    record_->byCarTime = ZRCalendarLogic::stringFromDate(date);
    byTimePlaceholder->setHidden(true);
    byTimeLabel->setText(RentTimeRule::threeLineDate(date));
    // An absent return time and an empty one both count as none, so either one chains straight
    // into the return sheet.
    if (record_->backCarTime.value_or("").empty()) {
        // The return sheet follows once the pick-up sheet has let go of the time buttons.
        platform::RunLoop::main().post(bindWeak(*this, [](RentTimePair& pair) { pair.timeBtnClick(false); }));
    }
}

void RentTimePair::givenBack(double date) {
    // For example, with a minimum of 1000 and a returned 900, 1000 is stored and shown.
    // returnMinimum_ starts at 0 and is set only when a return sheet opens.
    if (date < returnMinimum_) date = returnMinimum_;
    backCarDate = date;
    record_->backCarTime = ZRCalendarLogic::stringFromDate(date);
    backTimePlaceholder->setHidden(true);
    backTimeLabel->setText(RentTimeRule::threeLineDate(date));
}

}  // namespace mulan
