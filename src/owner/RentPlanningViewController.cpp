/*
 * Drives the rent-plan editor screen. viewDidLoad lays out the car row (form 1 only), the two
 * halves for the pick-up and return days, a tip and a bottom "发布" button. Each half opens a date
 * sheet, and dayPicked writes the chosen day into rentPlanningModel and byCarDate or backCarDate.
 * Publishing first runs rentplan::checkPublish and then sends with action type "1". A refusal of
 * type 1 or 2 asks the owner, and on confirmation sends again with "2". On success a tip is shown,
 * and one second later closingStep either opens the plans list (form 2) or tells the delegate and
 * pops.
 */
#include "owner/RentPlanningViewController.h"

#include <nlohmann/json.hpp>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWOrder.h"
#include "Utils/RentTimeRule.h"
#include "Utils/TextLayout.h"
#include "Utils/ZRCalendarLogic.h"
#include "booking/MyCarPickerView.h"
#include "controls/BlockAlert.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/Style.h"
#include "owner/CarManageRules.h"
#include "owner/MyRentPlanningViewController.h"
#include "owner/RentPlanRules.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

namespace {

// Its height is measured at 12 points over the inner width, so the label and the scroll content
// fit the whole text.
constexpr const char* kPlanTip = "把您爱车的闲置时间发布出来吧！发布计划可提高爱车的曝光率，让爱车更容易接到单哦！";

std::shared_ptr<ui::Label> planLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    return label;
}

std::shared_ptr<ui::ImageView> planPicture(const ui::Rect& frame, const char* name) {
    auto picture = std::make_shared<ui::ImageView>(frame);
    picture->setImage(ui::imageNamed(name));
    return picture;
}

// The integer of the refusal's "data"."type", a number or a text.
long refusalType(const ApiAnswer& answer) {
    // A missing record or a missing type reads as empty text before its leading integer is taken.
    const auto type = answer.record<PlanningRefusal>().value_or(PlanningRefusal{}).type;
    return static_cast<long>(mapping::leadingInteger(type.value_or("")));
}

}  // namespace

void RentPlanningViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // Only form 1 without a car id lets the owner choose a car. A car handed over by the list
    // stays fixed.
    opensWithoutCar_ = formType == 1 && carId.empty();
    const ui::Rect bounds = view()->bounds();
    const double w = bounds.width(), inner = w - 2 * style::kMargin;
    // The scroll view fills the space between the top bar and the bottom button, which sits
    // outside it.
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, style::kBarHeight, w, bounds.height() - style::kBarHeight - style::kButtonHeight});
    scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(scrollView);

    // In form 1 the car section takes the top: the title is at 17 and the 40-high box at 47 ends
    // at 87. The time section then starts at 99.
    double y = 17;
    if (formType == 1) {
        auto title = planLabel({style::kMargin, y, inner, 20}, 15, style::ink());
        title->setText("出租车辆");
        scrollView->addSubview(title);
        auto box = planPicture({style::kMargin, y + 30, inner, 40}, "time_bg");
        box->setUserInteractionEnabled(true);
        scrollView->addSubview(box);
        // The car label's frame is in the box's coordinates, inset 10 on each side.
        carLabel = planLabel({10, 10, inner - 20, 20}, 15, style::grey());
        carLabel->setText(selectedCar);
        box->addSubview(carLabel);
        carButton = std::make_shared<ui::Button>(ui::Rect{0, 0, inner, 40});
        // The button covers the whole box. It is turned on only when the screen opened without a
        // car, so only then does chooseCarAction run.
        carButton->setUserInteractionEnabled(opensWithoutCar_);
        carButton->addTarget(this, "chooseCarAction", ui::ControlEvent::TouchUpInside,
                             bindWeak(*this, [](RentPlanningViewController& editor, ui::Control&) {
                                 editor.chooseCarAction();
                             }));
        box->addSubview(carButton);
        y = 99;
    }
    auto timeTitle = planLabel({style::kMargin, y, inner, 20}, 15, style::ink());
    timeTitle->setText("出租时间");
    scrollView->addSubview(timeTitle);

    auto box = planPicture({style::kMargin, y + 30, inner, 74}, "time_bg");
    box->setUserInteractionEnabled(true);
    scrollView->addSubview(box);
    const double half = inner / 2;
    // A one-point divider at the middle separates the pick-up half from the return half.
    box->addSubview(planPicture({half, 12, 1, 50}, "search_time_line"));
    struct Half {
        const char* icon;
        const char* placeholder;
        int tag;
    };
    const Half halves[] = {{"time_03", "取车时间", kPickUpTag}, {"time_04", "还车时间", kReturnTag}};
    // i = 0 builds the left pick-up half and i = 1 the right return half, offset by half the
    // width. The tag sent to timeBtnClick says which half was tapped.
    for (int i = 0; i < 2; ++i) {
        const double x = half * i;
        box->addSubview(planPicture({x + 22, 23.5, 27, 27}, halves[i].icon));
        // The grey placeholder and the value label overlap. dayPicked hides the placeholder once a
        // day is shown.
        auto placeholder = planLabel({x + 57, 27, half - 62, 20}, 15, style::grey());
        placeholder->setText(halves[i].placeholder);
        box->addSubview(placeholder);
        auto value = planLabel({x + 57, 5, half - 62, 64}, 12, style::ink());
        value->setNumberOfLines(3);
        box->addSubview(value);
        auto button = std::make_shared<ui::Button>(ui::Rect{x + 10, 10, half - 20, 54});
        button->setTag(halves[i].tag);
        button->addTarget(this, "timeBtnClick", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [tag = halves[i].tag](RentPlanningViewController& editor, ui::Control&) {
                              editor.timeBtnClick(tag);
                          }));
        box->addSubview(button);
        (i == 0 ? byCarPlaceholder : backCarPlaceholder) = placeholder;
        (i == 0 ? byCarTimeLabel : backCarTimeLabel) = value;
        (i == 0 ? byCarTimeButton : backCarTimeButton) = button;
    }

    // The tip starts 15 below the time box (its top at y + 30, height 74). For form 1 that is 99 +
    // 30 + 74 + 15 = 218; otherwise 17 + 30 + 74 + 15 = 136.
    const double tipTop = y + 30 + 74 + 15;
    auto tip = planLabel({style::kMargin, tipTop, inner, textLayout::calculateTextHeight(kPlanTip, inner, 12)}, 12,
                         style::secondaryText());
    tip->setNumberOfLines(0);
    tip->setText(kPlanTip);
    scrollView->addSubview(tip);
    // The content ends 20 below the tip, so the tip can scroll fully into view on short screens.
    scrollView->setContentSize({w, tip->frame().maxY() + 20});

    saveButton = std::make_shared<ui::Button>(ui::Rect{0, bounds.height() - style::kButtonHeight, w, style::kButtonHeight});
    saveButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    saveButton->setTitle("发布");
    saveButton->setTitleColor(ui::Color::whiteColor());
    saveButton->titleLabel()->setFont(style::titleFont());
    saveButton->addTarget(this, "saveRentPlanningAction", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](RentPlanningViewController& editor, ui::Control&) {
                              editor.saveRentPlanningAction();
                          }));
    view()->addSubview(saveButton);

    // Only form 2 gets the "我的发布" title; onRightButtonPress leads to the same list.
    if (formType == 2) {
        mCustomBar()->addRightTitle("我的发布", this,
                                    bindWeak(*this, [](RentPlanningViewController& editor, ui::Control&) {
                                        editor.myRentPlanningAction();
                                    }),
                                    std::nullopt, std::nullopt);
    }
}

std::string RentPlanningViewController::planCarId() const {
    // Form 2 takes the id from the car record and gives an empty id without one. checkPublish then
    // refuses with kChooseCar, so nothing is sent.
    if (formType == 2) return carDetailModel ? carDetailModel->id.value_or("") : std::string();
    return carId;
}

// ---- The days ----

void RentPlanningViewController::setTimeButtonsEnabled(bool enabled) {
    byCarTimeButton->setUserInteractionEnabled(enabled);
    backCarTimeButton->setUserInteractionEnabled(enabled);
}

