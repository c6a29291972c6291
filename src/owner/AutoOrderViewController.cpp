/*
 * Runs automatic order acceptance as a grouped table. Section 0 holds the switch; while it is on,
 * sections 1 to 3 hold the day limit, the rent range and the order gap. Each section has a tip in
 * its footer, and the range slider sits in the footer of section 2. settings holds the edited
 * values and detailArray the right-hand texts; the pickers, the slider and the switch write both,
 * then refresh the table or one cell. loadedSettings keeps the server's record; the difference
 * from it decides whether leaving asks first. The save button sends settings in one request and
 * closes the screen on success.
 */
#include "owner/AutoOrderViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/TextLayout.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/JXProgressHUD.h"
#include "controls/PersonInfoCell.h"
#include "controls/Style.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/OwnerSaveButton.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Indexed by section, like kAutoTips and detailArray; the first title belongs to the switch cell.
constexpr std::array<const char*, 4> kAutoTitles{"自动响应接单", "订单时间限定", "起租时间/最长租期", "订单间隔时间"};
constexpr std::array<const char*, 4> kAutoTips{
    "开启后，平台将为您自动响应满足设置条件的所有订单。在租客支付租金后会短信通知您相关的订单信息。",
    "平台将自动响应此时间段内，早上8:00至晚上10:00的所有订单。",
    "订单最短起租时间和最长租期限制。",
    "上一订单结束与下一订单开始的间隔时间，便于您交接车。",
};
constexpr double kAutoTipFont = 12;
constexpr double kAutoSliderHeight = 100;

// The height of a section's tip at the table width less 10-point margins on each side; section
// must be 0 to 3.
double tipHeight(long section, double width) {
    return textLayout::calculateTextHeight(kAutoTips[static_cast<std::size_t>(section)], width - 20, kAutoTipFont);
}

}  // namespace

void AutoOrderViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("自动响应接单");
    setDefaults();
    getAutoConnectConfigData();

    const ui::Rect bounds = view()->bounds();
    // The table starts 64 below the top and ends 64 above the bottom, above the 44-point save
    // button.
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, bounds.width(), bounds.height() - 128),
                                                ui::TableViewStyle::Grouped);
    tableView->setBackgroundColor(style::formPaper());
    tableView->setTag(kTableTag);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    saveButton = std::make_shared<ui::Button>(ui::Rect(0, bounds.height() - 44, bounds.width(), 44));
    saveButton->setBackgroundColor(style::brand());
    saveButton->setTitle("保存");
    saveButton->setTitleColor(ui::Color::whiteColor());
    saveButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &AutoOrderViewController::onFinishAction));
    view()->addSubview(saveButton);
}

// Resets every condition to the autoaccept defaults but keeps the switch state, so a caller must
// set settings.on first. The texts start from "不限" days, the range text for 0 to 20 and the
// default gap text, and the slider follows if it exists.
void AutoOrderViewController::setDefaults() {
    const bool on = settings.on;
    settings = autoaccept::Settings{};
    settings.on = on;
    detailArray = {"", "不限", autoaccept::rangeText(0, 20), std::string(autoaccept::kDefaultGapText)};
    configureSlider();
}

// Only the existing range cell's label is set, with no table reload; if the table has no such
// cell, the stored text shows when the row is next built.
void AutoOrderViewController::renewRangeText() {
    detailArray[2] = autoaccept::rangeText(settings.shortest, settings.longest);
    if (!tableView) return;
    if (auto cell = std::dynamic_pointer_cast<PersonInfoCell>(tableView->cellForRowAtIndexPath({2, 0}))) {
        cell->rightLabel->setText(detailArray[2]);
    }
}

// The slider's top follows the day code: a code whose maximumDays is 30 gives a range of 0 to 30
// labelled "30天", with the thumbs at the stored shortest and longest. Until the footer creates the
// slider this does nothing, so the footer calls it once at creation.
void AutoOrderViewController::configureSlider() {
    if (!rangeSliderView) return;
    const int maximum = autoaccept::maximumDays(settings.dayCode);
    rangeSliderView->setMaxValue(static_cast<float>(maximum));
    rangeSliderView->setRightTime(std::to_string(maximum) + "天");
    rangeSliderView->setSelectedMinimum(static_cast<float>(settings.shortest));
    rangeSliderView->setSelectedMaximum(static_cast<float>(settings.longest));
}

