/*
 * Edits a car's day and holiday rental prices. viewDidLoad asks the server for the price
 * suggestion of the car's category, and only a positive suggestion with a usable range leads to
 * build, which lays out the income estimate, the price ruler, the holiday box and the save button.
 * After that, three paths feed the same checks: the ruler's reports through changeMonthMoney,
 * keystrokes in the holiday field through the text-field delegate, and the multiplier buttons.
 * updateSaveButton re-runs canSave on both fields after each of them. saveButtonAction checks once
 * more, sends both prices and, on success, writes them into the shared car record and leaves the
 * page.
 */
#include "owner/CarPriceViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWSearch.h"
#include "controls/LimitLength.h"
#include "controls/SearchButton.h"
#include "controls/Style.h"
#include "owner/CarManageRules.h"
#include "owner/OwnerSaveButton.h"
#include "owner/PriceRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"

namespace mulan {

namespace {

// Height of the holiday box; the hint line sits 30 points above its bottom.
constexpr double kPriceHolidayBoxHeight = 160;

// Makes a label in a single style with the system font at the given size; every static caption on
// this page is made through it.
std::shared_ptr<ui::Label> priceLabel(const ui::Rect& frame, const std::string& text, double size,
                                      const ui::Color& color, ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

void CarPriceViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("出租价格");
    // The page body waits for the suggestion, so until the answer comes only the bar is shown.
    getPrices();
}

void CarPriceViewController::getPrices() {
    auto request = std::make_shared<NWSearch>();
    request->setCompletion(bindWeak(*this, [](CarPriceViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // No ruler without the suggestion: the failure is told where it stands, and asked again.
            return showOwnerFormFailed(*screen.view(), {}, answer.failureTip(),
                                       bindWeak(screen, &CarPriceViewController::getPrices));
        }
        showOwnerFormLoaded(*screen.view(), {});
        // A missing record becomes a default suggestion and missing fields become empty text
        // before parsing, so a partial answer goes through the same checks as a full one.
        const auto suggestion = answer.record<PriceSuggestion>().value_or(PriceSuggestion{});
        screen.suggestedPrice = priceruler::intValue(suggestion.rent.value_or(""));
        screen.realMinRent = priceruler::intValue(suggestion.minRent.value_or(""));
        screen.realMaxRent = priceruler::intValue(suggestion.maxRent.value_or(""));
        // Nothing below the bar without a suggestion, or for a range the wrong way round.
        if (screen.suggestedPrice <= 0 || !priceruler::isUsableRange(screen.realMinRent, screen.realMaxRent)) return;
        screen.build();
    }));
    // The category id is sent only when the car record has a category.
    const auto& category = carDetailModel->tCarCategory;
    request->showAlert = false;  // a failure is told on the page
    // The long-rent page sends the same request with "1" in place of "0".
    request->carCategoryDetailRequestWithCategoryId(category ? category->id : std::nullopt, "0");
}

void CarPriceViewController::build() {
    // All positions are fixed offsets under the custom bar: the estimate at y 94, the formula at
    // 119 and the ruler at 154.
    const double width = view()->bounds().width();
    view()->addSubview(priceLabel(ui::Rect(0, 94, width / 2, 20), "预计月收入 ￥", 15, style::noteText(), ui::TextAlignment::Right));
    estimateLabel = priceLabel(ui::Rect(width / 2, 94, width / 2, 20), "0", 20, style::noteText(), ui::TextAlignment::Left);
    view()->addSubview(estimateLabel);
    view()->addSubview(priceLabel(ui::Rect(0, 119, width, 20), "预计月收入（元）= 平日价（元）*0.8*30(天)", 12, style::light(),
                                  ui::TextAlignment::Center));

    // The ruler's visible ends come from rulerStart and rulerEnd of the real bounds. The real
    // minimum and maximum are passed separately as the allowed range.
    slider = ZVScrollSlider::initWithFrame(ui::Rect(10, 154, width - 20, 170), "", priceruler::rulerStart(realMinRent),
                                           priceruler::rulerEnd(realMaxRent), 1, "", 0, realMinRent, realMaxRent, true);
    slider->setCornerRadius(5);
    slider->setBorderWidth(0.5);
    slider->setBorderColor(style::light());
    // The ruler reports to this screen as its delegate. shared_from_this requires the screen to be
    // owned by a shared_ptr already.
    slider->delegate = std::static_pointer_cast<CarPriceViewController>(shared_from_this());
    slider->setAdviceValue(std::to_string(suggestedPrice));
    // A stored money of zero or less shows as "0" on the ruler instead of the stored text.
    const int money = priceruler::intValue(carDetailModel->money.value_or(""));
    slider->setUserPriceValue(money > 0 ? *carDetailModel->money : std::string("0"));
    slider->showRentValue();
    // Typing into the ruler's own field re-checks the save button directly, not only through the
    // ruler's reports.
    slider->valueTF->addAction(ui::ControlEvent::EditingChanged,
                               bindWeak(*this, &CarPriceViewController::updateSaveButton));
    view()->addSubview(slider);

    // The holiday box starts 10 points under the ruler, so it has to be built after the ruler has
    // its frame.
    buildHolidayBox(slider->frame().maxY() + 10);
    saveButton = addOwnerSaveButton(*view());
    saveButton->addAction(ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, &CarPriceViewController::saveButtonAction));
    // The estimate, the holiday error and selection, and the button state are set only once every
    // view exists. setTipAndSelectButton needs errorLabel and all three buttons, and
    // updateSaveButton needs saveButton.
    estimateLabel->setText(carprice::monthlyEstimate(dailyOnScreen()));
    setTipAndSelectButton(holidayOnScreen());
    updateSaveButton();
}

