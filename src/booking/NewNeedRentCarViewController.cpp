/*
 * Builds and runs the car-need publishing form. viewDidLoad stacks rows in a scroll view at a
 * running y, with the publish button fixed below it: a tip, the time box, the ±2-hour checkbox,
 * the pick-up area, gearbox and seat options, preferred models and the purpose text. User actions
 * write into needRentCarModel and the date, address, city and brand fields. The time sheets, map
 * picker and brand picker report back through callbacks bound with bindWeak. The brand row can
 * change height, so layoutBelowBrands moves the purpose section and resets the content size after
 * every change. Publishing checks the form with needs::checkPublish, posts an NWNeedRentCar
 * request and, on success, either closes or puts the need list in the form's place.
 */
#include "booking/NewNeedRentCarViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWNeedRentCar.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "Utils/RentTimeRule.h"
#include "Utils/TextLayout.h"
#include "Utils/ZRCalendarLogic.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/NeedRentCarRules.h"
#include "booking/NeedRentCarViews.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/EndEditing.h"
#include "controls/JXProgressHUD.h"
#include "controls/PlaceholderTextView.h"
#include "controls/SearchButton.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Utf16.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsNavigationController.h"
#include "search/CarTypeViewController.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {

// Option rows number their buttons from firstTag + 1, so gearbox buttons are 201–203 and seat
// buttons 501–503. Subtracting the base gives the value 1–3 that goes into the model.
constexpr int kPickUpTag = 100, kReturnTag = 101, kGearboxTag = 200, kSeatTag = 500;
// Brand chips are 30 high, and each wrapped line of chips starts 50 below the one before it.
constexpr double kBrandButtonHeight = 30, kBrandLineGap = 50;

// The layout width is the full screen width, read again on every call.
double formWidth() { return ui::Application::shared().screenBounds().width(); }
double formNow() { return platform::Services::current().clock().now(); }
GlobalModel& formGlobal() { return JXSingleton::shareInstance().global; }
// Gives the name of the globally selected city, or an empty string when no city is selected or the
// city has no name.
std::string formSelectedCity() {
    const auto& city = formGlobal().selectedCity;
    return city ? city->dicName.value_or("") : std::string();
}

// Makes a 20-high section heading that spans the width between the side margins, at y in
// scroll-view coordinates.
std::shared_ptr<ui::Label> formTitle(double y, const std::string& text) {
    auto title = needviews::label({style::kMargin, y, formWidth() - 2 * style::kMargin, 20}, 14, style::ink());
    title->setText(text);
    return title;
}

// Makes a brand chip 10 from its row's top and 80 wide. It is grey on the plain background when
// unselected, and brand-coloured on the clicked background when selected. loadSelectBrand later
// resizes it to fit its title.
std::shared_ptr<ui::Button> brandButton(double x) {
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 10, 80, kBrandButtonHeight});
    button->setTitleColor(style::grey());
    button->setTitleColor(style::brand(), ui::ControlState::Selected);
    button->setBackgroundImage(ui::imageNamed("transmission"));
    button->setBackgroundImage(ui::imageNamed("transmission_click"), ui::ControlState::Selected);
    button->titleLabel()->setFont(style::bodyFont());
    return button;
}

}  // namespace