void RentPlanningViewController::timeBtnClick(int tag) {
    // Both halves stay off while a sheet is open, so a second sheet cannot open over the first.
    // The sheet's touchView turns them back on.
    setTimeButtonsEnabled(false);
    const double now = platform::RunLoop::main().now();
    // An absent or unreadable day text gives no day, and the wheel then uses its default range.
    auto dayOf = [](const std::optional<std::string>& text) {
        return text ? rentplan::dayStart(*text) : std::nullopt;
    };
    const bool pickUp = tag == kPickUpTag;
    // The pick-up wheel depends only on the chosen first day. The return wheel uses both days, and
    // returnSheet moves its minimum to the day after the first.
    const auto moments = pickUp ? RentTimeRule::pickUp(now, dayOf(rentPlanningModel.startTime))
                                : rentplan::returnSheet(now, dayOf(rentPlanningModel.startTime),
                                                        dayOf(rentPlanningModel.endTime));
    const ui::Rect bounds = view()->bounds();
    auto sheet = std::make_shared<DatePickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    sheet->customView(nullptr, pickUp ? "选择取车时间" : "选择还车时间", std::nullopt, false, std::nullopt);
    sheet->datePicker->setDatePickerMode(ui::DatePickerMode::Date);
    // An offset of 28800 seconds (UTC+8) makes the picker show Beijing days whatever the device's
    // zone.
    sheet->datePicker->setTimeZoneOffset(8 * 3600);
    sheet->datePicker->setMinuteInterval(15);
    sheet->datePicker->setMinimumDate(moments.minimum);
    sheet->datePicker->setDate(moments.start);
    sheet->touchView = bindWeak(*this, [](RentPlanningViewController& editor) { editor.setTimeButtonsEnabled(true); });
    // The minimum is captured so that dayPicked can pull an earlier return day up to it.
    sheet->finishPicker = bindWeak(*this, [tag, minimum = moments.minimum](RentPlanningViewController& editor,
                                                                           const std::string& text, double date) {
        editor.dayPicked(tag, text, date, minimum);
    });
    sheet->showInView(view());
}

void RentPlanningViewController::dayPicked(int tag, const std::string& text, double date, double minimum) {
    // The day is read from the sheet's text when possible, and otherwise falls back to the
    // picker's date.
    const double parsed = ZRCalendarLogic::dateFromString(text).value_or(date);
    if (tag == kPickUpTag) {
        byCarDate = parsed;
        rentPlanningModel.startTime = ZRCalendarLogic::dateToStringWithDate(date);
        byCarPlaceholder->setHidden(true);
        byCarTimeLabel->setText(*rentPlanningModel.startTime);
        // A return sheet opens by itself only while no return day is set. Changing the pick-up day
        // later leaves the chosen return day as it is.
        if (!rentPlanningModel.endTime) {
            // After the pick-up sheet has gone, so that its closing does not free the halves under the next one.
            platform::RunLoop::main().post(
                bindWeak(*this, [](RentPlanningViewController& editor) { editor.timeBtnClick(kReturnTag); }));
        }
        return;
    }
    // With a first day of May 1 the minimum is 00:00 on May 2, so picking May 1 as the return
    // stores May 2. The pick-up day is never clamped.
    const bool early = parsed < minimum;  // the sheet's earliest day is taken instead
    backCarDate = early ? minimum : parsed;
    rentPlanningModel.endTime = ZRCalendarLogic::dateToStringWithDate(early ? minimum : date);
    backCarPlaceholder->setHidden(true);
    backCarTimeLabel->setText(*rentPlanningModel.endTime);
}

// ---- The car of the page command ----

void RentPlanningViewController::chooseCarAction() {
    auto request = std::make_shared<NWOrder>();
    // The completion is bound weakly, so an answer that arrives after the editor has gone does
    // nothing.
    request->setCompletion(bindWeak(*this, &RentPlanningViewController::carsLoaded));
    request->getOrderPlateNumRequest();
}

void RentPlanningViewController::carsLoaded(const ApiAnswer& answer) {
    if (!answer.ok()) return;  // the request layer has shown the server's message
    // A missing or unreadable "carList" counts as no cars.
    const auto cars = answer.records<CarModel>("carList").value_or(std::vector<CarModel>{});
    if (cars.empty()) return alertViewWithTitle("提示", rentplan::kNoCars);
    // A single car is taken without a picker; two or more open MyCarPickerView.
    if (cars.size() == 1) return takeCar(cars.front());
    const ui::Rect bounds = view()->bounds();
    auto picker = MyCarPickerView::make(ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight},
                                        "我的车辆", cars, false);
    picker->finishPicker = bindWeak(*this, &RentPlanningViewController::takeCar);
    picker->showInView(view());
}

void RentPlanningViewController::takeCar(const CarModel& car) {
    // Form 1's planCarId reads carId, so the chosen car is the one that gets published.
    carId = car.id.value_or("");
    selectedCar = car.plateNum.value_or("");
    carLabel->setText(selectedCar);
}