void CarPriceViewController::buildHolidayBox(double top) {
    const double width = view()->bounds().width() - 20;
    holidayBox = std::make_shared<ui::View>(ui::Rect(10, top, width, kPriceHolidayBoxHeight));
    holidayBox->setBackgroundColor(style::white());
    holidayBox->setCornerRadius(5);
    holidayBox->setBorderWidth(0.5);
    holidayBox->setBorderColor(style::light());
    view()->addSubview(holidayBox);

    // A red error line at the top of the box, empty until a check fails.
    errorLabel = priceLabel(ui::Rect(0, 10, width, 14), "", 12, ui::Color::redColor(), ui::TextAlignment::Center);
    holidayBox->addSubview(errorLabel);
    holidayField = std::make_shared<ui::TextField>(ui::Rect(0, 24, width, 30));
    holidayField->setFont(style::largeFont());
    holidayField->setTextColor(style::brand());
    holidayField->setTextAlignment(ui::TextAlignment::Center);
    holidayField->setKeyboardType(ui::KeyboardType::NumberPad);
    holidayField->setTag(4);
    LimitLength::addLimitLengthAction(*holidayField);
    holidayField->setDelegate(std::static_pointer_cast<CarPriceViewController>(shared_from_this()));
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, view()->bounds().width(), 35));
    using Item = ui::BarButtonItem;
    // The toolbar has two empty items with no action, a flexible space, and "完成", which only
    // resigns the field.
    toolbar->setItems({Item::withTitle("", Item::Style::Plain, nullptr), Item::withTitle("", Item::Style::Plain, nullptr),
                       Item::flexibleSpace(),
                       Item::withTitle("完成", Item::Style::Done, bindWeak(*this, &CarPriceViewController::textFieldDone))});
    holidayField->setInputAccessoryView(toolbar);
    // initialHoliday gets both the stored holiday price and the suggestion, and holidayPriceString
    // starts as whatever the field then shows.
    holidayField->setText(std::to_string(carprice::initialHoliday(carDetailModel->holidayMoney, suggestedPrice)));
    holidayPriceString = holidayField->text();
    holidayBox->addSubview(holidayField);

    auto name = priceLabel(ui::Rect(0, 24, width / 2 - 30, 30), "节日价", 15, style::noteText(), ui::TextAlignment::Right);
    holidayBox->addSubview(name);
    auto unit = priceLabel(ui::Rect(width / 2 + 30, 24, 60, 30), "元/天", 15, style::unitText(),
                           ui::TextAlignment::Left);
    holidayBox->addSubview(unit);
    // The underline is 50 points wide and starts 5 points past the name's right edge at width/2 −
    // 30. It therefore spans width/2 − 25 to width/2 + 25, centred under the centred digits.
    auto underline = std::make_shared<ui::View>(ui::Rect(name->frame().maxX() + 5, name->frame().maxY() - 3, 50, 1));
    underline->setBackgroundColor(style::brand());
    holidayBox->addSubview(underline);

    // There are four 15-point gaps, at both ends and between the buttons. On a 355-point box each
    // button is (355 − 60) / 3 ≈ 98.3 wide.
    const double buttonWidth = (width - 60) / 3;
    const char* titles[] = {"1.5倍", "2倍", "4倍"};
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<CarTypeButton>(
            ui::Rect(15 + i * (buttonWidth + 15), unit->frame().maxY() + 25, buttonWidth, 40));
        button->setTitle(std::string(titles[i]));
        button->setTag(701 + i);
        button->setTitleColor(style::ink());
        button->setTitleColor(style::chosen(), ui::ControlState::Selected);
        // i is captured by value, so each button passes its own index to multipleButtonAction.
        button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, [i](CarPriceViewController& screen) {
                              screen.multipleButtonAction(i);
                          }));
        holidayBox->addSubview(button);
        // multipleButtons is filled only here. The methods that clear or select buttons
        // dereference all three, so they must not run before build.
        multipleButtons[i] = button;
    }
    // The hint is fixed 30 points above the box bottom, 20 points high.
    auto hint = priceLabel(ui::Rect(0, kPriceHolidayBoxHeight - 30, width, 20), "节日价应高于平日价，建议设为平日价的1.5倍。", 12,
                           style::light(), ui::TextAlignment::Center);
    hint->setNumberOfLines(0);
    holidayBox->addSubview(hint);
}