// Each section is placed at the running y, and y then moves on by that section's height plus a
// gap. The purpose heading and text view are created at y 0. nolimitSelected positions them at the
// end, through layoutBelowBrands, which also sets the first content size. The model becomes a new
// need before any control can write into it.
void NewNeedRentCarViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    needRentCarModel = NeedRentCarModel::newNeed();
    view()->setBackgroundColor(style::paper());
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double w = screen.width();
    const double inner = w - 2 * style::kMargin;

    // The scroll view fills the screen between the bar and the publish button. The button sits
    // outside it, so it stays in place while the form scrolls.
    scrollView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, style::kBarHeight, w, screen.height() - style::kBarHeight - style::kButtonHeight});
    scrollView->setAlwaysBounceVertical(true);
    // The form is the scroll delegate so that a drag can end editing while the keyboard is up.
    scrollView->setDelegate(std::static_pointer_cast<NewNeedRentCarViewController>(shared_from_this()));
    view()->addSubview(scrollView);

    const std::string tip = "请提前两天以上发布需求，让更多车主为您推荐车辆~";
    // The tip wraps, so its height is measured first, at the inner width and 14-point font. Every
    // row below it is offset by that height.
    const double tipHeight = textLayout::calculateTextHeight(tip, inner, 14);
    tipLabel = needviews::label({style::kMargin, 10, inner, tipHeight}, 14, style::accent());
    tipLabel->setNumberOfLines(0);
    tipLabel->setLineBreakMode(ui::LineBreak::WordWrap);
    tipLabel->setText(tip);
    scrollView->addSubview(tipLabel);

    // The cursor is 10 above the tip, the tip itself and a 10 gap. After the 74-high time box it
    // moves on by 74 + 12.
    double y = 10 + tipHeight + 10;
    buildTimeBox(y);
    y += 74 + 12;

    cutOrAddTwoHourBtn = std::make_shared<ui::Button>(ui::Rect{style::kMargin, y, 220, 20});
    cutOrAddTwoHourBtn->setImage(ui::imageNamed("checkbox_unselected"));
    cutOrAddTwoHourBtn->setImage(ui::imageNamed("checkbox_selected"), ui::ControlState::Selected);
    cutOrAddTwoHourBtn->setContentHorizontalAlignment(ui::ContentAlignment::Left);
    cutOrAddTwoHourBtn->setTitle("  取还车时间在±2小时内");
    cutOrAddTwoHourBtn->setTitleColor(style::ink());
    cutOrAddTwoHourBtn->titleLabel()->setFont(style::smallFont());
    // The handler is bound through bindWeak, with the controller handed in as form, and does not
    // capture this.
    cutOrAddTwoHourBtn->addTarget(this, "cutOrAddTwoHourBtnClicked", ui::ControlEvent::TouchUpInside,
                                  bindWeak(*this, [](NewNeedRentCarViewController& form, ui::Control&) {
                                      form.cutOrAddTwoHourBtnClicked();
                                  }));
    scrollView->addSubview(cutOrAddTwoHourBtn);
    y += 20 + 15;

    scrollView->addSubview(formTitle(y, "取车范围"));
    y += 28;
    addressButton = std::make_shared<ui::Button>(ui::Rect{0, y, w, 44});
    addressButton->setBackgroundColor(ui::Color::whiteColor());
    addressButton->addTarget(this, "onByCarAddressClick", ui::ControlEvent::TouchUpInside,
                             bindWeak(*this, [](NewNeedRentCarViewController& form, ui::Control&) {
                                 form.onByCarAddressClick();
                             }));
    addressLabel = needviews::label({style::kMargin, 12, w - 60, 20}, 14, style::ink());
    addressButton->addSubview(addressLabel);
    auto locationIcon = needviews::picture({w - 35, 12, 20, 20}, "location_icon");
    locationIcon->setUserInteractionEnabled(false);
    addressButton->addSubview(locationIcon);
    scrollView->addSubview(addressButton);
    const auto& global = formGlobal();
    // The current address is filled in only when it is non-empty and the located city equals the
    // selected city. Otherwise the label shows a grey prompt and byCarAddress is cleared. Only the
    // label and byCarAddress are set here; the model's address and coordinates stay unset until
    // placePicked runs.
    if (!Extensions::isEmpty(global.currentAddress) && global.locationCityName &&
        *global.locationCityName == formSelectedCity()) {
        byCarAddress = *global.currentAddress;
        addressLabel->setText(byCarAddress);
        addressLabel->setTextColor(style::ink());
    } else {
        byCarAddress.clear();
        addressLabel->setText("请选择取车范围");
        addressLabel->setTextColor(style::grey());
    }
    y += 44 + 10;

    scrollView->addSubview(formTitle(y, "车辆要求"));
    y += 28;
    // In each three-option row the first option starts selected. Each row is 50 high with a 1 gap,
    // hence y += 51.
    optionRow(y, "变速箱", {"不限", "自动", "手动"}, kGearboxTag, gearboxButtons,
              &NewNeedRentCarViewController::onGearboxButtonClick);
    y += 51;
    optionRow(y, "座位数", {"不限", "≤5座", "≥6座"}, kSeatTag, seatButtons,
              &NewNeedRentCarViewController::onCatPeopleClick);
    y += 51;

    // The preferred-model row starts 50 high. nolimitSelected and loadSelectBrand change its
    // height and then lay out everything below it.
    brandRow = std::make_shared<ui::View>(ui::Rect{0, y, w, 50});
    brandRow->setBackgroundColor(ui::Color::whiteColor());
    brandTitle = needviews::label({style::kMargin, 15, 60, 20}, 14, style::ink());
    brandTitle->setText("优先车型");
    brandRow->addSubview(brandTitle);
    // Exactly three chips are made. loadSelectBrand shows at most that many names, and
    // nolimitSelected indexes chips 0 to 2.
    for (int i = 0; i < 3; ++i) {
        auto button = brandButton(w - 90);
        button->setTag(100 + i);
        button->addTarget(this, "onBrandCarTypeClick", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](NewNeedRentCarViewController& form, ui::Control&) {
                              form.onBrandCarTypeClick();
                          }));
        brandRow->addSubview(button);
        brandButtons.push_back(button);
    }
    scrollView->addSubview(brandRow);

    // The heading is created at y 0; layoutBelowBrands sets its real position.
    contentTitle = formTitle(0, "说说用车目的，会更容易让车主为您推荐车辆");
    contentTitle->setFont(style::captionFont());
    scrollView->addSubview(contentTitle);
    contentTextView = std::make_shared<PlaceholderTextView>(ui::Rect{style::kMargin, 0, inner, 80});
    contentTextView->setBackgroundColor(ui::Color::whiteColor());
    contentTextView->setCornerRadius(4);
    contentTextView->setBorderWidth(0.5);
    contentTextView->setBorderColor(style::fieldBorder());
    contentTextView->setFont(style::bodyFont());
    contentTextView->setTextColor(style::ink());
    contentTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    contentTextView->setPlaceholder("用车目的");
    contentTextView->setPlaceholderTextColor(style::light());
    // As delegate, the form handles Return and updates the character counter.
    contentTextView->setDelegate(weakOf(*this));
    scrollView->addSubview(contentTextView);
    // The counter sits inside the text view at its bottom-right, 15 above the bottom of the
    // 80-high view.
    countLabel = needviews::label({inner - 65, 80 - 15, 60, 12}, 10, style::hint(),
                                  ui::TextAlignment::Right);
    countLabel->setText("0/200");
    contentTextView->addSubview(countLabel);
    // This call must come after the three chips and the text view exist, because it indexes the
    // chips and lays out the purpose section.
    nolimitSelected();

    // The publish button is pinned to the bottom of the screen, outside the scroll view.
    saveButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - style::kButtonHeight, w, style::kButtonHeight});
    saveButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    saveButton->setTitle("发布");
    saveButton->setTitleColor(ui::Color::whiteColor());
    saveButton->titleLabel()->setFont(style::titleFont());
    saveButton->addTarget(this, "saveNeedRentCarAction", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](NewNeedRentCarViewController& form, ui::Control&) {
                              form.saveNeedRentCarAction();
                          }));
    view()->addSubview(saveButton);
}

