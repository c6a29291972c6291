/*
 * Keeps a car's pause flag, read from its state ("1" means paused), and drives the switch that
 * shows it. Flipping the switch sends the opposite state to the server. Only on success does the
 * control change its flag and the shared record, call `changed`, and post RefreshCarInfo. It also
 * lays out the section footers and pushes the not-rentable-days calendar and the hours screen,
 * both working on the same shared record.
 */
#include "owner/RentPauseControl.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/TextLayout.h"
#include "booking/CalendarHomeViewController.h"
#include "controls/Style.h"
#include "owner/OwnerRentTimeController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewController.h"

namespace mulan {

// paused_ is read from car_, so car_ must be declared before paused_ for this initialisation order
// to hold.
RentPauseControl::RentPauseControl(std::shared_ptr<CarDetailModel> car)
    : car_(car ? std::move(car) : std::make_shared<CarDetailModel>()), paused_(car_->state.value_or("") == "1") {}

// Section 2 has a fixed height. The others measure their note at the width minus 20 and add 10 for
// the label's 5-point offset and the space below it.
double RentPauseControl::footerHeight(long section, double width) {
    if (section == 2) return 40;
    return textLayout::calculateTextHeight(kNotes[static_cast<std::size_t>(section)], width - 20, kNoteFont) + 10;
}

std::shared_ptr<ui::View> RentPauseControl::footerView(long section, double width) {
    const char* note = kNotes[static_cast<std::size_t>(section)];
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(ui::Color::clear());
    auto label = std::make_shared<ui::Label>(
        ui::Rect(10, 5, width - 20, textLayout::calculateTextHeight(note, width - 20, kNoteFont)));
    label->setFont(ui::Font::system(kNoteFont));
    label->setTextColor(style::settingNote());
    label->setNumberOfLines(0);
    label->setText(note);
    footer->addSubview(label);
    return footer;
}

// The switch is on while the car is paused, and every value change sends a new request.
void RentPauseControl::attachSwitch(const std::shared_ptr<ui::Switch>& rentSwitch) {
    rentSwitch_ = rentSwitch;
    rentSwitch->setOn(paused_);
    rentSwitch->addAction(ui::ControlEvent::ValueChanged, bindWeak(*this, &RentPauseControl::setupCarTemporarilyNotRent));
}

void RentPauseControl::showPaused() {
    if (auto rentSwitch = rentSwitch_.lock()) rentSwitch->setOn(paused_);
}

// The new state comes from paused_, not from the switch. On a failure the switch is set back to
// the kept state. The server's message is shown only after a successful pause.
void RentPauseControl::setupCarTemporarilyNotRent() {
    const bool pause = !paused_;
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [pause](RentPauseControl& control, const ApiAnswer& answer) {
        if (!answer.ok()) {
            control.showPaused();  // the switch shows the state the server kept
            AbsViewController::alertViewDefault(answer.failureTip());
            return;
        }
        control.paused_ = pause;
        control.car_->state = pause ? "1" : "0";
        control.showPaused();
        if (control.changed) control.changed();
        notify::post(notify::RefreshCarInfo);
        if (pause) AbsViewController::alertViewDefault(answer.message.value_or(""));
    }));
    request->saveCarTemporarilyNotRentWithCarID(car_->id.value_or(""), pause ? "1" : "0");
}

void RentPauseControl::openNotRentDays(ui::NavigationController& navigation) {
    auto calendar = std::make_shared<CalendarHomeViewController>();
    calendar->receiveCarModel = *car_;
    calendar->calendartitle = kRowTitles[1];
    calendar->calendarSelectetType = 1;
    calendar->notRentToDay = kNotRentDays;  // the calendar lays out that many days when it loads
    // The calendar saves the days itself; the shared record takes them so every screen on it shows them.
    calendar->calendarArrayblock = [car = car_](const std::string& notRentTime, const std::vector<std::string>& days) {
        car->notRentTime = notRentTime;
        car->notRentDate = mapping::List(days.begin(), days.end());
    };
    navigation.pushViewController(calendar, true);
}

// The hours screen gets the same record pointer, so its changes show on this tab.
void RentPauseControl::openHours(ui::NavigationController& navigation) {
    auto hours = std::make_shared<OwnerRentTimeController>();
    hours->carDetailModel = car_;
    navigation.pushViewController(hours, true);
}

}  // namespace mulan