std::shared_ptr<ui::TableViewCell> AutoOrderViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The switch cell is built once and kept, so its action is added once; each call only sets
        // it to settings.on.
        if (!switchCell) {
            switchCell = std::make_shared<CarManageNoRentCell>("autoOrderSwitch");
            switchCell->textLabel()->setText(kAutoTitles[0]);
            switchCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            switchCell->rentSwitch->addAction(ui::ControlEvent::ValueChanged,
                                              bindWeak(*this, [](AutoOrderViewController& screen) {
                                                  // The new state goes through changeAutoOrderSwitch,
                                                  // which resets the conditions and reloads.
                                                  screen.changeAutoOrderSwitch(screen.switchCell->rentSwitch->isOn());
                                              }));
        }
        switchCell->rentSwitch->setOn(settings.on);
        return switchCell;
    }
    // Rows of sections 1 to 3 are built anew each time from the section's title and detail text;
    // the range row cannot be selected, since the slider below it edits the range.
    auto cell = std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, "autoOrderRow");
    cell->leftLabel->setText(kAutoTitles[static_cast<std::size_t>(indexPath.section)]);
    cell->rightLabel->setText(detailArray[static_cast<std::size_t>(indexPath.section)]);
    if (indexPath.section == 2) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// The tip plus 5 points above and below, plus 100 for the slider under the range tip: a 30-point
// tip in section 2 gives 140, in section 1 it gives 40.
double AutoOrderViewController::tableViewHeightForFooterInSection(ui::TableView& table, long section) {
    return tipHeight(section, table.bounds().width()) + 10 + (section == 2 ? kAutoSliderHeight : 0);
}

std::shared_ptr<ui::View> AutoOrderViewController::tableViewViewForFooterInSection(ui::TableView& table,
                                                                                  long section) {
    const double width = table.bounds().width(), height = tipHeight(section, width);
    auto footer = std::make_shared<ui::View>();
    auto tip = std::make_shared<ui::Label>(ui::Rect(10, 5, width - 20, height));
    tip->setFont(ui::Font::system(kAutoTipFont));
    tip->setTextColor(style::settingNote());
    tip->setNumberOfLines(0);
    tip->setText(kAutoTips[static_cast<std::size_t>(section)]);
    footer->addSubview(tip);
    if (section == 2) {
        // The slider is made once and kept across reloads, then moved into each new footer 5
        // points under the tip; its formatter adds "天" to the numbers, and the screen receives its
        // changes as delegate.
        if (!rangeSliderView) {
            rangeSliderView = std::make_shared<JXRangeSlider>(ui::Rect(10, 0, width - 20, kAutoSliderHeight));
            rangeSliderView->setMinValue(0);
            auto formatter = std::make_shared<platform::NumberFormatter>();
            formatter->setPositiveSuffix("天");
            rangeSliderView->setNumberFormatterOverride(formatter);
            rangeSliderView->delegate = std::static_pointer_cast<AutoOrderViewController>(shared_from_this());
            configureSlider();
        }
        rangeSliderView->setFrame(ui::Rect(10, tip->frame().maxY() + 5, width - 20, kAutoSliderHeight));
        footer->addSubview(rangeSliderView);
    }
    return footer;
}

void AutoOrderViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Section 1 opens the day-limit picker and section 3 the gap picker; sections 0 and 2 open
    // nothing.
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) showPicker(true);
    if (indexPath.section == 3) showPicker(false);
}

// The items are the texts of dayChoices or gapChoices, and the picked row is used as an index back
// into the same table. The sheet starts just below the visible area. The table is disabled while
// the sheet is up; touchView enables it again.
void AutoOrderViewController::showPicker(bool days) {
    std::vector<CommonPickerViewActionSheet::Item> items;
    if (days) {
        for (const auto& choice : autoaccept::dayChoices()) items.emplace_back(std::string(choice.text));
    } else {
        for (const auto& choice : autoaccept::gapChoices()) items.emplace_back(std::string(choice.text));
    }
    const ui::Rect bounds = view()->bounds();
    pickerSheet = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect(0, bounds.height(), bounds.width(), CustomActionSheetBase::kSheetHeight));
    pickerSheet->customView(items, days ? "订单时间限定" : "选择订单间隔时间", 0, 0);
    pickerSheet->setBackgroundColor(style::white());
    tableView->setUserInteractionEnabled(false);
    pickerSheet->touchView = bindWeak(*this, [](AutoOrderViewController& screen) {
        screen.tableView->setUserInteractionEnabled(true);
    });
    pickerSheet->finishPicker = bindWeak(*this, [days](AutoOrderViewController& screen,
                                                       const CommonPickerViewActionSheet::Item& item, long row) {
        // Only string items are handled; any other item leaves the settings unchanged.
        const auto* text = std::get_if<std::string>(&item);
        if (!text) return;
        if (days) {
            // The row indexes dayChoices, the table the items were built from, so their order must
            // match.
            screen.settings.dayCode = autoaccept::dayChoices()[static_cast<std::size_t>(row)].value;
            screen.detailArray[1] = *text;
            // A new day choice starts the rent length again: one hour up to its longest.
            screen.settings.shortest = 0;
            screen.settings.longest = autoaccept::maximumDays(screen.settings.dayCode);
            screen.configureSlider();
            screen.renewRangeText();
        } else {
            screen.settings.gap = autoaccept::gapChoices()[static_cast<std::size_t>(row)].value;
            screen.detailArray[3] = *text;
        }
        // The reload shows the new texts; for a day choice, the slider and range text were already
        // set above.
        screen.tableView->reloadData();
    });
    pickerSheet->showInView(view());
}