// Keyboard observation is added on every appearance and removed on every disappearance, so
// keyboards on pushed screens do not move this form. The chips are laid out again from
// selectedBrandArr each time the form appears. The brandRow check skips this when the row has not
// been built.
void NewNeedRentCarViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    observeKeyboard(
        shared_from_this(),
        bindWeak(*this, [](NewNeedRentCarViewController& form, const KeyboardNews& news) {
            form.keyboardWillShow(news.height, news.duration);
        }),
        bindWeak(*this, [](NewNeedRentCarViewController& form, const KeyboardNews& news) {
            form.keyboardWillHide(news.duration);
        }));
    if (brandRow) loadSelectBrand();
}

void NewNeedRentCarViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    stopObservingKeyboard(shared_from_this());
}

// needs::keyboardOffset takes the text view's bottom, the current offset, the keyboard height and
// the screen height, and decides whether the form must scroll. When it returns no value the form
// stays put. The keyboard's own duration is ignored in favour of a fixed 0.3 s animation.
void NewNeedRentCarViewController::keyboardWillShow(double height, double) {
    isShowKB = true;
    const double screenHeight = ui::Application::shared().screenBounds().height();
    const auto offset = needs::keyboardOffset(contentTextView->frame().maxY(), scrollView->contentOffset().y, height,
                                              screenHeight);
    if (!offset) return;
    ui::animate(0.3, [scroll = scrollView, y = *offset] { scroll->setContentOffset({0, y}); });
}

