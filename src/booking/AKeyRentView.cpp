/*
 * Lays out the one-key rent form in a scroll view. Each add method places its row below the bottom
 * returned by the previous one and returns its own bottom. Every control writes into searchModel.
 * The time sheets fill the times through pickedUp and givenBack. The place row asks rentDelegate
 * to open a picker, which answers through placePicked. The choice buttons write codes taken from
 * their tags. The foot button runs only the order check, then hands searchModel to the delegate.
 */
#include "booking/AKeyRentView.h"

#include "Services/Singleton/JXSingleton.h"
#include "Utils/ZRCalendarLogic.h"
#include "booking/AKeyRentRules.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/JXProgressHUD.h"
#include "controls/LabelAndButtonMakers.h"
#include "controls/RentTimeSheet.h"
#include "controls/SearchButton.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {

// Placeholder shown while no place is known. It is never written to the model.
constexpr const char* kNoPlace = "请选择取车位置";

// A choice's caption and the analytics event reported when it is tapped.
struct AKeyRentChoice {
    const char* text;
    const char* event;
};
constexpr std::array<AKeyRentChoice, 3> kGearboxChoices{{{"不限", "FastestRentCar_Transmission_All"},
                                                        {"自动挡", "FastestRentCar_Transmission_Auto"},
                                                        {"手动挡", "FastestRentCar_Transmission_Manu"}}};
constexpr std::array<AKeyRentChoice, 3> kSeatChoices{{{"不限", "FastestRentCar_Seat_All"},
                                                     {"5座及以下", "FastestRentCar_Seat_FiveLess"},
                                                     {"6座及以上", "FastestRentCar_Seat_SixMore"}}};
// Gearbox buttons carry tags 201 to 203 and seat buttons 501 to 503. Subtracting the base gives
// the codes "1" to "3" written to the model.
constexpr int kGearboxTagBase = 200, kSeatTagBase = 500;

std::shared_ptr<ui::ImageView> aKeyRentPicture(const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(ui::imageNamed(name));
    return view;
}

void aKeyRentReport(const std::string& event) { platform::AnalyticsService::shared().event(event); }

}  // namespace

// The rows must be added in this order, because each takes the previous row's bottom as its top.
AKeyRentView::AKeyRentView(const ui::Rect& frame) : ui::View(frame) {
    searchModel = CustomSearchModel::forOneKeyRent();
    scrollView = std::make_shared<ui::ScrollView>(bounds());
    addSubview(scrollView);
    double bottom = addTimeBlock();
    bottom = addPlaceRow(bottom);
    bottom = addChoiceRow(bottom, "变速箱", true);
    addChoiceRow(bottom, "座位数", false);
    // The content size equals the view's own size.
    scrollView->setContentSize(bounds().size);

    const double width = frame.width();
    // The button is added to the view, not the scroll view, so it stays at the foot. It sits 10
    // points above the bottom edge with 10-point side margins.
    aKeyRentButton = std::make_shared<ui::Button>(ui::Rect{10, frame.height() - 10 - 44, width - 20, 44});
    aKeyRentButton->setBackgroundImage(ui::imageNamed("search_button"));
    aKeyRentButton->setTitle("一键租车");
    aKeyRentButton->setTitleColor(ui::Color::whiteColor());
    // The controls below are the form's own children: they can only call while the form lives.
    aKeyRentButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { aKeyRentButtonAction(); });
    addSubview(aKeyRentButton);
}