// Slider floats are stored as whole days through roundedDays, then shown in the range cell.
void AutoOrderViewController::rangeSlider(JXRangeSlider&, float didChangeSelectedMinimumValue, float andMaximumValue) {
    settings.shortest = autoaccept::roundedDays(didChangeSelectedMinimumValue);
    settings.longest = autoaccept::roundedDays(andMaximumValue);
    renewRangeText();
}

// settings.on must be set before setDefaults, which keeps only that field; turning the switch
// either way discards the edited conditions, and the reload shows 4 sections or 1.
void AutoOrderViewController::changeAutoOrderSwitch(bool on) {
    settings.on = on;
    setDefaults();
    tableView->reloadData();
}

// On success the record is kept as loadedSettings even when autoaccept::loaded finds no settings
// in it; the defaults then stay shown, but isInfoHadChange still compares against the record. On
// failure the table and button stay hidden behind a failure tip whose retry calls this again.
void AutoOrderViewController::getAutoConnectConfigData() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](AutoOrderViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The defaults are not the car's conditions: the form stays hidden until they load.
            return showOwnerFormFailed(*screen.view(), {screen.tableView.get(), screen.saveButton.get()},
                                       answer.failureTip(),
                                       bindWeak(screen, &AutoOrderViewController::getAutoConnectConfigData));
        }
        showOwnerFormLoaded(*screen.view(), {screen.tableView.get(), screen.saveButton.get()});
        screen.loadedSettings = answer.record<CarDetailModel>("car").value_or(CarDetailModel{});
        if (auto loaded = autoaccept::loaded(*screen.loadedSettings)) {
            screen.settings = *loaded;
            screen.detailArray[1] = autoaccept::dayText(loaded->dayCode);
            screen.detailArray[2] = autoaccept::rangeText(loaded->shortest, loaded->longest);
            screen.detailArray[3] = autoaccept::gapText(loaded->gap);
            screen.configureSlider();
        }
        if (screen.tableView) screen.tableView->reloadData();
    }));
    request->showAlert = false;  // a failure is told in the form's place
    // The id comes from the car record set by the opener; an unset id is sent as empty.
    request->getAutoConnectConfig(carDetailModel->id.value_or(""));
}

// Until a record has loaded nothing counts as changed, so back leaves at once.
bool AutoOrderViewController::isInfoHadChange() const {
    return loadedSettings && autoaccept::differs(settings, *loadedSettings);
}

void AutoOrderViewController::onLeftButtonPress() {
    if (!isInfoHadChange()) return pop();
    // alertView closes the screen only for button index 1.
    auto alert = std::make_shared<ui::AlertView>(
        "提示", "您有信息未保存，确定离开？",
        std::weak_ptr<ui::AlertViewDelegate>(std::static_pointer_cast<AutoOrderViewController>(shared_from_this())),
        "取消", std::vector<std::string>{"离开"});
    alert->show();
}

void AutoOrderViewController::alertView(ui::AlertView&, long buttonIndex) {
    if (buttonIndex == 1) pop();
}

// Rent lengths are kept in days and sent as seconds, 86400 per day: 2 to 30 days go out as 172800
// and 2592000. The switch is sent as "1" or "0", and the same string reaches autoOrderblock.
void AutoOrderViewController::onFinishAction() {
    const std::string state = settings.on ? "1" : "0";
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [state](AutoOrderViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the request layer has shown the server's message
        // Over the screen below, so the tip stays while this one closes.
        auto* navigation = screen.navigationController();
        screen.progressHUD->showMessageTip("保存成功", navigation ? navigation->view() : screen.view());
        // The opener's block gets the saved state before the screen closes.
        if (screen.autoOrderblock) screen.autoOrderblock(state);
        screen.pop();
    }));
    // The conditions go with either switch state.
    request->isAutoReceivedRequestWithCarId(state, carDetailModel->id.value_or(""), settings.shortest * 86400,
                                            settings.longest * 86400, settings.gap, settings.dayCode);
}

// With no navigation controller nothing happens and the screen stays.
void AutoOrderViewController::pop() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