// Hiding the keyboard scrolls back to the top, animated, whatever offset the user had reached.
void NewNeedRentCarViewController::keyboardWillHide(double) {
    isShowKB = false;
    scrollView->setContentOffset({0, 0}, true);
}

// Because of isShowKB, drags made without a keyboard do not force endEditing.
void NewNeedRentCarViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (isShowKB) view()->endEditing(true);
}

// The 74-high time box is split into halves by a line. Each half holds an icon, a grey
// placeholder, a value label of up to three lines (tag 20 or 21) and a button over the whole half.
// The button is added last, so it lies on top and takes the taps.
void NewNeedRentCarViewController::buildTimeBox(double y) {
    const double inner = formWidth() - 2 * style::kMargin;
    const double half = inner / 2;
    timeBox = needviews::picture({style::kMargin, y, inner, 74}, "time_bg");
    timeBox->setUserInteractionEnabled(true);
    scrollView->addSubview(timeBox);
    auto line = needviews::picture({half, 10, 1, 54}, "search_time_line");
    timeBox->addSubview(line);
    struct Half {
        const char* icon;
        const char* placeholder;
        int labelTag;
        int buttonTag;
    };
    const Half halves[] = {{"time_03", "取车时间", 20, kPickUpTag}, {"time_04", "还车时间", 21, kReturnTag}};
    // Half 0 is pick-up at x 0 and half 1 is return at x = half. The views made for each half are
    // stored in the pick-up or return fields by index.
    for (int i = 0; i < 2; ++i) {
        const double x = half * i;
        timeBox->addSubview(needviews::picture({x + 10, 27, 20, 20}, halves[i].icon));
        auto placeholder = needviews::label({x + 40, 27, half - 50, 20}, 15, style::grey());
        placeholder->setText(halves[i].placeholder);
        timeBox->addSubview(placeholder);
        auto value = needviews::label({x + 40, 5, half - 45, 64}, 13, style::ink());
        value->setNumberOfLines(3);
        value->setTag(halves[i].labelTag);
        timeBox->addSubview(value);
        auto button = std::make_shared<ui::Button>(ui::Rect{x, 0, half, 74});
        button->setTag(halves[i].buttonTag);
        // The tag is captured by value, so the callback knows which picker to open without reading
        // the button.
        button->addTarget(this, "timeBtnClick", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [tag = halves[i].buttonTag](NewNeedRentCarViewController& form,
                                                                      ui::Control&) { form.timeBtnClick(tag); }));
        timeBox->addSubview(button);
        (i == 0 ? byCarPlaceholder : backCarPlaceholder) = placeholder;
        (i == 0 ? byCarTimeLabel : backCarTimeLabel) = value;
        (i == 0 ? byCarTimeButton : backCarTimeButton) = button;
    }
}

// Builds a 50-high white row with the title on the left and the options aligned right. Option i
// sits at w − 70 − 70·(count − 1 − i); with three options on a 375-wide screen that gives x 165,
// 235 and 305, each 60 wide with 10 between. Buttons are appended to the caller's vector, which
// the click handlers scan to keep exactly one selected.
std::shared_ptr<ui::View> NewNeedRentCarViewController::optionRow(
    double y, const std::string& title, const std::vector<std::string>& options, int firstTag,
    std::vector<std::shared_ptr<SearchButton>>& buttons, void (NewNeedRentCarViewController::*action)(int)) {
    const double w = formWidth();
    auto row = std::make_shared<ui::View>(ui::Rect{0, y, w, 50});
    row->setBackgroundColor(ui::Color::whiteColor());
    auto label = needviews::label({style::kMargin, 15, 60, 20}, 14, style::ink());
    label->setText(title);
    row->addSubview(label);
    const auto count = static_cast<double>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        const double x = w - 10 - 60 - 70 * (count - 1 - static_cast<double>(i));
        auto button = std::make_shared<SearchButton>(ui::Rect{x, 10, 60, 30});
        button->setTitle(options[i]);
        const int tag = firstTag + 1 + static_cast<int>(i);
        button->setTag(tag);
        button->setSelected(i == 0);
        // The member-function pointer and the tag are captured, so the gearbox row and the seat
        // row share this code.
        button->addTarget(this, title, ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [action, tag](NewNeedRentCarViewController& form, ui::Control&) {
                              (form.*action)(tag);
                          }));
        row->addSubview(button);
        buttons.push_back(button);
    }
    scrollView->addSubview(row);
    return row;
}

