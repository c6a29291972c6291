/*
 * Lets the owner pick equipment items from a grid of toggle buttons and save the choice for the
 * car. viewDidLoad parses the record's stored carConfig into chosen, asks the server for the item
 * names and builds the grid. showTitles names the buttons once the names arrive. The last button
 * of the first batch acts as "more" until its first tap, which adds the remaining buttons and one
 * row of panel height. "完成" sends the joined choice and writes it to the shared record only after
 * the server accepts, then closes the screen.
 */
#include "owner/CarConfigurationViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "controls/Style.h"
#include "owner/CarSettingRules.h"
#include "owner/OwnerSaveButton.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void CarConfigurationViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆配置");
    // Must run before configViews, since each button reads its selected state from chosen when it
    // is created.
    chosen = equipment::parse(carDetailModel->carConfig.value_or(""));
    getCarfigListArray();
    configViews();
}

std::string CarConfigurationViewController::carConfig() const { return equipment::join(chosen); }

void CarConfigurationViewController::configViews() {
    const ui::Rect bounds = view()->bounds();
    // Starts 64 points down and is 108 shorter than the view, leaving that top offset plus the
    // 44-point finish button along the bottom.
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 64, bounds.width(), bounds.height() - 108));
    scrollView->setBackgroundColor(ui::Color::clear());
    view()->addSubview(scrollView);
    // 192 points hold three button rows: 15 + 3 × 59.
    carConfigView = std::make_shared<ui::View>(ui::Rect(15, 15, bounds.width() - 30, 192));
    carConfigView->setBackgroundColor(ui::Color::whiteColor());
    scrollView->addSubview(carConfigView);
    for (int tag = 1; tag <= equipment::kFirstButtons; ++tag) addButton(tag);
    buttons.back()->setImage(ui::imageNamed("more"));
    scrollView->setContentSize({bounds.width(), carConfigView->frame().maxY() + 26});

    finishButton = std::make_shared<ui::Button>(ui::Rect(0, bounds.height() - 44, bounds.width(), 44));
    finishButton->setBackgroundImage(ui::imageNamed("common_button_blue"));
    finishButton->setTitle("完成");
    finishButton->setTitleColor(ui::Color::whiteColor());
    finishButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &CarConfigurationViewController::save));
    view()->addSubview(finishButton);
}

void CarConfigurationViewController::addButton(int tag) {
    // Three columns with 15-point gaps: on a 375-point view each button is (375 − 90) / 3 = 95
    // wide, and tag 5 falls in column 1, row 1, at x = 125, y = 74.
    const double width = (view()->bounds().width() - 90) / 3;
    const int column = (tag - 1) % 3, row = (tag - 1) / 3;
    auto button = std::make_shared<ui::Button>(
        ui::Rect(column * (width + 15) + 15, row * kRowStep + 15, width, kButtonHeight));
    button->setTag(tag);
    button->setBackgroundImage(ui::imageNamed("more_buttom"));
    button->setBackgroundImage(ui::imageNamed("more_click"), ui::ControlState::Selected);
    button->setTitleColor(style::grey());
    button->setTitleColor(style::brand(), ui::ControlState::Selected);
    button->titleLabel()->setFont(style::captionFont());
    button->setSelected(chosen.count(tag) > 0);
    // The collapsed "more" button gets no title so its image shows; other titles use whatever
    // CarConfigListArray holds now, and showTitles refreshes them when the list arrives.
    if (tag != equipment::kFirstButtons || isOpen) button->setTitle(equipment::title(CarConfigListArray, tag));
    button->addAction(ui::ControlEvent::TouchUpInside,
                      bindWeak(*this, [tag](CarConfigurationViewController& screen) { screen.buttonDidClick(tag); }));
    carConfigView->addSubview(button);
    buttons.push_back(button);
}

void CarConfigurationViewController::showTitles() {
    for (const auto& button : buttons) {
        const int tag = static_cast<int>(button->tag());
        if (tag == equipment::kFirstButtons && !isOpen) continue;  // still the "more" button
        button->setTitle(equipment::title(CarConfigListArray, tag));
    }
}

void CarConfigurationViewController::getCarfigListArray() {
    // Cleared first so that a retry after a failure does not append a second copy of the names.
    CarConfigListArray.clear();
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](CarConfigurationViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // Buttons without their names choose nothing a person can read: the grid waits for the names.
            return showOwnerFormFailed(*screen.view(), {screen.scrollView.get(), screen.finishButton.get()},
                                       answer.failureTip(),
                                       bindWeak(screen, &CarConfigurationViewController::getCarfigListArray));
        }
        showOwnerFormLoaded(*screen.view(), {screen.scrollView.get(), screen.finishButton.get()});
        const auto list = answer.record<CarConfigList>().value_or(CarConfigList{}).carConfigList;
        // An answer without a record, or a record without the list, ends here and leaves the
        // titles unchanged.
        if (!list) return;
        for (const auto& entry : *list) {
            auto name = entry.is_object() ? entry.find("carConfig") : entry.end();
            // An entry that is not an object or lacks a string "carConfig" still pushes an empty
            // name, so each name stays at the position of its item number.
            screen.CarConfigListArray.push_back(name != entry.end() && name->is_string() ? name->get<std::string>() : "");
        }
        screen.showTitles();
    }));
    request->showAlert = false;  // a failure is told in the grid's place
    request->getCarConfigListRequest();
}

void CarConfigurationViewController::buttonDidClick(int tag) {
    // Only a tap on the collapsed "more" expands the grid; once the grid is open, that tag toggles
    // like any other.
    if (tag == equipment::kFirstButtons && !isOpen) {
        // The first tap on "more" expands the grid; the choice stays as it was.
        isOpen = true;
        buttons[static_cast<std::size_t>(tag - 1)]->setImage(ui::Image{});
        for (int extra = equipment::kFirstButtons + 1; extra <= equipment::kAllButtons; ++extra) addButton(extra);
        ui::Rect panel = carConfigView->frame();
        // The panel grows by one row step, and the scroll content then ends 52 points past the
        // panel's new bottom.
        panel.size.height += kRowStep;
        carConfigView->setFrame(panel);
        scrollView->setContentSize({scrollView->bounds().width(), panel.maxY() + 52});
        showTitles();
        return;
    }
    equipment::toggle(chosen, tag);
    buttons[static_cast<std::size_t>(tag - 1)]->setSelected(chosen.count(tag) > 0);
}

void CarConfigurationViewController::save() {
    // Captured at tap time, so the record receives exactly what was sent even if the choice
    // changes before the answer.
    const std::string text = carConfig();
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [text](CarConfigurationViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());  // stays open; a lost answer is told
        // The shared record changes only after success, so the opener never sees a choice the
        // server refused.
        screen.carDetailModel->carConfig = text;
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->saveConfig(carDetailModel->id.value_or(""), text);
}

}  // namespace mulan