// Before build there is no ruler, so the day price reads as 0; the same holds for the holiday
// field below.
int CarPriceViewController::dailyOnScreen() const { return slider ? priceruler::intValue(slider->valueTF->text()) : 0; }

int CarPriceViewController::holidayOnScreen() const {
    return holidayField ? priceruler::intValue(holidayField->text()) : 0;
}

void CarPriceViewController::setTipAndSelectButton(int holiday) {
    const int daily = dailyOnScreen();
    errorLabel->setText(carprice::holidayError(holiday, daily));
    // Every button is cleared first, so at most the one matched multiplier stays selected.
    for (auto& button : multipleButtons) button->setSelected(false);
    if (auto matched = carprice::matchedMultiplier(holiday, daily)) multipleButtons[*matched]->setSelected(true);
}

// The ruler calls this for each value change. setRentPriceString stores the value and re-checks
// the save button.
void CarPriceViewController::changeMonthMoney(int value) {
    if (estimateLabel) estimateLabel->setText(carprice::monthlyEstimate(value));
    setRentPriceString(std::to_string(value));
    if (!holidayField) return;  // the first report comes while the ruler is built
    // The report of a keystroke comes before the ruler's field shows it: the check reads the reported value.
    if (holidayOnScreen() >= value) {
        // A holiday price at or above the reported day price clears the error but leaves the
        // multiplier selection as it was.
        errorLabel->setText("");
    } else {
        // Only below the day price is the error set and the matching multiplier reselected, all
        // from the reported value instead of the field.
        errorLabel->setText(carprice::holidayError(holidayOnScreen(), value));
        for (auto& button : multipleButtons) button->setSelected(false);
        if (auto matched = carprice::matchedMultiplier(holidayOnScreen(), value)) {
            multipleButtons[*matched]->setSelected(true);
        }
    }
}