// ---- Times ----

void NewNeedRentCarViewController::setTimeButtonsEnabled(bool enabled) {
    // Both time buttons are disabled together while a sheet is up, so a second sheet cannot be
    // opened.
    byCarTimeButton->setUserInteractionEnabled(enabled);
    backCarTimeButton->setUserInteractionEnabled(enabled);
}

// Opens the pick-up sheet (tag 100) or the return sheet. needs::pickUpMoments and
// needs::returnMoments give the minimum, maximum and initial dates from the clock and the dates
// chosen so far; the return range also depends on the pick-up date. The sheet's frame starts at
// the bottom edge of the view. The buttons are enabled again by touchView or by timePicked.
void NewNeedRentCarViewController::timeBtnClick(int tag) {
    setTimeButtonsEnabled(false);
    const double now = formNow();
    const bool pickUp = tag == kPickUpTag;
    const auto moments = pickUp ? needs::pickUpMoments(now, byCarDate) : needs::returnMoments(now, byCarDate, backCarDate);
    const ui::Rect bounds = view()->bounds();
    auto sheet = std::make_shared<DatePickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight});
    sheet->customView(nullptr, pickUp ? "选择取车时间" : "选择还车时间", std::nullopt, false, std::nullopt);
    // The picker works in UTC+8 (8 × 3600 s) in 15-minute steps, whatever the device's own zone
    // is.
    sheet->datePicker->setTimeZoneOffset(8 * 3600);
    sheet->datePicker->setMinuteInterval(15);
    sheet->datePicker->setMinimumDate(moments.minimum);
    sheet->datePicker->setMaximumDate(moments.maximum);
    sheet->datePicker->setDate(moments.initial);
    sheet->touchView = bindWeak(*this, [](NewNeedRentCarViewController& form) { form.setTimeButtonsEnabled(true); });
    // The sheet's minimum is captured so that timePicked adjusts the picked value against the same
    // bound the sheet used.
    sheet->finishPicker = bindWeak(*this, [tag, minimum = moments.minimum](NewNeedRentCarViewController& form,
                                                                           const std::string& text, double date) {
        form.timePicked(tag, text, date, minimum);
    });
    sheet->showInView(view());
}

// The sheet's text is parsed back into a date, falling back to the date the sheet reported.
// needs::pickedMoment then adjusts that date against the minimum. The label shows the adjusted
// moment only when the adjustment changed it; otherwise it shows the sheet's date. The model keeps
// the result as text from ZRCalendarLogic::stringFromDate, and ':00' is appended when publishing.
void NewNeedRentCarViewController::timePicked(int tag, const std::string& text, double date, double minimum) {
    setTimeButtonsEnabled(true);
    const double parsed = ZRCalendarLogic::dateFromString(text).value_or(date);
    const double moment = needs::pickedMoment(parsed, minimum);
    const std::string shown = RentTimeRule::threeLineDate(moment != parsed ? moment : date);
    if (tag == kPickUpTag) {
        byCarDate = moment;
        needRentCarModel.startTime = ZRCalendarLogic::stringFromDate(moment);
        byCarPlaceholder->setHidden(true);
        byCarTimeLabel->setText(shown);
        // After a pick-up time is chosen, the return sheet opens by itself only while no return
        // time has been chosen yet.
        if (Extensions::isEmpty(needRentCarModel.endTime)) {
            // After the pick-up sheet has gone, so that its closing does not free the buttons of the next one.
            platform::RunLoop::main().post(
                bindWeak(*this, [](NewNeedRentCarViewController& form) { form.timeBtnClick(kReturnTag); }));
        }
        return;
    }
    // The pick-up and return dates are not reconciled here; both are handed to the check before
    // publishing.
    backCarDate = moment;
    needRentCarModel.endTime = ZRCalendarLogic::stringFromDate(moment);
    backCarPlaceholder->setHidden(true);
    backCarTimeLabel->setText(shown);
}