double AKeyRentView::addTimeBlock() {
    // box is the block width and half splits it into a pick-up half and a return half. At width
    // 375, box is 345 and the return half starts at x 172.5.
    const double box = frame().width() - 30, half = box / 2;
    auto block = aKeyRentPicture({15, 15, box, 74}, "time_bg");
    block->setUserInteractionEnabled(true);
    block->addSubview(aKeyRentPicture({half, 12, 1, 50}, "search_time_line"));
    for (bool pickUp : {true, false}) {
        const double x = pickUp ? 0 : half;
        // The 27-point icon is centred in the 74-point-high block: (74 - 27) / 2 = 23.5.
        block->addSubview(aKeyRentPicture({x + 22, (74 - 27) / 2.0, 27, 27}, pickUp ? "time_03" : "time_04"));
        auto placeholder = JXCustom::labelWithTitle(pickUp ? "取车时间" : "还车时间", {x + 71, 12, 75, 50}, 15,
                                                    style::grey(), ui::TextAlignment::Left);
        // The value label shares its frame with the placeholder. pickedUp and givenBack hide the
        // placeholder once a value arrives.
        auto value = JXCustom::labelWithTitle("", {x + 71, 12, 75, 50}, 12, style::ink(), ui::TextAlignment::Left);
        value->setNumberOfLines(3);
        block->addSubview(placeholder);
        block->addSubview(value);
        // The transparent button covers its whole half, so a touch anywhere on that side opens its
        // sheet.
        auto button = std::make_shared<ui::Button>(ui::Rect{x, 5, half, 64});
        button->setTag(pickUp ? 100 : 101);
        button->addAction(ui::ControlEvent::TouchUpInside, [this, pickUp](ui::Control&) { timeBtnClick(pickUp); });
        block->addSubview(button);
        (pickUp ? byTimePlaceholder : backTimePlaceholder) = placeholder;
        (pickUp ? byTimeLabel : backTimeLabel) = value;
        (pickUp ? byTimeButton : backTimeButton) = button;
    }
    scrollView->addSubview(block);
    // Gives 15 + 74 = 89 as the top for the place row.
    return block->frame().maxY();
}

double AKeyRentView::addPlaceRow(double top) {
    const double width = frame().width();
    auto caption = JXCustom::labelWithTitle("取车位置", {20, top + 17, 100, 20}, 15, style::grey(),
                                            ui::TextAlignment::Left);
    scrollView->addSubview(caption);
    locaImageView = aKeyRentPicture({15, caption->frame().maxY() + 5, width - 30, 44}, "newSearch_location");
    locaImageView->setUserInteractionEnabled(true);
    const auto& current = JXSingleton::shareInstance().global.currentAddress;
    const bool known = current && !current->empty();
    // The placeholder is no place: the address stays empty until one is known.
    searchModel.address = known ? *current : std::string();
    placeLabel = JXCustom::labelWithTitle(known ? *current : kNoPlace, {10, 0, width - 60, 44}, 15,
                                          known ? style::ink() : style::grey(), ui::TextAlignment::Left);
    locaImageView->addSubview(placeLabel);
    placeButton = std::make_shared<ui::Button>(ui::Rect{0, 0, width - 30, 44});
    placeButton->setImage(ui::imageNamed("location_icon"));
    placeButton->setContentHorizontalAlignment(ui::ContentAlignment::Right);
    placeButton->setContentEdgeInsets({0, 0, 0, 12});
    // The form only reports the touch. The delegate opens the map picker and later calls
    // placePicked.
    placeButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { onByCarAddressClick(); });
    locaImageView->addSubview(placeButton);
    scrollView->addSubview(locaImageView);
    return locaImageView->frame().maxY();
}

double AKeyRentView::addChoiceRow(double top, const char* title, bool gearbox) {
    // side = (width - 50) / 3 leaves 15-point margins and two 10-point gaps. At width 375, side is
    // about 108.3 and the x positions are 15, 133.3 and 251.7.
    const double width = frame().width(), side = (width - 30 - 20) / 3;
    auto caption = JXCustom::labelWithTitle(title, {20, top + 17, 100, 20}, 15, style::grey(), ui::TextAlignment::Left);
    scrollView->addSubview(caption);
    auto& buttons = gearbox ? gearboxButtons : peopleButtons;
    const auto& choices = gearbox ? kGearboxChoices : kSeatChoices;
    // buttons has three slots, matching the three entries in each choices array.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = std::make_shared<SearchButton>(
            ui::Rect{15 + static_cast<double>(i) * (side + 10), caption->frame().maxY() + 5, side, 44});
        button->setTitle(choices[i].text);
        button->setTag((gearbox ? kGearboxTagBase : kSeatTagBase) + 1 + static_cast<int>(i));
        button->addAction(ui::ControlEvent::TouchUpInside, [this, i, gearbox](ui::Control&) {
            gearbox ? onGearboxButtonClick(i) : onCatPeopleClick(i);
        });
        scrollView->addSubview(button);
        buttons[i] = button;
    }
    // "不限" starts selected, but the model field is not written here. It keeps whatever
    // forOneKeyRent set.
    buttons[0]->setSelected(true);
    (gearbox ? gearboxBtnSelected : peopleBtnSelected) = buttons[0];
    return buttons[0]->frame().maxY();
}

// --- Times ---