// ---- Publishing ----

void RentPlanningViewController::saveRentPlanningAction() {
    platform::AnalyticsService::shared().event("RentPlan_ReleaseClick");
    rentplan::PlanForm form;
    form.hasCar = !planCarId().empty();
    // Only forms other than 2 show a missing car as a plain alert; form 2 shows a tip.
    form.pageCommand = formType != 2;
    form.byCarDate = byCarDate;
    form.backCarDate = backCarDate;
    form.startTime = rentPlanningModel.startTime.value_or("");
    form.endTime = rentPlanningModel.endTime.value_or("");
    // Only the first failing check is shown, and nothing is sent.
    if (auto refusal = rentplan::checkPublish(form)) {
        switch (refusal->kind) {
            case rentplan::Refusal::Kind::Alert: return alertViewDefault(refusal->message);
            case rentplan::Refusal::Kind::TitledAlert: return alertViewWithTitle("提示", refusal->message);
            case rentplan::Refusal::Kind::Tip: return showMessage(refusal->message);
        }
    }
    // "1" is the first attempt. "2" is sent only after the owner confirms a warning in published.
    send("1");
}

void RentPlanningViewController::send(const std::string& actionType) {
    auto request = std::make_shared<NWCarManage>();
    // The action type is captured so that published knows whether this answer follows a
    // confirmation.
    request->setCompletion(bindWeak(*this, [actionType](RentPlanningViewController& editor, const ApiAnswer& answer) {
        editor.published(actionType, answer);
    }));
    // checkPublish has made sure both day texts are present before the first send. Each is sent as
    // that day's 00:00:00.
    request->saveRentPlanningWithCarId(planCarId(), rentplan::requestDay(rentPlanningModel.startTime.value_or("")),
                                       rentplan::requestDay(rentPlanningModel.endTime.value_or("")), std::nullopt,
                                       actionType);
}

void RentPlanningViewController::published(const std::string& actionType, const ApiAnswer& answer) {
    const bool confirmed = actionType == "2";
    if (!answer.ok()) {
        // A failure after confirming gets no second question, only a tip.
        if (confirmed) return showMessage(answer.noEnvelopeTip());  // the editor stays as it was
        // A transport failure shows the generic failure text instead of any refusal from the
        // server.
        if (answer.failure != TransportFailure::None) return showMessage(rentplan::kFailed);
        const std::string message = answer.message.value_or("");
        switch (rentplan::refusalShown(refusalType(answer))) {
            case rentplan::RefusalShown::Confirm: {
                auto alert = AlertView::make("", message, "再想想", {"确定发布"});
                AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](RentPlanningViewController& editor,
                                                                               long index) {
                    // Index 1 is "确定发布", which publishes again with "2"; "再想想" (index 0) leaves
                    // the editor as it is.
                    if (index == 1) editor.send("2");
                }));
                return;
            }
            case rentplan::RefusalShown::Alert: return alertViewDefault(message);
            // A refusal with no message still tells the owner that the operation failed.
            case rentplan::RefusalShown::Tip: return showMessage(message.empty() ? rentplan::kFailed : message);
        }
        return;
    }
    // The car record is updated, the car info refresh is posted and the delegate is told only
    // after a confirmed publish in form 2 with a car record.
    if (confirmed && formType == 2 && carDetailModel) {
        const auto& data = answer.data();
        carmanage::takePublishedPlan(*carDetailModel, data);
        notify::post(notify::RefreshCarInfo);
        if (auto target = delegate.lock()) target->rentPlanningVCChangeCarDetail(data);
    }
    showMessage(rentplan::kPublished);
    // The one-second delay leaves the success tip on screen before the editor moves on.
    platform::RunLoop::main().after(1.0, bindWeak(*this, &RentPlanningViewController::closingStep));
}

void RentPlanningViewController::closingStep() {
    // Form 2 goes on to the plans list. Form 1 tells its delegate and then pops back.
    if (formType == 2) return myRentPlanningAction();
    if (auto target = delegate.lock()) target->saveRentPlanningSuccess();
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RentPlanningViewController::myRentPlanningAction() {
    platform::AnalyticsService::shared().event("RentPlan_MyReleaseClick");
    auto list = std::make_shared<MyRentPlanningViewController>();
    // The list always opens as form 2, filtered to the car this editor publishes for.
    list->carId = planCarId();
    list->formType = 2;
    push(list);
}

}  // namespace mulan