void CarPriceViewController::multipleButtonAction(int index) {
    for (auto& button : multipleButtons) button->setSelected(false);
    // The field is filled from the day price on screen and the chosen multiple; that button alone
    // is selected and the error is cleared.
    holidayField->setText(carprice::multiplied(dailyOnScreen(), index));
    multipleButtons[index]->setSelected(true);
    errorLabel->setText("");
    // Stores the new text and re-checks the save button.
    setHolidayPriceString(holidayField->text());
}

bool CarPriceViewController::textField(ui::TextField& field, ui::Range range, const std::string& replacement) {
    // A replacement that isAllNum rejects is refused, so the field never receives it.
    if (!priceruler::isAllNum(replacement)) return false;
    // The check runs on the text as it will be after the edit. With "30" and "0" inserted at
    // location 2, length 0, the value checked is 300.
    setTipAndSelectButton(priceruler::intValue(priceruler::replaced(field.text(), range.location, range.length,
                                                                    replacement)));
    // The enable rule follows the holiday text being typed, once the keystroke is in.
    platform::RunLoop::main().post(bindWeak(*this, &CarPriceViewController::updateSaveButton));
    // Returning true lets the field take the keystroke.
    return true;
}

void CarPriceViewController::textFieldDidEndEditing(ui::TextField& field) {
    // When the field is left, the check and the stored holiday text follow its final text.
    setTipAndSelectButton(priceruler::intValue(field.text()));
    setHolidayPriceString(field.text());
}

void CarPriceViewController::textFieldDone() { holidayField->resignFirstResponder(); }

void CarPriceViewController::setRentPriceString(std::string text) {
    rentPriceString = std::move(text);
    updateSaveButton();
}

void CarPriceViewController::setHolidayPriceString(std::string text) {
    holidayPriceString = std::move(text);
    updateSaveButton();
}

void CarPriceViewController::updateSaveButton() {
    // Before build, or with no ruler, this does nothing. The rule itself is canSave on both
    // fields' text and the real range.
    if (!saveButton || !slider) return;
    saveButton->setEnabled(carprice::canSave(slider->valueTF->text(), holidayField->text(), realMinRent, realMaxRent));
}

void CarPriceViewController::saveButtonAction() {
    if (!slider) return;
    // The prices are taken as field text. These same strings are sent and, on success, stored.
    const std::string daily = slider->valueTF->text(), holiday = holidayField->text();
    // Checked again as the server will see them: nothing is sent that breaks the range or the holiday rule.
    if (!carprice::canSave(daily, holiday, realMinRent, realMaxRent)) {
        const int d = priceruler::intValue(daily);
        // A day price outside the real range gets the range tip; otherwise it was the holiday rule
        // that failed, and its error is shown.
        errorLabel->setText(d < realMinRent || d > realMaxRent ? priceruler::rangeTip(true, realMinRent, realMaxRent)
                                                               : carprice::holidayError(holidayOnScreen(), d));
        saveButton->setEnabled(false);
        return;
    }
    auto request = std::make_shared<NWCarManage>();
    // daily and holiday are captured by value, so the record gets the prices that were sent even
    // if the fields change while the request runs.
    request->setCompletion(bindWeak(*this, [daily, holiday](CarPriceViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // On failure the page keeps its values and only an alert with the server's tip is
            // shown.
            return AbsViewController::alertViewWithTitle("提示", answer.failureTip());
        }
        // The shared car record is written before finishCompletion runs, so the opener finds the
        // new prices there.
        screen.carDetailModel->money = daily;
        screen.carDetailModel->holidayMoney = holiday;
        if (screen.finishCompletion) screen.finishCompletion();
        // The page is popped only when it sits in a navigation stack.
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    // An absent car id is sent as empty text.
    request->setRentMoneyRequestWithCarId(carDetailModel->id.value_or(""), daily, holiday);
}

}  // namespace mulan