// The checkbox only flips its own selected state; saveNeedRentCarAction sends that state as '1' or
// '0'.
void NewNeedRentCarViewController::cutOrAddTwoHourBtnClicked() {
    cutOrAddTwoHourBtn->setSelected(!cutOrAddTwoHourBtn->isSelected());
}

// ---- Place ----

void NewNeedRentCarViewController::onByCarAddressClick() {
    // The map opens centred on the coordinates already picked, or else on the current location.
    // When neither pair is complete, no centre is set. Coordinates are held as strings and
    // converted with atof, which yields 0 for text it cannot read.
    auto picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 0;
    std::string longitude = needRentCarModel.longitude.value_or("");
    std::string latitude = needRentCarModel.latitude.value_or("");
    if (longitude.empty() || latitude.empty()) {
        longitude = formGlobal().currentLocation["longitude"];
        latitude = formGlobal().currentLocation["latitude"];
    }
    if (!longitude.empty() && !latitude.empty()) {
        picker->centerPoint = platform::Coordinate{std::atof(latitude.c_str()), std::atof(longitude.c_str())};
        picker->centerName = byCarAddress;
    }
    // The place is shown as name-address; a missing part leaves that side of the dash empty.
    picker->locationCompletion = bindWeak(*this, [](NewNeedRentCarViewController& form, const platform::SearchPlace& place,
                                                    const std::string& placeLongitude, const std::string& placeLatitude) {
        form.placePicked(place.name.value_or("") + "-" + place.address.value_or(""), placeLongitude, placeLatitude);
    });
    push(picker);
}

void NewNeedRentCarViewController::placePicked(const std::string& name, const std::string& longitude,
                                               const std::string& latitude) {
    // The label, the model's address and coordinates, and byCarAddress are updated together. The
    // city is then looked up 0.2 s later by reverseGeocode.
    addressLabel->setText(name);
    addressLabel->setTextColor(style::ink());
    needRentCarModel.longitude = longitude;
    needRentCarModel.latitude = latitude;
    needRentCarModel.address = name;
    byCarAddress = name;
    platform::RunLoop::main().after(0.2, bindWeak(*this, &NewNeedRentCarViewController::reverseGeocode));
}

// Looks up the picked coordinates, which become 0 when missing, within a radius of 10000.
// curentCityName is taken from the city or province through needs::cityOfPlace only when the
// answer has at least one point of interest. If the name is still empty afterwards, it falls back
// to the selected city. A failed lookup keeps any city found earlier.
void NewNeedRentCarViewController::reverseGeocode() {
    platform::ReGeocodeRequest request;
    request.location = {std::atof(needRentCarModel.latitude.value_or("0").c_str()),
                        std::atof(needRentCarModel.longitude.value_or("0").c_str())};
    request.radius = 10000;
    request.requireExtension = true;
    platform::MapServices::shared().reGeocode(
        request, bindWeak(*this, [](NewNeedRentCarViewController& form, const std::optional<platform::ReGeocode>& answer,
                                    const platform::SearchError&) {
            if (answer && !answer->pois.empty()) {
                form.curentCityName =
                    needs::cityOfPlace(answer->addressComponent.city, answer->addressComponent.province);
            }
            if (form.curentCityName.empty()) form.curentCityName = formSelectedCity();
        }));
}

// ---- Gearbox, seats and models ----

void NewNeedRentCarViewController::onGearboxButtonClick(int tag) {
    // Only the button with the tapped tag is selected. The model gets tag − 200, so 1 for the
    // first option ('不限'), then 2 or 3.
    for (const auto& button : gearboxButtons) button->setSelected(button->tag() == tag);
    needRentCarModel.transmission = std::to_string(tag - kGearboxTag);
}

// Works like the gearbox row: the seat count sent is tag − 500, from 1 to 3.
void NewNeedRentCarViewController::onCatPeopleClick(int tag) {
    for (const auto& button : seatButtons) button->setSelected(button->tag() == tag);
    needRentCarModel.number = std::to_string(tag - kSeatTag);
}