void AKeyRentView::changeTimeViewWithCanTouch(bool canTouch) {
    // Both buttons are disabled together, so a second sheet cannot open while one is showing.
    byTimeButton->setEnabled(canTouch);
    backTimeButton->setEnabled(canTouch);
}

void AKeyRentView::timeBtnClick(bool pickUp) {
    changeTimeViewWithCanTouch(false);
    const double now = platform::Services::current().clock().now();
    // The pick-up wheel depends only on the current pick-up. The return wheel uses giveBack with
    // both chosen dates.
    const auto wheel = pickUp ? RentTimeRule::pickUp(now, byCarDate) : AKeyRentRules::giveBack(now, byCarDate, backCarDate);
    // The chosen date goes to pickedUp or givenBack depending on the side. The second callback
    // re-enables the time buttons when the sheet closes. timeSheet keeps a weak handle to the
    // sheet.
    timeSheet = showRentTimeSheet(
        shared(), pickUp, wheel,
        bindWeak(*this, [pickUp](AKeyRentView& form, double date) { pickUp ? form.pickedUp(date) : form.givenBack(date); }),
        bindWeak(*this, [](AKeyRentView& form) { form.changeTimeViewWithCanTouch(true); }));
}

void AKeyRentView::pickedUp(double date) {
    byCarDate = date;
    // The model holds the string form of the date, while byCarDate keeps the seconds that the
    // wheels use.
    searchModel.byCarTime = ZRCalendarLogic::stringFromDate(date);
    byTimePlaceholder->setHidden(true);
    byTimeLabel->setText(RentTimeRule::threeLineDate(date));
    // Only a pick-up chosen while no return exists chains the return sheet. A later change of
    // pick-up neither reopens it nor moves the return.
    if (!backCarDate) {
        // The return sheet follows once the pick-up sheet has let go of the time buttons.
        platform::RunLoop::main().post(bindWeak(*this, [](AKeyRentView& form) { form.timeBtnClick(false); }));
    }
}

void AKeyRentView::givenBack(double date) {
    backCarDate = date;
    searchModel.backCarTime = ZRCalendarLogic::stringFromDate(date);
    backTimePlaceholder->setHidden(true);
    backTimeLabel->setText(RentTimeRule::threeLineDate(date));
}

// --- Place and choices ---

void AKeyRentView::onByCarAddressClick() {
    // Without a live delegate, the touch does nothing.
    if (auto told = rentDelegate.lock()) told->byCarAddressAction(searchModel);
}

void AKeyRentView::placePicked(const platform::SearchPlace& place, const std::string& longitude,
                               const std::string& latitude) {
    // A place with no name leaves both the label and the address empty. The coordinates are still
    // stored, and searchPosition prefers them.
    placeLabel->setText(place.name.value_or(""));
    placeLabel->setTextColor(style::ink());
    searchModel.userLongitude = longitude;
    searchModel.userLatitude = latitude;
    searchModel.address = place.name.value_or("");
}

void AKeyRentView::onGearboxButtonClick(std::size_t index) {
    if (gearboxBtnSelected) gearboxBtnSelected->setSelected(false);
    gearboxBtnSelected = gearboxButtons[index];
    gearboxBtnSelected->setSelected(true);
    // Tapping "自动挡" at index 1 reads tag 202 and stores "2".
    searchModel.transmission = std::to_string(gearboxBtnSelected->tag() - kGearboxTagBase);
    aKeyRentReport(kGearboxChoices[index].event);
}

void AKeyRentView::onCatPeopleClick(std::size_t index) {
    if (peopleBtnSelected) peopleBtnSelected->setSelected(false);
    peopleBtnSelected = peopleButtons[index];
    peopleBtnSelected->setSelected(true);
    // Same scheme for seats: index 2 reads tag 503 and stores "3".
    searchModel.peopleNumber = std::to_string(peopleBtnSelected->tag() - kSeatTagBase);
    aKeyRentReport(kSeatChoices[index].event);
}

void AKeyRentView::aKeyRentButtonAction() {
    aKeyRentReport("akeyRentButton");
    // Only the time order is checked here. The alert shows even without a delegate, and every
    // other check runs in the delegate.
    if (AKeyRentRules::returnNotAfterPickUp(searchModel)) {
        return AbsViewController::alertViewWithTitle("提示", "还车时间必须大于取车时间");
    }
    if (auto told = rentDelegate.lock()) told->aKeyRentAction(searchModel);
}

}  // namespace mulan