// Opens the brand picker, and its type screen, preloaded with the current selection. The picker
// reports back through selectedCarBrandDone or nolimitSelected, with this form as its delegate.
void NewNeedRentCarViewController::onBrandCarTypeClick() {
    auto picker = std::make_shared<CarBrandViewController>();
    picker->isFromNeedRentCarPlan = true;
    picker->selection = {selectedBrandArr, selectedBrandID, selectedBrandParentID};
    picker->typeViewController->selection = picker->selection;
    picker->delegate = weakOf(*this).lock();
    push(picker);
}

// The three lists are replaced together and the chips redrawn. Only the ids reach the server,
// joined by needs::joinIds.
void NewNeedRentCarViewController::selectedCarBrandDone(const std::vector<std::string>& names,
                                                        const std::vector<std::string>& ids,
                                                        const std::vector<std::string>& parentIds) {
    selectedBrandArr = names;
    selectedBrandID = ids;
    selectedBrandParentID = parentIds;
    loadSelectBrand();
}

// Clears the choice and shows only the first chip, as an unselected '不限品牌' at the right edge, in a
// 50-high row. Chips 1 and 2 must exist because they are hidden here.
void NewNeedRentCarViewController::nolimitSelected() {
    selectedBrandArr.clear();
    selectedBrandID.clear();
    selectedBrandParentID.clear();
    const double w = formWidth();
    brandButtons[0]->setTitle("不限品牌");
    brandButtons[0]->setSelected(false);
    brandButtons[0]->setHidden(false);
    brandButtons[0]->setFrame({w - 90, 10, 80, kBrandButtonHeight});
    brandButtons[1]->setHidden(true);
    brandButtons[2]->setHidden(true);
    const auto frame = brandRow->frame();
    brandRow->setFrame({frame.x(), frame.y(), frame.width(), 50});
    layoutBelowBrands();
}

// Lays the names out as chips from right to left, each as wide as its text plus 20. The first line
// may reach only 25 past the title, and later lines reach to x 10. Example on a 375-wide screen
// with the title ending at 75, so the first line's left limit is 100. Chips 120 and 110 wide take
// x 245–365 and 125–235. A third chip 40 wide would start at 75 < 100, so it moves to a line at y
// 60, taking x 325–365, and the row becomes 100 high.
void NewNeedRentCarViewController::loadSelectBrand() {
    if (selectedBrandArr.empty()) return nolimitSelected();
    const double w = formWidth();
    brandButtons[1]->setHidden(true);
    brandButtons[2]->setHidden(true);
    const double firstLineLeft = brandTitle->frame().maxX() + 25;
    double right = w - 10, lineY = 10;
    for (std::size_t i = 0; i < selectedBrandArr.size() && i < brandButtons.size(); ++i) {
        const double width = textLayout::calculateTextWidth(selectedBrandArr[i], 15, 30) + 20;
        const double left = lineY == 10 ? firstLineLeft : 10;
        // right < w − 10 means the line already holds a chip, so a chip that is too wide stays on
        // an empty line instead of wrapping again.
        if (right - width < left && right < w - 10) {
            lineY += kBrandLineGap;
            right = w - 10;
        }
        auto& button = brandButtons[i];
        button->setTitle(selectedBrandArr[i]);
        button->setSelected(true);
        button->setHidden(false);
        button->setFrame({right - width, lineY, width, kBrandButtonHeight});
        right -= width + 10;
    }
    const auto frame = brandRow->frame();
    // Each line adds 10 above and 30 of chip, plus 10 below the last line: one line gives 50, two
    // give 100.
    brandRow->setFrame({frame.x(), frame.y(), frame.width(), lineY + 40});
    layoutBelowBrands();
}

// Places the heading 15 below the brand row and the 80-high text view 28 below that. The content
// height becomes the text view's bottom plus 10, but never less than the visible height.
void NewNeedRentCarViewController::layoutBelowBrands() {
    const double w = formWidth();
    const double top = brandRow->frame().maxY() + 15;
    contentTitle->setFrame({style::kMargin, top, w - 2 * style::kMargin, 20});
    contentTextView->setFrame({style::kMargin, top + 28, w - 2 * style::kMargin, 80});
    const double visible = scrollView->frame().height();
    scrollView->setContentSize({w, std::max(visible, contentTextView->frame().maxY() + 10)});
}

// ---- Purpose ----

bool NewNeedRentCarViewController::textView(ui::TextView& view, ui::Range, const std::string& replacement) {
    // Return ends editing instead of inserting a line break. Every other replacement is accepted;
    // the length is only reported by textViewDidChange.
    if (replacement == "\n") {
        view.resignFirstResponder();
        return false;
    }
    return true;
}

void NewNeedRentCarViewController::textViewDidChange(ui::TextView& view) {
    // Length is counted in UTF-16 units, so 201 units or more turn the counter to the error
    // colour.
    const auto length = utf16::length(view.text());
    countLabel->setText(std::to_string(length) + "/200");
    countLabel->setTextColor(length > 200 ? style::error() : style::hint());
}

// ---- Publishing ----

void NewNeedRentCarViewController::saveNeedRentCarAction() {
    // The click is logged before the check, so attempts that are refused are counted too.
    platform::AnalyticsService::shared().event("CarPlan_Release_ReleaseClick", {});
    needs::PublishForm form;
    form.byCarDate = byCarDate;
    form.backCarDate = backCarDate;
    form.startTime = needRentCarModel.startTime.value_or("");
    form.endTime = needRentCarModel.endTime.value_or("");
    form.content = contentTextView->text();
    form.address = needRentCarModel.address.value_or("");
    // checkPublish returns a refusal or nothing. A refusal stops the publish and is shown as an
    // alert or a short message, as it requests.
    if (auto refusal = needs::checkPublish(form)) {
        if (refusal->alert) return alertViewWithTitle("提示", refusal->message);
        return showMessage(refusal->message);
    }
    auto request = std::make_shared<NWNeedRentCar>();
    request->setCompletion(bindWeak(*this, &NewNeedRentCarViewController::didPublish));
    // Times are sent with ':00' seconds. The city falls back to the selected city while geocoding
    // has found none. The checkbox goes as '1' or '0' and the brand ids are joined by
    // needs::joinIds.
    request->postNeedRentCarWithStartTime(
        form.startTime + ":00", form.endTime + ":00", needRentCarModel.number, needRentCarModel.transmission,
        form.content, curentCityName.empty() ? formSelectedCity() : curentCityName,
        cutOrAddTwoHourBtn->isSelected() ? "1" : "0", needs::joinIds(selectedBrandID), form.address,
        needRentCarModel.latitude, needRentCarModel.longitude);
}

// A failed answer ends here. On success saveSuccessBlock gets the data at once. afterPublish then
// runs on the next run-loop turn when the data's isPrompt flag is set, or 1 s after a '发布成功' tip
// otherwise.
void NewNeedRentCarViewController::didPublish(const ApiAnswer& answer) {
    if (!answer.ok()) return;
    const nlohmann::json data = answer.data();
    const bool prompt = needs::flagOf(data, "isPrompt");
    if (saveSuccessBlock) saveSuccessBlock(data);
    auto next = bindWeak(*this, [data](NewNeedRentCarViewController& form) { form.afterPublish(data); });
    if (prompt) {
        platform::RunLoop::main().post(std::move(next));
        return;
    }
    // Over the screen below, so that the tip stays while the form closes.
    auto* stack = navigationController();
    JXProgressHUD::getProgressHUDInstance()->showMessageTip("发布成功", stack ? stack->view() : view());
    platform::RunLoop::main().after(1.0, std::move(next));
}

// When saveSuccessBlock is set, the form only pops itself, animated. Otherwise it pops without
// animation and logs the history event. If the opener gave navigation, it then pushes the need
// list built from the answer's flags.
void NewNeedRentCarViewController::afterPublish(const nlohmann::json& data) {
    auto* stack = navigationController();
    if (saveSuccessBlock) {
        if (stack) stack->popViewControllerAnimated(true);
        return;
    }
    if (stack) stack->popViewControllerAnimated(false);
    platform::AnalyticsService::shared().event("CarPlan_Release_HistoricClick", {});
    if (!navigation) return;
    auto mine = std::make_shared<MyNeedRentCarViewController>();
    mine->fromType = 0;
    mine->isHaveHeadPic = needs::flagOf(data, "isHaveHeadPic");
    mine->isOccupationUser = needs::flagOf(data, "isOccupationUser");
    mine->isPrompt = needs::flagOf(data, "isPrompt");
    mine->isZmxyUser = needs::flagOf(data, "isZmxyUser");
    navigation->pushViewController(mine, true);
}

}  // namespace mulan
